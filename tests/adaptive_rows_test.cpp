// The kernels of the motion-adaptive deinterlacer: the SIMD kernels give the
// scalar twin's bytes on every size, pitch, field, field order, stream end
// and chroma siting while reading nothing outside the frames' samples and
// writing nothing outside the band's; any band is those rows of the whole
// frame; a still picture is woven exactly; moving edges, upright and
// slanted, come out without combs; a missing neighbour is the current frame;
// 4:2:2 and 4:4:4 chroma is deinterlaced as luma is.
#include "adaptive/adaptive_rows.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/wide_sets.h"
#include "support/factory_rows.h"
#include "support/guarded_buffer.h"
#include "support/make_converter.h"

namespace idsp_test {
namespace {

struct Kernel {
  const char* name;
  idsp::FieldBandKernel run;
  Features needs;
};

// Every wide set's kernel, from the library's list of sets.
#define IDSP_SIMD_KERNEL(Set) {#Set, idsp::DeinterlaceFieldBand##Set, FeaturesUpTo(idsp::kIsa##Set)},
const Kernel kSimdKernels[] = {IDSP_EACH_ADAPTIVE_SET(IDSP_SIMD_KERNEL)};
#undef IDSP_SIMD_KERNEL

// The scalar twin, then every SIMD kernel this processor runs.
std::vector<Kernel> KernelsOfThisMachine() {
  std::vector<Kernel> kernels{{"scalar", idsp::DeinterlaceFieldBandScalar, Features()}};
  for (const Kernel& kernel : kSimdKernels) {
    if (MachineHas(kernel.needs)) kernels.push_back(kernel);
  }
  return kernels;
}

// One plane of samples x rows in a buffer of exactly its bytes against an
// inaccessible page (after its last byte or before its first), lines pitch
// bytes apart, downwards or upwards in memory.
class GuardedPlane {
 public:
  GuardedPlane(int32_t samples, int32_t rows, int32_t pitch, bool upward, GuardSide side)
      : samples_(samples),
        rows_(rows),
        pitch_(upward ? -pitch : pitch),
        buffer_(static_cast<size_t>((rows - 1) * pitch + samples), side) {}

  uint8_t* Row(int32_t n) const { return First() + n * pitch_; }
  uint8_t& At(int32_t x, int32_t n) const { return Row(n)[x]; }
  idsp::SourcePlane Source() const { return {First(), pitch_}; }
  int32_t samples() const { return samples_; }
  int32_t rows() const { return rows_; }
  // Every byte between the rows (what no kernel may read) set anew.
  void FillGaps(std::mt19937& random) const {
    for (int32_t n = 0; n + 1 < rows_; ++n) {
      uint8_t* gap = (pitch_ > 0 ? Row(n) : Row(n + 1)) + samples_;
      for (int32_t i = 0; i < (pitch_ > 0 ? pitch_ : -pitch_) - samples_; ++i) {
        gap[i] = static_cast<uint8_t>(random());
      }
    }
  }

 private:
  uint8_t* First() const {
    return pitch_ > 0 ? buffer_.data() : buffer_.data() - (rows_ - 1) * pitch_;
  }
  int32_t samples_, rows_;
  ptrdiff_t pitch_;
  GuardedBuffer buffer_;
};

using idsp::ChromaSiting;
const ChromaSiting kSitings[] = {ChromaSiting::k420, ChromaSiting::k422, ChromaSiting::k444};

std::string NameOf(ChromaSiting siting) {
  return siting == ChromaSiting::k420 ? "4:2:0" : siting == ChromaSiting::k422 ? "4:2:2" : "4:4:4";
}

// A frame in three guarded planes (Y, U, V) at a chroma siting, each of its
// own pitch.
class GuardedPicture {
 public:
  GuardedPicture(int32_t width, int32_t height, int32_t padding, bool upward, GuardSide side,
                 ChromaSiting siting = ChromaSiting::k420) {
    const int32_t chromaWidth = idsp::ChromaColumns(siting, width);
    plane.emplace_back(width, height, width + padding, upward, side);
    for (int32_t i = 0; i < 2; ++i) {
      plane.emplace_back(chromaWidth, idsp::ChromaRows(siting, height), chromaWidth + padding / 2,
                         upward, side);
    }
    planes = {plane[0].Source(), plane[1].Source(), plane[2].Source()};
  }

