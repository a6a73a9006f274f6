// The row kernels of the load step: every SIMD table against the scalar one
// at every length from 0 to 80 and a few long ones, each row in a buffer of
// its own that ends (or starts) against an inaccessible page, so a read or a
// write past the samples a kernel is given faults; and which table a set of
// usable instruction sets gets.
#include "source/source_load.h"

#include <gtest/gtest.h>
#include <stddef.h>
#include <string.h>

#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/instruction_sets.h"
#include "cpu/cpu_info.h"
#include "support/guarded_buffer.h"

namespace idsp_test {
namespace {

using idsp::SourceLoadKernels;

// A kernel as the test calls it: its input rows and output rows (each as
// many bytes as the length asks for), and the call.
struct KernelCase {
  const char* name;
  std::vector<size_t (*)(size_t)> inputs;
  std::vector<size_t (*)(size_t)> outputs;
  std::function<void(const SourceLoadKernels&, const std::vector<const uint8_t*>&,
                     const std::vector<uint8_t*>&, int32_t)>
      call;
};

size_t Same(size_t n) { return n; }
size_t Twice(size_t n) { return 2 * n; }
size_t Pairs(size_t n) { return (n + 1) / 2; }
size_t PackedPairs(size_t n) { return 4 * ((n + 1) / 2); }

const KernelCase kKernels[] = {
    {"deinterleave",
     {&Twice},
     {&Same, &Same},
     [](const SourceLoadKernels& k, const auto& in, const auto& out, int32_t n) {
       k.deinterleave(in[0], out[0], out[1], n);
     }},
    {"unpackYuyv",
     {&PackedPairs},
     {&Same, &Pairs, &Pairs},
     [](const SourceLoadKernels& k, const auto& in, const auto& out, int32_t n) {
       k.unpackYuyv(in[0], out[0], out[1], out[2], n);
     }},
    {"unpackUyvy",
     {&PackedPairs},
     {&Same, &Pairs, &Pairs},
     [](const SourceLoadKernels& k, const auto& in, const auto& out, int32_t n) {
       k.unpackUyvy(in[0], out[0], out[1], out[2], n);
     }},
    {"averageRows",
     {&Same, &Same},
     {&Same},
     [](const SourceLoadKernels& k, const auto& in, const auto& out, int32_t n) {
       k.averageRows(in[0], in[1], out[0], n);
     }},
    {"averageQuads",
     {&Same, &Same},
     {&Pairs},
     [](const SourceLoadKernels& k, const auto& in, const auto& out, int32_t n) {
       k.averageQuads(in[0], in[1], out[0], n);
     }},
    {"averagePairs",
     {&Same},
     {&Pairs},
     [](const SourceLoadKernels& k, const auto& in, const auto& out, int32_t n) {
       k.averagePairs(in[0], out[0], n);
     }},
};

std::vector<int32_t> Lengths() {
  std::vector<int32_t> lengths;
  for (int32_t n = 0; n <= 80; ++n) lengths.push_back(n);
  for (int32_t n : {127, 128, 129, 255, 1000, 1921, 4099}) lengths.push_back(n);
  return lengths;
}

// The output rows of kernel on the rows of inputs, each output in a guarded
// buffer with its guard on side.
std::vector<std::vector<uint8_t>> RunKernel(const KernelCase& kernel,
                                            const SourceLoadKernels& table,
                                            const std::vector<std::vector<uint8_t>>& inputs,
                                            int32_t length, idsp_test::GuardSide side) {
  std::vector<GuardedBuffer> inBuffers, outBuffers;
  std::vector<const uint8_t*> in;
  std::vector<uint8_t*> out;
  for (const std::vector<uint8_t>& row : inputs) {
    inBuffers.emplace_back(row.size(), side);
    if (!row.empty()) memcpy(inBuffers.back().data(), row.data(), row.size());
    in.push_back(inBuffers.back().data());
  }
  for (size_t (*bytes)(size_t) : kernel.outputs) {
    outBuffers.emplace_back(bytes(static_cast<size_t>(length)), side);
    memset(outBuffers.back().data(), 0xA5, outBuffers.back().size());
    out.push_back(outBuffers.back().data());
  }
  kernel.call(table, in, out, length);
  std::vector<std::vector<uint8_t>> rows;
  for (const GuardedBuffer& buffer : outBuffers) {
    rows.emplace_back(buffer.data(), buffer.data() + buffer.size());
  }
  return rows;
}

uint32_t MachineIsa() {
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  return idsp::UsableIsa(cpu);
}

TEST(SourceLoadKernels, EveryTableGivesTheScalarBytesWithinItsRows) {
  const uint32_t usable = MachineIsa();
  std::mt19937 random(7);
  for (const idsp::SourceLoadSet& set : idsp::kSourceLoadSets) {
    const std::string setName = idsp::FindInstructionSet(set.set)->name;
    if ((usable & set.set) != set.set) {
      std::cout << "this machine cannot run " << setName << "\n";
      continue;
    }
    for (const KernelCase& kernel : kKernels) {
      for (int32_t length : Lengths()) {
        SCOPED_TRACE(setName + " " + kernel.name + " length " + std::to_string(length));
        std::vector<std::vector<uint8_t>> inputs;
        for (size_t (*bytes)(size_t) : kernel.inputs) {
          inputs.emplace_back(bytes(static_cast<size_t>(length)));
          for (uint8_t& sample : inputs.back()) sample = static_cast<uint8_t>(random());
        }
        const auto want =
            RunKernel(kernel, idsp::kScalarSourceLoad, inputs, length, GuardSide::kAfter);
        for (GuardSide side : {GuardSide::kAfter, GuardSide::kBefore}) {
          EXPECT_EQ(RunKernel(kernel, *set.kernels, inputs, length, side), want);
        }
      }
    }
  }
}

// The extremes of the averages, where a sum in bytes would wrap or a
// truncating shift would differ from the rounding one.
TEST(SourceLoadKernels, AveragesRoundAtTheExtremes) {
  const uint32_t usable = MachineIsa();
  for (const idsp::SourceLoadSet& set : idsp::kSourceLoadSets) {
    if ((usable & set.set) != set.set) continue;
    for (const uint8_t a : {0, 1, 254, 255}) {
      for (const uint8_t b : {0, 1, 254, 255}) {
        const std::vector<uint8_t> rowA(67, a), rowB(67, b);
        for (const KernelCase& kernel : kKernels) {
          if (kernel.inputs.size() != 2) continue;
          SCOPED_TRACE(std::string(kernel.name) + " " + std::to_string(a) + " " +
                       std::to_string(b));
          EXPECT_EQ(
              RunKernel(kernel, *set.kernels, {rowA, rowB}, 67, GuardSide::kAfter),
              RunKernel(kernel, idsp::kScalarSourceLoad, {rowA, rowB}, 67, GuardSide::kAfter));
        }
      }
    }
  }
}

// What each ceiling admits gets the table of the latest set it admits that
// has one, and nothing above the ceiling.
TEST(SourceLoadKernels, ATableNeedsOnlyUsableSets) {
  struct Case {
    idsp::IsaCeiling ceiling;
    const SourceLoadKernels* want;
  };
  const Case cases[] = {
      {idsp::IsaCeiling::kScalar, &idsp::kScalarSourceLoad},
      {idsp::IsaCeiling::kMmx, &idsp::kScalarSourceLoad},
      {idsp::IsaCeiling::kSse, &idsp::kScalarSourceLoad},
      {idsp::IsaCeiling::kSse2, &idsp::kSse2SourceLoad},
      {idsp::IsaCeiling::kSsse3, &idsp::kSse2SourceLoad},
      {idsp::IsaCeiling::kAvx2, &idsp::kAvx2SourceLoad},
      {idsp::IsaCeiling::kAuto, &idsp::kAvx2SourceLoad},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(&idsp::SourceLoadKernelsFor(idsp::AdmittedBy(c.ceiling)), c.want)
        << static_cast<int32_t>(c.ceiling);
  }
  EXPECT_EQ(&idsp::SourceLoadKernelsFor(idsp::kIsaMmx | idsp::kIsaSse), &idsp::kScalarSourceLoad);
}

}  // namespace
}  // namespace idsp_test
