#include "convert.h"

#include "idsp/idsp.h"

namespace idsp_tool {

int32_t Converter::Create(const OutputFormat& format, bool deinterlace, int32_t isaCeiling,
                          bool flip, idsp::ColourModel model) {
  idsp_destroy(handle_);
  handle_ = nullptr;
  format_ = &format;
  flip_ = flip && format.layout != Layout::kPlanar;
  const idsp_options options{sizeof(idsp_options), deinterlace ? IDSP_MODE_DEINTERLACE : 0,
                             isaCeiling, static_cast<int32_t>(model)};
  const int32_t status = idsp_create_with_options(format.code, &options, &handle_);
  const uint32_t id = status == IDSP_S_OK ? classId() : 0;
  // The factory makes field-separating classes by format alone, whatever the mode.
  walk_ = format.fieldsSeparated ? PlanarWalk::kFields
          : id == idsp::kClassYv12Deint || id == idsp::kClassIyuvDeint ? PlanarWalk::kDeinterlace
                                                                       : PlanarWalk::kCopy;
  return status;
}

int32_t Converter::Convert(const Frame& frame, const idsp_params& params,
                           OutputFrame* output) const {
  output->Prepare(*format_, walk_, frame.width(), frame.height(), flip_);
  const idsp_const_image source{{frame.Y(), frame.U(), frame.V()},
                                {frame.pitch(), frame.chromaPitch(), frame.chromaPitch()}};
  const idsp_image destination = output->Image();
  return idsp_process_image(handle_, &destination, &source, frame.width(), frame.height(),
                            &params);
}

std::string DescribeRequest(const OutputFormat& format, bool deinterlace) {
  return std::string(format.name) + " (" + CodeText(format.code) + ")" +
         (deinterlace ? " with deinterlacing" : "");
}

}  // namespace idsp_tool
