/*
 * Paints the window into a memory canvas for a chosen scan state and compares single pixels, or
 * counts of changed pixels, with what the layout calls for. Most of the paintTest cases build a
 * list of probes from small helpers, one per area, and join them into one table for the state
 * under test. The use row tests take their positions from the layout functions instead and also
 * measure texts against their cells, in both languages and at two scales. Scan state and language
 * are set by scoped objects, which must be alive while the picture is painted or the texts are
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "evaluation/estimate.h"
#include "evaluation/use_rows.h"
#include "render/buttons.h"
#include "render/fonts.h"
#include "render/logo.h"
#include "render/panels.h"
#include "render_fixture.h"
#include "text/catalogue.h"
#include "text/format.h"
#include "text/utf8.h"
#include "view/palette.h"
#include "view/panel_content.h"
#include "view/use_detail.h"

namespace {

// The client size the picture is laid out for in these tables.
constexpr int32_t W = 1144;
constexpr int32_t H = 721;

// One pixel and the colour it must have; the text names the spot in a failure message.
struct probe {
    const char* what;
    int32_t x;
    int32_t y;
    colorRef colour;
};

constexpr colorRef neutral = colorAccentViolet;
constexpr colorRef okGreen = colorAccentGreen;
constexpr colorRef warnYellow = colorAccentYellow;
constexpr colorRef critRed = colorAccentRed;
constexpr colorRef cyan = colorAccentCyan;
constexpr colorRef trackFill = colorTrackFill;
constexpr colorRef panelLine = colorPanelOutline;
// The colours at the two ends of the progress bar's gradient while a check runs or has succeeded.
// After a failure the whole bar is critRed instead.
constexpr colorRef barFirst = colorAccentBlue;
constexpr colorRef barLast = colorAccentOrange;
constexpr int32_t barRow = 416; // middle row of the bar

// Card i of the 2 x 3 grid: column width (1144 - 96) / 3 = 349, gaps of 14.
constexpr int32_t cardLeft(int i) {
    // The step of 363 is the column width 349 plus the gap of 14. Card 4 is in column 1, so its
    // left edge is 34 + 363 = 397.
    return 34 + (i % 3) * 363;
}
// Cards are 112 high with a gap of 14, hence the step of 126. Card 4 is in row 1 and starts at 126
// + 126 = 252.
constexpr int32_t cardTop(int i) {
    return 126 + (i / 3) * 126;
}

// What every phase shows the same way.
std::vector<probe> fixedProbes() {
    // Places tied to the right or bottom edge are written from W and H. Row 674 is the middle of
    // the buttons, which reach from H - 70 = 651 to H - 24 = 697.
    std::vector<probe> probes = {
        {"background", 5, 100, colorWindowBackground},
        {"background, bottom right", W - 5, H - 5, colorWindowBackground},
        {"top bar, left end", 0, 0, cyan},
        {"top bar, 4 pixels high", 0, 3, cyan},
        {"below the top bar", 0, 4, colorWindowBackground},
        {"top bar, right end", W - 1, 2, barLast},
        {"outer panel outline, top", W / 2, 104, colorOuterPanelOutline},
        {"outer panel outline, left", 18, 300, colorOuterPanelOutline},
        {"outer panel fill", 19, 300, colorOuterPanelFill},
        {"inner panel fill", 26, 300, colorInnerPanel},
        {"PRO badge", 112, 61, colorProBadge},
        {"progress panel outline", W / 2, 366, panelLine},
        {"progress panel fill", 40, barRow, colorProgressPanelFill},
        {"track outline, top", W / 2, 408, panelLine},
        {"track outline, left", 52, barRow, panelLine},
        {"summary panel outline", W / 2, 452, panelLine},
        {"summary panel fill", 40, 600, colorCardFill},
        {"summary panel bottom outline", W / 2, H - 91, panelLine},
        {"scan button outline, left", 34, 674, colorWhite},
        {"scan button outline, top", 167, H - 70, colorWhite},
        {"scan button gradient, second column", 35, 674, rgb(255, 105, 25)},
        {"scan button gradient, last column", 298, 674, rgb(37, 122, 254)},
        {"close button fill", W - 168, 674, colorTrackFill},
        {"close button outline", W - 104, H - 70, colorButtonOutline},
        {"close button outline, left", W - 174, 674, colorButtonOutline},
    };
    // Offsets from the card's corner: 174 is about half its width, 56 half its height, and 356 is
    // 349 + 7, the middle of the gap on its right. For the last column that spot, 1116, still lies
    // on the inner panel.
    for (int i = 0; i < 6; ++i) {
        probes.push_back({"card outline", cardLeft(i) + 174, cardTop(i), panelLine});
        probes.push_back({"card fill", cardLeft(i) + 22, cardTop(i) + 56, colorCardFill});
        probes.push_back({"gap right of the card", cardLeft(i) + 356, cardTop(i) + 56, colorInnerPanel});
    }
    // The upper cards end at 238 and the lower ones start at 252, so 245 is halfway between them.
    probes.push_back({"gap between the card rows", cardLeft(0) + 174, 245, colorInnerPanel});
    return probes;
}

// Takes a reference to an array of exactly six colours, so a list of another length does not
// compile.
std::vector<probe> accentProbes(const colorRef (&accents)[6]) {
    std::vector<probe> probes;
    for (int i = 0; i < 6; ++i) {
        probes.push_back({"card accent", cardLeft(i) + 15, cardTop(i) + 56, accents[i]});
    }
    return probes;
}

// The right edge is exclusive and the bar starts at 53. With 540 the last bar column is 539 and
// column 540 shows the track. A full bar ends at W - 53 = 1091, where the track's outline follows
// directly, so that column has the outline's colour.
std::vector<probe> barProbes(int32_t right) {
    return {{"bar, first column", 53, barRow, barFirst},
            {"bar, last column", right - 1, barRow, barLast},
            {"right of the bar", right, barRow, right == W - 53 ? panelLine : trackFill}};
}

std::vector<probe> badgeProbes(colorRef colour) {
    return {{"badge, left end", W - 233, 505, colour}, {"badge, right end", W - 60, 505, colour}};
}

// Whether the button is enabled changes both its fill and its outline, so both are probed.
std::vector<probe> saveProbes(bool enabled) {
    colorRef fill = enabled ? colorTrackFill : colorButtonDisabledFill;
    colorRef line = enabled ? colorButtonOutline : colorButtonDisabledOutline;
    return {{"save button fill", 320, 674, fill},
            {"save button outline, top", 422, H - 70, line},
            {"save button outline, left", 314, 674, line}};
}

// Goes on after a mismatch, so one run lists all the wrong pixels of a picture together with their
// names.
void expectProbes(const canvas& picture, const std::vector<probe>& probes) {
    for (const probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.what << " at " << p.x << ", " << p.y);
        EXPECT_EQ(colorText(picture.pixel(p.x, p.y)), colorText(p.colour));
    }
}

std::vector<probe> join(std::initializer_list<std::vector<probe>> parts) {
    std::vector<probe> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Paints the whole picture for one scan state.
class paintTest : public ::testing::Test {
  protected:
    paintTest() : picture_(W, H) {}
    // The scan state lasts for this one paint, while the picture and the returned button
    // rectangles stay for the checks. The canvas is not cleared here, so a test that paints
    // several times depends on the new paint covering the old one.
    void paint(const scanSetup& setup, buttonID hover = 0) {
        scopedScanState state(setup);
        painted_ = paintClient(picture_.dc(), W, H, {hover, {}});
    }
    canvas picture_;
    std::vector<buttonRect> painted_;
};

TEST_F(paintTest, noCheckYet) {
    ASSERT_EQ(logo.logoImage, nullptr) << "these tables expect the substitute logo";
    paint({});
    const colorRef accents[6] = {neutral, neutral, neutral, neutral, neutral, neutral};
    expectProbes(picture_, join({fixedProbes(),
                                 accentProbes(accents),
                                 badgeProbes(neutral),
                                 saveProbes(false),
                                 {{"no bar at 0 %", 53, barRow, trackFill},
                                  {"no bar at 0 %, further right", 200, barRow, trackFill}}}));
}

TEST_F(paintTest, runningBarFollowsProgress) {
    const colorRef accents[6] = {neutral, neutral, neutral, neutral, neutral, neutral};
    struct testCase {
        int64_t progress;
        int32_t right;
    };
    // The track is 1144 - 106 = 1038 wide and the bar's width is cut to whole pixels. At 1 % it is
    // 10.38, so the right edge is 53 + 10 = 63; at 47 % it is 487.86, giving 540; at 92 % it is
    // 954.96, giving 1007.
    for (testCase c : {testCase{1, 63}, testCase{47, 540}, testCase{92, 1007}}) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress);
        paint(runningCheck(c.progress, "Running processor test"));
        expectProbes(picture_, join({fixedProbes(), accentProbes(accents), barProbes(c.right),
                                     badgeProbes(cyan), saveProbes(false)}));
    }
}

TEST_F(paintTest, narrowWindowStillShowsEightPixelsOfBar) {
    // Cutting 7.94 to whole pixels would give 7, so the 8 expected here comes from a least width
    // and not from the percentage. The bar then covers columns 53 to 60.
    canvas narrow(900, H);
    scopedScanState state(runningCheck(1, "Stage"));
    paintClient(narrow.dc(), 900, H);
    // (900 - 106) x 1 % = 7.94 pixels: shown as 8.
    expectProbes(narrow, {{"bar, first column", 53, barRow, barFirst},
                          {"bar, eighth column", 60, barRow, barLast},
                          {"right of the bar", 61, barRow, trackFill}});
}

TEST_F(paintTest, succeededShowsLevelCardsAndFullBar) {
    // Paired by index with the levels below. Level 7 is outside the known range of 0 to 3 and is
    // expected in the same red as level 0.
    const colorRef levelColours[] = {critRed, warnYellow, cyan, okGreen, critRed};
    const int64_t levels[] = {0, 1, 2, 3, 7};
    for (size_t i = 0; i < std::size(levels); ++i) {
        SCOPED_TRACE(testing::Message() << "level " << levels[i]);
        auto result = std::make_shared<HardwareResult>();
        result->Level = levels[i];
        result->Title = "Title";
        result->Badge = "Badge";
        result->Summary = "Summary";
        // The first four cards carry the known states. The last two, 9 and -2, match none of them
        // and must fall back to the neutral accent.
        result->Cards = {{"Operating system", "Windows 11", "", cardOK},
                         {"Processor", "CPU", "", cardWarning},
                         {"System memory", "4.0 GB", "", cardCritical},
                         {"Graphics card", "GPU", "", cardNeutral},
                         {"Storage", "1 TB", "", 9},
                         {"AI acceleration", "CUDA", "", -2}};
        // The bar is full even though progress holds less.
        paint(succeededCheck(result, 60));
        const colorRef accents[6] = {okGreen, warnYellow, critRed, neutral, neutral, neutral};
        expectProbes(picture_, join({fixedProbes(), accentProbes(accents), barProbes(W - 53),
                                     badgeProbes(levelColours[i]), saveProbes(true)}));
    }
}

// In both languages: the error on the panel's first text line and the hint below it.
TEST_F(paintTest, failedShowsInitialCardsWithAFullBarInTheCriticalColour) {
    for (bool german : {false, true}) {
        SCOPED_TRACE(german ? "de" : "en");
        const languageScope language(german);
        scopedScanState state(failedCheck("PowerShell is missing", failureTimeout));
        // Both languages start from the same ground, so no text of the first round is left when
        // the second is counted.
        picture_.clear(colorWindowBackground);
        paintClient(picture_.dc(), W, H);
        const colorRef accents[6] = {neutral, neutral, neutral, neutral, neutral, neutral};
        expectProbes(picture_, join({fixedProbes(),
                                     accentProbes(accents),
                                     badgeProbes(neutral),
                                     saveProbes(false),
                                     {{"bar, first column", 53, barRow, critRed},
                                      {"bar, middle", W / 2, barRow, critRed},
                                      {"bar, last column", W - 54, barRow, critRed},
                                      {"right of the bar", W - 53, barRow, panelLine}}}));
        // Counts the pixels that differ from the card's fill in a band 19 rows high. Text has no
        // fixed pixel to probe, so a count above 100 stands for a line being drawn there.
        EXPECT_GT(picture_.changedInside(54, 530, W - 54, 549, colorCardFill), 100) << "the error";
        EXPECT_GT(picture_.changedInside(54, 550, W - 54, 569, colorCardFill), 100) << "the hint";
    }
}

// After a successful check the result panel holds four rows, each with a dot in its rating's
// colour and its texts, in both languages; at 144 dpi (the picture at 1.5) the dots sit at their
// scaled places. The texts of each row fit their cells without being cut.
TEST(useRowsPicture, dotsInTheRatingColoursInBothLanguagesAt96And144Dpi) {
    for (bool german : {false, true}) {
        const languageScope language(german);
        for (bool strong : {true, false}) {
            // The same result feeds the picture and, through answerOf, the expected ratings, so
            // the two cannot drift apart.
            const std::shared_ptr<const HardwareResult> result = evaluatedResult(strong);
            const checkAnswer answer = answerOf(*result);
            for (double factor : {1.0, 1.5}) {
                SCOPED_TRACE(testing::Message()
                             << (german ? "de" : "en") << (strong ? " strong" : " weak") << " at " << factor);
                // At 1.5 the canvas is 1716 by 1081, the half pixel of 1081.5 being cut off.
                const int32_t width = int32_t(W * factor), height = int32_t(H * factor);
                canvas picture(width, height);
                const scopedScanState state(succeededCheck(result, 100));
                // The layout size stays W by H; the factor alone enlarges the picture, so places
                // from the layout have to be multiplied by it below.
                paintScaled(picture.dc(), {factor, W, H});
                for (size_t i = 0; i < useCount; ++i) {
                    const useRowPlaces at = useRowPlacesOf(W, i);
                    // Dividing by 2.0 keeps a half pixel until after the scaling. Edges at 10 and
                    // 21 would give 15.5 and at 1.5 column 23, where whole numbers would end at
                    // 22.
                    const int32_t x = int32_t((at.dot.left + at.dot.right) / 2.0 * factor);
                    const int32_t y = int32_t((at.dot.top + at.dot.bottom) / 2.0 * factor);
                    EXPECT_EQ(colorText(picture.pixel(x, y)), colorText(accentColor(answer.uses[i].state)))
                        << "dot of row " << i;
                    // Text in each cell: the name, the rating and the estimate are drawn.
                    for (const pixelRect& cell : {at.name, at.rating, at.estimate}) {
                        EXPECT_GT(picture.changedInside(int32_t(cell.left * factor),
                                                        int32_t(cell.top * factor),
                                                        int32_t(cell.right * factor),
                                                        int32_t(cell.bottom * factor), colorCardFill),
                                  20)
                            << "row " << i;
                    }
                }
            }
        }
    }
}

// The widest texts a row can hold fit their cells in both languages with the fonts the panel draws
// them in (at 144 dpi the same fonts are drawn through the world transform at 1.5).
TEST(useRowsPicture, theWidestRowTextsFitTheirCells) {
    // A memory device context is enough here, as texts are measured and not drawn.
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const useRowPlaces at = useRowPlacesOf(W, 0);
    // Measures a text in one font and then selects the previous font again, so the panel's font is
    // not left in the context when that is deleted. The length passed is in UTF-16 units, which is
    // what the W function counts; the bytes of the UTF-8 text would be too many for an umlaut.
    auto widthIn = [dc](HFONT font, const std::string& text) {
        const HGDIOBJ old = SelectObject(dc, font);
        const std::u16string wide = toUtf16(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(wide.c_str()), int(wide.size()), &size);
        SelectObject(dc, old);
        return int32_t(size.cx);
    };
    for (bool german : {false, true}) {
        const languageScope language(german);
        SCOPED_TRACE(german ? "de" : "en");
        for (size_t i = 0; i < useCount; ++i)
            EXPECT_LE(widthIn(fonts.fontButton, useName(useKind(i))), widthOf(at.name))
                << useName(useKind(i));
        for (useRating rating : {ratingGood, ratingLimited, ratingNot})
            EXPECT_LE(widthIn(fonts.fontBody, ratingText(rating)), widthOf(at.rating)) << ratingText(rating);
        songEstimate made;
        made.outcome = estimateMade;
        for (estimatePath path : {estimatePath::gpu, estimatePath::cpu}) {
            made.path = path;
            // 58 seconds, 9 minutes, 1 hour 55 minutes and 2 hours 30 minutes. With two paths this
            // makes eight estimates in each language.
            for (double seconds : {58.0, 540.0, 6900.0, 9000.0}) {
                made.seconds = seconds;
                EXPECT_LE(widthIn(fonts.fontBody, estimateText(made)), widthOf(at.estimate))
                    << estimateText(made);
            }
        }
        const songEstimate none;
        EXPECT_LE(widthIn(fonts.fontBody, estimateText(none)), widthOf(at.estimate)) << estimateText(none);
        EXPECT_LE(widthIn(fonts.fontBody, tr("estimate_not_measured_short")), widthOf(at.estimate));
    }
    DeleteDC(dc);
}

// The longest detail the column beside the rows can hold (the longest estimate with its range,
// the longest reason, the busy note) fits the column in both languages, at 96 dpi and through the
// 1.5 world transform of 144 dpi.
TEST(useRowsPicture, theLongestDetailFitsItsColumn) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    // Depends on the window size alone, so one rectangle serves both languages and both factors.
    const pixelRect column = detailTextRect(W, H);
    HardwareResult busy;
    busy.CPUBusyShare = 0.35;
    songEstimate longest;
    longest.outcome = estimateMade;
    longest.path = estimatePath::gpu;
    longest.seconds = 6900;
    for (bool german : {false, true}) {
        const languageScope language(german);
        // Built inside the language scope, because tr and the text functions must run while that
        // language is set.
        const std::vector<detailLine> lines = {
            {estimateWithRangeText(longest), detailStyle::heading},
            {format(tr("limit_line"), {format(tr("limit_graphics_api"), {"16", tr("directml_no_library")})}),
             detailStyle::reason},
            {busyNote(busy), detailStyle::note},
        };
        for (double factor : {1.0, 1.5}) {
            SCOPED_TRACE(testing::Message() << (german ? "de" : "en") << " at " << factor);
            // World transforms work only in the advanced graphics mode; without it
            // SetWorldTransform fails and the second round would measure at 1.0 again.
            SetGraphicsMode(dc, GM_ADVANCED);
            const auto f = static_cast<FLOAT>(factor);
            const XFORM scale{f, 0, 0, f, 0, 0};
            // Replaces the current transform and does not multiply it, so the factors do not build
            // up from round to round.
            SetWorldTransform(dc, &scale);
            // The column is given in layout units and so is the measured height, as GDI measures
            // in logical units under the transform. The limit is therefore the same at 1.0 and
            // 1.5.
            EXPECT_LE(detailLinesHeight(dc, lines, widthOf(column)), heightOf(column));
        }
        // MWT_IDENTITY ignores the matrix argument, which is why it can be null.
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    }
    DeleteDC(dc);
}

// The column beside the rows: the detail of the first use that is not suitable, its estimate and
// below it its reason, and that row's name marked in the accent colour.
TEST(useRowsPicture, theDetailColumnByDefault) {
    for (bool german : {false, true}) {
        const languageScope language(german);
        SCOPED_TRACE(german ? "de" : "en");
        const pixelRect column = detailTextRect(W, H);
        const std::shared_ptr<const HardwareResult> weak = evaluatedResult(false);
        const checkAnswer answer = answerOf(*weak);
        // Picks the row the window is expected to choose by itself: the first one not rated good,
        // in the order of the answer.
        const auto first = std::find_if(answer.uses.begin(), answer.uses.end(),
                                        [](const useRow& use) { return use.rating != ratingGood; });
        // Past the end there would be no row to mark, and the index worked out below would name
        // none.
        ASSERT_NE(first, answer.uses.end()) << "the example has a use that is not suitable";
        canvas picture(W, H);
        const scopedScanState state(succeededCheck(weak, 100));
        paintClient(picture.dc(), W, H);
        // The first 16 rows of the column hold the estimate and the next 16 the reason, so each is
        // counted in its own band.
        EXPECT_GT(
            picture.changedInside(column.left, column.top, column.right, column.top + 16, colorCardFill), 40)
            << "the estimate";
        EXPECT_GT(
            picture.changedInside(column.left, column.top + 16, column.right, column.top + 32, colorCardFill),
            40)
            << "the reason";
        // Glyphs' full-coverage pixels carry the text colour exactly.
        const auto cyanIn = [&picture](const pixelRect& r) {
            // Each comparison adds 0 or 1. The match is exact, so the blended pixels at the edges
            // of the glyphs do not count; a name in another colour gives 0.
            int64_t count = 0;
            for (int32_t y = r.top; y < r.bottom; ++y)
                for (int32_t x = r.left; x < r.right; ++x)
                    count += picture.pixel(x, y) == colorAccentCyan;
            return count;
        };
        const size_t shown = size_t(first - answer.uses.begin());
        EXPECT_GT(cyanIn(useRowPlacesOf(W, shown).name), 20) << "the row shown is marked";
        for (size_t i = 0; i < useCount; ++i)
            if (i != shown) {
                // Zero and not merely few: a single cyan pixel in another row's name would mean
                // that a second row is marked.
                EXPECT_EQ(cyanIn(useRowPlacesOf(W, i).name), 0) << "row " << i;
            }
    }
}

TEST_F(paintTest, hoverLooks) {
    const scanSetup withReport = succeededCheck(evaluatedResult(true), 100);
    const scanSetup withoutReport{};
    const scanSetup running = runningCheck(30, "Stage");
    struct testCase {
        const char* name;
        // A reference, so the three set-ups above must be named objects that live as long as the
        // table; a temporary in a row would be gone before the loop runs.
        const scanSetup& setup;
        buttonID hover;
        std::vector<probe> probes;
    };
    const testCase cases[] = {
        {"scan button",
         withoutReport,
         buttonScan,
         {{"scan outline", 34, 674, cyan}, {"scan outline, top", 167, H - 70, cyan}}},
        {"scan button during a check keeps its hover look",
         running,
         buttonScan,
         {{"scan outline", 34, 674, cyan}}},
        {"save button with a report",
         withReport,
         buttonSave,
         {{"save fill", 320, 674, colorButtonHoverFill},
          {"save outline", 422, H - 70, colorAccentViolet},
          {"scan outline stays white", 34, 674, colorWhite}}},
        {"disabled save button shows no hover",
         withoutReport,
         buttonSave,
         {{"save fill", 320, 674, colorButtonDisabledFill},
          {"save outline", 422, H - 70, colorButtonDisabledOutline}}},
        {"close button",
         withoutReport,
         buttonClose,
         {{"close fill", W - 168, 674, colorButtonHoverFill},
          {"close outline", W - 104, H - 70, colorAccentViolet},
          {"save stays disabled", 320, 674, colorButtonDisabledFill}}},
        {"no hover",
         withReport,
         0,
         {{"scan outline", 34, 674, colorWhite},
          {"save fill", 320, 674, colorTrackFill},
          {"close fill", W - 168, 674, colorTrackFill}}},
    };
    // Repaints the same canvas for each case, so a hover colour left over from the case before
    // would show up in the probes that expect the plain look.
    for (const testCase& c : cases) {
        SCOPED_TRACE(c.name);
        paint(c.setup, c.hover);
        expectProbes(picture_, c.probes);
    }
}

TEST_F(paintTest, publishesTheButtonRectangles) {
    paint({});
    // Stops the test on another count, because the loop below indexes three entries.
    ASSERT_EQ(painted_.size(), 3u);
    struct expected {
        buttonID id;
        RECT r;
    };
    // In the order in which paintClient returns them, which is checked along with the places. Scan
    // is 266 wide, followed by a gap of 14 before Save, while Close is placed from the right edge.
    const expected table[] = {{buttonScan, {34, H - 70, 300, H - 24}},
                              {buttonSave, {314, H - 70, 530, H - 24}},
                              {buttonClose, {W - 174, H - 70, W - 34, H - 24}}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(painted_[i].id, table[i].id);
        EXPECT_EQ(painted_[i].place.left, table[i].r.left);
        EXPECT_EQ(painted_[i].place.top, table[i].r.top);
        EXPECT_EQ(painted_[i].place.right, table[i].r.right);
        EXPECT_EQ(painted_[i].place.bottom, table[i].r.bottom);
    }
}

TEST_F(paintTest, cardLabelsAreShownUpperCase) {
    // The label row of a card drawn with "über" must look like one drawn with "ÜBER".
    auto labelPixels = [&](const char* label) {
        // Cleared for each label, so nothing of the one before can make two pictures alike. The
        // card covers 34 to 383 by 126 to 238, and the part compared is its label area, 304 by 22
        // pixels.
        picture_.clear(rgb(0, 0, 0));
        drawCard(picture_.dc(), 34, 126, 383, 238, {label, "", "", cardNeutral});
        std::vector<colorRef> row;
        for (int32_t y = 137; y < 159; ++y) {
            for (int32_t x = 64; x < 368; ++x) {
                row.push_back(picture_.pixel(x, y));
            }
        }
        return row;
    };
    std::vector<colorRef> lower = labelPixels("über straße");
    // The sharp s stays as it is here, so upper-casing must change the umlaut but must not turn
    // this letter into SS.
    std::vector<colorRef> upper = labelPixels("ÜBER STRAßE");
    // The counter-check: a different text has to give different pixels. If the area compared
    // missed the label, the first comparison would hold for any text.
    std::vector<colorRef> other = labelPixels("UBER STRASSE");
    EXPECT_TRUE(lower == upper);
    EXPECT_FALSE(lower == other) << "the label row shows no difference at all";
}

TEST_F(paintTest, everyPaintReleasesItsGdiObjects) {
    // Uses a finished check with a report and the hover on Save, so the card, use row and hover
    // drawing is part of what is repeated.
    scopedScanState state(succeededCheck(evaluatedResult(true), 100));
    paintClient(picture_.dc(), W, H, {buttonSave, {}}); // first use may set up GDI caches
    int64_t before = gdiObjectCount();
    // A count of zero would let the final comparison hold without having measured anything.
    ASSERT_GT(before, 0);
    // With a hundred repeats, one object left behind per paint would raise the count by 100. The
    // comparison is exact, so even a single lost object fails the test.
    for (int i = 0; i < 100; ++i) {
        paintClient(picture_.dc(), W, H, {buttonSave, {}});
    }
    EXPECT_EQ(gdiObjectCount(), before);
}

} // namespace
