// One frame through a converter of the library into a whole output frame.
#ifndef IDSP_TOOLS_CONVERT_H
#define IDSP_TOOLS_CONVERT_H

#include <stdint.h>

#include <string>

#include "core/colour_model.h"
#include "frame.h"
#include "idsp/idsp.h"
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
  ~Converter() { delete converter_; }

  // Asks the library's factory for the converter; returns its status
  // (IDSP_E_INVALIDARG when this build does not serve the request). flip:
  // packed output bottom-up; model: the colour model of RGB output.
  int32_t Create(const OutputFormat& format, bool deinterlace, int32_t isaCeiling,
                 bool flip = false, idsp::ColourModel model = idsp::ColourModel::kDefault);

  const OutputFormat& format() const { return *format_; }
  uint32_t classId() const { return converter_ != nullptr ? converter_->GetClassID() : 0; }
  const char* className() const { return className_; }

  // Converts frame into *output (laid out here) and fills in every sample the
  // converter leaves unwritten, so that the output holds the whole frame.
  // Returns the library's status.
  int32_t Convert(const Frame& frame, const idsp_params& params, OutputFrame* output) const;

 private:
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* y, const uint8_t* u,
                  const uint8_t* v, int32_t srcStride, int width, int height,
                  const idsp_params& params) const;
  bool LeavesFourthByte() const;
  int32_t CompletePlanar(const Frame& frame, const idsp_params& params, OutputFrame* output) const;
  int32_t CompleteYuy2(const Frame& frame, const idsp_params& params, OutputFrame* output) const;

  const OutputFormat* format_ = nullptr;
  PlanarWalk walk_ = PlanarWalk::kCopy;
  bool flip_ = false;
  bool leavesFourthByte_ = false;  // RGB32: the scalar classes do not write it
  CIdsp* converter_ = nullptr;
  const char* className_ = "";
};

// "rgb32 with deinterlacing" and the like, for messages.
std::string DescribeRequest(const OutputFormat& format, bool deinterlace);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_CONVERT_H
