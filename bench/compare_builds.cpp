// Times every converter class the processor runs through the C interface, for
// comparing two builds of the library: the same program runs against each
// libidsp.so in turn (LD_LIBRARY_PATH), so the frames lie at the same
// addresses for both, which two builds of the benchmark cannot promise.
// Prints one line per class, size and cache state: the fastest frame in ms.
// Arguments: repeats per cell (20), and a text the class names must contain
// (all classes). scripts/compare-builds drives it.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/instruction_sets.h"
#include "idsp/idsp_c.h"

namespace {

struct Size {
  int32_t width, height;
  int32_t frames;  // cold: frames cycled through, more than the last-level cache holds
};

constexpr Size kSizes[] = {{720, 576, 48}, {1920, 1080, 12}, {3840, 2160, 4}};
constexpr idsp_params kParams = {16, 0};

uint8_t* Allocate(size_t bytes) { return static_cast<uint8_t*>(aligned_alloc(64, bytes)); }

double FastestFrame(idsp_converter* converter, const Size& size, const std::vector<uint8_t*>& src,
                    const std::vector<uint8_t*>& dst, bool cold, int32_t repeats) {
  const size_t lumaBytes = static_cast<size_t>(size.width) * size.height;
  double fastest = 1e30;
  for (int32_t i = 0; i < repeats; ++i) {
    const size_t frame = cold ? static_cast<size_t>(i % size.frames) : 0;
    const uint8_t* y = src[frame];
    const uint8_t* u = y + lumaBytes;
    const uint8_t* v = u + lumaBytes / 4 + 64;
    const auto start = std::chrono::steady_clock::now();
    idsp_process(converter, dst[frame], size.width, y, u, v, size.width, size.width, size.height,
                 &kParams);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, took.count());
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  const int32_t repeats = argc > 1 ? atoi(argv[1]) : 20;
  const char* only = argc > 2 ? argv[2] : "";
  for (const Size& size : kSizes) {
    const size_t lumaBytes = static_cast<size_t>(size.width) * size.height;
    std::vector<uint8_t*> src, dst;
    for (int32_t i = 0; i < size.frames; ++i) {
      src.push_back(Allocate(2 * lumaBytes + 4096));
      dst.push_back(Allocate(4 * lumaBytes + 4096));
      for (size_t j = 0; j < 2 * lumaBytes; ++j) src.back()[j] = uint8_t(j * 2654435761u >> 13);
      memset(dst.back(), 0, 4 * lumaBytes);
    }
    std::set<std::string> timed;
    for (const idsp::FormatCode& format : idsp::kFormatCodes) {
      for (uint32_t mode : {0u, 2u}) {
        // Every class the processor runs: the scalar ones, and those of each ceiling.
        for (const idsp::NamedCeiling& ceiling : idsp::LimitingCeilings()) {
          idsp_converter* converter = nullptr;
          const int32_t value = static_cast<int32_t>(ceiling.ceiling);
          if (idsp_create(format.code, mode, value, &converter) != 0) continue;
          const std::string name = idsp_class_name(converter);
          if (name.find(only) != std::string::npos && timed.insert(name).second) {
            for (bool cold : {false, true}) {
              printf("%s %dx%d %s %.5f\n", name.c_str(), size.width, size.height,
                     cold ? "cold" : "warm",
                     FastestFrame(converter, size, src, dst, cold, repeats));
            }
          }
          idsp_destroy(converter);
        }
      }
    }
    for (int32_t i = 0; i < size.frames; ++i) {
      free(src[i]);
      free(dst[i]);
    }
  }
  return 0;
}
