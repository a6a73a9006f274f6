#include "image/whole_frame.h"

#include <stddef.h>
#include <string.h>

#include <utility>

namespace idsp {
namespace {

int32_t ChromaSize(int32_t size) { return (size + 1) / 2; }

int64_t Magnitude(ptrdiff_t pitch) { return pitch < 0 ? -static_cast<int64_t>(pitch) : pitch; }

// A plane of shape at pitch: present, each line at least a line long, the
// whole plane within kMaxPlaneSpan bytes.
bool FitsPlane(const void* data, ptrdiff_t pitch, const PlaneShape& shape) {
  if (data == nullptr) return false;
  if (shape.rowBytes == 0 || shape.rows == 0) return true;
  const int64_t magnitude = Magnitude(pitch);
  return magnitude >= shape.rowBytes &&
         magnitude * (shape.rows - 1) + shape.rowBytes <= kMaxPlaneSpan;
}

// The planes Y, U, V of a planar 4:2:0 frame of width x height.
PlaneShape Planar420Shape(int32_t plane, int32_t width, int32_t height) {
  return plane == 0 ? PlaneShape{width, height} : PlaneShape{ChromaSize(width), ChromaSize(height)};
}

// The bytes of a plane: rows lines of rowBytes, pitch bytes apart from the
// line lowest in memory, addresses as integers so that planes of separate
// buffers compare.
struct LineSpans {
  int64_t lowest;
  int64_t pitch;  // magnitude: at least rowBytes, so the lines are disjoint
  PlaneShape shape;
  int64_t End() const { return lowest + pitch * (shape.rows - 1) + shape.rowBytes; }
};

LineSpans SpansOf(const void* data, ptrdiff_t pitch, const PlaneShape& shape) {
  const int64_t address = static_cast<int64_t>(reinterpret_cast<uintptr_t>(data));
  const int64_t magnitude = Magnitude(pitch);
  const int64_t lowest = pitch < 0 ? address - magnitude * (shape.rows - 1) : address;
  return {lowest, magnitude, shape};
}

int64_t FloorDivide(int64_t dividend, int64_t divisor) {
  return dividend >= 0 ? dividend / divisor : -((divisor - 1 - dividend) / divisor);
}

// Whether the bytes [start, end) meet a line of plane. Its first line that
// ends after start is the only candidate: every later line starts later
// still.
bool MeetsALine(int64_t start, int64_t end, const LineSpans& plane) {
  int64_t line = FloorDivide(start - plane.shape.rowBytes - plane.lowest, plane.pitch) + 1;
  if (line < 0) line = 0;
  return line < plane.shape.rows && plane.lowest + line * plane.pitch < end;
}

// Whether two planes share a byte: their whole extents first, and only when
// those overlap (planes interleaved line by line, or a real overlap) each
// line of the plane with fewer lines against the other.
bool SpansMeet(const LineSpans& a, const LineSpans& b) {
  const auto empty = [](const LineSpans& plane) {
    return plane.shape.rows == 0 || plane.shape.rowBytes == 0;
  };
  if (empty(a) || empty(b) || a.End() <= b.lowest || b.End() <= a.lowest) return false;
  const LineSpans& fewer = a.shape.rows <= b.shape.rows ? a : b;
  const LineSpans& more = &fewer == &a ? b : a;
  for (int32_t line = 0; line < fewer.shape.rows; ++line) {
    const int64_t start = fewer.lowest + line * fewer.pitch;
    if (MeetsALine(start, start + fewer.shape.rowBytes, more)) return true;
  }
  return false;
}

// Writes the free byte of every pixel of the frame's RGB output as 0.
void ClearFreeBytes(const RgbLayout& layout, const Frame& frame) {
  const int32_t free = ByteOf(layout, Channel::kFill);
  for (int32_t line = 0; line < frame.height; ++line) {
    uint8_t* pixels = LineOf(frame.luma, line);
    for (int32_t x = 0; x < frame.width; ++x) pixels[layout.bytesPerPixel * x + free] = 0;
  }
}

// The samples of a chroma plane that the converter left: the last column of
// the rows it wrote (at an odd width), then every row from writtenRows on,
// sample (row, column) from sampleOf(row, column).
template <class SampleOf>
void FillUnwrittenChroma(const DestinationPlane& out, int32_t width, int32_t height,
                         int32_t writtenRows, SampleOf sampleOf) {
  const int32_t chromaWidth = ChromaSize(width);
  const int32_t rows = ChromaSize(height);
  for (int32_t row = 0; row < rows; ++row) {
    uint8_t* destination = LineOf(out, row);
    const int32_t firstColumn = row >= writtenRows ? 0 : width / 2;
    for (int32_t column = firstColumn; column < chromaWidth; ++column) {
      destination[column] = sampleOf(row, column);
    }
  }
}

// The same from a 4:2:0 plane, each row from the source row sourceRow gives.
template <class SourceRow>
void CopyUnwrittenChroma(const DestinationPlane& out, const SourcePlane& in, int32_t width,
                         int32_t height, int32_t writtenRows, SourceRow sourceRow) {
  FillUnwrittenChroma(out, width, height, writtenRows, [&](int32_t row, int32_t column) {
    return LineOf(in, sourceRow(row))[column];
  });
}

// Sample (row, column) of 4:2:0 from a 4:2:2 or 4:4:4 chroma plane, as the
// load step resamples a progressive frame: the samples it covers (rows 2r and
// 2r + 1, for 4:4:4 columns 2c and 2c + 1, where the frame has them) in one
// rounding. A sample missing at an odd size repeats its neighbour, which
// gives the load step's rounding of the samples that are there.
uint8_t Resampled420Sample(const SourcePlane& in, ChromaSiting siting, int32_t width,
                           int32_t height, int32_t row, int32_t column) {
  const uint8_t* upper = LineOf(in, 2 * row);
  const uint8_t* lower = LineOf(in, 2 * row + 1 < height ? 2 * row + 1 : 2 * row);
  if (siting == ChromaSiting::k422) {
    return static_cast<uint8_t>((upper[column] + lower[column] + 1) >> 1);
  }
  const int32_t left = 2 * column;
  const int32_t right = left + 1 < width ? left + 1 : left;
  return static_cast<uint8_t>(
      (upper[left] + upper[right] + lower[left] + lower[right] + 2) >> 2);
}

// The plain and deinterlacing planar converters write (width / 2) x
// (height / 2) chroma samples; the rest come from the source unblended, a
// 4:2:2 or 4:4:4 source (which only the deinterlacer takes) resampled to
// 4:2:0.
void CompletePlanar(const Frame& frame) {
  const int32_t writtenRows = frame.height / 2;
  for (const auto& plane : {std::make_pair(frame.uDestination, frame.u),
                            std::make_pair(frame.vDestination, frame.v)}) {
    const DestinationPlane& out = plane.first;
    const SourcePlane& in = plane.second;
    if (frame.siting == ChromaSiting::k420) {
      CopyUnwrittenChroma(out, in, frame.width, frame.height, writtenRows,
                          [](int32_t row) { return row; });
      continue;
    }
    FillUnwrittenChroma(out, frame.width, frame.height, writtenRows,
                        [&](int32_t row, int32_t column) {
                          return Resampled420Sample(in, frame.siting, frame.width, frame.height,
                                                    row, column);
                        });
  }
}

// The field-separating converters write two fields of height / 2 luma lines
// and of height / 4 chroma rows, each line or row of a field from every
// other source line, the top field first.
void CompleteFields(CIdspConverter& converter, const Frame& frame) {
  const int32_t fieldRows = frame.height / 4;
  const int32_t writtenRows = 2 * fieldRows;
  const auto fieldSource = [&](int32_t row) {
    if (row >= writtenRows) return row;
    return row < fieldRows ? 2 * row : 2 * (row - fieldRows) + 1;
  };
  CopyUnwrittenChroma(frame.uDestination, frame.u, frame.width, frame.height, writtenRows,
                      fieldSource);
  CopyUnwrittenChroma(frame.vDestination, frame.v, frame.width, frame.height, writtenRows,
                      fieldSource);
  if (frame.height % 2 == 0) return;
  // The last line as a frame of two lines, both the same source line and
  // both written to the same output line: a frame without chroma rows, whose
  // one field pair is the line brightened the way every other line is.
  const int32_t last = frame.height - 1;
  Frame line = frame;
  line.y = {LineOf(frame.y, last), 0};
  line.luma = {LineOf(frame.luma, last), 0};
  line.height = 2;
  converter.ConvertImage(line);
}

// Before the frame is converted: the last column alone with U and V
// exchanged, into the last pixel pair of every line, whose U byte (which
// the converter writes again) thus holds V, moved to where V goes.
void WriteLastPairV(CIdspConverter& converter, const Frame& frame) {
  const int32_t pair = ChromaSize(frame.width) - 1;
  Frame column = frame;
  column.width = 1;
  column.y.data += 2 * pair;
  column.u = {frame.v.data + pair, frame.v.pitch};
  column.v = {frame.u.data + pair, frame.u.pitch};
  column.luma.data += 4 * pair;
  converter.ConvertImage(column);
  for (int32_t line = 0; line < frame.height; ++line) {
    uint8_t* bytes = LineOf(column.luma, line);
    bytes[3] = bytes[1];
  }
}

// After the frame is converted: the last pair's Y1 repeats its Y0.
void RepeatLastPairY(const Frame& frame) {
  const int32_t pair = ChromaSize(frame.width) - 1;
  for (int32_t line = 0; line < frame.height; ++line) {
    uint8_t* bytes = LineOf(frame.luma, line) + 4 * pair;
    bytes[2] = bytes[0];
  }
}

// Whether a 2 x 1 conversion into lines of two different fills leaves the
// free byte of a pixel of layout as it was.
bool LeavesFreeBytes(CIdspConverter& converter, const RgbLayout& layout) {
  const uint8_t luma[2] = {0, 0};
  const uint8_t chroma[1] = {128};
  uint8_t zeros[8] = {};
  uint8_t ones[8];
  memset(ones, 0xFF, sizeof ones);
  Frame frame{{luma, 2}, {chroma, 1}, {chroma, 1}, {zeros, 8}, {nullptr, 0}, {nullptr, 0},
              2,         1,           layout.bytesPerPixel, 0, false};
  converter.ConvertImage(frame);
  frame.luma.data = ones;
  converter.ConvertImage(frame);
  const int32_t free = ByteOf(layout, Channel::kFill);
  return zeros[free] != ones[free];
}

}  // namespace

ImageConverter DescribeImageConverter(CIdspConverter* converter, uint32_t format,
                                      ConverterKind kind) {
  const FormatCode& code = *FindFormatCode(format);
  const RgbLayout* pixels = code.output->rgb;
  const bool leavesFree =
      pixels != nullptr && HasFreeBytes(*pixels) && LeavesFreeBytes(*converter, *pixels);
  // Measured: the plain planar copy, brightened or not, reads each sample
  // before it writes it and nothing else; every other converter reads
  // lines or samples that it has already overwritten.
  const bool inPlace = kind == ConverterKind::kPlain && IsPlanar(code.output->layout);
  return {converter, code.output, kind, leavesFree, inPlace, &kI420Source};
}

int32_t OutputPlaneCount(const FormatDescriptor& output) { return output.planeCount; }

PlaneShape OutputPlaneShape(const FormatDescriptor& output, int32_t plane, int32_t width,
                            int32_t height) {
  if (IsPlanar(output.layout)) return Planar420Shape(plane, width, height);
  // A YUY2 line holds whole pixel pairs.
  const int32_t lineBytes = output.layout == PixelLayout::kYuy2
                                ? 4 * ChromaSize(width)
                                : width * PackedBytesPerPixel(output);
  return {lineBytes, height};
}

PlaneShape SourcePlaneShape(const SourceDescriptor& source, int32_t plane, int32_t width,
                            int32_t height) {
  switch (source.load) {
    case SampleLoad::kPlanar:
      if (plane == 0) return {width, height};
      return {ChromaColumns(source.siting, width), ChromaRows(source.siting, height)};
    case SampleLoad::kInterleavedUv:
    case SampleLoad::kInterleavedVu:
      if (plane == 0) return {width, height};
      return {2 * ChromaColumns(source.siting, width), ChromaRows(source.siting, height)};
    case SampleLoad::kPackedYuyv:
    case SampleLoad::kPackedUyvy: return {4 * ChromaSize(width), height};
  }
  return {0, 0};
}

bool IsReadableSource(const SourceDescriptor& source, const SourcePlane& y, const SourcePlane& u,
                      const SourcePlane& v, int32_t width, int32_t height) {
  if (width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  const SourcePlane sources[] = {y, u, v};
  for (int32_t plane = 0; plane < source.planeCount; ++plane) {
    if (!FitsPlane(sources[plane].data, sources[plane].pitch,
                   SourcePlaneShape(source, plane, width, height))) {
      return false;
    }
  }
  return true;
}

bool IsConvertibleImage(const ImageConverter& image, const Frame& frame) {
  if (!IsReadableSource(*image.source, frame.y, frame.u, frame.v, frame.width, frame.height)) {
    return false;
  }
  const DestinationPlane destinations[] = {frame.luma, frame.uDestination, frame.vDestination};
  for (int32_t plane = 0; plane < OutputPlaneCount(*image.output); ++plane) {
    if (!FitsPlane(destinations[plane].data, destinations[plane].pitch,
                   OutputPlaneShape(*image.output, plane, frame.width, frame.height))) {
      return false;
    }
  }
  return true;
}

bool WritesOverItsInput(const ImageConverter& image, const Frame& frame,
                        const SourcePlane* extraSources, int32_t extraCount) {
  const DestinationPlane destinations[] = {frame.luma, frame.uDestination, frame.vDestination};
  const SourcePlane sources[] = {frame.y, frame.u, frame.v};
  const auto written = [&](int32_t plane) {
    return SpansOf(destinations[plane].data, destinations[plane].pitch,
                   OutputPlaneShape(*image.output, plane, frame.width, frame.height));
  };
  for (int32_t plane = 0; plane < OutputPlaneCount(*image.output); ++plane) {
    const LineSpans bytes = written(plane);
    for (int32_t other = 0; other < plane; ++other) {
      if (SpansMeet(bytes, written(other))) return true;
    }
    for (int32_t read = 0; read < 3 + extraCount; ++read) {
      if (read % 3 >= image.source->planeCount) continue;
      const SourcePlane& source = read < 3 ? sources[read] : extraSources[read - 3];
      const bool onItsSource = read == plane && source.data == destinations[plane].data &&
                               source.pitch == destinations[plane].pitch;
      if (onItsSource && image.worksInPlace) continue;
      const PlaneShape shape = SourcePlaneShape(*image.source, read % 3, frame.width, frame.height);
      if (SpansMeet(bytes, SpansOf(source.data, source.pitch, shape))) return true;
    }
  }
  return false;
}

bool LoadTargetOf(const ImageConverter& image, bool adaptive, ChromaSiting siting,
                  bool interlaced, LoadTarget* target) {
  *target = {siting, false};
  if (siting == ChromaSiting::k420) return true;
  // The adaptive deinterlacer reads the source's own siting, deinterlaces
  // it there and cuts the band down to what its output takes: planar output
  // 4:2:0 rows, the others what their plain converter takes of a progressive
  // frame, so it takes a siting where that converter does.
  if (adaptive) {
    LoadTarget plainTarget;
    return IsPlanar(image.output->layout) ||
           LoadTargetOf(image, false, siting, false, &plainTarget);
  }
  switch (image.output->layout) {
    case PixelLayout::kPlanarYvu:
    case PixelLayout::kPlanarYuv:
      // The blend takes the source's siting and cuts its deinterlaced chroma
      // itself; the plain copy and the field separation take 4:2:0, each
      // field's rows from rows of its own field where the frame is
      // interlaced.
      if (image.kind == ConverterKind::kDeinterlacing) return true;
      *target = {ChromaSiting::k420, image.kind == ConverterKind::kFields || interlaced};
      return true;
    case PixelLayout::kYuy2:
      // Plain and blended YUY2 lines take 4:2:2 rows, each line its own row;
      // 4:4:4 comes averaged pixel pair by pixel pair.
      *target = {ChromaSiting::k422, false};
      return true;
    case PixelLayout::kRgb:
      // Each line converts with chroma rows of its own, at the source's siting.
      return true;
  }
  return false;
}

void ConvertWholeFrame(const ImageConverter& image, const Frame& frame) {
  CIdspConverter& converter = *image.converter;
  const bool empty = frame.width == 0 || frame.height == 0;
  const bool oddYuy2 = image.output->layout == PixelLayout::kYuy2 && frame.width % 2 != 0;
  if (oddYuy2 && !empty) WriteLastPairV(converter, frame);
  converter.ConvertImage(frame);
  if (empty) return;
  if (oddYuy2) RepeatLastPairY(frame);
  if (image.leavesFreeBytes) ClearFreeBytes(*image.output->rgb, frame);
  if (!IsPlanar(image.output->layout)) return;
  if (image.kind == ConverterKind::kFields) {
    CompleteFields(converter, frame);
  } else {
    CompletePlanar(frame);
  }
}

}  // namespace idsp
