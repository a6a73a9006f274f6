// idspconvert against GStreamer's own elements, inside GStreamer: each
// element (or chain) in a GstHarness, fed pre-made 1080p frames (I420, or
// NV12 where a comparison says so) that
// share their memory (a shallow copy per push, with its own timestamp), its
// output pulled and released at once so that buffer pools recycle as in a
// pipeline. The cost of the harness itself, timed through identity, is
// subtracted. Cases run by turns, round after round, and each keeps its
// fastest round, so that other work on a shared machine falls on all alike.
//   idsp_gst_bench [--size WxH] [--frames N] [--rounds N]
#include <gst/check/gstharness.h>
#include <gst/gst.h>
#include <gst/video/video.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "idsp_convert.h"

namespace {

struct Options {
  int width = 1920, height = 1080, frames = 60, rounds = 9;
};

struct Comparison {
  const char* source;  // GStreamer's name of the source format
  const char* output;
  bool interlaced;  // the source is interleaved and both sides deinterlace
  const char* ours;
  const char* baseline;
  double target;  // the speed-up idspconvert should reach; 0: none, for information
};

// The deinterlacing baseline is GStreamer's vertical blur (the closest of its
// methods to our 1-2-1 blend), as a pipeline has it by default (a frame from
// each field, so two for every source frame: the times are per source frame)
// and from the top fields alone, one frame per source frame as idspconvert.
// The sources say BT.709, which both sides convert with; the library's own
// model (colour=default) is shown beside them for information, and so is
// NV12, against videoconvert as set for the others and with its default
// threads.
const Comparison kComparisons[] = {
    {"I420", "BGRx", false, "idspconvert", "videoconvert n-threads=1", 3.0},
    {"I420", "BGR", false, "idspconvert", "videoconvert n-threads=1", 5.0},
    {"I420", "RGB16", false, "idspconvert", "videoconvert n-threads=1", 5.0},
    {"I420", "YUY2", false, "idspconvert", "videoconvert n-threads=1", 1.0},
    {"I420", "BGRx", true, "idspconvert", "deinterlace method=vfir ! videoconvert n-threads=1", 6.0},
    {"I420", "BGRx", true, "idspconvert",
     "deinterlace method=vfir fields=top ! videoconvert n-threads=1", 0.0},
    {"I420", "BGRx", false, "idspconvert colour=default", "videoconvert n-threads=1", 0.0},
    {"I420", "RGB16", false, "idspconvert colour=default", "videoconvert n-threads=1", 0.0},
    {"NV12", "BGRx", false, "idspconvert", "videoconvert n-threads=1", 0.0},
    {"NV12", "BGRx", false, "idspconvert", "videoconvert", 0.0},
};

std::string SourceCaps(const Options& options, const char* format, bool interlaced) {
  return "video/x-raw,format=" + std::string(format) + ",width=" + std::to_string(options.width) +
         ",height=" + std::to_string(options.height) + ",framerate=25/1,colorimetry=bt709" +
         (interlaced ? ",interlace-mode=interleaved" : "");
}

std::vector<GstBuffer*> MakeSources(const Options& options, const char* format) {
  GstVideoInfo info;
  gst_video_info_set_format(&info, gst_video_format_from_string(format), options.width,
                            options.height);
  std::mt19937 random(1);
  std::vector<GstBuffer*> sources;
  for (int i = 0; i < 4; ++i) {
    // Aligned as idspconvert asks upstream for (and videotestsrc gives).
    GstAllocationParams params;
    gst_allocation_params_init(&params);
    params.align = 63;
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, info.size, &params);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    for (gsize b = 0; b < map.size; ++b) map.data[b] = static_cast<uint8_t>(random());
    gst_buffer_unmap(buffer, &map);
    sources.push_back(buffer);
  }
  return sources;
}

// A chain under test, ready to take frames.
class Chain {
 public:
  Chain(const std::string& description, const std::string& sourceCaps, const char* output)
      : description_(description) {
    harness_ = gst_harness_new_parse(description.c_str());
    if (harness_ == nullptr) return;
    gst_harness_set_src_caps_str(harness_, sourceCaps.c_str());
    if (output != nullptr) {
      gst_harness_set_sink_caps_str(harness_, (std::string("video/x-raw,format=") + output).c_str());
    }
  }
  ~Chain() {
    if (harness_ != nullptr) gst_harness_teardown(harness_);
  }
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  bool ok() const { return harness_ != nullptr; }

  // Milliseconds per source frame over `frames` frames, or a negative value on
  // failure.
  double Time(const std::vector<GstBuffer*>& sources, int frames) {
    int pulled = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
      GstBuffer* buffer = gst_buffer_copy(sources[i % sources.size()]);
      GST_BUFFER_PTS(buffer) = next_pts_;
      GST_BUFFER_DURATION(buffer) = GST_SECOND / 25;
      next_pts_ += GST_SECOND / 25;
      if (gst_harness_push(harness_, buffer) != GST_FLOW_OK) {
        fprintf(stderr, "%s: push failed\n", description_.c_str());
        return -1;
      }
      while (GstBuffer* out = gst_harness_try_pull(harness_)) {
        gst_buffer_unref(out);
        ++pulled;
      }
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
    if (pulled == 0) return -1;
    return elapsed.count() / frames;
  }

 private:
  std::string description_;
  GstHarness* harness_ = nullptr;
  GstClockTime next_pts_ = 0;
};

