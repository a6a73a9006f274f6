// Which source chroma row serves an output line, for the converters that
// repeat chroma rows (YUY2 and RGB).
#ifndef IDSP_CORE_CHROMA_SITING_H
#define IDSP_CORE_CHROMA_SITING_H

#include <stdint.h>

namespace idsp {

// Static helpers: every file keeps its own copy, built with its own flags.

// Rows in the chroma planes of a frame of lineCount lines.
static constexpr int32_t ChromaRowCount(int32_t lineCount) { return (lineCount + 1) / 2; }

// Progressive chroma: line y takes row y >> 1. Interlaced (field-wise)
// chroma: row 2 * (y >> 2) + (y & 1), so each field takes its own rows. For
// interlaced frames whose line count leaves 1 or 2 when divided by 4 that row
// can lie past the planes; the line then takes row r - 2, the nearest row of
// the same field, or row 0 when the planes have a single row.
static constexpr int32_t ChromaRowOf(int32_t line, int32_t lineCount, bool interlaced) {
  if (!interlaced) return line >> 1;
  const int32_t row = 2 * (line >> 2) + (line & 1);
  if (row < ChromaRowCount(lineCount)) return row;
  return row >= 2 ? row - 2 : 0;
}

}  // namespace idsp

#endif  // IDSP_CORE_CHROMA_SITING_H
