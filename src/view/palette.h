// The window's palette: every colour the panels, the buttons and the drawn logo use, named
// for its role. Pixel tests compare against these names too.
#pragma once

#include "view/color.h"

// Background and panels.
inline constexpr colorRef colorWindowBackground = rgb(3, 7, 20);
inline constexpr colorRef colorOuterPanelFill = rgb(5, 10, 25);
inline constexpr colorRef colorOuterPanelOutline = rgb(22, 39, 70);
inline constexpr colorRef colorInnerPanel = rgb(6, 12, 29);
inline constexpr colorRef colorCardFill = rgb(9, 18, 39);      // cards and the overall result
inline constexpr colorRef colorPanelOutline = rgb(35, 55, 90); // cards, progress panel and track, result
inline constexpr colorRef colorProgressPanelFill = rgb(7, 16, 32);
inline constexpr colorRef colorTrackFill = rgb(17, 26, 51); // progress track; an enabled flat button

// Text.
inline constexpr colorRef colorTextBright = rgb(247, 249, 255);
inline constexpr colorRef colorWhite = rgb(255, 255, 255);
inline constexpr colorRef colorTextMuted = rgb(179, 190, 208);
inline constexpr colorRef colorTextStatus = rgb(220, 228, 244);
inline constexpr colorRef colorTextPrivacy = rgb(137, 150, 170);
inline constexpr colorRef colorTextDisabled = rgb(100, 110, 130);

// Accents.
inline constexpr colorRef colorAccentCyan = rgb(8, 217, 255);
inline constexpr colorRef colorAccentBlue = rgb(36, 124, 255);
inline constexpr colorRef colorAccentViolet = rgb(120, 76, 255); // also the neutral card accent
inline constexpr colorRef colorAccentPink = rgb(255, 44, 168);
inline constexpr colorRef colorAccentOrange = rgb(255, 123, 25);
inline constexpr colorRef colorAccentGreen = rgb(56, 237, 101);
inline constexpr colorRef colorAccentYellow = rgb(255, 213, 31);
inline constexpr colorRef colorAccentRed = rgb(255, 61, 98);
inline constexpr colorRef colorProBadge = rgb(86, 33, 169);
inline constexpr colorRef colorLogoOutline = rgb(194, 102, 255);
inline constexpr colorRef colorLogoTile = rgb(7, 16, 32);
inline constexpr colorRef colorLevelBadgeText = colorWindowBackground;

// Buttons other than the primary one (the primary one is a gradient with a white or cyan outline).
inline constexpr colorRef colorButtonDisabledFill = rgb(12, 18, 33);
inline constexpr colorRef colorButtonDisabledOutline = rgb(29, 41, 65);
inline constexpr colorRef colorButtonHoverFill = rgb(25, 34, 65);
inline constexpr colorRef colorButtonOutline = rgb(53, 78, 120);

// Gradients, first stop to last.
inline constexpr colorStop gradientTopBar[] = {{8, 217, 255}, {120, 76, 255}, {255, 44, 168}, {255, 123, 25}};
inline constexpr colorStop gradientProgressBar[] = {
    {36, 124, 255}, {120, 76, 255}, {255, 44, 168}, {255, 123, 25}};
inline constexpr colorStop gradientPrimaryButton[] = {
    {255, 106, 24}, {255, 44, 168}, {166, 33, 232}, {36, 124, 255}};
inline constexpr colorStop gradientPrimaryButtonDisabled[] = {{70, 74, 90}, {70, 74, 90}};

// The drawn logo's six bars, left to right.
inline constexpr colorRef logoBarColors[6] = {colorAccentCyan, colorAccentBlue,   colorAccentViolet,
                                              colorAccentPink, colorAccentOrange, colorAccentYellow};
