/*
 * Finds upgrades worth advising by trial: it changes a copy of the record and lets judgeUse rate
 * the copy. stepsOf lists the steps open to this PC and withChanges applies them. adviceFor
 * searches ever larger sets of changes for one use, while mostHelpfulChange tries single steps
 * against all unsuitable uses. The text functions at the end turn what was found into localized
 * sentences.
 */
#include "evaluation/advice.h"

#include <algorithm>

#include "evaluation/evaluate.h"
#include "text/catalogue.h"
#include "text/format.h"

namespace {

// FP32 peaks as the vendor publishes them (shader units × boost clock × 2), times the share of
// it DirectML's GEMM is taken to reach; docs/estimate.md names the cards.
const std::array<graphicsCardClass, 4> cardClasses = {{
    {6, 6770 * directMLGemmShareOfShader},
    {8, 15110 * directMLGemmShareOfShader},
    {12, 29150 * directMLGemmShareOfShader},
    {16, 44100 * directMLGemmShareOfShader},
}};

// The order decides results, not just layout: adviceFor numbers the kinds by it and
// mostHelpfulChange settles ties by it, so moving an entry changes which advice wins.
constexpr changeKind changeOrder[] = {changeKind::driver, changeKind::windows, changeKind::memory,
                                      changeKind::graphicsCard, changeKind::threads};

bool driverWouldHelp(const HardwareResult& r) {
    return (r.GPUVendor == "NVIDIA" && !r.CUDA) || r.DirectMLWrongResults;
}

// The steps of one kind of change that this PC can take, smallest first.
std::vector<int64_t> stepsOf(changeKind kind, const HardwareResult& r) {
    // Stays empty when the kind has nothing to offer, which makes adviceFor leave the kind out of
    // its search.
    std::vector<int64_t> steps;
    switch (kind) {
    case changeKind::driver:
        // The 0 is a placeholder: the list must hold one entry for the kind to count as available.
        if (driverWouldHelp(r)) steps.push_back(0);
        break;
    case changeKind::windows:
        if (!osSupported(r)) steps.push_back(0);
        break;
    case changeKind::memory:
        // With 12 GB both sizes are steps, with exactly 16 GB only 32 is, and from 32 GB up there
        // is none.
        for (const int64_t gb : {16, 32})
            if (r.RAMGB < double(gb)) steps.push_back(gb);
        break;
    case changeKind::graphicsCard:
        // Without CUDA and DirectML every class is a step, whatever the video memory; otherwise
        // only classes with more memory than now, so 8 GB leaves 12 and 16.
        for (const graphicsCardClass& c : cardClasses)
            if (!(r.CUDA || r.DirectML) || r.VRAMGB < double(c.videoMemoryGB))
                steps.push_back(c.videoMemoryGB);
        break;
    case changeKind::threads:
        for (const int64_t threads : {6, 8, 12, 16})
            if (r.Threads < threads) steps.push_back(threads);
        break;
    }
    return steps;
}

const graphicsCardClass& cardClassOf(int64_t videoMemoryGB) {
    // stepsOf offers only sizes from the table, but withChanges takes changes from any caller; a
    // size not listed falls through to the last, largest class.
    for (const graphicsCardClass& c : cardClasses)
        if (c.videoMemoryGB == videoMemoryGB) return c;
    return cardClasses.back();
}

void apply(HardwareResult& r, const hardwareChange& change) {
    switch (change.kind) {
    case changeKind::driver:
        if (r.GPUVendor == "NVIDIA") r.CUDA = true;
        // Independent of the vendor test above: an NVIDIA card with wrong DirectML results gains
        // both CUDA and DirectML.
        if (r.DirectMLWrongResults) {
            r.DirectML = true;
            r.DirectMLWrongResults = false;
            r.DirectMLError.clear();
        }
        break;
    case changeKind::windows:
        r.OSName = "Microsoft Windows 11 Pro";
        r.Architecture = "64-bit";
        break;
    case changeKind::memory:
        r.RAMGB = double(change.to);
        break;
    case changeKind::graphicsCard: {
        const graphicsCardClass& c = cardClassOf(change.to);
        r.VRAMGB = double(c.videoMemoryGB);
        r.DirectML = true;
        r.DirectMLDevice = true;
        r.DirectMLVerified = true;
        r.DirectMLWrongResults = false;
        r.DirectMLError.clear();
        r.DirectMLGemmGFLOPS = c.gemmGflops;
        // gemmGflops already includes the GEMM share, so dividing by it gives back the published
        // peak: 15110 for the 8 GB class. The convolution figure is that peak times its own share.
        r.DirectMLConvGFLOPS = c.gemmGflops * directMLConvolutionShareOfShader / directMLGemmShareOfShader;
        r.GPUComputeGFLOPS = c.gemmGflops / directMLGemmShareOfShader;
        r.GPUTestError.clear();
        break;
    }
    case changeKind::threads:
        // Must run before Threads is overwritten, since it scales by new over old: 4 threads to 8
        // doubles the throughput. A count of 0 would divide by zero, so the throughput then stays
        // as it is.
        if (r.Threads > 0) r.CPUVectorGFLOPS *= double(change.to) / double(r.Threads);
        r.Threads = change.to;
        // Keeps cores from exceeding threads and never raises them: 4 cores stay 4 when the
        // threads go to 16.
        r.Cores = std::min(r.Cores, change.to);
        break;
    }
}

bool suitableWith(useKind use, const HardwareResult& changed) {
    // osSupported is asked again on the changed copy, so that a Windows change counts.
    return judgeUse(use, changed, osSupported(changed)).rating == ratingGood;
}

// Every choice of one step per kind, fewest and smallest steps first: the sum of the step
// indices, then the earlier kinds' steps smallest.
std::vector<std::vector<size_t>> stepChoices(const std::vector<size_t>& counts) {
    // Begins with one empty choice, which each kind extends by each of its steps. Counts of 2 and
    // 3 give six choices: 00, 01, 02, 10, 11, 12. A count of 0 would leave no choices at all.
    std::vector<std::vector<size_t>> choices{{}};
    for (const size_t count : counts) {
        std::vector<std::vector<size_t>> longer;
        for (const std::vector<size_t>& choice : choices)
            for (size_t i = 0; i < count; ++i) {
                longer.push_back(choice);
                longer.back().push_back(i);
            }
        choices = std::move(longer);
    }
    // Sorting by sum turns those six into 00, 01, 10, 02, 11, 12. The sort must be stable, because
    // equal sums rely on the order built above to keep the earlier kind's step smallest.
    std::stable_sort(choices.begin(), choices.end(), [](const auto& a, const auto& b) {
        size_t sa = 0, sb = 0;
        for (size_t i : a)
            sa += i;
        for (size_t i : b)
            sb += i;
        return sa < sb;
    });
    return choices;
}

std::string joinedUses(const helpfulChange& change) {
    std::string text;
    for (size_t i = 0; i < change.uses.size(); ++i) {
        if (i > 0) text += ", ";
        // uses and estimates run in parallel, so one index serves both.
        const songEstimate& e = change.estimates[i];
        text += useName(change.uses[i]) + " " +
                (e.outcome == estimateMade ? aboutText(e.seconds) : estimateText(e));
    }
    return text;
}

} // namespace

