// Decoding of the inventory document: valid documents, documents that must fail as a whole,
// and one document as Windows 11 writes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/inventory_document.h"

namespace {

// Feeds JSON texts to decodeInventory and checks the returned ok flag, reason and psInfo. Accepted
// texts sit in a table whose rows also build the expected document, which a shared helper compares
// field by field; rejected texts must give a reason and leave the checked parts of the document
// empty. Separate tests cover NUL bytes, which need strings with an explicit length, and nesting
// deep enough to exhaust a recursive reader. The last test takes a full document through
// decodeInventory and on into mapInventory, so it shows which clean-up belongs to decoding and
// which to mapping.
void expectSameDocument(const psInfo& actual, const psInfo& expected) {
    EXPECT_EQ(actual.OS.Caption, expected.OS.Caption);
    EXPECT_EQ(actual.OS.Version, expected.OS.Version);
    EXPECT_EQ(actual.OS.OSArchitecture, expected.OS.OSArchitecture);
    EXPECT_EQ(actual.OS.BuildNumber, expected.OS.BuildNumber);
    EXPECT_EQ(actual.OS.FreePhysicalMemory, expected.OS.FreePhysicalMemory);
    EXPECT_EQ(actual.OS.TotalVisibleMemorySize, expected.OS.TotalVisibleMemorySize);
    EXPECT_EQ(actual.CPU.Name, expected.CPU.Name);
    EXPECT_EQ(actual.CPU.Cores, expected.CPU.Cores);
    EXPECT_EQ(actual.CPU.Threads, expected.CPU.Threads);
    EXPECT_EQ(actual.CPU.MaxClockMHz, expected.CPU.MaxClockMHz);
    EXPECT_EQ(actual.Disk.DeviceID, expected.Disk.DeviceID);
    EXPECT_EQ(actual.Disk.FreeSpace, expected.Disk.FreeSpace);
    EXPECT_EQ(actual.Disk.Size, expected.Disk.Size);
    // The size check must come first because the loop indexes both lists with one counter. A
    // failing ASSERT_EQ returns from this helper only: the remaining GPU and NPU comparisons are
    // skipped, but the calling test goes on to its next case.
    ASSERT_EQ(actual.GPUs.size(), expected.GPUs.size());
    for (size_t i = 0; i < actual.GPUs.size(); ++i) {
        SCOPED_TRACE("GPU " + std::to_string(i));
        EXPECT_EQ(actual.GPUs[i].Name, expected.GPUs[i].Name);
        EXPECT_EQ(actual.GPUs[i].AdapterRAM, expected.GPUs[i].AdapterRAM);
        EXPECT_EQ(actual.GPUs[i].DriverVersion, expected.GPUs[i].DriverVersion);
        EXPECT_EQ(actual.GPUs[i].DriverDate, expected.GPUs[i].DriverDate);
        EXPECT_EQ(actual.GPUs[i].PNPDeviceID, expected.GPUs[i].PNPDeviceID);
        EXPECT_EQ(actual.GPUs[i].Status, expected.GPUs[i].Status);
    }
    ASSERT_EQ(actual.NPUs.size(), expected.NPUs.size());
    for (size_t i = 0; i < actual.NPUs.size(); ++i) {
        SCOPED_TRACE("NPU " + std::to_string(i));
        EXPECT_EQ(actual.NPUs[i].Name, expected.NPUs[i].Name);
        EXPECT_EQ(actual.NPUs[i].Status, expected.NPUs[i].Status);
    }
}

// Pairs one JSON text with a function that writes the fields the text should set. The function
// starts from a default psInfo, so a field it leaves alone is thereby expected to be empty or
// zero. A plain function pointer is enough because the lambdas in the table capture nothing.
struct validCase {
    const char* name;
    std::string json;
    void (*expected)(psInfo&); // fills the expected fields into an empty document
};

// Raw literals hand backslash escapes to the decoder untouched, while rows with real control
// characters or broken UTF-8 bytes use ordinary literals. In the last row the later key replaces
// the earlier value as a whole: the list under "GPUs" is empty, so the entry read under "gpus"
// must be gone, not merged.
const validCase validCases[] = {
    {"every member in its own spelling",
     R"({"OS":{"Caption":"Microsoft Windows 11 Pro","Version":"10.0.22631","OSArchitecture":"64-bit",)"
     R"("BuildNumber":"22631","FreePhysicalMemory":8126464,"TotalVisibleMemorySize":16252928},)"
     R"("CPU":{"Name":"Intel(R) Core(TM) i7","Cores":8,"Threads":16,"MaxClockMHz":3600},)"
     R"("GPUs":[{"Name":"NVIDIA GeForce RTX 4070","AdapterRAM":4293918720,"DriverVersion":"31.0.15.5222",)"
     R"("DriverDate":"20240301","PNPDeviceID":"PCI\\VEN_10DE","Status":"OK"}],)"
     R"("Disk":{"DeviceID":"C:","FreeSpace":536870912000,"Size":1099511627776},)"
     R"("NPUs":[{"Name":"Intel(R) AI Boost","Status":"OK"}]})",
     [](psInfo& d) {
         // These brace lists fill fields by position, so they depend on the declaration order in
         // psInfo. Reordering two fields of the same type there would still compile and put values
         // in the wrong place.
         d.OS = {"Microsoft Windows 11 Pro", "10.0.22631", "64-bit", "22631", 8126464, 16252928};
         d.CPU = {"Intel(R) Core(TM) i7", 8, 16, 3600};
         d.GPUs = {
             {"NVIDIA GeForce RTX 4070", 4293918720.0, "31.0.15.5222", "20240301", "PCI\\VEN_10DE", "OK"}};
         d.Disk = {"C:", 536870912000.0, 1099511627776.0};
         d.NPUs = {{"Intel(R) AI Boost", "OK"}};
     }},
    {"keys in any letter case, at every level",
     R"({"os":{"caption":"Windows","BUILDNUMBER":"1"},"cPu":{"NAME":"x","cores":2},)"
     R"("gpus":[{"adapterram":1}],"DISK":{"freespace":3},"npus":[{"NAME":"n"}]})",
     [](psInfo& d) {
         d.OS.Caption = "Windows";
         d.OS.BuildNumber = "1";
         d.CPU.Name = "x";
         d.CPU.Cores = 2;
         // The list gets one default entry and a single field is then set, so the comparison also
         // demands that the entry's name, driver texts, device ID and status stay empty.
         d.GPUs.resize(1);
         d.GPUs[0].AdapterRAM = 1;
         d.Disk.FreeSpace = 3;
         d.NPUs = {{"n", ""}};
     }},
    {"unknown members at every level, of every type, are ignored",
     R"({"Extra":{"a":[1,2]},"Flag":true,"OS":{"Caption":"W","InstallDate":true,"Nested":{"x":null}},)"
     R"("CPU":{"Name":"c","Family":198,"L2":[1]},"GPUs":[{"Name":"g","VideoProcessor":false}],)"
     R"("Disk":{"Size":1,"FileSystem":"NTFS"},"NPUs":[{"Name":"n","Class":{"x":1}}]})",
     [](psInfo& d) {
         d.OS.Caption = "W";
         d.CPU.Name = "c";
         d.GPUs.resize(1);
         d.GPUs[0].Name = "g";
         d.Disk.Size = 1;
         d.NPUs = {{"n", ""}};
     }},
    {"null members keep their zero value",
     R"({"OS":{"Caption":"W","Version":null,"FreePhysicalMemory":null},"CPU":null,"GPUs":null,)"
     R"("Disk":null,"NPUs":null})",
     [](psInfo& d) { d.OS.Caption = "W"; }},
    {"absent members keep their zero value", R"({"OS":{"Caption":"W"}})",
     [](psInfo& d) { d.OS.Caption = "W"; }},
    {"an empty object", "{}", [](psInfo&) {}},
    {"null as the whole document", "null", [](psInfo&) {}},
    {"white space around the document", " \t\r\n{\"OS\":{\"Caption\":\"W\"}}\r\n \n",
     [](psInfo& d) { d.OS.Caption = "W"; }},
    {"null entries still count as entries", R"({"GPUs":[null,{"Name":"g"}],"NPUs":[null]})",
     [](psInfo& d) {
         // Index 0 stands for the null entry and keeps its defaults. Dropping nulls would move "g"
         // to index 0 and shorten the list to one, which the size check catches.
         d.GPUs.resize(2);
         d.GPUs[1].Name = "g";
         d.NPUs.resize(1);
     }},
    {"empty lists", R"({"GPUs":[],"NPUs":[]})", [](psInfo&) {}},
    {"invalid UTF-8 inside a text becomes U+FFFD",
     "{\"CPU\":{\"Name\":\"Intel\xff Core\xc3\"},\"GPUs\":[{\"Name\":\"\xe2\x82\"}]}",
     [](psInfo& d) {
         // The byte FF and the lone lead byte C3 each turn into one U+FFFD, written here as EF BF
         // BD. The quote that follows C3 must not be swallowed as its continuation, or the text
         // would run on past its end.
         d.CPU.Name = "Intel\xEF\xBF\xBD Core\xEF\xBF\xBD";
         d.GPUs.resize(1);
         // E2 82 is the start of a three-byte sequence whose last byte is absent. Replacement
         // works per byte, so two replacement characters are expected rather than one for the
         // whole fragment.
         d.GPUs[0].Name = "\xEF\xBF\xBD\xEF\xBF\xBD";
     }},
    {"escapes and non-ASCII text",
     R"({"OS":{"Caption":"Gr\u00e4fik \ud83d\ude00 \"q\" \/ \t","Version":"Ä"}})",
     [](psInfo& d) {
         // The surrogate pair d83d de00 joins into one code point, U+1F600, which is four bytes in
         // UTF-8. The umlauts are typed directly in the source, so this comparison needs the
         // compiler to store narrow literals as UTF-8.
         d.OS.Caption = "Gräfik \xF0\x9F\x98\x80 \"q\" / \t";
         d.OS.Version = "Ä";
     }},
    {"numbers as integers, large unsigned, negative and floating point",
     R"({"OS":{"FreePhysicalMemory":18446744073709551615,"TotalVisibleMemorySize":-1048576},)"
     R"("CPU":{"Cores":5.9,"Threads":1e2,"MaxClockMHz":-0.0}})",
     [](psInfo& d) {
         // 2^64 - 1 has no exact double and rounds to 2^64. The literal here rounds the same way,
         // so exact equality holds.
         d.OS.FreePhysicalMemory = 18446744073709551615.0;
         d.OS.TotalVisibleMemorySize = -1048576;
         // The fraction survives decoding; cutting 5.9 down to 5 is left to mapInventory.
         // MaxClockMHz is not set in this function because -0.0 compares equal to the default 0.
         d.CPU.Cores = 5.9;
         d.CPU.Threads = 100;
     }},
    {"of two keys that differ only in case the later wins",
     R"({"OS":{"Caption":"first","caption":"second"},"gpus":[{"Name":"a"}],"GPUs":[]})",
     [](psInfo& d) { d.OS.Caption = "second"; }},
};

