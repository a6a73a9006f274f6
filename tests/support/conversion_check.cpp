/*
 * Runs a converter over a list of frame cases and compares its output, byte for byte, with that of
 * a model: either a reference function or a second converter. The public checks wrap their model
 * in an ExpectedWriter and share one loop, which makes a seeded source per case and a fresh pair
 * of destinations per guard side. Both converters are driven through RunConverter, which picks the
 * entry point by chroma siting. Besides the bytes, the loop checks the result code, the slack
 * beside the frame and the MMX state.
 */
#include "conversion_check.h"

#include <gtest/gtest.h>

#include "core/converter.h"
#include "core/factory_table.h"
#include "fpu_state.h"

namespace idsp_test {
namespace {

// The output of a converter's class, found by its class ID among the rows;
// null when no row has it.
const idsp::FormatDescriptor* OutputOfClass(uint32_t classId) {
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    if (idsp::ClassIdOf(*row.output, row.kind) == classId) return row.output;
  }
  return nullptr;
}

// A 4:2:2 case: the frame Process would describe for the same planes, its
// chroma rows one a line, through ConvertImage. Only packed output takes
// such frames; -1 for any other.
int32_t ConvertImageOf(CIdsp& converter, uint8_t* dst, const FrameCase& frame,
                       const SourceFrame& source) {
  const idsp::FormatDescriptor* output = OutputOfClass(converter.GetClassID());
  // The null test comes first because the layout is read through the pointer. The -1 is not 0, so
  // callers count it as a failed conversion.
  if (output == nullptr || idsp::IsPlanar(output->layout)) return -1;
  const idsp::OutputLayout layout{idsp::DestinationLayout::kPacked, false,
                                  idsp::PackedBytesPerPixel(*output)};
  const ProcParams params{frame.lumaOffset, frame.interlaced};
  idsp::Frame image =
      idsp::DescribeFrame(layout, dst, frame.dstStride, source.y(), source.u(), source.v(),
                          frame.srcStride, frame.width, frame.height, &params);
  // DescribeFrame is given no siting, so it is set on the finished frame before the conversion.
  image.siting = frame.siting;
  // The cast is unchecked: a converter given a case that is not 4:2:0 must really be a
  // CIdspConverter.
  return static_cast<CIdspConverter&>(converter).ConvertImage(image);
}

int32_t RunConverter(CIdsp& converter, uint8_t* dst, const FrameCase& frame,
                     const SourceFrame& source) {
  // Process has no argument for the siting, so only 4:2:0 cases can go through it.
  if (frame.siting != idsp::ChromaSiting::k420) {
    return ConvertImageOf(converter, dst, frame, source);
  }
  const ProcParams params{frame.lumaOffset, frame.interlaced};
  return converter.Process(dst, frame.dstStride, source.y(), source.u(), source.v(),
                           frame.srcStride, frame.width, frame.height, &params);
}

// Index of the first byte where the buffers differ, or -1.
ptrdiff_t FirstDifference(const DestinationBuffer& expected, const DestinationBuffer& actual) {
  // Only the size of expected bounds the loop, so actual must be at least as large; the caller
  // builds both from the same extent, side and alignment. The index counts from the start of the
  // buffer, not from the frame's origin.
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected.bytes()[i] != actual.bytes()[i]) return static_cast<ptrdiff_t>(i);
  }
  return -1;
}

}  // namespace

// Unsigned arithmetic, so that any offset (INT_MIN and INT_MAX too) gives a
// seed without overflow; the seeds of other cases are unchanged.
uint32_t SeedOf(const FrameCase& frame) {
  // A negative value wraps: an offset of -1 becomes 4294967295, and times 13 gives 4294967283. For
  // width 16, height 2, stride 16, no offset and no interlacing, the sum before the siting term is
  // 126704 + 209458 + 496 = 336658.
  const auto bits = [](int32_t value) { return static_cast<uint32_t>(value); };
  return bits(frame.width) * 7919u + bits(frame.height) * 104729u + bits(frame.srcStride) * 31u +
         bits(frame.lumaOffset) * 13u + bits(frame.interlaced) +
         static_cast<uint32_t>(frame.siting) * 1299709u;
}

