// The six result cards, their placeholders and the small formatting helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/cards.h"
#include "support/language_scope.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace {

// Positions in the vectors that resultCards and defaultCards return. A card moved or inserted
// there must be moved here too, or the tests compare the wrong cards. The enum is unscoped so that
// its values can serve as indexes directly.
enum cardIndex { osCard, cpuCard, ramCard, gpuCard, storageCard, accelerationCard };

// Every card of this record is in the OK state, so a test that changes one field sees the effect
// of that field alone. NPU and DirectML are not set, which leaves CUDA as the one accelerator
// listed. Several numbers sit on or near a rounding boundary on purpose of the text checks, such
// as 15.99 shown as 16.0.
HardwareResult sampleRecord() {
    return {.OSName = "Microsoft Windows 11 Pro",
            .OSVersion = "10.0.22631 (Build 22631)",
            .Architecture = "64-bit",
            .CPUName = "AMD Ryzen 9 7950X 16-Core Processor",
            .Cores = 16,
            .Threads = 32,
            .MaxClockMHz = 4501,
            .RAMGB = 63.6875,
            .FreeRAMGB = 41.25,
            .GPUName = "NVIDIA GeForce RTX 4080",
            .GPUVendor = "NVIDIA",
            .GPUDriver = "31.0.15.5222",
            .VRAMGB = 15.99,
            .CUDA = true,
            .DirectX12 = true,
            .AVX = true,
            .AVX2 = true,
            .FreeDiskGB = 412.345,
            .CPUGOps = 96.125,
            .MemoryGBps = 38.75,
            .DiskWriteMBps = 2210.5,
            .DiskReadMBps = 3180.49};
}

// Compares all four parts and goes on after a mismatch, so one run shows everything wrong with a
// card. The message does not say which card it was; callers looping over cards can add that with
// SCOPED_TRACE.
void expectCard(const ResultCard& card, const std::string& label, const std::string& value,
                const std::string& detail, int64_t state) {
    EXPECT_EQ(card.Label, label);
    EXPECT_EQ(card.Value, value);
    EXPECT_EQ(card.Detail, detail);
    EXPECT_EQ(card.State, state);
}

TEST(resultCards, sampleInBothLanguages) {
    struct row {
        int card;
        const char* label[2]; // English, German
        const char* value[2];
        const char* detail[2];
    };
    // Halves that a double holds exactly go to the even digit: 41.25 becomes 41.2, 38.75 becomes
    // 38.8 and 2210.5 becomes 2210. Other values go to the nearest: 63.6875 becomes 63.7 and
    // 3180.49 becomes 3180. The decimal point stays a point in German.
    const row rows[] = {
        {osCard,
         {"Operating system", "Betriebssystem"},
         {"Microsoft Windows 11 Pro", "Microsoft Windows 11 Pro"},
         {"64-bit · 10.0.22631 (Build 22631)", "64-bit · 10.0.22631 (Build 22631)"}},
        {cpuCard,
         {"Processor", "Prozessor"},
         {"AMD Ryzen 9 7950X 16-Core Processor", "AMD Ryzen 9 7950X 16-Core Processor"},
         // 96.125 is exact: the tie rounds to even
         {"16 cores · 32 threads · 96.12 GOPS", "16 Kerne · 32 Threads · 96.12 GOPS"}},
        {ramCard,
         {"System memory", "Arbeitsspeicher"},
         {"63.7 GB", "63.7 GB"},
         {"41.2 GB free · 38.8 GB/s", "41.2 GB frei · 38.8 GB/s"}},
        {gpuCard,
         {"Graphics card", "Grafikkarte"},
         {"NVIDIA GeForce RTX 4080", "NVIDIA GeForce RTX 4080"},
         {"16.0 GB VRAM · driver 31.0.15.5222", "16.0 GB VRAM · Treiber 31.0.15.5222"}},
        {storageCard,
         {"Storage", "Datenträger"},
         {"412.3 GB free", "412.3 GB frei"},
         {"2210 MB/s write · 3180 MB/s read", "2210 MB/s Schreiben · 3180 MB/s Lesen"}},
        {accelerationCard,
         {"AI acceleration", "KI-Beschleunigung"},
         {"CUDA", "CUDA"},
         {"AVX2 · DirectX 12", "AVX2 · DirectX 12"}},
    };
    // The loop value is also the index into the label, value and detail pairs, 0 for English and 1
    // for German.
    for (int german = 0; german < 2; ++german) {
        const languageScope language(german == 1);
        const std::vector<ResultCard> cards = resultCards(sampleRecord());
        // Must stop the test on a mismatch, since the rows below index the vector without a check
        // of their own.
        ASSERT_EQ(cards.size(), 6u);
        for (const row& r : rows) {
            SCOPED_TRACE(testing::Message() << (german ? "German" : "English") << ", card " << r.card);
            expectCard(cards[r.card], r.label[german], r.value[german], r.detail[german], cardOK);
        }
    }
}

