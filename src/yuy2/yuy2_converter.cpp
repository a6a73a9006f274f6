/*
 * Packs planar Y, U and V frames into YUY2, once with plain code and once with MMX. Each Process
 * bundles its pointers, strides and size into a frame description, then hands that to one packing
 * call with the brightness offset and interlace flag.
 */
#include "yuy2/yuy2_converter.h"

#include "yuy2/yuy2_rows.h"

CYuy2Converter::CYuy2Converter() { classId = idsp::kFormatYuy2; }

int32_t CYuy2Converter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                int32_t width, int32_t height, const ProcParams* params) {
  // params must not be null; any nonzero interlaced value, 2 as much as 1, arrives as true.
  idsp::PackYuy2Frame(
      idsp::DescribeFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height),
      params->lumaOffset, params->interlaced != 0);
  return 0;
}

CYuy2ConverterMmx::CYuy2ConverterMmx() { classId = idsp::kFormatYuy2; }

int32_t CYuy2ConverterMmx::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                   const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                   int32_t width, int32_t height, const ProcParams* params) {
  idsp::PackYuy2FrameMmx(
      idsp::DescribeFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height),
      params->lumaOffset, params->interlaced != 0);
  return 0;
}
