/*
 * Builds the expected planar output with the two fields of a frame apart: in each plane the even
 * source lines come first, then the odd ones. Luma and chroma share one line mapping and differ
 * only in lines per field.
 */
#include "reference_planar_fields.h"

#include "reference_common.h"

namespace idsp_test {

int32_t FieldSourceLine(int32_t line, int32_t fieldLines) {
  return line < fieldLines ? 2 * line : 2 * (line - fieldLines) + 1;
}

void ModelPlanarFields(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                       ChromaOrder order) {
  if (frame.width <= 0 || frame.height < 2) return;
  const int64_t pitch = frame.dstStride;
  const int64_t chromaPitch = frame.dstStride >> 1;
  const int64_t lumaBytes = pitch * frame.height;
  const int32_t lumaField = frame.height >> 1;
  for (int32_t line = 0; line < 2 * lumaField; ++line) {
    const int32_t sourceLine = FieldSourceLine(line, lumaField);
    for (int32_t x = 0; x < frame.width; ++x) {
      dst[line * pitch + x] = Bright(source.Y(x, sourceLine), frame.lumaOffset);
    }
  }
  // Chroma starts after all the luma lines, including the last one of an odd height, which stays
  // unwritten.
  uint8_t* first = dst + lumaBytes;
  uint8_t* second = first + lumaBytes / 4;
  // Rows go in pairs, so height 6, with three chroma rows, gives fields of one row and leaves row
  // 2 unwritten.
  const int32_t chromaField = frame.height >> 2;
  for (int32_t row = 0; row < 2 * chromaField; ++row) {
    const int32_t sourceRow = FieldSourceLine(row, chromaField);
    for (int32_t x = 0; x < frame.width / 2; ++x) {
      const uint8_t u = source.U(x, sourceRow);
      const uint8_t v = source.V(x, sourceRow);
      first[row * chromaPitch + x] = order == ChromaOrder::kYv12 ? v : u;
      second[row * chromaPitch + x] = order == ChromaOrder::kYv12 ? u : v;
    }
  }
}

void ModelYv12Fields(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarFields(dst, frame, source, ChromaOrder::kYv12);
}

void ModelIyuvFields(uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
  ModelPlanarFields(dst, frame, source, ChromaOrder::kIyuv);
}

}  // namespace idsp_test
