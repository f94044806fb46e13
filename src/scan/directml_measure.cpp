/*
 * Turns one DirectML device into verified operator figures. measureOperator drives both operators
 * the same way: it calls its runAt callback for the probe, divides the work by the time and hands
 * that rate back for the sized run. measureGemm and measureConvolution supply the callback, which
 * plans, builds inputs, runs and checks. measureDirectMLOperators takes single precision first and
 * goes on to half precision only after both operators passed, adding up setup time on the way.
 */
#include "scan/directml_measure.h"

#include "platform/gpu_operators.h"
#include "scan/operator_check.h"

namespace {

// One operator in one precision: the probe, then the sized run.
struct operatorOutcome {
    double GFLOPS = 0;
    bool wrong = false; // ran, but a checked value was wrong
    std::string error;  // empty with a figure
    // Filled on failure too, unlike GFLOPS, which stays 0 unless both runs pass.
    double setupSeconds = 0;
};

// One run of an operator as measureOperator needs it: what the card gave, the first wrong value
// (empty when every checked value was right) and the work timed.
struct operatorRun {
    directMLRun run;
    std::string wrong;
    double timedFlops = 0;
};

// The probe (checked in full), then the run sized from the probe's rate (checked on a sample);
// the figure is the sized run's. `runAt` runs the operator for the probe or at the given rate.
template <typename RunAt> operatorOutcome measureOperator(const char* name, RunAt runAt) {
    operatorOutcome o;
    // Still 0 during the probe, whose callbacks use a fixed shape and do not read it.
    double rate = 0;
    for (const bool probe : {true, false}) {
        const operatorRun r = runAt(probe, rate);
        // Added before the error test, so that the setup of a failed run is counted as well.
        o.setupSeconds += r.run.setupSeconds;
        if (!r.run.error.empty()) {
            o.error = std::string(name) + ": " + r.run.error;
            return o;
        }
        if (!r.wrong.empty()) {
            o.error = r.wrong;
            o.wrong = true;
            return o;
        }
        const double seconds = measuredSeconds(r.run.timestampSeconds, r.run.fenceSeconds);
        // Written as a negation so that a NaN is refused along with zero; either would spoil the
        // division below.
        if (!(seconds > 0)) {
            o.error = std::string(name) + ": no time measured";
            return o;
        }
        // The second pass overwrites the probe's rate. For example, 2e9 operations in 0.004 s give
        // 5e11 per second, reported as 500 GFLOPS.
        rate = r.timedFlops / seconds;
    }
    o.GFLOPS = rate / 1e9;
    return o;
}

operatorOutcome measureGemm(gpuDevice* device, tensorPrecision precision) {
    return measureOperator("matrix multiply", [&](bool probe, double rate) {
        // The probe's plan matters only for its single repeat, as its shape is taken directly from
        // gemmProbeShape.
        const operatorPlan p = probe ? operatorPlan{gemmProbeShape.M, 1} : planGemm(rate, precision);
        const gemmShape shape = probe ? gemmProbeShape : sizedGemmShape(p.size);
        const gemmInputs in = makeGemmInputs(shape, precision);
        operatorRun r;
        r.run = runDirectMLGemm(device, shape, precision, tensorBytesOf(in.a, precision),
                                tensorBytesOf(in.b, precision), p.repeats);
        // The output is read only after a run without an error. The last argument chooses between
        // the full check and the sample.
        if (r.run.error.empty())
            r.wrong = checkGemm(shape, precision, in, tensorValuesOf(r.run.output, precision), probe);
        r.timedFlops = gemmFlops(shape) * p.repeats;
        return r;
    });
}

operatorOutcome measureConvolution(gpuDevice* device, tensorPrecision precision) {
    return measureOperator("convolution", [&](bool probe, double rate) {
        // Unlike planGemm, the convolution's plan depends on the rate alone and not on the
        // precision.
        const operatorPlan p = probe ? operatorPlan{convolutionProbeShape.height, 1} : planConvolution(rate);
        const convolutionShape shape = probe ? convolutionProbeShape : sizedConvolutionShape(p.size);
        const convolutionInputs in = makeConvolutionInputs(shape, precision);
        operatorRun r;
        r.run = runDirectMLConvolution(device, shape, precision, tensorBytesOf(in.input, precision),
                                       tensorBytesOf(in.filter, precision), tensorBytesOf(in.bias, precision),
                                       p.repeats);
        if (r.run.error.empty())
            r.wrong = checkConvolution(shape, precision, in, tensorValuesOf(r.run.output, precision), probe);
        r.timedFlops = convolutionFlops(shape) * p.repeats;
        return r;
    });
}

} // namespace

double measuredSeconds(double timestampSeconds, double fenceSeconds) {
    // With a fence time of 0.100 s, timestamps from 0.050 to 0.102 s are used; 0.040 or 0.103 s
    // gives way to the fence. A fence time of 0 is returned as it is, and measureOperator then
    // reports that no time was measured.
    if (timestampSeconds > 0 && timestampSeconds <= fenceSeconds * 1.02 &&
        timestampSeconds >= fenceSeconds * 0.5)
        return timestampSeconds;
    return fenceSeconds;
}

directMLFigures measureDirectMLOperators(gpuDevice* device) {
    directMLFigures f;
    double setupSeconds = 0;
    // Both single-precision operators, unless the first already failed.
    const operatorOutcome gemm = measureGemm(device, tensorPrecision::single);
    setupSeconds += gemm.setupSeconds;
    // Its error is also empty when the convolution is skipped, so the test below has to look at
    // the matrix multiply too.
    operatorOutcome conv;
    if (gemm.error.empty()) {
        conv = measureConvolution(device, tensorPrecision::single);
        setupSeconds += conv.setupSeconds;
    }
    if (!gemm.error.empty() || !conv.error.empty()) {
        // The matrix multiply's failure is the one reported when it failed, since the convolution
        // did not run then. A figure it did reach is dropped when the convolution fails.
        const operatorOutcome& failed = gemm.error.empty() ? conv : gemm;
        f.WrongResults = failed.wrong;
        f.Error = std::string(failed.wrong ? "wrong results in single precision: " : "") + failed.error;
        f.SetupMs = setupSeconds * 1000;
        return f;
    }
    // Settled before half precision starts: a failure there fills HalfError and leaves Verified,
    // WrongResults and the single-precision figures alone.
    f.Verified = true;
    f.GemmGFLOPS = gemm.GFLOPS;
    f.ConvGFLOPS = conv.GFLOPS;

    if (!directMLSupportsHalf(device)) {
        f.HalfError = "DirectML does not support FLOAT16 tensors on this device";
    } else {
        const operatorOutcome halfGemm = measureGemm(device, tensorPrecision::half);
        setupSeconds += halfGemm.setupSeconds;
        operatorOutcome halfConv;
        if (halfGemm.error.empty()) {
            halfConv = measureConvolution(device, tensorPrecision::half);
            setupSeconds += halfConv.setupSeconds;
        }
        // Half precision also gives both figures or neither.
        if (!halfGemm.error.empty() || !halfConv.error.empty()) {
            const operatorOutcome& failed = halfGemm.error.empty() ? halfConv : halfGemm;
            f.HalfError = std::string(failed.wrong ? "wrong results in half precision: " : "") + failed.error;
        } else {
            f.HalfGemmGFLOPS = halfGemm.GFLOPS;
            f.HalfConvGFLOPS = halfConv.GFLOPS;
        }
    }
    f.SetupMs = setupSeconds * 1000;
    return f;
}
