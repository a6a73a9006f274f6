/*
 * Maps a format code, a kind or mode, the processor's features and a colour model to one row of
 * the factory table, and builds that row's class in memory from the allocator. The shorter
 * CreateConverter overloads fill in defaults and pass down to CreateConverterOfKind, which does
 * the checks and the construction. Class lookup without construction goes through the same
 * ChooseFactoryRow, so both agree for equal instruction sets.
 */
#include "core/factory.h"

#include <new>

#include "adaptive/adaptive_converter.h"
#include "core/factory_table.h"
#include "image/whole_frame.h"

namespace idsp {
namespace {

// The nothrow form gives null on exhaustion, which Construct passes on and the caller turns into
// E_OUTOFMEMORY.
void* AllocateConverter(size_t size) { return ::operator new(size, std::nothrow); }

const FactoryRow* ChooseFactoryRow(uint32_t format, ConverterKind kind, uint32_t usableIsa) {
  const FormatCode* code = FindFormatCode(format);
  // A field-separating code such as L420 serves kFields alone, so asking it for kPlain, or I420
  // for kFields, ends here with null.
  if (code == nullptr || !Serves(*code, kind)) return nullptr;
  return ChooseRow(*code->output, kind, usableIsa);
}

// The row's class in memory from allocate, made for the colour model; null
// when the memory cannot be had.
CIdspConverter* Construct(const FactoryRow& row, ColourModel model, ConverterAllocator allocate) {
  void* memory = allocate(row.converter.size);
  if (memory == nullptr) return nullptr;
  CIdspConverter* made = row.converter.construct(memory);
  // Null coefficients stand for the default model; CreateConverterOfKind has already turned away
  // values that name no model.
  made->UseColourModel(CoefficientsOf(model));
  return made;
}

}  // namespace

uint32_t UsableIsa(const CpuInfo& cpu) {
  uint32_t isa = kIsaNone;
  for (const InstructionSet& set : kInstructionSets) {
    const CpuidBits& needed = set.cpuid;
    // Every required bit must be present: with needed bits 0x3 and flags 0x1 the result 0x1
    // differs from 0x3 and the set is left out. A mask of 0 passes.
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
  return ChooseConverterClassOfKind(format, KindOf(*code, mode), usableIsa);
}

const ConverterClass* ChooseConverterClassOfKind(uint32_t format, ConverterKind kind,
                                                 uint32_t usableIsa) {
  const FactoryRow* row = ChooseFactoryRow(format, kind, usableIsa);
  return row != nullptr ? &row->converter : nullptr;
}

void ReleaseInstance(CIdsp** instance) {
  // Deleting null does nothing, so an empty slot is fine, but instance itself must not be null.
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
  // An unknown code has no row of any kind.
  const FormatCode* code = FindFormatCode(format);
  // The kind given to an unknown code is only a placeholder: the call below still releases the old
  // object, then finds no row and returns E_INVALIDARG.
  const ConverterKind kind = code != nullptr ? KindOf(*code, mode) : ConverterKind::kPlain;
  return CreateConverterOfKind(format, kind, cpu, ceiling, model, instance, allocate);
}

int32_t CreateConverterOfKind(uint32_t format, ConverterKind kind, const CpuInfo& cpu,
                              IsaCeiling ceiling, ColourModel model, CIdsp** instance,
                              ConverterAllocator allocate) {
  if (instance == nullptr) return E_POINTER;
  // Comes after the null check because it dereferences instance, and before the other checks, so
  // every later failure leaves *instance null and the previous converter gone.
  ReleaseInstance(instance);
  if (!IsColourModel(static_cast<int32_t>(model))) return E_INVALIDARG;
  const FactoryRow* row = ChooseFactoryRow(format, kind, UsableIsa(cpu, ceiling));
  if (row == nullptr) return E_INVALIDARG;
  if (allocate == nullptr) allocate = &AllocateConverter;
  CIdsp* plain = nullptr;
  // The plain converter is built first; its own row is kPlain, so the recursion goes one level
  // deep. If it fails, nothing is held yet and its status is returned as it is.
  if (row->kind == ConverterKind::kAdaptive) {
    const int32_t status =
        CreateConverterOfKind(format, ConverterKind::kPlain, cpu, ceiling, model, &plain, allocate);
    if (status != 0) return status;
  }
  CIdspConverter* made = Construct(*row, model, allocate);
  if (made == nullptr) {
    // Frees the inner converter when the adaptive one gets no memory; for other kinds plain is
    // null and this does nothing.
    ReleaseInstance(&plain);
    return E_OUTOFMEMORY;
  }
  if (plain != nullptr) {
    CIdspConverter* inner = static_cast<CIdspConverter*>(plain);
    const ImageConverter image = DescribeImageConverter(inner, format, ConverterKind::kPlain);
    // The downcast relies on plain being non-null only for a kAdaptive row.
    static_cast<AdaptiveConverter*>(made)->Adopt(inner, image,
                                                 SourceLoadKernelsFor(UsableIsa(cpu, ceiling)));
  }
  *instance = made;
  return 0;
}

}  // namespace idsp
