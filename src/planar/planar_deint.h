// Deinterlacing planar converters: every plane passes through a vertical
// 1-2-1 filter; the first and last line of a plane are copied. Process places
// the three planes and calls FilterPlane for each; the classes of the
// instruction sets differ only in their plane kernels (FilterPlane, and
// ConvertImage, which runs the same filter with the same kernels), the YV12
// and IYUV ones only in Process. ConvertImage also takes 4:2:2 and 4:4:4
// chroma (frame.siting): each chroma plane is deinterlaced at its own
// resolution with the filter luma has (without the brightness), then cut to
// the 4:2:0 samples of the output by the load step's rules, each 4:2:0 row
// from the two deinterlaced rows it covers (the deinterlaced frame is
// progressive). The rows go through a small block of the stack, a band at a
// time, so a converter allocates nothing and shares no scratch between the
// threads that call it.
#ifndef IDSP_PLANAR_PLANAR_DEINT_H
#define IDSP_PLANAR_PLANAR_DEINT_H

#include "planar/planar_converter.h"

// Output planes Y, V, U; scalar filter.
class CYv12DeintConverter : public CIdspConverter {
 public:
  CYv12DeintConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
  // Returns 0: nothing is allocated, so nothing can run out.
  int32_t ConvertImage(const idsp::Frame& frame) override;

  // Filters one plane of planeWidth samples and planeHeight lines from
  // srcPlane into dstPlane, brightened by params->lumaOffset. Returns 0.
  virtual int32_t FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride, const uint8_t* srcPlane,
                              int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                              const ProcParams* params);

 protected:
  // The filter with the kernels of an instruction set.
  static int32_t FilterPlaneWith(const idsp::PlaneKernels& kernels, uint8_t* dstPlane,
                                 int32_t dstPlaneStride, const uint8_t* srcPlane,
                                 int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                                 const ProcParams* params);
  // ConvertImage with the kernels of an instruction set.
  static int32_t ConvertImageWith(const idsp::PlaneKernels& kernels, const idsp::Frame& frame);
};

// Output planes Y, V, U; MMX filter.
class CYv12DeintConverterMmx
    : public idsp::WidenFilterPlane<CYv12DeintConverter, idsp::kMmxPlaneKernels> {};

// Output planes Y, U, V; scalar filter.
class CIyuvDeintConverter : public idsp::UvSwapped<CYv12DeintConverter, idsp::kClassIyuvDeint> {};

// Output planes Y, U, V; MMX filter.
class CIyuvDeintConverterMmx
    : public idsp::WidenFilterPlane<idsp::UvSwapped<CYv12DeintConverter, idsp::kClassIyuvDeint>,
                                    idsp::kMmxPlaneKernels> {};

#endif  // IDSP_PLANAR_PLANAR_DEINT_H
