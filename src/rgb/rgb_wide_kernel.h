// The wide RGB kernels, written once for any register width. V is a set of
// vector operations defined by the file that includes this one (compiled for
// its instruction set); every operation works within each 128-bit lane, as
// SSE2 does and as AVX2's integer instructions do, and V supplies the few
// operations that load and store across lanes.
//
// A block is V::kPixels pixels of a line, 16 per 128-bit lane: lane k holds
// the luma of pixels 16k to 16k + 15 and, as eight 16-bit lanes, the chroma
// of those pixels, so that every lane converts its own 16 pixels and only
// the stores cross lanes.
//
// The channels are those of the MMX packers, clamp(floor((Y' * 16 + term) /
// 16), 0, 255), with term the blue or red term or the sum of the two green
// terms (no sum there ever saturates, so the order of the additions does not
// matter). Y' * 16 is a multiple of 16, so the floor equals Y' + (term >> 4):
// the shifted term is a delta of -227 to 225 that the two pixels of a chroma
// sample share, and adding it to Y' with the clamp is an unsigned saturating
// add of its positive part and subtract of its negative part, as for the
// brightness. So after the chroma terms everything runs on bytes, one per
// pixel.
//
// Only templates here: each instantiation is compiled with its own file's
// instruction set, and nothing is shared between files of different sets.
#ifndef IDSP_RGB_RGB_WIDE_KERNEL_H
#define IDSP_RGB_RGB_WIDE_KERNEL_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/brightness.h"
#include "core/streaming.h"
#include "rgb/rgb_deint_frame.h"
#include "rgb/rgb_pixel.h"

namespace idsp {
namespace wide {

// clamp(y + delta, 0, 255) per byte for a delta of -255 to 255 given as its
// positive and its negative part (one of the two is 0).
template <class V>
struct ByteDelta {
  typename V::Vec add;
  typename V::Vec subtract;

  typename V::Vec operator()(typename V::Vec bytes) const {
    return V::SubsU8(V::AddsU8(bytes, add), subtract);
  }
};

// The delta term >> 4 of each chroma sample (one 16-bit lane each), as bytes
// for both pixels of the sample: the parts are 0 to 255, so a part times 257
// holds it in both bytes of its lane, for pixels 2m and 2m + 1.
template <class V>
ByteDelta<V> DeltaOf(typename V::Vec term) {
  using Vec = typename V::Vec;
  const Vec delta = V::template Srai16<4>(term);
  const Vec positive = V::Max16(delta, V::Zero());
  const Vec negative = V::Sub16(positive, delta);
  const Vec bothBytes = V::Set16(257);
  return ByteDelta<V>{V::MulLo16(positive, bothBytes), V::MulLo16(negative, bothBytes)};
}

// The channel deltas of a block's pixels.
template <class V>
struct Deltas {
  ByteDelta<V> blue, green, red;
};

// From centred chroma, (s - 128) * 256 per 16-bit lane: the high half of its
// product with a coefficient k is floor((s - 128) * k / 256), the term.
template <class V>
Deltas<V> DeltasOf(typename V::Vec uCentred, typename V::Vec vCentred) {
  using Vec = typename V::Vec;
  const Vec blue = V::MulHi16(uCentred, V::Set16(kBlueFromU));
  const Vec red = V::MulHi16(vCentred, V::Set16(kRedFromV));
  const Vec green = V::Add16(V::MulHi16(uCentred, V::Set16(kGreenFromU)),
                             V::MulHi16(vCentred, V::Set16(kGreenFromV)));
  return Deltas<V>{DeltaOf<V>(blue), DeltaOf<V>(green), DeltaOf<V>(red)};
}

// The three channels of a block, one unsigned byte per pixel.
template <class V>
struct Channels {
  typename V::Vec blue, green, red;
};

template <class V>
Channels<V> ChannelsOf(typename V::Vec luma, const Deltas<V>& deltas) {
  return Channels<V>{deltas.blue(luma), deltas.green(luma), deltas.red(luma)};
}

// Pixels as blue, green, red, 0, four per lane: pixels 0-3, 4-7, 8-11 and
// 12-15 of each lane.
template <class V>
struct PixelQuads {
  typename V::Vec quad[4];
};

template <class V>
PixelQuads<V> QuadsOf(const Channels<V>& channels) {
  using Vec = typename V::Vec;
  const Vec zero = V::Zero();
  const Vec blueGreenLo = V::UnpackLo8(channels.blue, channels.green);
  const Vec blueGreenHi = V::UnpackHi8(channels.blue, channels.green);
  const Vec redZeroLo = V::UnpackLo8(channels.red, zero);
  const Vec redZeroHi = V::UnpackHi8(channels.red, zero);
  return PixelQuads<V>{
      {V::UnpackLo16(blueGreenLo, redZeroLo), V::UnpackHi16(blueGreenLo, redZeroLo),
       V::UnpackLo16(blueGreenHi, redZeroHi), V::UnpackHi16(blueGreenHi, redZeroHi)}};
}

template <class V>
struct Rgb32Layout {
  static constexpr int32_t kBytesPerPixel = 4;

