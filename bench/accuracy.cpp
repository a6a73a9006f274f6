// The error of every standard colour model's RGB conversion over all 2^24
// (Y, U, V) triples: our RGB32 classes (one per instruction set) made for the
// model, libyuv's matching converter, swscale (default and accurate
// rounding) and zimg, each against round(clamp(exact formula)) in double
// precision. Prints one Markdown line per model and implementation: the
// largest error of each channel, the largest of all, the mean over the 3 x
// 2^24 channels and how many of them are off by more than 1.
//
// The triples come in one 4:2:0 frame of 256 x 256 regions, one per (U, V)
// pair (U across, V down). A region is 24 x 24 pixels, 12 x 12 chroma
// samples all of its pair, and its inner 16 x 16 pixels carry Y 0..255; only
// those are counted. Every counted pixel is two chroma samples (four pixels)
// away from another pair, so converters that interpolate chroma (swscale's
// accurate path, any filter reaching up to two samples either way) see
// constant chroma around it and are measured on the colour arithmetic alone.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "conversions.h"
#include "core/factory.h"
#include "core/formats.h"
#include "core/instruction_sets.h"
#include "cpu/cpu_info.h"
#include "standard_models.h"

extern "C" {
#include <libavutil/log.h>
#include <libavutil/pixfmt.h>
}

namespace idsp_bench {
namespace {

constexpr int kRegion = 24;  // pixels a side, per (U, V) pair
constexpr int kMargin = 4;   // pixels around the counted 16 x 16
constexpr int kSide = 256 * kRegion;
constexpr FrameSize kSize = {kSide, kSide};
constexpr size_t kPixels = static_cast<size_t>(kSide) * kSide;

// Memory aligned as zimg wants it (64 bytes), freed on destruction.
struct AlignedBuffer {
  explicit AlignedBuffer(size_t bytes)
      : data(static_cast<uint8_t*>(aligned_alloc(64, (bytes + 63) / 64 * 64))) {
    if (data == nullptr) throw std::bad_alloc();
  }
  ~AlignedBuffer() { free(data); }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  uint8_t* data;
};

// The frame of every triple, planes Y, U, V at a pitch of kSide.
void FillTriples(uint8_t* frame) {
  uint8_t* luma = frame;
  uint8_t* u = frame + kPixels;
  uint8_t* v = u + kPixels / 4;
  memset(luma, 128, kPixels);
  for (int row = 0; row < kSide; ++row) {
    const int inner = row % kRegion - kMargin;
    if (inner < 0 || inner >= 16) continue;
    for (int x = 0; x < kSide; ++x) {
      const int column = x % kRegion - kMargin;
      if (column >= 0 && column < 16) luma[static_cast<size_t>(row) * kSide + x] = 16 * inner + column;
    }
  }
  const int chromaSide = kSide / 2, chromaRegion = kRegion / 2;
  for (int row = 0; row < chromaSide; ++row) {
    for (int x = 0; x < chromaSide; ++x) {
      u[static_cast<size_t>(row) * chromaSide + x] = static_cast<uint8_t>(x / chromaRegion);
      v[static_cast<size_t>(row) * chromaSide + x] = static_cast<uint8_t>(row / chromaRegion);
    }
  }
}

// Where an implementation's output holds the channels of pixel (x, y).
struct OutputLayout {
  bool planar;  // planes R, G, B; else 4-byte pixels B, G, R, A
  const uint8_t* Channel(const uint8_t* output, int x, int y, int channel) const {
    const size_t pixel = static_cast<size_t>(y) * kSide + x;
    return planar ? output + channel * kPixels + pixel : output + 4 * pixel + (2 - channel);
  }
};

struct Errors {
  int max[3] = {0, 0, 0};  // R, G, B
  double sum = 0;
  int64_t beyondOne = 0;  // channels off by more than 1
};

// The exact channels of every triple, indexed (Y << 16 | U << 8 | V) x 3.
std::vector<uint8_t> ExactTriples(const StandardModel& model) {
  std::vector<uint8_t> exact(size_t{3} << 24);
  for (int y = 0; y < 256; ++y)
    for (int u = 0; u < 256; ++u)
      for (int v = 0; v < 256; ++v) ExactRgb(model, y, u, v, &exact[3 * ((y << 16) | (u << 8) | v)]);
  return exact;
}

Errors Measure(const uint8_t* output, OutputLayout layout, const std::vector<uint8_t>& exact) {
  Errors errors;
  int64_t sum = 0;
  for (int v = 0; v < 256; ++v) {
    for (int u = 0; u < 256; ++u) {
      for (int y = 0; y < 256; ++y) {
        const int px = u * kRegion + kMargin + y % 16, py = v * kRegion + kMargin + y / 16;
        const uint8_t* want = &exact[3 * ((y << 16) | (u << 8) | v)];
        for (int c = 0; c < 3; ++c) {
          const int error = abs(*layout.Channel(output, px, py, c) - want[c]);
          errors.max[c] = std::max(errors.max[c], error);
          errors.beyondOne += error > 1;
          sum += error;
        }
      }
    }
  }
  errors.sum = static_cast<double>(sum);
  return errors;
}

void PrintLine(const char* model, const std::string& implementation, const char* output,
               const Errors& errors) {
  const int worst = std::max({errors.max[0], errors.max[1], errors.max[2]});
  printf("| %s | %s | %s | %d | %d | %d | %d | %.6f | %lld |\n", model, implementation.c_str(),
         output, errors.max[0], errors.max[1], errors.max[2], worst,
         errors.sum / (3.0 * (1 << 24)), static_cast<long long>(errors.beyondOne));
  fflush(stdout);
}

// Our RGB32 classes, one per instruction-set ceiling the processor reaches
// (each class once), made by the factory for model.
void MeasureOurs(const SourceFrame& source, uint8_t* output, idsp::ColourModel model,
                 const char* modelName, const std::vector<uint8_t>& exact) {
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  std::vector<std::string> seen;
  const ProcParams params = {0, 0};
  for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
    const idsp::IsaCeiling ceiling = limit.ceiling;
    const idsp::ConverterClass* chosen =
        idsp::ChooseConverterClass(idsp::kFormatRgb32, 0, idsp::UsableIsa(cpu, ceiling));
    if (chosen == nullptr || std::find(seen.begin(), seen.end(), chosen->name) != seen.end()) {
      continue;
    }
    seen.push_back(chosen->name);
    CIdsp* converter = nullptr;
    if (idsp::CreateConverter(idsp::kFormatRgb32, 0, cpu, ceiling, model, &converter) != 0) {
      fprintf(stderr, "the factory made no %s for %s\n", chosen->name, modelName);
      exit(1);
    }
    converter->Process(output, kSide, source.y, source.u, source.v, source.stride, kSide, kSide,
                       &params);
    idsp::ReleaseInstance(&converter);
    PrintLine(modelName, chosen->name, "RGB32", Measure(output, {false}, exact));
  }
}

void MeasureBaselines(const SourceFrame& source, uint8_t* output, const StandardModel& model,
                      const std::vector<uint8_t>& exact) {
  struct Baseline {
    std::string name;
    const char* output;
    std::unique_ptr<FrameConversion> conversion;
    bool planar;
  };
  std::vector<Baseline> baselines;
  baselines.push_back({std::string("libyuv.") + model.argb.name, "ARGB",
                       LibyuvConversion(kSize, model.argb.convert, 4), false});
  baselines.push_back({"swscale.bgra", "bgra",
                       SwscaleConversion(kSize, AV_PIX_FMT_BGRA, 4, &model), false});
  baselines.push_back({"swscale.bgra.accurate", "bgra",
                       SwscaleConversion(kSize, AV_PIX_FMT_BGRA, 4, &model, true), false});
  if (HaveZimg()) {
    baselines.push_back({"zimg.gbrp", "planar RGB", ZimgConversion(kSize, model), true});
  }
  for (Baseline& baseline : baselines) {
    baseline.conversion->Run(source, output);
    PrintLine(model.name, baseline.name, baseline.output, Measure(output, {baseline.planar}, exact));
  }
}

}  // namespace
}  // namespace idsp_bench

