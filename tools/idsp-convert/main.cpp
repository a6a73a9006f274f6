// idsp-convert: converts 4:2:0 video (YUV4MPEG2 or raw I420, from a file or
// standard input) with the idsp converters into any output format, as raw
// frames, YUV4MPEG2 or PNG pictures.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#define IDSP_ISATTY _isatty
#define IDSP_FILENO _fileno
#else
#include <unistd.h>
#define IDSP_ISATTY isatty
#define IDSP_FILENO fileno
#endif

#include "convert.h"
#include "demo.h"
#include "idsp/idsp_c.h"
#include "output_file.h"
#include "output_format.h"
#include "png_writer.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

constexpr int kExitBadInput = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNotSupported = 3;
constexpr int kMaxThreads = 64;

const char kUsage[] =
    "usage: idsp-convert [options] INPUT -f FORMAT [-o OUTPUT] [--png PATTERN]\n"
    "       idsp-convert --info [--isa ISA]\n"
    "       idsp-convert --demo [-o DIRECTORY]\n"
    "\n"
    "INPUT is a YUV4MPEG2 4:2:0 file, raw I420 with --size, or - for standard input.\n"
    "\n"
    "  -f, --format FORMAT      yv12 iyuv i420 yuy2 rgb32 rgb24 rgb565 rgb555 (also lyuv\n"
    "                           l420 yv12-fields), a FourCC such as YV12 or a code (0xE436EB7E)\n"
    "  -o, --output FILE        raw frames, or YUV4MPEG2 for a planar format when FILE ends\n"
    "                           in .y4m or --y4m is given; - for standard output\n"
    "      --y4m                write YUV4MPEG2 (planar formats)\n"
    "      --png PATTERN        a PNG per frame, e.g. out/frame%04d.png (numbered from 1)\n"
    "      --size WxH           the input is raw I420 of this size\n"
    "      --deinterlace        the deinterlacing converter (mode 2)\n"
    "      --fields             the field-separating variant of a planar format\n"
    "      --brightness N       add N to every luma sample\n"
    "      --interlaced-chroma on|off\n"
    "                           chroma rows alternate between fields (default: from the\n"
    "                           Y4M interlace tag, It/Ib/Im on; raw input off)\n"
    "      --isa auto|scalar|mmx|sse|sse2|avx2\n"
    "                           the widest instruction set the converter may use\n"
    "      --frames N           convert at most N frames\n"
    "      --threads N          convert N frames at a time (output order is kept)\n"
    "      --progress, --quiet  force the progress bar on, or print nothing but errors\n"
    "      --info               the processor and the converter class for every format\n"
    "      --demo               convert a built-in interlaced clip to every format\n"
    "                           (PNGs and a contact sheet, default directory out/demo)\n"
    "  -h, --help, --version\n"
    "\n"
    "Exit status: 0 done, 1 bad input or a failed write, 2 usage error, 3 the format is not\n"
    "supported by this build.\n";

struct Options {
  std::string input;
  std::string output;
  bool y4mOutput = false;
  const OutputFormat* format = nullptr;
  bool fields = false;
  bool deinterlace = false;
  int32_t brightness = 0;
  int interlacedChroma = -1;  // -1: from the input
  int32_t isa = IDSP_ISA_AUTO;
  int64_t maxFrames = -1;
  int threads = 1;
  std::string pngPattern;
  int progress = -1;  // -1: when standard error is a terminal
  bool quiet = false;
  bool info = false;
  bool demo = false;
  int rawWidth = 0;
  int rawHeight = 0;
};

struct UsageError {
  std::string message;
};

struct IsaName {
  const char* name;
  int32_t ceiling;
};

constexpr IsaName kIsaNames[] = {
    {"auto", IDSP_ISA_AUTO}, {"scalar", IDSP_ISA_SCALAR}, {"mmx", IDSP_ISA_MMX},
    {"sse", IDSP_ISA_SSE},   {"sse2", IDSP_ISA_SSE2},     {"avx2", IDSP_ISA_AVX2}};

const char* IsaText(int32_t ceiling) {
  for (const IsaName& entry : kIsaNames) {
    if (entry.ceiling == ceiling) return entry.name;
  }
  return "?";
}

