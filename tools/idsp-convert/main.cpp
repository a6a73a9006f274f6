// idsp-convert: converts video (YUV4MPEG2 4:2:0, 4:2:2 or 4:4:4, or raw frames
// of any source the library takes, from a file or standard input) with the
// idsp converters into any output format, as raw frames, YUV4MPEG2 or PNG
// pictures.
#include <ctype.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#define IDSP_ISATTY _isatty
#define IDSP_FILENO _fileno
#else
#include <signal.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#define IDSP_ISATTY isatty
#define IDSP_FILENO fileno
#endif

#include "colour_choice.h"
#include "convert.h"
#include "core/instruction_sets.h"
#include "demo.h"
#include "idsp/idsp_c.h"
#include "options.h"
#include "output_file.h"
#include "output_format.h"
#include "pipeline.h"
#include "png_writer.h"
#include "progress.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

// "MMX yes, SSE no, ...": every instruction set of the library, narrowest
// first, and whether the factory may use it here.
std::string UsableSets(const idsp_cpu_info& cpu) {
  std::string text;
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    std::string name = set.name;
    for (char& letter : name) {
      letter = static_cast<char>(toupper(static_cast<unsigned char>(letter)));
    }
    text += (text.empty() ? "" : ", ") + name + (cpu.*set.usableField ? " yes" : " no");
  }
  return text;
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
  printf("instruction sets after the execution probes: %s\n", UsableSets(cpu).c_str());
  printf("converters the factory picks (instruction sets up to: %s):\n", IsaText(isa));
  printf("  %-12s %-10s  %-36s  %-40s  %s\n", "format", "code", "plain", "deinterlacing (mode 2)",
         "adaptive (mode 4)");
  for (const OutputFormat& format : OutputFormats()) {
    std::string cells[3];
    const Deinterlacing kinds[3] = {Deinterlacing::kOff, Deinterlacing::kBlend,
                                    Deinterlacing::kAdaptive};
    for (int kind = 0; kind < 3; ++kind) {
      Converter converter;
      if (converter.Create(format, kinds[kind], isa) == IDSP_S_OK) {
        cells[kind] = std::string(converter.className()) + " (" + CodeText(converter.classId()) + ")";
      } else {
        cells[kind] = "not supported by this build";
      }
    }
    printf("  %-12s %-10s  %-36s  %-40s  %s\n", format.name.c_str(), CodeText(format.code).c_str(),
           cells[0].c_str(), cells[1].c_str(), cells[2].c_str());
  }
}

