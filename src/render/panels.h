// The window's picture: the paint entry and its panels. Every element sits at fixed pixel
// distances from the client area's edges (W, H = its right and bottom). A paint reads the scan
// state once (a scanView) and every panel draws from that one copy.
#pragma once

#include <windows.h>

#include <cstdint>

#include <span>
#include <vector>

#include "scan/hardware_result.h"
#include "view/buttons.h"
#include "view/picture_scale.h"
#include "view/scan_view.h"
#include "view/use_detail.h"

// WM_PAINT: BeginPaint, the picture over the client rectangle (at factor 1 paintClient, else
// paintScaled), EndPaint on every path. Returns where the buttons were put, in picture pixels.
std::vector<buttonRect> paintWindow(HWND window, const pictureScale& scale, const buttonLook& look);

// Paints the whole picture into any device context of a W x H client area, for the scan state as
// it is now; returns where the buttons were put.
std::vector<buttonRect> paintClient(HDC dc, int32_t W, int32_t H, const buttonLook& look = {});

// paintClient for the layout size in scale, every coordinate multiplied by its factor; the device
// context's graphics mode and world transform are restored afterwards. At factor 1 it is
// paintClient itself, with no other call.
std::vector<buttonRect> paintScaled(HDC dc, const pictureScale& scale, const buttonLook& look = {});

void drawBackgroundGlow(HDC dc, int32_t W, int32_t H);
void drawHeader(HDC dc, int32_t W);
void drawCards(HDC dc, int32_t W, const scanView& view);
void drawCard(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, const ResultCard& card);
void drawProgress(HDC dc, int32_t W, const scanView& view);
// The overall result; after a successful check its four use rows (the focused one with the focus
// ring while the ring shows) and beside them the detail that look's pointer and focus choose.
void drawSummary(HDC dc, int32_t W, int32_t H, const scanView& view, const buttonLook& look = {});

// The height the lines of a detail take when each is wrapped in a column width pixels wide, in
// the fonts drawSummary draws them in.
int32_t detailLinesHeight(HDC dc, std::span<const detailLine> lines, int32_t width);