int64_t ParseInteger(const std::string& option, const std::string& text, int64_t low,
                     int64_t high) {
  char* end = nullptr;
  errno = 0;
  const long long value = strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < low || value > high) {
    throw UsageError{option + " takes a whole number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not \"" + text + "\""};
  }
  return value;
}

// The one %d (with optional zero padding and width) of a PNG pattern; %% is
// a percent sign. Returns the position of the conversion, or npos without one.
size_t CheckPattern(const std::string& pattern) {
  size_t conversion = std::string::npos;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') continue;
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 2) ++j;
    if (j >= pattern.size() || pattern[j] != 'd' || conversion != std::string::npos) {
      throw UsageError{"--png pattern \"" + pattern +
                       "\" may hold one frame number such as %04d and no other % but %%"};
    }
    conversion = i;
    i = j;
  }
  return conversion;
}

std::string PatternPath(const std::string& pattern, int64_t number) {
  std::string path;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      path.push_back(pattern[i]);
      continue;
    }
    if (pattern[i + 1] == '%') {
      path.push_back('%');
      ++i;
      continue;
    }
    const size_t d = pattern.find('d', i);
    const int width = atoi(pattern.substr(i + 1, d - i - 1).c_str());
    std::string digits = std::to_string(number);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    path += digits;
    i = d;
  }
  return path;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i], value;
    bool inlineValue = false;
    if (arg.compare(0, 2, "--") == 0 && arg.find('=') != std::string::npos) {
      value = arg.substr(arg.find('=') + 1);
      arg = arg.substr(0, arg.find('='));
      inlineValue = true;
    }
    auto next = [&]() -> std::string {
      if (inlineValue) return value;
      if (i + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "-h" || arg == "--help") {
      fputs(kUsage, stdout);
      exit(0);
    } else if (arg == "--version") {
      printf("idsp-convert %s\n", idsp_version());
      exit(0);
    } else if (arg == "-f" || arg == "--format") {
      const std::string name = next();
      options.format = FindOutputFormat(name);
      if (options.format == nullptr) throw UsageError{"unknown output format \"" + name + "\""};
    } else if (arg == "-o" || arg == "--output") {
      options.output = next();
    } else if (arg == "--y4m") {
      options.y4mOutput = true;
    } else if (arg == "--png") {
      options.pngPattern = next();
      CheckPattern(options.pngPattern);
    } else if (arg == "--size") {
      std::string error;
      if (!ParseSize(next(), &options.rawWidth, &options.rawHeight, &error)) {
        throw UsageError{"--size: " + error};
      }
    } else if (arg == "--deinterlace") {
      options.deinterlace = true;
    } else if (arg == "--fields") {
      options.fields = true;
    } else if (arg == "--brightness") {
      options.brightness = static_cast<int32_t>(ParseInteger(arg, next(), -255, 255));
    } else if (arg == "--interlaced-chroma") {
      const std::string state = next();
      if (state != "on" && state != "off") throw UsageError{"--interlaced-chroma takes on or off"};
      options.interlacedChroma = state == "on";
    } else if (arg == "--isa") {
      const std::string name = next();
      bool known = false;
      for (const IsaName& entry : kIsaNames) {
        if (name == entry.name) options.isa = entry.ceiling, known = true;
      }
      if (!known) {
        throw UsageError{"--isa takes auto, scalar, mmx, sse, sse2 or avx2, not \"" + name + "\""};
      }
    } else if (arg == "--frames") {
      options.maxFrames = ParseInteger(arg, next(), 0, INT64_C(1) << 40);
    } else if (arg == "--threads") {
      options.threads = static_cast<int>(ParseInteger(arg, next(), 1, kMaxThreads));
    } else if (arg == "--progress") {
      options.progress = 1;
    } else if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--info") {
      options.info = true;
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option " + arg};
    } else if (!options.input.empty()) {
      throw UsageError{"more than one input (" + options.input + ", " + arg + ")"};
    } else {
      options.input = arg;
    }
  }
  if (options.info || options.demo) return options;
  if (options.input.empty()) throw UsageError{"no input given"};
  if (options.format == nullptr) throw UsageError{"no output format given (-f)"};
  if (options.fields && !options.format->fieldsSeparated) {
    options.format = FindOutputFormat(options.format->fieldsCode);
    if (options.format == nullptr) {
      throw UsageError{"--fields applies to the planar formats yv12, iyuv and i420"};
    }
  }
  const std::string& out = options.output;
  if (out.size() > 4 && out.compare(out.size() - 4, 4, ".y4m") == 0) options.y4mOutput = true;
  if (options.y4mOutput && options.format->layout != Layout::kPlanar) {
    throw UsageError{"YUV4MPEG2 output holds planar formats only, not " +
                     std::string(options.format->name)};
  }
  return options;
}

