// Choosing the display adapter and refining NVIDIA data through a stand-in nvidia-smi.exe.
#include <gtest/gtest.h>

#include "platform/environment.h"
#include "scan/gpu_selection.h"
#include "support/nvidia_record.h"
#include "support/query_fixture.h"

namespace {

// A double, so products such as 2 * GiB are computed in floating point like AdapterRAM itself;
// whole multiples stay exact and the tests can compare them with EXPECT_EQ.
constexpr double GiB = 1024.0 * 1024.0 * 1024.0;

// Builds one inventory entry with only the fields the choice is mostly judged by. PNPDeviceID
// stays at its default, so a test that needs DXGI pairing has to set it afterwards, as the entry
// lambda further down does.
psInfo::GPUInfo adapter(const std::string& name, double adapterRAM = 0, const std::string& driver = "") {
    psInfo::GPUInfo gpu;
    gpu.Name = name;
    gpu.AdapterRAM = adapterRAM;
    gpu.DriverVersion = driver;
    return gpu;
}

// The order of the scoring rows matters, because several names match more than one of them.
// "NVIDIA Remote Display Adapter" holds "nvidia" yet must score -100, so the remote and basic
// names have to be tried before the vendor words; "Intel Arc A770 Graphics" must reach 15 before
// plain Intel gives it 5. A name that matches nothing, the empty one included, scores 0 and so
// still ranks above a basic adapter.
TEST(adapterScore, firstMatchingRowOfTheLowerCasedNameWins) {
    struct row {
        const char* name;
        int64_t score;
    } rows[] = {
        {"Microsoft Basic Display Adapter", -100},
        {"Microsoft Basic Render Driver", -100},
        {"NVIDIA Remote Display Adapter", -100},
        {"NVIDIA GeForce RTX 4090", 30},
        {"nvidia quadro", 30},
        {"AMD Radeon RX 7900 XTX", 20},
        {"ATI RADEON HD 5450", 20},
        {"Camden Graphics", 20}, // "amd" inside a longer word counts
        {"Intel Arc A770 Graphics", 15},
        {"Intel(R) UHD Graphics 630", 5},
        {"VMware SVGA 3D", 0},
        {"", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(adapterScore(r.name), r.score);
    }
}

// The vram column is in GB while the entries carry bytes, so 2 * GiB is expected as 2. The NVIDIA
// row's 4293918720 bytes are 4095 MiB, 1 MiB short of 4 GB, and are expected as a full 4. The
// score alone picks the entry here; name, driver and memory must then all come from that one
// entry, even where another entry has more memory, as in the Iris Xe row where the chosen card
// reports 0.
TEST(chooseGPU, picksTheHighestScoreAndItsOwnData) {
    struct row {
        const char* label;
        std::vector<psInfo::GPUInfo> gpus;
        std::string name, vendor, driver;
        double vram;
    } rows[] = {
        {"empty list", {}, "Not detected", "Unknown", "", 0},
        {"basic adapter alone is still chosen",
         {adapter("Microsoft Basic Display Adapter", 0, "10.0.22621.1")},
         "Microsoft Basic Display Adapter",
         "Unknown",
         "10.0.22621.1",
         0},
        {"score 0 beats a basic adapter listed first",
         {adapter("Microsoft Basic Display Adapter", GiB, "1"), adapter("VMware SVGA 3D", 0, "9.17")},
         "VMware SVGA 3D",
         "Unknown",
         "9.17",
         0},
        {"NVIDIA beats Intel listed first",
         {adapter("Intel(R) UHD Graphics 630", GiB, "31.0.101.2111"),
          adapter("NVIDIA GeForce RTX 3060", 4293918720.0, "31.0.15.3623")},
         "NVIDIA GeForce RTX 3060",
         "NVIDIA",
         "31.0.15.3623",
         4},
        {"of two NVIDIA adapters the first stays",
         {adapter("NVIDIA GeForce RTX 4080", 2 * GiB, "a"), adapter("NVIDIA GeForce RTX 4090", 4 * GiB, "b")},
         "NVIDIA GeForce RTX 4080",
         "NVIDIA",
         "a",
         2},
        {"Intel Arc beats Intel UHD; both Intel",
         {adapter("Intel UHD Graphics 770", GiB, "u"), adapter("Intel Arc A770 Graphics", 2 * GiB, "arc")},
         "Intel Arc A770 Graphics",
         "Intel",
         "arc",
         2},
        {"remote display scores low but keeps its vendor",
         {adapter("NVIDIA Remote Display Adapter", 0, "r")},
         "NVIDIA Remote Display Adapter",
         "NVIDIA",
         "r",
         0},
        {"memory is always the chosen entry's own",
         {adapter("Intel(R) Iris(R) Xe Graphics", GiB, "i"),
          adapter("NVIDIA GeForce RTX 4060 Laptop GPU", 0, "n")},
         "NVIDIA GeForce RTX 4060 Laptop GPU",
         "NVIDIA",
         "n",
         0},
        {"negative memory is not reported",
         {adapter("AMD Radeon(TM) Graphics", -1048576.0, "d")},
         "AMD Radeon(TM) Graphics",
         "AMD",
         "d",
         0},
        {"blank name: not detected, but driver and memory stay",
         {adapter("   ", GiB, "1.2.3")},
         "Not detected",
         "Unknown",
         "1.2.3",
         1},
        {"white space in the name is normalised",
         {adapter("  AMD   Radeon\tRX 7900 XTX ", 24 * GiB, "31.0.24027.1012")},
         "AMD Radeon RX 7900 XTX",
         "AMD",
         "31.0.24027.1012",
         24},
        {"a radeon name without AMD is AMD",
         {adapter("ATI Radeon HD 5450")},
         "ATI Radeon HD 5450",
         "AMD",
         "",
         0},
    };
    // Each row gets a new document and a new result, so a field that chooseGPU failed to write
    // would show its default and not the value of the row before.
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        psInfo document;
        document.GPUs = r.gpus;
        HardwareResult result;
        chooseGPU(result, document);
        EXPECT_EQ(result.GPUName, r.name);
        EXPECT_EQ(result.GPUVendor, r.vendor);
        EXPECT_EQ(result.GPUDriver, r.driver);
        EXPECT_EQ(result.VRAMGB, r.vram);
        // Choosing an adapter never claims CUDA, not even for an NVIDIA name. In these tests the
        // flag turns true only after supplementNvidiaInfo has had a usable answer from the tool.
        EXPECT_FALSE(result.CUDA);
    }
}

// Windows writes trademark marks into adapter names; the score and vendor words look past them,
// the shown name keeps them.
TEST(chooseGPU, trademarkMarksDoNotHideTheWords) {
    // A marked name must score the same as its plain form: "Intel(R) Arc(TM) A770 Graphics" gets
    // 15 like "Intel Arc A770 Graphics" above, not the 5 of other Intel graphics. The row with
    // \xC2\xAE and \xE2\x84\xA2 spells the two marks as UTF-8 bytes. The space after each escape
    // has to stay, since a hex escape takes in every hex digit that follows it, and the A of
    // "A380" is one.
    struct row {
        const char* name;
        int64_t score;
        const char* vendor;
    } rows[] = {
        {"Intel(R) Arc(TM) A770 Graphics", 15, "Intel"},
        {"INTEL(R) ARC(TM) A750 GRAPHICS", 15, "Intel"},
        {"Intel(R) Arc(TM) Graphics", 15, "Intel"},
        {"Intel\xC2\xAE Arc\xE2\x84\xA2 A380 Graphics", 15, "Intel"}, // ® and ™
        {"Intel(R) UHD Graphics 770", 5, "Intel"},
        {"Intel(R) Iris(R) Xe Graphics", 5, "Intel"},
        {"AMD Radeon(TM) RX 7900 XTX", 20, "AMD"},
        {"AMD Radeon(TM) Graphics", 20, "AMD"},
        {"NVIDIA GeForce RTX 4090", 30, "NVIDIA"},
        {"NVIDIA(R) GeForce(R) GTX 1080", 30, "NVIDIA"},
        {"Microsoft Basic Display Adapter", -100, "Unknown"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(adapterScore(r.name), r.score);
        psInfo document;
        document.GPUs = {adapter(r.name, GiB, "d")};
        HardwareResult result;
        // The result points into document.GPUs and is no copy, so it is compared by address and is
        // valid only while the document lives and its list is unchanged. A single entry is
        // returned whatever its score, here even at -100.
        EXPECT_EQ(chooseGPU(result, document), &document.GPUs[0]);
        EXPECT_EQ(result.GPUVendor, r.vendor);
        EXPECT_EQ(result.GPUName, r.name); // shown as Windows gives it
    }
}

// The scores are 15 against 5, so the later entry wins on score and memory plays no part in the
// choice. Its 4293918720 bytes are then reported as 4 GB.
TEST(chooseGPU, arcListedAfterIntegratedGraphicsIsChosen) {
    psInfo document;
    document.GPUs = {adapter("Intel(R) UHD Graphics 770", GiB, "31.0.101.4502"),
                     adapter("Intel(R) Arc(TM) A770 Graphics", 4293918720.0, "31.0.101.5186")};
    HardwareResult result;
    EXPECT_EQ(chooseGPU(result, document), &document.GPUs[1]);
    EXPECT_EQ(result.GPUName, "Intel(R) Arc(TM) A770 Graphics");
    EXPECT_EQ(result.GPUVendor, "Intel");
    EXPECT_EQ(result.GPUDriver, "31.0.101.5186");
    EXPECT_EQ(result.VRAMGB, 4);

    // With no entries there is nothing to point at, so callers must be ready for a null pointer.
    // The result is still filled in for that case: the empty list in the table above expects "Not
    // detected" and "Unknown".
    psInfo empty;
    EXPECT_EQ(chooseGPU(result, empty), nullptr);
}

// The DXGI list the current row wants returned. tieDxgiList takes no arguments, so the row's data
// can reach it only through this variable, which has to be set before chooseGPU is called.
std::vector<dxgiAdapterMemory> tieDxgi;
// Counts the calls of tieDxgiList. It has to go back to 0 before each row, or one row's call would
// count for the next.
int tieDxgiAsked = 0;
std::vector<dxgiAdapterMemory> tieDxgiList() {
    ++tieDxgiAsked;
    return tieDxgi;
}
// Stands in for the second memory source and always comes back empty, so in these rows only the
// DXGI list can replace a capped amount.
std::vector<displayClassMemory> noDisplayClassKeys() {
    return {};
}

// Of two entries of equal score that are both not NVIDIA, the later one replaces the chosen one
// only with more video memory as the check counts it: AdapterRAM, at its cap the DXGI amount
// paired by IDs, less than 64 MiB below a whole GB counted as that GB.
TEST(chooseGPU, equalScoresGoToMoreVideoMemoryExceptForNvidia) {
    // Scores 20, the same as the other Radeon names in the table, so the pairs built with it are
    // real ties that only memory or order can settle.
    const std::string igpu = "AMD Radeon(TM) Graphics";
    // The VEN_ and DEV_ parts are what pairs this entry with a DXGI adapter: VEN_1002&DEV_73BF
    // belongs to {0x1002, 0x73bf}. The raw string keeps the backslashes single, as they are once
    // the inventory has been parsed.
    const std::string rx6800 = R"(PCI\VEN_1002&DEV_73BF&SUBSYS_0E3A1002&REV_C1\6&1B5D6C4B&0&00000019)";
    const std::string rx580 = R"(PCI\VEN_1002&DEV_67DF&SUBSYS_E3871DA2&REV_E7\4&2C07E8F&0&0008)";
    // The name doubles as the driver version, so a driver taken from the wrong entry shows up in
    // the comparison. Without a third argument the entry has no PCI IDs to pair by.
    const auto entry = [](const std::string& name, double adapterRAM, const std::string& pnp = "") {
        psInfo::GPUInfo gpu = adapter(name, adapterRAM, name);
        gpu.PNPDeviceID = pnp;
        return gpu;
    };
    // chosen is an index into gpus, and dxgiAsked says whether the choice may look at the DXGI
    // list at all. 2147479552 is 4096 bytes below 2 GiB, so it counts as 2 GB, ties with
    // 2147483648 and leaves the first entry in place. With both cards at 4293918720 and nothing
    // paired, both count as 4 GB and the first stays again; with 8 and 16 GB paired, the second
    // wins. Two NVIDIA entries need no DXGI call although one is at 4293918720, because order
    // alone settles their tie. The ull suffix matters: 16 << 30 does not fit an int.
    struct row {
        const char* label;
        std::vector<psInfo::GPUInfo> gpus;
        std::vector<dxgiAdapterMemory> dxgi;
        size_t chosen;
        bool dxgiAsked;
    } rows[] = {
        {"integrated first, the card at the cap with a DXGI pair",
         {entry(igpu, 2 * GiB), entry("AMD Radeon RX 6800 XT", 4293918720.0, rx6800)},
         {{0x1002, 0x73bf, 16ull << 30}},
         1,
         true},
        {"integrated second",
         {entry("AMD Radeon RX 6800 XT", 4293918720.0, rx6800), entry(igpu, 2 * GiB)},
         {{0x1002, 0x73bf, 16ull << 30}},
         0,
         true},
        {"integrated first, a 4 GB card below the cap",
         {entry(igpu, 512.0 * 1024 * 1024), entry("AMD Radeon RX 6500 XT", 4 * GiB)},
         {},
         1,
         false},
        {"both at the cap, DXGI pairs both",
         {entry("Radeon RX 580 Series", 4293918720.0, rx580),
          entry("AMD Radeon RX 6800 XT", 4293918720.0, rx6800)},
         {{0x1002, 0x67df, 8ull << 30}, {0x1002, 0x73bf, 16ull << 30}},
         1,
         true},
        {"both at the cap, nothing pairs: equal, the first stays",
         {entry("Radeon RX 580 Series", 4293918720.0, rx580),
          entry("AMD Radeon RX 6800 XT", 4293918720.0, rx6800)},
         {},
         0,
         true},
        {"2147479552 against 2147483648: equal once counted",
         {entry(igpu, 2147479552.0), entry("AMD Radeon RX 6400", 2147483648.0)},
         {},
         0,
         false},
        {"integrated with more memory than the card stays",
         {entry(igpu, 2 * GiB), entry("AMD Radeon RX 550", GiB)},
         {},
         0,
         false},
        {"two NVIDIA entries: the first stays",
         {entry("NVIDIA GeForce GTX 1650", 4 * GiB), entry("NVIDIA GeForce RTX 3060", 4293918720.0)},
         {},
         0,
         false},
        {"two Arc entries: the one with more memory",
         {entry("Intel(R) Arc(TM) A380 Graphics", 6 * GiB),
          entry("Intel(R) Arc(TM) A770 Graphics", 16 * GiB)},
         {},
         1,
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        psInfo document;
        document.GPUs = r.gpus;
        // Both variables outlive the row, so they are set again here, before the call that reads
        // them.
        tieDxgi = r.dxgi;
        tieDxgiAsked = 0;
        HardwareResult result;
        // The third argument replaces the memory sources, so the outcome does not depend on the
        // graphics hardware of the machine that runs the test.
        EXPECT_EQ(chooseGPU(result, document, {tieDxgiList, noDisplayClassKeys}), &document.GPUs[r.chosen]);
        EXPECT_EQ(result.GPUName, document.GPUs[r.chosen].Name);
        EXPECT_EQ(result.GPUDriver, document.GPUs[r.chosen].DriverVersion);
        // Only whether DXGI was asked is checked, not how often, so the choice may ask once per
        // entry or once in all.
        EXPECT_EQ(tieDxgiAsked > 0, r.dxgiAsked);
    }
}

// PATH holds the stand-in nvidia-smi.exe; ProgramFiles is an empty folder unless a test
// installs the second candidate there.
class nvidiaTest : public queryTest {
  protected:
    nvidiaTest() {
        setEnvironment("PATH", standinDirectory());
        programFiles = utf8Path(scratchFolder("Program Files"));
        setEnvironment("ProgramFiles", programFiles);
        setEnvironment("FAKE_TOOL_RUN_LOG", utf8Path(runLog));
    }

    // One answer serves both candidates, so a test that installs the second one sees the same
    // output and exit status from each.
    void answer(const std::string& out, int exitStatus = 0) { standinAnswers(out, "", exitStatus); }

    // The second candidate, always joined with backslashes (on the native build that is one
    // file name in the scratch folder).
    void installSecondCandidate() {
        copyStandin("nvidia-smi.exe", fsPath(programFiles + "\\NVIDIA Corporation\\NVSMI\\nvidia-smi.exe"));
    }

    std::vector<std::string> runs() {
        std::vector<std::string> result;
        const std::string text = readBytes(runLog);
        size_t start = 0;
        // Only text that ends in a line feed becomes an entry. For "a\nb\n" the line feeds are
        // found at 1 and 3, which gives "a" and "b"; the search from 4 then finds nothing and the
        // loop ends.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            result.push_back(text.substr(start, end - start));
        }
        std::filesystem::remove(runLog);
        return result;
    }

    // Matches only the end of the path, so it holds whatever scratch folder comes before it.
    static bool isSecondCandidate(const std::string& path) { return path.ends_with("NVSMI\\nvidia-smi.exe"); }

    std::string programFiles;
    // Depends on scratch from the base class, which is complete before this initialiser runs.
    std::filesystem::path runLog = scratch / "runs.txt";
};

// The vendor is fixed at NVIDIA, because supplementNvidiaInfo must leave it as it was whether or
// not the tool answered.
void expectGpu(const HardwareResult& result, const std::string& name, double vram, const std::string& driver,
               bool cuda) {
    EXPECT_EQ(result.GPUName, name);
    EXPECT_EQ(result.VRAMGB, vram);
    EXPECT_EQ(result.GPUDriver, driver);
    EXPECT_EQ(result.CUDA, cuda);
    EXPECT_EQ(result.GPUVendor, "NVIDIA");
}

// An answer counts only with exit status 0 and at least three fields in its first line that is not
// blank; otherwise the record must stay as before. The memory field is in MiB: 12288 / 1024 is 12.
// 6141 lies 3 MiB below 6 GB and becomes 6, while 23034 lies 518 MiB below 23 GB and stays
// 22.494140625. Memory that does not parse costs only the memory: name, driver and CUDA are still
// taken.
TEST_F(nvidiaTest, answerOfTheToolOnPath) {
    const HardwareResult before = nvidiaRecord();
    struct row {
        const char* label;
        std::string out;
        int exitStatus;
        std::string name;
        double vram;
        std::string driver;
        bool cuda;
    } rows[] = {
        {"plain answer", "NVIDIA GeForce RTX 4070 Ti, 12288, 546.33\n", 0, "NVIDIA GeForce RTX 4070 Ti", 12.0,
         "546.33", true},
        {"memory [N/A] keeps the memory", "NVIDIA GeForce RTX 4070, [N/A], 546.33\n", 0,
         "NVIDIA GeForce RTX 4070", before.VRAMGB, "546.33", true},
        {"only the first line counts", "NVIDIA A100, 40960, 535.104\nNVIDIA T4, 15360, 535.104\n", 0,
         "NVIDIA A100", 40.0, "535.104", true},
        {"carriage returns are trimmed", "\r\n NVIDIA  GeForce\tGTX 1080 , 8192 ,  552.22\r\nx,1,2\r\n", 0,
         "NVIDIA GeForce GTX 1080", 8.0, "552.22", true},
        {"a 6 GB card less the driver's share", "NVIDIA GeForce RTX 4050 Laptop GPU, 6141, 560.94\n", 0,
         "NVIDIA GeForce RTX 4050 Laptop GPU", 6.0, "560.94", true},
        {"fields after the third are ignored", "NVIDIA L4, 23034, 550.54, 8.9\n", 0, "NVIDIA L4",
         23034.0 / 1024, "550.54", true},
        {"a negative memory value is taken as it is", "NVIDIA X, -2048, 1\n", 0, "NVIDIA X", -2.0, "1", true},
        {"decimal and exponent forms", "NVIDIA Y, 1.5e3, 2\n", 0, "NVIDIA Y", 1500.0 / 1024, "2", true},
        {"memory with trailing text does not parse", "NVIDIA Z, 8192 MiB, 3\n", 0, "NVIDIA Z", before.VRAMGB,
         "3", true},
        {"two fields: no answer", "NVIDIA GeForce RTX 4070, 12288\n", 0, before.GPUName, before.VRAMGB,
         before.GPUDriver, false},
        {"empty output: no answer", "", 0, before.GPUName, before.VRAMGB, before.GPUDriver, false},
        {"non-zero exit status: no answer",
         "NVIDIA-SMI has failed because it couldn't communicate with the NVIDIA driver.\n", 9, before.GPUName,
         before.VRAMGB, before.GPUDriver, false},
        {"a good answer with a non-zero exit status: no answer", "NVIDIA A, 1024, 1\n", 1, before.GPUName,
         before.VRAMGB, before.GPUDriver, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        answer(r.out, r.exitStatus);
        // supplementNvidiaInfo changes the record in place, so each row needs a new one, or the
        // values of an earlier answer would pass for kept ones.
        HardwareResult result = nvidiaRecord();
        supplementNvidiaInfo(result);
        expectGpu(result, r.name, r.vram, r.driver, r.cuda);
        // One start even in the rows without a usable answer: the second candidate is not
        // installed here, so the tool is neither tried again nor looked for with success
        // elsewhere.
        EXPECT_EQ(runs().size(), 1u);
    }
}

// The pipeline asks DXGI for a capped AdapterRAM only where the tool gave no memory.
TEST_F(nvidiaTest, tellsWhetherTheToolSuppliedTheMemory) {
    // The return value is about the memory alone, not about whether the tool answered. "[N/A]" is
    // a good answer that sets name, driver and CUDA in the test above, and still returns false
    // here.
    struct row {
        const char* label;
        std::string vendor;
        std::string out;
        int exitStatus;
        bool supplied;
    } rows[] = {
        {"memory parsed", "NVIDIA", "NVIDIA GeForce RTX 4090, 24564, 552.22\n", 0, true},
        {"memory [N/A]", "NVIDIA", "NVIDIA GeForce RTX 4090, [N/A], 552.22\n", 0, false},
        {"two fields", "NVIDIA", "NVIDIA GeForce RTX 4090, 24564\n", 0, false},
        {"tool failed", "NVIDIA", "", 9, false},
        {"another vendor", "AMD", "NVIDIA GeForce RTX 4090, 24564, 552.22\n", 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        answer(r.out, r.exitStatus);
        HardwareResult result = nvidiaRecord();
        result.GPUVendor = r.vendor;
        EXPECT_EQ(supplementNvidiaInfo(result), r.supplied);
        // Called only to delete the log, so that the starts of one row do not pile up into the
        // next.
        runs();
    }
}

// Goes through the three ways the candidates can share the work: the first answers and the second
// is left alone, both are asked and neither gives an answer, and the first is not found so that
// only the second starts.
TEST_F(nvidiaTest, secondCandidateOnlyAfterTheFirstFails) {
    installSecondCandidate();

    answer("NVIDIA GeForce RTX 4070, 12288, 546.33\n");
    HardwareResult first = nvidiaRecord();
    supplementNvidiaInfo(first);
    EXPECT_TRUE(first.CUDA);
    std::vector<std::string> started = runs();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(isSecondCandidate(started[0])) << started[0];

    answer("NVIDIA GeForce RTX 4070, 12288\n"); // both candidates answer with two fields
    HardwareResult neither = nvidiaRecord();
    supplementNvidiaInfo(neither);
    // These are the values nvidiaRecord starts with: 4293918720 bytes are 4095 MiB, and 4095 /
    // 1024 is 3.9990234375. Two failed answers leave them as they were.
    expectGpu(neither, "NVIDIA GeForce RTX 4070", 3.9990234375, "31.0.15.4601", false);
    started = runs();
    // An ASSERT and not an EXPECT, since started[1] below would read past the end if only one
    // candidate had run.
    ASSERT_EQ(started.size(), 2u);
    EXPECT_FALSE(isSecondCandidate(started[0])) << started[0];
    EXPECT_TRUE(isSecondCandidate(started[1])) << started[1];

    // An empty folder in PATH makes the first candidate impossible to find. That starts no
    // process, so the log then holds just the one start of the second candidate.
    setEnvironment("PATH", utf8Path(scratchFolder("empty")));
    answer("NVIDIA GeForce RTX 4070 SUPER, 12282, 551.86\n");
    HardwareResult second = nvidiaRecord();
    supplementNvidiaInfo(second);
    // 12282 MiB lies 6 MiB below 12 GB and so counts as 12.
    expectGpu(second, "NVIDIA GeForce RTX 4070 SUPER", 12, "551.86", true);
    started = runs();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(isSecondCandidate(started[0])) << started[0];
}

// The vendor must be exactly "NVIDIA"; "nvidia" and "Nvidia" are refused as well. The tool has a
// good answer ready, so a start by mistake would change memory, driver and CUDA as well as leave a
// line in the log.
TEST_F(nvidiaTest, otherVendorsStartNoProcess) {
    answer("NVIDIA GeForce RTX 4070, 12288, 546.33\n");
    for (const char* vendor : {"AMD", "Intel", "Unknown", "nvidia", "Nvidia", ""}) {
        SCOPED_TRACE(vendor);
        HardwareResult result = nvidiaRecord();
        result.GPUVendor = vendor;
        supplementNvidiaInfo(result);
        EXPECT_EQ(result.GPUName, "NVIDIA GeForce RTX 4070");
        EXPECT_EQ(result.VRAMGB, 3.9990234375);
        EXPECT_EQ(result.GPUDriver, "31.0.15.4601");
        EXPECT_FALSE(result.CUDA);
        EXPECT_TRUE(runs().empty());
    }
}

// A planted nvidia-smi.exe in the current directory must not run, neither found by a bare-name
// search nor through a relative PATH entry.
TEST_F(nvidiaTest, toolInTheCurrentDirectoryIsNotRun) {
    const std::filesystem::path cwd = scratchFolder("cwd");
    copyStandin("nvidia-smi.exe", cwd / "nvidia-smi.exe");
    std::filesystem::current_path(cwd);
    // The "." entry resolves to the current directory, where the copy lies, and the other folder
    // is empty. ProgramFiles is empty too, so the copy is the only tool that could be found at
    // all.
    setEnvironment("PATH", pathList({".", utf8Path(scratchFolder("empty"))}));
    answer("NVIDIA GeForce RTX 4070, 12288, 546.33\n");

    HardwareResult result = nvidiaRecord();
    supplementNvidiaInfo(result);
    expectGpu(result, "NVIDIA GeForce RTX 4070", 3.9990234375, "31.0.15.4601", false);
    // The unchanged record alone would not prove the point, since a tool that ran and was then
    // ignored would leave the same record. The empty log shows that nothing started.
    EXPECT_TRUE(runs().empty());
}

// With a copy in the current directory the bare name is refused even though PATH holds the
// tool; the installation folder is asked instead.
TEST_F(nvidiaTest, toolInTheCurrentDirectoryMovesOnToTheInstallationFolder) {
    installSecondCandidate();
    const std::filesystem::path cwd = scratchFolder("cwd");
    copyStandin("nvidia-smi.exe", cwd / "nvidia-smi.exe");
    std::filesystem::current_path(cwd);
    answer("NVIDIA GeForce RTX 4070, 12288, 546.33\n");

    HardwareResult result = nvidiaRecord();
    supplementNvidiaInfo(result);
    expectGpu(result, "NVIDIA GeForce RTX 4070", 12.0, "546.33", true);
    const std::vector<std::string> started = runs();
    // Exactly one start: the refused bare name must not leave a run behind before the installation
    // folder is asked.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(isSecondCandidate(started[0])) << started[0];
}

// A folder is not a file, even though its path exists, and an empty path or a missing parent
// folder gives false and no error.
TEST_F(queryTest, fileExistsOnlyForFiles) {
    const std::string file = scratchFile("d3d12.dll", "MZ");
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(""));
    EXPECT_FALSE(fileExists(utf8Path(scratch)));
    EXPECT_FALSE(fileExists(utf8Path(scratch / "DirectML.dll")));
    EXPECT_FALSE(fileExists(utf8Path(scratch / "missing" / "DirectML.dll")));
}

} // namespace
