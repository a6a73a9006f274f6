// What the classes of each RGB output have always reported to hosts, stored
// as the truth the RGB tests compare the classes and the output descriptors
// with. Only the expectations are keyed by output: a new output needs its
// line here, and nothing else in the tests.
#ifndef IDSP_TESTS_STORED_RGB_OUTPUTS_H
#define IDSP_TESTS_STORED_RGB_OUTPUTS_H

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include "core/formats.h"

namespace idsp_test {

struct StoredRgbOutput {
  const char* output;          // the output's name
  int32_t bitsPerPixel;        // what its classes' BitsPerPixel gives
  uint32_t deinterlacerClass;  // the class ID of its deinterlacing classes
};

inline constexpr StoredRgbOutput kStoredRgbOutputs[] = {
    {"RGB32", 32, idsp::kClassRgb32Deint},
    {"RGB24", 24, idsp::kClassRgb24Deint},
    {"RGB565", 16, idsp::kClassRgb565Deint},
    {"RGB555", 15, idsp::kClassRgb555Deint},
    {"BGRA", 32, 0x41524744},  // "DGRA"
    {"RGBA", 32, 0x41424754},  // "TGBA"
    {"ARGB", 32, 0x42475243},  // "CRGB"
    {"ABGR", 32, 0x52474243},  // "CBGR"
    {"RGB", 24, 0x20424754},   // "TGB "
};

inline StoredRgbOutput StoredRgbOutputOf(const idsp::FormatDescriptor& output) {
  for (const StoredRgbOutput& stored : kStoredRgbOutputs) {
    if (strcmp(stored.output, output.name) == 0) return stored;
  }
  ADD_FAILURE() << "no stored expectations for " << output.name;
  return StoredRgbOutput{output.name, 0, 0};
}

}  // namespace idsp_test

#endif  // IDSP_TESTS_STORED_RGB_OUTPUTS_H