void PrintInfo(int32_t isa) {
  idsp_cpu_info cpu;
  idsp_get_cpu_info(&cpu);
  const uint32_t s = cpu.signature;
  uint32_t family = (s >> 8) & 0xF, model = (s >> 4) & 0xF;
  if (family == 0xF) family += (s >> 20) & 0xFF;
  if (family >= 6) model |= ((s >> 16) & 0xF) << 4;
  printf("idsp %s\n", idsp_version());
  printf("processor: %s, %s\n", cpu.vendor_string[0] ? cpu.vendor_string : "(no CPUID)",
         cpu.brand_string[0] ? cpu.brand_string : "(no name)");
  printf("signature: 0x%08X (family %u, model %u, stepping %u)\n", static_cast<unsigned>(s),
         static_cast<unsigned>(family), static_cast<unsigned>(model), static_cast<unsigned>(s & 0xF));
  printf("instruction sets after the execution probes: MMX %s, SSE %s, SSE2 %s, AVX2 %s\n",
         cpu.has_mmx ? "yes" : "no", cpu.has_sse ? "yes" : "no", cpu.has_sse2 ? "yes" : "no",
         cpu.has_avx2 ? "yes" : "no");
  printf("converters the factory picks (instruction sets up to: %s):\n", IsaText(isa));
  printf("  %-12s %-10s  %-36s %s\n", "format", "code", "plain", "deinterlacing (mode 2)");
  for (const OutputFormat& format : OutputFormats()) {
    std::string cells[2];
    for (int mode = 0; mode < 2; ++mode) {
      Converter converter;
      if (converter.Create(format, mode == 1, isa) == IDSP_S_OK) {
        cells[mode] = std::string(converter.className()) + " (" + CodeText(converter.classId()) + ")";
      } else {
        cells[mode] = "not supported by this build";
      }
    }
    printf("  %-12s %-10s  %-36s %s\n", format.name.c_str(), CodeText(format.code).c_str(),
           cells[0].c_str(), cells[1].c_str());
  }
}

