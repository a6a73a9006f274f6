/*
 * Exercises the converter factory from both ends: fixed tables state which class and class ID a
 * request must get, and loops over the factory's own rows check that those rows form a complete,
 * ordered set. Most checks first ask for the choice alone and then create a converter through the
 * factory, so that a wrong selection can be told from a wrong construction. Processors are
 * described by feature flags and narrowed to a mask of usable instruction sets, optionally under a
 * ceiling, which lets one machine test the choices for others. Only one test looks at the real
 * processor. The remaining tests cover the ownership of the instance pointer, the error codes, and
 * how the exported base class is copied and assigned.
 */
#include <ctype.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/factory_table.h"
#include "cpu/cpu_info.h"
#include "support/factory_rows.h"
#include "support/make_converter.h"

namespace idsp_test {
namespace {

// One request and its expected answer. The expected ID is stated apart from the requested format
// because the two can differ: I420 is answered with the IYUV ID, and mode 2 on the YUV and RGB
// formats with a separate deinterlacing class ID.
struct Request {
  uint32_t format;
  uint32_t mode;
  Features featureFlags;
  const char* expectedClass;
  uint32_t expectedClassId;
};

// Every request the factory serves, on processors with and without the
// instruction sets, and the class and class ID it answers with.
const Request kServed[] = {
    {idsp::kFormatI420, 0, kAvx2, "CIyuvConverterAvx2", idsp::kFormatIyuv},
    {idsp::kFormatI420, 0, kSse2, "CIyuvConverterSse2", idsp::kFormatIyuv},
    {idsp::kFormatI420, 0, kMmx, "CIyuvConverterMmx", idsp::kFormatIyuv},
    {idsp::kFormatI420, 0, kScalar, "CIyuvConverter", idsp::kFormatIyuv},
    {idsp::kFormatIyuv, 0, kMmxSse, "CIyuvConverterMmx", idsp::kFormatIyuv},
    {idsp::kFormatIyuv, 1, kScalar, "CIyuvConverter", idsp::kFormatIyuv},
    {idsp::kFormatYv12, 0, kAvx2, "CYv12ConverterAvx2", idsp::kFormatYv12},
    {idsp::kFormatYv12, 1, kSse2, "CYv12ConverterSse2", idsp::kFormatYv12},
    {idsp::kFormatYv12, 0, kMmx, "CYv12ConverterMmx", idsp::kFormatYv12},
    {idsp::kFormatYv12, 3, kMmx, "CYv12ConverterMmx", idsp::kFormatYv12},
    {idsp::kFormatYv12, 0xFFFFFFFFu, kScalar, "CYv12Converter", idsp::kFormatYv12},
    // The image API's adaptive mode is plain to CreateInstance.
    {idsp::kFormatYv12, 4, kAvx2, "CYv12ConverterAvx2", idsp::kFormatYv12},
    {idsp::kFormatRgb32, 4, kSse2, "CRgb32ConverterSse2", idsp::kFormatRgb32},
    {idsp::kFormatYv12, 0, 1u << 25, "CYv12Converter", idsp::kFormatYv12},  // SSE alone
    {idsp::kFormatI420, 2, kAvx2, "CIyuvDeintConverterAvx2", idsp::kClassIyuvDeint},
    {idsp::kFormatIyuv, 2, kSse2, "CIyuvDeintConverterSse2", idsp::kClassIyuvDeint},
    {idsp::kFormatYv12, 2, kAvx2, "CYv12DeintConverterAvx2", idsp::kClassYv12Deint},
    {idsp::kFormatYv12, 2, kSse2, "CYv12DeintConverterSse2", idsp::kClassYv12Deint},
    {idsp::kFormatI420, 2, kMmx, "CIyuvDeintConverterMmx", idsp::kClassIyuvDeint},
    {idsp::kFormatI420, 2, kScalar, "CIyuvDeintConverter", idsp::kClassIyuvDeint},
    {idsp::kFormatIyuv, 2, kMmxSse, "CIyuvDeintConverterMmx", idsp::kClassIyuvDeint},
    {idsp::kFormatIyuv, 2, kScalar, "CIyuvDeintConverter", idsp::kClassIyuvDeint},
    {idsp::kFormatYv12, 2, kMmx, "CYv12DeintConverterMmx", idsp::kClassYv12Deint},
    {idsp::kFormatYv12, 2, kScalar, "CYv12DeintConverter", idsp::kClassYv12Deint},
    {idsp::kFormatYv12, 2, 1u << 25, "CYv12DeintConverter", idsp::kClassYv12Deint},
    // The field-separating formats do not look at the mode.
    {idsp::kFormatL420, 2, kAvx2, "CIyuvFieldsConverterAvx2", idsp::kFormatLyuv},
    {idsp::kFormatLyuv, 0, kSse2, "CIyuvFieldsConverterSse2", idsp::kFormatLyuv},
    {idsp::kFormatYv12Fields, 0, kAvx2, "CYv12FieldsConverterAvx2", idsp::kFormatYv12Fields},
    {idsp::kFormatYv12Fields, 2, kSse2, "CYv12FieldsConverterSse2", idsp::kFormatYv12Fields},
    {idsp::kFormatL420, 0, kMmx, "CIyuvFieldsConverterMmx", idsp::kFormatLyuv},
    {idsp::kFormatL420, 2, kScalar, "CIyuvFieldsConverter", idsp::kFormatLyuv},
    {idsp::kFormatLyuv, 2, kMmx, "CIyuvFieldsConverterMmx", idsp::kFormatLyuv},
    {idsp::kFormatLyuv, 1, kScalar, "CIyuvFieldsConverter", idsp::kFormatLyuv},
    {idsp::kFormatYv12Fields, 2, kMmxSse, "CYv12FieldsConverterMmx", idsp::kFormatYv12Fields},
    {idsp::kFormatYv12Fields, 0, kScalar, "CYv12FieldsConverter", idsp::kFormatYv12Fields},
    {idsp::kFormatRgb565, 0, kAvx2, "CRgb565ConverterAvx2", idsp::kFormatRgb565},
    {idsp::kFormatRgb565, 1, kSse2, "CRgb565ConverterSse2", idsp::kFormatRgb565},
    {idsp::kFormatRgb555, 0, kAvx2, "CRgb555ConverterAvx2", idsp::kFormatRgb555},
    {idsp::kFormatRgb555, 3, kSse2, "CRgb555ConverterSse2", idsp::kFormatRgb555},
    {idsp::kFormatRgb24, 0, kAvx2, "CRgb24ConverterAvx2", idsp::kFormatRgb24},
    {idsp::kFormatRgb24, 0, kSsse3, "CRgb24ConverterSsse3", idsp::kFormatRgb24},
    {idsp::kFormatRgb24, 0, kSse2, "CRgb24ConverterSse2", idsp::kFormatRgb24},
    {idsp::kFormatRgb32, 1, kAvx2, "CRgb32ConverterAvx2", idsp::kFormatRgb32},
    {idsp::kFormatRgb32, 0, kSsse3, "CRgb32ConverterSse2", idsp::kFormatRgb32},
    {idsp::kFormatRgb32, 0, kSse2, "CRgb32ConverterSse2", idsp::kFormatRgb32},
    {idsp::kFormatRgb565, 0, kScalar, "CRgb565Converter", idsp::kFormatRgb565},
    {idsp::kFormatRgb565, 0, kMmx, "CRgb565ConverterMmx", idsp::kFormatRgb565},
    {idsp::kFormatRgb555, 1, kMmxSse, "CRgb555ConverterMmx", idsp::kFormatRgb555},
    {idsp::kFormatRgb24, 0, kMmx, "CRgb24ConverterMmx", idsp::kFormatRgb24},
    {idsp::kFormatRgb32, 3, kMmxSse, "CRgb32ConverterMmx", idsp::kFormatRgb32},
    {idsp::kFormatRgb555, 3, kScalar, "CRgb555Converter", idsp::kFormatRgb555},
    {idsp::kFormatRgb24, 1, kScalar, "CRgbConverter", idsp::kFormatRgb24},
    {idsp::kFormatRgb32, 0, 1u << 25, "CRgbConverter", idsp::kFormatRgb32},
    {idsp::kFormatYuy2, 0, kAvx2, "CYuy2ConverterAvx2", idsp::kFormatYuy2},
    {idsp::kFormatYuy2, 1, kSse2, "CYuy2ConverterSse2", idsp::kFormatYuy2},
    {idsp::kFormatYuy2, 0, kMmx, "CYuy2ConverterMmx", idsp::kFormatYuy2},
    {idsp::kFormatYuy2, 3, kMmxSse, "CYuy2ConverterMmx", idsp::kFormatYuy2},
    {idsp::kFormatYuy2, 0, kScalar, "CYuy2Converter", idsp::kFormatYuy2},
    {idsp::kFormatYuy2, 0, 1u << 25, "CYuy2Converter", idsp::kFormatYuy2},
    {idsp::kFormatYuy2, 2, kAvx2, "CYuy2DeintConverterAvx2", idsp::kClassYuy2Deint},
    {idsp::kFormatYuy2, 2, kSse2, "CYuy2DeintConverterSse2", idsp::kClassYuy2Deint},
    {idsp::kFormatYuy2, 2, kMmxSse, "CYuy2DeintConverterSse", idsp::kClassYuy2Deint},
    {idsp::kFormatYuy2, 2, 1u << 25, "CYuy2DeintConverterSse", idsp::kClassYuy2Deint},
    {idsp::kFormatYuy2, 2, kMmx, "CYuy2DeintConverter", idsp::kClassYuy2Deint},
    {idsp::kFormatYuy2, 2, kScalar, "CYuy2DeintConverter", idsp::kClassYuy2Deint},
    {idsp::kFormatRgb565, 2, kMmx, "CRgb565DeintConverter", idsp::kClassRgb565Deint},
    {idsp::kFormatRgb555, 2, kScalar, "CRgb555DeintConverter", idsp::kClassRgb555Deint},
    {idsp::kFormatRgb24, 2, kMmx, "CRgbDeintConverter", idsp::kClassRgb24Deint},
    {idsp::kFormatRgb32, 2, kScalar, "CRgbDeintConverter", idsp::kClassRgb32Deint},
    {idsp::kFormatRgb565, 2, kMmxSse, "CRgb565DeintConverterSse", idsp::kClassRgb565Deint},
    {idsp::kFormatRgb555, 2, 1u << 25, "CRgb555DeintConverterSse", idsp::kClassRgb555Deint},
    {idsp::kFormatRgb24, 2, kMmxSse, "CRgb24DeintConverterSse", idsp::kClassRgb24Deint},
    {idsp::kFormatRgb32, 2, kMmxSse, "CRgb32DeintConverterSse", idsp::kClassRgb32Deint},
    {idsp::kFormatRgb565, 2, kAvx2, "CRgb565DeintConverterAvx2", idsp::kClassRgb565Deint},
    {idsp::kFormatRgb565, 2, kSse2, "CRgb565DeintConverterSse2", idsp::kClassRgb565Deint},
    {idsp::kFormatRgb555, 2, kAvx2, "CRgb555DeintConverterAvx2", idsp::kClassRgb555Deint},
    {idsp::kFormatRgb555, 2, kSse2, "CRgb555DeintConverterSse2", idsp::kClassRgb555Deint},
    {idsp::kFormatRgb24, 2, kAvx2, "CRgb24DeintConverterAvx2", idsp::kClassRgb24Deint},
    {idsp::kFormatRgb24, 2, kSsse3, "CRgb24DeintConverterSsse3", idsp::kClassRgb24Deint},
    {idsp::kFormatRgb24, 2, kSse2, "CRgb24DeintConverterSse2", idsp::kClassRgb24Deint},
    {idsp::kFormatRgb32, 2, kAvx2, "CRgb32DeintConverterAvx2", idsp::kClassRgb32Deint},
    {idsp::kFormatRgb32, 2, kSse2, "CRgb32DeintConverterSse2", idsp::kClassRgb32Deint},
};

// Carries no state of its own; it only binds the Request type to the parameterized test below.
class FactoryServes : public ::testing::TestWithParam<Request> {};

// Checks a row in two steps, the selection by class name and then a converter made for the same
// request. For I420 in mode 2 with SSE2 flags, the name must be CIyuvDeintConverterSse2 and the ID
// kClassIyuvDeint.
TEST_P(FactoryServes, TheClassOfTheTable) {
  const Request& request = GetParam();
  EXPECT_EQ(ChosenClass(request.format, request.mode, request.featureFlags),
            request.expectedClass);
  // The name alone does not settle a row. Scalar RGB24 and RGB32 both expect CRgbConverter, and
  // only the class ID of a made object tells which of the two formats it was set up for.
  auto converter = MakeConverter(request.format, request.mode, request.featureFlags);
  // A fatal check, since the next line dereferences the converter.
  ASSERT_NE(converter, nullptr);
  EXPECT_EQ(converter->GetClassID(), request.expectedClassId);
}

// Each row becomes a test named by its index in kServed, so a row inserted in the middle renumbers
// the tests after it.
INSTANTIATE_TEST_SUITE_P(Rows, FactoryServes, ::testing::ValuesIn(kServed));

// A class ID is not a request code: the IDs that deinterlacing converters report are refused when
// handed back as a format. The last entry is a near miss, one above an accepted code.
TEST(Factory, RejectsUnknownCodesAndDeinterlacingClassIds) {
  const uint32_t rejected[] = {0,
                               0x12345678,
                               idsp::kClassYv12Deint,
                               idsp::kClassIyuvDeint,
                               idsp::kClassYuy2Deint,
                               idsp::kClassRgb32Deint,
                               idsp::kFormatYv12 + 1};
  for (uint32_t format : rejected) {
    // Mode 2 is tried as well because it takes the deinterlacing path for the accepted formats,
    // and an unknown code must not slip through there either.
    for (uint32_t mode : {0u, 2u}) {
      CIdsp* instance = nullptr;
      EXPECT_EQ(CIdsp::CreateInstance(format, mode, &instance), E_INVALIDARG) << std::hex << format;
      // A refused request must leave null behind, so a caller that looks at the pointer instead of
      // the result also sees the failure.
      EXPECT_EQ(instance, nullptr);
    }
  }
}

// A converter that counts its destructions, to see the factory release it.
int destroyed = 0;
// Shares its counter with every test that uses it, so each of them sets the counter to 0 before it
// creates one. Process is there only because the base class needs it; the tests look at nothing
// but the destructor.
class CountedConverter : public CIdsp {
 public:
  ~CountedConverter() override { ++destroyed; }
  int32_t Process(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*, int32_t,
                  int32_t, int32_t, const ProcParams*) override {
    return 0;
  }
};

// The instance argument works in both directions: a non-null pointer going in hands that object to
// the factory, which deletes it even when it refuses the format. The caller must therefore not use
// or delete the old pointer after the call, whatever the result.
TEST(Factory, DestroysTheObjectPassedInWhateverTheFormat) {
  for (uint32_t format : {idsp::kFormatYv12, 0x12345678u}) {
    // The counter is reset on each pass; without this the second format would find 2 instead of 1.
    destroyed = 0;
    CIdsp* instance = new CountedConverter;
    const int32_t result = CIdsp::CreateInstance(format, 0, &instance);
    // Exactly 1 rules out both a leak (0) and a double delete (2). It is read before the new
    // converter is deleted, though that one is of another class and would not count.
    EXPECT_EQ(destroyed, 1);
    if (format == idsp::kFormatYv12) {
      EXPECT_EQ(result, 0);
      ASSERT_NE(instance, nullptr);
      EXPECT_EQ(instance->GetClassID(), idsp::kFormatYv12);
      // On success the caller owns the new converter.
      delete instance;
    } else {
      EXPECT_EQ(result, E_INVALIDARG);
      // The old object is already gone here, so a pointer left unchanged would dangle.
      EXPECT_EQ(instance, nullptr);
    }
  }
}

// The second call receives the pointer that the first one filled in, as a host does when it
// switches formats with a single variable. The ID shows that the pointer now leads to the
// converter of the second request.
TEST(Factory, ReplacesAConverterOfItsOwn) {
  CIdsp* instance = nullptr;
  ASSERT_EQ(CIdsp::CreateInstance(idsp::kFormatYv12, 0, &instance), 0);
  ASSERT_EQ(CIdsp::CreateInstance(idsp::kFormatI420, 0, &instance), 0);
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->GetClassID(), idsp::kFormatIyuv);
  delete instance;
}

// The null check comes before the format check: the unknown code with a null argument gives
// E_POINTER, not E_INVALIDARG.
TEST(Factory, ANullInstanceArgumentIsRejected) {
  EXPECT_EQ(CIdsp::CreateInstance(idsp::kFormatYv12, 0, nullptr), E_POINTER);
  EXPECT_EQ(CIdsp::CreateInstance(0x12345678, 0, nullptr), E_POINTER);
}

// Passed as the allocator argument of CreateConverter, so that running out of memory can be tested
// without using any up.
void* FailingAllocator(size_t) { return nullptr; }

// The format and processor are ones the factory serves, so the allocation is the only thing that
// can fail. The object passed in is destroyed even so, and the caller ends up with neither the old
// converter nor a new one.
TEST(Factory, AFailedAllocationIsReportedAsOutOfMemory) {
  idsp::CpuInfo cpu{};
  cpu.featureFlags = kMmx;
  destroyed = 0;
  CIdsp* instance = new CountedConverter;
  EXPECT_EQ(idsp::CreateConverter(idsp::kFormatYv12, 0, cpu, &instance, &FailingAllocator),
            E_OUTOFMEMORY);
  EXPECT_EQ(instance, nullptr);
  EXPECT_EQ(destroyed, 1);
}

// The expected class depends on the machine running the test, so it is worked out from the
// detected instruction sets instead of being written down.
TEST(Factory, DetectsTheRealProcessor) {
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  const uint32_t usable = idsp::UsableIsa(cpu);
  // The widest usable set with a YV12 class, by the rule of class names.
  const std::string scalar = "CYv12Converter";
  std::string expected = scalar;
  // The last match wins, so this relies on kInstructionSets running from the narrowest set to the
  // widest. A set without a YV12 class is passed over: with SSSE3 as the widest usable set, the
  // name found for SSE2 stays.
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    std::string name = scalar + set.name;
    // Capitalizes the first letter of the suffix. The scalar name has 14 characters, so index 14
    // is where the set's name starts, and "avx2" gives CYv12ConverterAvx2. The cast to unsigned
    // char is needed because toupper is undefined for negative values other than EOF.
    name[scalar.size()] = static_cast<char>(toupper(static_cast<unsigned char>(set.name[0])));
    const bool hasClass = !RowsWhere([&](const FactoryRow& row) {
                             return name == row.converter.name;
                           }).empty();
    if ((usable & set.bit) != 0 && hasClass) expected = name;
  }
  EXPECT_EQ(idsp::ChooseConverterClass(idsp::kFormatYv12, 0, usable)->name, expected);
  CIdsp* instance = nullptr;
  ASSERT_EQ(CIdsp::CreateInstance(idsp::kFormatYv12, 0, &instance), 0);
  // Takes ownership at once, so the converter is freed however the test ends.
  const std::unique_ptr<CIdsp> converter(instance);
  EXPECT_EQ(ClassNameOf(*converter), expected);
}

