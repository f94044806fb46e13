#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/environment.h"
#include "platform/gpu_compute.h"
#include "scan/gpu_test.h"
#include "support/query_fixture.h"

namespace {

// A successful run without DirectML: a figure, a feature level and an empty Error belong together,
// or the parser refuses the record. refusesAnythingElse edits the text of this very outcome, so a
// value changed here has to be changed in its search strings too. 31.25 has an exact binary form,
// so it survives the trip through text unchanged.
gpuTestOutcome measured() {
    gpuTestOutcome o;
    o.GFLOPS = 31.25;
    o.FeatureLevel = "11_0";
    o.ShaderModel = "5_1";
    o.DirectMLError = "DirectML.dll could not be loaded from the system folder";
    return o;
}

// DirectML's operators ran right in single precision; half precision was wrong.
gpuTestOutcome verifiedDirectML() {
    // Builds on measured(), whose DirectMLError has to be cleared, because a record that is
    // verified and carries an error is refused. The half-precision error may stand beside verified
    // single precision; its two figures then stay 0.
    gpuTestOutcome o = measured();
    o.FeatureLevel = "12_2", o.ShaderModel = "6_7";
    o.DirectMLDevice = true, o.DirectMLError.clear();
    o.DirectMLVerified = true;
    o.DirectMLGemmGFLOPS = 2.75, o.DirectMLConvGFLOPS = 1.5;
    o.DirectMLHalfError =
        "wrong results in half precision: convolution: filter 0, row 0, column 0 is 0 instead of 3";
    o.DirectMLSetupMs = 3312.5;
    return o;
}

// Compares field by field, so a field added to gpuTestOutcome has to be added here as well;
// otherwise the record could lose it and the tests would still pass. Figures are compared exactly,
// which works because the samples have short exact binary forms.
void expectSame(const gpuTestOutcome& a, const gpuTestOutcome& b) {
    EXPECT_EQ(a.GFLOPS, b.GFLOPS);
    EXPECT_EQ(a.FeatureLevel, b.FeatureLevel);
    EXPECT_EQ(a.ShaderModel, b.ShaderModel);
    EXPECT_EQ(a.DirectMLDevice, b.DirectMLDevice);
    EXPECT_EQ(a.DirectMLGemmGFLOPS, b.DirectMLGemmGFLOPS);
    EXPECT_EQ(a.DirectMLConvGFLOPS, b.DirectMLConvGFLOPS);
    EXPECT_EQ(a.DirectMLHalfGemmGFLOPS, b.DirectMLHalfGemmGFLOPS);
    EXPECT_EQ(a.DirectMLHalfConvGFLOPS, b.DirectMLHalfConvGFLOPS);
    EXPECT_EQ(a.DirectMLVerified, b.DirectMLVerified);
    EXPECT_EQ(a.DirectMLWrongResults, b.DirectMLWrongResults);
    EXPECT_EQ(a.DirectMLError, b.DirectMLError);
    EXPECT_EQ(a.DirectMLHalfError, b.DirectMLHalfError);
    EXPECT_EQ(a.DirectMLSetupMs, b.DirectMLSetupMs);
    EXPECT_EQ(a.Error, b.Error);
}

// Each outcome is a different valid shape: no DirectML, single precision only, both precisions,
// wrong results, and no device at all. Each must satisfy the parser's rules on which values go
// together, not just its syntax.
TEST(gpuTestRecord, whatTheChildWritesTheParentReadsBack) {
    gpuTestOutcome withHalf = verifiedDirectML();
    withHalf.DirectMLHalfError.clear();
    withHalf.DirectMLHalfGemmGFLOPS = 5.25, withHalf.DirectMLHalfConvGFLOPS = 2.5;
    gpuTestOutcome wrongResults = measured();
    wrongResults.DirectMLDevice = true, wrongResults.DirectMLWrongResults = true;
    wrongResults.DirectMLError =
        "wrong results in single precision: matrix multiply: row 0, column 0 is nan instead of 12";
    wrongResults.DirectMLSetupMs = 40;
    gpuTestOutcome noDevice;
    noDevice.Error =
        "no usable Direct3D 12 device: D3D12CreateDevice at feature level 11_0 failed (0x80004005)";
    // Kept out of the loop, because this outcome does not come back as it was. The carriage return
    // and the line feed each turn into one space, which is why two spaces are expected between
    // "said" and "line".
    gpuTestOutcome brokenLines = noDevice;
    brokenLines.Error = "driver said\r\nline two";
    for (const gpuTestOutcome& o : {measured(), verifiedDirectML(), withHalf, wrongResults, noDevice}) {
        SCOPED_TRACE(gpuTestRecord(o));
        const gpuRecordReading reading = parseGpuTestRecord(gpuTestRecord(o));
        ASSERT_TRUE(reading.ok) << reading.error;
        expectSame(reading.outcome, o);
    }
    // A value never breaks the record's lines.
    const gpuRecordReading reading = parseGpuTestRecord(gpuTestRecord(brokenLines));
    ASSERT_TRUE(reading.ok) << reading.error;
    EXPECT_EQ(reading.outcome.Error, "driver said  line two");
}

// A child that writes in text mode on Windows ends its lines with a carriage return and a line
// feed. The parser must drop that carriage return, but only at the end of a line: inside a value
// it is refused in the next test.
TEST(gpuTestRecord, readsWindowsLineEnds) {
    std::string text;
    for (const char c : gpuTestRecord(verifiedDirectML()))
        text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const gpuRecordReading reading = parseGpuTestRecord(text);
    ASSERT_TRUE(reading.ok) << reading.error;
    expectSame(reading.outcome, verifiedDirectML());
}

TEST(gpuTestRecord, refusesAnythingElse) {
    const std::string good = gpuTestRecord(measured());
    // Replaces the first match only. "error=" is first met inside "directml_error=", so rows that
    // mean the error key itself search for "\nerror=". If the search string is no longer in the
    // record, find gives npos and replace throws, so an outdated row fails and does not pass
    // unnoticed.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct row {
        const char* name;
        std::string text;
        const char* error;
    };
    for (const row& c : {
             row{"empty", "", "no record header"},
             row{"an older record", with("tonvelo-gpu-test 2", "tonvelo-gpu-test 1"), "no record header"},
             row{"a key missing", with("shader_model=5_1\n", ""), "key shader_model missing"},
             row{"a key twice", good + "error=\n", "key error given twice"},
             row{"unknown key", good + "colour=red\n", "unknown key on line 16"},
             row{"line without '='", good + "junk\n", "line 16 has no '='"},
             row{"figure not a number", with("gflops=31.25", "gflops=fast"),
                 "gflops is not a finite number of at least 0"},
             row{"figure with a tail", with("gflops=31.25", "gflops=31.25x"),
                 "gflops is not a finite number of at least 0"},
             row{"negative figure", with("gflops=31.25", "gflops=-1"),
                 "gflops is not a finite number of at least 0"},
             row{"infinite figure", with("gflops=31.25", "gflops=inf"),
                 "gflops is not a finite number of at least 0"},
             row{"DirectML neither 0 nor 1", with("directml=0", "directml=yes"),
                 "directml is neither 0 nor 1"},
             row{"not a level", with("feature_level=11_0", "feature_level=eleven"),
                 "feature_level is not a level"},
             row{"a figure with an error", with("\nerror=", "\nerror=device removed"),
                 "a figure needs success, and success a figure"},
             row{"success without a figure", with("gflops=31.25", "gflops=0"),
                 "a figure needs success, and success a figure"},
             row{"a figure without a device",
                 with("feature_level=11_0\nshader_model=5_1", "feature_level=\nshader_model="),
                 "a figure without a device"},
             row{"DirectML without a device",
                 with("gflops=31.25\nfeature_level=11_0\nshader_model=5_1\ndirectml=0",
                      "gflops=0\nfeature_level=\nshader_model=\ndirectml=1"),
                 "device details without a feature level"},
             row{"a DirectML flag neither 0 nor 1", with("directml_wrong=0", "directml_wrong=2"),
                 "directml_wrong is neither 0 nor 1"},
             row{"a DirectML figure not a number", with("directml_setup_ms=0", "directml_setup_ms=nan"),
                 "directml_setup_ms is not a finite number of at least 0"},
             row{"DirectML figures without verified results",
                 with("directml_gemm_gflops=0\ndirectml_conv_gflops=0",
                      "directml_gemm_gflops=1\ndirectml_conv_gflops=1"),
                 "DirectML verified needs both figures, and the figures need it"},
             row{"verified without a device", with("directml_verified=0", "directml_verified=1"),
                 "DirectML verified without a device, or with an error"},
             row{"a half-precision figure alone",
                 with("directml_half_gemm_gflops=0", "directml_half_gemm_gflops=3"),
                 "a half-precision figure without verified single precision"},
             row{"wrong results without a device", with("directml_wrong=0", "directml_wrong=1"),
                 "DirectML's wrong results need a device, no verification and a reason"},
             row{"a device neither verified nor explained",
                 with("directml=0\ndirectml_error=DirectML.dll could not be loaded from the system folder",
                      "directml=1\ndirectml_error="),
                 "DirectML's device without verified results needs a reason"},
             row{"not UTF-8", with("error=", "error=\xff"), "record is not UTF-8"},
             row{"a carriage return inside a value",
                 with("directml_error=DirectML", "directml_error=Direct\rML"),
                 "line 6 holds a carriage return"},
             row{"far too long", good + std::string(9000, 'x'), "record longer than 8192 bytes"},
         }) {
        SCOPED_TRACE(c.name);
        const gpuRecordReading reading = parseGpuTestRecord(c.text);
        EXPECT_FALSE(reading.ok);
        EXPECT_EQ(reading.error, c.error);
    }
}

