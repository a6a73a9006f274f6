// The conversion of a stream on several threads: a reader that reads frames
// straight into the buffers of free slots, a pool of workers that convert them
// (and write their PNGs), and the calling thread, which writes the converted
// frames in order and hands their slots back. At most workers + 2 frames are
// in flight (workers + 3 with adaptive deinterlacing, whose jobs read the
// frames before and after their own), so memory stays bounded whatever the
// length of the stream.
#ifndef IDSP_TOOLS_PIPELINE_H
#define IDSP_TOOLS_PIPELINE_H

#include <stdint.h>

#include <functional>
#include <string>

#include "convert.h"
#include "output_file.h"
#include "y4m.h"

namespace idsp_tool {

struct PipelineSettings {
  int workers = 1;
  int64_t maxFrames = -1;    // output frames; -1: every frame
  // Adaptive converters: the field order (IDSP_FIELD_ORDER_*), and whether
  // each input frame gives two output frames, field 0 then field 1.
  int32_t fieldOrder = 0;
  bool fieldRate = false;
  bool y4mFrames = false;    // a FRAME line before every frame, planes Y, U, V
  std::string pngPattern;    // a PNG per frame when not empty
  idsp::ColourModel previewModel = idsp::ColourModel::kDefault;  // PNGs of YUV output
};

enum class PipelineFailure {
  kNone,
  kRead,         // the input is bad or unreadable at frame failedFrame
  kConvert,      // the converter or a PNG failed on frame failedFrame
  kWrite,        // the output could not be written (output->error() says why)
  kOutOfMemory,  // at frame failedFrame
  kThreads,      // a thread could not be started
};

struct PipelineResult {
  int64_t framesWritten = 0;
  PipelineFailure failure = PipelineFailure::kNone;
  int64_t failedFrame = 0;
  std::string message;  // what went wrong, for every failure but kWrite
};

// Converts the frames of reader with converter and params, writing them to
// output when it is open; progress is called with the count of frames written
// after each one. An adaptive converter gets every frame with the frames
// before and after it (none at the stream's ends; the frame after the last
// one asked for by maxFrames is read when there is one, so that a limited run
// writes what the whole run begins with). Every thread started is joined
// before it returns.
PipelineResult RunPipeline(FrameReader& reader, const Converter& converter,
                           const idsp_params& params, const PipelineSettings& settings,
                           OutputFile* output, const std::function<void(int64_t)>& progress);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_PIPELINE_H
