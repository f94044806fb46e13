// The product logo, a 256 x 256 RGBA PNG built into the executable from assets/logo.png
// (the bytes are generated at build time by logo_png.cmake).
#pragma once

#include <cstddef>

extern const unsigned char logoPNG[];
extern const size_t logoPNGSize;