// A ceiling removes the instruction sets above it and never adds one the
// processor lacks; a value that names no ceiling leaves scalar code.
TEST(Factory, TheIsaCeilingLimitsTheUsableSets) {
  using idsp::IsaCeiling;
  // The ceilings number auto, scalar and every set from 0 up, without a gap.
  constexpr int32_t kHighestCeiling = 1 + idsp::kInstructionSetCount;
  // Masks are cumulative: a level stands for its own bit and those of the sets below it.
  constexpr uint32_t kUpToSse2 = idsp::kIsaMmx | idsp::kIsaSse | idsp::kIsaSse2;
  constexpr uint32_t kAll = kUpToSse2 | idsp::kIsaSsse3 | idsp::kIsaAvx2;
  // The same ceiling is expected to give different masks on the two processors, because the result
  // holds only what both the ceiling and the processor allow.
  struct Limit {
    IsaCeiling ceiling;
    uint32_t onAnAvx2Processor;
    uint32_t onAnMmxProcessor;
  };
  // With the SSE ceiling, for instance, an AVX2 processor keeps MMX and SSE, while an MMX
  // processor keeps just MMX. The last two rows lie one past each end of the valid range.
  const Limit limits[] = {
      {IsaCeiling::kAuto, kAll, idsp::kIsaMmx},
      {IsaCeiling::kScalar, idsp::kIsaNone, idsp::kIsaNone},
      {IsaCeiling::kMmx, idsp::kIsaMmx, idsp::kIsaMmx},
      {IsaCeiling::kSse, idsp::kIsaMmx | idsp::kIsaSse, idsp::kIsaMmx},
      {IsaCeiling::kSse2, kUpToSse2, idsp::kIsaMmx},
      {IsaCeiling::kSsse3, kUpToSse2 | idsp::kIsaSsse3, idsp::kIsaMmx},
      {IsaCeiling::kAvx2, kAll, idsp::kIsaMmx},
      {static_cast<IsaCeiling>(kHighestCeiling + 1), idsp::kIsaNone, idsp::kIsaNone},
      {static_cast<IsaCeiling>(-1), idsp::kIsaNone, idsp::kIsaNone},
  };
  const idsp::CpuInfo avx2 = CpuWith(kAvx2);
  // The table's first column assumes this processor has every set, so the test stops here if it
  // does not.
  ASSERT_EQ(idsp::UsableIsa(avx2), kAll);
  idsp::CpuInfo mmx{};
  mmx.featureFlags = kMmx;
  for (const Limit& limit : limits) {
    // The plain number serves IsIsaCeiling and makes a failure message show which ceiling was
    // tried.
    const int32_t value = static_cast<int32_t>(limit.ceiling);
    EXPECT_EQ(idsp::UsableIsa(avx2, limit.ceiling), limit.onAnAvx2Processor) << value;
    EXPECT_EQ(idsp::UsableIsa(mmx, limit.ceiling), limit.onAnMmxProcessor) << value;
    // Validity is checked separately from the mask, since the scalar ceiling and an invalid one
    // both leave kIsaNone and the mask cannot tell them apart.
    EXPECT_EQ(idsp::IsIsaCeiling(value), value >= 0 && value <= kHighestCeiling) << value;
  }
}

