// The factory's decision table: a row per accepted format code.
#ifndef IDSP_CORE_FACTORY_TABLE_H
#define IDSP_CORE_FACTORY_TABLE_H

#include <new>

#include "core/converter.h"
#include "core/factory.h"

namespace idsp {

template <class Converter>
CIdspConverter* ConstructConverter(void* memory) {
  return new (memory) Converter();
}

#define IDSP_CONVERTER_CLASS(Converter) \
  ::idsp::ConverterClass { sizeof(Converter), &::idsp::ConstructConverter<Converter>, #Converter }

// A class that serves several formats, constructed with constant arguments.
template <class Converter, auto... kArguments>
CIdspConverter* ConstructConverterWith(void* memory) {
  return new (memory) Converter(kArguments...);
}

#define IDSP_CONVERTER_CLASS_WITH(Converter, ...)                                        \
  ::idsp::ConverterClass {                                                               \
    sizeof(Converter), &::idsp::ConstructConverterWith<Converter, __VA_ARGS__>, #Converter \
  }

// A class and the instruction sets it needs.
struct Candidate {
  uint32_t requiredIsa;
  ConverterClass converter;
};

// The classes that can serve one request, widest first; the first whose
// instruction sets are all usable is taken. The last one needs none. A choice
// without candidates means the request is not served.
constexpr int kMaxCandidates = 4;
struct Choice {
  Candidate candidates[kMaxCandidates];
};

constexpr Choice kNotServed = {};

struct FormatRow {
  uint32_t format;
  Choice plain;
  Choice deinterlacing;  // mode 2
};

struct FormatTable {
  const FormatRow* rows;
  size_t count;
};

FormatTable FormatRows();

}  // namespace idsp

#endif  // IDSP_CORE_FACTORY_TABLE_H
