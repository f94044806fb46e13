/*
 * Checks the logo from its icon resource to the painted header, with the real GDI+, with a missing
 * library and with a fake one. Starting writes the PNG to a temporary file and loads an image from
 * it, and the header then draws either that image or a substitute of six bars. The tests share the
 * global logo object and one file name per process, so each test that starts GDI+ also shuts it
 * down, and the temporary file must be gone before the next one begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "fake_gdiplus.h"
#include "platform/files.h"
#include "render/logo.h"
#include "render/panels.h"
#include "render_fixture.h"
#include "support/test_files.h"
#include "text/format.h"
#include "text/utf8.h"
#include "view/palette.h"

namespace {

// The ground colour that clear() lays down, so a pixel that differs from it has been drawn on.
constexpr colorRef paper = rgb(250, 0, 250);

// Rebuilds the path the logo code is expected to use, process id included. The tests compare it
// with logo.logoTempPath and probe it to see whether a file was left behind.
std::string expectedTempPath() {
    return joinPath(temporaryDirectory(), format("tnp-hardwaretest-logo-%d.png", {currentProcessId()}));
}

// The header's logo square is 26, 18, 92, 84.
struct bar {
    RECT r;
    colorRef colour;
};
// The bars are 4 wide and start 8 apart. Their heights run 18, 28, 38 and repeat, all centred on
// row 51, the middle of the square: the first spans 42 to 60, the second 37 to 65.
const bar fallbackBars[] = {
    {{35, 42, 39, 60}, colorAccentCyan},   {{43, 37, 47, 65}, colorAccentBlue},
    {{51, 32, 55, 70}, colorAccentViolet}, {{59, 42, 63, 60}, colorAccentPink},
    {{67, 37, 71, 65}, colorAccentOrange}, {{75, 32, 79, 70}, colorAccentYellow},
};

// Takes three samples inside each bar and three just outside it. For the first bar the inner ones
// are 36, 51 then 37, 44 then 37, 57, and the outer ones 37, 40 then 37, 61 then 40, 51. The
// positions are absolute, so the logo must have been drawn at 26, 18 with side 66.
void expectFallbackLogo(const canvas& picture) {
    for (const bar& b : fallbackBars) {
        SCOPED_TRACE(testing::Message() << "bar at " << b.r.left << ", " << b.r.top);
        int32_t middle = (b.r.top + b.r.bottom) / 2;
        EXPECT_EQ(colorText(picture.pixel(b.r.left + 1, middle)), colorText(b.colour));
        EXPECT_EQ(colorText(picture.pixel(b.r.left + 2, b.r.top + 2)), colorText(b.colour));
        EXPECT_EQ(colorText(picture.pixel(b.r.right - 2, b.r.bottom - 3)), colorText(b.colour));
        // The circle's fill shows above and below each bar and between the bars.
        EXPECT_EQ(colorText(picture.pixel(b.r.left + 2, b.r.top - 2)), colorText(colorLogoTile));
        EXPECT_EQ(colorText(picture.pixel(b.r.left + 2, b.r.bottom + 1)), colorText(colorLogoTile));
        EXPECT_EQ(colorText(picture.pixel(b.r.right + 1, middle)), colorText(colorLogoTile));
    }
}

// The header logo is the icon's 256 px entry, found through the icon group resource.
TEST(logo, pngIsTheIconsLargestEntry) {
    const std::string file = readBytes(TONVELO_LOGO_FILE);
    // Without this an unreadable file and an empty resource would compare as equal.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(logoPNG().size(), file.size());
    EXPECT_TRUE(logoPNG() == file) << "the 256 px icon entry is assets/logo.png byte for byte";
}

TEST(logo, fallbackLogoBars) {
    canvas picture(120, 100);
    picture.clear(paper);
    drawFallbackLogo(picture.dc(), 26, 18, 66);
    expectFallbackLogo(picture);
    // A circle: the corners of the square stay untouched, its ring is drawn.
    EXPECT_EQ(colorText(picture.pixel(27, 19)), colorText(paper));
    EXPECT_EQ(colorText(picture.pixel(90, 82)), colorText(paper));
    // The 2-pixel ring straddles the circle's edge.
    EXPECT_EQ(colorText(picture.pixel(59, 18)), colorText(colorLogoOutline));
    EXPECT_EQ(colorText(picture.pixel(26, 51)), colorText(colorLogoOutline));
    EXPECT_EQ(colorText(picture.pixel(59, 20)), colorText(colorLogoTile));
    // Leaves two pixels on each side of the square 26 to 92 by 18 to 84, which gives room for the
    // half of the ring that lies outside the circle's edge.
    EXPECT_TRUE(picture.untouchedOutside(24, 16, 94, 86, paper));
}

TEST(logo, missingGdiplusLeavesTheSubstituteLogo) {
    std::string error = initGDIPlusAndLogoFrom("tonvelo-missing-gdiplus.dll");
    EXPECT_NE(error.find("tonvelo-missing-gdiplus.dll"), std::string::npos) << error;
    EXPECT_EQ(logo.module, nullptr);
    EXPECT_EQ(logo.gdiplusToken, 0u);
    EXPECT_EQ(logo.logoImage, nullptr);
    // With no library to start, the PNG must not have been written either.
    EXPECT_EQ(queryPath(expectedTempPath()), pathKind::missing);

    // The window paints as before, with the drawn logo.
    canvas picture(1144, 721);
    paintClient(picture.dc(), 1144, 721);
    expectFallbackLogo(picture);
    // Shutting down after a failed start must also work and leave the token at zero.
    shutdownGDIPlus();
    EXPECT_EQ(logo.gdiplusToken, 0u);
}

TEST(logo, loadsThroughATemporaryFileAndDrawsScaled) {
    // A file left from earlier would make the check at the end of this test fail for the wrong
    // reason, so stop here.
    ASSERT_EQ(queryPath(expectedTempPath()), pathKind::missing);
    std::string error = initGDIPlusAndLogo();
    ASSERT_EQ(error, "");
    EXPECT_NE(logo.gdiplusToken, 0u);
    ASSERT_NE(logo.logoImage, nullptr);
    EXPECT_EQ(logo.logoTempPath, expectedTempPath());
    // The file is removed right after the load, but GDI+ keeps a file-based image's file open
    // and so may still hold it; shutdownGDIPlus removes it once the image is released.

    // The image is scaled into the 66 x 66 square and nothing outside it.
    canvas picture(120, 100);
    picture.clear(paper);
    drawHeader(picture.dc(), 120);
    // The centre of the square, then points 28 pixels to its left and right and 29 above and
    // below, all well inside the 66-pixel side.
    for (POINT inside : {POINT{59, 51}, POINT{31, 51}, POINT{87, 51}, POINT{59, 22}, POINT{59, 80}}) {
        SCOPED_TRACE(testing::Message() << inside.x << ", " << inside.y);
        EXPECT_NE(picture.pixel(inside.x, inside.y), paper);
    }
    // The four strips lie left of, above, below and right of the square. The last one stops at
    // column 108 and says nothing about the columns beyond.
    EXPECT_EQ(picture.changedInside(0, 0, 26, 100, paper), 0);
    EXPECT_EQ(picture.changedInside(26, 0, 92, 18, paper), 0);
    EXPECT_EQ(picture.changedInside(26, 84, 92, 100, paper), 0);
    EXPECT_EQ(picture.changedInside(92, 0, 108, 100, paper), 0);
    // It is the image, not the substitute.
    EXPECT_NE(picture.pixel(77, 51), colorAccentYellow);

    shutdownGDIPlus();
    EXPECT_EQ(logo.gdiplusToken, 0u);
    EXPECT_EQ(logo.logoImage, nullptr);
    EXPECT_EQ(logo.module, nullptr);
    EXPECT_EQ(queryPath(expectedTempPath()), pathKind::missing) << "logo file left behind";
}

// Points the temporary directory somewhere that does not exist, for one test.
class missingTempDirectory {
  public:
    // Both variables are saved before either is changed. Both are redirected because Windows looks
    // at TMP first and falls back to TEMP, so changing one alone could still lead to a real
    // folder.
    missingTempDirectory() {
        save(L"TMP", tmp_);
        save(L"TEMP", temp_);
        SetEnvironmentVariableW(L"TMP", L"C:\\tonvelo-render-test-missing\\tmp");
        SetEnvironmentVariableW(L"TEMP", L"C:\\tonvelo-render-test-missing\\tmp");
    }
    ~missingTempDirectory() {
        // A null value removes the variable, which is how one that was not set before gets back to
        // that state.
        SetEnvironmentVariableW(L"TMP", tmp_.empty() ? nullptr : tmp_.c_str());
        SetEnvironmentVariableW(L"TEMP", temp_.empty() ? nullptr : temp_.c_str());
    }

  private:
    static void save(const wchar_t* name, std::wstring& value) {
        wchar_t buffer[1024];
        DWORD n = GetEnvironmentVariableW(name, buffer, 1024);
        value.assign(buffer, n < 1024 ? n : 0);
    }
    std::wstring tmp_;
    std::wstring temp_;
};

TEST(logo, writeFailureIsReportedAndGdiplusStaysStarted) {
    std::string error;
    {
        missingTempDirectory missing;
        // Confirms that the redirection has taken effect; otherwise the write would succeed and
        // the test would show nothing.
        ASSERT_EQ(temporaryDirectory(), "C:\\tonvelo-render-test-missing\\tmp");
        error = initGDIPlusAndLogo();
    }
    EXPECT_NE(error, "");
    EXPECT_NE(error.find("tnp-hardwaretest-logo-"), std::string::npos) << error;
    // Tells the failed write apart from a failed load, which has its own message.
    EXPECT_EQ(error.find("logo load failed"), std::string::npos) << error;
    // GDI+ is started before the file is written, so after this failure there is still a token to
    // give back.
    EXPECT_NE(logo.gdiplusToken, 0u);
    EXPECT_EQ(logo.logoImage, nullptr);
    EXPECT_EQ(logo.logoTempPath, "");
    shutdownGDIPlus();
    EXPECT_EQ(logo.gdiplusToken, 0u);
}

// The logo code run against the fake library, which shows what it is called with and lets the
// tests choose the answers. The test keeps the library loaded, so its record survives the
// loading and unloading the logo code does.
class fakeGdiplus : public ::testing::Test {
  protected:
    // Loads the library before the logo code does, so both work with the same instance and its
    // single record. The record is reset because values from an earlier test could otherwise
    // remain in it.
    void SetUp() override {
        module_ = LoadLibraryW(L"render_fake_gdiplus.dll");
        ASSERT_NE(module_, nullptr);
        fakeGdiplusStateProc stateOf = nullptr;
        resolveProc(module_, "fakeGdiplus", stateOf);
        ASSERT_NE(stateOf, nullptr);
        fake_ = stateOf();
        *fake_ = fakeGdiplusState{};
    }
    // Shuts the logo code down while the library is still loaded, which also covers a test that
    // stopped early. After a test that has already shut down, this is a second call and must do
    // nothing harmful. The module is null if loading failed in SetUp.
    void TearDown() override {
        shutdownGDIPlus();
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    static std::string init() { return initGDIPlusAndLogoFrom("render_fake_gdiplus.dll"); }
    HMODULE module_ = nullptr;
    fakeGdiplusState* fake_ = nullptr;
};

TEST_F(fakeGdiplus, startFailureDoesNothingElse) {
    fake_->startStatus = 3;
    EXPECT_EQ(init(), "GDI+ start failed: 3");
    EXPECT_EQ(fake_->startups, 1);
    EXPECT_EQ(fake_->startVersion, 1u);
    // The record starts with the opposite of these values, such as a callback of 1 and both flags
    // at 1, so the checks hold only if the start call really passed them.
    EXPECT_EQ(fake_->startCallback, 0u);
    EXPECT_EQ(fake_->startSuppressThread, FALSE);
    EXPECT_EQ(fake_->startSuppressCodecs, FALSE);
    EXPECT_FALSE(fake_->startOutputGiven);
    EXPECT_EQ(fake_->loads, 0);
    EXPECT_EQ(logo.gdiplusToken, 0u);
    EXPECT_EQ(logo.logoTempPath, "");
    EXPECT_EQ(queryPath(expectedTempPath()), pathKind::missing);

    // No token was handed out, so the library's shutdown must not be called.
    shutdownGDIPlus();
    EXPECT_EQ(fake_->shutdowns, 0);
}

TEST_F(fakeGdiplus, loadFailureLeavesNoImageAndNoFile) {
    struct testCase {
        const char* name;
        int status;
        bool givesImage;
        const char* error;
        int disposals; // a failed load's image is released at once
    };
    // A load counts as failed if the status is not zero or no image came back. The second case
    // gives both a status and an image, which must be released once; the third reports 0 and still
    // is a failure.
    const testCase cases[] = {
        {"status without image", 2, false, "logo load failed: 2", 0},
        {"status with an image", 2, true, "logo load failed: 2", 1},
        {"no status but no image", 0, false, "logo load failed: 0", 0},
    };
    for (const testCase& c : cases) {
        SCOPED_TRACE(c.name);
        *fake_ = fakeGdiplusState{};
        fake_->loadStatus = c.status;
        fake_->loadGivesImage = c.givesImage;
        EXPECT_EQ(init(), c.error);
        EXPECT_EQ(fake_->loads, 1);
        EXPECT_EQ(fromUtf16(reinterpret_cast<const char16_t*>(fake_->loadPath)), expectedTempPath());
        // The fake measured the file during the load, so it was complete at that moment, although
        // the next check finds it gone.
        EXPECT_EQ(fake_->loadFileSize, LONGLONG(logoPNG().size())) << "the whole logo was written";
        EXPECT_EQ(queryPath(expectedTempPath()), pathKind::missing);
        EXPECT_EQ(fake_->disposals, c.disposals);
        EXPECT_EQ(logo.logoImage, nullptr);
        EXPECT_EQ(logo.gdiplusToken, fakeGdiplusToken) << "GDI+ stays started";

        shutdownGDIPlus();
        EXPECT_EQ(fake_->shutdowns, 1);
        EXPECT_EQ(fake_->shutdownToken, fakeGdiplusToken);
        // Same count as before the shutdown: an image already released must not be released again.
        EXPECT_EQ(fake_->disposals, c.disposals);
        EXPECT_EQ(logo.module, nullptr);
    }
}

TEST_F(fakeGdiplus, loadedImageIsDrawnIntoTheSquareAndReleasedAtShutdown) {
    ASSERT_EQ(init(), "");
    EXPECT_NE(logo.logoImage, nullptr);
    EXPECT_EQ(logo.logoTempPath, expectedTempPath());
    // The fake does not keep the file open as the real library may, so here the removal has to
    // succeed at once.
    EXPECT_EQ(queryPath(expectedTempPath()), pathKind::missing) << "removed right after the load";

    canvas picture(120, 100);
    picture.clear(paper);
    drawHeader(picture.dc(), 120);
    EXPECT_EQ(fake_->graphicsCreated, 1);
    EXPECT_EQ(fake_->draws, 1);
    EXPECT_EQ(fake_->graphicsDeleted, 1);
    EXPECT_EQ(fake_->drawRect[0], 26);
    EXPECT_EQ(fake_->drawRect[1], 18);
    EXPECT_EQ(fake_->drawRect[2], 66);
    EXPECT_EQ(fake_->drawRect[3], 66);
    // The fake draws nothing, so the square must still show the ground colour unless the
    // substitute was painted as well.
    EXPECT_EQ(picture.changedInside(26, 18, 92, 84, paper), 0) << "the substitute was drawn too";

    shutdownGDIPlus();
    EXPECT_EQ(fake_->disposals, 1);
    EXPECT_EQ(fake_->shutdowns, 1);
    EXPECT_EQ(fake_->shutdownToken, fakeGdiplusToken);
    EXPECT_EQ(logo.logoImage, nullptr);
    EXPECT_EQ(logo.gdiplusToken, 0u);
    EXPECT_EQ(logo.module, nullptr);
}

} // namespace
