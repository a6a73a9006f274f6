// The shapes of the concrete classes. A class that runs one walk over the
// whole frame is a WalkConverter. "A wider class is the narrower class with
// other kernels": Widen* is the one way a class of a wider instruction set is
// made from the class whose output it
// reproduces byte for byte. Each family widens one agreed slot: Process
// (planar copy, fields, YUY2), FilterPlane (deinterlacing planar) or
// ConvertFrame (RGB); the base runs its own walk with the kernel table it is
// given, through a non-virtual ProcessWith / FilterPlaneWith /
// ConvertFrameWith, and everything else (class ID, plane order, the slots
// the walk calls) stays the base's. ConvertImage, which takes a frame the
// caller describes, is widened beside Process and ConvertFrame through
// ConvertImageWith, the deinterlacing planar classes' beside FilterPlane.
#ifndef IDSP_CORE_CONVERTER_TEMPLATES_H
#define IDSP_CORE_CONVERTER_TEMPLATES_H

#include <stdint.h>

#include "core/converter.h"
#include "core/frame.h"

namespace idsp {

// Process describes the frame in kLayout and runs kWalk over it with the
// kernel table of the class's instruction set; the class ID is kClassId.
template <auto kWalk, const auto& kKernels, const OutputLayout& kLayout, uint32_t kClassId>
class WalkConverter : public CIdspConverter {
 public:
  WalkConverter() { classId = kClassId; }
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override {
    return ProcessWith(kKernels, dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                       params);
  }
  int32_t ConvertImage(const Frame& frame) override { return ConvertImageWith(kKernels, frame); }

 protected:
  template <class Kernels>
  static int32_t ConvertImageWith(const Kernels& kernels, const Frame& frame) {
    kWalk(kernels, frame);
    return 0;
  }
  template <class Kernels>
  static int32_t ProcessWith(const Kernels& kernels, uint8_t* dst, int32_t dstStride,
                             const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                             int32_t srcStride, int32_t width, int32_t height,
                             const ProcParams* params) {
    kWalk(kernels, DescribeFrame(kLayout, dst, dstStride, srcY, srcU, srcV, srcStride, width,
                                 height, params));
    return 0;
  }
};

template <class Base, const auto& kKernels>
class WidenProcess : public Base {
 public:
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override {
    return Base::ProcessWith(kKernels, dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                             params);
  }
  int32_t ConvertImage(const Frame& frame) override {
    return Base::ConvertImageWith(kKernels, frame);
  }
};

template <class Base, const auto& kKernels>
class WidenFilterPlane : public Base {
 public:
  int32_t FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride, const uint8_t* srcPlane,
                      int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                      const ProcParams* params) override {
    return Base::FilterPlaneWith(kKernels, dstPlane, dstPlaneStride, srcPlane, srcPlaneStride,
                                 planeWidth, planeHeight, params);
  }
  int32_t ConvertImage(const Frame& frame) override {
    return Base::ConvertImageWith(kKernels, frame);
  }
};

template <class Base, const auto& kKernels>
class WidenConvertFrame : public Base {
 public:
  using Base::Base;
  int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                       const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                       int32_t bitsPerPixel, const ProcParams* params) override {
    return Base::ConvertFrameWith(kKernels, dst, dstStride, srcY, srcU, srcV, srcStride, width,
                                  height, bitsPerPixel, params);
  }
  int32_t ConvertImage(const Frame& frame) override {
    return Base::ConvertImageWith(kKernels, frame);
  }
};

}  // namespace idsp

#endif  // IDSP_CORE_CONVERTER_TEMPLATES_H
