// The MMX pixel packers, one per layout: free functions without an object,
// so that every class with the same layout can share one. Each channel is
// clamp(floor((luma * 16 + term) / 16), 0, 255): no rounding, one below the
// scalar writers' result where their + 8 carries.
#ifndef IDSP_RGB_RGB_PACK_MMX_H
#define IDSP_RGB_RGB_PACK_MMX_H

#include "rgb/rgb_simd.h"
#include "rgb/rgb_walks.h"

namespace idsp {

// Eight pixels in each layout (rgb_layouts.h): PackRgb32Mmx, PackRgb24Mmx and
// so on. Rgb32: blue, green, red, 0 per pixel, 32 bytes. Rgb24: blue, green,
// red per pixel without gaps, 24 bytes. Rgb565: little-endian words
// (blue >> 3) | (green >> 2) << 5 | (red >> 3) << 11. Rgb555: little-endian
// words (blue >> 3) | (green >> 3) << 5 | (red >> 3) << 10. 16 bytes each.
#define IDSP_DECLARE_MMX_PACKER(Name, ...) PixelPacker Pack##Name##Mmx;
IDSP_RGB_LAYOUTS(IDSP_DECLARE_MMX_PACKER)

}  // namespace idsp

#endif  // IDSP_RGB_RGB_PACK_MMX_H
