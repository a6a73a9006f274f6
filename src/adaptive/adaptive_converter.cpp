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

// The I420 planes of one band, each line starting on a cache line. Every
// call has its own, so that one converter serves several threads at once.
class BandBuffer {
 public:
  explicit BandBuffer(int32_t width)
      : lumaPitch(AlignedPitch(width)),
        chromaPitch(AlignedPitch((width + 1) / 2)),
        memory(new (std::nothrow) uint8_t[static_cast<size_t>(
            kBandLines * lumaPitch + kBandLines * chromaPitch + kBandAlignment)]) {}

  bool Allocated() const { return memory != nullptr; }

  FieldBand Planes() const {
    const uintptr_t address = reinterpret_cast<uintptr_t>(memory.get());
    uint8_t* y = memory.get() + (-address & (kBandAlignment - 1));
    uint8_t* u = y + kBandLines * lumaPitch;
    uint8_t* v = u + kBandLines / 2 * chromaPitch;
    return {{y, lumaPitch}, {u, chromaPitch}, {v, chromaPitch}};
  }

 private:
  ptrdiff_t lumaPitch;
  ptrdiff_t chromaPitch;
  std::unique_ptr<uint8_t[]> memory;
};

// A destination plane from its line `line` on; a plane the output does not
// have stays absent.
DestinationPlane FromLine(const DestinationPlane& plane, int32_t line) {
  return plane.data != nullptr ? DestinationPlane{LineOf(plane, line), plane.pitch} : plane;
}

// Lines [first, first + lines) of frame, their source the deinterlaced band:
// progressive from now on.
Frame BandFrame(const Frame& frame, const FieldBand& band, int32_t first, int32_t lines) {
  Frame part = frame;
  part.y = {band.y.data, band.y.pitch};
  part.u = {band.u.data, band.u.pitch};
  part.v = {band.v.data, band.v.pitch};
  part.luma = FromLine(frame.luma, first);
  part.uDestination = FromLine(frame.uDestination, first / 2);
  part.vDestination = FromLine(frame.vDestination, first / 2);
  part.height = lines;
  part.interlaced = false;
  return part;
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

void AdaptiveConverter::Adopt(CIdspConverter* plainConverter, const ImageConverter& plainImage) {
  plain = plainImage;
  plain.converter = plainConverter;
}

template <class ConvertBand>
int32_t AdaptiveConverter::Walk(const Frame& frame, const FieldChoice& choice,
                                ConvertBand convertBand) const {
  if (frame.width <= 0 || frame.height <= 0) return 0;
  const BandBuffer buffer(frame.width);
  if (!buffer.Allocated()) return E_OUTOFMEMORY;
  const FieldBand band = buffer.Planes();
  const FieldPlanes current{frame.y, frame.u, frame.v};
  const FieldSource source{choice.previous, &current,           choice.next, frame.width,
                           frame.height,    choice.topFieldFirst, choice.field};
  for (int32_t first = 0; first < frame.height; first += kBandLines) {
    const int32_t lines = std::min(kBandLines, frame.height - first);
    kernel(source, first, lines, band);
    convertBand(BandFrame(frame, band, first, lines));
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
    DeinterlaceInto(frame, choice);
    return 0;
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
  const FieldSource source{choice.previous, &current,           choice.next, frame.width,
                           frame.height,    choice.topFieldFirst, choice.field};
  const auto streams = [](const DestinationPlane& plane) {
    return StartsCacheLine(plane.data) && plane.pitch % kCacheLineBytes == 0;
  };
  const int64_t outputBytes = int64_t{frame.width} * frame.height * 3 / 2;
  const bool streaming = StreamsPastCache(outputBytes) && streams(frame.luma) &&
                         streams(frame.uDestination) && streams(frame.vDestination);
  kernel(source, 0, frame.height,
         {frame.luma, frame.uDestination, frame.vDestination, frame.lumaOffset, streaming});
}

}  // namespace idsp
