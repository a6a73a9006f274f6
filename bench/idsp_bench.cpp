// Times every converter class against memcpy, libyuv and swscale on the same
// frames, and every source through the image API against libyuv's converter
// of that source; with --models instead the RGB classes made for each
// standard colour model against libyuv, swscale and zimg for that model, at
// 1920x1080. Names are [source:]output[.model]/implementation/size/cache; the
// label says what the table compares a converter with. scripts/bench turns
// the JSON into a table.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <iterator>
#include <string>
#include <vector>

#include "bench_case.h"
#include "ceiling.h"
#include "core/instruction_sets.h"

namespace idsp_bench {
namespace {

constexpr FrameSize kSizes[] = {{720, 576}, {1920, 1080}, {3840, 2160}};

constexpr FrameSize kModelSize = {1920, 1080};

void Register(const BenchCase& benchCase, FrameSize size, Level level) {
  const std::string name = CaseOutputName(benchCase) + "/" + benchCase.implementation + "/" +
                           std::to_string(size.width) + "x" + std::to_string(size.height) + "/" +
                           LevelName(level);
  benchmark::RegisterBenchmark(name.c_str(), [benchCase, size, level](benchmark::State& state) {
    const size_t outputBytes = OutputBytes(*benchCase.output, size);
    const Frames frames = AcquireFrames(size, level, outputBytes,
                                        benchCase.source ? *benchCase.source : idsp::kI420Source);
    const std::unique_ptr<Job> job = benchCase.makeJob(frames);
    size_t index = 0;
    for (auto _ : state) {
      job->Run(index);
      benchmark::ClobberMemory();
      if (++index == frames.length) index = 0;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * outputBytes));
    state.SetLabel(benchCase.label);
    state.counters["rotation"] = static_cast<double>(frames.length);
    state.counters["touched_mib"] = static_cast<double>(frames.TouchedBytes()) / (1 << 20);
  })->Unit(benchmark::kMillisecond);
}


// Takes --ceiling=NAME out of the arguments: the ceiling it names, or null
// when there is none. Exits on a name it does not know.
const BenchCeiling* TakeCeiling(int* argc, char** argv) {
  const BenchCeiling* ceiling = nullptr;
  const char prefix[] = "--ceiling=";
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (strncmp(argv[i], prefix, sizeof prefix - 1) != 0) {
      argv[kept++] = argv[i];
      continue;
    }
    ceiling = FindCeiling(argv[i] + sizeof prefix - 1);
    if (ceiling == nullptr) {
      fprintf(stderr, "%s: --ceiling takes %s\n", argv[0], CeilingNames().c_str());
      exit(2);
    }
  }
  *argc = kept;
  return ceiling;
}

// Takes every flag out of the arguments; whether there was one.
bool TakeFlag(int* argc, char** argv, const char* flag) {
  bool found = false;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (strcmp(argv[i], flag) == 0) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  return found;
}

}  // namespace

std::string CaseOutputName(const BenchCase& benchCase) {
  std::string output =
      benchCase.outputName.empty() ? OutputName(*benchCase.output) : benchCase.outputName;
  if (!benchCase.model.empty()) output += "." + benchCase.model;
  return benchCase.source != nullptr ? benchCase.source->name + (":" + output) : output;
}

}  // namespace idsp_bench

int main(int argc, char** argv) {
  using namespace idsp_bench;
  const BenchCeiling* ceiling = TakeCeiling(&argc, argv);
  const bool models = TakeFlag(&argc, argv, "--models");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  uint32_t admitted = idsp::AllInstructionSets();
  int32_t isaCeiling = IDSP_ISA_AUTO;
  if (ceiling != nullptr) {
    ApplyCeiling(*ceiling);
    admitted = AdmittedIdspSets(*ceiling);
    isaCeiling = static_cast<int32_t>(idsp::FindInstructionSet(ceiling->set)->ceiling);
    benchmark::AddCustomContext("ceiling", CeilingName(*ceiling));
  }
  std::vector<BenchCase> cases;
  std::vector<FrameSize> sizes(std::begin(kSizes), std::end(kSizes));
  if (models) {
    // At one size, the one HD video is mostly watched at.
    cases = ModelConverterCases(admitted);
    for (BenchCase& baseline : ModelBaselineCases()) cases.push_back(std::move(baseline));
    sizes = {kModelSize};
    benchmark::AddCustomContext("colour_models", "standard");
  } else {
    cases = ConverterCases(admitted);
    for (BenchCase& baseline : BaselineCases()) cases.push_back(std::move(baseline));
    SourceCaseList sources = SourceCases(isaCeiling);
    for (BenchCase& sourceCase : sources.cases) cases.push_back(std::move(sourceCase));
    std::string refused;
    for (const std::string& name : sources.refused) refused += (refused.empty() ? "" : " ") + name;
    benchmark::AddCustomContext("refused_sources", refused);
  }
  // Size and level outermost, so that consecutive runs share their rotations.
  for (const FrameSize& size : sizes) {
    for (Level level : {Level::kWarm, Level::kCold, Level::kVideo, Level::kVideoCold}) {
      for (const BenchCase& benchCase : cases) {
        if (!IsVideo(level) || benchCase.video) Register(benchCase, size, level);
      }
    }
  }
  benchmark::AddCustomContext("last_level_cache_bytes", std::to_string(LastLevelCacheBytes()));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
