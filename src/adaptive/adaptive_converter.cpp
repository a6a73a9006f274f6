#include "adaptive/adaptive_converter.h"

#include <stddef.h>

#include <algorithm>
#include <memory>
#include <new>

#include "core/streaming.h"

namespace idsp {
namespace {

// Luma lines of a band: even, so that every band but the last holds whole
// chroma rows. At 1080p (AVX2, RGB32, RGB24, YUY2, IYUV) with the first,
// interpolating kernel 16 lines took 0.88-0.93 of the time of 8 on frames
// out of the cache and about the same in it (planar and YUY2 in the cache up
// to 1.09), 2 and 4 lines up to 1.13; with the motion-adaptive kernels 4, 8
// and 32 lines came within the noise of 16. The band buffer is then 46 KB
// at 1080p, 92 KB at 3840 pixels.
constexpr int32_t kBandLines = 16;

constexpr ptrdiff_t kBandAlignment = 64;

ptrdiff_t AlignedPitch(int32_t samples) {
  return (static_cast<ptrdiff_t>(samples) + kBandAlignment - 1) & -kBandAlignment;
}

// The planes of one band, each line starting on a cache line: luma where the
// band has its own (planar output from 4:2:2 and 4:4:4 deinterlaces luma
// straight into the destination), U and V at the source's siting, and where
// the output takes a coarser siting, U and V cut down to it. Every call has
// its own, so that one converter serves several threads at once.
class BandBuffer {
 public:
  BandBuffer(int32_t width, bool withLuma, ChromaSiting siting, ChromaSiting cutSiting)
      : lumaPitch(withLuma ? AlignedPitch(width) : 0),
        chromaPitch(AlignedPitch(ChromaColumns(siting, width))),
        chromaRows(ChromaRows(siting, kBandLines)),
        cutPitch(cutSiting != siting ? AlignedPitch(ChromaColumns(cutSiting, width)) : 0),
        cutRows(ChromaRows(cutSiting, kBandLines)),
        memory(new (std::nothrow) uint8_t[static_cast<size_t>(
            kBandLines * lumaPitch + 2 * (chromaRows * chromaPitch + cutRows * cutPitch) +
            kBandAlignment)]) {}

  bool Allocated() const { return memory != nullptr; }

  // The deinterlaced band (luma null where the band has none).
  FieldBand Planes() const {
    uint8_t* y = Start();
    uint8_t* u = y + kBandLines * lumaPitch;
    uint8_t* v = u + chromaRows * chromaPitch;
    return {{lumaPitch != 0 ? y : nullptr, lumaPitch}, {u, chromaPitch}, {v, chromaPitch}};
  }
  // U and V cut down to the output's siting.
  DestinationPlane CutU() const { return {Start() + CutOffset(), cutPitch}; }
  DestinationPlane CutV() const { return {Start() + CutOffset() + cutRows * cutPitch, cutPitch}; }

 private:
  uint8_t* Start() const {
    const uintptr_t address = reinterpret_cast<uintptr_t>(memory.get());
    return memory.get() + (-address & (kBandAlignment - 1));
  }
  ptrdiff_t CutOffset() const { return kBandLines * lumaPitch + 2 * chromaRows * chromaPitch; }