// ASSERT_TRUE ends the whole test at the first rejected document, since there is nothing useful to
// compare then. Mismatched fields are reported without stopping the table, and the trace names the
// row they belong to.
TEST(decodeInventory, validDocuments) {
    for (const validCase& c : validCases) {
        SCOPED_TRACE(c.name);
        const decodeOutcome outcome = decodeInventory(c.json);
        ASSERT_TRUE(outcome.ok) << outcome.reason;
        // Declared without braces, so the zeros expected for unset numbers rest on the default
        // member initialisers of psInfo.
        psInfo expected;
        c.expected(expected);
        expectSameDocument(outcome.document, expected);
    }
}

// One wrong type or syntax error anywhere rejects the whole document, even when earlier members
// were readable. Unlike an unknown member, a known one with the wrong type is an error, and a
// second key in other letter case is checked like the first.
TEST(decodeInventory, invalidDocumentsFailAsAWhole) {
    const struct {
        const char* name;
        std::string json;
    } cases[] = {
        {"empty output", ""},
        {"white space only", " \r\n"},
        {"truncated", R"({"OS":{"Caption":"W")"},
        {"trailing content", R"({"OS":{"Caption":"W"}} x)"},
        {"two documents", R"({}{})"},
        {"text where a number is defined",
         R"({"OS":{"Caption":"W"},"GPUs":[{"Name":"g","AdapterRAM":"4293918720"}]})"},
        {"number where a text is defined", R"({"OS":{"Caption":22631}})"},
        {"boolean for a text", R"({"OS":{"Caption":true}})"},
        {"boolean for a number", R"({"CPU":{"Cores":false}})"},
        {"boolean for an object", R"({"Disk":false})"},
        {"boolean for a list", R"({"NPUs":true})"},
        {"boolean as a list entry", R"({"NPUs":[true]})"},
        {"object where a list is defined", R"({"GPUs":{"Name":"g"}})"},
        {"list where an object is defined", R"({"OS":[{"Caption":"W"}]})"},
        {"number as a list entry", R"({"GPUs":[5]})"},
        {"wrong type in the later of two case variants", R"({"OS":{"Caption":"W","CAPTION":1}})"},
        {"a list as the whole document", R"([{"OS":{}}])"},
        {"a text as the whole document", R"("x")"},
        {"invalid UTF-8 outside a text", "{\xff}"},
        {"byte-order mark", "\xEF\xBB\xBF{}"},
        {"comment", "/* c */ {}"},
        {"single quotes", "{'OS':{}}"},
        {"raw control character inside a text", "{\"OS\":{\"Caption\":\"a\nb\"}}"},
        {"NaN literal", R"({"CPU":{"Cores":NaN}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const decodeOutcome outcome = decodeInventory(c.json);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.reason.empty());
        // No partly decoded document is handed out.
        EXPECT_TRUE(outcome.document.OS.Caption.empty());
        // Matters most for the row with "AdapterRAM" as a text: the entry's name "g" and the
        // caption "W" come before the error, yet neither the list nor the caption may keep
        // anything.
        EXPECT_TRUE(outcome.document.GPUs.empty());
    }
}

// The JSON reader takes a NUL byte for the end of its input. A NUL is content like any other
// byte: after the document it is trailing content, inside a text a raw control character.
TEST(decodeInventory, nulBytesAreContentNotTheEnd) {
    using namespace std::string_literals;
    // Held as std::string so that the concatenations below keep their NUL bytes. The s suffix on
    // the other pieces does the same; a plain char pointer would end at the first NUL and the row
    // would test the valid document alone.
    const std::string doc = R"({"OS":{"Caption":"W"}})";
    const struct {
        const char* name;
        std::string json;
    } invalid[] = {
        {"NUL after the document", doc + "\0"s},
        {"line break and two NULs, as a real check once ended", doc + "\r\n\0\0"s},
        {"NUL then garbage", doc + "\0garbage"s},
        {"NUL then a second document", doc + "\0"s + doc},
        {"white space around a NUL", doc + " \0 "s},
        {"NUL before the document", "\0"s + doc},
        {"NUL alone", "\0"s},
        {"NUL between two members", R"({"OS":{"Caption":"W"})" + "\0"s + R"(,"CPU":{"Name":"c"}})"},
        {"raw NUL inside a text", R"({"OS":{"Caption":"W)" + "\0"s + R"(x"}})"},
        {"NUL right after an invalid UTF-8 byte inside a text", "{\"OS\":{\"Caption\":\"W\xff"s + "\0\"}}"s},
    };
    // The last row combines two rules: the invalid byte FF is replaced and tolerated, but the NUL
    // after it must still be seen as a raw control character and not vanish in the replacement.
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.name);
        const decodeOutcome outcome = decodeInventory(c.json);
        EXPECT_FALSE(outcome.ok);
        EXPECT_FALSE(outcome.reason.empty());
        EXPECT_TRUE(outcome.document.OS.Caption.empty());
    }

    // Written as an escape, the same character is an ordinary part of the text.
    const decodeOutcome escaped = decodeInventory(R"({"OS":{"Caption":"W\u0000x"}})");
    ASSERT_TRUE(escaped.ok) << escaped.reason;
    // The suffix makes this a text of three characters. Compared with a plain literal, the
    // expected value would end after "W".
    EXPECT_EQ(escaped.document.OS.Caption, "W\0x"s);
    // JSON white space may still trail the document.
    const decodeOutcome trailing = decodeInventory(doc + "\r\n \t\n");
    ASSERT_TRUE(trailing.ok) << trailing.reason;
    EXPECT_EQ(trailing.document.OS.Caption, "W");
}

