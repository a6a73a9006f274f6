// The SIMD rows of the motion-adaptive deinterlacer, written once over the
// vector operations of any width (ops_128.h, ops_256.h): the arithmetic of
// the scalar twin (adaptive_rows.cpp) a block of O::kBytes samples at a time.
// Only files compiled with SIMD flags include this header.
//
// A row runs its whole blocks in place where the block and the samples it
// reaches to either side lie inside the row, and ends on a whole block over
// its last samples (overlapping the block before: every sample depends on
// its position only). The first and last blocks of a chroma row, where
// they reach past one end of the row only, form the samples beyond it in
// registers. The others (a row shorter than a block and its reach) are
// staged: the samples they would read outside the row come from local rows,
// the row's first and last sample repeated beyond its ends as the scalar
// twin reads them, the very same block code runs there, and only the row's
// own samples are copied out.
#ifndef IDSP_ADAPTIVE_ADAPTIVE_KERNELS_H
#define IDSP_ADAPTIVE_ADAPTIVE_KERNELS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>


#include "adaptive/adaptive_walk.h"
#include "core/streaming.h"

namespace idsp {
namespace {

// How the blocks of a row write a vector: as it is, or after one saturating
// step of the brightness offset (BrightnessStep); with kStream past the
// cache (at a whole cache line's first or second half).
template <class O, BrightnessStep kStep, bool kStream = false>
struct RowStore {
  using Vec = typename O::Vec;
  explicit RowStore(uint8_t amount) : step(O::Splat8(amount)) {}
  Vec operator()(Vec value) const {
    if constexpr (kStep == BrightnessStep::kRaise) return O::AddSaturatedU8(value, step);
    if constexpr (kStep == BrightnessStep::kLower) return O::SubtractSaturatedU8(value, step);
    return value;
  }
  void Put(uint8_t* at, Vec value) const {
    if constexpr (kStream) {
      O::Stream(at, (*this)(value));
    } else {
      O::Store(at, (*this)(value));
    }
  }
  Vec step;
};

template <class O>
struct AdaptiveBlock {
  using Vec = typename O::Vec;

  static Vec Distance(Vec a, Vec b) {
    return O::Or(O::SubtractSaturatedU8(a, b), O::SubtractSaturatedU8(b, a));
  }
  // Bytes shifted right within their lanes.
  static Vec Half(Vec a) { return O::And(O::template ShiftRight16<1>(a), O::Splat8(0x7F)); }
  static Vec Quarter(Vec a) { return O::And(O::template ShiftRight16<2>(a), O::Splat8(0x3F)); }
  static Vec At(const uint8_t* row, ptrdiff_t x) { return O::Load(row + x); }

  // The range around the temporal prediction, as RangeAt of the scalar twin.
  struct Range {
    Vec low, high;
    // Nothing moves in the whole block: every sample is the temporal
    // prediction, whatever the spatial one (which need not be formed).
    bool Still() const { return O::AllSet(O::Equal8(low, high)); }
    Vec Clamp(Vec spatial) const { return O::MinU8(O::MaxU8(spatial, low), high); }
  };

  // The temporal prediction and how much the picture changes around it.
  struct Change {
    Vec d, change;
    Vec still;  // all ones where nothing changes
    // Nothing changes anywhere in the block, and that was measured: every
    // sample is d (the comb check and the spatial prediction need not be
    // formed).
    bool Unchanged(const InterpolationRows& rows) const {
      return !rows.motionUnknown && O::AllSet(still);
    }
  };