// The ceiling forces each level: on a processor with every set, each
// ceiling makes the class of its own level, or the widest below it that the
// format has.
TEST(Factory, TheIsaCeilingForcesEachLevel) {
  using idsp::IsaCeiling;
  // Names a request, a ceiling and the class that must come out when the processor itself sets no
  // limit.
  struct Forced {
    uint32_t format;
    uint32_t mode;
    IsaCeiling ceiling;
    const char* expectedClass;
  };
  // Several rows test the step down to a lower level: YV12 has no SSSE3 class and gets SSE2, plain
  // YV12 under the SSE ceiling gets MMX, and deinterlaced YUY2 under the MMX ceiling drops to the
  // scalar class.
  const Forced forced[] = {
      {idsp::kFormatYv12, 0, IsaCeiling::kAuto, "CYv12ConverterAvx2"},
      {idsp::kFormatYv12, 0, IsaCeiling::kAvx2, "CYv12ConverterAvx2"},
      {idsp::kFormatYv12, 0, IsaCeiling::kSsse3, "CYv12ConverterSse2"},
      {idsp::kFormatYv12, 0, IsaCeiling::kSse2, "CYv12ConverterSse2"},
      {idsp::kFormatYv12, 0, IsaCeiling::kSse, "CYv12ConverterMmx"},
      {idsp::kFormatYv12, 0, IsaCeiling::kMmx, "CYv12ConverterMmx"},
      {idsp::kFormatYv12, 0, IsaCeiling::kScalar, "CYv12Converter"},
      {idsp::kFormatIyuv, 2, IsaCeiling::kAvx2, "CIyuvDeintConverterAvx2"},
      {idsp::kFormatIyuv, 2, IsaCeiling::kSse2, "CIyuvDeintConverterSse2"},
      {idsp::kFormatIyuv, 2, IsaCeiling::kMmx, "CIyuvDeintConverterMmx"},
      {idsp::kFormatIyuv, 2, IsaCeiling::kScalar, "CIyuvDeintConverter"},
      {idsp::kFormatLyuv, 0, IsaCeiling::kSse2, "CIyuvFieldsConverterSse2"},
      {idsp::kFormatLyuv, 0, IsaCeiling::kSse, "CIyuvFieldsConverterMmx"},
      {idsp::kFormatYuy2, 0, IsaCeiling::kSse2, "CYuy2ConverterSse2"},
      {idsp::kFormatYuy2, 2, IsaCeiling::kAuto, "CYuy2DeintConverterAvx2"},
      {idsp::kFormatYuy2, 2, IsaCeiling::kSse2, "CYuy2DeintConverterSse2"},
      {idsp::kFormatYuy2, 2, IsaCeiling::kSse, "CYuy2DeintConverterSse"},
      {idsp::kFormatYuy2, 2, IsaCeiling::kMmx, "CYuy2DeintConverter"},
      {idsp::kFormatRgb32, 0, IsaCeiling::kAuto, "CRgb32ConverterAvx2"},
      {idsp::kFormatRgb24, 0, IsaCeiling::kAvx2, "CRgb24ConverterAvx2"},
      {idsp::kFormatRgb24, 0, IsaCeiling::kSsse3, "CRgb24ConverterSsse3"},
      {idsp::kFormatRgb32, 0, IsaCeiling::kSsse3, "CRgb32ConverterSse2"},
      {idsp::kFormatRgb565, 0, IsaCeiling::kSse2, "CRgb565ConverterSse2"},
      {idsp::kFormatRgb555, 0, IsaCeiling::kSse, "CRgb555ConverterMmx"},
      {idsp::kFormatRgb32, 0, IsaCeiling::kMmx, "CRgb32ConverterMmx"},
      {idsp::kFormatRgb24, 0, IsaCeiling::kScalar, "CRgbConverter"},
      {idsp::kFormatRgb32, 2, IsaCeiling::kAvx2, "CRgb32DeintConverterAvx2"},
      {idsp::kFormatRgb24, 2, IsaCeiling::kSsse3, "CRgb24DeintConverterSsse3"},
      {idsp::kFormatRgb24, 2, IsaCeiling::kSse2, "CRgb24DeintConverterSse2"},
      {idsp::kFormatRgb565, 2, IsaCeiling::kSse, "CRgb565DeintConverterSse"},
      {idsp::kFormatRgb555, 2, IsaCeiling::kMmx, "CRgb555DeintConverter"},
  };
  const idsp::CpuInfo cpu = CpuWith(kAvx2);
  for (const Forced& level : forced) {
    SCOPED_TRACE(std::string(level.expectedClass) + " at ceiling " +
                 std::to_string(static_cast<int32_t>(level.ceiling)));
    // Both sides are C strings, so EXPECT_STREQ compares their text where EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(
        idsp::ChooseConverterClass(level.format, level.mode, idsp::UsableIsa(cpu, level.ceiling))
            ->name,
        level.expectedClass);
    CIdsp* instance = nullptr;
    // Here the ceiling goes in as an argument with the full processor description, so creation has
    // to apply the limit itself and arrive at the same class as the mask computed above.
    ASSERT_EQ(idsp::CreateConverter(level.format, level.mode, cpu, level.ceiling, &instance), 0);
    const std::unique_ptr<CIdsp> converter(instance);
    EXPECT_EQ(ClassNameOf(*converter), level.expectedClass);
  }
}