// Whether the first element of a chain takes caps on its sink pad.
bool FirstElementTakes(const std::string& description, const std::string& caps) {
  const std::string name = description.substr(0, description.find(' '));
  GstElementFactory* factory = gst_element_factory_find(name.c_str());
  if (factory == nullptr) return false;
  GstCaps* wanted = gst_caps_from_string(caps.c_str());
  const bool takes = gst_element_factory_can_sink_any_caps(factory, wanted);
  gst_caps_unref(wanted);
  gst_object_unref(factory);
  return takes;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (argument == "--size" && value && sscanf(value, "%dx%d", &options.width, &options.height) == 2) {
      ++i;
    } else if (argument == "--frames" && value) {
      options.frames = atoi(argv[++i]);
    } else if (argument == "--rounds" && value) {
      options.rounds = atoi(argv[++i]);
    } else {
      fprintf(stderr, "usage: %s [--size WxH] [--frames N] [--rounds N]\n", argv[0]);
      exit(2);
    }
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  gst_init(&argc, &argv);
  gst_idsp_convert_register(nullptr);
  const Options options = ParseOptions(argc, argv);
  std::map<std::string, std::vector<GstBuffer*>> sources;
  for (const Comparison& comparison : kComparisons) {
    std::vector<GstBuffer*>& frames = sources[comparison.source];
    if (frames.empty()) frames = MakeSources(options, comparison.source);
  }

  // The harness alone, then each comparison's two sides, all made before any
  // is timed.
  Chain harnessAlone("identity", SourceCaps(options, "I420", false), nullptr);
  struct Side {
    std::unique_ptr<Chain> ours, theirs;
    double oursBest = 1e30, theirsBest = 1e30;
  };
  std::vector<Side> sides(G_N_ELEMENTS(kComparisons));
  std::vector<std::string> notes;
  for (size_t i = 0; i < sides.size(); ++i) {
    const Comparison& comparison = kComparisons[i];
    const std::string caps = SourceCaps(options, comparison.source, comparison.interlaced);
    // A source the element does not take yet is left out until it does.
    if (!FirstElementTakes(comparison.ours, caps)) {
      notes.push_back(std::string("skipped ") + comparison.output + " from " + comparison.source +
                      " against " + comparison.baseline + ": " + comparison.ours +
                      " does not take " + comparison.source + " (its sink caps)");
      continue;
    }
    sides[i].ours = std::make_unique<Chain>(comparison.ours, caps, comparison.output);
    sides[i].theirs = std::make_unique<Chain>(comparison.baseline, caps, comparison.output);
    if (!sides[i].ours->ok() || !sides[i].theirs->ok()) {
      fprintf(stderr, "skipped %s: cannot make %s\n", comparison.output, comparison.baseline);
      sides[i].ours.reset();
      sides[i].theirs.reset();
    }
  }
  double overhead = 1e30;
  // Negotiation and the pools' first buffers, then the rounds.
  for (int round = -1; round < options.rounds; ++round) {
    const int frames = round < 0 ? 4 : options.frames;
    auto time = [&](Chain& chain, const char* format, double* best) {
      const double ms = chain.Time(sources[format], frames);
      if (ms < 0) exit(1);
      if (round >= 0) *best = std::min(*best, ms);
    };
    time(harnessAlone, "I420", &overhead);
    for (size_t i = 0; i < sides.size(); ++i) {
      if (!sides[i].ours) continue;
      time(*sides[i].ours, kComparisons[i].source, &sides[i].oursBest);
      time(*sides[i].theirs, kComparisons[i].source, &sides[i].theirsBest);
    }
  }
  printf("%dx%d I420 (unless the output says another source), %d frames a round, fastest of "
         "%d rounds; harness cost %.3f ms a frame (subtracted)\n\n",
         options.width, options.height, options.frames, options.rounds, overhead);
  printf("| output | idsp | ms | GStreamer | ms | speed-up | target |\n");
  printf("|---|---|---:|---|---:|---:|---:|\n");
  int missed = 0, compared = 0;
  for (size_t i = 0; i < sides.size(); ++i) {
    const Comparison& comparison = kComparisons[i];
    if (!sides[i].ours) continue;
    const double ours = std::max(sides[i].oursBest - overhead, 1e-6);
    const double theirs = std::max(sides[i].theirsBest - overhead, 1e-6);
    const double speedup = theirs / ours;
    const bool hasTarget = comparison.target > 0;
    const bool met = !hasTarget || speedup >= comparison.target;
    missed += !met;
    compared += hasTarget;
    const std::string target = !hasTarget ? "" : std::to_string(comparison.target).substr(0, 3) +
                                                     (met ? "" : " (missed)");
    const std::string source =
        strcmp(comparison.source, "I420") == 0 ? "" : std::string(" from ") + comparison.source;
    printf("| %s%s%s | %s | %.3f | %s | %.3f | %.2f | %s |\n", comparison.output,
           source.c_str(), comparison.interlaced ? ", deinterlaced" : "", comparison.ours, ours,
           comparison.baseline, theirs, speedup, target.c_str());
  }
  for (auto& [format, frames] : sources) {
    for (GstBuffer* buffer : frames) gst_buffer_unref(buffer);
  }
  printf("\n%d of %d targets missed\n", missed, compared);
  for (const std::string& note : notes) printf("%s\n", note.c_str());
  return 0;
}
