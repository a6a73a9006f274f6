// The converter factory: which class serves a format and mode on a processor.
#ifndef IDSP_CORE_FACTORY_H
#define IDSP_CORE_FACTORY_H

#include <stddef.h>
#include <stdint.h>

#include "core/colour_model.h"
#include "core/formats.h"
#include "core/instruction_sets.h"
#include "cpu/cpu_info.h"
#include "idsp/idsp.h"

class CIdspConverter;

namespace idsp {

// The instruction sets of kInstructionSets the factory may use on this
// processor, as detection left them after the system checks and the probes.
uint32_t UsableIsa(const CpuInfo& cpu);

// What UsableIsa(cpu) gives, less every instruction set above the ceiling; a
// value that names no ceiling leaves scalar code only.
uint32_t UsableIsa(const CpuInfo& cpu, IsaCeiling ceiling);

// One concrete converter class: its size, how to construct it in place, and
// its name (for diagnostics and tests).
struct ConverterClass {
  size_t size;
  CIdspConverter* (*construct)(void* memory);
  const char* name;
};

// The class of the (format, mode) pair for a set of usable instruction sets,
// or null when the format is unknown.
const ConverterClass* ChooseConverterClass(uint32_t format, uint32_t mode, uint32_t usableIsa);
// The same for a kind of converter (KindOf gives CreateInstance's), or null
// when the format is unknown or no row of the kind writes its output.
const ConverterClass* ChooseConverterClassOfKind(uint32_t format, ConverterKind kind,
                                                 uint32_t usableIsa);

using ConverterAllocator = void* (*)(size_t size);

// The factory behind CIdsp::CreateInstance, for a given processor: destroys
// the object *instance holds, then stores a new converter there (null on
// failure). The allocator must return memory that operator delete releases, or
// null; the default is the ordinary allocator.
int32_t CreateConverter(uint32_t format, uint32_t mode, const CpuInfo& cpu, CIdsp** instance,
                        ConverterAllocator allocate = nullptr);
// The same with the instruction sets limited by a ceiling.
int32_t CreateConverter(uint32_t format, uint32_t mode, const CpuInfo& cpu, IsaCeiling ceiling,
                        CIdsp** instance, ConverterAllocator allocate = nullptr);
// The same for a colour model (E_INVALIDARG, *instance null, for a value that
// names none).
int32_t CreateConverter(uint32_t format, uint32_t mode, const CpuInfo& cpu, IsaCeiling ceiling,
                        ColourModel model, CIdsp** instance, ConverterAllocator allocate = nullptr);
// The same for a kind of converter. An adaptive converter holds the plain
// converter of its format that the same processor, ceiling and colour model
// get, allocated the same way.
int32_t CreateConverterOfKind(uint32_t format, ConverterKind kind, const CpuInfo& cpu,
                              IsaCeiling ceiling, ColourModel model, CIdsp** instance,
                              ConverterAllocator allocate = nullptr);

// Destroys the converter *instance holds, if any, and nulls the pointer.
void ReleaseInstance(CIdsp** instance);

}  // namespace idsp

#endif  // IDSP_CORE_FACTORY_H