struct FileCloser {
  void operator()(FILE* file) const {
    if (file != stdin && file != stdout) fclose(file);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

void SetBinary(FILE* file) {
#if defined(_WIN32)
  _setmode(IDSP_FILENO(file), _O_BINARY);
#else
  (void)file;
#endif
}

// One frame's way through the tool: read, converted, encoded, then written in
// order by the main thread.
struct Job {
  Frame frame;
  OutputFrame output;
  std::vector<uint8_t> rgb;
  int64_t number = 0;  // from 1
  std::string error;
};

class Progress {
 public:
  Progress(bool enabled, int64_t total) : enabled_(enabled), total_(total) {}

  // Shows the count at most ten times a second.
  void Update(int64_t done) {
    done_ = done;
    const double now = Seconds();
    if (!enabled_ || now - shownAt_ < 0.1) return;
    shownAt_ = now;
    Show();
  }

  // Shows the last count and ends the line.
  void Finish() {
    if (!enabled_) return;
    Show();
    fputc('\n', stderr);
    enabled_ = false;
  }

  double Seconds() const {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return s > 1e-6 ? s : 1e-6;
  }

 private:
  void Show() const {
    const double rate = done_ / Seconds();
    if (total_ > 0) {
      const int filled = static_cast<int>(30 * (done_ < total_ ? done_ : total_) / total_);
      fprintf(stderr, "\r[%-30s] %lld/%lld frames, %.1f frames/s ",
              std::string(static_cast<size_t>(filled), '#').c_str(),
              static_cast<long long>(done_), static_cast<long long>(total_), rate);
    } else {
      fprintf(stderr, "\r%lld frames, %.1f frames/s ", static_cast<long long>(done_), rate);
    }
    fflush(stderr);
  }

  bool enabled_;
  int64_t total_;
  int64_t done_ = 0;
  double shownAt_ = -1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Frames the input holds, when it is a regular file; 0 when unknown.
int64_t EstimateFrames(const Options& options, const FrameReader& reader) {
  if (options.input == "-") return 0;
  std::error_code failure;
  const auto size = std::filesystem::file_size(options.input, failure);
  if (failure || reader.BytesPerFrame() <= 0) return 0;
  int64_t frames = (static_cast<int64_t>(size) - reader.HeaderBytes()) / reader.BytesPerFrame();
  if (options.maxFrames >= 0 && options.maxFrames < frames) frames = options.maxFrames;
  return frames;
}

void ProcessJob(const Converter& converter, const Options& options, const idsp_params& params,
                Job* job) {
  job->error.clear();
  const int32_t status = converter.Convert(job->frame, params, &job->output);
  if (status != IDSP_S_OK) {
    char text[64];
    snprintf(text, sizeof text, "the converter failed with status 0x%08X",
             static_cast<unsigned>(status));
    job->error = text;
    return;
  }
  if (!options.pngPattern.empty()) {
    PreviewRgb(job->output, &job->rgb);
    WritePng(PatternPath(options.pngPattern, job->number), job->frame.width(),
             job->frame.height(), job->rgb.data(), &job->error);
  }
}

template <class Work>
void RunParallel(int count, const Work& work) {
  std::vector<std::thread> helpers;
  for (int i = 1; i < count; ++i) helpers.emplace_back([&work, i] { work(i); });
  if (count > 0) work(0);
  for (std::thread& helper : helpers) helper.join();
}

int Convert(const Options& options) {
  Converter converter;
  const int32_t created = converter.Create(*options.format, options.deinterlace, options.isa);
  if (created == IDSP_E_INVALIDARG) {
    fprintf(stderr, "idsp-convert: %s is not supported by this build\n",
            DescribeRequest(*options.format, options.deinterlace).c_str());
    return kExitNotSupported;
  }
  if (created != IDSP_S_OK) {
    fprintf(stderr, "idsp-convert: cannot create a converter (status 0x%08X)\n",
            static_cast<unsigned>(created));
    return kExitBadInput;
  }

  const std::string& inputName = options.input == "-" ? std::string("standard input") : options.input;
  File input(options.input == "-" ? stdin : fopen(options.input.c_str(), "rb"));
  if (!input) {
    fprintf(stderr, "idsp-convert: %s: %s\n", inputName.c_str(), strerror(errno));
    return kExitBadInput;
  }
  SetBinary(input.get());
  FileSource source(input.get());
  std::unique_ptr<FrameReader> reader;
  std::string error;
  if (options.rawWidth > 0) {
    reader.reset(new RawI420Reader(source, options.rawWidth, options.rawHeight));
  } else {
    auto y4m = std::make_unique<Y4mReader>(source);
    if (!y4m->Open(&error)) {
      fprintf(stderr, "idsp-convert: %s: header: %s\n", inputName.c_str(), error.c_str());
      return kExitBadInput;
    }
    reader = std::move(y4m);
  }
  const StreamInfo& info = reader->info();

  const bool showProgress =
      !options.quiet && (options.progress == 1 || IDSP_ISATTY(IDSP_FILENO(stderr)));
  Progress progress(showProgress, EstimateFrames(options, *reader));
  OutputFile output;
  if (!options.output.empty() && !output.Open(options.output, &error)) {
    fprintf(stderr, "idsp-convert: %s: %s\n", options.output.c_str(), error.c_str());
    return kExitBadInput;
  }
  auto reportWriteFailure = [&] {
    progress.Finish();
    fprintf(stderr, "idsp-convert: %s: %s\n", output.name().c_str(), output.error().c_str());
    return kExitBadInput;
  };
  if (options.y4mOutput) {
    // Deinterlaced frames and frames with their fields apart are progressive.
    StreamInfo outputInfo = info;
    if (options.deinterlace || options.format->fieldsSeparated) outputInfo.interlace = 'p';
    const std::string header = Y4mHeader(outputInfo);
    if (!output.Write(header.data(), header.size())) return reportWriteFailure();
  }
  if (!options.pngPattern.empty()) {
    const std::filesystem::path directory =
        std::filesystem::path(PatternPath(options.pngPattern, 1)).parent_path();
    std::error_code failure;
    if (!directory.empty()) std::filesystem::create_directories(directory, failure);
  }

  const idsp_params params{options.brightness, options.interlacedChroma >= 0
                                                   ? options.interlacedChroma
                                                   : info.InterlacedChroma() ? 1 : 0};
  std::vector<Job> jobs(static_cast<size_t>(options.threads));
  int64_t done = 0;
  for (;;) {
    int count = 0;
    ReadStatus status = ReadStatus::kFrame;
    while (count < options.threads && (options.maxFrames < 0 || done + count < options.maxFrames)) {
      status = reader->Next(&jobs[count].frame, &error);
      if (status != ReadStatus::kFrame) break;
      jobs[count].number = done + count + 1;
      ++count;
    }
    RunParallel(count, [&](int i) { ProcessJob(converter, options, params, &jobs[i]); });
    for (int i = 0; i < count; ++i) {
      if (!jobs[i].error.empty()) {
        progress.Finish();
        fprintf(stderr, "idsp-convert: frame %lld: %s\n", static_cast<long long>(jobs[i].number),
                jobs[i].error.c_str());
        return kExitBadInput;
      }
      if (output.IsOpen() && ((options.y4mOutput && !output.Write("FRAME\n", 6)) ||
                              !WriteFrame(jobs[i].output, options.y4mOutput, &output))) {
        return reportWriteFailure();
      }
      ++done;
    }
    progress.Update(done);
    if (status == ReadStatus::kError) {
      // The frames before the bad one are kept, so their write must succeed too.
      if (!output.Close()) return reportWriteFailure();
      progress.Finish();
      fprintf(stderr, "idsp-convert: %s: frame %lld: %s (%lld frames before it were converted)\n",
              inputName.c_str(), static_cast<long long>(done + 1), error.c_str(),
              static_cast<long long>(done));
      return kExitBadInput;
    }
    if (status == ReadStatus::kEnd || count < options.threads) break;
  }
  if (!output.Close()) return reportWriteFailure();
  progress.Finish();
  if (!options.quiet) {
    const double seconds = progress.Seconds();
    fprintf(stderr, "idsp-convert: %lld frames %dx%d -> %s with %s (class %s), %.2f s, %.1f frames/s\n",
            static_cast<long long>(done), info.width, info.height, options.format->name.c_str(),
            converter.className(), CodeText(converter.classId()).c_str(), seconds, done / seconds);
    if (!options.output.empty() && options.output != "-" && !options.y4mOutput && *options.format->rawPixelFormat) {
      fprintf(stderr, "idsp-convert: play it with: ffplay -f rawvideo -pixel_format %s -video_size %dx%d %s\n",
              options.format->rawPixelFormat, info.width, info.height, options.output.c_str());
    }
  }
  return 0;
}

}  // namespace
}  // namespace idsp_tool

int main(int argc, char** argv) {
  using namespace idsp_tool;
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& usage) {
    fprintf(stderr, "idsp-convert: %s\nTry 'idsp-convert --help'.\n", usage.message.c_str());
    return kExitUsage;
  }
  if (options.info) {
    PrintInfo(options.isa);
    return 0;
  }
  if (options.demo) {
    return RunDemo(options.output.empty() ? "out/demo" : options.output, options.isa, options.quiet);
  }
  try {
    return Convert(options);
  } catch (const std::bad_alloc&) {
    // Frames within the size limits may still not fit in memory (32-bit
    // builds, many threads).
    fprintf(stderr, "idsp-convert: out of memory for the frame buffers (try fewer --threads)\n");
    return kExitBadInput;
  }
}
