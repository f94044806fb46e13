// The window's picture: the paint entry and its panels. Every element sits at fixed pixel
// distances from the client area's edges (W, H = its right and bottom). Panels that show the
// check read scanState under its read lock, copy what they need, release it, then draw.
#pragma once

#include <windows.h>

#include <cstdint>

#include "scan/hardware_result.h"
#include "view/picture_scale.h"

// WM_PAINT: BeginPaint, the picture over the client rectangle (at factor 1 paintClient, else
// paintScaled), EndPaint on every path.
void paintWindow(HWND window, const pictureScale& scale = {});

// Paints the whole picture into any device context of a W x H client area.
void paintClient(HDC dc, int32_t W, int32_t H);

// paintClient for the layout size in scale, every coordinate multiplied by its factor; the device
// context's graphics mode and world transform are restored afterwards. At factor 1 it is
// paintClient itself, with no other call.
void paintScaled(HDC dc, const pictureScale& scale);

void drawBackgroundGlow(HDC dc, int32_t W, int32_t H);
void drawHeader(HDC dc, int32_t W);
void drawCards(HDC dc, int32_t W);
void drawCard(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom, const ResultCard& card);
void drawProgress(HDC dc, int32_t W);
void drawSummary(HDC dc, int32_t W, int32_t H);