// Every value is checked against the closed form; the first wrong one is named.
TEST(gpuValues, everyValueIsCheckedAgainstTheClosedForm) {
    // With 3 loops a thread must end at 16 * (t & 4095) + 504, where 504 is 120 + 16 * 3 * 8.
    // Thread 4096 starts from 0 again, so thread 4999 counts as 903 and gives 14448 + 504 = 14952.
    // The formula is written out here and not taken from expectedGpuValue, so the test does not
    // lean on the code it is checking.
    const uint32_t threads = 5000, loops = 3; // past the start mask, so start values repeat
    std::vector<float> values(threads);
    for (uint32_t t = 0; t < threads; ++t)
        values[t] = float(16 * (t & 4095) + 120 + 16 * loops * 8);
    EXPECT_EQ(checkGpuValues(values, threads, loops), "");

    struct row {
        const char* name;
        uint32_t thread;
        float value;
        const char* error;
    };
    // 376 is 120 + 16 * 2 * 8, the value of thread 0 after two loops in place of three. The NaN
    // row guards the form of the comparison: NaN is unequal to everything, but a test for "too
    // small" or "too large" would let it through.
    for (const row& c :
         {row{"zero from a thread that did not run", 4999, 0.0f,
              "wrong result from thread 4999: 0 instead of 14952"},
          row{"one multiply-add short", 0, 376.0f, "wrong result from thread 0: 376 instead of 504"},
          row{"not a number", 17, std::numeric_limits<float>::quiet_NaN(),
              "wrong result from thread 17: nan instead of 776"}}) {
        SCOPED_TRACE(c.name);
        // A new copy for each row, so exactly one value is wrong and the thread named in the
        // message is the only one it can be.
        std::vector<float> wrong = values;
        wrong[c.thread] = c.value;
        EXPECT_EQ(checkGpuValues(wrong, threads, loops), c.error);
    }
    // A short read-back is reported by its count, before any value is looked at.
    EXPECT_EQ(checkGpuValues({}, threads, loops), "read back 0 values instead of 5000");
    // A result from a different loop count (an earlier run's buffer) is wrong.
    EXPECT_NE(checkGpuValues(values, threads, loops + 1), "");
    // The largest sum stays exact in single precision.
    EXPECT_LT(expectedGpuValue(gpuStartMask, gpuMaxLoopsPerDispatch), 16777216.0f);
}

