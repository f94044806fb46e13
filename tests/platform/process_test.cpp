// Starting helper programs: argument quoting, both streams captured, exit status, and the
// PATH lookup that never falls back to the current directory.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"
#include "support/busy_machine.h"
#include "support/query_fixture.h"

namespace {

using processTest = queryTest;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        result.push_back(text.substr(start, end - start));
    }
    return result;
}

TEST_F(processTest, capturesBothStreamsExactlyWithExitStatus) {
    const std::string out("first\r\nsecond\0third\xff\n", 21);
    const std::string err = "warning: something\r\n";
    setEnvironment("FAKE_TOOL_STDOUT_FILE", scratchFile("out.bin", out));
    setEnvironment("FAKE_TOOL_STDERR_FILE", scratchFile("err.bin", err));

    setEnvironment("FAKE_TOOL_EXIT", "7");
    processResult failed = runProcess(standinPath("powershell.exe"), {});
    EXPECT_TRUE(failed.started);
    EXPECT_EQ(failed.exitCode, 7);
    EXPECT_EQ(failed.out, out);
    EXPECT_EQ(failed.err, err);
    EXPECT_EQ(failed.failure, "exit status 7");

    setEnvironment("FAKE_TOOL_EXIT", "0");
    processResult succeeded = runProcess(standinPath("powershell.exe"), {});
    EXPECT_TRUE(succeeded.started);
    EXPECT_EQ(succeeded.exitCode, 0);
    EXPECT_EQ(succeeded.out, out);
    EXPECT_EQ(succeeded.failure, "");
}

// A program path with blanks and arguments that need quoting (blanks, quotes, backslashes in
// front of quotes and at the end, the empty argument) must reach the program unchanged.
TEST_F(processTest, argumentsAndProgramPathWithSpacesArriveUnchanged) {
    const std::filesystem::path program = scratch / "dir with space" / "fake tool.exe";
    copyStandin("powershell.exe", program);
    const std::vector<std::string> arguments = {
        "plain",
        "with space",
        "",
        "quote\"inside",
        "\"quoted\"",
        "trailing backslash\\",
        "C:\\Program Files\\NVIDIA Corporation\\",
        "back\\\\\"slash quote",
        "tab\there",
        "\\\\server\\share",
        "Gr\xc3\xb6\xc3\x9f"
        "e \xe2\x82\xac \xf0\x9f\x98\x80",
        "-EncodedCommand",
    };
    const std::filesystem::path argsFile = scratch / "args.txt";
    setEnvironment("FAKE_TOOL_ARGS_FILE", utf8Path(argsFile));
    setEnvironment("FAKE_TOOL_STDIN_REPORT", "1");

    const processResult run = runProcess(utf8Path(program), arguments);
    ASSERT_TRUE(run.started) << run.failure;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(lines(readBytes(argsFile)), arguments);
    // Standard input is the null device: the child reads its end at once.
    EXPECT_EQ(run.out, "stdin-eof 0");
}

// Sequential reading, or a write end left open in the parent, would stall here for ever.
TEST_F(processTest, megabyteOnBothStreamsIsCapturedWithoutStalling) {
    constexpr size_t size = 1 << 20;
    setEnvironment("FAKE_TOOL_FLOOD", std::to_string(size));
    const processResult run = runProcess(standinPath("nvidia-smi.exe"), {});
    ASSERT_TRUE(run.started) << run.failure;
    EXPECT_EQ(run.out, std::string(size, 'o'));
    EXPECT_EQ(run.err, std::string(size, 'e'));
}