TEST(decodeInventory, deeplyNestedUnknownMemberNeitherCrashesNorFails) {
    // 100000 opening and as many closing brackets form valid JSON, so the document must be
    // accepted. A reader or a destructor that used one stack frame per level could overflow the
    // stack here.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const decodeOutcome outcome = decodeInventory(R"({"OS":{"Caption":"W"},"Junk":)" + deep + "}");
    ASSERT_TRUE(outcome.ok) << outcome.reason;
    EXPECT_EQ(outcome.document.OS.Caption, "W");
}

TEST(decodeInventory, realisticWindows11Document) {
    // As ConvertTo-Json -Compress writes it on a Windows 11 laptop (DriverDate as a /Date()/ text,
    // the integrated GPU's 32-bit AdapterRAM, a trailing line break from the console).
    const std::string json =
        R"({"OS":{"Caption":"Microsoft Windows 11 Home","Version":"10.0.22631","OSArchitecture":"64-bit",)"
        R"("BuildNumber":"22631","FreePhysicalMemory":7964512,"TotalVisibleMemorySize":15982592},)"
        R"("CPU":{"Name":"AMD Ryzen 7 7840HS w/ Radeon 780M Graphics     ","Cores":8,"Threads":16,)"
        R"("MaxClockMHz":3801},"GPUs":[{"Name":"AMD Radeon 780M Graphics","AdapterRAM":536870912,)"
        R"("DriverVersion":"31.0.24002.92","DriverDate":"\/Date(1696204800000)\/",)"
        R"("PNPDeviceID":"PCI\\VEN_1002\u0026DEV_15BF\u0026SUBSYS_0B151028\u0026REV_C1\\4\u00262D2C8A4A\u00260\u00260",)"
        R"("Status":"OK"},{"Name":"Microsoft Basic Display Adapter","AdapterRAM":null,"DriverVersion":"10.0.22621.1",)"
        R"("DriverDate":"\/Date(1151712000000)\/","PNPDeviceID":"ROOT\\BASICDISPLAY\\0000","Status":"OK"}],)"
        R"("Disk":{"DeviceID":"C:","FreeSpace":38117834752,"Size":510770802688},)"
        R"("NPUs":[{"Name":"AMD IPU Device","Status":"OK"}]})"
        "\r\n";
    const decodeOutcome outcome = decodeInventory(json);
    ASSERT_TRUE(outcome.ok) << outcome.reason;
    const psInfo& doc = outcome.document;
    EXPECT_EQ(doc.OS.Caption, "Microsoft Windows 11 Home");
    EXPECT_EQ(doc.OS.TotalVisibleMemorySize, 15982592);
    // The padding at the end survives decoding; mapInventory strips it, as the CPUName check below
    // shows.
    EXPECT_EQ(doc.CPU.Name, "AMD Ryzen 7 7840HS w/ Radeon 780M Graphics     ");
    EXPECT_EQ(doc.CPU.MaxClockMHz, 3801);
    ASSERT_EQ(doc.GPUs.size(), 2u);
    EXPECT_EQ(doc.GPUs[0].AdapterRAM, 536870912);
    // The escaped slashes become plain ones, and the date stays a text that the decoder does not
    // interpret.
    EXPECT_EQ(doc.GPUs[0].DriverDate, "/Date(1696204800000)/");
    EXPECT_EQ(doc.GPUs[0].PNPDeviceID, "PCI\\VEN_1002&DEV_15BF&SUBSYS_0B151028&REV_C1\\4&2D2C8A4A&0&0");
    // The second adapter reports null, which leaves the default 0 and does not reject the
    // document.
    EXPECT_EQ(doc.GPUs[1].AdapterRAM, 0);
    EXPECT_EQ(doc.Disk.FreeSpace, 38117834752.0);
    ASSERT_EQ(doc.NPUs.size(), 1u);
    EXPECT_EQ(doc.NPUs[0].Name, "AMD IPU Device");

    const HardwareResult r = mapInventory(doc);
    EXPECT_EQ(r.OSName, "Microsoft Windows 11 Home");
    EXPECT_EQ(r.OSVersion, "10.0.22631 (Build 22631)");
    EXPECT_EQ(r.CPUName, "AMD Ryzen 7 7840HS w/ Radeon 780M Graphics");
    // The document has no installed amount, so the visible KiB count is used: 15982592 / 1048576
    // is about 15.24.
    EXPECT_EQ(r.RAMGB, 15982592.0 / 1048576);
    // Bytes are divided by 2^30, which gives exactly 35.5 here.
    EXPECT_EQ(r.FreeDiskGB, 38117834752.0 / 1073741824);
    EXPECT_TRUE(r.NPU);
}

} // namespace
