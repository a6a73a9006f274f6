/*
 * Builds the expected lines of a whole frame by running idsp_process on a repacked source and then
 * filling in what a whole frame holds beyond that: chroma at odd sizes, the left-over luma line of
 * field separation, the second half of a last YUY2 pair, and zeros in free RGB bytes. The output
 * layout picks one of three helpers. Planar output comes back as three planes without padding,
 * packed output as one.
 */
#include "reference_whole_frame.h"

#include <string.h>

#include "idsp/idsp.h"

namespace idsp_test {
namespace {

// Rounds up, so an odd size keeps its last chroma sample: 5 gives 3.
int32_t Half(int32_t size) { return (size + 1) / 2; }

// A source in the layout Process takes: one even pitch that holds a line,
// chroma planes at half of it.
struct ProcessSource {
  // Rounding the pitch up to even makes half of it the exact chroma width: width 5 gives pitch 6
  // and chroma pitch 3. The extra byte keeps each buffer non-empty even without lines.
  ProcessSource(const idsp_const_image& src, int32_t width, int32_t height)
      : pitch((width + 1) & ~1),
        y(static_cast<size_t>(pitch) * height + 1),
        u(static_cast<size_t>(pitch / 2) * Half(height) + 1),
        v(u.size()) {
    for (int32_t line = 0; line < height; ++line) {
      // Source lines are reached by their signed pitch, so a bottom-up plane whose data points at
      // its top line is copied top to bottom.
      memcpy(&y[static_cast<size_t>(line) * pitch], src.data[0] + line * src.pitch[0], width);
    }
    for (int32_t row = 0; row < Half(height); ++row) {
      memcpy(&u[static_cast<size_t>(row) * (pitch / 2)], src.data[1] + row * src.pitch[1],
             Half(width));
      memcpy(&v[static_cast<size_t>(row) * (pitch / 2)], src.data[2] + row * src.pitch[2],
             Half(width));
    }
  }
  const uint8_t* U(int32_t row) const { return &u[static_cast<size_t>(row) * (pitch / 2)]; }
  const uint8_t* V(int32_t row) const { return &v[static_cast<size_t>(row) * (pitch / 2)]; }