// The dispatches are the total divided by 65536, rounded up, and the loops are the total divided
// by the dispatches, rounded up. 65537 needs 2 dispatches of 32769, and 300000 needs 5 of 60000.
// Zero and NaN still give one loop, and 1e18 stops at 4096 dispatches. The limit on loops keeps
// sums exact: at 65536 loops a start value of 4095 ends at 65520 + 120 + 8388608 = 8454248, below
// the 16777216 up to which a float holds every whole number.
TEST(gpuValues, workIsSplitIntoDispatchesTheSumsAllow) {
    struct row {
        double total;
        gpuWorkSplit expected;
    };
    for (const row& c : {row{0, {1, 1}}, row{std::nan(""), {1, 1}}, row{1, {1, 1}}, row{1000.4, {1001, 1}},
                         row{65536, {65536, 1}}, row{65537, {32769, 2}}, row{300000, {60000, 5}},
                         row{1e18, {65536, 4096}}}) {
        SCOPED_TRACE(c.total);
        const gpuWorkSplit split = splitGpuWork(c.total);
        EXPECT_EQ(split.loops, c.expected.loops);
        EXPECT_EQ(split.dispatches, c.expected.dispatches);
        EXPECT_LE(split.loops, gpuMaxLoopsPerDispatch);
    }
}

