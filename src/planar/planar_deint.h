// Deinterlacing planar converters: every plane passes through a vertical
// 1-2-1 filter; the first and last line of a plane are copied. Process places
// the three planes and calls FilterPlane for each; the scalar and MMX classes
// differ only in FilterPlane, the YV12 and IYUV ones only in Process.
#ifndef IDSP_PLANAR_PLANAR_DEINT_H
#define IDSP_PLANAR_PLANAR_DEINT_H

#include "core/converter.h"
#include "planar/planar_deint_rows.h"

// Output planes Y, V, U; scalar filter.
class CYv12DeintConverter : public CIdspConverter {
 public:
  CYv12DeintConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;

  // Filters one plane of planeWidth samples and planeHeight lines from
  // srcPlane into dstPlane, brightened by params->lumaOffset. Returns 0.
  virtual int32_t FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride, const uint8_t* srcPlane,
                              int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                              const ProcParams* params);
};

// Output planes Y, V, U; MMX filter.
class CYv12DeintConverterMmx : public CYv12DeintConverter {
 public:
  CYv12DeintConverterMmx();
  int32_t FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride, const uint8_t* srcPlane,
                      int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                      const ProcParams* params) override;
};

// Output planes Y, U, V; scalar filter.
class CIyuvDeintConverter : public CYv12DeintConverter {
 public:
  CIyuvDeintConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

// Output planes Y, U, V; MMX filter.
class CIyuvDeintConverterMmx : public CYv12DeintConverter {
 public:
  CIyuvDeintConverterMmx();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
  int32_t FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride, const uint8_t* srcPlane,
                      int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                      const ProcParams* params) override;
};

namespace idsp {

// A class of a wide instruction set: the MMX class it widens, with the filter
// of its own set (the same arithmetic on wider blocks).
template <class Widened, void (*kFilter)(const PlaneRun& plane, int32_t lumaOffset)>
class WideDeintConverter : public Widened {
 public:
  int32_t FilterPlane(uint8_t* dstPlane, int32_t dstPlaneStride, const uint8_t* srcPlane,
                      int32_t srcPlaneStride, int32_t planeWidth, int32_t planeHeight,
                      const ProcParams* params) override {
    kFilter({dstPlane, dstPlaneStride, srcPlane, srcPlaneStride, planeWidth, planeHeight},
            params->lumaOffset);
    return 0;
  }
};

}  // namespace idsp

class CYv12DeintConverterSse2
    : public idsp::WideDeintConverter<CYv12DeintConverterMmx, &idsp::DeinterlacePlaneSse2> {};
class CYv12DeintConverterAvx2
    : public idsp::WideDeintConverter<CYv12DeintConverterMmx, &idsp::DeinterlacePlaneAvx2> {};
class CIyuvDeintConverterSse2
    : public idsp::WideDeintConverter<CIyuvDeintConverterMmx, &idsp::DeinterlacePlaneSse2> {};
class CIyuvDeintConverterAvx2
    : public idsp::WideDeintConverter<CIyuvDeintConverterMmx, &idsp::DeinterlacePlaneAvx2> {};

#endif  // IDSP_PLANAR_PLANAR_DEINT_H
