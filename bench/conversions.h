// Conversions of one 4:2:0 frame size into RGB (or YUY2) by the libraries the
// benchmark compares with, set up once and run on any frame of that size:
// the timed baselines and the accuracy run share them.
#ifndef IDSP_BENCH_CONVERSIONS_H
#define IDSP_BENCH_CONVERSIONS_H

#include <stdint.h>

#include <memory>

#include "bench_frames.h"
#include "standard_models.h"

namespace idsp_bench {

class FrameConversion {
 public:
  virtual ~FrameConversion() = default;
  // Converts source into destination: packed lines of the output at a pitch
  // of width pixels, or for planar RGB the planes R, G, B one after another,
  // each width x height bytes.
  virtual void Run(const SourceFrame& source, uint8_t* destination) = 0;
};

std::unique_ptr<FrameConversion> LibyuvConversion(FrameSize size, LibyuvPacked convert,
                                                  int bytesPerPixel);

// swscale, point sampling, one thread, into an AVPixelFormat. Without a model
// the source is yuvj420p in swscale's own coefficients (full-range BT.601);
// with one it is yuv420p with that model's matrix and range. accurate adds
// SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, without dither.
std::unique_ptr<FrameConversion> SwscaleConversion(FrameSize size, int pixelFormat,
                                                   int bytesPerPixel,
                                                   const StandardModel* model = nullptr,
                                                   bool accurate = false);

// zimg into planar 8-bit RGB (the only RGB it writes): floating point, chroma
// by the point filter (each chroma sample for its own 2 x 2 pixels), no dither.
// Null in a build without zimg.
std::unique_ptr<FrameConversion> ZimgConversion(FrameSize size, const StandardModel& model);
bool HaveZimg();

}  // namespace idsp_bench

#endif  // IDSP_BENCH_CONVERSIONS_H