// The rows as a whole: every class has one row, and every output and kind has
// a scalar row (so that any processor is served) and one row per
// instruction-set level (so that the order the factory tries them in is
// total).
TEST(FactoryRows, GiveEachOutputAndKindOneRowPerLevelDownToScalar) {
  std::set<idsp::Construction> constructions;
  // Inserting into the set reports false in its second member when the value is already there,
  // which is how two rows with the same construction are caught.
  for (const FactoryRow& row : idsp::FactoryRows()) {
    EXPECT_TRUE(constructions.insert(row.converter.construct).second)
        << RowName(row) << " has two rows";
    bool scalarServes = false;
    for (const FactoryRow& other : idsp::FactoryRows()) {
      if (other.output != row.output || other.kind != row.kind) continue;
      scalarServes = scalarServes || IsScalar(other);
      // The row meets itself in the inner loop. It counts towards the scalar check, so a scalar
      // row satisfies its own group, but it is skipped here because its rank would equal itself.
      if (&other != &row) {
        EXPECT_NE(idsp::IsaRank(other.requiredIsa), idsp::IsaRank(row.requiredIsa))
            << RowName(row) << " and " << RowName(other) << " need the same level";
      }
    }
    EXPECT_TRUE(scalarServes) << "no scalar row writes what " << RowName(row) << " writes";
  }
}