TEST(resultCards, withoutAcceleratorInGerman) {
    const languageScope german(true);
    HardwareResult none = sampleRecord();
    // CUDA was the sample's one accelerator, so clearing it is enough to reach the fallback.
    none.CUDA = false;
    none.VRAMGB = 0;
    EXPECT_EQ(resultCards(none)[accelerationCard].Value, "CPU-Fallback");
    // A size of 0 means that the video memory is not known, so the word replaces the number while
    // the driver is still shown.
    EXPECT_EQ(resultCards(none)[gpuCard].Detail, tr("unknown") + " · Treiber 31.0.15.5222");
}

// Each name has its own limit: 38 code points for the system, 42 for the processor, 40 for the
// graphics card. A name exactly at the limit stays whole; one more and it is cut there, with the
// ellipsis added on top of the limit.
TEST(resultCards, namesAreShortenedByCodePoints) {
    const languageScope english(false);
    HardwareResult r = sampleRecord();
    const std::string os38 = "Microsoft Windows 11 Pro for Workstati"; // 38 code points
    // Guards the hand-counted text: with another length the two checks below would no longer sit
    // on either side of the limit.
    ASSERT_EQ(os38.size(), 38u);
    r.OSName = os38;
    EXPECT_EQ(resultCards(r)[osCard].Value, os38);
    r.OSName = os38 + "o";
    EXPECT_EQ(resultCards(r)[osCard].Value, os38 + "…");

    // 43 code points with three two-byte letters: the cut lands after 42 characters, not bytes.
    r.CPUName = "Prozessor für Übertaktung mit Größe 7950X3D";
    ASSERT_EQ(countCodePoints(r.CPUName), 43u);
    EXPECT_EQ(resultCards(r)[cpuCard].Value, "Prozessor für Übertaktung mit Größe 7950X3…");
    // Removes one byte, which is one whole character here because the name ends in the ASCII
    // letter D. The 42 left are exactly the limit, so no ellipsis appears.
    r.CPUName.pop_back();
    EXPECT_EQ(resultCards(r)[cpuCard].Value, "Prozessor für Übertaktung mit Größe 7950X3");

    r.GPUName = std::string(40, 'G');
    EXPECT_EQ(resultCards(r)[gpuCard].Value, r.GPUName);
    r.GPUName += "H";
    EXPECT_EQ(resultCards(r)[gpuCard].Value, std::string(40, 'G') + "…");
}

