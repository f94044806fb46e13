// Writes a PNG of every screen phase in both languages into the build tree, for people to look
// at. The pictures themselves are judged by eye; the test checks that each one was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "render/gdiplus_flat.h"
#include "render/logo.h"
#include "render/panels.h"
#include "render_fixture.h"
#include "text/catalogue.h"
#include "text/utf8.h"

namespace {

// The PNG encoder of GDI+ ({557CF406-1A04-11D3-9A73-0000F81EF32E}).
constexpr CLSID pngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// GDI+ loaded at run time, like the program does, with the two entries the encoding needs.
class pngWriter {
  public:
    pngWriter() {
        module_ = LoadLibraryW(L"gdiplus.dll");
        if (module_ == nullptr) {
            return;
        }
        resolveProc(module_, "GdiplusStartup", startup_);
        resolveProc(module_, "GdiplusShutdown", shutdown_);
        resolveProc(module_, "GdipCreateBitmapFromHBITMAP", fromBitmap_);
        resolveProc(module_, "GdipSaveImageToFile", save_);
        resolveProc(module_, "GdipDisposeImage", dispose_);
        GdiplusStartupInput input;
        if (startup_ && shutdown_ && fromBitmap_ && save_ && dispose_ &&
            startup_(&token_, &input, nullptr) != 0) {
            token_ = 0;
        }
    }
    ~pngWriter() {
        if (token_ != 0) {
            shutdown_(token_);
        }
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }
    bool ready() const { return token_ != 0; }

    // Returns the GDI+ status, 0 when the file was written.
    int write(HBITMAP bitmap, const std::string& path) {
        gdiplusImage* image = nullptr;
        int status = fromBitmap_(bitmap, nullptr, &image);
        if (status != 0) {
            return status;
        }
        std::u16string widePath = toUtf16(path);
        status = save_(image, reinterpret_cast<const WCHAR*>(widePath.c_str()), &pngEncoder, nullptr);
        dispose_(image);
        return status;
    }

  private:
    HMODULE module_ = nullptr;
    ULONG_PTR token_ = 0;
    gdiplusStatus(WINAPI* startup_)(ULONG_PTR*, const GdiplusStartupInput*, void*) = nullptr;
    void(WINAPI* shutdown_)(ULONG_PTR) = nullptr;
    gdiplusStatus(WINAPI* fromBitmap_)(HBITMAP, HPALETTE, gdiplusImage**) = nullptr;
    gdiplusStatus(WINAPI* save_)(gdiplusImage*, const WCHAR*, const CLSID*, const void*) = nullptr;
    gdiplusStatus(WINAPI* dispose_)(gdiplusImage*) = nullptr;
};

// The build tree's screenshot folder as a Windows path. The tests run under Wine, whose drive
// Z: is the Unix root.
std::string screenshotDirectory() {
    std::string directory = TONVELO_SCREENSHOT_DIR;
    if (!directory.empty() && directory.front() == '/') {
        for (char& c : directory) {
            if (c == '/') {
                c = '\\';
            }
        }
        directory = "Z:" + directory;
    }
    return directory;
}

TEST(screenshots, eachPhaseInBothLanguages) {
    pngWriter writer;
    ASSERT_TRUE(writer.ready()) << "GDI+ is not available for encoding";
    ASSERT_EQ(initGDIPlusAndLogo(), "");

    std::string directory = screenshotDirectory();
    CreateDirectoryW(reinterpret_cast<LPCWSTR>(toUtf16(directory).c_str()), nullptr);
    SIZE client = windowClientSize();
    canvas picture(client.cx, client.cy);

    const bool savedGerman = germanUI;
    for (bool german : {false, true}) {
        germanUI = german; // the results' texts are evaluated in the language shown
        auto strong = evaluatedResult(true);
        auto weak = evaluatedResult(false);
        ASSERT_EQ(strong->Level, levelExcellent);
        ASSERT_EQ(weak->Level, levelLimited);
        struct phase {
            const char* name;
            scanSetup setup;
        };
        const phase phases[] = {
            {"no-check", {}},
            {"running-47", runningCheck(47, tr("stage_cpu_bench"))},
            {"succeeded-level3", succeededCheck(strong, 100)},
            {"succeeded-level1", succeededCheck(weak, 100)},
            {"failed", failedCheck(tr("powershell_error") + ": powershell.exe was not found.")},
        };
        for (const phase& p : phases) {
            std::string path = joinPath(directory, std::string(p.name) + (german ? "-de.png" : "-en.png"));
            SCOPED_TRACE(path);
            scopedScanState state(p.setup);
            germanUI = german;
            paintClient(picture.dc(), client.cx, client.cy);
            GdiFlush();
            removeFile(path);
            EXPECT_EQ(writer.write(picture.bitmap(), path), 0);
            EXPECT_EQ(queryPath(path), pathKind::file);
        }
    }
    germanUI = savedGerman;
    shutdownGDIPlus();
}

} // namespace