struct FileCloser {
  void operator()(FILE* file) const {
    if (file != stdin) fclose(file);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Frames the input holds, when it is a regular file; 0 when unknown.
int64_t EstimateFrames(const Options& options, const FrameReader& reader) {
  if (options.input == "-") return 0;
  std::error_code failure;
  const auto size = std::filesystem::file_size(options.input, failure);
  if (failure || reader.BytesPerFrame() <= 0) return 0;
  int64_t frames = (static_cast<int64_t>(size) - reader.HeaderBytes()) / reader.BytesPerFrame();
  if (options.fieldRate) frames *= 2;
  if (options.maxFrames >= 0 && options.maxFrames < frames) frames = options.maxFrames;
  return frames;
}

// The reader for the input: raw frames with --size, else YUV4MPEG2 with its
// header read. Null with a message on stderr when the header is bad.
std::unique_ptr<FrameReader> OpenReader(const Options& options, ByteSource& source,
                                        const std::string& inputName) {
  if (options.rawWidth > 0) {
    return std::make_unique<RawFrameReader>(source, options.rawWidth, options.rawHeight,
                                            *options.rawSource);
  }
  auto y4m = std::make_unique<Y4mReader>(source);
  std::string error;
  if (!y4m->Open(&error)) {
    fprintf(stderr, "idsp-convert: %s: header: %s\n", inputName.c_str(), error.c_str());
    return nullptr;
  }
  return y4m;
}

// The message and exit status of a run that failed.
int ReportFailure(const PipelineResult& result, const std::string& inputName,
                  const OutputFile& output) {
  switch (result.failure) {
    case PipelineFailure::kRead:
      fprintf(stderr, "idsp-convert: %s: frame %lld: %s (%lld frames before it were converted)\n",
              inputName.c_str(), static_cast<long long>(result.failedFrame),
              result.message.c_str(), static_cast<long long>(result.framesWritten));
      break;
    case PipelineFailure::kWrite:
      fprintf(stderr, "idsp-convert: %s: %s\n", output.name().c_str(), output.error().c_str());
      break;
    case PipelineFailure::kThreads:
      fprintf(stderr, "idsp-convert: %s\n", result.message.c_str());
      break;
    default:
      fprintf(stderr, "idsp-convert: frame %lld: %s\n", static_cast<long long>(result.failedFrame),
              result.message.c_str());
      break;
  }
  return kExitBadInput;
}

// ", colour bt709-limited (1080 lines, XCOLORRANGE=LIMITED)" where the
// model is used: RGB output, or the previews of YUV output.
std::string ColourText(const Options& options, const ColourChoice& colour) {
  if (!IsRgb(*options.format) && options.pngPattern.empty()) return "";
  return std::string(IsRgb(*options.format) ? ", colour " : ", previews in ") +
         idsp::ColourModelName(colour.model) + " (" + colour.reason + ")";
}

// ", adaptive deinterlacing at field rate, top field first (It tag)" and the
// like, when deinterlacing.
std::string MethodText(const Options& options, const FieldOrderChoice& fieldOrder) {
  switch (options.deinterlacing) {
    case Deinterlacing::kBlend:
      return ", blend deinterlacing";
    case Deinterlacing::kAdaptive:
      return std::string(", adaptive deinterlacing at ") + (options.fieldRate ? "field" : "frame") +
             " rate, " +
             (fieldOrder.order == IDSP_FIELD_ORDER_TOP_FIRST ? "top" : "bottom") +
             " field first (" + fieldOrder.reason + ")";
    default:
      return "";
  }
}

void ReportSummary(const Options& options, const StreamInfo& info, const Converter& converter,
                   const ColourChoice& colour, const FieldOrderChoice& fieldOrder, int64_t frames,
                   double seconds) {
  fprintf(stderr, "idsp-convert: %lld frame%s %dx%d -> %s with %s (class %s), %s input%s%s, %.2f s, %.1f frames/s\n",
          static_cast<long long>(frames), frames == 1 ? "" : "s", info.width, info.height,
          options.format->name.c_str(), converter.className(), CodeText(converter.classId()).c_str(),
          info.source->name, MethodText(options, fieldOrder).c_str(),
          ColourText(options, colour).c_str(), seconds, frames / seconds);
  std::error_code failure;
  if (!options.y4mOutput && *options.format->output->ffmpegName && !options.flip &&
      std::filesystem::is_regular_file(options.output, failure)) {
    fprintf(stderr, "idsp-convert: play it with: ffplay -f rawvideo -pixel_format %s -video_size %dx%d %s\n",
            options.format->output->ffmpegName, info.width, info.height, options.output.c_str());
  }
}

// What the files named on the command line allow, checked before anything is
// converted or overwritten; 0, or the exit status after a message.
int CheckFiles(const Options& options) {
  namespace fs = std::filesystem;
  std::error_code failure;
  if (options.input != "-" && fs::is_directory(options.input, failure)) {
    fprintf(stderr, "idsp-convert: %s: %s\n", options.input.c_str(), strerror(EISDIR));
    return kExitBadInput;
  }
  if (!options.output.empty() && options.output != "-" && options.input != "-" &&
      fs::equivalent(options.input, options.output, failure)) {
    fprintf(stderr, "idsp-convert: -o %s is the input: it would be overwritten before it is read\n",
            options.output.c_str());
    return kExitUsage;
  }
  if (options.output == "-" && IDSP_ISATTY(IDSP_FILENO(stdout))) {
    fprintf(stderr, "idsp-convert: refusing to write %s frames to a terminal: redirect standard "
                    "output or give -o FILE\n", options.y4mOutput ? "YUV4MPEG2" : "raw");
    return kExitUsage;
  }
  if (!options.pngPattern.empty()) {
    const fs::path directory = fs::path(PatternPath(options.pngPattern, 1)).parent_path();
    if (!directory.empty() && !fs::is_directory(directory, failure)) {
      fprintf(stderr, "idsp-convert: --png %s: no directory %s\n", options.pngPattern.c_str(),
              directory.string().c_str());
      return kExitBadInput;
    }
  }
  return 0;
}

// The sources the request is served from, "i420, nv12, nv21".
std::string SourcesTaken(const Options& options, idsp::ColourModel model) {
  std::string text;
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    Converter converter;
    if (converter.Create(*options.format, options.deinterlacing, options.isa, options.flip, model,
                         *source) == IDSP_S_OK) {
      text += (text.empty() ? "" : ", ") + std::string(source->name);
    }
  }
  return text;
}

// Makes *converter for the request, the colour model and the source; 0, or
// the exit status after a message. A request this build serves, but not
// from the source, is a usage error, as other combinations that cannot work
// are.
int MakeConverter(const Options& options, idsp::ColourModel model,
                  const idsp::SourceDescriptor& source, Converter* converter) {
  const int32_t created = converter->Create(*options.format, options.deinterlacing, options.isa,
                                            options.flip, model, source);
  if (created == IDSP_E_INVALIDARG) {
    const std::string request = DescribeRequest(*options.format, options.deinterlacing);
    const std::string taken = SourcesTaken(options, model);
    if (!taken.empty()) {
      fprintf(stderr, "idsp-convert: %s input cannot be converted to %s%s: this build converts "
                      "%s input there\n",
              source.name, request.c_str(),
              options.deinterlacing == Deinterlacing::kOff ? " without deinterlacing" : "",
              taken.c_str());
      return kExitUsage;
    }
    fprintf(stderr, "idsp-convert: %s is not supported by this build\n", request.c_str());
    return kExitNotSupported;
  }
  if (created != IDSP_S_OK) {
    fprintf(stderr, "idsp-convert: cannot create a converter (status 0x%08X)\n",
            static_cast<unsigned>(created));
    return kExitBadInput;
  }
  return 0;
}

int Convert(const Options& options) {
  if (const int status = CheckFiles(options)) return status;
  // The default model and the raw input's source first, so that an
  // unsupported request is reported before the input is read; the stream
  // header may choose another model and source.
  Converter converter;
  if (const int status =
          MakeConverter(options, idsp::ColourModel::kDefault, *options.rawSource, &converter)) {
    return status;
  }

  const std::string inputName = options.input == "-" ? "standard input" : options.input;
  File input(options.input == "-" ? stdin : fopen(options.input.c_str(), "rb"));
  if (!input) {
    fprintf(stderr, "idsp-convert: %s: %s\n", inputName.c_str(), strerror(errno));
    return kExitBadInput;
  }
#if defined(_WIN32)
  _setmode(IDSP_FILENO(input.get()), _O_BINARY);
#endif
  FileSource source(input.get());
  const std::unique_ptr<FrameReader> reader = OpenReader(options, source, inputName);
  if (!reader) return kExitBadInput;
  const StreamInfo& info = reader->info();
  const std::string unusedOption = UnusedInterlacedChroma(options, *info.source);
  if (!unusedOption.empty()) {
    fprintf(stderr, "idsp-convert: %s\nTry 'idsp-convert --help'.\n", unusedOption.c_str());
    return kExitUsage;
  }
  const ColourChoice colour = ChooseColourModel(options.colourMatrix, options.colourRange,
                                                TaggedRange(info.xTags), info.height);
  if (colour.model != idsp::ColourModel::kDefault || info.source != &converter.source()) {
    if (const int status = MakeConverter(options, colour.model, *info.source, &converter)) {
      return status;
    }
  }

  std::string error;
  OutputFile output;
  if (!options.output.empty() && !output.Open(options.output, &error)) {
    fprintf(stderr, "idsp-convert: %s: %s\n", options.output.c_str(), error.c_str());
    return kExitBadInput;
  }
  if (options.y4mOutput) {
    // Deinterlaced frames and frames with their fields apart are progressive;
    // at field rate there are twice as many.
    StreamInfo outputInfo = Converted420Stream(info);
    if (options.deinterlacing != Deinterlacing::kOff || options.format->fieldsSeparated) {
      outputInfo.interlace = 'p';
    }
    if (options.fieldRate) outputInfo.frameRate = DoubledFrameRate(info.frameRate);
    const std::string header = Y4mHeader(outputInfo);
    output.Write(header.data(), header.size());
  }

  const idsp_params params{options.brightness, options.interlacedChroma >= 0
                                                   ? options.interlacedChroma
                                                   : info.InterlacedChroma() ? 1 : 0};
  PipelineSettings settings;
  settings.workers = options.threads;
  settings.maxFrames = options.maxFrames;
  settings.y4mFrames = options.y4mOutput;
  settings.pngPattern = options.pngPattern;
  settings.previewModel = colour.model;
  const FieldOrderChoice fieldOrder =
      ChooseFieldOrder(options.fieldOrder, info.interlace, options.rawWidth == 0);
  settings.fieldOrder = fieldOrder.order;
  settings.fieldRate = options.fieldRate;
  const bool showProgress =
      !options.quiet && (options.progress == 1 || IDSP_ISATTY(IDSP_FILENO(stderr)));
  Progress progress(showProgress, EstimateFrames(options, *reader));
  PipelineResult result;
  if (output.error().empty()) {
    result = RunPipeline(*reader, converter, params, settings, &output,
                         [&](int64_t written) { progress.Update(written); });
  } else {
    result.failure = PipelineFailure::kWrite;
  }
  // The frames before a failure are kept, so they must reach the file too.
  if (!output.Close() && result.failure == PipelineFailure::kNone) {
    result.failure = PipelineFailure::kWrite;
  }
  if (result.failure == PipelineFailure::kRead && !output.error().empty()) {
    result.failure = PipelineFailure::kWrite;
  }
  progress.Finish();
  if (result.failure != PipelineFailure::kNone) return ReportFailure(result, inputName, output);
  if (!options.quiet) {
    ReportSummary(options, info, converter, colour, fieldOrder, result.framesWritten,
                  progress.Seconds());
  }
  return 0;
}

}  // namespace
}  // namespace idsp_tool

