// One benchmarked operation: an idsp converter or a baseline, timed on the
// frames of a rotation.
#ifndef IDSP_BENCH_BENCH_CASE_H
#define IDSP_BENCH_BENCH_CASE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_frames.h"

namespace idsp_bench {

class Job {
 public:
  virtual ~Job() = default;
  // Converts (or copies) source frame index into destination frame index.
  virtual void Run(size_t index) = 0;
};

struct BenchCase {
  const idsp::FormatDescriptor* output;
  std::string implementation;  // class name, or library.function for baselines
  // Key=value words for the table: "baseline", "bound" (a copy measured
  // but not taken as a baseline), or "format=... mode=..." and, for
  // field-separating and deinterlacing classes, "plain=<class>".
  std::string label;
  std::function<std::unique_ptr<Job>(const Frames&)> makeJob;
  // A standard colour model's name ("bt709-limited"): compared only with the
  // cases of the same output and model.
  std::string model;
  // What the output is called when not by its format ("gbrp": planar RGB).
  std::string outputName;
  // Also timed on the video levels: the adaptive classes and the blending
  // classes they are compared with.
  bool video = false;
  // The layout of the frames a source case converts, named before the
  // output ("nv12:rgb32.bt601-limited"); null for the I420 frames of the
  // converter classes and their baselines.
  const idsp::SourceDescriptor* source = nullptr;
};

// The output part of a case's name: "rgb32", "planar", "rgb32.bt709-limited".
std::string CaseOutputName(const BenchCase& benchCase);

// memcpy of the output size, libyuv and swscale, for every output.
std::vector<BenchCase> BaselineCases();

// libyuv's, swscale's and zimg's converters for each standard colour model.
std::vector<BenchCase> ModelBaselineCases();

// Every converter class of the factory's table this processor can execute
// with no instruction set outside admittedIsa.
std::vector<BenchCase> ConverterCases(uint32_t admittedIsa);

// Every source (idsp_options.source) to the outputs and models of
// kSourceTargets through the image API, each next to libyuv's converter of
// the same source, output and model where libyuv has one; the I420 source
// too, the reference that shows what loading another source costs.
struct SourceCaseList {
  std::vector<BenchCase> cases;
  // The combinations the library refuses today, left out with their
  // baselines: "i422:rgb32.bt601-limited".
  std::vector<std::string> refused;
};
// isaCeiling: the IDSP_ISA_* ceiling the converters are made under.
SourceCaseList SourceCases(int32_t isaCeiling);

// The plain classes of SSE2 and wider of the outputs libyuv has a converter
// of every standard model for (kModelOutputs), within admittedIsa, made for
// each standard colour model.
std::vector<BenchCase> ModelConverterCases(uint32_t admittedIsa);

}  // namespace idsp_bench

#endif  // IDSP_BENCH_BENCH_CASE_H
