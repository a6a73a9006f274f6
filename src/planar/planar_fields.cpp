#include "planar/planar_fields.h"

#include "planar/planar_layout.h"
#include "planar/planar_rows.h"

namespace idsp {
namespace {

// One plane's two fields: its even lines, one after the other, then its odd
// lines. With an odd line count the last line is dropped and the destination
// line that would hold it is left as it is.
struct FieldPlane {
  uint8_t* dst;
  ptrdiff_t dstPitch;
  const uint8_t* src;
  ptrdiff_t srcPitch;
  int32_t width;
  int32_t fieldLines;

  PlaneRun TopField() const { return {dst, dstPitch, src, 2 * srcPitch, width, fieldLines}; }
  PlaneRun BottomField() const {
    return {dst + dstPitch * fieldLines, dstPitch, src + srcPitch, 2 * srcPitch, width,
            fieldLines};
  }
};

void CopyFields(const PlaneKernels& kernels, const FieldPlane& plane) {
  kernels.copy(plane.TopField());
  kernels.copy(plane.BottomField());
}

// The field walk, with the kernels of one instruction set. A luma field pair
// needs 2 lines and a chroma one 2 chroma rows, so luma is written from a
// height of 2 and chroma from 4; a negative height writes nothing.
void SeparatePlanarFields(const PlaneKernels& kernels, uint8_t* dst, int32_t dstStride,
                          const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                          int32_t srcStride, int32_t width, int32_t height, int32_t lumaOffset) {
  if (width <= 0 || height < 2) return;
  const PlanarDestination out = CopyLayout(dst, dstStride, height);
  const ptrdiff_t chromaStride = srcStride >> 1;
  const int32_t chromaWidth = width >> 1;
  const int32_t chromaFieldLines = height >> 2;

  const FieldPlane luma{out.luma, out.lumaPitch, srcY, srcStride, width, height >> 1};
  CopyBrightened(kernels, luma.TopField(), lumaOffset);
  CopyBrightened(kernels, luma.BottomField(), lumaOffset);
  CopyFields(kernels,
             {out.secondChroma, out.chromaPitch, srcU, chromaStride, chromaWidth, chromaFieldLines});
  CopyFields(kernels,
             {out.firstChroma, out.chromaPitch, srcV, chromaStride, chromaWidth, chromaFieldLines});
}

}  // namespace
}  // namespace idsp

CYv12FieldsConverter::CYv12FieldsConverter() { classId = idsp::kFormatYv12Fields; }

int32_t CYv12FieldsConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                      const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                      int32_t width, int32_t height, const ProcParams* params) {
  idsp::SeparatePlanarFields(idsp::kScalarPlaneKernels, dst, dstStride, srcY, srcU, srcV,
                             srcStride, width, height, params->lumaOffset);
  return 0;
}

CIyuvFieldsConverter::CIyuvFieldsConverter() { classId = idsp::kFormatLyuv; }

int32_t CIyuvFieldsConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                      const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                      int32_t width, int32_t height, const ProcParams* params) {
  return CYv12FieldsConverter::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width, height,
                                       params);
}

CYv12FieldsConverterMmx::CYv12FieldsConverterMmx() { classId = idsp::kFormatYv12Fields; }

int32_t CYv12FieldsConverterMmx::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                         const uint8_t* srcU, const uint8_t* srcV,
                                         int32_t srcStride, int32_t width, int32_t height,
                                         const ProcParams* params) {
  idsp::SeparatePlanarFields(Kernels(), dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                             params->lumaOffset);
  return 0;
}

CIyuvFieldsConverterMmx::CIyuvFieldsConverterMmx() { classId = idsp::kFormatLyuv; }

int32_t CIyuvFieldsConverterMmx::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                         const uint8_t* srcU, const uint8_t* srcV,
                                         int32_t srcStride, int32_t width, int32_t height,
                                         const ProcParams* params) {
  return CYv12FieldsConverterMmx::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width,
                                          height, params);
}

const idsp::PlaneKernels& CYv12FieldsConverterMmx::Kernels() const {
  return idsp::kMmxPlaneKernels;
}

const idsp::PlaneKernels& CYv12FieldsConverterSse2::Kernels() const {
  return idsp::kSse2PlaneKernels;
}
const idsp::PlaneKernels& CYv12FieldsConverterAvx2::Kernels() const {
  return idsp::kAvx2PlaneKernels;
}
const idsp::PlaneKernels& CIyuvFieldsConverterSse2::Kernels() const {
  return idsp::kSse2PlaneKernels;
}
const idsp::PlaneKernels& CIyuvFieldsConverterAvx2::Kernels() const {
  return idsp::kAvx2PlaneKernels;
}
