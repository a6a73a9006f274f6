// The samples the reference models read, at any chroma siting, as plain
// pointers and pitches: the 4:2:0 source frames and the planar samples of
// every siting both give them.
#ifndef IDSP_TESTS_MODEL_SAMPLES_H
#define IDSP_TESTS_MODEL_SAMPLES_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/sources.h"

namespace idsp {
struct FactoryRow;
}

namespace idsp_test {

// The samples a model reads: luma, and chroma at a siting: 4:2:0 rows of
// (width + 1) / 2 samples, a row per line pair; 4:2:2 such a row per line;
// 4:4:4 a sample per pixel.
struct ModelSamples {
  int32_t width, height;
  idsp::ChromaSiting siting;
  const uint8_t* y;
  ptrdiff_t yPitch;
  const uint8_t* u;
  const uint8_t* v;
  ptrdiff_t chromaPitch;

  int32_t Y(int32_t x, int32_t line) const { return y[line * yPitch + x]; }
  int32_t U(int32_t column, int32_t row) const { return u[row * chromaPitch + column]; }
  int32_t V(int32_t column, int32_t row) const { return v[row * chromaPitch + column]; }
  // The chroma column of pixel x: its pair's, or its own at 4:4:4.
  int32_t ColumnOf(int32_t x) const { return siting == idsp::ChromaSiting::k444 ? x : x / 2; }
  // The chroma rows, and the row that serves a line: its own where the
  // chroma has a row per line, else as ModelChromaRow gives it.
  int32_t Rows() const { return idsp::ChromaRows(siting, height); }
  int32_t RowOf(int32_t line, bool interlaced) const;
};

// The output the reference model of an RGB row (plain or deinterlacing)
// gives for samples, lines of width pixels one after the other, the bytes
// the model leaves as they were 0.
std::vector<uint8_t> ModelRgbOfRow(const idsp::FactoryRow& row, const ModelSamples& samples,
                                   int32_t lumaOffset, bool interlaced);

}  // namespace idsp_test

#endif  // IDSP_TESTS_MODEL_SAMPLES_H
