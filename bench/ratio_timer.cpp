// Times every converter class of the shipped library (the C interface, so the
// DLL on Windows) against memcpy of its output size, on the same frames and in
// the same cache state. Self-contained, so that the same program builds for
// the 32-bit Windows target, where Google Benchmark, libyuv and swscale are
// not at hand, and natively: scripts/bench --win32 runs both and sets the two
// targets' ratios side by side.
//
// Every round times each case once, in turn, so that a slower stretch of a
// shared machine falls on all of them alike; a case's figure is its fastest
// round; memcpy is timed once per output size. Prints one tab-separated line
// per case and output:
//   output  implementation  format  mode  isa  size  cache  ms
// implementation is "memcpy" for the copy of an output's size.
//
// Options: --quick (warm frames only, fewer rounds), --rounds N, and
// --offset BYTES, which moves every source and destination frame that far
// from a 64-byte boundary (to see what alignment costs).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/instruction_sets.h"
#include "idsp/idsp.hpp"

namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;
constexpr size_t kAlignment = 64;
// A cold rotation holds enough frames that every case's sources and
// destinations together fill a last-level cache of this size twice over (the
// development machine's is 32 MB).
constexpr size_t kColdBytes = 64u << 20;
// A timed sample is a batch of conversions at least this long, well above the
// resolution of the clock (100 ns under Wine).
constexpr double kBatchMilliseconds = 2.0;
constexpr idsp_params kParams = {16, 0};

struct Options {
  bool quick = false;
  int32_t rounds = 20;
  size_t offset = 0;
};

// A buffer offset bytes past a 64-byte boundary, every page touched.
class Buffer {
 public:
  Buffer(size_t bytes, size_t offset, std::mt19937* random)
      : memory_(static_cast<uint8_t*>(malloc(bytes + offset + kAlignment))) {
    if (memory_ == nullptr) {
      fprintf(stderr, "out of memory\n");
      exit(1);
    }
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(memory_) + kAlignment - 1) &
                              ~static_cast<uintptr_t>(kAlignment - 1);
    data_ = reinterpret_cast<uint8_t*>(aligned) + offset;
    for (size_t i = 0; i < bytes; ++i) data_[i] = random ? static_cast<uint8_t>((*random)()) : 0;
  }
  ~Buffer() { free(memory_); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  uint8_t* data() const { return data_; }

 private:
  uint8_t* memory_;
  uint8_t* data_;
};

using Rotation = std::vector<std::unique_ptr<Buffer>>;

Rotation MakeRotation(size_t bytes, size_t count, size_t offset, bool random) {
  std::mt19937 generator(0x1d59u);
  Rotation rotation;
  for (size_t i = 0; i < count; ++i) {
    rotation.push_back(std::make_unique<Buffer>(bytes, offset, random ? &generator : nullptr));
  }
  return rotation;
}

std::string OutputName(const idsp::FormatDescriptor& output) {
  if (idsp::IsPlanar(output.layout)) return "planar";
  std::string name = output.name;
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return name;
}

constexpr size_t kSourceBytes = static_cast<size_t>(kWidth) * kHeight * 3 / 2;

size_t OutputBytes(const idsp::FormatDescriptor& output) {
  if (idsp::IsPlanar(output.layout)) return kSourceBytes;
  return static_cast<size_t>(kWidth) * kHeight * idsp::PackedBytesPerPixel(output);
}

// One timed operation: a converter, or memcpy of an output's size.
struct Case {
  // The outputs it is reported for: memcpy once per size, under the name of
  // every output of that size.
  std::vector<std::string> outputs;
  std::string implementation, format, mode, isa;
  size_t outputBytes;
  idsp_converter* converter;  // null for memcpy
  double fastest;
  bool adaptive;  // idsp_process_fields with the frames around the source as its neighbours
};

struct Frames {
  Rotation sources, copySources, destinations;
};

constexpr size_t kLumaBytes = static_cast<size_t>(kWidth) * kHeight;

