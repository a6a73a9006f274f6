// YUY2 converters: a 4:2:0 frame packed into one plane of Y0 U Y1 V pixel
// pairs, plain (chroma rows repeated) and deinterlacing (a vertical 1-2-1
// blend of every interior line).
#ifndef IDSP_YUY2_YUY2_CONVERTER_H
#define IDSP_YUY2_YUY2_CONVERTER_H

#include "core/converter.h"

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

#endif  // IDSP_YUY2_YUY2_CONVERTER_H
