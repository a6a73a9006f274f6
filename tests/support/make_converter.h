// Builds any converter class on any machine: the factory's internal entry with
// a processor that reports exactly the given feature flags.
#ifndef IDSP_TESTS_MAKE_CONVERTER_H
#define IDSP_TESTS_MAKE_CONVERTER_H

#include <stdint.h>

#include <memory>
#include <string>

#include "idsp/idsp.h"

namespace idsp_test {

constexpr uint32_t kScalar = 0;
constexpr uint32_t kMmx = 1u << 23;
constexpr uint32_t kMmxSse = kMmx | (1u << 25);

std::unique_ptr<CIdsp> MakeConverter(uint32_t format, uint32_t mode, uint32_t featureFlags);

// The name of the class the factory picks, or "" when it rejects the request.
std::string ChosenClass(uint32_t format, uint32_t mode, uint32_t featureFlags);

}  // namespace idsp_test

#endif  // IDSP_TESTS_MAKE_CONVERTER_H