  // Must stay declared before the vectors: members are initialised in declaration order, and the
  // vector sizes are computed from pitch. For the same reason u comes before v.
  int32_t pitch;
  std::vector<uint8_t> y, u, v;
};

int32_t Process(idsp_converter* converter, uint8_t* dst, int32_t dstStride, const uint8_t* y,
                const uint8_t* u, const uint8_t* v, int32_t srcStride, int32_t width,
                int32_t height, const idsp_params& params) {
  return idsp_process(converter, dst, dstStride, y, u, v, srcStride, width, height, &params);
}

std::vector<PlaneBytes> Planar(idsp_converter* converter, const idsp::FormatDescriptor& output,
                               bool fields, const ProcessSource& source, int32_t width,
                               int32_t height, const idsp_params& params) {
  const int32_t pitch = source.pitch, chromaPitch = pitch / 2;
  const uint32_t id = idsp_class_id(converter);
  // Deinterlacing is read from the class id, since these classes place the second chroma plane
  // differently.
  const bool deinterlaces = id == idsp::kClassYv12Deint || id == idsp::kClassIyuvDeint;
  std::vector<uint8_t> out(static_cast<size_t>(pitch) * (2 * height + 2));
  Process(converter, out.data(), pitch, source.y.data(), source.u.data(), source.v.data(), pitch,
          width, height, params);
  std::vector<PlaneBytes> planes(3);
  for (int32_t line = 0; line < height; ++line) {
    const uint8_t* at = &out[static_cast<size_t>(line) * pitch];
    planes[0].insert(planes[0].end(), at, at + width);
  }
  if (fields && height % 2 != 0) {
    // The last line as Process writes a frame of two copies of it.
    const size_t last = static_cast<size_t>(height - 1) * pitch;
    std::vector<uint8_t> twoLines(2 * static_cast<size_t>(pitch));
    memcpy(&twoLines[0], &source.y[last], width);
    memcpy(&twoLines[pitch], &source.y[last], width);
    std::vector<uint8_t> converted(static_cast<size_t>(pitch) * 4);
    Process(converter, converted.data(), pitch, twoLines.data(), source.u.data(), source.v.data(),
            pitch, width, 2, params);
    // Dividing by pitch turns the byte offset in the padded source back into the line number,
    // height - 1, which then indexes the tightly packed plane.
    memcpy(&planes[0][last / pitch * width], converted.data(), width);
  }
  const uint8_t* first = out.data() + static_cast<size_t>(pitch) * height;
  // The offset has to match the converter's layout: with pitch 6 and height 5 the second plane
  // starts 6 bytes after the first when deinterlacing and 30 / 4 = 7 otherwise.
  const uint8_t* second = first + (deinterlaces ? static_cast<size_t>(chromaPitch) * (height / 2)
                                                : static_cast<size_t>(pitch) * height / 4);
  const bool vFirst = output.layout == idsp::PixelLayout::kPlanarYvu;
  const int32_t fieldRows = height / 4;
  // The converter rounds chroma rows down, while the whole frame rounds up: height 7 has four
  // rows, of which it writes three, or two when it separates fields.
  const int32_t writtenRows = fields ? 2 * fieldRows : height / 2;
  const auto sourceRow = [&](int32_t row) {
    // Rows past the written ones keep their own place: at height 14 with fields, rows 0 to 5 take
    // source rows 0, 2, 4, 1, 3, 5 and row 6 takes row 6.
    if (!fields || row >= writtenRows) return row;
    return row < fieldRows ? 2 * row : 2 * (row - fieldRows) + 1;
  };
  for (int32_t plane = 1; plane <= 2; ++plane) {
    // True for plane 1 when V comes first and for plane 2 when U does.
    const bool isV = (plane == 1) == vFirst;
    const uint8_t* written = plane == 1 ? first : second;
    for (int32_t row = 0; row < Half(height); ++row) {
      const uint8_t* from = isV ? source.V(sourceRow(row)) : source.U(sourceRow(row));
      for (int32_t x = 0; x < Half(width); ++x) {
        // The last column of an odd width and the left-over rows come unchanged from the source:
        // at width 5, samples 0 and 1 are the converter's and sample 2 is copied.
        const bool byProcess = row < writtenRows && x < width / 2;
        planes[plane].push_back(byProcess ? written[row * chromaPitch + x] : from[x]);
      }
    }
  }
  return planes;
}

std::vector<PlaneBytes> Yuy2(idsp_converter* converter, const ProcessSource& source, int32_t width,
                             int32_t height, const idsp_params& params) {
  const int32_t pairs = Half(width);
  std::vector<uint8_t> out(static_cast<size_t>(4) * pairs * height);
  // The stride is given in pixels, rounded up to whole pairs, so each line takes 4 * pairs bytes.
  Process(converter, out.data(), 2 * pairs, source.y.data(), source.u.data(), source.v.data(),
          source.pitch, width, height, params);
  if (width % 2 != 0) {
    const int32_t pair = pairs - 1;
    std::vector<uint8_t> column(static_cast<size_t>(4) * height);
    // Converts the last column again as a frame one pixel wide with U and V exchanged. Byte 1 of a
    // pair, where U belongs, then receives V, converted just as U is.
    Process(converter, column.data(), 2, source.y.data() + 2 * pair, source.v.data() + pair,
            source.u.data() + pair, source.pitch, 1, height, params);
    for (int32_t line = 0; line < height; ++line) {
      uint8_t* bytes = &out[(static_cast<size_t>(line) * pairs + pair) * 4];
      // A YUY2 pair holds Y0 U Y1 V. The absent second pixel repeats the first luma, and V comes
      // from the extra run; at width 5 this fills bytes 10 and 11 of each 12-byte line.
      bytes[2] = bytes[0];
      bytes[3] = column[4 * static_cast<size_t>(line) + 1];
    }
  }
  return {out};
}

std::vector<PlaneBytes> Rgb(idsp_converter* converter, const idsp::FormatDescriptor& output,
                            const ProcessSource& source, int32_t width, int32_t height,
                            const idsp_params& params) {
  const int32_t bytesPerPixel = idsp::PackedBytesPerPixel(output);
  std::vector<uint8_t> out(static_cast<size_t>(bytesPerPixel) * width * height);
  Process(converter, out.data(), width, source.y.data(), source.u.data(), source.v.data(),
          source.pitch, width, height, params);
  // Whole frames hold 0 in a layout's free bytes (RGB32's fourth).
  if (idsp::HasFreeBytes(*output.rgb)) {
    // The buffer starts zeroed, so this loop matters for converters that write the free byte
    // themselves; it visits one byte per pixel.
    const size_t free = static_cast<size_t>(idsp::ByteOf(*output.rgb, idsp::Channel::kFill));
    for (size_t at = free; at < out.size(); at += bytesPerPixel) out[at] = 0;
  }
  return {out};
}

}  // namespace

// These shapes have to agree with the planes WholeFrameByProcess returns. For 5 x 3, planar output
// has lines of 5, 3 and 3 bytes in 3, 2 and 2 lines, and YUY2 has three lines of 12 bytes.
std::vector<LineShape> OutputLines(const idsp::FormatDescriptor& output, int32_t width,
                                   int32_t height) {
  if (idsp::IsPlanar(output.layout)) {
    return {{width, height}, {Half(width), Half(height)}, {Half(width), Half(height)}};
  }
  if (output.layout == idsp::PixelLayout::kYuy2) return {{4 * Half(width), height}};
  return {{width * idsp::PackedBytesPerPixel(output), height}};
}

// The caller's separatesFields has to match the converter, because it decides which planar lines
// are taken as written; packed output ignores it.
std::vector<PlaneBytes> WholeFrameByProcess(idsp_converter* converter,
                                            const idsp::FormatDescriptor& output,
                                            bool separatesFields, const idsp_const_image& src,
                                            int32_t width, int32_t height,
                                            const idsp_params& params) {
  const ProcessSource source(src, width, height);
  if (idsp::IsPlanar(output.layout)) {
    return Planar(converter, output, separatesFields, source, width, height, params);
  }
  if (output.layout == idsp::PixelLayout::kYuy2) {
    return Yuy2(converter, source, width, height, params);
  }
  return Rgb(converter, output, source, width, height, params);
}

}  // namespace idsp_test
