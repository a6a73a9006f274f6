// Runs the motion-adaptive deinterlacer's kernel on a Y4M file of 4:2:0
// frames and writes the deinterlaced frames as Y4M, for scripts/quality to
// measure the kernels themselves next to the tool:
//   quality_driver IN.y4m OUT.y4m [--rate field] [--field-order tff|bff]
//                  [--kernel scalar|sse2|avx2]
//   quality_driver IN.y4m --time ROUNDS [KERNEL...]
//     times each kernel (or those named: scalar sse2 avx2 memcpy) into the
//     band buffer on the clip's frames in turn (from the second to the last
//     but one, so that both neighbours are there; a clip of three frames
//     stays in the cache, a long one does not), the kernels in turn within
//     every round, and prints the median time of a
//     frame with the fastest and slowest round; memcpy of the frame's planes
//     for scale.
// The field order comes from the header's interlacing tag (It, Ib), top
// first otherwise unless --field-order says bff.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "adaptive/adaptive_rows.h"

namespace {

struct Clip {
  int32_t width = 0;
  int32_t height = 0;
  std::string rate = "25:1";
  char interlacing = '?';
};

bool ReadHeader(FILE* in, Clip& clip, std::string& header) {
  char line[1024];
  if (fgets(line, sizeof line, in) == nullptr || strncmp(line, "YUV4MPEG2 ", 10) != 0) return false;
  header = line;
  for (char* token = strtok(line + 10, " \n"); token != nullptr; token = strtok(nullptr, " \n")) {
    if (token[0] == 'W') clip.width = atoi(token + 1);
    if (token[0] == 'H') clip.height = atoi(token + 1);
    if (token[0] == 'F') clip.rate = token + 1;
    if (token[0] == 'I') clip.interlacing = token[1];
  }
  return clip.width > 0 && clip.height > 0;
}

// One frame's planes, each at its own width as Y4M stores them.
struct Picture {
  std::vector<uint8_t> y, u, v;
  idsp::FieldPlanes planes;
};

bool ReadPicture(FILE* in, const Clip& clip, Picture& picture) {
  char line[256];
  if (fgets(line, sizeof line, in) == nullptr || strncmp(line, "FRAME", 5) != 0) return false;
  const int32_t chromaWidth = (clip.width + 1) / 2;
  const size_t chroma = static_cast<size_t>(chromaWidth) * ((clip.height + 1) / 2);
  picture.y.resize(static_cast<size_t>(clip.width) * clip.height);
  picture.u.resize(chroma);
  picture.v.resize(chroma);
  if (fread(picture.y.data(), 1, picture.y.size(), in) != picture.y.size() ||
      fread(picture.u.data(), 1, chroma, in) != chroma ||
      fread(picture.v.data(), 1, chroma, in) != chroma) {
    return false;
  }
  picture.planes = {{picture.y.data(), clip.width},
                    {picture.u.data(), chromaWidth},
                    {picture.v.data(), chromaWidth}};
  return true;
}

void WritePicture(FILE* out, const Picture& picture) {
  fputs("FRAME\n", out);
  fwrite(picture.y.data(), 1, picture.y.size(), out);
  fwrite(picture.u.data(), 1, picture.u.size(), out);
  fwrite(picture.v.data(), 1, picture.v.size(), out);
}

// The header of the output: progressive, the frame rate doubled at field rate.
std::string OutputHeader(const std::string& header, bool fieldRate) {
  std::string out = "YUV4MPEG2";
  char copy[1024];
  snprintf(copy, sizeof copy, "%s", header.c_str() + 10);
  for (char* token = strtok(copy, " \n"); token != nullptr; token = strtok(nullptr, " \n")) {
    std::string tag = token;
    if (tag[0] == 'I') tag = "Ip";
    if (tag[0] == 'F' && fieldRate) {
      const long numerator = atol(tag.c_str() + 1);
      tag = "F" + std::to_string(numerator * 2) + tag.substr(tag.find(':'));
    }
    out += " " + tag;
  }
  return out + "\n";
}

const int32_t kBandLines = 16;

// Deinterlaces into a small buffer of kBandLines lines, band after band, as a
// converter that deinterlaces and converts in one pass does, and copies each
// band into out (unless out is null: the kernel's time alone).
void Deinterlace(idsp::FieldBandKernel kernel, const idsp::FieldSource& source, Picture* out) {
  const int32_t chromaWidth = (source.width + 1) / 2;
  const ptrdiff_t pitch = (source.width + 63) / 64 * 64;
  const ptrdiff_t chromaPitch = pitch / 2;
  static std::vector<uint8_t> scratch;
  scratch.resize(static_cast<size_t>(pitch) * kBandLines * 2 + 64);
  uint8_t* y = scratch.data() + (64 - reinterpret_cast<uintptr_t>(scratch.data()) % 64);
  uint8_t* u = y + pitch * kBandLines;
  uint8_t* v = u + chromaPitch * kBandLines / 2;
  for (int32_t first = 0; first < source.height; first += kBandLines) {
    const int32_t lines = source.height - first < kBandLines ? source.height - first : kBandLines;
    kernel(source, first, lines, idsp::FieldBand{{y, pitch}, {u, chromaPitch}, {v, chromaPitch}});
    if (out == nullptr) continue;
    for (int32_t n = 0; n < lines; ++n) {
      memcpy(out->y.data() + static_cast<size_t>(first + n) * source.width, y + n * pitch,
             static_cast<size_t>(source.width));
    }
    const int32_t firstRow = first / 2;
    const int32_t rows = (first + lines + 1) / 2 - firstRow;
    for (int32_t r = 0; r < rows; ++r) {
      const size_t at = static_cast<size_t>(firstRow + r) * chromaWidth;
      memcpy(out->u.data() + at, u + r * chromaPitch, static_cast<size_t>(chromaWidth));
      memcpy(out->v.data() + at, v + r * chromaPitch, static_cast<size_t>(chromaWidth));
    }
  }
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

int TimeKernels(const std::vector<Picture>& frames, const Clip& clip, int32_t rounds,
                const std::vector<std::string>& names) {
  if (frames.size() < 3) {
    fprintf(stderr, "timing needs three frames\n");
    return 1;
  }
  struct Timed {
    const char* name;
    idsp::FieldBandKernel kernel;
    std::vector<double> times;
  };
  std::vector<Timed> kernels{{"scalar", idsp::DeinterlaceFieldBandScalar, {}},
                             {"sse2", idsp::DeinterlaceFieldBandSse2, {}},
                             {"avx2", idsp::DeinterlaceFieldBandAvx2, {}},
                             {"memcpy", nullptr, {}}};
  if (!names.empty()) {
    kernels.erase(std::remove_if(kernels.begin(), kernels.end(),
                                 [&](const Timed& timed) {
                                   return std::find(names.begin(), names.end(), timed.name) ==
                                          names.end();
                                 }),
                  kernels.end());
  }
  Picture result = frames[1];
  for (int32_t round = 0; round < rounds; ++round) {
    // Round after round the next frame of the clip, so that a long clip
    // comes from memory as a stream's frames do.
    const size_t current = 1 + static_cast<size_t>(round) % (frames.size() - 2);
    const idsp::FieldSource source{&frames[current - 1].planes,
                                   &frames[current].planes,
                                   &frames[current + 1].planes,
                                   clip.width,
                                   clip.height,
                                   true,
                                   0};
    for (Timed& timed : kernels) {
      const auto start = std::chrono::steady_clock::now();
      if (timed.kernel != nullptr) {
        Deinterlace(timed.kernel, source, nullptr);
      } else {
        memcpy(result.y.data(), frames[current].y.data(), result.y.size());
        memcpy(result.u.data(), frames[current].u.data(), result.u.size());
        memcpy(result.v.data(), frames[current].v.data(), result.v.size());
      }
      timed.times.push_back(Milliseconds(start));
    }
  }
  printf("%dx%d, %d rounds: ms per frame, median (fastest-slowest round)\n", clip.width,
         clip.height, rounds);
  for (Timed& timed : kernels) {
    std::sort(timed.times.begin(), timed.times.end());
    printf("  %-7s %.3f (%.3f-%.3f)\n", timed.name, timed.times[timed.times.size() / 2],
           timed.times.front(), timed.times.back());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && strcmp(argv[2], "--time") == 0) {
    FILE* in = fopen(argv[1], "rb");
    Clip clip;
    std::string header;
    if (in == nullptr || !ReadHeader(in, clip, header)) return 1;
    std::vector<Picture> frames;
    for (Picture picture; ReadPicture(in, clip, picture);) {
      frames.push_back(picture);
    }
    for (Picture& picture : frames) {
      picture.planes = {{picture.y.data(), clip.width},
                        {picture.u.data(), (clip.width + 1) / 2},
                        {picture.v.data(), (clip.width + 1) / 2}};
    }
    return TimeKernels(frames, clip, atoi(argv[3]),
                       std::vector<std::string>(argv + 4, argv + argc));
  }
  if (argc < 3) {
    fprintf(stderr,
            "usage: %s IN.y4m OUT.y4m [--rate field] [--field-order tff|bff] "
            "[--kernel scalar|sse2|avx2]\n",
            argv[0]);
    return 2;
  }
  bool fieldRate = false;
  const char* order = nullptr;
  idsp::FieldBandKernel kernel = idsp::DeinterlaceFieldBandScalar;
  for (int i = 3; i < argc; i += 2) {
    const std::string option = argv[i], value = i + 1 < argc ? argv[i + 1] : "";
    if (option == "--rate" && (value == "frame" || value == "field")) {
      fieldRate = value == "field";
    } else if (option == "--field-order" && (value == "tff" || value == "bff")) {
      order = argv[i + 1];
    } else if (option == "--kernel" && value == "scalar") {
      kernel = idsp::DeinterlaceFieldBandScalar;
    } else if (option == "--kernel" && value == "sse2") {
      kernel = idsp::DeinterlaceFieldBandSse2;
    } else if (option == "--kernel" && value == "avx2") {
      kernel = idsp::DeinterlaceFieldBandAvx2;
    } else {
      fprintf(stderr, "%s: unknown option or value: %s %s\n", argv[0], option.c_str(),
              value.c_str());
      return 2;
    }
  }
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[2], "wb");
  Clip clip;
  std::string header;
  if (in == nullptr || out == nullptr || !ReadHeader(in, clip, header)) {
    fprintf(stderr, "cannot read %s or write %s\n", argv[1], argv[2]);
    return 1;
  }
  bool topFieldFirst = clip.interlacing != 'b';
  if (order != nullptr) topFieldFirst = strcmp(order, "bff") != 0;
  fputs(OutputHeader(header, fieldRate).c_str(), out);
  // The whole clip in memory: every frame is the neighbour of two others.
  std::vector<Picture> frames;
  for (Picture picture; ReadPicture(in, clip, picture);) frames.push_back(picture);
  if (frames.empty()) return 1;
  Picture result = frames[0];
  // The pictures were copied as the list grew: the planes point into the copies.
  for (Picture& picture : frames) {
    picture.planes = {{picture.y.data(), clip.width},
                      {picture.u.data(), (clip.width + 1) / 2},
                      {picture.v.data(), (clip.width + 1) / 2}};
  }
  for (size_t index = 0; index < frames.size(); ++index) {
    const idsp::FieldPlanes* previous = index > 0 ? &frames[index - 1].planes : nullptr;
    const idsp::FieldPlanes* next = index + 1 < frames.size() ? &frames[index + 1].planes : nullptr;
    for (int32_t field = 0; field < (fieldRate ? 2 : 1); ++field) {
      const idsp::FieldSource source{previous,    &frames[index].planes, next, clip.width,
                                     clip.height, topFieldFirst,         field};
      Deinterlace(kernel, source, &result);
      WritePicture(out, result);
    }
  }
  fclose(in);
  return fclose(out) == 0 ? 0 : 1;
}
