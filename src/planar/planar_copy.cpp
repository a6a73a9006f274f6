#include "planar/planar_copy.h"

#include "planar/planar_layout.h"
#include "planar/planar_rows.h"

namespace idsp {

// The plane copy, with the kernels of one instruction set. Only (height >> 1)
// chroma rows of (width >> 1) samples are copied: the last row and column of a
// frame of odd size are not.
void CopyPlanarFrame(const PlaneKernels& kernels, uint8_t* dst, int32_t dstStride,
                     const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                     int32_t srcStride, int32_t width, int32_t height, int32_t lumaOffset) {
  if (width <= 0 || height <= 0) return;
  const PlanarDestination out = CopyLayout(dst, dstStride, height);
  const ptrdiff_t chromaStride = srcStride >> 1;
  const int32_t chromaWidth = width >> 1;
  const int32_t chromaHeight = height >> 1;

  CopyBrightened(kernels, {out.luma, out.lumaPitch, srcY, srcStride, width, height}, lumaOffset);
  kernels.copy({out.secondChroma, out.chromaPitch, srcU, chromaStride, chromaWidth, chromaHeight});
  kernels.copy({out.firstChroma, out.chromaPitch, srcV, chromaStride, chromaWidth, chromaHeight});
}

}  // namespace idsp

CYv12Converter::CYv12Converter() { classId = idsp::kFormatYv12; }

int32_t CYv12Converter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                int32_t width, int32_t height, const ProcParams* params) {
  idsp::CopyPlanarFrame(idsp::kScalarPlaneKernels, dst, dstStride, srcY, srcU, srcV, srcStride,
                        width, height, params->lumaOffset);
  return 0;
}

CIyuvConverter::CIyuvConverter() { classId = idsp::kFormatIyuv; }

int32_t CIyuvConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                int32_t width, int32_t height, const ProcParams* params) {
  return CYv12Converter::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width, height,
                                 params);
}

CYv12ConverterMmx::CYv12ConverterMmx() { classId = idsp::kFormatYv12; }

int32_t CYv12ConverterMmx::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                   const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                   int32_t width, int32_t height, const ProcParams* params) {
  idsp::CopyPlanarFrame(Kernels(), dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                        params->lumaOffset);
  return 0;
}

CIyuvConverterMmx::CIyuvConverterMmx() { classId = idsp::kFormatIyuv; }

int32_t CIyuvConverterMmx::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                   const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                   int32_t width, int32_t height, const ProcParams* params) {
  return CYv12ConverterMmx::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width, height,
                                    params);
}

const idsp::PlaneKernels& CYv12ConverterMmx::Kernels() const { return idsp::kMmxPlaneKernels; }

const idsp::PlaneKernels& CYv12ConverterSse2::Kernels() const { return idsp::kSse2PlaneKernels; }
const idsp::PlaneKernels& CYv12ConverterAvx2::Kernels() const { return idsp::kAvx2PlaneKernels; }
const idsp::PlaneKernels& CIyuvConverterSse2::Kernels() const { return idsp::kSse2PlaneKernels; }
const idsp::PlaneKernels& CIyuvConverterAvx2::Kernels() const { return idsp::kAvx2PlaneKernels; }
