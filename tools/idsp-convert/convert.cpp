#include "convert.h"

#include "idsp/idsp.h"

namespace idsp_tool {

int32_t Converter::Create(const OutputFormat& format, bool deinterlace, int32_t isaCeiling) {
  idsp_destroy(handle_);
  handle_ = nullptr;
  format_ = &format;
  return idsp_create(format.code, deinterlace ? IDSP_MODE_DEINTERLACE : 0, isaCeiling, &handle_);
}

int32_t Converter::Convert(const Frame& frame, const idsp_params& params,
                           OutputBuffer* output) const {
  const uint32_t id = classId();
  // The deinterlacing planar classes place the second chroma plane at
  // (stride >> 1) x (height >> 1) after the first.
  PrepareOutput(*format_, frame.width(), frame.height(),
                id == idsp::kClassYv12Deint || id == idsp::kClassIyuvDeint, output);
  return idsp_process(handle_, output->bytes.data(), output->stride, frame.Y(), frame.U(),
                      frame.V(), frame.pitch(), frame.width(), frame.height(), &params);
}

std::string DescribeRequest(const OutputFormat& format, bool deinterlace) {
  return std::string(format.name) + " (" + CodeText(format.code) + ")" +
         (deinterlace ? " with deinterlacing" : "");
}

}  // namespace idsp_tool
