// A wide (SSE2 or AVX2) class and the class it widens, for the tests that
// compare the two byte for byte: the factory must pick each for its
// instruction sets, and both must report the same class ID.
#ifndef IDSP_TESTS_WIDE_CHECK_H
#define IDSP_TESTS_WIDE_CHECK_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <memory>

#include "conversion_check.h"
#include "make_converter.h"

namespace idsp_test {

struct WideClass {
  const char* name;
  const char* widens;  // the class whose output it must reproduce
  uint32_t format;
  uint32_t mode;
  Features features;
  Features widenedFeatures;
  ExtentOf extent;
};

// Makes both classes (skipping where this machine cannot run the wide one).
class WideClassTest : public ::testing::TestWithParam<WideClass> {
 protected:
  void SetUp() override {
    const WideClass& wide = GetParam();
    ASSERT_EQ(ChosenClass(wide.format, wide.mode, wide.features), wide.name);
    ASSERT_EQ(ChosenClass(wide.format, wide.mode, wide.widenedFeatures), wide.widens);
    if (!MachineHas(wide.features)) GTEST_SKIP() << "this machine cannot run " << wide.name;
    converter_ = MakeConverter(wide.format, wide.mode, wide.features);
    widened_ = MakeConverter(wide.format, wide.mode, wide.widenedFeatures);
    ASSERT_EQ(converter_->GetClassID(), widened_->GetClassID());
  }

  std::unique_ptr<CIdsp> converter_;
  std::unique_ptr<CIdsp> widened_;
};

}  // namespace idsp_test

#endif  // IDSP_TESTS_WIDE_CHECK_H
