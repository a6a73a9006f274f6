// Field-separating planar converters: in every plane the even source lines
// (the top field) come first and the odd ones (the bottom field) follow.
#ifndef IDSP_PLANAR_PLANAR_FIELDS_H
#define IDSP_PLANAR_PLANAR_FIELDS_H

#include "core/converter.h"

namespace idsp {
struct PlaneKernels;
}

// Output planes Y, V, U.
class CYv12FieldsConverter : public CIdspConverter {
 public:
  CYv12FieldsConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

// Output planes Y, U, V.
class CIyuvFieldsConverter : public CYv12FieldsConverter {
 public:
  CIyuvFieldsConverter();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

// The SIMD classes of one plane order differ only in their kernels.
class CYv12FieldsConverterMmx : public CIdspConverter {
 public:
  CYv12FieldsConverterMmx();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;

 protected:
  virtual const idsp::PlaneKernels& Kernels() const;
};

class CIyuvFieldsConverterMmx : public CYv12FieldsConverterMmx {
 public:
  CIyuvFieldsConverterMmx();
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
};

class CYv12FieldsConverterSse2 : public CYv12FieldsConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

class CYv12FieldsConverterAvx2 : public CYv12FieldsConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

class CIyuvFieldsConverterSse2 : public CIyuvFieldsConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

class CIyuvFieldsConverterAvx2 : public CIyuvFieldsConverterMmx {
 protected:
  const idsp::PlaneKernels& Kernels() const override;
};

#endif  // IDSP_PLANAR_PLANAR_FIELDS_H
