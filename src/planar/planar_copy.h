// Planar copy converters: luma line for line with brightness, chroma copied.
#ifndef IDSP_PLANAR_PLANAR_COPY_H
#define IDSP_PLANAR_PLANAR_COPY_H

#include "core/converter.h"

namespace idsp {
struct PlaneKernels;
}

// Output planes Y, V, U.
class CYv12Converter : public CIdspConverter {
 public:
  CYv12Converter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

// Output planes Y, U, V.
class CIyuvConverter : public CYv12Converter {
 public:
  CIyuvConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

// The SIMD classes of one plane order differ only in their kernels.
class CYv12ConverterMmx : public CIdspConverter {
 public:
  CYv12ConverterMmx();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;

 protected:
  virtual const idsp::PlaneKernels& Kernels() const;
};

class CIyuvConverterMmx : public CYv12ConverterMmx {
 public:
  CIyuvConverterMmx();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

class CYv12ConverterSse2 : public CYv12ConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

class CYv12ConverterAvx2 : public CYv12ConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

class CIyuvConverterSse2 : public CIyuvConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

class CIyuvConverterAvx2 : public CIyuvConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

#endif  // IDSP_PLANAR_PLANAR_COPY_H
