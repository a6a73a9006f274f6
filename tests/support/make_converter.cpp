#include "make_converter.h"

#include <gtest/gtest.h>

#include "core/factory.h"
#include "cpu/cpu_info.h"

namespace idsp_test {
namespace {

idsp::CpuInfo CpuWith(uint32_t featureFlags) {
  idsp::CpuInfo cpu{};
  cpu.featureFlags = featureFlags;
  return cpu;
}

}  // namespace

std::unique_ptr<CIdsp> MakeConverter(uint32_t format, uint32_t mode, uint32_t featureFlags) {
  CIdsp* instance = nullptr;
  const int32_t result = idsp::CreateConverter(format, mode, CpuWith(featureFlags), &instance);
  EXPECT_EQ(result, 0) << "format 0x" << std::hex << format << " mode " << mode;
  return std::unique_ptr<CIdsp>(instance);
}

std::string ChosenClass(uint32_t format, uint32_t mode, uint32_t featureFlags) {
  const idsp::ConverterClass* chosen =
      idsp::ChooseConverterClass(format, mode, idsp::UsableIsa(CpuWith(featureFlags)));
  return chosen == nullptr ? std::string() : std::string(chosen->name);
}

}  // namespace idsp_test
