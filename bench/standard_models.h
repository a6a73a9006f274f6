// The standard colour models as the benchmark compares them: the exact
// formula (the reference for the accuracy figures) and, per model, the
// baselines' matching converters and settings.
#ifndef IDSP_BENCH_STANDARD_MODELS_H
#define IDSP_BENCH_STANDARD_MODELS_H

#include <stdint.h>

#include "core/colour_model.h"
#include "core/formats.h"

namespace idsp_bench {

// A libyuv conversion from I420 planes into one packed output.
using LibyuvPacked = int (*)(const uint8_t*, int, const uint8_t*, int, const uint8_t*, int,
                             uint8_t*, int, int, int);

struct LibyuvConverter {
  const char* name;  // "H420ToARGB", or "I420ToARGBMatrix(kYuvF709Constants)"
  LibyuvPacked convert;
};

struct StandardModel {
  idsp::ColourModel model;
  const char* name;  // "bt709-limited"
  double kr;         // the luma weights of red and blue
  double kb;
  bool limited;      // Y' 16-235 and chroma 16-240, else 0-255
  LibyuvConverter argb;
  LibyuvConverter rgb24;
  LibyuvConverter rgb565;
  int swsColourspace;  // SWS_CS_*
  int zimgMatrix;      // zimg_matrix_coefficients_e
};

extern const StandardModel kStandardModels[6];

// The outputs libyuv converts into in every standard model, and each one's
// converter of a model: the outputs the model cases time.
struct ModelOutput {
  const idsp::FormatDescriptor* output;
  LibyuvConverter StandardModel::*converter;
};

inline constexpr ModelOutput kModelOutputs[] = {
    {&idsp::kRgb32Output, &StandardModel::argb},
    {&idsp::kRgb24Output, &StandardModel::rgb24},
    {&idsp::kRgb565Output, &StandardModel::rgb565},
};

// The model of name ("bt601-full"), or null.
const StandardModel* FindStandardModel(const char* name);

// round(clamp(255 x formula, 0, 255)) per channel, R G B, in double precision.
void ExactRgb(const StandardModel& model, int y, int u, int v, uint8_t rgb[3]);

}  // namespace idsp_bench

#endif  // IDSP_BENCH_STANDARD_MODELS_H
