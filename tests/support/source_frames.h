// Source frames of every layout, made from planar samples, and the
// resampling rules of the load step written out sample by sample: what the
// source tests compare the library against.
#ifndef IDSP_TESTS_SOURCE_FRAMES_H
#define IDSP_TESTS_SOURCE_FRAMES_H

#include <stdint.h>

#include <vector>

#include "core/sources.h"
#include "idsp/idsp_c.h"
#include "model_samples.h"
#include "plane_images.h"

namespace idsp_test {

// A frame's samples as planes Y, U, V at a chroma siting, without padding.
struct PlanarSamples {
  int32_t width, height;
  idsp::ChromaSiting siting;
  std::vector<uint8_t> y, u, v;
  int32_t ChromaColumns() const { return idsp::ChromaColumns(siting, width); }
  int32_t ChromaRowCount() const { return idsp::ChromaRows(siting, height); }
  uint8_t& U(int32_t row, int32_t column) { return u[row * ChromaColumns() + column]; }
  uint8_t& V(int32_t row, int32_t column) { return v[row * ChromaColumns() + column]; }
};

// The samples as the reference models read them.
ModelSamples SamplesOf(const PlanarSamples& samples);

// Seeded random samples.
PlanarSamples RandomSamples(int32_t width, int32_t height, idsp::ChromaSiting siting,
                            uint32_t seed);

// The samples laid out as source lays them out, each plane in a guarded
// buffer at layout's source pitch, the padding (and an odd width's last Y1
// of a packed line, which is not read) random.
Image SourceImageOf(const idsp::SourceDescriptor& source, const PlanarSamples& samples,
                    const PitchLayout& layout, uint32_t seed);

// The chroma resampled to 4:2:0, each row from the rows it covers (of its own
// field where fieldWise), or to 4:2:2, each sample from its pixel pair: the
// rules of the load step.
PlanarSamples ResampledTo420(const PlanarSamples& samples, bool fieldWise);
PlanarSamples ResampledTo422(const PlanarSamples& samples);

// The planar source of a siting (I420, I422, I444).
const idsp::SourceDescriptor& PlanarSourceOf(idsp::ChromaSiting siting);

// The lines of every output plane a converter made with options writes for
// src through idsp_process_image, into destinations in layout's pitches
// filled with fill, and whether the bytes between their lines held; the
// status in *status.
struct ConvertedImage {
  int32_t status;
  std::vector<PlaneBytes> lines;
  bool paddingHeld;
};
ConvertedImage ConvertThroughImageApi(uint32_t format, const idsp_options& options,
                                      const idsp_const_image& src, int32_t width, int32_t height,
                                      const idsp_params& params, const PitchLayout& layout,
                                      uint8_t fill);

}  // namespace idsp_test

#endif  // IDSP_TESTS_SOURCE_FRAMES_H
