#include "core/factory.h"

#include <new>

#include "core/factory_table.h"

namespace idsp {
namespace {

void* AllocateConverter(size_t size) { return ::operator new(size, std::nothrow); }

}  // namespace

uint32_t UsableIsa(const CpuInfo& cpu) {
  uint32_t isa = kIsaNone;
  for (const InstructionSet& set : kInstructionSets) {
    const CpuidBits& needed = set.cpuid;
    if ((cpu.featureFlags & needed.edx) == needed.edx &&
        (cpu.featureFlagsEcx & needed.ecx) == needed.ecx &&
        (cpu.leaf7FeatureFlags & needed.leaf7Ebx) == needed.leaf7Ebx) {
      isa |= set.bit;
    }
  }
  return isa;
}

uint32_t UsableIsa(const CpuInfo& cpu, IsaCeiling ceiling) {
  return UsableIsa(cpu) & AdmittedBy(ceiling);
}

const ConverterClass* ChooseConverterClass(uint32_t format, uint32_t mode, uint32_t usableIsa) {
  const FormatCode* code = FindFormatCode(format);
  if (code == nullptr) return nullptr;
  const FactoryRow* row = ChooseRow(*code->output, KindOf(*code, mode), usableIsa);
  return row != nullptr ? &row->converter : nullptr;
}

void ReleaseInstance(CIdsp** instance) {
  delete *instance;
  *instance = nullptr;
}

int32_t CreateConverter(uint32_t format, uint32_t mode, const CpuInfo& cpu, CIdsp** instance,
                        ConverterAllocator allocate) {
  return CreateConverter(format, mode, cpu, IsaCeiling::kAuto, instance, allocate);
}

int32_t CreateConverter(uint32_t format, uint32_t mode, const CpuInfo& cpu, IsaCeiling ceiling,
                        CIdsp** instance, ConverterAllocator allocate) {
  return CreateConverter(format, mode, cpu, ceiling, ColourModel::kDefault, instance, allocate);
}

int32_t CreateConverter(uint32_t format, uint32_t mode, const CpuInfo& cpu, IsaCeiling ceiling,
                        ColourModel model, CIdsp** instance, ConverterAllocator allocate) {
  if (instance == nullptr) return E_POINTER;
  ReleaseInstance(instance);
  if (!IsColourModel(static_cast<int32_t>(model))) return E_INVALIDARG;
  const ConverterClass* converter = ChooseConverterClass(format, mode, UsableIsa(cpu, ceiling));
  if (converter == nullptr) return E_INVALIDARG;
  void* memory = (allocate != nullptr ? allocate : &AllocateConverter)(converter->size);
  if (memory == nullptr) return E_OUTOFMEMORY;
  CIdspConverter* made = converter->construct(memory);
  made->UseColourModel(CoefficientsOf(model));
  *instance = made;
  return 0;
}

}  // namespace idsp