  template <class Stores>
  static void Store(const Channels<V>& channels, uint8_t* out) {
    const PixelQuads<V> pixels = QuadsOf(channels);
    V::template StoreLanePairs<Stores>(out, pixels.quad[0], pixels.quad[1], 16 * kBytesPerPixel);
    V::template StoreLanePairs<Stores>(out + 32, pixels.quad[2], pixels.quad[3],
                                       16 * kBytesPerPixel);
  }
};

// 24-bit pixels closed up by shifts and masks, for instruction sets without
// byte shuffles.
template <class V>
struct Rgb24Layout {
  static constexpr int32_t kBytesPerPixel = 3;

  // Four pixels blue, green, red, 0 closed up into their twelve bytes, four
  // zero bytes above them: first each 8-byte half to six bytes, then the two
  // halves together.
  static typename V::Vec CloseUp(typename V::Vec quad) {
    using Vec = typename V::Vec;
    const Vec firstOfHalf = V::And(quad, V::Set64(0x0000000000FFFFFF));
    const Vec secondOfHalf = V::And(V::template Srli64<8>(quad), V::Set64(0x0000FFFFFF000000));
    const Vec halves = V::Or(firstOfHalf, secondOfHalf);
    const Vec lowHalf = V::SetLow64Mask();
    return V::Or(V::And(halves, lowHalf), V::template ByteSrl<2>(V::AndNot(lowHalf, halves)));
  }

  template <class Stores>
  static void Store(const Channels<V>& channels, uint8_t* out) {
    using Vec = typename V::Vec;
    const PixelQuads<V> pixels = QuadsOf(channels);
    const Vec first = CloseUp(pixels.quad[0]);
    const Vec second = CloseUp(pixels.quad[1]);
    const Vec third = CloseUp(pixels.quad[2]);
    const Vec fourth = CloseUp(pixels.quad[3]);
    // Four groups of twelve bytes into three vectors of sixteen per lane: the
    // 48 bytes of the lane's pixels.
    V::template StoreLaneTriples<Stores>(
        out, V::Or(first, V::template ByteSll<12>(second)),
        V::Or(V::template ByteSrl<4>(second), V::template ByteSll<8>(third)),
        V::Or(V::template ByteSrl<8>(third), V::template ByteSll<4>(fourth)));
  }
};

// 16-bit words: blue >> 3 in bits 0-4, green's top kGreenBits bits from bit
// 5, red >> 3 from bit kRedShift.
template <class V, int kGreenBits, int kRedShift>
struct RgbWordLayout {
  static constexpr int32_t kBytesPerPixel = 2;

  static typename V::Vec Words(typename V::Vec blue, typename V::Vec green, typename V::Vec red) {
    const typename V::Vec blueBits = V::template Srli16<3>(blue);
    const typename V::Vec greenBits =
        V::template Slli16<5>(V::template Srli16<8 - kGreenBits>(green));
    const typename V::Vec redBits = V::template Slli16<kRedShift>(V::template Srli16<3>(red));
    return V::Or(V::Or(blueBits, greenBits), redBits);
  }