namespace {

// Writes the expected output of a case at dst; false when it cannot.
using ExpectedWriter =
    std::function<bool(uint8_t* dst, const FrameCase& frame, const SourceFrame& source)>;

// Where a check places its destinations: where the guard puts them, or a
// given number of bytes past a cache line boundary.
constexpr int32_t kWhereTheGuardPutsIt = -1;

DestinationBuffer Destination(const DestinationExtent& extent, GuardSide side,
                              int32_t originAlignment) {
  // Any value but -1 is passed on as the alignment, 0 included.
  return originAlignment == kWhereTheGuardPutsIt ? DestinationBuffer(extent, side)
                                                 : DestinationBuffer(extent, side, originAlignment);
}

// Stops at the first failure, so a broken converter gives one message and not one for each case
// and side.
void ExpectMatchesExpected(CIdsp& converter, const ExpectedWriter& model, const ExtentOf& extent,
                           const std::vector<FrameCase>& cases,
                           int32_t originAlignment = kWhereTheGuardPutsIt) {
  for (const FrameCase& frame : cases) {
    const SourceFrame source(frame.width, frame.height, frame.srcStride, SeedOf(frame),
                             frame.siting);
    for (GuardSide side : {GuardSide::kAfter, GuardSide::kBefore}) {
      DestinationBuffer expected = Destination(extent(frame), side, originAlignment);
      DestinationBuffer actual = Destination(extent(frame), side, originAlignment);
      // The model is judged before the converter runs, since a failed model leaves nothing to
      // compare with.
      if (!model(expected.origin(), frame, source) || !expected.SlackIntact()) {
        ADD_FAILURE() << "case " << frame.Describe()
                      << ": the model converter failed or wrote beside the frame";
        return;
      }
      const int32_t result = RunConverter(converter, actual.origin(), frame, source);
      // MMX registers overlay the x87 stack, so a converter that leaves them in use can spoil
      // later floating-point code. The state is read right after the conversion, before the
      // buffers are examined.
      const bool mmxEmpty = MmxStateIsEmpty();
      const bool slackIntact = actual.SlackIntact();
      const ptrdiff_t difference = FirstDifference(expected, actual);
      if (result != 0 || !mmxEmpty || !slackIntact || difference >= 0) {
        // The two byte values are read only when a difference was found, as -1 is no valid index.
        // The origin's offset is printed so that the index can be related to the frame.
        ADD_FAILURE() << "case " << frame.Describe() << " (class ID 0x" << std::hex
                      << converter.GetClassID() << std::dec << "): result " << result
                      << ", MMX state " << (mmxEmpty ? "empty" : "NOT EMPTY")
                      << (slackIntact ? "" : ", bytes written beside the frame")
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

// The MMX state is checked here too, or one left in use by the model could be blamed on the
// converter that runs next.
bool RunModelConverter(CIdsp& model, uint8_t* dst, const FrameCase& frame,
                       const SourceFrame& source) {
  return RunConverter(model, dst, frame, source) == 0 && MmxStateIsEmpty();
}

}  // namespace

void ExpectMatchesModel(CIdsp& converter, const ReferenceModel& model, const ExtentOf& extent,
                        const std::vector<FrameCase>& cases) {
  ExpectMatchesExpected(
      converter,
      [&model](uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
        // The reference function returns no status, so only bytes written beside the frame can
        // make the model count as failed.
        model(dst, frame, source);
        return true;
      },
      extent, cases);
}

void ExpectMatchesConverter(CIdsp& converter, CIdsp& model, const ExtentOf& extent,
                            const std::vector<FrameCase>& cases) {
  ExpectMatchesExpected(
      converter,
      [&model](uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
        return RunModelConverter(model, dst, frame, source);
      },
      extent, cases);
}

// Here the caller chooses the alignment of both destinations; each case still runs on both guard
// sides.
void ExpectMatchesConverterAt(int32_t originAlignment, CIdsp& converter, CIdsp& model,
                              const ExtentOf& extent, const std::vector<FrameCase>& cases) {
  ExpectMatchesExpected(
      converter,
      [&model](uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
        return RunModelConverter(model, dst, frame, source);
      },
      extent, cases, originAlignment);
}

std::vector<uint8_t> Convert(CIdsp& converter, const ExtentOf& extent, const FrameCase& frame,
                             const SourceFrame& source) {
  DestinationBuffer out(extent(frame), GuardSide::kAfter);
  // These expectations do not end the function, so the bytes are returned even after a failure.
  // They are the whole buffer from its first byte, which need not be the origin.
  EXPECT_EQ(RunConverter(converter, out.origin(), frame, source), 0);
  EXPECT_TRUE(MmxStateIsEmpty());
  return std::vector<uint8_t>(out.bytes(), out.bytes() + out.size());
}

}  // namespace idsp_test