  std::vector<GuardedPlane> plane;
  idsp::FieldPlanes planes;
};

// The deinterlaced frame, plane after plane.
struct Deinterlaced {
  std::vector<uint8_t> y, u, v;
  bool operator==(const Deinterlaced& other) const {
    return y == other.y && u == other.u && v == other.v;
  }
};

// One band's output planes, guarded on one side, the gaps between rows
// holding a canary.
class GuardedBand {
 public:
  static constexpr uint8_t kCanary = 0xA5;
  GuardedBand(int32_t width, int32_t lines, int32_t rows, int32_t padding, GuardSide side,
              ChromaSiting siting = ChromaSiting::k420)
      : y_(width, lines, width + padding, false, side),
        u_(idsp::ChromaColumns(siting, width), rows, idsp::ChromaColumns(siting, width) + padding,
           false, side),
        v_(idsp::ChromaColumns(siting, width), rows, idsp::ChromaColumns(siting, width) + padding,
           false, side) {
    Reset();
  }
  // Every byte the canary again, for the next band.
  void Reset() const {
    for (const GuardedPlane* plane : {&y_, &u_, &v_}) memset(plane->Row(0), kCanary, Bytes(*plane));
  }
  idsp::FieldBand Band(int32_t lumaOffset = 0) const {
    return {{y_.Row(0), y_.Source().pitch},
            {u_.Row(0), u_.Source().pitch},
            {v_.Row(0), v_.Source().pitch},
            lumaOffset};
  }
  // Appends the band's samples to out; false where a byte between rows was
  // written.
  bool Collect(Deinterlaced& out) const {
    bool gapsIntact = true;
    auto collect = [&](const GuardedPlane& plane, std::vector<uint8_t>& to) {
      for (int32_t n = 0; n < plane.rows(); ++n) {
        to.insert(to.end(), plane.Row(n), plane.Row(n) + plane.samples());
        if (n + 1 == plane.rows()) break;
        const uint8_t* gap = plane.Row(n) + plane.samples();
        for (const uint8_t* at = gap; at < plane.Row(n + 1); ++at) {
          gapsIntact = gapsIntact && *at == kCanary;
        }
      }
    };
    collect(y_, out.y);
    collect(u_, out.u);
    collect(v_, out.v);
    return gapsIntact;
  }