  template <class Stores>
  static void Store(const Channels<V>& channels, uint8_t* out) {
    const typename V::Vec zero = V::Zero();
    V::template StoreLanePairs<Stores>(
        out,
        Words(V::UnpackLo8(channels.blue, zero), V::UnpackLo8(channels.green, zero),
              V::UnpackLo8(channels.red, zero)),
        Words(V::UnpackHi8(channels.blue, zero), V::UnpackHi8(channels.green, zero),
              V::UnpackHi8(channels.red, zero)),
        16 * kBytesPerPixel);
  }
};

template <class V>
using Rgb565Layout = RgbWordLayout<V, 6, 11>;
template <class V>
using Rgb555Layout = RgbWordLayout<V, 5, 10>;

// Where the samples of a block come from: Sources, one of the two below,
// gives kLines lines that share their chroma; Luma(i, x) is the block of line
// i at pixel x, ChromaU(s) and ChromaV(s) the chroma bytes at sample s
// (V::Half, half a vector), all read through Loads: those of whole blocks or
// of the first half of a block, the rest zero (Halves() gives the same
// sources read that way). Stage(x, pixels, staging) gives the same sources
// for the last, partial block, whose samples it copies into the zero-filled
// local rows of staging.
template <class V>
struct BlockLoads {
  static typename V::Vec Luma(const uint8_t* from) { return V::LoadLuma(from); }
  static typename V::Half Chroma(const uint8_t* from) { return V::LoadChroma(from); }
};
template <class V>
struct HalfBlockLoads {
  static typename V::Vec Luma(const uint8_t* from) { return V::LoadLumaHalf(from); }
  static typename V::Half Chroma(const uint8_t* from) { return V::LoadChromaHalf(from); }
};

// Lines used as they stand.
template <class V, int kCount, class Loads = BlockLoads<V>>
struct DirectLines {
  static constexpr int kLines = kCount;
  const uint8_t* luma[kCount];
  const uint8_t* u;
  const uint8_t* v;

  typename V::Vec Luma(int i, ptrdiff_t x) const { return Loads::Luma(luma[i] + x); }
  typename V::Half ChromaU(ptrdiff_t sample) const { return Loads::Chroma(u + sample); }
  typename V::Half ChromaV(ptrdiff_t sample) const { return Loads::Chroma(v + sample); }
  DirectLines<V, kCount, HalfBlockLoads<V>> Halves() const {
    DirectLines<V, kCount, HalfBlockLoads<V>> halves{{}, u, v};
    for (int i = 0; i < kCount; ++i) halves.luma[i] = luma[i];
    return halves;
  }

  struct Staging {
    alignas(32) uint8_t luma[kCount][V::kPixels] = {};
    alignas(32) uint8_t u[V::kPixels / 2] = {};
    alignas(32) uint8_t v[V::kPixels / 2] = {};
  };
  DirectLines Stage(ptrdiff_t x, int32_t pixels, Staging& staging) const {
    DirectLines staged{{}, staging.u, staging.v};
    for (int i = 0; i < kCount; ++i) {
      memcpy(staging.luma[i], luma[i] + x, static_cast<size_t>(pixels));
      staged.luma[i] = staging.luma[i];
    }
    const size_t samples = static_cast<size_t>((pixels + 1) >> 1);
    memcpy(staging.u, u + x / 2, samples);
    memcpy(staging.v, v + x / 2, samples);
    return staged;
  }
};

// Lines (and chroma) blended from three source lines each, above, self and
// below, with nested rounding byte averages, avg(avg(above, self), avg(self,
// below)): a line that names itself as both neighbours is its own blend.
template <class V, int kCount, class Loads = BlockLoads<V>>
struct BlendedLines {
  static constexpr int kLines = kCount;
  // Source lines of output line i: luma[i][0] above, [1] self, [2] below.
  const uint8_t* luma[kCount][3];
  const uint8_t* u[3];
  const uint8_t* v[3];

  template <class T, class Load>
  static T Blend(const uint8_t* const (&rows)[3], ptrdiff_t at, Load load) {
    const T self = load(rows[1] + at);
    return V::Average(V::Average(load(rows[0] + at), self), V::Average(self, load(rows[2] + at)));
  }
  typename V::Vec Luma(int i, ptrdiff_t x) const {
    return Blend<typename V::Vec>(luma[i], x, [](const uint8_t* p) { return Loads::Luma(p); });
  }
  typename V::Half ChromaU(ptrdiff_t sample) const {
    return Blend<typename V::Half>(u, sample, [](const uint8_t* p) { return Loads::Chroma(p); });
  }
  typename V::Half ChromaV(ptrdiff_t sample) const {
    return Blend<typename V::Half>(v, sample, [](const uint8_t* p) { return Loads::Chroma(p); });
  }
  BlendedLines<V, kCount, HalfBlockLoads<V>> Halves() const {
    BlendedLines<V, kCount, HalfBlockLoads<V>> halves{};
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; i < kCount; ++i) halves.luma[i][row] = luma[i][row];
      halves.u[row] = u[row];
      halves.v[row] = v[row];
    }
    return halves;
  }

