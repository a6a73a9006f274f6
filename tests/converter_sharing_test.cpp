// One converter shared by several threads at once, as the C interface's
// header promises: every call it names, on every format and mode, gives each
// thread the bytes of the same call made alone. scripts/test also runs this
// program under ThreadSanitizer, where any race between the calls fails it.
#include <gtest/gtest.h>
#include <stdint.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/formats.h"
#include "idsp/idsp.hpp"
#include "support/plane_images.h"

namespace idsp_test {
namespace {

struct Request {
  const idsp::FormatCode* code;
  uint32_t mode;
  int32_t ceiling;
};

void PrintTo(const Request& request, std::ostream* out) {
  *out << request.code->name << " mode " << request.mode << " ceiling " << request.ceiling;
}

// Every format code in every mode that takes it, with the widest
// instruction set and with plain integer code.
std::vector<Request> Requests() {
  std::vector<Request> requests;
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    for (uint32_t mode : {0u, IDSP_MODE_DEINTERLACE, IDSP_MODE_ADAPTIVE}) {
      for (int32_t ceiling : {IDSP_ISA_AUTO, IDSP_ISA_SCALAR}) {
        const idsp_options options = idsp::Options().Mode(mode).IsaCeiling(ceiling);
        idsp_converter* converter = nullptr;
        if (idsp_create_with_options(code.code, &options, &converter) != IDSP_S_OK) continue;
        idsp_destroy(converter);
        requests.push_back({&code, mode, ceiling});
      }
    }
  }
  return requests;
}

std::string RequestName(const ::testing::TestParamInfo<Request>& info) {
  std::string name = std::string(info.param.code->name) + "_mode" +
                     std::to_string(info.param.mode) +
                     (info.param.ceiling == IDSP_ISA_SCALAR ? "_scalar" : "_widest");
  for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

constexpr int32_t kWidth = 67, kHeight = 41;
constexpr int32_t kThreads = 4, kRounds = 6;

// Room for a CIdsp frame of the output at dstStride (planar: bytes, the
// chroma planes after the luma plane; packed: pixels).
size_t ProcessBytes(const idsp::FormatDescriptor& output, int32_t dstStride) {
  const size_t lines = static_cast<size_t>(kHeight);
  if (idsp::IsPlanar(output.layout)) return 2 * lines * static_cast<size_t>(dstStride);
  return lines * static_cast<size_t>(dstStride) * static_cast<size_t>(idsp::PackedBytesPerPixel(output));
}

std::vector<uint8_t> Flatten(const std::vector<PlaneBytes>& planes) {
  std::vector<uint8_t> bytes;
  for (const PlaneBytes& plane : planes) bytes.insert(bytes.end(), plane.begin(), plane.end());
  return bytes;
}

class SharedConverter : public ::testing::TestWithParam<Request> {
 protected:
  void SetUp() override {
    const idsp_options options =
        idsp::Options().Mode(GetParam().mode).IsaCeiling(GetParam().ceiling);
    ASSERT_EQ(idsp_create_with_options(GetParam().code->code, &options, &converter_), IDSP_S_OK);
  }
  void TearDown() override { idsp_destroy(converter_); }
  const idsp::FormatDescriptor& output() const { return *GetParam().code->output; }

  // Runs call on kThreads threads at once, kRounds times each, and expects
  // every result to equal the result of the call made alone. A call returns
  // its output, or nothing when it fails; the threads only record what they
  // get, and the test thread checks it.
  template <class Call>
  void ExpectSameBytesOnEveryThread(Call call) {
    const std::vector<uint8_t> alone = call();
    ASSERT_FALSE(alone.empty());
    std::vector<int32_t> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int32_t t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int32_t round = 0; round < kRounds; ++round) mismatches[t] += call() != alone;
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int32_t t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
  }

  // What write puts into a fresh destination of layout, or nothing when it
  // fails.
  template <class Write>
  std::vector<uint8_t> Written(const PitchLayout& layout, Write write) const {
    const Image destination = DestinationImage(output(), kWidth, kHeight, layout);
    if (write(destination.Writable()) != IDSP_S_OK) return {};
    return Flatten(destination.Lines());
  }

  idsp_converter* converter_ = nullptr;
};

TEST_P(SharedConverter, TheImageCallGivesEveryThreadItsFrame) {
  const Image source = SourceImage(kWidth, kHeight, kPitchLayouts[1], 3);
  const idsp_const_image src = source.Readable();
  const idsp_params params{9, 1};
  ExpectSameBytesOnEveryThread([&] {
    return Written(kPitchLayouts[1], [&](const idsp_image& dst) {
      return idsp_process_image(converter_, &dst, &src, kWidth, kHeight, &params);
    });
  });
}

TEST_P(SharedConverter, TheFieldsCallGivesEveryThreadItsFrame) {
  if (GetParam().mode != IDSP_MODE_ADAPTIVE) GTEST_SKIP() << "adaptive converters only";
  const Image previous = SourceImage(kWidth, kHeight, kPitchLayouts[2], 4);
  const Image current = SourceImage(kWidth, kHeight, kPitchLayouts[2], 5);
  const Image next = SourceImage(kWidth, kHeight, kPitchLayouts[2], 6);
  const idsp_const_image previousImage = previous.Readable(), currentImage = current.Readable(),
                         nextImage = next.Readable();
  const idsp_field_source src{&previousImage, &currentImage, &nextImage,
                              IDSP_FIELD_ORDER_TOP_FIRST, 1};
  const idsp_params params{-20, 0};
  ExpectSameBytesOnEveryThread([&] {
    return Written(kPitchLayouts[2], [&](const idsp_image& dst) {
      return idsp_process_fields(converter_, &dst, &src, kWidth, kHeight, &params);
    });
  });
}

TEST_P(SharedConverter, TheFrameCallGivesEveryThreadItsFrame) {
  const int32_t srcStride = kWidth + 1;
  std::vector<uint8_t> luma(static_cast<size_t>(srcStride) * kHeight);
  std::vector<uint8_t> chroma(static_cast<size_t>(srcStride / 2) * ((kHeight + 1) / 2));
  for (size_t at = 0; at < luma.size(); ++at) luma[at] = static_cast<uint8_t>(at * 29 + 3);
  for (size_t at = 0; at < chroma.size(); ++at) chroma[at] = static_cast<uint8_t>(at * 13 + 90);
  const int32_t dstStride = srcStride;  // bytes for planar output, pixels for packed
  const idsp_params params{30, 0};
  ExpectSameBytesOnEveryThread([&] {
    std::vector<uint8_t> destination(ProcessBytes(output(), dstStride), 0x5A);
    if (idsp_process(converter_, destination.data(), dstStride, luma.data(), chroma.data(),
                     chroma.data(), srcStride, kWidth, kHeight, &params) != IDSP_S_OK) {
      return std::vector<uint8_t>{};
    }
    return destination;
  });
}

INSTANTIATE_TEST_SUITE_P(EveryRequest, SharedConverter, ::testing::ValuesIn(Requests()),
                         RequestName);

}  // namespace
}  // namespace idsp_test
