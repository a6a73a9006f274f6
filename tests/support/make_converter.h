// Builds any converter class on any machine: the factory's internal entry with
// a processor that reports exactly the given feature flags.
#ifndef IDSP_TESTS_MAKE_CONVERTER_H
#define IDSP_TESTS_MAKE_CONVERTER_H

#include <stdint.h>

#include <memory>
#include <string>

#include "cpu/cpu_info.h"
#include "idsp/idsp.h"

namespace idsp_test {

// What a played processor reports: CPUID leaf 1 EDX, leaf 7 EBX and leaf 1
// ECX, as detection leaves them. A plain leaf 1 EDX word converts, so the
// flag constants below serve wherever features are asked for.
struct Features {
  constexpr Features(uint32_t featureFlags = 0, uint32_t leaf7Flags = 0, uint32_t ecxFlags = 0)
      : featureFlags(featureFlags), leaf7Flags(leaf7Flags), ecxFlags(ecxFlags) {}
  uint32_t featureFlags;
  uint32_t leaf7Flags;
  uint32_t ecxFlags;
};

constexpr uint32_t kScalar = 0;
constexpr uint32_t kMmx = 1u << 23;
constexpr uint32_t kMmxSse = kMmx | (1u << 25);
constexpr Features kSse2{kMmxSse | (1u << 26)};         // MMX, SSE and SSE2
constexpr Features kSsse3{kSse2.featureFlags, 0, 1u << 9};       // and SSSE3
constexpr Features kAvx2{kSse2.featureFlags, 1u << 5, 1u << 9};  // and SSSE3 and AVX2

// The processor detection would leave for the features: nothing else set.
idsp::CpuInfo CpuWith(Features features);

std::unique_ptr<CIdsp> MakeConverter(uint32_t format, uint32_t mode, Features features);

// The name of the class the factory picks, or "" when it rejects the request.
std::string ChosenClass(uint32_t format, uint32_t mode, Features features);

// The class of a converter the factory made, as the factory names it.
std::string ClassNameOf(const CIdsp& converter);

// Whether this machine can run code that needs the features (AVX2 tests skip
// where it cannot).
bool MachineHas(Features features);

}  // namespace idsp_test

#endif  // IDSP_TESTS_MAKE_CONVERTER_H
