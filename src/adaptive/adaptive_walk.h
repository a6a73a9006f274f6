// The walk of the motion-adaptive deinterlacer, shared by the kernels of
// every instruction set: which frame plays which part for the output field,
// which source rows an interpolated row is made from (clamped at the frame's
// edges), and the loop over a band's rows. Each kernel file includes it with
// its own row function and keeps its own copy (internal linkage).
//
// The output frame has the time t of one field of the current frame, the
// output field: its rows (those of its parity) are copied. Every other row n
// is interpolated from
//   - the output field's rows n-3, n-1, n+1, n+3 at t (current frame);
//   - rows n-2, n, n+2 of the other field before t (t-1) and after it (t+1);
//   - rows n-1, n+1 of the output field's parity at t-2 and t+2,
// where a frame missing at a stream's end is replaced by the current one.
//
// The temporal prediction d is the average of the other field's row n before
// and after t. How much the picture changes around the sample is the largest
// of half the difference of the two samples d averages and the mean
// differences of the output field's rows n-1 and n+1 between t and t-2 and
// between t and t+2. Where nothing changes the row is d: a still picture is
// woven exactly. Elsewhere the motion m is three quarters of the change (a
// half and a quarter, each rounded down: a little more of the temporal
// prediction than the change alone allows measured best), raised where d
// lies beyond both of the field's samples above and below it (rows n-1, n+1)
// while the other field's rows n-2 or n+2 do too, the comb a temporal
// prediction would make; a frame without any neighbour has no change to
// measure, and there this check decides everywhere. The spatial prediction,
// clamped to [d - m, d + m], is the row: for luma the four-tap vertical
// filter (-1 9 9 -1) / 16 over rows n-3 to n+3, as m1 + (m1 - m3) / 8 of the
// averages m1 of rows n-1 and n+1 and m3 of rows n-3 and n+3; for chroma
// (half the resolution, where colour edges are steep) the average along the
// best-matching of five directions across rows n-1 and n+1. All of it is
// byte arithmetic (rounding averages, saturating differences, minima and
// maxima), so the SIMD kernels give the same bytes.
//
// 4:2:2 and 4:4:4 chroma has luma's line structure (row n lies on line n),
// so its planes are deinterlaced as luma is, at their own width and without
// brightness: the luma row functions run on them. Every plane's motion is
// measured on its own samples here (4:2:0 chroma's too), so that is the luma
// rule itself; carrying luma's motion over to co-located chroma would be a
// rule of its own, and for 4:2:2 would have to merge the motion of two luma
// samples into one chroma sample's.
#ifndef IDSP_ADAPTIVE_ADAPTIVE_WALK_H
#define IDSP_ADAPTIVE_ADAPTIVE_WALK_H

#include <stdint.h>

#include "adaptive/adaptive_rows.h"
#include "core/brightness.h"

