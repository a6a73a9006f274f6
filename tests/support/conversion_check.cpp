#include "conversion_check.h"

#include <gtest/gtest.h>

#include "fpu_state.h"

namespace idsp_test {
namespace {

int32_t RunConverter(CIdsp& converter, uint8_t* dst, const FrameCase& frame,
                     const SourceFrame& source) {
  const ProcParams params{frame.lumaOffset, frame.interlaced};
  return converter.Process(dst, frame.dstStride, source.y(), source.u(), source.v(),
                           frame.srcStride, frame.width, frame.height, &params);
}

// Index of the first byte where the buffers differ, or -1.
ptrdiff_t FirstDifference(const DestinationBuffer& expected, const DestinationBuffer& actual) {
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected.bytes()[i] != actual.bytes()[i]) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace

// Unsigned arithmetic, so that any offset (INT_MIN and INT_MAX too) gives a
// seed without overflow; the seeds of other cases are unchanged.
uint32_t SeedOf(const FrameCase& frame) {
  const auto bits = [](int32_t value) { return static_cast<uint32_t>(value); };
  return bits(frame.width) * 7919u + bits(frame.height) * 104729u + bits(frame.srcStride) * 31u +
         bits(frame.lumaOffset) * 13u + bits(frame.interlaced);
}

namespace {

// Writes the expected output of a case at dst; false when it cannot.
using ExpectedWriter =
    std::function<bool(uint8_t* dst, const FrameCase& frame, const SourceFrame& source)>;

void ExpectMatchesExpected(CIdsp& converter, const ExpectedWriter& model, ExtentOf extent,
                           const std::vector<FrameCase>& cases) {
  for (const FrameCase& frame : cases) {
    const SourceFrame source(frame.width, frame.height, frame.srcStride, SeedOf(frame));
    for (GuardSide side : {GuardSide::kAfter, GuardSide::kBefore}) {
      DestinationBuffer expected(extent(frame), side);
      DestinationBuffer actual(extent(frame), side);
      if (!model(expected.origin(), frame, source)) {
        ADD_FAILURE() << "case " << frame.Describe() << ": the model converter failed";
        return;
      }
      const int32_t result = RunConverter(converter, actual.origin(), frame, source);
      const bool mmxEmpty = MmxStateIsEmpty();
      const ptrdiff_t difference = FirstDifference(expected, actual);
      if (result != 0 || !mmxEmpty || difference >= 0) {
        ADD_FAILURE() << "case " << frame.Describe() << " (class ID 0x" << std::hex
                      << converter.GetClassID() << std::dec << "): result " << result
                      << ", MMX state " << (mmxEmpty ? "empty" : "NOT EMPTY")
                      << ", first differing byte " << difference << " of " << expected.size()
                      << " (origin at " << (expected.origin() - expected.bytes()) << ")"
                      << (difference >= 0
                              ? ": expected " + std::to_string(expected.bytes()[difference]) +
                                    ", got " + std::to_string(actual.bytes()[difference])
                              : std::string());
        return;
      }
    }
  }
}

}  // namespace

void ExpectMatchesModel(CIdsp& converter, ReferenceModel model, ExtentOf extent,
                        const std::vector<FrameCase>& cases) {
  ExpectMatchesExpected(
      converter,
      [model](uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
        model(dst, frame, source);
        return true;
      },
      extent, cases);
}

void ExpectMatchesConverter(CIdsp& converter, CIdsp& model, ExtentOf extent,
                            const std::vector<FrameCase>& cases) {
  ExpectMatchesExpected(
      converter,
      [&model](uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
        return RunConverter(model, dst, frame, source) == 0 && MmxStateIsEmpty();
      },
      extent, cases);
}

std::vector<uint8_t> Convert(CIdsp& converter, ExtentOf extent, const FrameCase& frame,
                             const SourceFrame& source) {
  DestinationBuffer out(extent(frame), GuardSide::kAfter);
  EXPECT_EQ(RunConverter(converter, out.origin(), frame, source), 0);
  EXPECT_TRUE(MmxStateIsEmpty());
  return std::vector<uint8_t>(out.bytes(), out.bytes() + out.size());
}

}  // namespace idsp_test
