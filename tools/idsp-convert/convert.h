// One frame through a converter of the C interface into a whole output frame.
#ifndef IDSP_TOOLS_CONVERT_H
#define IDSP_TOOLS_CONVERT_H

#include <stdint.h>

#include <string>

#include "core/colour_model.h"
#include "core/sources.h"
#include "frame.h"
#include "idsp/idsp_c.h"
#include "output_format.h"
#include "output_frame.h"

namespace idsp_tool {

// Which converter a request asks for: the plain one, the 1-2-1 blend of one
// frame (mode 2), or motion-adaptive deinterlacing over the neighbouring
// frames.
enum class Deinterlacing { kOff, kBlend, kAdaptive };

// The source frames one adaptive output frame is made from: previous and
// next are null at the ends of a stream.
struct FieldFrames {
  const Frame* previous;
  const Frame& current;
  const Frame* next;
};

// Owns a converter made for one output format, colour model and source.
class Converter {
 public:
  Converter() = default;
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { idsp_destroy(handle_); }

  // Asks the library for the converter; returns its status (IDSP_E_INVALIDARG
  // when this build does not serve the request, or the mode does not take
  // the source). flip: packed output bottom-up; model: the colour model of
  // RGB output; source: the layout of the frames it is given.
  int32_t Create(const OutputFormat& format, Deinterlacing deinterlacing, int32_t isaCeiling,
                 bool flip = false, idsp::ColourModel model = idsp::ColourModel::kDefault,
                 const idsp::SourceDescriptor& source = idsp::kI420Source);

  const OutputFormat& format() const { return *format_; }
  Deinterlacing deinterlacing() const { return deinterlacing_; }
  const idsp::SourceDescriptor& source() const { return *source_; }
  uint32_t classId() const { return idsp_class_id(handle_); }
  const char* className() const { return idsp_class_name(handle_); }

  // Converts frame (of the converter's source) into *output (laid out here)
  // with the library's image call, which writes the whole frame. Returns the
  // library's status.
  int32_t Convert(const Frame& frame, const idsp_params& params, OutputFrame* output) const;

  // An adaptive converter: the frame at the time of field (0 or 1) of
  // frames.current, in field order fieldOrder (IDSP_FIELD_ORDER_*), into
  // *output with the library's field call. Returns the library's status.
  int32_t ConvertField(const FieldFrames& frames, int32_t fieldOrder, int32_t field,
                       const idsp_params& params, OutputFrame* output) const;

 private:
  const OutputFormat* format_ = nullptr;
  Deinterlacing deinterlacing_ = Deinterlacing::kOff;
  const idsp::SourceDescriptor* source_ = &idsp::kI420Source;
  PlanarWalk walk_ = PlanarWalk::kCopy;
  bool flip_ = false;
  idsp_converter* handle_ = nullptr;
};

// "rgb32 with adaptive deinterlacing" and the like, for messages.
std::string DescribeRequest(const OutputFormat& format, Deinterlacing deinterlacing);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_CONVERT_H