bool operator==(const hardwareChange& a, const hardwareChange& b) {
    return a.kind == b.kind && a.to == b.to;
}

const std::array<graphicsCardClass, 4>& graphicsCardClasses() {
    return cardClasses;
}

HardwareResult withChanges(const HardwareResult& result, const std::vector<hardwareChange>& changes) {
    HardwareResult changed = result;
    for (const hardwareChange& change : changes)
        apply(changed, change);
    return changed;
}

std::optional<useAdvice> adviceFor(useKind use, const HardwareResult& r) {
    if (judgeUse(use, r, osSupported(r)).rating == ratingGood) return std::nullopt;
    useAdvice advice;
    advice.use = use;
    // The kinds this PC can change, each with its steps.
    std::vector<changeKind> kinds;
    // steps[k] belongs to kinds[k]; the two lists grow together.
    std::vector<std::vector<int64_t>> steps;
    for (const changeKind kind : changeOrder)
        if (std::vector<int64_t> s = stepsOf(kind, r); !s.empty()) {
            kinds.push_back(kind);
            steps.push_back(std::move(s));
        }
    // Sets of one kind, then two, …; sets of one size in the order of their kinds (the set's
    // kinds as a bit mask read from the first kind); in a set, the smallest steps first.
    const size_t n = kinds.size();
    for (size_t size = 1; size <= n; ++size) {
        std::vector<std::vector<size_t>> sets;
        // Each bit stands for one index into kinds. With at most five kinds there are at most 31
        // masks, so going through them again for each size costs little.
        for (uint32_t mask = 1; mask < (1u << n); ++mask) {
            if (size_t(__builtin_popcount(mask)) != size) continue;
            std::vector<size_t> members;
            for (size_t k = 0; k < n; ++k)
                if (mask & (1u << k)) members.push_back(k);
            sets.push_back(members);
        }
        // Counting masks upwards does not give kind order: among four kinds, {1,2} is mask 6 and
        // comes before {0,3}, mask 9. Sorting the index lists puts {0,3} first.
        std::sort(sets.begin(), sets.end());
        for (const std::vector<size_t>& members : sets) {
            std::vector<size_t> counts;
            for (const size_t k : members)
                counts.push_back(steps[k].size());
            for (const std::vector<size_t>& choice : stepChoices(counts)) {
                std::vector<hardwareChange> changes;
                // choice[i] is a position in the step list of the i-th member, not a size in
                // itself.
                for (size_t i = 0; i < members.size(); ++i)
                    changes.push_back({kinds[members[i]], steps[members[i]][choice[i]]});
                const HardwareResult changed = withChanges(r, changes);
                const useVerdict verdict = judgeUse(use, changed, osSupported(changed));
                if (verdict.rating == ratingGood) {
                    // The first hit ends the search, so the order of the loops alone makes it the
                    // smallest set.
                    advice.changes = std::move(changes);
                    advice.estimateWith = verdict.estimate;
                    return advice;
                }
            }
        }
    }
    // Reached when no set helps or no kind has a step; the empty changes tell adviceText so.
    return advice;
}