 private:
  static size_t Bytes(const GuardedPlane& plane) {
    return static_cast<size_t>((plane.rows() - 1) * plane.Source().pitch + plane.samples());
  }
  GuardedPlane y_, u_, v_;
};

// The chroma rows of lines [first, first + lines): 4:2:0 rows alternate
// between the fields, the others lie on their lines.
int32_t FirstChromaRow(ChromaSiting siting, int32_t first) {
  return siting == ChromaSiting::k420 ? first / 2 : first;
}
int32_t ChromaRowsOf(ChromaSiting siting, int32_t first, int32_t lines) {
  return FirstChromaRow(siting, first + lines + (siting == ChromaSiting::k420 ? 1 : 0)) -
         FirstChromaRow(siting, first);
}

// The whole frame, in bands of bandLines lines (even), each into a guarded
// band buffer of exactly its size (the whole bands share one, the canary
// renewed for each), its luma brightened by lumaOffset.
Deinterlaced Deinterlace(idsp::FieldBandKernel kernel, const idsp::FieldSource& source,
                         int32_t bandLines, GuardSide side, int32_t lumaOffset = 0) {
  Deinterlaced out;
  std::unique_ptr<GuardedBand> whole;
  for (int32_t first = 0; first < source.height; first += bandLines) {
    const int32_t lines = source.height - first < bandLines ? source.height - first : bandLines;
    const int32_t rows = ChromaRowsOf(source.siting, first, lines);
    std::unique_ptr<GuardedBand> last;
    if (lines == bandLines && whole == nullptr) {
      whole.reset(new GuardedBand(source.width, lines, rows, 3, side, source.siting));
    }
    if (lines != bandLines) {
      last.reset(new GuardedBand(source.width, lines, rows, 3, side, source.siting));
    }
    const GuardedBand& band = lines == bandLines ? *whole : *last;
    band.Reset();
    kernel(source, first, lines, band.Band(lumaOffset));
    EXPECT_TRUE(band.Collect(out)) << "a byte between the band's rows was written";
  }
  return out;
}

// Three frames (previous, current, next) that agree but on a span of each
// row (random in place and length, sometimes empty, sometimes the whole
// row), where most samples still keep the value of a common picture, some
// move a little and some change at random: blocks wholly still, wholly
// moving and mixed, close to the edges too.
void FillWithMotion(const GuardedPicture* frames[3], std::mt19937& random) {
  for (size_t index = 0; index < 3; ++index) {
    const GuardedPlane& plane = frames[0]->plane[index];
    for (int32_t n = 0; n < plane.rows(); ++n) {
      const int32_t spanStart = static_cast<int32_t>(random() % (plane.samples() + 1));
      const int32_t spanEnd =
          spanStart + static_cast<int32_t>(random() % (plane.samples() - spanStart + 1));
      for (int32_t x = 0; x < plane.samples(); ++x) {
        const int32_t common = static_cast<int32_t>(random() % 256);
        const bool moving = x >= spanStart && x < spanEnd;
        for (int32_t f = 0; f < 3; ++f) {
          const GuardedPlane& to = frames[f]->plane[index];
          const uint32_t kind = moving ? random() % 8 : 0;
          int32_t value = common;
          if (kind == 5) value = common + static_cast<int32_t>(random() % 7) - 3;
          if (kind >= 6) value = static_cast<int32_t>(random() % 256);
          to.At(x, n) = static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
        }
      }
    }
  }
}

struct Neighbours {
  bool previous, next;
  const char* name;
};
const Neighbours kNeighbours[] = {{true, true, "both neighbours"},
                                  {false, true, "no previous frame"},
                                  {true, false, "no next frame"},
                                  {false, false, "a lone frame"}};

std::string Describe(int32_t width, int32_t height, ChromaSiting siting,
                     const Neighbours& neighbours, bool tff, int32_t field, int32_t bandLines,
                     int32_t lumaOffset) {
  return std::to_string(width) + "x" + std::to_string(height) + " " + NameOf(siting) + ", " +
         neighbours.name + (tff ? ", top field first" : ", bottom field first") + ", field " +
         std::to_string(field) + ", bands of " + std::to_string(bandLines) + ", brightness " +
         std::to_string(lumaOffset);
}

// Brightness offsets up and down, inside the byte range and beyond it.
const int32_t kLumaOffsets[] = {0, 37, -37, 0, 300, -300, 255, -1};

// The SIMD kernels against the scalar twin on one frame size and siting;
// the scalar kernel runs under the same guards.
void ExpectSimdMatchesScalar(int32_t width, int32_t height, int32_t caseIndex,
                             ChromaSiting siting) {
  std::mt19937 random(static_cast<uint32_t>(width * 7919 + height));
  const bool upward = caseIndex % 3 == 2;
  const GuardSide side = caseIndex % 2 == 0 ? GuardSide::kAfter : GuardSide::kBefore;
  const int32_t padding = caseIndex % 4 == 1 ? 7 : 0;
  const GuardedPicture previous(width, height, padding, upward, side, siting);
  const GuardedPicture current(width, height, padding + 2, upward, side, siting);
  const GuardedPicture next(width, height, padding + 4, upward, side, siting);
  const GuardedPicture* frames[3] = {&previous, &current, &next};
  FillWithMotion(frames, random);
  const int32_t bandChoices[] = {2, 6, (height + 1) / 2 * 2};
  int32_t choice = caseIndex;
  size_t offsetChoice = static_cast<size_t>(caseIndex);
  for (const Neighbours& neighbours : kNeighbours) {
    for (const bool tff : {true, false}) {
      for (int32_t field = 0; field < 2; ++field) {
        const int32_t bandLines = bandChoices[choice++ % 3];
        const int32_t lumaOffset =
            kLumaOffsets[offsetChoice++ % (sizeof kLumaOffsets / sizeof kLumaOffsets[0])];
        const idsp::FieldSource source{neighbours.previous ? &previous.planes : nullptr,
                                       &current.planes,
                                       neighbours.next ? &next.planes : nullptr,
                                       width,
                                       height,
                                       tff,
                                       field,
                                       siting};
        const std::string what =
            Describe(width, height, siting, neighbours, tff, field, bandLines, lumaOffset);
        const Deinterlaced scalar =
            Deinterlace(idsp::DeinterlaceFieldBandScalar, source, bandLines, side, lumaOffset);
        for (const Kernel& kernel : kSimdKernels) {
          if (!MachineHas(kernel.needs)) continue;
          EXPECT_TRUE(Deinterlace(kernel.run, source, bandLines, side, lumaOffset) == scalar)
              << kernel.name << ", " << what;
        }
      }
    }
  }
  // What lies between the rows is never read: new gap bytes, same output.
  const idsp::FieldSource source{
      &previous.planes, &current.planes, &next.planes, width, height, true, 1, siting};
  const Deinterlaced before = Deinterlace(idsp::DeinterlaceFieldBandScalar, source, 4, side);
  for (const GuardedPicture* frame : frames) {
    for (const GuardedPlane& plane : frame->plane) plane.FillGaps(random);
  }
  EXPECT_TRUE(Deinterlace(idsp::DeinterlaceFieldBandScalar, source, 4, side) == before)
      << width << "x" << height << " " << NameOf(siting) << ": the scalar kernel read between rows";
  for (const Kernel& kernel : kSimdKernels) {
    if (!MachineHas(kernel.needs)) continue;
    EXPECT_TRUE(Deinterlace(kernel.run, source, 4, side) == before)
        << kernel.name << ", " << width << "x" << height << " " << NameOf(siting)
        << ": read between rows";
  }
}

// Widths around the blocks (16 and 32 samples of luma, their halves of
// chroma) and the reach of the chroma blocks (2 samples to either side):
// rows that end on a whole block, a block and up to the reach beyond it
// (the last blocks of a row overlap the ones before), shorter than a block
// and its reach on both sides (the row ends padded on both sides at once),
// one test each so that the shards share them out; at every siting (4:4:4
// chroma rows take luma's blocks, 4:2:2 ones the 4:2:0 widths).
class AdaptiveRowsWidthTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(AdaptiveRowsWidthTest, SimdKernelsMatchTheScalarTwinOnEveryHeight) {
  const int32_t width = GetParam();
  const int32_t heights[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13};
  for (const ChromaSiting siting : kSitings) {
    for (size_t i = 0; i < sizeof heights / sizeof heights[0]; ++i) {
      ExpectSimdMatchesScalar(width, heights[i], width + static_cast<int32_t>(i), siting);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, AdaptiveRowsWidthTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 24, 31, 32,
                                           33, 34, 35, 37, 38, 39, 40, 41, 43, 44, 63, 64, 65, 66,
                                           67, 69, 70, 71, 72, 73, 75, 76, 97, 127, 128, 129, 130,
                                           131, 132, 133));

// Unrelated random frames: every sample moves, so every block of every row
// (its first and last ones too, which form the samples beyond the row's ends
// in registers where the search reaches past one end only) takes the
// spatial prediction. Chroma rows of 1 to 70 samples: shorter than a block
// and its reach, the first and last blocks overlapping or apart, on both
// block widths; 4:2:2 and 4:4:4 chroma rows of luma's blocks.
TEST(AdaptiveRowsTest, SimdKernelsMatchTheScalarTwinWhereEverySampleMoves) {
  constexpr int32_t kHeight = 6;
  for (int32_t chromaWidth = 1; chromaWidth <= 70; ++chromaWidth) {
    for (const int32_t width : {2 * chromaWidth - 1, 2 * chromaWidth}) {
      for (const ChromaSiting siting : kSitings) {
        std::mt19937 random(static_cast<uint32_t>(width));
        const GuardSide side = width % 2 == 0 ? GuardSide::kAfter : GuardSide::kBefore;
        const GuardedPicture previous(width, kHeight, 0, false, side, siting);
        const GuardedPicture current(width, kHeight, 2, width % 3 == 0, side, siting);
        const GuardedPicture next(width, kHeight, 4, false, side, siting);
        for (const GuardedPicture* frame : {&previous, &current, &next}) {
          for (const GuardedPlane& plane : frame->plane) {
            for (int32_t n = 0; n < plane.rows(); ++n) {
              for (int32_t x = 0; x < plane.samples(); ++x) {
                plane.At(x, n) = static_cast<uint8_t>(random());
              }
            }
          }
        }
        for (int32_t field = 0; field < 2; ++field) {
          const idsp::FieldSource source{
              &previous.planes, &current.planes, &next.planes, width, kHeight, true, field, siting};
          const Deinterlaced scalar =
              Deinterlace(idsp::DeinterlaceFieldBandScalar, source, kHeight, side);
          for (const Kernel& kernel : kSimdKernels) {
            if (!MachineHas(kernel.needs)) continue;
            EXPECT_TRUE(Deinterlace(kernel.run, source, kHeight, side) == scalar)
                << kernel.name << ", " << width << "x" << kHeight << " " << NameOf(siting)
                << ", field " << field;
          }
        }
      }
    }
  }
}

TEST(AdaptiveRowsTest, SimdKernelsMatchTheScalarTwinOnLargeFrames) {
  for (const ChromaSiting siting : kSitings) {
    ExpectSimdMatchesScalar(1921, 19, 0, siting);
    ExpectSimdMatchesScalar(722, 37, 1, siting);
  }
}

TEST(AdaptiveRowsTest, EveryBandIsThoseRowsOfTheWholeFrame) {
  // Bands of one to three lines from any even line: each output sample
  // depends on the source and its position only, so a band's rows are the
  // whole frame's (the converters cut frames into bands of their own size).
  constexpr int32_t kWidth = 37, kHeight = 11;
  const std::vector<Kernel> kernels = KernelsOfThisMachine();
  for (const ChromaSiting siting : kSitings) {
    std::mt19937 random(11);
    const GuardedPicture previous(kWidth, kHeight, 0, false, GuardSide::kAfter, siting);
    const GuardedPicture current(kWidth, kHeight, 1, false, GuardSide::kAfter, siting);
    const GuardedPicture next(kWidth, kHeight, 2, false, GuardSide::kAfter, siting);
    const GuardedPicture* frames[3] = {&previous, &current, &next};
    FillWithMotion(frames, random);
    const int32_t chromaWidth = idsp::ChromaColumns(siting, kWidth);
    for (const Kernel& kernel : kernels) {
      for (int32_t field = 0; field < 2; ++field) {
        const idsp::FieldSource source{&previous.planes, &current.planes, &next.planes, kWidth,
                                       kHeight,          false,           field,        siting};
        const Deinterlaced whole = Deinterlace(kernel.run, source, kHeight + 1, GuardSide::kAfter);
        for (int32_t first = 0; first < kHeight; first += 2) {
          for (int32_t lines = 1; lines <= 3 && first + lines <= kHeight; ++lines) {
            const int32_t firstRow = FirstChromaRow(siting, first);
            const int32_t rows = ChromaRowsOf(siting, first, lines);
            const GuardedBand band(kWidth, lines, rows, 2, GuardSide::kBefore, siting);
            kernel.run(source, first, lines, band.Band());
            Deinterlaced out;
            EXPECT_TRUE(band.Collect(out));
            const auto slice = [](const std::vector<uint8_t>& plane, int32_t samples, int32_t from,
                                  int32_t count) {
              return std::vector<uint8_t>(plane.begin() + from * samples,
                                          plane.begin() + (from + count) * samples);
            };
            const std::string what = std::string(kernel.name) + " " + NameOf(siting) + ", field " +
                                     std::to_string(field) + ", lines " + std::to_string(first) +
                                     "+" + std::to_string(lines);
            EXPECT_EQ(out.y, slice(whole.y, kWidth, first, lines)) << what;
            EXPECT_EQ(out.u, slice(whole.u, chromaWidth, firstRow, rows)) << what;
            EXPECT_EQ(out.v, slice(whole.v, chromaWidth, firstRow, rows)) << what;
          }
        }
      }
    }
  }
}

TEST(AdaptiveRowsTest, BrightnessIsTheClampedOffsetOfTheLumaAlone) {
  // Every luma sample, interpolated or copied from the output field, is
  // clamp(x + offset, 0, 255) of what the kernel writes without brightness;
  // chroma is the same, at every siting (4:2:2 and 4:4:4 chroma, which the
  // luma rule deinterlaces, too). Rows shorter than a block, of a block and
  // a few samples, and of several blocks; offsets to both saturation points.
  const int32_t offsets[] = {1, 40, -40, 254, -254, 255, -255, 256, -256, 1000, -1000};
  const std::vector<Kernel> kernels = KernelsOfThisMachine();
  for (const ChromaSiting siting : kSitings) {
    for (const auto& size : {std::pair<int32_t, int32_t>{5, 7}, {37, 13}, {70, 9}}) {
      const int32_t width = size.first, height = size.second;
      std::mt19937 random(static_cast<uint32_t>(width));
      const GuardedPicture previous(width, height, 0, false, GuardSide::kAfter, siting);
      const GuardedPicture current(width, height, 1, false, GuardSide::kBefore, siting);
      const GuardedPicture next(width, height, 2, false, GuardSide::kAfter, siting);
      const GuardedPicture* frames[3] = {&previous, &current, &next};
      FillWithMotion(frames, random);
      const idsp::FieldSource source{
          &previous.planes, &current.planes, &next.planes, width, height, true, 1, siting};
      for (const Kernel& kernel : kernels) {
        const Deinterlaced plain = Deinterlace(kernel.run, source, 4, GuardSide::kAfter);
        for (const int32_t offset : offsets) {
          Deinterlaced expected = plain;
          for (uint8_t& sample : expected.y) {
            sample = static_cast<uint8_t>(std::min(std::max(sample + offset, 0), 255));
          }
          EXPECT_TRUE(Deinterlace(kernel.run, source, 4, GuardSide::kBefore, offset) == expected)
              << kernel.name << ", " << width << "x" << height << " " << NameOf(siting)
              << ", brightness " << offset;
        }
      }
    }
  }
}

// A progressive picture at each field's time t, the frames made from it as
// an interlacing camera or converter makes them: frame k holds the first
// field's rows from time 2k and the second field's from 2k + 1.
template <class Picture>
void Interlace(const Picture& pictureAt, int32_t k, bool tff, const GuardedPicture& frame) {
  for (int32_t index = 0; index < 3; ++index) {
    const GuardedPlane& plane = frame.plane[static_cast<size_t>(index)];
    for (int32_t n = 0; n < plane.rows(); ++n) {
      const int32_t first = tff ? 0 : 1;
      const int32_t time = 2 * k + ((n & 1) == first ? 0 : 1);
      for (int32_t x = 0; x < plane.samples(); ++x) {
        plane.At(x, n) = pictureAt(index, x, n, time);
      }
    }
  }
}

// The frame a kernel should make for field `field` of frame k: the picture
// at that field's time.
template <class Picture>
Deinterlaced PictureAt(const Picture& pictureAt, int32_t width, int32_t height, ChromaSiting siting,
                       int32_t time) {
  Deinterlaced out;
  std::vector<uint8_t>* planes[3] = {&out.y, &out.u, &out.v};
  for (int32_t index = 0; index < 3; ++index) {
    const int32_t samples = index == 0 ? width : idsp::ChromaColumns(siting, width);
    const int32_t rows = index == 0 ? height : idsp::ChromaRows(siting, height);
    for (int32_t n = 0; n < rows; ++n) {
      for (int32_t x = 0; x < samples; ++x) planes[index]->push_back(pictureAt(index, x, n, time));
    }
  }
  return out;
}

// Deinterlaces every field of a clip of `frames` frames made from pictureAt
// and expects every output frame to be the picture at its time, with every
// kernel, both field orders, and the clip's ends as they are (the first
// frame without a previous one, the last without a next one).
template <class Picture>
void ExpectEveryFieldRebuilt(const Picture& pictureAt, int32_t width, int32_t height,
                             ChromaSiting siting, int32_t frames, const char* what) {
  const std::vector<Kernel> kernels = KernelsOfThisMachine();
  for (const bool tff : {true, false}) {
    std::vector<GuardedPicture> clip;
    clip.reserve(static_cast<size_t>(frames));
    for (int32_t k = 0; k < frames; ++k) {
      clip.emplace_back(width, height, 5, false, GuardSide::kAfter, siting);
      Interlace(pictureAt, k, tff, clip.back());
    }
    for (int32_t k = 0; k < frames; ++k) {
      for (int32_t field = 0; field < 2; ++field) {
        const idsp::FieldSource source{k > 0 ? &clip[k - 1].planes : nullptr,
                                       &clip[k].planes,
                                       k + 1 < frames ? &clip[k + 1].planes : nullptr,
                                       width,
                                       height,
                                       tff,
                                       field,
                                       siting};
        const Deinterlaced expected = PictureAt(pictureAt, width, height, siting, 2 * k + field);
        for (const Kernel& kernel : kernels) {
          const Deinterlaced out = Deinterlace(kernel.run, source, 4, GuardSide::kAfter);
          EXPECT_TRUE(out == expected) << what << " " << NameOf(siting) << ": " << kernel.name
                                       << ", frame " << k << " of " << frames << ", field " << field
                                       << (tff ? ", top field first" : ", bottom field first");
        }
      }
    }
  }
}

TEST(AdaptiveRowsTest, StillPictureIsWovenExactly) {
  // Detail in every direction and at every scale: what any interpolation
  // would blur.
  const auto still = [](int32_t plane, int32_t x, int32_t n, int32_t) {
    const uint32_t hash = (static_cast<uint32_t>(x) * 2654435761u) ^
                          (static_cast<uint32_t>(n) * 40503u) ^ static_cast<uint32_t>(plane * 97);
    return static_cast<uint8_t>((hash >> 7) ^ (hash >> 15));
  };
  for (const ChromaSiting siting : kSitings) {
    for (const auto& size : {std::pair<int32_t, int32_t>{37, 13}, {64, 8}, {1, 5}, {5, 2}}) {
      ExpectEveryFieldRebuilt(still, size.first, size.second, siting, 3, "a still picture");
    }
  }
}

TEST(AdaptiveRowsTest, MovingEdgeComesOutWithoutCombs) {
  // A vertical edge moving several samples a field: the temporal prediction
  // of the other field's rows has it where it was or will be, and woven in
  // it would put the edge of every other row somewhere else. Every output
  // frame must be the picture of its time exactly (no row of the other
  // field at another position), at the clip's ends too. 4:2:0 and 4:2:2
  // chroma edges move half as fast in samples as luma's, 4:4:4 ones as fast.
  struct Motion {
    int32_t start, speed;
    uint8_t left, right;
  };
  for (const ChromaSiting siting : kSitings) {
    const int32_t chromaStep = siting == ChromaSiting::k444 ? 1 : 2;
    for (const Motion& motion : {Motion{12, 4, 235, 16}, Motion{52, -4, 16, 235},
                                 Motion{10, 6, 200, 40}, Motion{20, 3, 30, 220}}) {
      const auto edge = [&](int32_t plane, int32_t x, int32_t, int32_t time) {
        const int32_t position = motion.start + motion.speed * time;
        const int32_t at = plane == 0 ? x : chromaStep * x;
        const uint8_t shade = at < position ? motion.left : motion.right;
        return static_cast<uint8_t>(plane == 0 ? shade : plane == 1 ? 255 - shade : shade / 2 + 64);
      };
      ExpectEveryFieldRebuilt(edge, 70, 12, siting, 4, "a moving edge");
      ExpectEveryFieldRebuilt(edge, 70, 12, siting, 1, "a moving edge in a lone frame");
    }
  }
}

// Where a plane's row crosses from the left shade to the right one: the
// first sample nearer the right shade (samples if none).
int32_t EdgeOf(const uint8_t* row, int32_t samples, int32_t left, int32_t right) {
  for (int32_t x = 0; x < samples; ++x) {
    if ((row[x] - left) * (row[x] - left) > (row[x] - right) * (row[x] - right)) return x;
  }
  return samples;
}

TEST(AdaptiveRowsTest, MovingSlantedEdgeComesOutWithoutCombs) {
  // An edge slanted one sample a line, moving six samples a field: no
  // interpolation rebuilds it exactly, but every interpolated row must be
  // the left shade left of the edges of the rows above and below it and the
  // right shade right of them (a sample of margin; up to an eighth of the
  // contrast off, the ringing of the four-tap filter); a row woven from
  // another field's time would have its edge, or a ghost of it, six or more
  // samples off.
  constexpr int32_t kWidth = 96, kHeight = 24, kFrames = 3;
  constexpr uint8_t kLeft = 220, kRight = 30;
  constexpr int32_t kRinging = (kLeft - kRight) / 8;
  const std::vector<Kernel> kernels = KernelsOfThisMachine();
  for (const ChromaSiting siting : kSitings) {
    const int32_t chromaLineStep = siting == ChromaSiting::k420 ? 2 : 1;
    const int32_t chromaStep = siting == ChromaSiting::k444 ? 1 : 2;
    const auto edge = [&](int32_t plane, int32_t x, int32_t n, int32_t time) {
      const int32_t line = plane == 0 ? n : chromaLineStep * n;
      const int32_t at = plane == 0 ? x : chromaStep * x;
      return at < 20 + line + 6 * time ? kLeft : kRight;
    };
    for (const bool tff : {true, false}) {
      std::vector<GuardedPicture> clip;
      clip.reserve(kFrames);
      for (int32_t k = 0; k < kFrames; ++k) {
        clip.emplace_back(kWidth, kHeight, 0, false, GuardSide::kAfter, siting);
        Interlace(edge, k, tff, clip.back());
      }
      for (int32_t field = 0; field < 2; ++field) {
        const idsp::FieldSource source{
            &clip[0].planes, &clip[1].planes, &clip[2].planes, kWidth, kHeight, tff, field, siting};
        const int32_t parity = (field == 0) == tff ? 0 : 1;
        for (const Kernel& kernel : kernels) {
          const Deinterlaced out = Deinterlace(kernel.run, source, 8, GuardSide::kAfter);
          const std::vector<uint8_t>* planes[3] = {&out.y, &out.u, &out.v};
          for (int32_t index = 0; index < 3; ++index) {
            const int32_t samples = index == 0 ? kWidth : idsp::ChromaColumns(siting, kWidth);
            const int32_t rows = index == 0 ? kHeight : idsp::ChromaRows(siting, kHeight);
            const auto row = [&](int32_t n) { return planes[index]->data() + n * samples; };
            for (int32_t n = 1; n + 1 < rows; ++n) {
              if ((n & 1) == parity) continue;
              const int32_t above = EdgeOf(row(n - 1), samples, kLeft, kRight);
              const int32_t below = EdgeOf(row(n + 1), samples, kLeft, kRight);
              int32_t stray = -1;
              for (int32_t x = 0; x < samples && stray < 0; ++x) {
                const bool left = x + 1 < std::min(above, below);
                const bool right = x > std::max(above, below);
                const int32_t value = row(n)[x];
                if ((left && std::abs(value - kLeft) > kRinging) ||
                    (right && std::abs(value - kRight) > kRinging)) {
                  stray = x;
                }
              }
              EXPECT_EQ(stray, -1)
                  << kernel.name << " " << NameOf(siting) << ", plane " << index << ", row " << n
                  << ": the rows above and below have the edge at " << above << " and " << below
                  << ", field " << field << (tff ? ", top field first" : ", bottom field first");
            }
          }
        }
      }
    }
  }
}

TEST(AdaptiveRowsTest, MissingNeighboursAreTheCurrentFrame) {
  // At a stream's ends the kernels read only the frames they are given and
  // deinterlace as if the missing neighbour were the current frame (but for
  // a lone frame, which has nothing to compare with).
  constexpr int32_t kWidth = 41, kHeight = 9;
  const std::vector<Kernel> kernels = KernelsOfThisMachine();
  for (const ChromaSiting siting : kSitings) {
    std::mt19937 random(5);
    const GuardedPicture previous(kWidth, kHeight, 0, false, GuardSide::kAfter, siting);
    const GuardedPicture current(kWidth, kHeight, 3, false, GuardSide::kAfter, siting);
    const GuardedPicture next(kWidth, kHeight, 6, false, GuardSide::kAfter, siting);
    const GuardedPicture* frames[3] = {&previous, &current, &next};
    FillWithMotion(frames, random);
    for (const Kernel& kernel : kernels) {
      for (const bool tff : {true, false}) {
        for (int32_t field = 0; field < 2; ++field) {
          const auto run = [&](const GuardedPicture* before, const GuardedPicture* after) {
            const idsp::FieldSource source{before != nullptr ? &before->planes : nullptr,
                                           &current.planes,
                                           after != nullptr ? &after->planes : nullptr,
                                           kWidth,
                                           kHeight,
                                           tff,
                                           field,
                                           siting};
            return Deinterlace(kernel.run, source, 4, GuardSide::kAfter);
          };
          const std::string what = std::string(kernel.name) + " " + NameOf(siting) + ", field " +
                                   std::to_string(field) +
                                   (tff ? ", top field first" : ", bottom field first");
          EXPECT_TRUE(run(nullptr, &next) == run(&current, &next)) << what;
          EXPECT_TRUE(run(&previous, nullptr) == run(&previous, &current)) << what;
          EXPECT_FALSE(run(nullptr, nullptr) == run(&current, &current))
              << what << ": a lone frame woven as a still one";
        }
      }
    }
  }
}

TEST(AdaptiveRowsTest, ChromaOf422And444IsDeinterlacedAsLumaIs) {
  // 4:2:2 and 4:4:4 chroma lies on luma's lines: each of its planes comes
  // out as the luma of frames whose luma is that plane (without brightness),
  // motion measured on its own samples; 4:2:0 chroma's direction search is
  // not taken. Widths around the blocks, odd heights, every neighbour case.
  const std::vector<Kernel> kernels = KernelsOfThisMachine();
  for (const ChromaSiting siting : {ChromaSiting::k422, ChromaSiting::k444}) {
    for (const auto& size : {std::pair<int32_t, int32_t>{9, 7}, {33, 13}, {66, 10}}) {
      const int32_t width = size.first, height = size.second;
      const int32_t chromaWidth = idsp::ChromaColumns(siting, width);
      std::mt19937 random(static_cast<uint32_t>(width * 3 + height));
      const GuardedPicture previous(width, height, 1, false, GuardSide::kAfter, siting);
      const GuardedPicture current(width, height, 0, true, GuardSide::kBefore, siting);
      const GuardedPicture next(width, height, 4, false, GuardSide::kAfter, siting);
      const GuardedPicture* frames[3] = {&previous, &current, &next};
      FillWithMotion(frames, random);
      // Each frame's plane as the luma of a 4:2:0 frame chromaWidth wide
      // (its chroma, never compared, read from the same plane).
      const auto asLuma = [](const GuardedPicture& frame, size_t index) {
        const idsp::SourcePlane plane = frame.plane[index].Source();
        return idsp::FieldPlanes{plane, plane, plane};
      };
      for (const Neighbours& neighbours : kNeighbours) {
        for (int32_t field = 0; field < 2; ++field) {
          const idsp::FieldSource source{neighbours.previous ? &previous.planes : nullptr,
                                         &current.planes,
                                         neighbours.next ? &next.planes : nullptr,
                                         width,
                                         height,
                                         field == 0,
                                         field,
                                         siting};
          for (const Kernel& kernel : kernels) {
            const Deinterlaced out = Deinterlace(kernel.run, source, 4, GuardSide::kAfter, 45);
            for (const size_t index : {size_t{1}, size_t{2}}) {
              const idsp::FieldPlanes before = asLuma(previous, index);
              const idsp::FieldPlanes now = asLuma(current, index);
              const idsp::FieldPlanes after = asLuma(next, index);
              const idsp::FieldSource plane{neighbours.previous ? &before : nullptr,
                                            &now,
                                            neighbours.next ? &after : nullptr,
                                            chromaWidth,
                                            height,
                                            field == 0,
                                            field};
              const Deinterlaced asLumaOut = Deinterlace(kernel.run, plane, 4, GuardSide::kAfter);
              EXPECT_EQ(index == 1 ? out.u : out.v, asLumaOut.y)
                  << kernel.name << " " << NameOf(siting) << " " << width << "x" << height << ", "
                  << neighbours.name << ", field " << field << ", plane " << index;
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace idsp_test