  // Whether nothing changes anywhere in the block (as Change::Unchanged),
  // by equalities alone, which cost about half what measuring the change
  // does: the rows of the output field's parity equal at t-2, t and t+2,
  // and the other field's samples before and after t at most 1 apart. The
  // temporal prediction is d.
  [[gnu::always_inline]] static bool UnchangedAt(const InterpolationRows& rows, ptrdiff_t x,
                                                 Vec& d) {
    const Vec c = At(rows.above, x);
    const Vec e = At(rows.below, x);
    const Vec before = At(rows.before, x);
    const Vec after = At(rows.after, x);
    d = O::Average(before, after);
    const Vec halfStep = O::SubtractSaturatedU8(O::MaxU8(before, after), d);
    const Vec earlierEqual =
        O::And(O::Equal8(At(rows.earlierAbove, x), c), O::Equal8(At(rows.earlierBelow, x), e));
    const Vec laterEqual =
        O::And(O::Equal8(At(rows.laterAbove, x), c), O::Equal8(At(rows.laterBelow, x), e));
    const Vec equal = O::And(earlierEqual, laterEqual);
    return !rows.motionUnknown && O::AllSet(O::And(equal, O::Equal8(halfStep, O::Zero())));
  }

  [[gnu::always_inline]] static Change ChangeAt(const InterpolationRows& rows, ptrdiff_t x) {
    const Vec c = At(rows.above, x);
    const Vec e = At(rows.below, x);
    const Vec before = At(rows.before, x);
    const Vec after = At(rows.after, x);
    const Vec d = O::Average(before, after);
    const Vec earlier =
        O::Average(Distance(At(rows.earlierAbove, x), c), Distance(At(rows.earlierBelow, x), e));
    const Vec later =
        O::Average(Distance(At(rows.laterAbove, x), c), Distance(At(rows.laterBelow, x), e));
    // Half the distance of the two samples, |before - after| >> 1, is the
    // larger of them less their rounded average.
    const Vec halfStep = O::SubtractSaturatedU8(O::MaxU8(before, after), d);
    const Vec change = O::MaxU8(halfStep, O::MaxU8(earlier, later));
    return Change{d, change, O::Equal8(change, O::Zero())};
  }

  enum class Motion { kUnchanged, kStill, kMoving };
  // The block where its temporal prediction is all it is: kUnchanged where
  // nothing changes, kStill where nothing moves though something changes;
  // both write the block. kMoving leaves the block to the spatial
  // prediction, clamped to range. expectUnchanged tries the cheaper test
  // for no change first.
  template <class Store>
  [[gnu::always_inline]] static Motion TemporalAt(const InterpolationRows& rows, ptrdiff_t x,
                                                  uint8_t* out, bool expectUnchanged,
                                                  const Store& store, Range& range) {
    Vec d;
    // The unchanged block laid out as the straight path through the row
    // loop, the measurement and the spatial prediction apart from it. At
    // 1080p (planar, YUY2, RGB32; SSE2 and AVX2) still pictures took
    // 0.89-0.96x the time, video in the cache 0.97-0.99x, but frames out of
    // the cache, where every block moves, 1.02-1.08x (the moving blocks jump
    // out of the loop and back).
    if (__builtin_expect(expectUnchanged && UnchangedAt(rows, x, d), 1)) {
      store.Put(out + x, d);
      return Motion::kUnchanged;
    }
    const Change change = ChangeAt(rows, x);
    if (change.Unchanged(rows)) {
      store.Put(out + x, change.d);
      return Motion::kUnchanged;
    }
    range = RangeAt(rows, x, change);
    if (range.Still()) {
      store.Put(out + x, range.low);
      return Motion::kStill;
    }
    return Motion::kMoving;
  }

  // A whole block: its temporal prediction where that is all it is, else
  // Block::Spatial's prediction clamped to the range around it. Returns
  // whether nothing changed in the block; expectUnchanged (that nothing
  // changed in the block before) tries the cheaper test first.
  template <class Block, class Store>
  [[gnu::always_inline]] static bool RunBlock(const InterpolationRows& rows, ptrdiff_t x,
                                              uint8_t* out, bool expectUnchanged,
                                              const Store& store) {
    Range range;
    const Motion motion = TemporalAt(rows, x, out, expectUnchanged, store, range);
    if (motion != Motion::kMoving) return motion == Motion::kUnchanged;
    store.Put(out + x, range.Clamp(Block::Spatial(rows, x)));
    return false;
  }