std::optional<helpfulChange> mostHelpfulChange(const HardwareResult& r) {
    // Judged once on the unchanged record, so a use that is suitable already earns a change no
    // credit. If the list stays empty, so does the result.
    std::vector<useKind> notSuitable;
    for (const useDefinition& d : useTable())
        if (judgeUse(d.use, r, osSupported(r)).rating != ratingGood) notSuitable.push_back(d.use);
    std::optional<helpfulChange> best;
    for (const changeKind kind : changeOrder)
        for (const int64_t step : stepsOf(kind, r)) {
            helpfulChange candidate{{kind, step}, {}, {}};
            // One changed copy per step serves all the uses judged below.
            const HardwareResult changed = withChanges(r, {candidate.change});
            for (const useKind use : notSuitable) {
                const useVerdict verdict = judgeUse(use, changed, osSupported(changed));
                if (verdict.rating != ratingGood) continue;
                candidate.uses.push_back(use);
                candidate.estimates.push_back(verdict.estimate);
            }
            // Strictly more: the earlier kind and the smaller step keep a tie.
            if (!candidate.uses.empty() && (!best || candidate.uses.size() > best->uses.size()))
                best = std::move(candidate);
        }
    return best;
}

const char* changeKey(changeKind kind) {
    switch (kind) {
    case changeKind::driver:
        return "driver";
    case changeKind::windows:
        return "windows";
    case changeKind::memory:
        return "memory";
    case changeKind::graphicsCard:
        return "graphicsCard";
    case changeKind::threads:
        return "threads";
    }
    // Reached only by a value outside the enumerators, as the switch covers each of them.
    return "";
}

std::string changeText(const hardwareChange& change) {
    switch (change.kind) {
    case changeKind::driver:
        return tr("change_driver");
    case changeKind::windows:
        return tr("change_windows");
    case changeKind::memory:
        return format(tr("change_memory"), {change.to});
    case changeKind::graphicsCard:
        return format(tr("change_graphics_card"), {change.to});
    case changeKind::threads:
        return format(tr("change_threads"), {change.to});
    }
    return {};
}

std::string changesText(const std::vector<hardwareChange>& changes) {
    std::string text;
    for (const hardwareChange& change : changes) {
        if (!text.empty()) text += " + ";
        text += changeText(change);
    }
    return text;
}

std::string adviceText(const useAdvice& advice) {
    // Must come first: without changes, estimateWith was never filled from a verdict.
    if (advice.changes.empty()) return tr("advice_none");
    return format(tr("advice_then"), {changesText(advice.changes), estimateText(advice.estimateWith)});
}

std::string mostHelpfulText(const helpfulChange& change) {
    return format(tr("advice_most_helpful"), {changeText(change.change), joinedUses(change)});
}