TEST(shorten, table) {
    // The limit n counts code points and leaves out the ellipsis: "abcd" cut to 3 gives four
    // characters, and a limit of 0 gives the ellipsis alone. A four-byte emoji counts as one.
    // Invalid bytes are replaced just when the text is cut; a text that fits comes back byte for
    // byte. The literal with \xFF is split because "cd" would otherwise be read as more hex
    // digits.
    const struct {
        std::string text;
        size_t n;
        std::string expected;
    } cases[] = {
        {"", 3, ""},
        {"abc", 3, "abc"},
        {"abcd", 3, "abc…"},
        {"abcd", 0, "…"},
        {"Größe", 5, "Größe"},
        {"Größe", 3, "Grö…"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80…"},
        // An invalid byte counts as one character and becomes U+FFFD when the text is cut.
        {"ab\xFF"
         "cd",
         3, "ab\xEF\xBF\xBD…"},
        {"ab\xFF", 3, "ab\xFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
        EXPECT_EQ(shorten(c.text, c.n), c.expected);
    }
}

TEST(resultCards, graphicsCardState) {
    // The rows pin an order of checks. A known size below 4 GB is critical whatever the vendor, so
    // Intel with 3.5 is critical and not a warning. After that, "Intel" and "Unknown" give a
    // warning at any size, and other vendors are OK. A size of 0 is unknown, not small, so NVIDIA
    // with 0 is OK. Vendor names match by case: "intel" is not "Intel".
    const struct {
        const char* vendor;
        double vram;
        int64_t state;
    } cases[] = {
        {"NVIDIA", 2.0, cardCritical},
        {"Intel", 0, cardWarning},
        {"Intel", 3.5, cardCritical},
        {"NVIDIA", 0, cardOK},
        {"AMD", 0, cardOK},
        {"AMD", 3.99, cardCritical},
        {"AMD", 4, cardOK},
        {"Intel", 4, cardWarning},
        {"Unknown", 8, cardWarning},
        {"Unknown", 1, cardCritical},
        {"intel", 8, cardOK},
        {"", 8, cardOK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vendor) + " / " + std::to_string(c.vram));
        HardwareResult r = sampleRecord();
        r.GPUVendor = c.vendor;
        r.VRAMGB = c.vram;
        EXPECT_EQ(resultCards(r)[gpuCard].State, c.state);
    }
    // The loop above compares states alone; a text is checked from here on, so the language has to
    // be set.
    const languageScope english(false);
    HardwareResult intel = sampleRecord();
    intel.GPUVendor = "Intel";
    intel.VRAMGB = 0;
    intel.GPUDriver = "31.0.101.4502";
    EXPECT_EQ(resultCards(intel)[gpuCard].Detail, "Unknown · driver 31.0.101.4502");
}

TEST(resultCards, thresholdStates) {
    // Each limit belongs to the better state: 6 threads, 8 GB of memory and 20 GB of free disk are
    // already a warning, and 8, 16 and 40 are already OK. Unlike video memory, a 0 here is treated
    // as too little and is critical.
    const struct {
        int64_t threads;
        double ram, disk;
        int64_t cpuState, ramState, diskState;
    } cases[] = {
        {5, 7.9, 19.9, cardCritical, cardCritical, cardCritical},
        {6, 8.0, 20.0, cardWarning, cardWarning, cardWarning},
        {7, 15.9, 39.9, cardWarning, cardWarning, cardWarning},
        {8, 16.0, 40.0, cardOK, cardOK, cardOK},
        {0, 0, 0, cardCritical, cardCritical, cardCritical},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threads);
        HardwareResult r = sampleRecord();
        // The cores stay at 16, so the processor state is shown to follow the threads.
        r.Threads = c.threads;
        r.RAMGB = c.ram;
        r.FreeDiskGB = c.disk;
        const std::vector<ResultCard> cards = resultCards(r);
        EXPECT_EQ(cards[cpuCard].State, c.cpuState);
        EXPECT_EQ(cards[ramCard].State, c.ramState);
        EXPECT_EQ(cards[storageCard].State, c.diskState);
    }
    // The value line rounds, the state does not.
    const languageScope english(false);
    HardwareResult r = sampleRecord();
    // Shown with one decimal this is 20.0, but the state compares the 19.96 itself with the limit
    // of 20 and stays critical.
    r.FreeDiskGB = 19.96;
    EXPECT_EQ(resultCards(r)[storageCard].Value, "20.0 GB free");
    EXPECT_EQ(resultCards(r)[storageCard].State, cardCritical);
}

TEST(resultCards, osCardState) {
    HardwareResult r = sampleRecord();
    EXPECT_EQ(resultCards(r)[osCard].State, cardOK);
    // The system card needs both a 64-bit architecture and a supported system name; failing either
    // one is critical, with no warning in between.
    r.Architecture = "32-bit";
    EXPECT_EQ(resultCards(r)[osCard].State, cardCritical);
    r.Architecture = "";
    EXPECT_EQ(resultCards(r)[osCard].State, cardCritical);
    // An empty architecture is not skipped in the detail line: the separator still stands in front
    // of the version.
    EXPECT_EQ(resultCards(r)[osCard].Detail, " · 10.0.22631 (Build 22631)");
    // Restored so that the server name alone can cause the critical state below.
    r.Architecture = "64-bit";
    r.OSName = "Microsoft Windows Server 2022 Datacenter";
    EXPECT_EQ(resultCards(r)[osCard].State, cardCritical);
}

TEST(resultCards, acceleratorList) {
    // The names appear in the fixed order CUDA, NPU, DirectML. One accelerator of any kind is
    // enough for OK, and the fallback text appears when all three are off, as a warning and not as
    // critical.
    const struct {
        bool cuda, npu, directML;
        const char* value;
        int64_t state;
    } cases[] = {
        {false, false, false, "CPU fallback", cardWarning},  {false, false, true, "DirectML", cardOK},
        {true, false, true, "CUDA · DirectML", cardOK},      {false, true, false, "NPU", cardOK},
        {true, true, true, "CUDA · NPU · DirectML", cardOK}, {true, true, false, "CUDA · NPU", cardOK},
    };
    const languageScope english(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        HardwareResult r = sampleRecord();
        r.CUDA = c.cuda;
        r.NPU = c.npu;
        r.DirectML = c.directML;
        EXPECT_EQ(resultCards(r)[accelerationCard].Value, c.value);
        EXPECT_EQ(resultCards(r)[accelerationCard].State, c.state);
    }
}

