// The factory's rows as the tests read them: which rows a test runs, a played
// processor and a ceiling for a row's instruction sets, and the destination
// extent and reference model of a row's output and kind. Tests take their
// classes from here, so that a new row is tested without being named.
#ifndef IDSP_TESTS_FACTORY_ROWS_H
#define IDSP_TESTS_FACTORY_ROWS_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversion_check.h"
#include "core/factory_table.h"
#include "make_converter.h"
#include "reference_planar.h"
#include "reference_rgb.h"

namespace idsp_test {

using idsp::FactoryRow;

// Every row for which keep holds, in the table's order.
std::vector<const FactoryRow*> RowsWhere(const std::function<bool(const FactoryRow&)>& keep);

inline bool IsRoot(const FactoryRow& row) { return row.widens == nullptr; }
inline bool IsScalar(const FactoryRow& row) { return row.requiredIsa == idsp::kIsaNone; }
inline bool WritesPlanar(const FactoryRow& row) { return idsp::IsPlanar(row.output->layout); }
inline bool WritesYuy2(const FactoryRow& row) {
  return row.output->layout == idsp::PixelLayout::kYuy2;
}
inline bool WritesRgb(const FactoryRow& row) { return idsp::IsRgb(row.output->layout); }
// The adaptive rows' classes work only as the factory makes them, holding
// their plain converter; adaptive_converter_test checks them.
inline bool IsAdaptive(const FactoryRow& row) {
  return row.kind == idsp::ConverterKind::kAdaptive;
}

// A played processor that offers every instruction set up to the widest one
// of isa and none above it, and the ceiling that admits exactly those sets.
Features FeaturesUpTo(uint32_t isa);
idsp::IsaCeiling CeilingAt(uint32_t isa);

// The row's class, constructed directly, and whether this machine runs it.
std::unique_ptr<CIdsp> MakeRowConverter(const FactoryRow& row);
// The same made for a colour model, as the factory makes it.
std::unique_ptr<CIdsp> MakeRowConverter(const FactoryRow& row, idsp::ColourModel model);
bool MachineRuns(const FactoryRow& row);

// The bytes a converter of the row's output and kind may write.
ExtentOf ExtentOfRow(const FactoryRow& row);

// The reference model of the row's output, kind and arithmetic (the scalar
// classes round and blend differently from the SIMD ones); null where the
// kit has none (the adaptive rows).
ReferenceModel ModelOfRow(const FactoryRow& row);

// The model of an RGB row (plain or deinterlacing) at any chroma siting.
using RgbSamplesModel =
    std::function<void(uint8_t* dst, const FrameCase& frame, const ModelSamples& source)>;
RgbSamplesModel RgbModelOfRow(const FactoryRow& row);

ChromaOrder ChromaOrderOf(const idsp::FormatDescriptor& output);

// The class name, followed by the output's name where another row's class
// has the same name (CRgbConverter_RGB24); a valid test name.
std::string RowName(const FactoryRow& row);
std::string RowTestName(const ::testing::TestParamInfo<const FactoryRow*>& info);

}  // namespace idsp_test

#endif  // IDSP_TESTS_FACTORY_ROWS_H
