/*
 * Sets up a library converter for one output format, way of deinterlacing and source, then runs
 * frames through it. Create has to come first: it keeps the format, flip and plane walk from which
 * Convert and ConvertField lay out the output frame before they call the library. Library statuses
 * go back to the caller as they are, without messages.
 */
#include "convert.h"

#include "idsp/idsp.h"
#include "idsp/idsp.hpp"

namespace idsp_tool {
namespace {

uint32_t ModeOf(Deinterlacing deinterlacing) {
  switch (deinterlacing) {
    case Deinterlacing::kBlend: return IDSP_MODE_DEINTERLACE;
    case Deinterlacing::kAdaptive: return IDSP_MODE_ADAPTIVE;
    default: return 0;
  }
}

// The frame's planes as its source lays them out; those it lacks null.
idsp_const_image SourceImage(const Frame& frame) {
  idsp_const_image image{{nullptr, nullptr, nullptr}, {0, 0, 0}};
  for (int plane = 0; plane < frame.planeCount(); ++plane) {
    image.data[plane] = frame.Line(plane, 0);
    image.pitch[plane] = frame.planePitch(plane);
  }
  return image;
}

}  // namespace

int32_t Converter::Create(const OutputFormat& format, Deinterlacing deinterlacing,
                          int32_t isaCeiling, bool flip, idsp::ColourModel model,
                          const idsp::SourceDescriptor& source) {
  // The old converter goes first, so Create may be called again on the same object, as when a
  // stream header picks another colour model. Clearing the handle keeps the destructor from
  // destroying it a second time.
  idsp_destroy(handle_);
  handle_ = nullptr;
  // Only the addresses of format and source are kept, so both must outlive the converter.
  format_ = &format;
  deinterlacing_ = deinterlacing;
  source_ = &source;
  // A flip asked for with an output that is not packed is dropped here without an error.
  flip_ = flip && IsPacked(format);
  const idsp_options options = idsp::Options()
                                   .Mode(ModeOf(deinterlacing))
                                   .IsaCeiling(isaCeiling)
                                   .Colour(static_cast<int32_t>(model))
                                   .Source(source.code);
  const int32_t status = idsp_create_with_options(format.code, &options, &handle_);
  // The class is asked for only once creation succeeded. It matters for the walk because the class
  // made, not the mode alone, can show that whole deinterlaced frames are written.
  const uint32_t id = status == IDSP_S_OK ? classId() : 0;
  // The factory makes field-separating classes by format alone, whatever the
  // mode; the adaptive converters write whole deinterlaced frames.
  walk_ = format.fieldsSeparated ? PlanarWalk::kFields
          : deinterlacing == Deinterlacing::kAdaptive || id == idsp::kClassYv12Deint ||
                  id == idsp::kClassIyuvDeint
              ? PlanarWalk::kDeinterlace
              : PlanarWalk::kCopy;
  return status;
}

int32_t Converter::Convert(const Frame& frame, const idsp_params& params,
                           OutputFrame* output) const {
  // Prepare comes before Image(), so that the destination describes the layout for this frame's
  // size.
  output->Prepare(*format_, walk_, frame.width(), frame.height(), flip_);
  const idsp_const_image source = SourceImage(frame);
  const idsp_image destination = output->Image();
  return idsp_process_image(handle_, &destination, &source, frame.width(), frame.height(),
                            &params);
}

int32_t Converter::ConvertField(const FieldFrames& frames, int32_t fieldOrder, int32_t field,
                                const idsp_params& params, OutputFrame* output) const {
  const Frame& current = frames.current;
  output->Prepare(*format_, walk_, current.width(), current.height(), flip_);
  const idsp_const_image images[3] = {
      SourceImage(frames.previous != nullptr ? *frames.previous : current), SourceImage(current),
      SourceImage(frames.next != nullptr ? *frames.next : current)};
  const idsp_field_source source{frames.previous != nullptr ? &images[0] : nullptr, &images[1],
                                 frames.next != nullptr ? &images[2] : nullptr, fieldOrder, field};
  const idsp_image destination = output->Image();
  return idsp_process_fields(handle_, &destination, &source, current.width(), current.height(),
                             &params);
}

std::string DescribeRequest(const OutputFormat& format, Deinterlacing deinterlacing) {
  const char* method = deinterlacing == Deinterlacing::kBlend      ? " with deinterlacing"
                       : deinterlacing == Deinterlacing::kAdaptive ? " with adaptive deinterlacing"
                                                                   : "";
  return std::string(format.name) + " (" + CodeText(format.code) + ")" + method;
}

}  // namespace idsp_tool
