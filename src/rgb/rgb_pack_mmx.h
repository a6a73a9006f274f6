// The four MMX pixel packers: free functions without an object, so that every
// class with the same layout can share one. Each channel is
// clamp(floor((luma * 16 + term) / 16), 0, 255): no rounding, one below the
// scalar writers' result where their + 8 carries.
#ifndef IDSP_RGB_RGB_PACK_MMX_H
#define IDSP_RGB_RGB_PACK_MMX_H

#include "rgb/rgb_simd.h"

namespace idsp {

// Blue, green, red, 0 per pixel: 32 bytes.
PixelPacker PackRgb32Mmx;
// Blue, green, red per pixel, without gaps: 24 bytes.
PixelPacker PackRgb24Mmx;
// Little-endian words (blue >> 3) | (green >> 2) << 5 | (red >> 3) << 11: 16 bytes.
PixelPacker PackRgb565Mmx;
// Little-endian words (blue >> 3) | (green >> 3) << 5 | (red >> 3) << 10: 16 bytes.
PixelPacker PackRgb555Mmx;

}  // namespace idsp

#endif  // IDSP_RGB_RGB_PACK_MMX_H