int main(int argc, char** argv) {
  using namespace idsp_bench;
  // An optional list of models ("bt709-limited default") narrows the run.
  auto wanted = [&](const char* name) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i) {
      if (strcmp(argv[i], name) == 0) return true;
    }
    return false;
  };
  av_log_set_level(AV_LOG_ERROR);
  AlignedBuffer frame(kPixels * 3 / 2);
  AlignedBuffer output(kPixels * 4);
  FillTriples(frame.data);
  const SourceFrame source{frame.data, frame.data + kPixels, frame.data + kPixels + kPixels / 4,
                           kSide};
  printf("| model | implementation | output | max R | max G | max B | max | mean | channels > 1 |\n");
  printf("|---|---|---|---:|---:|---:|---:|---:|---:|\n");
  for (const StandardModel& model : kStandardModels) {
    if (!wanted(model.name)) continue;
    const std::vector<uint8_t> exact = ExactTriples(model);
    MeasureOurs(source, output.data, model.model, model.name, exact);
    MeasureBaselines(source, output.data, model, exact);
  }
  // The library's own model is full-range BT.601 in its fixed point.
  if (wanted("default")) {
    const std::vector<uint8_t> exact = ExactTriples(*FindStandardModel("bt601-full"));
    MeasureOurs(source, output.data, idsp::ColourModel::kDefault, "default (to bt601-full)",
                exact);
  }
  return 0;
}