// Source frame index of the rotation as an image.
idsp_const_image SourceImage(const Frames& frames, size_t index) {
  const uint8_t* y = frames.sources[index]->data();
  return {{y, y + kLumaBytes, y + kLumaBytes + kLumaBytes / 4}, {kWidth, kWidth / 2, kWidth / 2}};
}

// Deinterlaces frame index with the frames before and after it in the
// rotation (itself, warm) into a whole frame of the output.
void RunAdaptive(const Case& job, const Frames& frames, size_t index) {
  const size_t count = frames.sources.size();
  const idsp_const_image previous = SourceImage(frames, (index + count - 1) % count);
  const idsp_const_image current = SourceImage(frames, index);
  const idsp_const_image next = SourceImage(frames, (index + 1) % count);
  const idsp_field_source fields{&previous, &current, &next, IDSP_FIELD_ORDER_TOP_FIRST, 0};
  uint8_t* dst = frames.destinations[index]->data();
  const bool planar = job.outputBytes == kSourceBytes;
  const int32_t pitch = static_cast<int32_t>(job.outputBytes / kHeight);
  const idsp_image image =
      planar ? idsp_image{{dst, dst + kLumaBytes, dst + kLumaBytes + kLumaBytes / 4},
                          {kWidth, kWidth / 2, kWidth / 2}}
             : idsp_image{{dst, nullptr, nullptr}, {pitch, 0, 0}};
  idsp_process_fields(job.converter, &image, &fields, kWidth, kHeight, &kParams);
}

void RunOnce(const Case& job, const Frames& frames, size_t index) {
  uint8_t* dst = frames.destinations[index]->data();
  if (job.converter == nullptr) {
    memcpy(dst, frames.copySources[index]->data(), job.outputBytes);
    return;
  }
  if (job.adaptive) {
    RunAdaptive(job, frames, index);
    return;
  }
  const idsp_const_image source = SourceImage(frames, index);
  // Planar pitches count bytes and packed ones pixels: both are the width.
  idsp_process(job.converter, dst, kWidth, source.data[0], source.data[1], source.data[2], kWidth,
               kWidth, kHeight, &kParams);
}

// The mean time of one conversion over a batch, in milliseconds.
double TimeBatch(const Case& job, const Frames& frames, size_t* index, int32_t batch) {
  const auto start = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < batch; ++i) {
    RunOnce(job, frames, *index);
    if (++*index == frames.destinations.size()) *index = 0;
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return took.count() / batch;
}

const char* ModeName(const idsp::FormatCode& code, uint32_t mode) {
  switch (idsp::KindOf(code, mode)) {
    case idsp::ConverterKind::kPlain: return "plain";
    case idsp::ConverterKind::kFields: return "fields";
    case idsp::ConverterKind::kDeinterlacing: return "deint";
    case idsp::ConverterKind::kAdaptive: return "adaptive";
  }
  return "?";
}

