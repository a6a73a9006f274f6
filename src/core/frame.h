// The frame a converter works on, described once from the arguments of
// Process: a pointer and a pitch for every source and destination plane, the
// size, and the caller's parameters. Every walk takes this description and
// nothing else, so where the planes lie is decided in one place.
#ifndef IDSP_CORE_FRAME_H
#define IDSP_CORE_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "core/sources.h"
#include "idsp/idsp.h"

namespace idsp {

struct SourcePlane {
  const uint8_t* data;
  ptrdiff_t pitch;  // signed bytes from one line to the next
};

struct DestinationPlane {
  uint8_t* data;
  ptrdiff_t pitch;
};

// Static helpers here (not members or inline functions): walks compiled with
// instruction-set flags use them too, and every file keeps its own copy.
static inline const uint8_t* LineOf(const SourcePlane& plane, int32_t line) {
  return plane.data + line * plane.pitch;
}
static inline uint8_t* LineOf(const DestinationPlane& plane, int32_t line) {
  return plane.data + line * plane.pitch;
}

struct Frame {
  SourcePlane y, u, v;
  // Planar output: the luma plane and the planes that receive u and v.
  // Packed output: luma holds the one plane, pitch in bytes.
  DestinationPlane luma, uDestination, vDestination;
  int32_t width;
  int32_t height;
  int32_t bytesPerPixel;  // of the packed output; 1 for planar output
  int32_t lumaOffset;
  bool interlaced;
  // Where the chroma rows of the source planes u and v lie against the luma
  // (core/sources.h); the families that take more than 4:2:0 read it.
  ChromaSiting siting = ChromaSiting::k420;
};

// Where the destination planes of an output lie in the caller's buffer.
enum class DestinationLayout {
  // Planar: the chroma planes follow the luma plane, the second a quarter
  // of the luma plane's bytes after the first.
  kPlanar,
  // Planar: the second chroma plane (height >> 1) chroma lines after the first.
  kPlanarDeinterlaced,
  // One packed plane; dstStride counts pixels.
  kPacked,
};

struct OutputLayout {
  DestinationLayout destination;
  bool vFirst;            // planar: V is the first chroma plane
  int32_t bytesPerPixel;  // packed: bytes of a pixel
};

// The frame of a Process call. The source chroma planes share the pitch
// srcStride >> 1; the planar destination's chroma planes dstStride >> 1.
// Offsets are computed in pointer-sized arithmetic so that large frames
// cannot wrap.
static inline Frame DescribeFrame(const OutputLayout& layout, uint8_t* dst, int32_t dstStride,
                                  const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                                  int32_t srcStride, int32_t width, int32_t height,
                                  const ProcParams* params) {
  const ptrdiff_t chromaStride = srcStride >> 1;
  Frame frame{{srcY, srcStride},
              {srcU, chromaStride},
              {srcV, chromaStride},
              {dst, dstStride},
              {nullptr, 0},
              {nullptr, 0},
              width,
              height,
              layout.bytesPerPixel,
              params->lumaOffset,
              params->interlaced != 0};
  if (layout.destination == DestinationLayout::kPacked) {
    frame.luma.pitch = static_cast<ptrdiff_t>(dstStride) * layout.bytesPerPixel;
    return frame;
  }
  const ptrdiff_t chromaPitch = dstStride >> 1;
  const ptrdiff_t lumaBytes = static_cast<ptrdiff_t>(dstStride) * height;
  uint8_t* const first = dst + lumaBytes;
  uint8_t* const second =
      first + (layout.destination == DestinationLayout::kPlanar ? lumaBytes >> 2
                                                                : chromaPitch * (height >> 1));
  frame.uDestination = {layout.vFirst ? second : first, chromaPitch};
  frame.vDestination = {layout.vFirst ? first : second, chromaPitch};
  return frame;
}

}  // namespace idsp

#endif  // IDSP_CORE_FRAME_H
