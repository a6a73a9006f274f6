// The rows that widen another (the SSE2 and AVX2 classes), for the tests that
// compare each with the class it widens byte for byte: both must report the
// same class ID and write the same bytes.
#ifndef IDSP_TESTS_WIDE_CHECK_H
#define IDSP_TESTS_WIDE_CHECK_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "conversion_check.h"
#include "factory_rows.h"

namespace idsp_test {

// The rows that widen another and for which keep holds.
inline std::vector<const FactoryRow*> WideRows(
    const std::function<bool(const FactoryRow&)>& keep) {
  return RowsWhere([&keep](const FactoryRow& row) { return !IsRoot(row) && keep(row); });
}

// Makes both classes (skipping where this machine cannot run the wide one).
class WideClassTest : public ::testing::TestWithParam<const FactoryRow*> {
 protected:
  void SetUp() override {
    const FactoryRow* widened = idsp::WidenedRow(row());
    ASSERT_NE(widened, nullptr) << RowName(row()) << " widens a class that has no row";
    if (!MachineRuns(row())) GTEST_SKIP() << "this machine cannot run " << RowName(row());
    converter_ = MakeRowConverter(row());
    widened_ = MakeRowConverter(*widened);
    ASSERT_EQ(converter_->GetClassID(), widened_->GetClassID());
  }

  const FactoryRow& row() const { return *GetParam(); }
  ExtentOf extent() const { return ExtentOfRow(row()); }

  std::unique_ptr<CIdsp> converter_;
  std::unique_ptr<CIdsp> widened_;
};

}  // namespace idsp_test

#endif  // IDSP_TESTS_WIDE_CHECK_H
