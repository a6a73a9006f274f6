// The scalar deinterlacer of field bands. For now the lines of the output
// field are those of the current frame and the others the rounded average of
// the field's lines above and below (the motion-adaptive filter replaces it).
#include "adaptive/adaptive_rows.h"

#include <string.h>

namespace idsp {
namespace {

// The parity (0 top, 1 bottom) of the field whose time the output frame has.
int32_t OutputParity(const FieldSource& source) {
  const bool top = (source.field == 0) == source.topFieldFirst;
  return top ? 0 : 1;
}

// Line n of a plane of `lines` lines of `samples`: the field's own lines as
// they are, the other field's lines from the nearest lines of the field.
void FillLine(const SourcePlane& plane, int32_t samples, int32_t lines, int32_t parity, int32_t n,
              uint8_t* out) {
  if ((n & 1) == parity || lines == 1) {
    memcpy(out, LineOf(plane, n), static_cast<size_t>(samples));
    return;
  }
  const int32_t above = n - 1 >= 0 ? n - 1 : n + 1;
  const int32_t below = n + 1 < lines ? n + 1 : above;
  const uint8_t* a = LineOf(plane, above);
  const uint8_t* b = LineOf(plane, below);
  for (int32_t x = 0; x < samples; ++x) out[x] = static_cast<uint8_t>((a[x] + b[x] + 1) >> 1);
}

}  // namespace

void DeinterlaceFieldBandScalar(const FieldSource& source, int32_t firstLine, int32_t lines,
                                const FieldBand& band) {
  const int32_t parity = OutputParity(source);
  const FieldPlanes& current = *source.current;
  for (int32_t n = 0; n < lines; ++n) {
    FillLine(current.y, source.width, source.height, parity, firstLine + n, LineOf(band.y, n));
  }
  const int32_t chromaWidth = (source.width + 1) / 2;
  const int32_t chromaLines = (source.height + 1) / 2;
  const int32_t firstRow = firstLine / 2;
  const int32_t rows = (firstLine + lines + 1) / 2 - firstRow;
  for (int32_t r = 0; r < rows; ++r) {
    FillLine(current.u, chromaWidth, chromaLines, parity, firstRow + r, LineOf(band.u, r));
    FillLine(current.v, chromaWidth, chromaLines, parity, firstRow + r, LineOf(band.v, r));
  }
}

// The SIMD kernels are the scalar one until they have their own files.
void DeinterlaceFieldBandSse2(const FieldSource& source, int32_t firstLine, int32_t lines,
                              const FieldBand& band) {
  DeinterlaceFieldBandScalar(source, firstLine, lines, band);
}
void DeinterlaceFieldBandAvx2(const FieldSource& source, int32_t firstLine, int32_t lines,
                              const FieldBand& band) {
  DeinterlaceFieldBandScalar(source, firstLine, lines, band);
}

}  // namespace idsp
