// The layouts a converter's source frames arrive in: the one list the C API,
// the image API's checks, the load step, the tool, the element and the
// benchmark read. A source is converter data chosen at creation, as the
// colour model is: classes stay per output, kind and instruction set.
//
// Every source is loaded into planar rows of Y, U and V (src/source/): planar
// sources as they stand, the others through their load step, so that every
// kernel family reads planar rows at the source's chroma siting.
#ifndef IDSP_CORE_SOURCES_H
#define IDSP_CORE_SOURCES_H

#include <stdint.h>

#include "idsp/idsp_c.h"

namespace idsp {

// How a source's chroma samples are sited against its luma.
enum class ChromaSiting : uint8_t {
  k420,  // a sample per 2x2 pixels: (w + 1) / 2 x (h + 1) / 2
  k422,  // a sample per pixel pair of a line: (w + 1) / 2 x h
  k444,  // a sample per pixel: w x h
};

// How a source's samples lie in its planes.
enum class SampleLoad : uint8_t {
  kPlanar,         // planes Y, U, V
  kInterleavedUv,  // plane Y, then one plane of U, V pairs
  kInterleavedVu,  // plane Y, then one plane of V, U pairs
  kPackedYuyv,     // one plane: Y0, U, Y1, V per pixel pair
  kPackedUyvy,     // one plane: U, Y0, V, Y1 per pixel pair
};

struct SourceDescriptor {
  const char* name;  // as the tool names it, in lower case
  uint32_t code;     // IDSP_SOURCE_*
  SampleLoad load;
  ChromaSiting siting;
  int32_t sampleBytes;  // bytes of one sample
  int32_t planeCount;   // planes the caller passes (data[0] up to data[planeCount - 1])
  // Its names in GStreamer's caps, FFmpeg's pixel formats and the Y4M
  // colour space tag ("" where there is none).
  const char* gstreamerName;
  const char* ffmpegName;
  const char* y4mColourSpace;
};

// Every source: X(Name, ...) with the descriptor's fields after the name.
#define IDSP_SOURCES(X)                                                                      \
  X(I420, "i420", IDSP_SOURCE_I420, SampleLoad::kPlanar, ChromaSiting::k420, 1, 3, "I420",   \
    "yuv420p", "420")                                                                     \
  X(Nv12, "nv12", IDSP_SOURCE_NV12, SampleLoad::kInterleavedUv, ChromaSiting::k420, 1, 2,    \
    "NV12", "nv12", "")                                                                       \
  X(Nv21, "nv21", IDSP_SOURCE_NV21, SampleLoad::kInterleavedVu, ChromaSiting::k420, 1, 2,    \
    "NV21", "nv21", "")                                                                       \
  X(I422, "i422", IDSP_SOURCE_I422, SampleLoad::kPlanar, ChromaSiting::k422, 1, 3, "Y42B",   \
    "yuv422p", "422")                                                                         \
  X(I444, "i444", IDSP_SOURCE_I444, SampleLoad::kPlanar, ChromaSiting::k444, 1, 3, "Y444",   \
    "yuv444p", "444")                                                                         \
  X(Yuy2, "yuy2", IDSP_SOURCE_YUY2, SampleLoad::kPackedYuyv, ChromaSiting::k422, 1, 1,       \
    "YUY2", "yuyv422", "")                                                                    \
  X(Uyvy, "uyvy", IDSP_SOURCE_UYVY, SampleLoad::kPackedUyvy, ChromaSiting::k422, 1, 1,       \
    "UYVY", "uyvy422", "")

#define IDSP_SOURCE_DESCRIPTOR(Name, ...) inline constexpr SourceDescriptor k##Name##Source{__VA_ARGS__};
IDSP_SOURCES(IDSP_SOURCE_DESCRIPTOR)
#undef IDSP_SOURCE_DESCRIPTOR

#define IDSP_SOURCE_ENTRY(Name, ...) &k##Name##Source,
inline constexpr const SourceDescriptor* kSources[] = {IDSP_SOURCES(IDSP_SOURCE_ENTRY)};
#undef IDSP_SOURCE_ENTRY

// The source of a code, or null.
constexpr const SourceDescriptor* FindSource(uint32_t code) {
  for (const SourceDescriptor* source : kSources) {
    if (source->code == code) return source;
  }
  return nullptr;
}

// Chroma samples of a line and chroma rows of a frame of width x height.
// Static, as the helpers of core/frame.h: walks compiled with instruction-set
// flags use them too, and every file keeps its own copy.
static constexpr int32_t ChromaColumns(ChromaSiting siting, int32_t width) {
  return siting == ChromaSiting::k444 ? width : (width + 1) / 2;
}
static constexpr int32_t ChromaRows(ChromaSiting siting, int32_t height) {
  return siting == ChromaSiting::k420 ? (height + 1) / 2 : height;
}

// Whether the source is read as it stands, planes Y, U, V.
constexpr bool IsPlanarSource(const SourceDescriptor& source) {
  return source.load == SampleLoad::kPlanar;
}

// Whether the source's samples are packed in one plane.
constexpr bool IsPackedSource(const SourceDescriptor& source) {
  return source.load == SampleLoad::kPackedYuyv || source.load == SampleLoad::kPackedUyvy;
}

}  // namespace idsp

#endif  // IDSP_CORE_SOURCES_H
