#include "render/logo.h"

#include "platform/files.h"
#include "platform/system_library.h"
#include "render/logo_icon.h"
#include "render/primitives.h"
#include "text/format.h"
#include "text/utf8.h"
#include "view/palette.h"

logoRecord logo;

namespace {

// Loads the library and resolves every entry the logo uses. On failure nothing stays loaded.
std::string loadGdiplus(std::string_view library) {
    HMODULE module = static_cast<HMODULE>(loadSystemLibrary(library));
    if (module == nullptr) {
        return format("GDI+ unavailable: %s could not be loaded (error %d)",
                      {library, int64_t(GetLastError())});
    }
    gdiplusFunctions api;
    systemFunction(module, "GdiplusStartup", api.GdiplusStartup);
    systemFunction(module, "GdiplusShutdown", api.GdiplusShutdown);
    systemFunction(module, "GdipCreateBitmapFromFile", api.GdipCreateBitmapFromFile);
    systemFunction(module, "GdipDisposeImage", api.GdipDisposeImage);
    systemFunction(module, "GdipCreateFromHDC", api.GdipCreateFromHDC);
    systemFunction(module, "GdipDeleteGraphics", api.GdipDeleteGraphics);
    systemFunction(module, "GdipDrawImageRectI", api.GdipDrawImageRectI);
    if (api.GdiplusStartup == nullptr || api.GdiplusShutdown == nullptr ||
        api.GdipCreateBitmapFromFile == nullptr || api.GdipDisposeImage == nullptr ||
        api.GdipCreateFromHDC == nullptr || api.GdipDeleteGraphics == nullptr ||
        api.GdipDrawImageRectI == nullptr) {
        FreeLibrary(module);
        return format("GDI+ unavailable: %s lacks the flat interface", {library});
    }
    logo.module = module;
    logo.api = api;
    return {};
}

void unloadGdiplus() {
    if (logo.module != nullptr) {
        FreeLibrary(logo.module);
        logo.module = nullptr;
        logo.api = {};
    }
}

// One entry of an icon group resource (GRPICONDIRENTRY): the 14 bytes after the 6-byte header.
constexpr size_t iconGroupHeader = 6;
constexpr size_t iconGroupEntry = 14;

std::string_view resourceBytes(const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return {static_cast<const char*>(bytes), SizeofResource(nullptr, found)};
}

} // namespace

std::string_view logoPNG() {
    const std::string_view group = resourceBytes(MAKEINTRESOURCEW(TONVELO_LOGO_ICON), RT_GROUP_ICON);
    if (group.size() < iconGroupHeader) return {};
    const auto byteAt = [&](size_t i) { return static_cast<uint8_t>(group[i]); };
    const size_t count = byteAt(4) | (byteAt(5) << 8);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = iconGroupHeader + i * iconGroupEntry;
        if (at + iconGroupEntry > group.size()) break;
        // Width and height 0 stand for 256; the last two bytes are the entry's RT_ICON ID.
        if (byteAt(at) != 0 || byteAt(at + 1) != 0) continue;
        const uint16_t id = uint16_t(byteAt(at + 12) | (byteAt(at + 13) << 8));
        return resourceBytes(MAKEINTRESOURCEW(id), RT_ICON);
    }
    return {};
}

std::string initGDIPlusAndLogo() {
    return initGDIPlusAndLogoFrom("gdiplus.dll");
}

std::string initGDIPlusAndLogoFrom(std::string_view library) {
    if (std::string error = loadGdiplus(library); !error.empty()) {
        return error;
    }

    GdiplusStartupInput input;
    ULONG_PTR token = 0;
    gdiplusStatus status = logo.api.GdiplusStartup(&token, &input, nullptr);
    if (status != 0) {
        // Not started: nothing is left for shutdownGDIPlus to release.
        unloadGdiplus();
        return format("GDI+ start failed: %d", {status});
    }
    logo.gdiplusToken = token;

    std::string name = format("tnp-hardwaretest-logo-%d.png", {currentProcessId()});
    std::string path = joinPath(temporaryDirectory(), name);
    const std::string_view bytes = logoPNG();
    if (std::string error = writeWholeFile(path, bytes, 0600); !error.empty()) {
        // A write that failed half-way may have left a partial file behind.
        removeFile(path);
        return error;
    }
    logo.logoTempPath = path;

    std::u16string widePath = toUtf16(path);
    gdiplusImage* image = nullptr;
    status = logo.api.GdipCreateBitmapFromFile(reinterpret_cast<const WCHAR*>(widePath.c_str()), &image);
    // GDI+ keeps a file-based image's file open, so this removal may fail while the image
    // lives; shutdownGDIPlus removes the file again once the image is released.
    removeFile(path);
    if (status != 0 || image == nullptr) {
        // A failed load must leave no image behind, or the header would draw it instead of
        // the substitute logo.
        if (image != nullptr) {
            logo.api.GdipDisposeImage(image);
        }
        return format("logo load failed: %d", {status});
    }
    logo.logoImage = image;
    return {};
}

void drawPNG(HDC dc, gdiplusImage* image, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (logo.module == nullptr || image == nullptr) {
        return;
    }
    // Wine's GDI+ draws through a world transform set on the device context (a scaled picture,
    // paintScaled); that every GDI+ does is nothing to rely on. So the image goes to its place in
    // device pixels with the transform set aside while GDI+ draws: the same picture either way.
    XFORM world{};
    const bool transformed = GetGraphicsMode(dc) == GM_ADVANCED && GetWorldTransform(dc, &world) &&
                             (world.eM11 != 1 || world.eM12 != 0 || world.eM21 != 0 || world.eM22 != 1 ||
                              world.eDx != 0 || world.eDy != 0);
    if (transformed) {
        POINT corners[2] = {{x, y}, {x + width, y + height}};
        LPtoDP(dc, corners, 2);
        x = corners[0].x;
        y = corners[0].y;
        width = corners[1].x - corners[0].x;
        height = corners[1].y - corners[0].y;
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    }
    gdiplusGraphics* graphics = nullptr;
    if (logo.api.GdipCreateFromHDC(dc, &graphics) == 0 && graphics != nullptr) {
        logo.api.GdipDrawImageRectI(graphics, image, x, y, width, height);
        logo.api.GdipDeleteGraphics(graphics);
    }
    if (transformed) SetWorldTransform(dc, &world);
}

void drawFallbackLogo(HDC dc, int32_t x, int32_t y, int32_t size) {
    fillRounded(dc, x, y, x + size, y + size, size / 2, colorLogoTile, colorLogoOutline, 2);
    int32_t cx = x + size / 2;
    for (int32_t i = 0; i < 6; ++i) {
        int32_t h = 18 + 10 * (i % 3);
        fillRounded(dc, cx + 8 * i - 24, y + (size - h) / 2, cx + 8 * i - 20, y + (size + h) / 2, 2,
                    logoBarColors[i], logoBarColors[i], 1);
    }
}

void shutdownGDIPlus() {
    if (logo.logoImage != nullptr) {
        logo.api.GdipDisposeImage(logo.logoImage);
        logo.logoImage = nullptr;
    }
    if (logo.gdiplusToken != 0) {
        logo.api.GdiplusShutdown(logo.gdiplusToken);
        logo.gdiplusToken = 0;
    }
    if (!logo.logoTempPath.empty()) {
        removeFile(logo.logoTempPath);
        logo.logoTempPath.clear();
    }
    unloadGdiplus();
}