  [[gnu::always_inline]] static Range RangeAt(const InterpolationRows& rows, ptrdiff_t x,
                                              const Change& measured) {
    const Vec c = At(rows.above, x);
    const Vec e = At(rows.below, x);
    const Vec d = measured.d;
    const Vec b = O::Average(At(rows.beforeAbove, x), At(rows.afterAbove, x));
    const Vec f = O::Average(At(rows.beforeBelow, x), At(rows.afterBelow, x));
    // d beyond both c and e: by how much it exceeds the larger of them or
    // falls short of the smaller (one of the two is 0).
    const Vec overBoth =
        O::MinU8(O::SubtractSaturatedU8(d, O::MaxU8(c, e)),
                 O::MaxU8(O::SubtractSaturatedU8(b, c), O::SubtractSaturatedU8(f, e)));
    const Vec underBoth =
        O::MinU8(O::SubtractSaturatedU8(O::MinU8(c, e), d),
                 O::MaxU8(O::SubtractSaturatedU8(c, b), O::SubtractSaturatedU8(e, f)));
    // The comb check only where something changes (or nothing could be
    // measured): still samples stay d.
    const Vec measuredStill = rows.motionUnknown ? O::Zero() : measured.still;
    const Vec comb = O::AndNot(measuredStill, O::Or(overBoth, underBoth));
    const Vec change = measured.change;
    const Vec motion = O::MaxU8(O::Add16(Half(change), Quarter(change)), comb);
    return Range{O::SubtractSaturatedU8(d, motion), O::AddSaturatedU8(d, motion)};
  }
};

// Luma: the four-tap vertical filter, then the clamp.
template <class O>
struct LumaBlock : AdaptiveBlock<O> {
  using Base = AdaptiveBlock<O>;
  using Vec = typename O::Vec;
  static constexpr int32_t kReach = 0;

  static Vec Eighth(Vec a) { return O::And(O::template ShiftRight16<3>(a), O::Splat8(0x1F)); }

  [[gnu::always_inline]] static Vec Spatial(const InterpolationRows& rows, ptrdiff_t x) {
    const Vec m = O::Average(Base::At(rows.above, x), Base::At(rows.below, x));
    const Vec m3 = O::Average(Base::At(rows.farAbove, x), Base::At(rows.farBelow, x));
    const Vec sharpened = O::AddSaturatedU8(m, Eighth(O::SubtractSaturatedU8(m, m3)));
    return O::SubtractSaturatedU8(sharpened, Eighth(O::SubtractSaturatedU8(m3, m)));
  }

  template <class Store>
  [[gnu::always_inline]] static bool Run(const InterpolationRows& rows, ptrdiff_t x, uint8_t* out,
                                         bool expectUnchanged, const Store& store) {
    return Base::template RunBlock<LumaBlock>(rows, x, out, expectUnchanged, store);
  }
};

// Chroma: the edge-directed average, then the clamp.
template <class O>
struct ChromaBlock : AdaptiveBlock<O> {
  using Base = AdaptiveBlock<O>;
  using Vec = typename O::Vec;
  static constexpr int32_t kReach = 2;

  // A row read in place where each direction needs it (from the cache,
  // rather than held in registers that the rest of the block needs).
  struct InPlaceRow {
    const uint8_t* at;
    Vec At(int32_t offset) const { return O::Load(at + offset); }
  };

