// The inventory query through a stand-in powershell.exe first on PATH: the exact invocation,
// the three error texts and the message cut.
#include <gtest/gtest.h>

#include <regex>

#include "platform/environment.h"
#include "platform/process.h"
#include "scan/powershell_query.h"
#include "scan/powershell_script.h"
#include "support/query_fixture.h"

namespace {

// The first text is followed by a colon and a detail from the failed run; the other two are
// complete messages.
const std::string powershellError = "Windows could not provide the system data";
const std::string parseError = "The detected system data could not be evaluated.";
const std::string incompleteError = "Windows returned incomplete hardware data.";

// What Windows PowerShell prints for a laptop with one adapter and one NPU.
const std::string sampleDocument =
    R"({"OS":{"Caption":"Microsoft Windows 11 Pro","Version":"10.0.22631","OSArchitecture":"64-bit",)"
    R"("BuildNumber":"22631","FreePhysicalMemory":8123456,"TotalVisibleMemorySize":16252928},)"
    R"("CPU":{"Name":"AMD Ryzen 7 7840HS w/ Radeon 780M Graphics","Cores":8,"Threads":16,"MaxClockMHz":3801},)"
    R"("GPUs":[{"Name":"AMD Radeon 780M Graphics","AdapterRAM":536870912,"DriverVersion":"31.0.24002.92",)"
    R"("DriverDate":"\/Date(1700000000000)\/","PNPDeviceID":"PCI\\VEN_1002&DEV_15BF&SUBSYS_0B0D1025","Status":"OK"}],)"
    R"("Disk":{"DeviceID":"C:","FreeSpace":123456789012,"Size":1022870155264},)"
    R"("NPUs":[{"Name":"NPU Compute Accelerator Device","Status":"OK"}]})";

// The count is in pieces, not bytes: 180 times a two-byte character gives 180 code points in 360
// bytes.
std::string repeat(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// Removes the first occurrence only. A missing fragment fails the test and leaves the text as it
// was; erasing at npos would throw instead. EXPECT is used because ASSERT cannot return from a
// function that gives back a value.
std::string without(std::string text, const std::string& fragment) {
    const size_t at = text.find(fragment);
    EXPECT_NE(at, std::string::npos) << fragment;
    if (at != std::string::npos) text.erase(at, fragment.size());
    return text;
}

class powerShellTest : public queryTest {
  protected:
    powerShellTest() { setEnvironment("PATH", standinDirectory()); }

    powerShellOutcome query(const std::string& out, const std::string& err, int exitStatus) {
        standinAnswers(out, err, exitStatus);
        return collectPowerShellInfo();
    }
};

// Each UTF-16 code unit gives two bytes, low byte first, and the padding follows from their
// number: "a" is 2 bytes and ends in one "=", "ab" is 4 and ends in two, "abc" is 6 and needs
// none.
TEST(encodePowerShell, givesBase64OfUtf16LittleEndian) {
    struct row {
        std::string text, expected;
    } rows[] = {
        {"", ""},
        {"ab", "YQBiAA=="},
        {"a", "YQA="},
        {"abc", "YQBiAGMA"},
        {"\xe2\x82\xac", "rCA="},         // U+20AC: one code unit
        {"\xf0\x9f\x98\x80", "PdgA3g=="}, // U+1F600: a surrogate pair
        {"\xff", "/f8="},                 // an invalid byte becomes U+FFFD
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(encodePowerShell(r.text), r.expected);
    }
}

TEST(encodePowerShell, inventoryScriptEncodesTo3112Characters) {
    // The lengths below follow from this one: 1167 code units are 2334 bytes, or 778 groups of
    // three, and 778 * 4 = 3112 characters with no padding. ASSERT stops here because a changed
    // script makes them all meaningless.
    ASSERT_EQ(inventoryScript.size(), 1167u);
    const std::string encoded = encodePowerShell(inventoryScript);
    EXPECT_EQ(encoded.size(), 3112u);
    EXPECT_EQ(encoded.substr(0, 16), "JABFAHIAcgBvAHIA");
    EXPECT_EQ(encoded.find('='), std::string::npos);
    EXPECT_EQ(encoded.substr(encoded.size() - 4), "ADUA"); // the closing "5" of "-Depth 5"
}

// The NPU statement's pattern as the script holds it, applied as PowerShell's -match applies it
// (for these names ECMAScript with case ignored agrees with .NET). "npu" inside "Input" must not
// count, or every English Windows PC with a USB keyboard or a touchpad has an NPU.
TEST(inventoryScript, npuPatternTakesRealNpusOnly) {
    // Ties the pattern tried below to the script; without this the test could pass on a pattern
    // that the query does not use.
    EXPECT_NE(inventoryScript.find(std::string(npuNamePattern)), std::string::npos);
    EXPECT_EQ(npuClassGuid, "{f01a9d53-3ff6-48d2-9f97-c8a7004be10c}");
    const std::regex pattern(std::string(npuNamePattern), std::regex::ECMAScript | std::regex::icase);
    const struct {
        const char* name;
        bool npu;
    } rows[] = {
        {"Intel(R) AI Boost", true},
        {"NPU Compute Accelerator Device", true},
        {"AMD IPU Device", true},
        {"Snapdragon(R) X Elite - X1E78100 - Qualcomm(R) Hexagon(TM) NPU", true},
        {"AMD Ryzen AI 9 HX 370 w/ Radeon 890M", true},
        {"USB Input Device", false},
        {"Microsoft Input Configuration Device", false},
        {"Microsoft Hyper-V Input", false},
        {"HID-compliant touch pad", false},
        {"Intel(R) GNA Scoring Accelerator module", false},
        {"USB-Eingabeger\xC3\xA4t", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A search finds the pattern anywhere in the name, as -match does; regex_match would
        // demand that it cover the whole name.
        EXPECT_EQ(std::regex_search(row.name, pattern), row.npu);
    }
}

TEST_F(powerShellTest, runsPowerShellWithTheEncodedScriptAndDecodesTheDocument) {
    const std::filesystem::path argsFile = scratch / "args.txt";
    setEnvironment("FAKE_TOOL_ARGS_FILE", utf8Path(argsFile));

    const powerShellOutcome outcome = query(sampleDocument, "", 0);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.document.OS.Caption, "Microsoft Windows 11 Pro");
    EXPECT_EQ(outcome.document.CPU.Name, "AMD Ryzen 7 7840HS w/ Radeon 780M Graphics");
    // ASSERT, because the next line indexes the first adapter.
    ASSERT_EQ(outcome.document.GPUs.size(), 1u);
    EXPECT_EQ(outcome.document.GPUs[0].AdapterRAM, 536870912.0);
    EXPECT_EQ(outcome.document.NPUs.size(), 1u);

    EXPECT_EQ(readBytes(argsFile), "-NoLogo\n-NoProfile\n-NonInteractive\n-ExecutionPolicy\nBypass\n"
                                   "-EncodedCommand\n" +
                                       encodePowerShell(inventoryScript) + "\n");
}

TEST_F(powerShellTest, succeedsWhateverStandardErrorSaysWhenTheExitStatusIsZero) {
    const powerShellOutcome warned = query(sampleDocument, "WARNUNG: Das Modul ist veraltet.\r\n", 0);
    EXPECT_TRUE(warned.ok) << warned.error;

    // Blanks are a caption; only the mapping turns them into nothing.
    std::string blankCaption = sampleDocument;
    // 24 is the length of the caption replaced.
    blankCaption.replace(blankCaption.find("Microsoft Windows 11 Pro"), 24, "   ");
    const powerShellOutcome blank = query(blankCaption, "", 0);
    EXPECT_TRUE(blank.ok) << blank.error;
    EXPECT_EQ(blank.document.OS.Caption, "   ");
}

TEST_F(powerShellTest, failuresGiveTheirErrorTexts) {
    const std::string prefix = powershellError + ": ";
    // This leaves an empty caption in place, whereas the next removal takes the processor's whole
    // Name member with its comma, so both documents are still valid JSON and fail as incomplete,
    // not as unreadable.
    const std::string noCaption = without(sampleDocument, "Microsoft Windows 11 Pro");
    const std::string noCpuName =
        without(sampleDocument, R"("Name":"AMD Ryzen 7 7840HS w/ Radeon 780M Graphics",)");

    // The message is trimmed at both ends, including the wide space U+2003, then limited to 180
    // code points: 181 times "ü" becomes 180 of them and an ellipsis. Invalid bytes are replaced
    // only when the message is cut. The row with NUL bytes passes a length of 4, since a string
    // built from the bare literal would end at the first NUL.
    struct row {
        const char* label;
        std::string out, err;
        int exitStatus;
        std::string expected;
    } rows[] = {
        {"padded one-line message", "", "   Zugriff verweigert.\r\n", 1, prefix + "Zugriff verweigert."},
        {"line breaks inside stay", "", "\t Line one\r\nLine two \xe2\x80\x83\n", 1,
         prefix + "Line one\r\nLine two"},
        {"181 code points are cut", "", repeat("\xc3\xbc", 181), 1,
         prefix + repeat("\xc3\xbc", 180) + "\xe2\x80\xa6"},
        {"180 code points stay whole", "", repeat("\xc3\xbc", 180), 1, prefix + repeat("\xc3\xbc", 180)},
        {"invalid bytes count one each and are replaced when cut", "", repeat("\xff", 181), 1,
         prefix + repeat("\xef\xbf\xbd", 180) + "\xe2\x80\xa6"},
        {"invalid bytes of a message not cut stay", "", repeat("\xff", 180), 1, prefix + repeat("\xff", 180)},
        {"empty standard error gives the exit status", "", "", 1, prefix + "exit status 1"},
        {"white space only gives the exit status", "", " \r\n\t", 1, prefix + "exit status 1"},
        {"a document does not help a failed run", sampleDocument, "", 2, prefix + "exit status 2"},
        {"empty output", "", "", 0, parseError},
        {"not JSON", "Get-CimInstance : Zugriff verweigert", "", 0, parseError},
        {"trailing content", sampleDocument + "x", "", 0, parseError},
        {"NUL bytes after the line break", sampleDocument + std::string("\r\n\0\0", 4), "", 0, parseError},
        {"cut short", sampleDocument.substr(0, 200), "", 0, parseError},
        {"wrong JSON type", R"({"OS":{"Caption":"W","Version":10}})", "", 0, parseError},
        {"empty caption", noCaption, "", 0, incompleteError},
        {"processor without name", noCpuName, "", 0, incompleteError},
        {"no processor", R"({"OS":{"Caption":"Microsoft Windows 10 Pro"},"CPU":null})", "", 0,
         incompleteError},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        // Each call overwrites both answer files and the exit status, so no row sees what the one
        // before it left.
        const powerShellOutcome outcome = query(r.out, r.err, r.exitStatus);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, r.expected);
        // The kind follows the text: a failed run is PowerShell's, everything else unreadable.
        EXPECT_EQ(outcome.failure, r.expected.rfind(prefix, 0) == 0 ? failurePowerShell : failureUnreadable);
    }
}

// A check without a window gives up on a PowerShell that never answers; one that answers in
// time is read as without the limit.
TEST_F(powerShellTest, aQueryWithATimeLimitFailsWhenPowerShellHangs) {
    // The answers are set directly because query() calls the variant without a time limit.
    standinAnswers(sampleDocument, "", 0);
    const powerShellOutcome answered = collectPowerShellInfoWithin(std::chrono::seconds(60));
    EXPECT_TRUE(answered.ok) << answered.error;
    EXPECT_EQ(answered.document.OS.Caption, "Microsoft Windows 11 Pro");

    // The answers set above stay in place, so the hang is the only difference between the two
    // runs.
    setEnvironment("FAKE_TOOL_HANG", "powershell.exe");
    const powerShellOutcome hung = collectPowerShellInfoWithin(std::chrono::seconds(1));
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.error, "Windows did not answer the system query within 1 s.");
    EXPECT_EQ(hung.failure, failureTimeout);
}