  struct Staging {
    alignas(32) uint8_t luma[kCount][3][V::kPixels] = {};
    alignas(32) uint8_t u[3][V::kPixels / 2] = {};
    alignas(32) uint8_t v[3][V::kPixels / 2] = {};
  };
  BlendedLines Stage(ptrdiff_t x, int32_t pixels, Staging& staging) const {
    BlendedLines staged{};
    const size_t samples = static_cast<size_t>((pixels + 1) >> 1);
    for (int row = 0; row < 3; ++row) {
      for (int i = 0; i < kCount; ++i) {
        memcpy(staging.luma[i][row], luma[i][row] + x, static_cast<size_t>(pixels));
        staged.luma[i][row] = staging.luma[i][row];
      }
      memcpy(staging.u[row], u[row] + x / 2, samples);
      memcpy(staging.v[row], v[row] + x / 2, samples);
      staged.u[row] = staging.u[row];
      staged.v[row] = staging.v[row];
    }
    return staged;
  }
};

// How the vectors of a block reach the output lines: ordinary stores, or
// streaming stores, which go past the cache. Streaming stores need addresses
// aligned to the vector size, and a fence before the frame is handed over
// (FinishStreamingStoresSse2).
template <class V>
struct OrdinaryStores {
  static void Put(uint8_t* at, typename V::Vec value) { V::Store(at, value); }
};
template <class V>
struct StreamingStores {
  static void Put(uint8_t* at, typename V::Vec value) { V::Stream(at, value); }
};

// One block of every line of the sources, at pixel x: the chroma terms once
// for all of them. Inlined into the block loop, so that the constants stay in
// registers from block to block.
template <class V, class Layout, class Stores, class Sources>
[[gnu::always_inline]] inline void ConvertBlock(const Sources& sources, ptrdiff_t x,
                                                uint8_t* const (&out)[Sources::kLines],
                                                const ByteDelta<V>& bright) {
  const Deltas<V> deltas =
      DeltasOf<V>(V::CentreChroma(sources.ChromaU(x / 2)), V::CentreChroma(sources.ChromaV(x / 2)));
  for (int i = 0; i < Sources::kLines; ++i) {
    Layout::template Store<Stores>(ChannelsOf<V>(bright(sources.Luma(i, x)), deltas), out[i]);
  }
}

// The whole blocks of the lines from pixel x up to pixel end, converted in
// place; at advances past them. Returns the pixel after the last block done.
template <class V, class Layout, class Stores, class Sources>
int32_t ConvertWholeBlocks(const Sources& sources, uint8_t* (&at)[Sources::kLines], int32_t x,
                           int32_t end, const ByteDelta<V>& bright) {
  constexpr ptrdiff_t kBlockBytes = static_cast<ptrdiff_t>(V::kPixels) * Layout::kBytesPerPixel;
  // A copy that only the inlined block code sees, so that the compiler keeps
  // its pointers in registers rather than reloading them after every store.
  const Sources blocks = sources;
  for (; end - x >= V::kPixels; x += V::kPixels) {
    ConvertBlock<V, Layout, Stores>(blocks, x, at, bright);
    for (int i = 0; i < Sources::kLines; ++i) at[i] += kBlockBytes;
  }
  return x;
}

// The ends of the lines from pixel x on, less than a block: the first half of
// a block where it fits, converted in registers and copied out for its own
// pixels; then the last, partial block's samples copied into zero-filled
// local rows, converted there by the same block code, and only the lines' own
// pixels copied out. Kept out of the line loop, which most widths never leave.
template <class V, class Layout, class Sources>
[[gnu::noinline]] void ConvertLineEnds(const Sources& sources, uint8_t* (&at)[Sources::kLines],
                                       int32_t x, int32_t width, const ByteDelta<V>& bright) {
  constexpr int kLines = Sources::kLines;
  constexpr int32_t kHalf = V::kPixels / 2;
  constexpr size_t kHalfBytes = static_cast<size_t>(kHalf) * Layout::kBytesPerPixel;
  alignas(32) uint8_t local[kLines][V::kPixels * Layout::kBytesPerPixel];
  uint8_t* localAt[kLines];
  for (int i = 0; i < kLines; ++i) localAt[i] = local[i];
  if (width - x >= kHalf) {
    ConvertBlock<V, Layout, OrdinaryStores<V>>(sources.Halves(), x, localAt, bright);
    for (int i = 0; i < kLines; ++i) {
      memcpy(at[i], local[i], kHalfBytes);
      at[i] += kHalfBytes;
    }
    x += kHalf;
    if (x == width) return;
  }
  const int32_t pixels = width - x;
  typename Sources::Staging staging;
  ConvertBlock<V, Layout, OrdinaryStores<V>>(sources.Stage(x, pixels, staging), 0, localAt, bright);
  for (int i = 0; i < kLines; ++i) {
    memcpy(at[i], local[i], static_cast<size_t>(pixels) * Layout::kBytesPerPixel);
  }
}

