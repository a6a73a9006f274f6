// The walk of the plain RGB converters, shared by the scalar and the SIMD
// loops: the frame in pairs of lines, each line with the chroma row that
// serves it. Exact extent: only the frame's own lines are visited, and an odd
// height ends with its last line alone.
#ifndef IDSP_RGB_RGB_FRAME_H
#define IDSP_RGB_RGB_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "core/chroma_siting.h"
#include "rgb/rgb_pixel.h"

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// Pixels of a line converted together.
constexpr int32_t kRgbRunPixels = 16;

struct RgbFrame {
  uint8_t* dst;
  ptrdiff_t pitch;  // bytes between output lines, signed
  const uint8_t* srcY;
  const uint8_t* srcU;
  const uint8_t* srcV;
  ptrdiff_t srcStride;
  ptrdiff_t chromaStride;  // srcStride >> 1, the pitch of both chroma planes
  int32_t width;
  int32_t height;
  int32_t bytesPerPixel;
  bool interlaced;
};

static inline RgbFrame MakeRgbFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                    const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                    int32_t width, int32_t height, int32_t bitsPerPixel,
                                    bool interlaced) {
  const int32_t bytesPerPixel = BytesPerPixel(bitsPerPixel);
  return RgbFrame{dst,
                  static_cast<ptrdiff_t>(dstStride) * bytesPerPixel,
                  srcY,
                  srcU,
                  srcV,
                  srcStride,
                  srcStride >> 1,
                  width,
                  height,
                  bytesPerPixel,
                  interlaced};
}

// Two output lines converted together: the upper line, and the lower one
// unless the upper line is the last of an odd height.
struct RgbLinePair {
  const uint8_t* yUpper;
  const uint8_t* yLower;  // null when there is no lower line
  const uint8_t* uUpper;
  const uint8_t* vUpper;
  const uint8_t* uLower;  // the upper rows again for progressive chroma
  const uint8_t* vLower;
  uint8_t* out0;
  uint8_t* out1;  // null when there is no lower line
};

static inline bool HasLower(const RgbLinePair& pair) { return pair.yLower != nullptr; }

// Calls convert(pair) for every line pair of the frame, top to bottom.
template <class ConvertPair>
void ForEachLinePair(const RgbFrame& frame, ConvertPair convert) {
  const uint8_t* luma = frame.srcY;
  uint8_t* out = frame.dst;
  for (int32_t line = 0; line < frame.height; line += 2) {
    const bool hasLower = line + 1 < frame.height;
    const ptrdiff_t upperRow = ChromaRowOf(line, frame.height, frame.interlaced);
    const ptrdiff_t lowerRow =
        hasLower ? ChromaRowOf(line + 1, frame.height, frame.interlaced) : upperRow;
    const RgbLinePair pair{luma,
                           hasLower ? luma + frame.srcStride : nullptr,
                           frame.srcU + upperRow * frame.chromaStride,
                           frame.srcV + upperRow * frame.chromaStride,
                           frame.srcU + lowerRow * frame.chromaStride,
                           frame.srcV + lowerRow * frame.chromaStride,
                           out,
                           hasLower ? out + frame.pitch : nullptr};
    convert(pair);
    luma += 2 * frame.srcStride;
    out += 2 * frame.pitch;
  }
}

}  // namespace idsp

#endif  // IDSP_RGB_RGB_FRAME_H