// Every row is compared byte for byte with something: a root with its
// reference model (the family tests run every root that has one), any other
// row with the row it widens (the wide-class tests run every such row), which
// must write the same output and kind with narrower instruction sets. The
// adaptive rows are roots without a model: adaptive_converter_test compares
// each with its kernel's scalar twin followed by its plain converter.
TEST(FactoryRows, EveryRowHasAModelOrAWidenedRow) {
  for (const FactoryRow& row : idsp::FactoryRows()) {
    // Must come before the general root check: adaptive rows are roots without a model and would
    // fail it.
    if (IsAdaptive(row)) {
      EXPECT_TRUE(IsRoot(row)) << RowName(row);
      continue;
    }
    if (IsRoot(row)) {
      EXPECT_NE(ModelOfRow(row), nullptr)
          << RowName(row) << " has neither a model nor a widened row";
      continue;
    }
    const FactoryRow* widened = idsp::WidenedRow(row);
    // Fatal, because the checks below dereference the widened row.
    ASSERT_NE(widened, nullptr) << RowName(row) << " widens a class that has no row";
    EXPECT_EQ(widened->output, row.output) << RowName(row) << " widens " << RowName(*widened);
    EXPECT_EQ(widened->kind, row.kind) << RowName(row) << " widens " << RowName(*widened);
    // The rank must fall strictly at every step, so following widened rows from any row cannot
    // loop and has to end at a root.
    EXPECT_LT(idsp::IsaRank(widened->requiredIsa), idsp::IsaRank(row.requiredIsa))
        << RowName(row) << " widens " << RowName(*widened);
  }
}