  ptrdiff_t lumaPitch;
  ptrdiff_t chromaPitch;
  int32_t chromaRows;
  ptrdiff_t cutPitch;
  int32_t cutRows;
  std::unique_ptr<uint8_t[]> memory;
};

// A destination plane from its line `line` on; a plane the output does not
// have stays absent.
DestinationPlane FromLine(const DestinationPlane& plane, int32_t line) {
  return plane.data != nullptr ? DestinationPlane{LineOf(plane, line), plane.pitch} : plane;
}

SourcePlane Readable(const DestinationPlane& plane) { return {plane.data, plane.pitch}; }

// One chroma plane of a progressive band of `lines` lines of width pixels,
// at siting, cut down to cutSiting into out by the load step's rules: a
// 4:2:0 row from lines 2r and 2r + 1 (a last line of an odd count alone),
// a 4:2:2 sample from its pixel pair (a last column of an odd width alone).
// Bands start on even lines, so their pairs of lines are the frame's.
void CutChroma(const SourceLoadKernels& kernels, ChromaSiting siting, ChromaSiting cutSiting,
               const SourcePlane& in, int32_t width, int32_t lines, const DestinationPlane& out) {
  for (int32_t row = 0; row < ChromaRows(cutSiting, lines); ++row) {
    uint8_t* const to = LineOf(out, row);
    if (cutSiting == ChromaSiting::k422) {
      kernels.averagePairs(LineOf(in, row), to, width);
      continue;
    }
    const uint8_t* const first = LineOf(in, 2 * row);
    const uint8_t* const second = LineOf(in, 2 * row + 1 < lines ? 2 * row + 1 : 2 * row);
    if (siting == ChromaSiting::k422) {
      kernels.averageRows(first, second, to, ChromaColumns(siting, width));
    } else {
      kernels.averageQuads(first, second, to, width);
    }
  }
}

// Lines [first, first + lines) of frame, their source the deinterlaced band
// (its chroma at siting): progressive from now on.
Frame BandFrame(const Frame& frame, const FieldBand& band, ChromaSiting siting, int32_t first,
                int32_t lines) {
  Frame part = frame;
  part.y = Readable(band.y);
  part.u = Readable(band.u);
  part.v = Readable(band.v);
  part.luma = FromLine(frame.luma, first);
  part.uDestination = FromLine(frame.uDestination, first / 2);
  part.vDestination = FromLine(frame.vDestination, first / 2);
  part.height = lines;
  part.interlaced = false;
  part.siting = siting;
  return part;
}

FieldSource SourceOf(const Frame& frame, const FieldPlanes& current, const FieldChoice& choice) {
  return {choice.previous,      &current,     choice.next, frame.width, frame.height,
          choice.topFieldFirst, choice.field, frame.siting};
}

}  // namespace

OutputLayout ProcessLayoutOf(const FormatDescriptor& output) {
  if (IsPlanar(output.layout)) {
    return {DestinationLayout::kPlanar, output.layout == PixelLayout::kPlanarYvu, 1};
  }
  return {DestinationLayout::kPacked, false, PackedBytesPerPixel(output)};
}

AdaptiveConverter::AdaptiveConverter(FieldBandKernel bandKernel, uint32_t adaptiveClassId)
    : kernel(bandKernel) {
  classId = adaptiveClassId;
}

AdaptiveConverter::~AdaptiveConverter() { delete plain.converter; }

void AdaptiveConverter::Adopt(CIdspConverter* plainConverter, const ImageConverter& plainImage,
                              const SourceLoadKernels& loadKernels) {
  plain = plainImage;
  plain.converter = plainConverter;
  cutKernels = &loadKernels;
}

ChromaSiting AdaptiveConverter::PlainSitingOf(ChromaSiting siting) const {
  LoadTarget target{siting, false};
  if (!LoadTargetOf(plain, false, siting, false, &target)) return siting;
  return target.siting;
}

template <class ConvertBand>
int32_t AdaptiveConverter::Walk(const Frame& frame, const FieldChoice& choice,
                                ConvertBand convertBand) const {
  if (frame.width <= 0 || frame.height <= 0) return 0;
  const ChromaSiting bandSiting = PlainSitingOf(frame.siting);
  const BandBuffer buffer(frame.width, true, frame.siting, bandSiting);
  if (!buffer.Allocated()) return E_OUTOFMEMORY;
  const FieldBand band = buffer.Planes();
  FieldBand converted = band;
  if (bandSiting != frame.siting) {
    converted.u = buffer.CutU();
    converted.v = buffer.CutV();
  }
  const FieldPlanes current{frame.y, frame.u, frame.v};
  const FieldSource source = SourceOf(frame, current, choice);
  for (int32_t first = 0; first < frame.height; first += kBandLines) {
    const int32_t lines = std::min(kBandLines, frame.height - first);
    kernel(source, first, lines, band);
    if (bandSiting != frame.siting) {
      CutChroma(*cutKernels, frame.siting, bandSiting, Readable(band.u), frame.width, lines,
                converted.u);
      CutChroma(*cutKernels, frame.siting, bandSiting, Readable(band.v), frame.width, lines,
                converted.v);
    }
    convertBand(BandFrame(frame, converted, bandSiting, first, lines));
  }
  return 0;
}

int32_t AdaptiveConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                   const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                   int32_t width, int32_t height, const ProcParams* params) {
  return ConvertImage(DescribeFrame(ProcessLayoutOf(*plain.output), dst, dstStride, srcY, srcU,
                                    srcV, srcStride, width, height, params));
}

