// Every converter class as it has always been: its name, the output it
// writes, its kind, the instruction set it needs, its class ID and the class
// it reproduces byte for byte. The factory's rows are generated from lists of
// layouts, kinds and instruction sets; this stored table is what keeps the
// generation from renaming or renumbering a class without anyone noticing.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/factory_table.h"
#include "core/instruction_sets.h"
#include "support/factory_rows.h"
#include "support/make_converter.h"

namespace idsp_test {
namespace {

using idsp::ConverterKind;

// One expected class, held as literals so that no field is computed by the code under test. The
// name alone is no key: CRgbConverter stands for both RGB32 and RGB24, with different class IDs,
// so a row is identified by name and output together.
struct StoredClass {
  const char* name;
  // Compared as text with the name of the row's output descriptor, so the spelling has to match
  // exactly: "RGB24" and "RGB" are two different outputs here.
  const char* output;
  ConverterKind kind;
  // Spelled as the instruction set's own name, in lower case, because SetName's result is compared
  // with it as text.
  const char* requiredSet;  // "" for none
  // Shared by the classes of one output and kind whatever their instruction set: the four plain
  // YV12 classes all carry 0x32315659. The ID therefore cannot tell which implementation was made;
  // the name has to.
  uint32_t classId;
  // A class name, belonging to the same output and kind. Where it is filled in, it names the mmx
  // or sse class directly and never an intermediate one: CRgb24ConverterAvx2 names
  // CRgb24ConverterMmx, not the Sse2 or Ssse3 class. The adaptive classes are all roots, their
  // sse2 and avx2 versions included.
  const char* widens;  // "" for a root
};

// Short names for the four kinds, which keep each table row on one line and also serve the loop
// over kinds in the last test.
constexpr ConverterKind kPlain = ConverterKind::kPlain;
constexpr ConverterKind kFields = ConverterKind::kFields;
constexpr ConverterKind kDeinterlacing = ConverterKind::kDeinterlacing;
constexpr ConverterKind kAdaptive = ConverterKind::kAdaptive;

// The order of the entries carries no meaning, since they are looked up by name and output. A new
// factory row needs an entry here and a removed one must leave, or EveryRowIsAStoredClass fails.
// The IDs move by a fixed step per kind: for YV12, 0x32315659 plain, then +2 deinterlacing (5B),
// +3 fields (5C) and +4 adaptive (5D). RGB32, RGB24, RGB565 and RGB555 step by 0x20 and 0x40
// instead: 0xE436EB7E, 0xE436EB9E and 0xE436EBBE for RGB32.
constexpr StoredClass kStoredClasses[] = {
    {"CYv12Converter", "YV12", kPlain, "", 0x32315659, ""},
    {"CYv12ConverterMmx", "YV12", kPlain, "mmx", 0x32315659, ""},
    {"CYv12ConverterSse2", "YV12", kPlain, "sse2", 0x32315659, "CYv12ConverterMmx"},
    {"CYv12ConverterAvx2", "YV12", kPlain, "avx2", 0x32315659, "CYv12ConverterMmx"},
    {"CIyuvConverter", "IYUV", kPlain, "", 0x56555949, ""},
    {"CIyuvConverterMmx", "IYUV", kPlain, "mmx", 0x56555949, ""},
    {"CIyuvConverterSse2", "IYUV", kPlain, "sse2", 0x56555949, "CIyuvConverterMmx"},
    {"CIyuvConverterAvx2", "IYUV", kPlain, "avx2", 0x56555949, "CIyuvConverterMmx"},
    {"CYv12FieldsConverter", "YV12", kFields, "", 0x3231565C, ""},
    {"CYv12FieldsConverterMmx", "YV12", kFields, "mmx", 0x3231565C, ""},
    {"CYv12FieldsConverterSse2", "YV12", kFields, "sse2", 0x3231565C, "CYv12FieldsConverterMmx"},
    {"CYv12FieldsConverterAvx2", "YV12", kFields, "avx2", 0x3231565C, "CYv12FieldsConverterMmx"},
    {"CIyuvFieldsConverter", "IYUV", kFields, "", 0x5655594C, ""},
    {"CIyuvFieldsConverterMmx", "IYUV", kFields, "mmx", 0x5655594C, ""},
    {"CIyuvFieldsConverterSse2", "IYUV", kFields, "sse2", 0x5655594C, "CIyuvFieldsConverterMmx"},
    {"CIyuvFieldsConverterAvx2", "IYUV", kFields, "avx2", 0x5655594C, "CIyuvFieldsConverterMmx"},
    {"CYv12DeintConverter", "YV12", kDeinterlacing, "", 0x3231565B, ""},
    {"CYv12DeintConverterMmx", "YV12", kDeinterlacing, "mmx", 0x3231565B, ""},
    {"CYv12DeintConverterSse2", "YV12", kDeinterlacing, "sse2", 0x3231565B, "CYv12DeintConverterMmx"},
    {"CYv12DeintConverterAvx2", "YV12", kDeinterlacing, "avx2", 0x3231565B, "CYv12DeintConverterMmx"},
    {"CIyuvDeintConverter", "IYUV", kDeinterlacing, "", 0x5655594B, ""},
    {"CIyuvDeintConverterMmx", "IYUV", kDeinterlacing, "mmx", 0x5655594B, ""},
    {"CIyuvDeintConverterSse2", "IYUV", kDeinterlacing, "sse2", 0x5655594B, "CIyuvDeintConverterMmx"},
    {"CIyuvDeintConverterAvx2", "IYUV", kDeinterlacing, "avx2", 0x5655594B, "CIyuvDeintConverterMmx"},
    {"CYuy2Converter", "YUY2", kPlain, "", 0x32595559, ""},
    {"CYuy2ConverterMmx", "YUY2", kPlain, "mmx", 0x32595559, ""},
    {"CYuy2ConverterSse2", "YUY2", kPlain, "sse2", 0x32595559, "CYuy2ConverterMmx"},
    {"CYuy2ConverterAvx2", "YUY2", kPlain, "avx2", 0x32595559, "CYuy2ConverterMmx"},
    {"CYuy2DeintConverter", "YUY2", kDeinterlacing, "", 0x3259555B, ""},
    {"CYuy2DeintConverterSse", "YUY2", kDeinterlacing, "sse", 0x3259555B, ""},
    {"CYuy2DeintConverterSse2", "YUY2", kDeinterlacing, "sse2", 0x3259555B, "CYuy2DeintConverterSse"},
    {"CYuy2DeintConverterAvx2", "YUY2", kDeinterlacing, "avx2", 0x3259555B, "CYuy2DeintConverterSse"},
    {"CRgbConverter", "RGB32", kPlain, "", 0xE436EB7E, ""},
    {"CRgb32ConverterMmx", "RGB32", kPlain, "mmx", 0xE436EB7E, ""},
    {"CRgb32ConverterSse2", "RGB32", kPlain, "sse2", 0xE436EB7E, "CRgb32ConverterMmx"},
    {"CRgb32ConverterAvx2", "RGB32", kPlain, "avx2", 0xE436EB7E, "CRgb32ConverterMmx"},
    {"CRgbConverter", "RGB24", kPlain, "", 0xE436EB7D, ""},
    {"CRgb24ConverterMmx", "RGB24", kPlain, "mmx", 0xE436EB7D, ""},
    {"CRgb24ConverterSse2", "RGB24", kPlain, "sse2", 0xE436EB7D, "CRgb24ConverterMmx"},
    {"CRgb24ConverterSsse3", "RGB24", kPlain, "ssse3", 0xE436EB7D, "CRgb24ConverterMmx"},
    {"CRgb24ConverterAvx2", "RGB24", kPlain, "avx2", 0xE436EB7D, "CRgb24ConverterMmx"},
    {"CRgb565Converter", "RGB565", kPlain, "", 0xE436EB7B, ""},
    {"CRgb565ConverterMmx", "RGB565", kPlain, "mmx", 0xE436EB7B, ""},
    {"CRgb565ConverterSse2", "RGB565", kPlain, "sse2", 0xE436EB7B, "CRgb565ConverterMmx"},
    {"CRgb565ConverterAvx2", "RGB565", kPlain, "avx2", 0xE436EB7B, "CRgb565ConverterMmx"},
    {"CRgb555Converter", "RGB555", kPlain, "", 0xE436EB7C, ""},
    {"CRgb555ConverterMmx", "RGB555", kPlain, "mmx", 0xE436EB7C, ""},
    {"CRgb555ConverterSse2", "RGB555", kPlain, "sse2", 0xE436EB7C, "CRgb555ConverterMmx"},
    {"CRgb555ConverterAvx2", "RGB555", kPlain, "avx2", 0xE436EB7C, "CRgb555ConverterMmx"},
    {"CRgbDeintConverter", "RGB32", kDeinterlacing, "", 0xE436EB9E, ""},
    {"CRgb32DeintConverterSse", "RGB32", kDeinterlacing, "sse", 0xE436EB9E, ""},
    {"CRgb32DeintConverterSse2", "RGB32", kDeinterlacing, "sse2", 0xE436EB9E, "CRgb32DeintConverterSse"},
    {"CRgb32DeintConverterAvx2", "RGB32", kDeinterlacing, "avx2", 0xE436EB9E, "CRgb32DeintConverterSse"},
    {"CRgbDeintConverter", "RGB24", kDeinterlacing, "", 0xE436EB9D, ""},
    {"CRgb24DeintConverterSse", "RGB24", kDeinterlacing, "sse", 0xE436EB9D, ""},
    {"CRgb24DeintConverterSse2", "RGB24", kDeinterlacing, "sse2", 0xE436EB9D, "CRgb24DeintConverterSse"},
    {"CRgb24DeintConverterSsse3", "RGB24", kDeinterlacing, "ssse3", 0xE436EB9D, "CRgb24DeintConverterSse"},
    {"CRgb24DeintConverterAvx2", "RGB24", kDeinterlacing, "avx2", 0xE436EB9D, "CRgb24DeintConverterSse"},
    {"CRgb565DeintConverter", "RGB565", kDeinterlacing, "", 0xE436EB9B, ""},
    {"CRgb565DeintConverterSse", "RGB565", kDeinterlacing, "sse", 0xE436EB9B, ""},
    {"CRgb565DeintConverterSse2", "RGB565", kDeinterlacing, "sse2", 0xE436EB9B, "CRgb565DeintConverterSse"},
    {"CRgb565DeintConverterAvx2", "RGB565", kDeinterlacing, "avx2", 0xE436EB9B, "CRgb565DeintConverterSse"},
    {"CRgb555DeintConverter", "RGB555", kDeinterlacing, "", 0xE436EB9C, ""},
    {"CRgb555DeintConverterSse", "RGB555", kDeinterlacing, "sse", 0xE436EB9C, ""},
    {"CRgb555DeintConverterSse2", "RGB555", kDeinterlacing, "sse2", 0xE436EB9C, "CRgb555DeintConverterSse"},
    {"CRgb555DeintConverterAvx2", "RGB555", kDeinterlacing, "avx2", 0xE436EB9C, "CRgb555DeintConverterSse"},
    {"CYv12AdaptiveConverter", "YV12", kAdaptive, "", 0x3231565D, ""},
    {"CYv12AdaptiveConverterSse2", "YV12", kAdaptive, "sse2", 0x3231565D, ""},
    {"CYv12AdaptiveConverterAvx2", "YV12", kAdaptive, "avx2", 0x3231565D, ""},
    {"CIyuvAdaptiveConverter", "IYUV", kAdaptive, "", 0x5655594D, ""},
    {"CIyuvAdaptiveConverterSse2", "IYUV", kAdaptive, "sse2", 0x5655594D, ""},
    {"CIyuvAdaptiveConverterAvx2", "IYUV", kAdaptive, "avx2", 0x5655594D, ""},
    {"CYuy2AdaptiveConverter", "YUY2", kAdaptive, "", 0x3259555D, ""},
    {"CYuy2AdaptiveConverterSse2", "YUY2", kAdaptive, "sse2", 0x3259555D, ""},
    {"CYuy2AdaptiveConverterAvx2", "YUY2", kAdaptive, "avx2", 0x3259555D, ""},
    {"CRgb32AdaptiveConverter", "RGB32", kAdaptive, "", 0xE436EBBE, ""},
    {"CRgb32AdaptiveConverterSse2", "RGB32", kAdaptive, "sse2", 0xE436EBBE, ""},
    {"CRgb32AdaptiveConverterAvx2", "RGB32", kAdaptive, "avx2", 0xE436EBBE, ""},
    {"CRgb24AdaptiveConverter", "RGB24", kAdaptive, "", 0xE436EBBD, ""},
    {"CRgb24AdaptiveConverterSse2", "RGB24", kAdaptive, "sse2", 0xE436EBBD, ""},
    {"CRgb24AdaptiveConverterAvx2", "RGB24", kAdaptive, "avx2", 0xE436EBBD, ""},
    {"CRgb565AdaptiveConverter", "RGB565", kAdaptive, "", 0xE436EBBB, ""},
    {"CRgb565AdaptiveConverterSse2", "RGB565", kAdaptive, "sse2", 0xE436EBBB, ""},
    {"CRgb565AdaptiveConverterAvx2", "RGB565", kAdaptive, "avx2", 0xE436EBBB, ""},
    {"CRgb555AdaptiveConverter", "RGB555", kAdaptive, "", 0xE436EBBC, ""},
    {"CRgb555AdaptiveConverterSse2", "RGB555", kAdaptive, "sse2", 0xE436EBBC, ""},
    {"CRgb555AdaptiveConverterAvx2", "RGB555", kAdaptive, "avx2", 0xE436EBBC, ""},
    {"CBgraConverterMmx", "BGRA", kPlain, "mmx", 0x41524742, ""},
    {"CBgraDeintConverterSse", "BGRA", kDeinterlacing, "sse", 0x41524744, ""},
    {"CBgraConverter", "BGRA", kPlain, "", 0x41524742, ""},
    {"CBgraDeintConverter", "BGRA", kDeinterlacing, "", 0x41524744, ""},
    {"CBgraConverterSse2", "BGRA", kPlain, "sse2", 0x41524742, "CBgraConverterMmx"},
    {"CBgraDeintConverterSse2", "BGRA", kDeinterlacing, "sse2", 0x41524744, "CBgraDeintConverterSse"},
    {"CBgraConverterAvx2", "BGRA", kPlain, "avx2", 0x41524742, "CBgraConverterMmx"},
    {"CBgraDeintConverterAvx2", "BGRA", kDeinterlacing, "avx2", 0x41524744, "CBgraDeintConverterSse"},
    {"CBgraAdaptiveConverter", "BGRA", kAdaptive, "", 0x41524746, ""},
    {"CBgraAdaptiveConverterSse2", "BGRA", kAdaptive, "sse2", 0x41524746, ""},
    {"CBgraAdaptiveConverterAvx2", "BGRA", kAdaptive, "avx2", 0x41524746, ""},
    {"CRgbaConverterMmx", "RGBA", kPlain, "mmx", 0x41424752, ""},
    {"CRgbaDeintConverterSse", "RGBA", kDeinterlacing, "sse", 0x41424754, ""},
    {"CRgbaConverter", "RGBA", kPlain, "", 0x41424752, ""},
    {"CRgbaDeintConverter", "RGBA", kDeinterlacing, "", 0x41424754, ""},
    {"CRgbaConverterSse2", "RGBA", kPlain, "sse2", 0x41424752, "CRgbaConverterMmx"},
    {"CRgbaDeintConverterSse2", "RGBA", kDeinterlacing, "sse2", 0x41424754, "CRgbaDeintConverterSse"},
    {"CRgbaConverterAvx2", "RGBA", kPlain, "avx2", 0x41424752, "CRgbaConverterMmx"},
    {"CRgbaDeintConverterAvx2", "RGBA", kDeinterlacing, "avx2", 0x41424754, "CRgbaDeintConverterSse"},
    {"CRgbaAdaptiveConverter", "RGBA", kAdaptive, "", 0x41424756, ""},
    {"CRgbaAdaptiveConverterSse2", "RGBA", kAdaptive, "sse2", 0x41424756, ""},
    {"CRgbaAdaptiveConverterAvx2", "RGBA", kAdaptive, "avx2", 0x41424756, ""},
    {"CArgbConverterMmx", "ARGB", kPlain, "mmx", 0x42475241, ""},
    {"CArgbDeintConverterSse", "ARGB", kDeinterlacing, "sse", 0x42475243, ""},
    {"CArgbConverter", "ARGB", kPlain, "", 0x42475241, ""},
    {"CArgbDeintConverter", "ARGB", kDeinterlacing, "", 0x42475243, ""},
    {"CArgbConverterSse2", "ARGB", kPlain, "sse2", 0x42475241, "CArgbConverterMmx"},
    {"CArgbDeintConverterSse2", "ARGB", kDeinterlacing, "sse2", 0x42475243, "CArgbDeintConverterSse"},
    {"CArgbConverterAvx2", "ARGB", kPlain, "avx2", 0x42475241, "CArgbConverterMmx"},
    {"CArgbDeintConverterAvx2", "ARGB", kDeinterlacing, "avx2", 0x42475243, "CArgbDeintConverterSse"},
    {"CArgbAdaptiveConverter", "ARGB", kAdaptive, "", 0x42475245, ""},
    {"CArgbAdaptiveConverterSse2", "ARGB", kAdaptive, "sse2", 0x42475245, ""},
    {"CArgbAdaptiveConverterAvx2", "ARGB", kAdaptive, "avx2", 0x42475245, ""},
    {"CAbgrConverterMmx", "ABGR", kPlain, "mmx", 0x52474241, ""},
    {"CAbgrDeintConverterSse", "ABGR", kDeinterlacing, "sse", 0x52474243, ""},
    {"CAbgrConverter", "ABGR", kPlain, "", 0x52474241, ""},
    {"CAbgrDeintConverter", "ABGR", kDeinterlacing, "", 0x52474243, ""},
    {"CAbgrConverterSse2", "ABGR", kPlain, "sse2", 0x52474241, "CAbgrConverterMmx"},
    {"CAbgrDeintConverterSse2", "ABGR", kDeinterlacing, "sse2", 0x52474243, "CAbgrDeintConverterSse"},
    {"CAbgrConverterAvx2", "ABGR", kPlain, "avx2", 0x52474241, "CAbgrConverterMmx"},
    {"CAbgrDeintConverterAvx2", "ABGR", kDeinterlacing, "avx2", 0x52474243, "CAbgrDeintConverterSse"},
    {"CAbgrAdaptiveConverter", "ABGR", kAdaptive, "", 0x52474245, ""},
    {"CAbgrAdaptiveConverterSse2", "ABGR", kAdaptive, "sse2", 0x52474245, ""},
    {"CAbgrAdaptiveConverterAvx2", "ABGR", kAdaptive, "avx2", 0x52474245, ""},
    {"CRgb888ConverterMmx", "RGB", kPlain, "mmx", 0x20424752, ""},
    {"CRgb888DeintConverterSse", "RGB", kDeinterlacing, "sse", 0x20424754, ""},
    {"CRgb888Converter", "RGB", kPlain, "", 0x20424752, ""},
    {"CRgb888DeintConverter", "RGB", kDeinterlacing, "", 0x20424754, ""},
    {"CRgb888ConverterSse2", "RGB", kPlain, "sse2", 0x20424752, "CRgb888ConverterMmx"},
    {"CRgb888DeintConverterSse2", "RGB", kDeinterlacing, "sse2", 0x20424754, "CRgb888DeintConverterSse"},
    {"CRgb888ConverterSsse3", "RGB", kPlain, "ssse3", 0x20424752, "CRgb888ConverterMmx"},
    {"CRgb888DeintConverterSsse3", "RGB", kDeinterlacing, "ssse3", 0x20424754, "CRgb888DeintConverterSse"},
    {"CRgb888ConverterAvx2", "RGB", kPlain, "avx2", 0x20424752, "CRgb888ConverterMmx"},
    {"CRgb888DeintConverterAvx2", "RGB", kDeinterlacing, "avx2", 0x20424754, "CRgb888DeintConverterSse"},
    {"CRgb888AdaptiveConverter", "RGB", kAdaptive, "", 0x20424756, ""},
    {"CRgb888AdaptiveConverterSse2", "RGB", kAdaptive, "sse2", 0x20424756, ""},
    {"CRgb888AdaptiveConverterAvx2", "RGB", kAdaptive, "avx2", 0x20424756, ""},
};

// Finds the entry by a linear scan on both parts of the key: "CRgbConverter" with "RGB24" passes
// over the RGB32 entry of the same name. The first match wins, so an entry entered twice would
// never be returned the second time, and the count at the end of EveryRowIsAStoredClass would come
// out short. The output must not be null, as a std::string is built from it.
const StoredClass* FindStored(const std::string& name, const char* output) {
  for (const StoredClass& stored : kStoredClasses) {
    // The std::string makes this a comparison of characters; two bare const char pointers would
    // compare addresses. The loop variable is a reference, so the address returned is that of the
    // table element, which lives as long as the program and can stand for the entry's identity.
    if (name == stored.name && std::string(output) == stored.output) return &stored;
  }
  // Null means the table has no such class; the caller has to test for it before reading any
  // field.
  return nullptr;
}

// Turns a row's requirement into the spelling used by requiredSet, so that a mismatch is reported
// as two readable names instead of two bit masks.
std::string SetName(uint32_t isa) {
  // Answered before the lookup, so that a row without a requirement gives the empty text its
  // stored entry has.
  if (isa == idsp::kIsaNone) return "";
  const idsp::InstructionSet* set = idsp::FindInstructionSet(isa);
  // No stored entry uses the fallback text, so a value that the lookup does not find fails the
  // comparison with a message instead of dereferencing null.
  return set != nullptr ? set->name : "several sets";
}

// Matches rows and entries one to one: every row must find an entry, no two rows may find the same
// one, and at the end the number of entries found must equal the size of the table. Along the way
// it compares the row's description with the entry, and then the converter the row really makes,
// since a row could describe one class and construct another.
TEST(ClassTable, EveryRowIsAStoredClass) {
  // Entries already matched, by address. That works because FindStored returns pointers into the
  // one static table.
  std::set<const StoredClass*> seen;
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    // Adds the row's name to every failure in this iteration; most of the checks below carry no
    // message that would tell which row they concern.
    SCOPED_TRACE(RowName(row));
    const StoredClass* stored = FindStored(row.converter.name, row.output->name);
    // An ASSERT rather than an EXPECT, because the lines below read through the pointer. It ends
    // the whole test, so the rows after an unknown class and the final count are not checked in
    // that run.
    ASSERT_NE(stored, nullptr) << "a class the stored table does not have";
    // insert reports false in second when the address is already there, that is, when an earlier
    // row had the same name and output.
    EXPECT_TRUE(seen.insert(stored).second) << "two rows of one class";
    EXPECT_EQ(row.kind, stored->kind);
    EXPECT_EQ(SetName(row.requiredIsa), stored->requiredSet);
    const idsp::FactoryRow* widened = idsp::WidenedRow(row);
    // A root has no widened row and gives the empty text, which must meet an empty entry, so a
    // link gained is caught as well as one lost or redirected. The std::string on the right makes
    // the comparison one of text, not of pointers.
    EXPECT_EQ(widened != nullptr ? widened->converter.name : "", std::string(stored->widens));
    // Owned by this iteration alone: each converter is destroyed before the next row's is made.
    const std::unique_ptr<CIdsp> converter = MakeRowConverter(row);
    EXPECT_EQ(converter->GetClassID(), stored->classId);
    // The name the rows give is the class's own, as a debugger or a host's
    // type information shows it.
    EXPECT_EQ(ClassNameOf(*converter), row.converter.name);
  }
  // The set holds nothing but addresses of table entries, each once, so equal sizes mean that
  // every entry was reached. If the factory lost one row, the set would be one short although each
  // remaining row had passed.
  EXPECT_EQ(seen.size(), sizeof kStoredClasses / sizeof *kStoredClasses)
      << "a stored class that no row makes";
}

// Every class's ID follows the one rule from its output and kind.
TEST(ClassTable, ClassIdsFollowTheRule) {
  // Uses the factory's rows and not the stored table. Together with the test above this ties
  // ClassIdOf to the stored numbers for each output and kind that has a row.
  for (const idsp::FactoryRow& row : idsp::FactoryRows()) {
    const std::unique_ptr<CIdsp> converter = MakeRowConverter(row);
    // The instruction set is no argument of the rule, so the scalar, Mmx, Sse2 and Avx2 converters
    // of one output and kind must all return the same ID.
    EXPECT_EQ(converter->GetClassID(), idsp::ClassIdOf(*row.output, row.kind)) << RowName(row);
  }
}

// No class ID that the rule derives is taken twice or names an accepted
// format code other than the one it is derived for: the field-separating
// codes are the IDs of their outputs' field classes, by design.
TEST(ClassTable, DerivedClassIdsCollideWithNoCode) {
  // Where an ID came from, kept beside it so that a clash can be reported by output name and a
  // format code can be recognised as the ID's own.
  struct Derived {
    // Compared by address with the output of a format code below, so both have to point at the
    // same descriptor object.
    const idsp::FormatDescriptor* output;
    ConverterKind kind;
  };
  std::vector<std::pair<uint32_t, Derived>> ids;
  for (const idsp::FormatDescriptor* output : idsp::kOutputs) {
    // All four kinds for every output, including pairs for which the stored table has no class,
    // such as RGB32 with kFields. A class added for such a pair later then starts with an ID
    // already known to be free.
    for (ConverterKind kind : {kPlain, kFields, kDeinterlacing, kAdaptive}) {
      ids.push_back({idsp::ClassIdOf(*output, kind), {output, kind}});
    }
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    // Starting at i + 1 visits each pair once and never compares an ID with itself.
    for (size_t j = i + 1; j < ids.size(); ++j) {
      // The steps between kinds are what can go wrong here. RGB555 is 0xE436EB7C, and with YV12's
      // step of 2 its deinterlacing ID would be 0xE436EB7E, which is plain RGB32; the step of 0x20
      // gives 0xE436EB9C instead.
      EXPECT_NE(ids[i].first, ids[j].first)
          << ids[i].second.output->name << " and " << ids[j].second.output->name;
    }
    for (const idsp::FormatCode& code : idsp::kFormatCodes) {
      // Most codes differ from the ID at hand and say nothing about it. An ID that equals no code
      // at all passes too.
      if (code.code != ids[i].first) continue;
      const Derived& derived = ids[i].second;
      // The plain ID of an output may be the code that asks for that same output; the same number
      // leading to a different output is a clash.
      const bool itsOwnPlain = derived.kind == kPlain && code.output == derived.output;
      // Being a code for the same output is not enough for a fields ID: the code must also be
      // marked as separating fields, or one number would mean two different conversions.
      const bool itsOwnFields = derived.kind == kFields && code.output == derived.output &&
                                code.separatesFieldsOf != 0;
      // Neither exemption covers deinterlacing or adaptive IDs, so a match with any format code
      // fails for them. For example, 0x3231565B, the deinterlacing ID of YV12, must not appear
      // among the codes.
      EXPECT_TRUE(itsOwnPlain || itsOwnFields) << code.name << " is a derived class ID of "
                                               << derived.output->name;
    }
  }
}

}  // namespace
}  // namespace idsp_test
