// One frame through a converter of the C interface into a whole output frame.
#ifndef IDSP_TOOLS_CONVERT_H
#define IDSP_TOOLS_CONVERT_H

#include <stdint.h>

#include <string>

#include "core/colour_model.h"
#include "frame.h"
#include "idsp/idsp_c.h"
#include "output_format.h"
#include "output_frame.h"

namespace idsp_tool {

// Owns a converter made for one output format and colour model.
class Converter {
 public:
  Converter() = default;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { idsp_destroy(handle_); }

  // Asks the library for the converter; returns its status (IDSP_E_INVALIDARG
  // when this build does not serve the request). flip: packed output
  // bottom-up; model: the colour model of RGB output.
  int32_t Create(const OutputFormat& format, bool deinterlace, int32_t isaCeiling,
                 bool flip = false, idsp::ColourModel model = idsp::ColourModel::kDefault);

  const OutputFormat& format() const { return *format_; }
  uint32_t classId() const { return idsp_class_id(handle_); }
  const char* className() const { return idsp_class_name(handle_); }

  // Converts frame into *output (laid out here) with the library's image
  // call, which writes the whole frame. Returns the library's status.
  int32_t Convert(const Frame& frame, const idsp_params& params, OutputFrame* output) const;

 private:
  const OutputFormat* format_ = nullptr;
  PlanarWalk walk_ = PlanarWalk::kCopy;
  bool flip_ = false;
  idsp_converter* handle_ = nullptr;
};

// "rgb32 with deinterlacing" and the like, for messages.
std::string DescribeRequest(const OutputFormat& format, bool deinterlace);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_CONVERT_H