TEST(gpuTestIds, hexadecimalVendorAndDevice) {
    // The extra parentheses are needed: without them the preprocessor would take the comma inside
    // the braces as the start of another macro argument.
    EXPECT_EQ(parseGpuTestIds("1002:73bf"), (pciIds{0x1002, 0x73bf}));
    EXPECT_EQ(parseGpuTestIds("10DE:2684"), (pciIds{0x10de, 0x2684}));
    // Each side must be exactly four hexadecimal digits. The last two strings matter most, since
    // the usual number parsers accept a leading plus sign or space.
    for (const char* bad :
         {"", "1002", "1002:73b", "1002:73bff", "10g2:73bf", "1002-73bf", "+002:73bf", " 1002:73bf"})
        EXPECT_EQ(parseGpuTestIds(bad), std::nullopt) << bad;
}

// The parent side, with the stand-in program as the child.
class gpuTestChild : public queryTest {
  protected:
    // The parent sees only the child's output and exit status, so any program that prints a record
    // will do. What it prints is set by standinAnswers before each run.
    std::string child = standinPath("powershell.exe");
};

TEST_F(gpuTestChild, readsTheChildsRecord) {
    standinAnswers(gpuTestRecord(measured()), "", 0);
    expectSame(runGraphicsCardTest(child, pciIds{0x1002, 0x73bf}), measured());
}

// The exit status is shown as eight hexadecimal digits, so 3 becomes 0x00000003. The half record
// has a readable gflops=3, but the next key is missing.
TEST_F(gpuTestChild, everyFailureOfTheChildEndsOnlyThisTest) {
    struct row {
        const char* name;
        std::string out;
        int status;
        const char* error;
    };
    for (const row& c : {row{"crash", "", 3, "GPU test failed: the test ended with exit status 0x00000003"},
                         row{"half a record", "tonvelo-gpu-test 2\ngflops=3", 0,
                             "GPU test failed: unreadable answer (key feature_level missing)"},
                         row{"nothing", "", 0, "GPU test failed: unreadable answer (no record header)"}}) {
        SCOPED_TRACE(c.name);
        standinAnswers(c.out, "", c.status);
        const gpuTestOutcome o = runGraphicsCardTest(child, pciIds{0x1002, 0x73bf});
        EXPECT_EQ(o.Error, c.error);
        // Nothing of a refused record may leak into the outcome: the 3 from the half record must
        // not appear as a figure.
        EXPECT_EQ(o.GFLOPS, 0);
        EXPECT_EQ(o.FeatureLevel, "");
        EXPECT_FALSE(o.DirectMLDevice);
    }
}

TEST_F(gpuTestChild, aChildThatNeverAnswersIsEndedAtTheLimit) {
    standinAnswers(gpuTestRecord(measured()), "", 0);
    // The answer set above is valid, so only the hang can keep it from arriving.
    setEnvironment("FAKE_TOOL_HANG", "powershell.exe");
    const auto start = std::chrono::steady_clock::now();
    const gpuTestOutcome o = runGraphicsCardTest(child, pciIds{0x1002, 0x73bf}, 2000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.Error, "GPU test failed: no answer within 2 s; the test was ended");
    EXPECT_EQ(o.GFLOPS, 0);
    // The lower bound shows that the parent really waited and did not give up early; the 0.1 s of
    // slack allows for coarse timers. The upper bound is wide, so that a busy machine does not
    // fail the test, and only a wait without a limit does.
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 30) << "the limit was not kept";
}

TEST_F(gpuTestChild, noAdapterStartsNoChild) {
    const std::string log = utf8Path(scratch / "runs.log");
    setEnvironment("FAKE_TOOL_RUN_LOG", log);
    const gpuTestOutcome o = runGraphicsCardTest(child, std::nullopt);
    EXPECT_EQ(o.Error, "no PCI graphics adapter to test");
    EXPECT_FALSE(std::filesystem::exists(fsPath(log)));
}

} // namespace
