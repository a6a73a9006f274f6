/*
 * Asks the factory for a converter, or just for the class it would choose, on behalf of a
 * processor described by feature words, and tests whether the real machine covers such words.
 */
#include "make_converter.h"

#include <cxxabi.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <typeinfo>

#include "core/factory.h"
#include "cpu/cpu_info.h"

namespace idsp_test {
idsp::CpuInfo CpuWith(Features features) {
  idsp::CpuInfo cpu{};
  cpu.featureFlags = features.featureFlags;
  cpu.featureFlagsEcx = features.ecxFlags;
  cpu.leaf7FeatureFlags = features.leaf7Flags;
  return cpu;
}

std::unique_ptr<CIdsp> MakeConverter(uint32_t format, uint32_t mode, Features features) {
  CIdsp* instance = nullptr;
  const int32_t result = idsp::CreateConverter(format, mode, CpuWith(features), &instance);
  // A failed expectation does not end the function, so the caller gets whatever the factory left
  // in instance.
  EXPECT_EQ(result, 0) << "format 0x" << std::hex << format << " mode " << mode;
  return std::unique_ptr<CIdsp>(instance);
}

std::string ChosenClass(uint32_t format, uint32_t mode, Features features) {
  const idsp::ConverterClass* chosen =
      idsp::ChooseConverterClass(format, mode, idsp::UsableIsa(CpuWith(features)));
  return chosen == nullptr ? std::string() : std::string(chosen->name);
}

std::string ClassNameOf(const CIdsp& converter) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(converter).name(), nullptr, nullptr, &status);
  // The text is copied before the free; when demangling fails, name is null and freeing it does
  // nothing.
  const std::string result = status == 0 ? name : typeid(converter).name();
  free(name);
  return result;
}

bool MachineHas(Features features) {
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  const uint32_t needed = idsp::UsableIsa(CpuWith(features));
  // Every needed bit must be present; further sets on the machine do not matter.
  return (idsp::UsableIsa(cpu) & needed) == needed;
}

}  // namespace idsp_test
