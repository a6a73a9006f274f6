// The scalar twin of the motion-adaptive deinterlacer: the arithmetic of the
// SIMD kernels (adaptive_kernels.h), one sample at a time. What it computes
// and why is said in adaptive_walk.h.
#include "adaptive/adaptive_rows.h"

#include "adaptive/adaptive_walk.h"

namespace idsp {
namespace {

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
// The rounding average of two bytes, as the SIMD byte average.
int32_t Average(int32_t a, int32_t b) { return (a + b + 1) >> 1; }
int32_t Distance(int32_t a, int32_t b) { return a > b ? a - b : b - a; }
// a - b and a + b saturated to the byte range, for bytes a and b.
int32_t Below(int32_t a, int32_t b) { return a > b ? a - b : 0; }
int32_t Above(int32_t a, int32_t b) { return Min(a + b, 255); }

// Sample x of a row of `samples`, its first or last sample beyond its ends
// (kNearEnd: x may lie beyond them).
template <bool kNearEnd>
int32_t At(const uint8_t* row, int32_t x, int32_t samples) {
  return kNearEnd ? row[Min(Max(x, 0), samples - 1)] : row[x];
}

// The range around the temporal prediction that the spatial one is clamped
// to at sample x: [low, high].
struct TemporalRange {
  int32_t low, high;
};

TemporalRange RangeAt(const InterpolationRows& rows, int32_t x) {
  const int32_t c = rows.above[x];
  const int32_t e = rows.below[x];
  const int32_t before = rows.before[x];
  const int32_t after = rows.after[x];
  const int32_t d = Average(before, after);
  const int32_t earlier =
      Average(Distance(rows.earlierAbove[x], c), Distance(rows.earlierBelow[x], e));
  const int32_t later = Average(Distance(rows.laterAbove[x], c), Distance(rows.laterBelow[x], e));
  const int32_t change = Max(Distance(before, after) >> 1, Max(earlier, later));
  int32_t motion = (change >> 1) + (change >> 2);
  if (change != 0 || rows.motionUnknown) {
    const int32_t b = Average(rows.beforeAbove[x], rows.afterAbove[x]);
    const int32_t f = Average(rows.beforeBelow[x], rows.afterBelow[x]);
    // d beyond both c and e: by how much it exceeds the larger of them or
    // falls short of the smaller (one of the two is 0).
    const int32_t overBoth = Min(Below(d, Max(c, e)), Max(Below(b, c), Below(f, e)));
    const int32_t underBoth = Min(Below(Min(c, e), d), Max(Below(c, b), Below(e, f)));
    motion = Max(motion, Max(overBoth, underBoth));
  }
  return TemporalRange{Below(d, motion), Above(d, motion)};
}

int32_t Clamp(int32_t value, const TemporalRange& range) {
  return Min(Max(value, range.low), range.high);
}

// A sample as written: moved by step as kStep says.
template <BrightnessStep kStep>
uint8_t Stepped(int32_t sample, uint8_t step) {
  if (kStep == BrightnessStep::kRaise) return static_cast<uint8_t>(Above(sample, step));
  if (kStep == BrightnessStep::kLower) return static_cast<uint8_t>(Below(sample, step));
  return static_cast<uint8_t>(sample);
}

template <BrightnessStep kStep>
void CopyRow(const uint8_t* from, int32_t samples, uint8_t* out, uint8_t step) {
  for (int32_t x = 0; x < samples; ++x) out[x] = Stepped<kStep>(from[x], step);
}

// Luma: the four-tap vertical filter (-1 9 9 -1) / 16 over the field's rows,
// as m + (m - m3) / 8 of the averages m of rows n-1 and n+1 and m3 of rows
// n-3 and n+3, the difference taken apart into its saturated positive and
// negative parts, each shifted down on its own.
template <BrightnessStep kStep>
void InterpolateLumaRow(const InterpolationRows& rows, int32_t samples, uint8_t* out,
                        uint8_t* copyOut, uint8_t step) {
  if (copyOut != nullptr) CopyRow<kStep>(rows.below, samples, copyOut, step);
  for (int32_t x = 0; x < samples; ++x) {
    const int32_t m = Average(rows.above[x], rows.below[x]);
    const int32_t m3 = Average(rows.farAbove[x], rows.farBelow[x]);
    const int32_t filtered = Below(Above(m, Below(m, m3) >> 3), Below(m3, m) >> 3);
    out[x] = Stepped<kStep>(Clamp(filtered, RangeAt(rows, x)), step);
  }
}

// How well the field's rows match along direction j at sample x: the
// distance between row above at x + j and row below at x - j.
template <bool kNearEnd>
int32_t DistanceAlong(const InterpolationRows& rows, int32_t x, int32_t j, int32_t samples) {
  return Distance(At<kNearEnd>(rows.above, x + j, samples),
                  At<kNearEnd>(rows.below, x - j, samples));
}

// The same over the three samples x - 1, x, x + 1, weighted 1 2 1 by nested
// rounding averages.
template <bool kNearEnd>
int32_t MismatchAlong(const InterpolationRows& rows, int32_t x, int32_t j, int32_t samples) {
  return Average(Average(DistanceAlong<kNearEnd>(rows, x - 1, j, samples),
                         DistanceAlong<kNearEnd>(rows, x + 1, j, samples)),
                 DistanceAlong<kNearEnd>(rows, x, j, samples));
}

// Chroma: the average along the direction of best match among the vertical
// and one or two samples to either side, the farther one tried only where
// the nearer one matched better than what came before it. A slanted
// direction that matches as well as the vertical one wins (that measured
// best on colour edges). The farther directions are judged by their own
// distance alone: the three-sample mismatch there took four of the search's
// fifteen distances for 0.03 dB of U and V on the quality clip.
template <bool kNearEnd>
int32_t EdgeDirected(const InterpolationRows& rows, int32_t x, int32_t samples) {
  int32_t best = Above(MismatchAlong<kNearEnd>(rows, x, 0, samples), 1);
  int32_t prediction = Average(rows.above[x], rows.below[x]);
  for (int32_t side = -1; side <= 1; side += 2) {
    for (int32_t j = side; j == side || j == 2 * side; j += side) {
      const int32_t mismatch = j == side ? MismatchAlong<kNearEnd>(rows, x, j, samples)
                                         : DistanceAlong<kNearEnd>(rows, x, j, samples);
      if (mismatch >= best) break;
      best = mismatch;
      prediction = Average(At<kNearEnd>(rows.above, x + j, samples),
                           At<kNearEnd>(rows.below, x - j, samples));
    }
  }
  return prediction;
}

// Samples where nothing moves are the temporal prediction, whatever the
// spatial one (which need not be formed); the edge-directed search reads up
// to two samples to either side.
void InterpolateChromaRow(const InterpolationRows& rows, int32_t samples, uint8_t* out,
                          uint8_t* copyOut, uint8_t) {
  if (copyOut != nullptr) CopyRow<BrightnessStep::kNone>(rows.below, samples, copyOut, 0);
  for (int32_t x = 0; x < samples; ++x) {
    const TemporalRange range = RangeAt(rows, x);
    int32_t value = range.low;
    if (range.low != range.high) {
      const bool nearEnd = x < 2 || x + 2 >= samples;
      value = Clamp(
          nearEnd ? EdgeDirected<true>(rows, x, samples) : EdgeDirected<false>(rows, x, samples),
          range);
    }
    out[x] = static_cast<uint8_t>(value);
  }
}

}  // namespace

void DeinterlaceFieldBandScalar(const FieldSource& source, int32_t firstLine, int32_t lines,
                                const FieldBand& band) {
  static const BandFunctions kFunctions{
      {{InterpolateLumaRow<BrightnessStep::kNone>, CopyRow<BrightnessStep::kNone>},
       {InterpolateLumaRow<BrightnessStep::kRaise>, CopyRow<BrightnessStep::kRaise>},
       {InterpolateLumaRow<BrightnessStep::kLower>, CopyRow<BrightnessStep::kLower>}},
      {InterpolateChromaRow, CopyRow<BrightnessStep::kNone>}};
  DeinterlaceBand(source, firstLine, lines, band, kFunctions);
}

}  // namespace idsp
