// Where the three planes of a planar 4:2:0 destination lie.
#ifndef IDSP_PLANAR_PLANAR_LAYOUT_H
#define IDSP_PLANAR_PLANAR_LAYOUT_H

#include <stddef.h>
#include <stdint.h>

namespace idsp {

struct PlanarDestination {
  uint8_t* luma;
  uint8_t* firstChroma;   // V for the YV12 order, U for the IYUV order
  uint8_t* secondChroma;
  ptrdiff_t lumaPitch;
  ptrdiff_t chromaPitch;
};

// The layout of the copy and field-separating converters: the second chroma
// plane starts a quarter of the luma plane's bytes after the first. Offsets
// are computed in pointer-sized arithmetic so that large frames cannot wrap.
inline PlanarDestination CopyLayout(uint8_t* dst, int32_t dstStride, int32_t height) {
  const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(dstStride) * height;
  uint8_t* firstChroma = dst + lumaBytes;
  return PlanarDestination{dst, firstChroma, firstChroma + (lumaBytes >> 2), dstStride,
                           dstStride >> 1};
}

// The layout of the deinterlacing converters: the second chroma plane starts
// (height >> 1) chroma lines after the first.
inline PlanarDestination DeintLayout(uint8_t* dst, int32_t dstStride, int32_t height) {
  const ptrdiff_t chromaPitch = dstStride >> 1;
  uint8_t* firstChroma = dst + static_cast<ptrdiff_t>(dstStride) * height;
  return PlanarDestination{dst, firstChroma, firstChroma + chromaPitch * (height >> 1), dstStride,
                           chromaPitch};
}

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_LAYOUT_H