// Neither a relative PATH entry nor the current directory may lead to a powershell.exe there.
TEST_F(powerShellTest, powerShellMissingFromPathIsNotTakenFromTheCurrentDirectory) {
    const std::filesystem::path cwd = scratchFolder("cwd");
    // A working copy lies in reach, so the query fails because of the lookup rule and not for want
    // of a program.
    copyStandin("powershell.exe", cwd / "powershell.exe");
    std::filesystem::current_path(cwd);
    // Replaces the PATH from the constructor: "." would lead to the copy, and the other folder
    // holds nothing.
    setEnvironment("PATH", pathList({".", utf8Path(scratchFolder("empty"))}));
    const std::filesystem::path runLog = scratch / "runs.txt";
    setEnvironment("FAKE_TOOL_RUN_LOG", utf8Path(runLog));

    const powerShellOutcome outcome = query(sampleDocument, "", 0);
    EXPECT_FALSE(outcome.ok);
    const std::string prefix = powershellError + ": ";
    EXPECT_EQ(outcome.error.rfind(prefix, 0), 0u) << outcome.error;
    // The reason itself is left open here, but there must be one after the prefix.
    EXPECT_GT(outcome.error.size(), prefix.size());
    EXPECT_FALSE(std::filesystem::exists(runLog));
}

