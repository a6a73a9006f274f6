/*
 * Builds the expected output of a three-line vertical filter run over each plane of a 4:2:0 frame.
 * The frame model describes the three planes in output order and passes them to one filter, with
 * the brightness offset for luma and 0 for chroma. The blend variant travels unchanged down to the
 * per-sample formula.
 */
#include "reference_planar_deint.h"

#include <algorithm>

#include "reference_common.h"

namespace idsp_test {
namespace {

struct ModelPlane {
  uint8_t* dst;
  int64_t dstPitch;
  const uint8_t* src;
  int64_t srcPitch;
  int32_t width;
  int32_t lines;
};

void FilterModelPlane(const ModelPlane& plane, int32_t lumaOffset, BlendVariant variant) {
  for (int32_t line = 0; line < plane.lines; ++line) {
    const uint8_t* middle = plane.src + line * plane.srcPitch;
    uint8_t* out = plane.dst + line * plane.dstPitch;
    // The first and last lines lack a neighbour on one side, and blending them would read outside
    // the plane. A plane of one or two lines is therefore only copied, with the offset applied.
    const bool blended = line > 0 && line < plane.lines - 1;
    for (int32_t x = 0; x < plane.width; ++x) {
      out[x] = blended ? ModelBlend(middle[x - plane.srcPitch], middle[x],
                                    middle[x + plane.srcPitch], lumaOffset, variant)
                       : Bright(middle[x], lumaOffset);
    }
  }
}

}  // namespace

uint8_t ModelBlend(uint8_t p, uint8_t m, uint8_t q, int32_t lumaOffset, BlendVariant variant) {
  if (variant == BlendVariant::kScalar) {
    // Samples are brightened and clamped before the blend: 250, 250, 100 with offset 10 give (255
    // + 510 + 110 + 2) / 4 = 219, where adding 10 after the blend would give 223.
    return static_cast<uint8_t>(
        (Bright(p, lumaOffset) + 2 * Bright(m, lumaOffset) + Bright(q, lumaOffset) + 2) / 4);
  }
  // Each term is cut before the sum and loses its low bits: p = q = 3 and m = 2 give 0 + 0 + 1 =
  // 1, where the scalar form gives 3. The min holds m = 255 at 127 instead of 128.
  return Bright(p / 4 + q / 4 + std::min(m + 1, 255) / 2, lumaOffset);
}

void ModelPlanarDeint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                      ChromaOrder order, BlendVariant variant) {
  const int64_t pitch = frame.dstStride;
  const int64_t chromaPitch = frame.dstStride >> 1;
  const int32_t chromaWidth = frame.width >> 1;
  const int32_t chromaLines = frame.height >> 1;
  uint8_t* first = dst + pitch * frame.height;
  // The second plane follows the rows of the first directly, unlike in the copy layout: pitch 6
  // and height 5 put it 3 * 2 = 6 bytes on, not 7.
  uint8_t* second = first + chromaPitch * chromaLines;
  const uint8_t* firstSource = order == ChromaOrder::kYv12 ? source.v() : source.u();
  const uint8_t* secondSource = order == ChromaOrder::kYv12 ? source.u() : source.v();
  FilterModelPlane({dst, pitch, source.y(), source.stride(), frame.width, frame.height},
                   frame.lumaOffset, variant);
  FilterModelPlane(
      {first, chromaPitch, firstSource, source.chromaStride(), chromaWidth, chromaLines}, 0,
      variant);
  FilterModelPlane(
      {second, chromaPitch, secondSource, source.chromaStride(), chromaWidth, chromaLines}, 0,
      variant);
}

void ModelYv12Deint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarDeint(dst, frame, source, ChromaOrder::kYv12, BlendVariant::kScalar);
}

void ModelYv12DeintMmx(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarDeint(dst, frame, source, ChromaOrder::kYv12, BlendVariant::kMmx);
}

void ModelIyuvDeint(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarDeint(dst, frame, source, ChromaOrder::kIyuv, BlendVariant::kScalar);
}

void ModelIyuvDeintMmx(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarDeint(dst, frame, source, ChromaOrder::kIyuv, BlendVariant::kMmx);
}

DestinationExtent PlanarDeintExtent(const FrameCase& frame) {
  const int64_t pitch = frame.dstStride;
  const int64_t chromaPitch = pitch >> 1;
  const int32_t chromaLines = frame.height / 2;
  const size_t luma = PlaneBytes(pitch, frame.height, frame.width);
  const size_t chroma = PlaneBytes(chromaPitch, chromaLines, frame.width / 2);
  const size_t end =
      chroma == 0 ? luma
                  : static_cast<size_t>(pitch * frame.height + chromaPitch * chromaLines) + chroma;
  return DestinationExtent{std::max(luma, end), 0};
}

}  // namespace idsp_test
