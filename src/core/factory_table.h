// The factory's rows: one per converter class, the only list of classes. The
// factory, the tests and the benchmark all read it.
#ifndef IDSP_CORE_FACTORY_TABLE_H
#define IDSP_CORE_FACTORY_TABLE_H

#include <stddef.h>
#include <stdint.h>

#include <new>

#include "core/converter.h"
#include "core/factory.h"
#include "core/formats.h"

namespace idsp {

template <class Converter>
CIdspConverter* ConstructConverter(void* memory) {
  return new (memory) Converter();
}

#define IDSP_CONVERTER_CLASS(Converter) \
  ::idsp::ConverterClass { sizeof(Converter), &::idsp::ConstructConverter<Converter>, #Converter }

// A class that serves several formats, constructed with its output and class ID.
template <class Converter, const auto& kOutput, uint32_t kClassCode>
CIdspConverter* ConstructConverterWith(void* memory) {
  return new (memory) Converter(kOutput, kClassCode);
}

#define IDSP_CONVERTER_CLASS_WITH(Converter, ...)                                        \
  ::idsp::ConverterClass {                                                               \
    sizeof(Converter), &::idsp::ConstructConverterWith<Converter, __VA_ARGS__>, #Converter \
  }

// What tells one class's row from another's: how it is constructed.
using Construction = CIdspConverter* (*)(void* memory);

// One converter class and what it is for.
struct FactoryRow {
  ConverterClass converter;
  const FormatDescriptor* output;
  ConverterKind kind;
  uint32_t requiredIsa;  // IsaBits: every one must be usable
  // The class whose output this one reproduces byte for byte, or null for a
  // root: a scalar class, or an MMX or SSE class whose reference is a model.
  Construction widens;
};

struct FactoryRowList {
  const FactoryRow* first;
  size_t count;
  const FactoryRow* begin() const { return first; }
  const FactoryRow* end() const { return first + count; }
};

FactoryRowList FactoryRows();

// The row the factory takes for an output and kind: of the rows whose
// instruction sets are all usable, the one of the highest IsaRank; null when
// none.
const FactoryRow* ChooseRow(const FormatDescriptor& output, ConverterKind kind,
                            uint32_t usableIsa);

// The row of the class row widens; null for a root.
const FactoryRow* WidenedRow(const FactoryRow& row);

}  // namespace idsp

#endif  // IDSP_CORE_FACTORY_TABLE_H