  // A row's samples beside a block at its start (kAtStart) or end, the end
  // sample repeated beyond it, formed in registers rather than copied out
  // and read back across the stores that wrote them (the row's two staged
  // blocks took a quarter of a 960-sample chroma row's time when every
  // sample moved).
  template <bool kAtStart>
  struct RowEnd {
    explicit RowEnd(const uint8_t* at) {
      const Vec samples = O::Load(at);
      const Vec repeated = O::Splat8(kAtStart ? at[0] : at[O::kBytes - 1]);
      shifted[kReach] = samples;
      if constexpr (kAtStart) {
        shifted[kReach - 1] = O::template JoinedBytesFrom<O::kBytes - 1>(repeated, samples);
        shifted[kReach - 2] = O::template JoinedBytesFrom<O::kBytes - 2>(repeated, samples);
        shifted[kReach + 1] = O::Load(at + 1);
        shifted[kReach + 2] = O::Load(at + 2);
      } else {
        shifted[kReach - 1] = O::Load(at - 1);
        shifted[kReach - 2] = O::Load(at - 2);
        shifted[kReach + 1] = O::template JoinedBytesFrom<1>(samples, repeated);
        shifted[kReach + 2] = O::template JoinedBytesFrom<2>(samples, repeated);
      }
    }
    Vec At(int32_t offset) const { return shifted[kReach + offset]; }
    Vec shifted[2 * kReach + 1];
  };
  static_assert(kReach == 2, "RowEnd forms the samples two to either side");

  // The rows above and below the block's samples.
  template <class Row>
  struct Window {
    Row above, below;
    // |above[x + j + i] - below[x - j + i]|
    Vec Distance(int32_t j, int32_t i) const {
      return Base::Distance(above.At(j + i), below.At(-j + i));
    }
    Vec Mismatch(int32_t j) const {
      return O::Average(O::Average(Distance(j, -1), Distance(j, 1)), Distance(j, 0));
    }
    Vec Along(int32_t j) const { return O::Average(above.At(j), below.At(-j)); }
  };

  // best becomes the smaller of best and mismatch; returns all ones where
  // that left it as it was.
  static Vec TryDirection(Vec mismatch, Vec& best) {
    const Vec smaller = O::MinU8(best, mismatch);
    const Vec kept = O::Equal8(smaller, best);
    best = smaller;
    return kept;
  }

  template <class Row>
  [[gnu::always_inline]] static Vec Search(const Window<Row>& window) {
    Vec best = O::AddSaturatedU8(window.Mismatch(0), O::Splat8(1));
    Vec prediction = window.Along(0);
    for (int32_t side = -1; side <= 1; side += 2) {
      // A direction wins where its mismatch is below the best so far: where
      // taking the minimum leaves the best as it was, the direction lost
      // (kept). The farther direction, judged by its own distance alone, is
      // tried only where the nearer one won: raised to 255 where kept, it
      // cannot win.
      Vec kept = TryDirection(window.Mismatch(side), best);
      prediction = O::Select(kept, prediction, window.Along(side));
      kept = TryDirection(O::Or(window.Distance(2 * side, 0), kept), best);
      prediction = O::Select(kept, prediction, window.Along(2 * side));
    }
    return prediction;
  }

  [[gnu::always_inline]] static Vec Spatial(const InterpolationRows& rows, ptrdiff_t x) {
    return Search(Window<InPlaceRow>{{rows.above + x}, {rows.below + x}});
  }

  template <bool kAtStart>
  struct AtRowEnd {
    [[gnu::always_inline]] static Vec Spatial(const InterpolationRows& rows, ptrdiff_t x) {
      return Search(Window<RowEnd<kAtStart>>{RowEnd<kAtStart>(rows.above + x),
                                             RowEnd<kAtStart>(rows.below + x)});
    }
  };

  template <class Store>
  [[gnu::always_inline]] static bool Run(const InterpolationRows& rows, ptrdiff_t x, uint8_t* out,
                                         bool expectUnchanged, const Store& store) {
    return Base::template RunBlock<ChromaBlock>(rows, x, out, expectUnchanged, store);
  }

