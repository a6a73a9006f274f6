// Names for processors that report no brand string, from their brand numbers.
#include <stdio.h>
#include <string.h>

#include "cpu/cpu_info.h"

namespace idsp {
namespace {

// One row maps a brand index, the low byte of miscInfo, to a display name.
struct IntelBrand {
  uint32_t brandIndex;
  const char* name;
};

// Searched by value, not by position, so gaps such as 5, 13 and 16 are allowed; an index without a
// row gets the fallback name in IntelName.
constexpr IntelBrand kIntelBrands[] = {
    {0, "Unknown Intel processor"},
    {1, "Intel(R) Celeron(R) Processor"},
    {2, "Intel(R) Pentium(R) III Processor"},
    {3, "Intel(R) Pentium(R) III Xeon Processor"},
    {4, "Intel(R) Pentium(R) III Processor"},
    {6, "Mobile Intel(R) Pentium(R) III Processor-M"},
    {7, "Mobile Intel(R) Celeron(R) Processor"},
    {8, "Intel(R) Pentium(R) 4 Processor"},
    {9, "Intel(R) Pentium(R) 4 Processor"},
    {10, "Intel(R) Celeron(R) Processor (2nd generation)"},
    {11, "Intel(R) Xeon(tm) Processor"},
    {12, "Intel(R) Xeon(tm) Processor MP"},
    {14, "Mobile Intel(R) Pentium(R) 4 Processor-M"},
    {15, "Mobile Intel(R) Celeron(R) Processor"},
    {17, "Mobile Genuine Intel(R) Processor"},
    {18, "Intel(R) Celeron(R) M Processor"},
    {19, "Mobile Intel(R) Celeron(R) Processor"},
    {20, "Intel(R) Celeron(R) Processor"},
    {21, "Mobile Genuine Intel(R) Processor"},
    {22, "Intel(R) Pentium(R) M Processor"},
    {23, "Mobile Intel(R) Celeron(R) Processor"},
};

enum class SignatureTest { kEqual, kAtLeast, kBelow };

// Replaces the table name for one brand index when the processor signature passes the test.
struct IntelOverride {
  uint32_t brandIndex;
  SignatureTest test;
  uint32_t signature;
  const char* name;
};

// With brand index 8, signature 0xF12 keeps the Pentium 4 name, while 0xF13 and above take the
// name given here.
constexpr IntelOverride kIntelOverrides[] = {
    {3, SignatureTest::kEqual, 0x6B1, "Intel(R) Celeron(R) Processor"},
    {8, SignatureTest::kAtLeast, 0xF13, "Intel(R) Genuine Processor"},
    {11, SignatureTest::kBelow, 0xF13, "Intel(R) Xeon(tm) Processor MP"},
    {14, SignatureTest::kBelow, 0xF13, "Intel(R) Xeon(tm) Processor"},
};

// Each format must consume exactly one int, because NameAmd passes a single argument to whichever
// row it finds.
struct AmdBrand {
  uint32_t tableNumber;
  const char* format;
};

constexpr AmdBrand kAmdBrands[] = {
    {0, "AMD Engineering Sample %02d"},
    {4, "AMD Athlon(tm) 64 Processor %02d00+"},
    {8, "Mobile AMD Athlon(tm) 64 Processor %02d00+"},
    {9, "Mobile AMD Athlon(tm) 64 Processor %02d00+"},
    {12, "AMD Opteron(tm) Processor 1%02d"},
    {14, "AMD Opteron(tm) Processor 1%02d HE"},
    {15, "AMD Opteron(tm) Processor 1%02d EE"},
    {16, "AMD Opteron(tm) Processor 2%02d"},
    {18, "AMD Opteron(tm) Processor 2%02d HE"},
    {19, "AMD Opteron(tm) Processor 2%02d EE"},
    {20, "AMD Opteron(tm) Processor 8%02d"},
    {22, "AMD Opteron(tm) Processor 8%02d HE"},
    {23, "AMD Opteron(tm) Processor 8%02d EE"},
    {29, "Mobile AMD Athlon(tm) XP-M Processor %02d00+"},
    {30, "Mobile AMD Athlon(tm) XP-M Processor %02d00+"},
    {32, "AMD Athlon(tm) XP Processor %02d00+"},
    {33, "Mobile AMD Sempron(tm) Processor %02d00+"},
    {34, "AMD Sempron(tm) Processor %02d00+"},
    {35, "Mobile AMD Sempron(tm) Processor %02d00+"},
    {36, "AMD Athlon(tm) 64 FX-%02d Processor"},
};

// Both ends of the range are inclusive.
struct AmdAddend {
  uint32_t firstTableNumber;
  uint32_t lastTableNumber;
  int addend;
};

// The ranges do not overlap, so their order has no effect; keep it so, since the first match wins.
constexpr AmdAddend kAmdAddends[] = {
    {4, 9, 22},
    {29, 32, 22},
    {12, 23, 38},
    {33, 36, 24},
};

// Compares the whole signature as an unsigned number, with no bits masked off.
bool SignatureMatches(const IntelOverride& rule, uint32_t signature) {
  switch (rule.test) {
    case SignatureTest::kEqual: return signature == rule.signature;
    case SignatureTest::kAtLeast: return signature >= rule.signature;
    case SignatureTest::kBelow: return signature < rule.signature;
  }
  return false;
}

// Overrides are searched first; otherwise the general row for the same index would hide them.
const char* IntelName(uint32_t brandIndex, uint32_t signature) {
  for (const IntelOverride& rule : kIntelOverrides) {
    if (rule.brandIndex == brandIndex && SignatureMatches(rule, signature)) return rule.name;
  }
  for (const IntelBrand& brand : kIntelBrands) {
    if (brand.brandIndex == brandIndex) return brand.name;
  }
  return "New Intel Processor";
}

int AmdAddendFor(uint32_t tableNumber) {
  for (const AmdAddend& range : kAmdAddends) {
    if (tableNumber >= range.firstTableNumber && tableNumber <= range.lastTableNumber) {
      return range.addend;
    }
  }
  // Table 0 lies in no range, so its number is printed unchanged.
  return 0;
}

// Bits 0-5 hold the model number and bits 6-11 the table number; higher bits are ignored. For
// 0x10A the number is 10 and the table 4, whose addend 22 makes 32, printed as "AMD Athlon(tm) 64
// Processor 3200+".
void NameAmd(uint32_t amdBrandId, char* out, size_t size) {
  const uint32_t number = amdBrandId & 0x3F;
  const uint32_t tableNumber = (amdBrandId >> 6) & 0x3F;
  for (const AmdBrand& brand : kAmdBrands) {
    if (brand.tableNumber == tableNumber) {
      snprintf(out, size, brand.format, static_cast<int>(number) + AmdAddendFor(tableNumber));
      return;
    }
  }
  snprintf(out, size, "%s", "New AMD Processor");
}

}  // namespace

// Reads vendor, miscInfo, signature and amdBrandId, so DetectCpu must fill them before calling. An
// AMD record whose amdBrandId stayed zero is named "AMD Engineering Sample 00".
void NameProcessor(CpuInfo* info) {
  char* out = info->brandString;
  // Taken from the array member; sizeof out would give the size of a pointer.
  const size_t size = sizeof info->brandString;
  switch (info->vendor) {
    case kVendorIntel:
    // Unknown makes share the Intel tables, matching how DetectCpu treats them.
    case kVendorUnknown:
      snprintf(out, size, "%s", IntelName(info->miscInfo & 0xFF, info->signature));
      break;
    case kVendorAmd:
      NameAmd(info->amdBrandId, out, size);
      break;
    default:
      // Centaur and Cyrix have no name table, so their brand string is empty.
      out[0] = '\0';
      break;
  }
}

}  // namespace idsp