// The lines of sources converted into out: whole blocks in place, streamed
// when every line starts on a cache line, as far as they fill whole cache
// lines (core/streaming.h; a block is a multiple of the vector size, so its
// stores stay aligned), the others with ordinary stores; then the ends of the
// lines.
template <class V, template <class> class LayoutOf, class Sources>
void ConvertLines(const Sources& sources, uint8_t* const (&out)[Sources::kLines], int32_t width,
                  SaturatingOffset offset) {
  using Layout = LayoutOf<V>;
  constexpr int kLines = Sources::kLines;
  constexpr ptrdiff_t kBlockBytes = static_cast<ptrdiff_t>(V::kPixels) * Layout::kBytesPerPixel;
  static_assert(kBlockBytes % sizeof(typename V::Vec) == 0, "blocks keep the stores aligned");
  static_assert(kCacheLineBytes % sizeof(typename V::Vec) == 0, "cache lines align the vectors");
  const ByteDelta<V> bright{V::Set8(static_cast<char>(offset.add)),
                            V::Set8(static_cast<char>(offset.subtract))};
  uint8_t* at[kLines];
  bool streams = true;
  for (int i = 0; i < kLines; ++i) {
    at[i] = out[i];
    streams = streams && StartsCacheLine(out[i]);
  }
  int32_t x = 0;
  if (streams) {
    x = ConvertWholeBlocks<V, Layout, StreamingStores<V>>(
        sources, at, x, StreamedPixels(width, V::kPixels, Layout::kBytesPerPixel), bright);
  }
  x = ConvertWholeBlocks<V, Layout, OrdinaryStores<V>>(sources, at, x, width, bright);
  if (x < width) ConvertLineEnds<V, Layout>(sources, at, x, width, bright);
}

// A line converter (RgbLineConverter).
template <class V, template <class> class LayoutOf>
void ConvertLine(const uint8_t* luma, const uint8_t* u, const uint8_t* v, uint8_t* out,
                 int32_t width, SaturatingOffset offset) {
  uint8_t* const lines[1] = {out};
  ConvertLines<V, LayoutOf>(DirectLines<V, 1>{{luma}, u, v}, lines, width, offset);
}

// A pair converter (RgbPairConverter).
template <class V, template <class> class LayoutOf>
void ConvertPair(const uint8_t* lumaUpper, const uint8_t* lumaLower, const uint8_t* u,
                 const uint8_t* v, uint8_t* out0, uint8_t* out1, int32_t width,
                 SaturatingOffset offset) {
  uint8_t* const lines[2] = {out0, out1};
  ConvertLines<V, LayoutOf>(DirectLines<V, 2>{{lumaUpper, lumaLower}, u, v}, lines, width, offset);
}

// A deinterlacing pair converter (RgbDeintPairConverter): both lines of the
// pair, or the upper one alone, blended and converted block by block.
template <class V, template <class> class LayoutOf>
void ConvertDeintPair(const RgbDeintPair& pair, int32_t width, SaturatingOffset offset) {
  const BlendLines& a = pair.yUpper;
  const BlendLines& b = pair.yLower;
  if (HasLower(pair)) {
    uint8_t* const lines[2] = {pair.out0, pair.out1};
    ConvertLines<V, LayoutOf>(
        BlendedLines<V, 2>{{{a.above, a.self, a.below}, {b.above, b.self, b.below}},
                           {pair.u.above, pair.u.self, pair.u.below},
                           {pair.v.above, pair.v.self, pair.v.below}},
        lines, width, offset);
  } else {
    uint8_t* const lines[1] = {pair.out0};
    ConvertLines<V, LayoutOf>(BlendedLines<V, 1>{{{a.above, a.self, a.below}},
                                                 {pair.u.above, pair.u.self, pair.u.below},
                                                 {pair.v.above, pair.v.self, pair.v.below}},
                              lines, width, offset);
  }
}

}  // namespace wide
}  // namespace idsp

#endif  // IDSP_RGB_RGB_WIDE_KERNEL_H