namespace idsp {
namespace {

// The source rows of one interpolated row, all of one plane's width.
struct InterpolationRows {
  // The output field at t: rows n-3, n-1, n+1, n+3.
  const uint8_t* farAbove;
  const uint8_t* above;
  const uint8_t* below;
  const uint8_t* farBelow;
  // The other field at t-1 and t+1: rows n, n-2 and n+2.
  const uint8_t* before;
  const uint8_t* beforeAbove;
  const uint8_t* beforeBelow;
  const uint8_t* after;
  const uint8_t* afterAbove;
  const uint8_t* afterBelow;
  // The output field's parity at t-2 and t+2: rows n-1 and n+1.
  const uint8_t* earlierAbove;
  const uint8_t* earlierBelow;
  const uint8_t* laterAbove;
  const uint8_t* laterBelow;
  // No neighbouring frame at all (a stream of one frame): where nothing
  // seems to change nothing was measured, so the comb check holds there too.
  bool motionUnknown;
  // The rows the next interpolated row (n + 2) reads first, for the SIMD
  // kernels to fetch into the cache while they work on this one: row n+5 of
  // the current frame, n+4 of the other field's frames, n+3 of the output
  // field's parity before and after.
  const uint8_t* ahead[5];
};

// What the row functions do to every sample they write is a BrightnessStep
// (core/brightness.h): nothing (chroma, luma without brightness), or one
// saturating step of the brightness offset by `step`, up or down:
// clamp(x + lumaOffset, 0, 255) in one operation.

// Writes row `out` of `samples` samples from rows, each moved by step as the
// function's BrightnessStep says, and where copyOut is not null, row n+1 of
// the output field (rows.below) into it, moved the same way, from the loads
// the interpolation makes anyway.
using InterpolateRowFunction = void (*)(const InterpolationRows& rows, int32_t samples,
                                        uint8_t* out, uint8_t* copyOut, uint8_t step);
// Writes row `out` from row `from` of the same samples, moved the same way.
using CopyRowFunction = void (*)(const uint8_t* from, int32_t samples, uint8_t* out, uint8_t step);

// The functions that write one plane's rows for one BrightnessStep.
struct RowFunctions {
  InterpolateRowFunction interpolate;
  CopyRowFunction copy;
};

// The row functions of a kernel: luma for each BrightnessStep (in the
// enumeration's order), chroma.
struct BandFunctions {
  RowFunctions luma[3];
  RowFunctions chroma;
};

// The frames that hold, for the output field, the other field before and
// after it and the output field's parity two fields before and after it.
struct FieldRoles {
  const FieldPlanes* current;
  const FieldPlanes* before;
  const FieldPlanes* after;
  const FieldPlanes* earlier;
  const FieldPlanes* later;
  int32_t parity;  // of the output field: 0 top, 1 bottom
  bool motionUnknown;
};

FieldRoles RolesOf(const FieldSource& source) {
  const FieldPlanes* previous = source.previous != nullptr ? source.previous : source.current;
  const FieldPlanes* next = source.next != nullptr ? source.next : source.current;
  const bool firstField = source.field == 0;
  const bool top = firstField == source.topFieldFirst;
  // The other field of the first field's time is the previous frame's second
  // field before it and the current frame's after it; for the second field,
  // the current frame's first field and the next frame's.
  return FieldRoles{source.current,
                    firstField ? previous : source.current,
                    firstField ? source.current : next,
                    previous,
                    next,
                    top ? 0 : 1,
                    source.previous == nullptr && source.next == nullptr};
}

// Row n + offset of a plane of `lines` rows, for an offset of the same parity
// as the row's field: beyond the frame's edge it steps back towards n by two
// rows at a time until the row is inside.
int32_t ClampedRow(int32_t n, int32_t offset, int32_t lines) {
  int32_t row = n + offset;
  while (row < 0) row += 2;
  while (row >= lines) row -= 2;
  return row;
}

// A row of the output field's parity next to n: n + offset (odd), or the one
// on the other side where that lies outside the frame.
int32_t NeighbourRow(int32_t n, int32_t offset, int32_t lines) {
  const int32_t row = n + offset;
  if (row < 0) return n + 1;
  if (row >= lines) return n - 1;
  return row;
}

// Row n of one plane of the output frame, interpolated (a row of the output
// field is copied by its caller), and row n+1 into copyOut where that is not
// null.
void InterpolateRow(const SourcePlane FieldPlanes::*plane, const FieldRoles& roles, int32_t samples,
                    int32_t lines, int32_t n, uint8_t* out, uint8_t* copyOut,
                    const RowFunctions& functions, uint8_t step) {
  const SourcePlane& current = roles.current->*plane;
  const int32_t above = NeighbourRow(n, -1, lines);
  const int32_t below = NeighbourRow(n, 1, lines);
  const int32_t farAbove = n - 3 >= 0 ? n - 3 : above;
  const int32_t farBelow = n + 3 < lines ? n + 3 : below;
  const int32_t otherAbove = ClampedRow(n, -2, lines);
  const int32_t otherBelow = ClampedRow(n, 2, lines);
  const SourcePlane& before = roles.before->*plane;
  const SourcePlane& after = roles.after->*plane;
  const SourcePlane& earlier = roles.earlier->*plane;
  const SourcePlane& later = roles.later->*plane;
  // The rows ahead only steer the cache: any row of the frame near them will
  // do where they lie beyond its last.
  const int32_t nextFarBelow = n + 5 < lines ? n + 5 : lines - 1;
  const int32_t nextOtherBelow = n + 4 < lines ? n + 4 : lines - 1;
  const int32_t nextBelow = n + 3 < lines ? n + 3 : lines - 1;
  const InterpolationRows rows{
      LineOf(current, farAbove),
      LineOf(current, above),
      LineOf(current, below),
      LineOf(current, farBelow),
      LineOf(before, n),
      LineOf(before, otherAbove),
      LineOf(before, otherBelow),
      LineOf(after, n),
      LineOf(after, otherAbove),
      LineOf(after, otherBelow),
      LineOf(earlier, above),
      LineOf(earlier, below),
      LineOf(later, above),
      LineOf(later, below),
      roles.motionUnknown,
      {LineOf(current, nextFarBelow), LineOf(before, nextOtherBelow), LineOf(after, nextOtherBelow),
       LineOf(earlier, nextBelow), LineOf(later, nextBelow)}};
  functions.interpolate(rows, samples, out, copyOut, step);
}

// Rows [first, first + count) of one plane of `lines` rows of the output
// frame into `to`, whose line 0 is row first. A row of the output field
// below an interpolated row is written by it; the others are copied.
void DeinterlaceRows(const SourcePlane FieldPlanes::*plane, const FieldRoles& roles,
                     int32_t samples, int32_t lines, int32_t first, int32_t count,
                     const DestinationPlane& to, const RowFunctions& functions, uint8_t step) {
  for (int32_t r = 0; r < count; ++r) {
    const int32_t n = first + r;
    // A frame of one row has no row of the output field's parity when that
    // field is the bottom one: the current row is all there is.
    if ((n & 1) == roles.parity || lines == 1) {
      if (r > 0 && lines > 1) continue;
      functions.copy(LineOf(roles.current->*plane, n), samples, LineOf(to, r), step);
      continue;
    }
    uint8_t* const copyOut = r + 1 < count && n + 1 < lines ? LineOf(to, r + 1) : nullptr;
    InterpolateRow(plane, roles, samples, lines, n, LineOf(to, r), copyOut, functions, step);
  }
}

void DeinterlaceBand(const FieldSource& source, int32_t firstLine, int32_t lines,
                     const FieldBand& band, const BandFunctions& functions) {
  const FieldRoles roles = RolesOf(source);
  const SaturatingOffset offset = SplitLumaOffset(band.lumaOffset);
  const RowFunctions& luma = functions.luma[static_cast<int32_t>(StepOf(band.lumaOffset))];
  const uint8_t step = offset.add != 0 ? offset.add : offset.subtract;
  DeinterlaceRows(&FieldPlanes::y, roles, source.width, source.height, firstLine, lines, band.y,
                  luma, step);
  if (source.siting != ChromaSiting::k420) {
    const RowFunctions& unchanged = functions.luma[static_cast<int32_t>(BrightnessStep::kNone)];
    const int32_t chromaWidth = ChromaColumns(source.siting, source.width);
    DeinterlaceRows(&FieldPlanes::u, roles, chromaWidth, source.height, firstLine, lines, band.u,
                    unchanged, 0);
    DeinterlaceRows(&FieldPlanes::v, roles, chromaWidth, source.height, firstLine, lines, band.v,
                    unchanged, 0);
    return;
  }
  const int32_t chromaWidth = (source.width + 1) / 2;
  const int32_t chromaLines = (source.height + 1) / 2;
  const int32_t firstRow = firstLine / 2;
  const int32_t rows = (firstLine + lines + 1) / 2 - firstRow;
  DeinterlaceRows(&FieldPlanes::u, roles, chromaWidth, chromaLines, firstRow, rows, band.u,
                  functions.chroma, 0);
  DeinterlaceRows(&FieldPlanes::v, roles, chromaWidth, chromaLines, firstRow, rows, band.v,
                  functions.chroma, 0);
}

}  // namespace
}  // namespace idsp

#endif  // IDSP_ADAPTIVE_ADAPTIVE_WALK_H