// A program that never ends is ended when the time limit passes, with what it wrote so far;
// within the limit nothing changes.
TEST_F(processTest, aTimeLimitEndsAProgramThatHangs) {
    setEnvironment("FAKE_TOOL_STDOUT_FILE", scratchFile("out.txt", "partial"));
    setEnvironment("FAKE_TOOL_HANG", "powershell.exe");
    const auto start = std::chrono::steady_clock::now();
    const processResult hung = runProcess(standinPath("powershell.exe"), {}, std::chrono::milliseconds(300));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(hung.started);
    EXPECT_TRUE(hung.timedOut);
    EXPECT_EQ(hung.exitCode, -1);
    EXPECT_EQ(hung.failure, "time limit of 300 ms passed");
    EXPECT_EQ(hung.out, "partial");
    EXPECT_GE(took, std::chrono::milliseconds(300));
    EXPECT_LT(took, std::chrono::milliseconds(busyMachineWaitMs)) << "the limit was not kept";

    // The same program when it ends on its own (nvidia-smi.exe does not hang here).
    const processResult ended = runProcess(standinPath("nvidia-smi.exe"), {}, std::chrono::seconds(60));
    EXPECT_TRUE(ended.started);
    EXPECT_FALSE(ended.timedOut);
    EXPECT_EQ(ended.exitCode, 0);
    EXPECT_EQ(ended.out, "partial");
}

TEST_F(processTest, programThatCannotStartGivesReason) {
    const std::string missing = utf8Path(scratch / "missing.exe");
    const processResult run = runProcess(missing, {});
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.failure.rfind("start " + missing + ": ", 0), 0u) << run.failure;
    EXPECT_GT(run.failure.size(), ("start " + missing + ": ").size());
}

TEST_F(processTest, searchPathSkipsMissingRelativeAndDirectoryEntries) {
    const std::filesystem::path empty = scratchFolder("empty");
    // A folder carrying the program's name is no program.
    const std::filesystem::path decoy = scratchFolder("decoy");
    std::filesystem::create_directories(decoy / "nvidia-smi.exe");
    // A copy in the current directory, reachable only through the relative entry ".".
    const std::filesystem::path cwd = scratchFolder("cwd");
    copyStandin("nvidia-smi.exe", cwd / "nvidia-smi.exe");
    std::filesystem::current_path(cwd);

    const std::string leadingNowhere = pathList({".", "", utf8Path(scratch / "no such folder"),
                                                 utf8Path(empty), utf8Path(decoy), standinDirectory()});
    setEnvironment("PATH", leadingNowhere);
    // The copy in the current directory is not the program PATH leads to: nothing is found.
    EXPECT_EQ(findOnSearchPath("nvidia-smi.exe"), "");

    setEnvironment("PATH", pathList({".", utf8Path(empty)}));
    EXPECT_EQ(findOnSearchPath("nvidia-smi.exe"), "");
    const processResult run = runFromSearchPath("nvidia-smi.exe", {});
    EXPECT_FALSE(run.started);
    EXPECT_NE(run.failure, "");

    // Without that copy the stand-in is found behind the entries that lead nowhere.
    std::filesystem::remove(cwd / "nvidia-smi.exe");
    setEnvironment("PATH", leadingNowhere);
    EXPECT_EQ(findOnSearchPath("nvidia-smi.exe"), standinPath("nvidia-smi.exe"));
}