// Finds the row by address, not by name, because a name can be shared, as CRgbConverter is. This
// works only while the factory returns a pointer to the class held inside its row and not to a
// copy. A null pointer, from a refused request, matches no row and gives null.
const FactoryRow* RowOf(const idsp::ConverterClass* converter) {
  for (const FactoryRow& row : idsp::FactoryRows()) {
    if (&row.converter == converter) return &row;
  }
  return nullptr;
}

// Each row is what the factory picks for every request it serves, on a
// processor with exactly the instruction sets up to the row's level, and on
// one with every set under the ceiling of that level. A request's output and
// kind are those of the row it gets on a processor without SIMD, so every
// accepted code and mode (and the adaptive kind, which only the image API's
// options ask for) is tried and none is assumed.
TEST(FactoryRows, EachRowIsChosenAtItsOwnLevel) {
  const idsp::CpuInfo everySet = CpuWith(FeaturesUpTo(idsp::AllInstructionSets()));
  // Collects every row that was reached, for the coverage check at the end.
  std::set<const FactoryRow*> served;
  // A request by CreateInstance's mode, or (without one) by kind.
  struct KindRequest {
    // The name is used in failure messages. byMode decides what is passed on to the factory: the
    // mode when true, the kind when false.
    std::string name;
    idsp::ConverterKind kind;
    bool byMode;
    uint32_t mode;
  };
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    std::vector<KindRequest> requests;
    for (uint32_t mode : {0u, 1u, idsp::kModeDeinterlace, 3u, 4u}) {
      requests.push_back({"mode " + std::to_string(mode), idsp::KindOf(code, mode), true, mode});
    }
    // Only formats that have an adaptive kind get this request; it must go by kind, since
    // CreateInstance treats mode 4 as plain.
    if (idsp::Serves(code, idsp::ConverterKind::kAdaptive)) {
      requests.push_back({"adaptive", idsp::ConverterKind::kAdaptive, false, 0});
    }
    for (const KindRequest& request : requests) {
      // Hides which of the two entry points a request uses, so that the checks below are the same
      // for both.
      const auto choose = [&](uint32_t usable) {
        return request.byMode ? idsp::ChooseConverterClass(code.code, request.mode, usable)
                              : idsp::ChooseConverterClassOfKind(code.code, request.kind, usable);
      };
      const auto create = [&](idsp::IsaCeiling ceiling, CIdsp** instance) {
        return request.byMode ? idsp::CreateConverter(code.code, request.mode, everySet, ceiling,
                                                      instance)
                              : idsp::CreateConverterOfKind(code.code, request.kind, everySet,
                                                            ceiling, idsp::ColourModel::kDefault,
                                                            instance);
      };
      // The scalar row fixes the output and kind of the request, and the loop below then goes
      // through all rows that share them.
      const FactoryRow* scalar = RowOf(choose(idsp::kIsaNone));
      ASSERT_NE(scalar, nullptr) << code.name << " " << request.name;
      for (const FactoryRow& row : idsp::FactoryRows()) {
        if (row.output != scalar->output || row.kind != scalar->kind) continue;
        SCOPED_TRACE(RowName(row) + " for " + code.name + " " + request.name);
        // Goes through processor features instead of using requiredIsa directly, so that the mask
        // also holds the lower sets. Wider rows are then out of reach, and the narrower ones that
        // are usable must lose to this row.
        const uint32_t level = idsp::UsableIsa(CpuWith(FeaturesUpTo(row.requiredIsa)));
        EXPECT_EQ(choose(level), &row.converter);
        const idsp::IsaCeiling ceiling = CeilingAt(row.requiredIsa);
        // The same row approached from above: the processor could run wider classes, and only the
        // ceiling holds them back.
        EXPECT_EQ(choose(idsp::UsableIsa(everySet, ceiling)), &row.converter);
        CIdsp* instance = nullptr;
        ASSERT_EQ(create(ceiling, &instance), 0);
        const std::unique_ptr<CIdsp> made(instance);
        EXPECT_EQ(ClassNameOf(*made), row.converter.name);
        // Compares with a converter made straight from the row, which shows that the factory sets
        // the ID up for this row's output and kind.
        EXPECT_EQ(made->GetClassID(), MakeRowConverter(row)->GetClassID());
        served.insert(&row);
      }
    }
  }
  // Catches a row that no accepted code, mode or adaptive request leads to. Codes may share rows,
  // as I420 and IYUV do, so the set records whether a row was reached and not how often.
  for (const FactoryRow& row : idsp::FactoryRows()) {
    EXPECT_EQ(served.count(&row), 1u) << RowName(row) << " serves no request";
  }
}