int main(int argc, char** argv) {
  using namespace idsp_tool;
#if !defined(_WIN32)
  // A reader of -o - that goes away must end the run with a message and exit
  // 1, as any other failed write, not with a silent death by the signal.
  signal(SIGPIPE, SIG_IGN);
#endif
#if defined(__GLIBC__)
  // glibc gives every thread that allocates an arena of its own, each
  // reserving 64 MB of address space: 64 workers reserved 4 GB for the few
  // small blocks libpng and the adaptive converter take per frame (frames
  // themselves are mapped on their own). Four arenas are enough for those.
  mallopt(M_ARENA_MAX, 4);
#endif
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& usage) {
    fprintf(stderr, "idsp-convert: %s\nTry 'idsp-convert --help'.\n", usage.message.c_str());
    return kExitUsage;
  }
  if (options.help) {
    fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    printf("idsp-convert %s\n", idsp_version());
    return 0;
  }
  if (options.info) {
    PrintInfo(options.isa);
    return 0;
  }
  try {
    if (options.demo) {
      return RunDemo(options.output.empty() ? "out/demo" : options.output, options.isa, options.quiet);
    }
    return Convert(options);
  } catch (const std::bad_alloc&) {
    // Frames within the size limits may still not fit in memory (32-bit
    // builds, many threads).
    fprintf(stderr, "idsp-convert: out of memory (try fewer --threads)\n");
    return kExitBadInput;
  }
}
