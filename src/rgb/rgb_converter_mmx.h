// The MMX RGB converters: one frame loop for all four layouts, eight pixels of
// a line per PackPixels call. Against the scalar converters the channels are
// floored instead of rounded and the fourth byte of a 32-bit pixel is written
// as 0; brightness, chroma siting and the extent written are the same.
#ifndef IDSP_RGB_RGB_CONVERTER_MMX_H
#define IDSP_RGB_RGB_CONVERTER_MMX_H

#include "core/converter_templates.h"
#include "rgb/rgb_pack_mmx.h"
#include "rgb/rgb_simd.h"

// The plain walk with the MMX kernels: line pairs as in the scalar loop;
// whole runs of 16 pixels converted in place, the last partial run staged
// through a local block so that only the frame's own pixels are read and
// written.
class CRgbConverterMmx : public idsp::WidenConvertFrame<CRgbSimdConverter, idsp::kMmxRgb> {
 public:
  using WidenConvertFrame::WidenConvertFrame;
};

namespace idsp {

// A class of one layout: the frame loop above with the layout's packer.
template <PixelPacker* kPack, const FormatDescriptor& kOutput>
class RgbConverterMmx : public CRgbConverterMmx {
 public:
  RgbConverterMmx() : CRgbConverterMmx(kOutput, kOutput.code) {}
  void PackPixels(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                  const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                  const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                  uint8_t* out) override {
    kPack(luma, blueLo, redLo, greenULo, greenVLo, blueHi, redHi, greenUHi, greenVHi, out);
  }
};

}  // namespace idsp

#endif  // IDSP_RGB_RGB_CONVERTER_MMX_H