// DirectML that ran and computed wrongly: a warning whatever else accelerates, with the reason
// in place of the instruction sets, in both languages.
TEST(resultCards, directMLWithWrongResultsWarns) {
    for (const bool german : {false, true}) {
        const languageScope language(german);
        HardwareResult r = sampleRecord();
        r.CUDA = true;
        // DirectML is off while its wrong-results flag is on, so the value lists CUDA alone and
        // the flag shows up in the detail and the state.
        r.DirectML = false;
        r.DirectMLWrongResults = true;
        const ResultCard card = resultCards(r)[accelerationCard];
        EXPECT_EQ(card.Value, "CUDA");
        EXPECT_EQ(card.Detail,
                  german ? "DirectML liefert falsche Ergebnisse" : "DirectML gives wrong results");
        EXPECT_EQ(card.State, cardWarning);
    }
}

TEST(featureDetail, table) {
    // AVX2 takes the place of AVX, even in a record where AVX itself is false, so the two are not
    // listed together. The sentence appears when all three flags are off.
    const struct {
        bool avx, avx2, dx12;
        const char* expected;
    } cases[] = {
        {true, true, true, "AVX2 · DirectX 12"},
        {false, true, true, "AVX2 · DirectX 12"},
        {true, false, true, "AVX · DirectX 12"},
        {true, true, false, "AVX2"},
        {true, false, false, "AVX"},
        {false, false, true, "DirectX 12"},
        {false, false, false, "No modern acceleration reliably detected"},
    };
    const languageScope english(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Starts from an empty record and not from the sample, which has all three flags set.
        HardwareResult r;
        r.AVX = c.avx;
        r.AVX2 = c.avx2;
        r.DirectX12 = c.dx12;
        EXPECT_EQ(featureDetail(r), c.expected);
    }
}

TEST(formatVRAM, table) {
    const languageScope english(false);
    EXPECT_EQ(formatVRAM(8), "8.0 GB VRAM");
    EXPECT_EQ(formatVRAM(0.5), "0.5 GB VRAM");
    EXPECT_EQ(formatVRAM(11.96), "12.0 GB VRAM");
    // Whether the size is known is decided before rounding: 0.01 is above zero and prints as 0.0
    // GB, while 0 and negative values give "Unknown".
    EXPECT_EQ(formatVRAM(0.01), "0.0 GB VRAM");
    EXPECT_EQ(formatVRAM(0), "Unknown");
    EXPECT_EQ(formatVRAM(-1), "Unknown");
}

TEST(defaultCards, englishAndGerman) {
    const struct {
        bool german;
        const char* notChecked;
    } languages[] = {{false, "Not checked"}, {true, "Noch nicht geprüft"}};
    // Catalogue keys in the order of cardIndex. The last detail key is "accel_detail", so the
    // detail keys cannot be formed from the label keys.
    const char* labels[] = {"os", "cpu", "ram", "gpu", "storage", "acceleration"};
    const char* details[] = {"os_detail",  "cpu_detail",     "ram_detail",
                             "gpu_detail", "storage_detail", "accel_detail"};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.notChecked);
        const languageScope scope(language.german);
        const std::vector<ResultCard> cards = defaultCards();
        ASSERT_EQ(cards.size(), 6u);
        // Takes the expected texts from the catalogue, which shows that each card uses the right
        // key in both languages but would not notice a wrong text in the catalogue.
        for (int i = 0; i < 6; ++i) {
            expectCard(cards[i], tr(labels[i]), language.notChecked, tr(details[i]), cardNeutral);
        }
    }
    // Spells out the English texts, so a changed or swapped catalogue entry fails here even though
    // the loop above would accept it.
    const languageScope english(false);
    const std::vector<ResultCard> cards = defaultCards();
    expectCard(cards[osCard], "Operating system", "Not checked", "64-bit Windows 10 or 11 is required.",
               cardNeutral);
    expectCard(cards[cpuCard], "Processor", "Not checked", "CPU, cores, threads, and instruction sets.",
               cardNeutral);
    expectCard(cards[ramCard], "System memory", "Not checked",
               "Installed and currently available system memory.", cardNeutral);
    expectCard(cards[gpuCard], "Graphics card", "Not checked", "GPU, video memory, and driver.", cardNeutral);
    expectCard(cards[storageCard], "Storage", "Not checked", "Free storage and a short disk test.",
               cardNeutral);
    expectCard(cards[accelerationCard], "AI acceleration", "Not checked",
               "CUDA, DirectML, NPU, AVX, and CPU fallback.", cardNeutral);
}

} // namespace