int32_t AdaptiveConverter::ConvertImage(const Frame& frame) {
  CIdspConverter& converter = *plain.converter;
  return Walk(frame, kLoneFrame, [&converter](const Frame& band) { converter.ConvertImage(band); });
}

int32_t AdaptiveConverter::ConvertFields(const Frame& frame, const FieldChoice& choice) const {
  if (IsPlanar(plain.output->layout)) {
    if (frame.siting == ChromaSiting::k420) {
      DeinterlaceInto(frame, choice);
      return 0;
    }
    return DeinterlaceAndCut(frame, choice);
  }
  const ImageConverter& image = plain;
  return Walk(frame, choice, [&image](const Frame& band) { ConvertWholeFrame(image, band); });
}

// The whole planar frame of the image API is the deinterlaced frame itself,
// every chroma sample included, its luma brightened as the plain converter
// brightens it: the kernel writes it into the destination planes in one
// pass, brightening at its stores, with no band buffer between; past the
// cache (the plain converters' rule) and on rows that start on cache lines,
// with streaming stores where the kernel has them.
void AdaptiveConverter::DeinterlaceInto(const Frame& frame, const FieldChoice& choice) const {
  if (frame.width <= 0 || frame.height <= 0) return;
  const FieldPlanes current{frame.y, frame.u, frame.v};
  const FieldSource source = SourceOf(frame, current, choice);
  const auto streams = [](const DestinationPlane& plane) {
    return StartsCacheLine(plane.data) && plane.pitch % kCacheLineBytes == 0;
  };
  const int64_t outputBytes = int64_t{frame.width} * frame.height * 3 / 2;
  const bool streaming = StreamsPastCache(outputBytes) && streams(frame.luma) &&
                         streams(frame.uDestination) && streams(frame.vDestination);
  kernel(source, 0, frame.height,
         {frame.luma, frame.uDestination, frame.vDestination, frame.lumaOffset, streaming});
}

// Planar output from 4:2:2 or 4:4:4: a band at a time, the kernel writes the
// luma, brightened, straight into the destination and the chroma at the
// source's siting into the band buffer, which is then cut down to the 4:2:0
// rows of the destination. Without streaming stores: they would send the
// band buffer's rows past the cache just before they are read again.
int32_t AdaptiveConverter::DeinterlaceAndCut(const Frame& frame, const FieldChoice& choice) const {
  if (frame.width <= 0 || frame.height <= 0) return 0;
  const BandBuffer buffer(frame.width, false, frame.siting, ChromaSiting::k420);
  if (!buffer.Allocated()) return E_OUTOFMEMORY;
  const FieldBand chroma = buffer.Planes();
  const FieldPlanes current{frame.y, frame.u, frame.v};
  const FieldSource source = SourceOf(frame, current, choice);
  for (int32_t first = 0; first < frame.height; first += kBandLines) {
    const int32_t lines = std::min(kBandLines, frame.height - first);
    kernel(source, first, lines,
           {FromLine(frame.luma, first), chroma.u, chroma.v, frame.lumaOffset, false});
    CutChroma(*cutKernels, frame.siting, ChromaSiting::k420, Readable(chroma.u), frame.width, lines,
              FromLine(frame.uDestination, first / 2));
    CutChroma(*cutKernels, frame.siting, ChromaSiting::k420, Readable(chroma.v), frame.width, lines,
              FromLine(frame.vDestination, first / 2));
  }
  return 0;
}

}  // namespace idsp