// The object model of the exported class.
class NoIdConverter : public CIdsp {
 public:
  int32_t Process(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*, int32_t,
                  int32_t, int32_t, const ProcParams*) override {
    // Differs from the 2 that FixedIdConverter returns, so a result tells whose Process ran.
    return 1;
  }
};

class FixedIdConverter : public CIdsp {
 public:
  // Sets the ID through the base class's member, which GetClassID then reports.
  explicit FixedIdConverter(uint32_t id) { classId = id; }
  FixedIdConverter(const FixedIdConverter& other) = default;
  FixedIdConverter& operator=(const FixedIdConverter& other) = default;
  int32_t Process(uint8_t*, int32_t, const uint8_t*, const uint8_t*, const uint8_t*, int32_t,
                  int32_t, int32_t, const ProcParams*) override {
    return 2;
  }
};

TEST(ObjectModel, ClassIdsCopiesAndAssignment) {
  NoIdConverter plain;
  // A converter that sets no ID reports 0, so a nonzero ID seen later on such an object must have
  // been copied in.
  EXPECT_EQ(plain.GetClassID(), 0u);

  FixedIdConverter source(0x32315659);
  FixedIdConverter copy(source);
  EXPECT_EQ(copy.GetClassID(), 0x32315659u);

  // Assigning through the base copies the class ID and keeps the target's
  // virtual table, so its behaviour stays its own.
  NoIdConverter target;
  // The cast selects the assignment operator of CIdsp; NoIdConverter itself has none that accepts
  // a FixedIdConverter.
  static_cast<CIdsp&>(target) = source;
  EXPECT_EQ(target.GetClassID(), 0x32315659u);
  // The answer is still 1 although the ID now comes from the source. The null arguments do no harm
  // because this Process ignores its parameters.
  EXPECT_EQ(target.Process(nullptr, 0, nullptr, nullptr, nullptr, 0, 0, 0, nullptr), 1);
}

}  // namespace
}  // namespace idsp_test
