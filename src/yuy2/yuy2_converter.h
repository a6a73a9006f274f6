// YUY2 converters: a 4:2:0 frame packed into one plane of Y0 U Y1 V pixel
// pairs, plain (chroma rows repeated) and deinterlacing (a vertical 1-2-1
// blend of every interior line).
#ifndef IDSP_YUY2_YUY2_CONVERTER_H
#define IDSP_YUY2_YUY2_CONVERTER_H

#include "core/converter.h"
#include "yuy2/yuy2_rows.h"

class CYuy2Converter : public CIdspConverter {
 public:
  CYuy2Converter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

class CYuy2ConverterMmx : public CIdspConverter {
 public:
  CYuy2ConverterMmx();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

class CYuy2DeintConverter : public CIdspConverter {
 public:
  CYuy2DeintConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

class CYuy2DeintConverterSse : public CIdspConverter {
 public:
  CYuy2DeintConverterSse();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

namespace idsp {

// The classes of the wide instruction sets: the class each widens, with the
// frame conversion of its own set (the same arithmetic on wider blocks).
template <class Widened, void (*kPack)(const Yuy2Frame& frame, int32_t lumaOffset, bool interlaced)>
class WideYuy2Converter : public Widened {
 public:
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override {
    kPack(DescribeFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height),
          params->lumaOffset, params->interlaced != 0);
    return 0;
  }
};

// The interlace flag makes no difference: blending merges the two fields.
template <class Widened, void (*kDeinterlace)(const Yuy2Frame& frame, int32_t lumaOffset)>
class WideYuy2DeintConverter : public Widened {
 public:
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override {
    kDeinterlace(DescribeFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height),
                 params->lumaOffset);
    return 0;
  }
};

}  // namespace idsp

class CYuy2ConverterSse2
    : public idsp::WideYuy2Converter<CYuy2ConverterMmx, &idsp::PackYuy2FrameSse2> {};
class CYuy2ConverterAvx2
    : public idsp::WideYuy2Converter<CYuy2ConverterMmx, &idsp::PackYuy2FrameAvx2> {};
class CYuy2DeintConverterSse2
    : public idsp::WideYuy2DeintConverter<CYuy2DeintConverterSse, &idsp::DeinterlaceYuy2FrameSse2> {
};
class CYuy2DeintConverterAvx2
    : public idsp::WideYuy2DeintConverter<CYuy2DeintConverterSse, &idsp::DeinterlaceYuy2FrameAvx2> {
};

#endif  // IDSP_YUY2_YUY2_CONVERTER_H