// A program of the name in the current directory (dropped into the folder the user starts us
// from) stops the lookup, unless PATH leads to that very file, however PATH spells its folder.
TEST_F(processTest, fileOfTheNameInTheCurrentDirectoryFailsTheLookupUnlessPathLeadsToIt) {
    const std::filesystem::path cwd = scratchFolder("cwd");
    copyStandin("nvidia-smi.exe", cwd / "nvidia-smi.exe");
    std::filesystem::current_path(cwd);
    const std::string planted = utf8Path(std::filesystem::current_path() / "nvidia-smi.exe");
    const std::string refused =
        "start nvidia-smi.exe: not run: a file of this name in the current directory is "
        "not the program PATH leads to (" +
        planted + ")";
    const std::string here = utf8Path(cwd);
    const struct {
        const char* label;
        std::string path;
        std::string found; // empty: refused
    } rows[] = {
        {"another program on PATH", standinDirectory(), ""},
        {"nothing on PATH", utf8Path(scratchFolder("empty")), ""},
        {"the current directory on PATH after another program", pathList({standinDirectory(), here}), ""},
        {"the current directory on PATH", pathList({here, standinDirectory()}),
         joinPath(here, "nvidia-smi.exe")},
        {"the current directory spelled another way",
         pathList({utf8Path(cwd / ".." / "cwd"), standinDirectory()}),
         joinPath(utf8Path(cwd / ".." / "cwd"), "nvidia-smi.exe")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        setEnvironment("PATH", r.path);
        const searchPathResult lookup = lookUpOnSearchPath("nvidia-smi.exe");
        EXPECT_EQ(lookup.path, r.found);
        EXPECT_EQ(lookup.failure, r.found.empty() ? refused : "");
        EXPECT_EQ(findOnSearchPath("nvidia-smi.exe"), r.found);
    }

    // Refused, the program in the current directory does not run, nor does the one on PATH.
    setEnvironment("PATH", standinDirectory());
    const std::filesystem::path runLog = scratch / "runs.txt";
    setEnvironment("FAKE_TOOL_RUN_LOG", utf8Path(runLog));
    const processResult run = runFromSearchPath("nvidia-smi.exe", {});
    EXPECT_FALSE(run.started);
    EXPECT_EQ(run.failure, refused);
    EXPECT_FALSE(std::filesystem::exists(runLog));

    // A folder of that name is no program: the lookup goes on as usual.
    std::filesystem::remove(cwd / "nvidia-smi.exe");
    std::filesystem::create_directory(cwd / "nvidia-smi.exe");
    EXPECT_EQ(findOnSearchPath("nvidia-smi.exe"), standinPath("nvidia-smi.exe"));
}

#ifdef _WIN32
TEST_F(processTest, searchPathAppliesPathExtWithoutRegardToCase) {
    const std::filesystem::path spaced = scratch / "Program Files" / "Tool";
    copyStandin("nvidia-smi.exe", spaced / "nvidia-smi.exe");
    std::string quoted(1, '"');
    quoted += utf8Path(spaced);
    quoted += '"';
    setEnvironment("PATH", quoted);
    const std::string found = utf8Path(spaced / "nvidia-smi");
    struct row {
        const char* name;
        const char* pathExt;
        std::string expected;
    } rows[] = {
        {"nvidia-smi.exe", ".COM;.EXE", found + ".exe"},
        {"NVIDIA-SMI.EXE", ".com;.exe", utf8Path(spaced / "NVIDIA-SMI.EXE")},
        {"nvidia-smi", ".com;.exe", found + ".exe"},
        {"nvidia-smi", ".COM;.EXE;.BAT", found + ".EXE"},
        {"nvidia-smi", "", found + ".EXE"}, // unset PATHEXT: the Windows default list
        {"nvidia-smi", ".COM;.BAT", ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.name) + " with PATHEXT " + r.pathExt);
        setEnvironment("PATHEXT", *r.pathExt ? std::optional<std::string>(r.pathExt) : std::nullopt);
        EXPECT_EQ(findOnSearchPath(r.name), r.expected);
    }
}

// The names PATHEXT makes of a bare name count in the current directory too, and only those.
TEST_F(processTest, namesMadeWithPathExtCountInTheCurrentDirectory) {
    const std::filesystem::path cwd = scratchFolder("cwd");
    copyStandin("nvidia-smi.exe", cwd / "NVIDIA-SMI.EXE");
    std::filesystem::current_path(cwd);
    const std::filesystem::path com = scratchFolder("com");
    copyStandin("nvidia-smi.exe", com / "nvidia-smi.com");
    setEnvironment("PATH", pathList({utf8Path(com), standinDirectory()}));

    setEnvironment("PATHEXT", ".EXE");
    EXPECT_EQ(findOnSearchPath("nvidia-smi"), "");
    setEnvironment("PATHEXT", ".COM;.BAT");
    EXPECT_EQ(findOnSearchPath("nvidia-smi"), utf8Path(com / "nvidia-smi.COM"));
}
#endif

} // namespace
