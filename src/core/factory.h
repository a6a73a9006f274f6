// The converter factory: which class serves a format and mode on a processor.
#ifndef IDSP_CORE_FACTORY_H
#define IDSP_CORE_FACTORY_H

#include <stddef.h>
#include <stdint.h>

#include "cpu/cpu_info.h"
#include "idsp/idsp.h"

class CIdspConverter;

namespace idsp {

// Instruction sets a converter class may need, as a bit set.
enum IsaBits : uint32_t {
  kIsaNone = 0,
  kIsaMmx = 1u << 0,
  kIsaSse = 1u << 1,
  kIsaSse2 = 1u << 2,
  kIsaAvx2 = 1u << 3,
};

// The instruction sets the factory may use on this processor: MMX, SSE, SSE2
// and AVX2 as detection left them after the system checks and the probes.
uint32_t UsableIsa(const CpuInfo& cpu);

// The widest instruction set the factory may use, whatever the processor
// offers: a host or a tool that wants a narrower code path (to compare
// classes, or to work around a processor) sets one. Ordered by width; kAuto
// sets no limit.
enum class IsaCeiling : int32_t {
  kAuto = 0,
  kScalar = 1,
  kMmx = 2,
  kSse = 3,
  kSse2 = 4,
  kAvx2 = 5,
};

constexpr bool IsIsaCeiling(int32_t value) {
  return value >= static_cast<int32_t>(IsaCeiling::kAuto) &&
         value <= static_cast<int32_t>(IsaCeiling::kAvx2);
}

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

// Destroys the converter *instance holds, if any, and nulls the pointer.
void ReleaseInstance(CIdsp** instance);

}  // namespace idsp

#endif  // IDSP_CORE_FACTORY_H
