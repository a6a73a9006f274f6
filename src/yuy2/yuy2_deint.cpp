/*
 * Deinterlaces planar frames into YUY2 through a plain and an SSE walk, each given a frame
 * description and the brightness offset. Both constructors set the same classId, so it cannot tell
 * the two apart.
 */
#include "yuy2/yuy2_converter.h"
#include "yuy2/yuy2_rows.h"

CYuy2DeintConverter::CYuy2DeintConverter() { classId = idsp::kClassYuy2Deint; }

// The interlace flag makes no difference: blending merges the two fields.
int32_t CYuy2DeintConverter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                     const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                                     int32_t width, int32_t height, const ProcParams* params) {
  idsp::DeinterlaceYuy2Frame(
      idsp::DescribeFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height),
      params->lumaOffset);
  return 0;
}

CYuy2DeintConverterSse::CYuy2DeintConverterSse() { classId = idsp::kClassYuy2Deint; }

int32_t CYuy2DeintConverterSse::Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                                        const uint8_t* srcU, const uint8_t* srcV,
                                        int32_t srcStride, int32_t width, int32_t height,
                                        const ProcParams* params) {
  // The result may differ by one from the plain class: with offset 0 and samples 0, 0, 1 down a
  // column, nested rounding averages give 1, while (0 + 0 + 1 + 2) >> 2 gives 0.
  idsp::DeinterlaceYuy2FrameSse(
      idsp::DescribeFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height),
      params->lumaOffset);
  return 0;
}