// Every class the factory serves on this processor, once per output: the
// ceilings are tried narrowest first, so a class first appears under the
// ceiling of the widest set it uses. memcpy of each output size comes first.
std::vector<Case> MakeCases() {
  std::vector<Case> cases;
  std::set<std::string> seen;
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    const std::string output = OutputName(*code.output);
    if (!seen.insert(output + "/memcpy").second) continue;
    const size_t bytes = OutputBytes(*code.output);
    const auto copy = std::find_if(cases.begin(), cases.end(),
                                   [bytes](const Case& job) { return job.outputBytes == bytes; });
    if (copy != cases.end()) {
      copy->outputs.push_back(output);
    } else {
      cases.push_back({{output}, "memcpy", "", "baseline", "", bytes, nullptr, 0, false});
    }
  }
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    const std::string output = OutputName(*code.output);
    for (uint32_t mode : {0u, IDSP_MODE_DEINTERLACE}) {
      for (const idsp::NamedCeiling& ceiling : idsp::LimitingCeilings()) {
        idsp_converter* converter = nullptr;
        const int32_t value = static_cast<int32_t>(ceiling.ceiling);
        if (idsp_create(code.code, mode, value, &converter) != IDSP_S_OK) continue;
        const std::string name = idsp_class_name(converter);
        if (!seen.insert(output + "/" + name).second) {
          idsp_destroy(converter);
          continue;
        }
        cases.push_back({{output}, name, code.name, ModeName(code, mode), ceiling.name,
                         OutputBytes(*code.output), converter, 0, false});
      }
    }
  }
  // The adaptive classes, each under the narrowest ceiling that gives it.
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    if (!idsp::Serves(code, idsp::ConverterKind::kAdaptive)) continue;
    const std::string output = OutputName(*code.output);
    for (const idsp::NamedCeiling& ceiling : idsp::LimitingCeilings()) {
      const idsp_options options = idsp::Options().Mode(IDSP_MODE_ADAPTIVE).IsaCeiling(
          static_cast<int32_t>(ceiling.ceiling));
      idsp_converter* converter = nullptr;
      if (idsp_create_with_options(code.code, &options, &converter) != IDSP_S_OK) continue;
      const std::string name = idsp_class_name(converter);
      if (!seen.insert(output + "/" + name).second) {
        idsp_destroy(converter);
        continue;
      }
      cases.push_back({{output}, name, code.name, "adaptive", ceiling.name,
                       OutputBytes(*code.output), converter, 0, true});
    }
  }
  return cases;
}

void TimeCases(std::vector<Case>& cases, bool cold, const Options& options) {
  const size_t largestOutput = static_cast<size_t>(kWidth) * kHeight * 4;
  // Planar output, the same size as the source, is the smallest: a rotation
  // long enough for it is long enough for every other output.
  const size_t smallestOutput = kSourceBytes;
  const size_t count =
      cold ? std::max<size_t>(2, kColdBytes / (kSourceBytes + smallestOutput) + 1) : 1;
  Frames frames{MakeRotation(kSourceBytes, count, options.offset, true),
                MakeRotation(largestOutput, count, options.offset, true),
                MakeRotation(largestOutput, count, options.offset, false)};
  std::vector<int32_t> batches;
  for (Case& job : cases) {
    // A first batch warms the caches and the code, and sizes the later ones.
    size_t index = 0;
    const double once = TimeBatch(job, frames, &index, 1);
    batches.push_back(std::max<int32_t>(1, static_cast<int32_t>(kBatchMilliseconds / once)));
    job.fastest = 1e30;
  }
  for (int32_t round = 0; round < options.rounds; ++round) {
    for (size_t i = 0; i < cases.size(); ++i) {
      size_t index = 0;
      cases[i].fastest =
          std::min(cases[i].fastest, TimeBatch(cases[i], frames, &index, batches[i]));
    }
  }
  for (const Case& job : cases) {
    for (const std::string& output : job.outputs) {
      const std::string format = job.converter != nullptr ? job.format : output;
      printf("%s\t%s\t%s\t%s\t%s\t%dx%d\t%s\t%.5f\n", output.c_str(),
             job.implementation.c_str(), format.c_str(), job.mode.c_str(), job.isa.c_str(),
             kWidth, kHeight, cold ? "cold" : "warm", job.fastest);
    }
  }
  fflush(stdout);
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--quick") {
      options->quick = true;
      options->rounds = 5;
    } else if (argument == "--rounds" && i + 1 < argc) {
      options->rounds = std::max(1, atoi(argv[++i]));
    } else if (argument == "--offset" && i + 1 < argc) {
      options->offset = static_cast<size_t>(std::max(0, atoi(argv[++i])));
    } else {
      fprintf(stderr, "usage: %s [--quick] [--rounds N] [--offset BYTES]\n", argv[0]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  std::vector<Case> cases = MakeCases();
  for (bool cold : {false, true}) {
    if (cold && options.quick) break;
    TimeCases(cases, cold, options);
  }
  for (const Case& job : cases) idsp_destroy(job.converter);
  return 0;
}
