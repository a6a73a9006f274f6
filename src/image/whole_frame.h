// Whole output frames for the image API. The converters write exactly what
// CIdsp has always written, which at odd sizes leaves some samples of the
// frame alone; the image API completes them, so that a host never sees a
// sample it did not get from the library:
// - planar output: the last chroma column of an odd width and the last
//   chroma row of an odd height come from the source (unblended when the
//   converter deinterlaces; a 4:2:2 or 4:4:4 source, which the deinterlacer
//   takes as it is, resampled to 4:2:0 as the load step resamples a
//   progressive frame);
// - field-separated planes: the two fields, then the rows they do not cover
//   from the source; the luma line left over at an odd height is brightened
//   by the converter itself, as a frame of two copies of that line;
// - YUY2 at an odd width: the last pixel pair's Y1 repeats its Y0, and its V
//   is that column's V, which the converter writes where U goes when it
//   converts the last column alone with U and V exchanged;
// - RGB with a free byte (RGB32's fourth): 0 in every pixel, as the SIMD
//   classes write it.
#ifndef IDSP_IMAGE_WHOLE_FRAME_H
#define IDSP_IMAGE_WHOLE_FRAME_H

#include <stdint.h>

#include "core/converter.h"
#include "core/formats.h"
#include "core/frame.h"
#include "core/sources.h"
#include "source/source_load.h"

namespace idsp {

// The widest and tallest frame the image API converts, and the most bytes a
// plane may span (so that every line offset fits a 32-bit pointer
// difference).
constexpr int32_t kMaxImageSide = 1 << 16;
constexpr int64_t kMaxPlaneSpan = INT32_MAX;

// A converter with what the image API needs to know about its output.
struct ImageConverter {
  CIdspConverter* converter;
  const FormatDescriptor* output;
  ConverterKind kind;
  bool leavesFreeBytes;  // RGB: the class leaves its layout's free bytes as they were
  bool worksInPlace;     // gives the same bytes with each destination plane on its source
  // The layout of the caller's source planes; the frame a converter gets is
  // planar, loaded by the load step (source/source_load.h).
  const SourceDescriptor* source;
};

// The converter the factory made for format and kind.
ImageConverter DescribeImageConverter(CIdspConverter* converter, uint32_t format,
                                      ConverterKind kind);

// Bytes of one line and lines of each plane of the output, in Frame order
// (luma, then the planes that receive U and V); a packed output has one.
struct PlaneShape {
  int32_t rowBytes;
  int32_t rows;
};
int32_t OutputPlaneCount(const FormatDescriptor& output);
PlaneShape OutputPlaneShape(const FormatDescriptor& output, int32_t plane, int32_t width,
                            int32_t height);

// The bytes of a line and the lines of a source plane as the caller passes it.
PlaneShape SourcePlaneShape(const SourceDescriptor& source, int32_t plane, int32_t width,
                            int32_t height);

// Whether the frame can be converted: sizes from 0 to kMaxImageSide, every
// plane the source and the output use present (the source's as
// image.source lays them out), and every pitch, source and destination, at
// least a line of its plane in magnitude without the plane spanning more
// than kMaxPlaneSpan bytes.
bool IsConvertibleImage(const ImageConverter& image, const Frame& frame);
// The same for the source planes alone.
bool IsReadableSource(const SourceDescriptor& source, const SourcePlane& y, const SourcePlane& u,
                      const SourcePlane& v, int32_t width, int32_t height);

// Whether a destination plane of a convertible frame shares a byte with
// another destination plane or with a plane the call reads: the frame's
// source planes and the extra ones (a neighbour's Y, U, V each, of the same
// shapes). A plane's bytes are its lines alone, so planes interleaved line
// by line (the two fields of a frame) do not share any. A converter that
// works in place may be given a destination plane that is exactly its
// source plane (the same address and pitch).
bool WritesOverItsInput(const ImageConverter& image, const Frame& frame,
                        const SourcePlane* extraSources, int32_t extraCount);

// The rows of a source of siting that the image's converter reads (its
// family's siting, or 4:2:0 resampled by the load step), for a frame whose
// params say interlaced; false where the converter takes no such source.
// adaptive: the converter deinterlaces adaptively (image describes its
// plain converter).
bool LoadTargetOf(const ImageConverter& image, bool adaptive, ChromaSiting siting,
                  bool interlaced, LoadTarget* target);

// Converts a frame that IsConvertibleImage accepts, writing every sample of
// the output and nothing else.
void ConvertWholeFrame(const ImageConverter& image, const Frame& frame);

}  // namespace idsp

#endif  // IDSP_IMAGE_WHOLE_FRAME_H