  // The row's first block (x = 0) or its last (ending on the row's last
  // sample), where the search reaches past that end of the row only.
  static bool AtOneRowEnd(ptrdiff_t x, int32_t samples) {
    return x == 0 ? O::kBytes + kReach <= samples : x + O::kBytes == samples && x >= kReach;
  }
  template <class Store>
  static bool RunAtOneRowEnd(const InterpolationRows& rows, ptrdiff_t x, uint8_t* out,
                             const Store& store) {
    if (x == 0) return Base::template RunBlock<AtRowEnd<true>>(rows, x, out, false, store);
    return Base::template RunBlock<AtRowEnd<false>>(rows, x, out, false, store);
  }
};

const uint8_t* InterpolationRows::*const kInterpolationRowMembers[] = {
    &InterpolationRows::farAbove,     &InterpolationRows::above,
    &InterpolationRows::below,        &InterpolationRows::farBelow,
    &InterpolationRows::before,       &InterpolationRows::beforeAbove,
    &InterpolationRows::beforeBelow,  &InterpolationRows::after,
    &InterpolationRows::afterAbove,   &InterpolationRows::afterBelow,
    &InterpolationRows::earlierAbove, &InterpolationRows::earlierBelow,
    &InterpolationRows::laterAbove,   &InterpolationRows::laterBelow};

// Samples start to start + kSpan of a row of `samples` into to, the row's
// first and last sample repeated beyond its ends.
template <int32_t kSpan>
void CopyPadded(const uint8_t* row, int32_t start, int32_t samples, uint8_t* to) {
  if (start >= 0 && start + kSpan <= samples) {
    memcpy(to, row + start, kSpan);
    return;
  }
  const int32_t first = start > 0 ? start : 0;
  const int32_t end = start + kSpan < samples ? start + kSpan : samples;
  memset(to, row[0], static_cast<size_t>(first - start));
  memcpy(to + (first - start), row + first, static_cast<size_t>(end - first));
  memset(to + (end - start), row[samples - 1], static_cast<size_t>(kSpan - (end - start)));
}

// A block that is staged: the rows it reads beside its samples (from
// x - kReach to x + kBytes + kReach), and every row where the block runs
// past the row's end, are copied into local rows, the row's first and last
// sample repeated beyond its ends; the others are read in place. Returns
// whether nothing changed in the block.
template <class Block, class O, class Store>
[[gnu::noinline]] bool StageBlock(const InterpolationRows& rows, int32_t x, int32_t samples,
                                  uint8_t* out, const Store& store) {
  constexpr int32_t kReach = Block::kReach;
  constexpr int32_t kSpan = O::kBytes + 2 * kReach;
  constexpr int32_t kRows = sizeof(kInterpolationRowMembers) / sizeof(kInterpolationRowMembers[0]);
  // Whether anything changes is measured on the block's own samples: where
  // they lie inside the row and nothing changes, no row needs staging.
  typename O::Vec d;
  if (x + O::kBytes <= samples && Block::UnchangedAt(rows, x, d)) {
    store.Put(out + x, d);
    return true;
  }
  // A chroma block at one end of its row, reaching past that end only,
  // forms the samples beyond it itself.
  if constexpr (kReach > 0) {
    if (Block::AtOneRowEnd(x, samples)) return Block::RunAtOneRowEnd(rows, x, out, store);
  }
  alignas(32) uint8_t staged[kRows][kSpan];
  alignas(32) uint8_t result[O::kBytes];
  InterpolationRows stagedRows = rows;
  int32_t used = 0;
  const auto stage = [&](const uint8_t* InterpolationRows::*member) {
    CopyPadded<kSpan>(rows.*member, x - kReach, samples, staged[used]);
    stagedRows.*member = staged[used++] + kReach;
  };
  if (x + O::kBytes > samples) {
    for (const uint8_t* InterpolationRows::*member : kInterpolationRowMembers) stage(member);
  } else {
    for (const uint8_t* InterpolationRows::*member : kInterpolationRowMembers) {
      stagedRows.*member = rows.*member + x;
    }
    if (kReach > 0) {
      stage(&InterpolationRows::above);
      stage(&InterpolationRows::below);
    }
  }
  const bool unchanged = Block::Run(stagedRows, 0, result, false, store);
  const int32_t count = samples - x < O::kBytes ? samples - x : O::kBytes;
  memcpy(out + x, result, static_cast<size_t>(count));
  return unchanged;
}

// The cache lines at sample x of the rows the next interpolated row reads
// first: by the time it runs they have arrived (a row's blocks take far
// longer than a fetch from memory, which would otherwise stall every block
// that starts a cache line).
[[gnu::always_inline]] inline void FetchAhead(const InterpolationRows& rows, int32_t x) {
  for (const uint8_t* row : rows.ahead) __builtin_prefetch(row + x);
}

// A row of the output field as it is, or brightened a block at a time, a row
// of at least a block ending in place on its last samples (those it shares
// with the block before come out the same again), a shorter one staged.
template <class O, BrightnessStep kStep>
void CopyRowBlocks(const uint8_t* from, int32_t samples, uint8_t* out, uint8_t step) {
  if constexpr (kStep == BrightnessStep::kNone) {
    memcpy(out, from, static_cast<size_t>(samples));
    return;
  }
  const RowStore<O, kStep> store(step);
  if (samples < O::kBytes) {
    alignas(32) uint8_t staged[O::kBytes] = {};
    memcpy(staged, from, static_cast<size_t>(samples));
    store.Put(staged, O::Load(staged));
    memcpy(out, staged, static_cast<size_t>(samples));
    return;
  }
  int32_t x = 0;
  for (; x + O::kBytes <= samples; x += O::kBytes) store.Put(out + x, O::Load(from + x));
  if (x < samples) store.Put(out + samples - O::kBytes, O::Load(from + samples - O::kBytes));
}

// The interpolated row, and with kCopy the row below it (of the output
// field, which every block loads) copied into copyOut by the same loop. With
// kStream (rows that start on a cache line) the whole cache lines that only
// the blocks run in place write go past the cache, the others (those the
// staged blocks and the row's last blocks write too) through it.
template <template <class> class Block, class O, BrightnessStep kStep, bool kCopy, bool kStream>
void InterpolateAndCopyRowBlocks(const InterpolationRows& rows, int32_t samples, uint8_t* out,
                                 uint8_t* copyOut, uint8_t step) {
  using RowBlock = Block<O>;
  constexpr int32_t kReach = RowBlock::kReach;
  const RowStore<O, kStep> store(step);
  // A copy only this loop sees, so that its pointers stay in registers across
  // the stores (which might alias the caller's structure).
  const InterpolationRows local = rows;
  // A row shorter than a block is one staged block, all its rows padded.
  if (samples < O::kBytes) {
    FetchAhead(local, 0);
    FetchAhead(local, samples - 1);
    StageBlock<RowBlock, O>(local, 0, samples, out, store);
    if constexpr (kCopy) CopyRowBlocks<O, kStep>(local.below, samples, copyOut, step);
    return;
  }
  const auto copyBlock = [&](int32_t at) {
    if constexpr (kCopy) store.Put(copyOut + at, O::Load(local.below + at));
  };
  // Where one block is unchanged the next one mostly is too (a still
  // picture, a still background): the cheaper test goes first there.
  bool unchanged = false;
  int32_t x = 0;
  if (kReach > 0) {
    FetchAhead(local, 0);
    copyBlock(0);
    unchanged = StageBlock<RowBlock, O>(local, 0, samples, out, store);
    x = O::kBytes;
  }
  const auto runBlocks = [&](int32_t end, const auto& blockStore) {
    for (; x < end; x += O::kBytes) {
      // Samples 64 apart: every cache line of a row once.
      if (x % 64 < O::kBytes) FetchAhead(local, x);
      if constexpr (kCopy) blockStore.Put(copyOut + x, O::Load(local.below + x));
      unchanged = RowBlock::Run(local, x, out, unchanged, blockStore);
    }
  };
  const int32_t inPlaceEnd = samples - O::kBytes - kReach + 1;
  if constexpr (kStream) {
    const int32_t streamFrom = (x + kCacheLineBytes - 1) & -kCacheLineBytes;
    const int32_t streamTo = (samples - O::kBytes - kReach) & -kCacheLineBytes;
    // No std::min: its out-of-line copy in an unoptimised build would be
    // shared with code built for other instruction sets.
    runBlocks(streamFrom < inPlaceEnd ? streamFrom : inPlaceEnd, store);
    runBlocks(streamTo, RowStore<O, kStep, true>(step));
  }
  runBlocks(inPlaceEnd, store);
  if (x == samples) return;
  // The row ends on whole blocks over its last samples: the ones they share
  // with the block before come out the same again. Luma reads nothing beside
  // its own samples, so its last block runs in place; chroma's reaches past
  // the row's end, so only its rows above and below are staged, and where
  // more than a block is left, the block before it runs in place as far
  // right as its reach allows. A partial last block, all its rows staged,
  // nearly doubled the work of a row of 720 luma or 360 chroma samples.
  FetchAhead(local, samples - 1);
  if (samples - x > O::kBytes) {
    copyBlock(samples - O::kBytes - kReach);
    unchanged = RowBlock::Run(local, samples - O::kBytes - kReach, out, unchanged, store);
  }
  copyBlock(samples - O::kBytes);
  if (kReach == 0) {
    RowBlock::Run(local, samples - O::kBytes, out, false, store);
  } else {
    StageBlock<RowBlock, O>(local, samples - O::kBytes, samples, out, store);
  }
}

template <template <class> class Block, class O, BrightnessStep kStep, bool kStream>
void InterpolateRowBlocks(const InterpolationRows& rows, int32_t samples, uint8_t* out,
                          uint8_t* copyOut, uint8_t step) {
  if (copyOut != nullptr) {
    InterpolateAndCopyRowBlocks<Block, O, kStep, true, kStream>(rows, samples, out, copyOut, step);
  } else {
    InterpolateAndCopyRowBlocks<Block, O, kStep, false, kStream>(rows, samples, out, nullptr, step);
  }
}

template <class O, bool kStream>
constexpr BandFunctions kBandFunctions{
    {{InterpolateRowBlocks<LumaBlock, O, BrightnessStep::kNone, kStream>,
      CopyRowBlocks<O, BrightnessStep::kNone>},
     {InterpolateRowBlocks<LumaBlock, O, BrightnessStep::kRaise, kStream>,
      CopyRowBlocks<O, BrightnessStep::kRaise>},
     {InterpolateRowBlocks<LumaBlock, O, BrightnessStep::kLower, kStream>,
      CopyRowBlocks<O, BrightnessStep::kLower>}},
    {InterpolateRowBlocks<ChromaBlock, O, BrightnessStep::kNone, kStream>,
     CopyRowBlocks<O, BrightnessStep::kNone>}};

// Streaming stores where the band allows them, with blocks of 32 bytes: at
// 3840x2160 (I420, interleaved runs) they took 0.64-0.67x the time of
// ordinary stores in the cache and 0.84-0.95x out of it; with blocks of 16
// bytes 0.96-1.02x in the cache and 1.03-1.05x out of it, so those do not.
template <class O>
void DeinterlaceBandBlocks(const FieldSource& source, int32_t firstLine, int32_t lines,
                           const FieldBand& band) {
  if constexpr (O::kBytes >= 32) {
    if (band.streaming) {
      DeinterlaceBand(source, firstLine, lines, band, kBandFunctions<O, true>);
      O::Fence();
      return;
    }
  }
  DeinterlaceBand(source, firstLine, lines, band, kBandFunctions<O, false>);
}

}  // namespace
}  // namespace idsp

#endif  // IDSP_ADAPTIVE_ADAPTIVE_KERNELS_H