// A powershell.exe in the current directory stops the query, although PATH holds another.
TEST_F(powerShellTest, powerShellInTheCurrentDirectoryFailsTheQueryWithItsReason) {
    const std::filesystem::path cwd = scratchFolder("cwd");
    copyStandin("powershell.exe", cwd / "powershell.exe");
    std::filesystem::current_path(cwd);
    const std::filesystem::path runLog = scratch / "runs.txt";
    setEnvironment("FAKE_TOOL_RUN_LOG", utf8Path(runLog));

    const powerShellOutcome outcome = query(sampleDocument, "", 0);
    EXPECT_FALSE(outcome.ok);
    // The lookup is repeated under the same PATH and directory, so the query must pass its reason
    // on unchanged. The next check fixes how that reason begins, which this comparison alone would
    // leave open.
    EXPECT_EQ(outcome.error, powershellError + ": " + lookUpOnSearchPath("powershell.exe").failure);
    EXPECT_EQ(outcome.error.rfind(powershellError + ": start powershell.exe: not run: ", 0), 0u)
        << outcome.error;
    EXPECT_FALSE(std::filesystem::exists(runLog));
}

// 1 << 20 is 1048576 bytes, more than a pipe normally buffers. Reading one stream to its end
// before the other would leave both processes waiting, so the two must be drained together.
TEST_F(powerShellTest, megabyteOnBothStreamsDoesNotStall) {
    setEnvironment("FAKE_TOOL_FLOOD", std::to_string(1 << 20));
    // With exit status 0 the flood on standard output is judged and is not JSON; with 1 only
    // standard error counts, and its run of "e" is cut to 180.
    EXPECT_EQ(query("", "", 0).error, parseError);
    EXPECT_EQ(query("", "", 1).error, powershellError + ": " + std::string(180, 'e') + "\xe2\x80\xa6");
}

} // namespace
