/*
 * Lays out the planes of source and destination images under several pitch schemes, then reads
 * their lines back or checks the bytes between them. The pitch functions get a plane's index and
 * line length, and a negative result makes the plane run upward in memory.
 */
#include "plane_images.h"

#include <string.h>

#include <random>

namespace idsp_test {

int32_t TightPitch(int32_t, int32_t rowBytes) { return rowBytes; }
// Rounds up to a multiple of 64: 64 stays 64, 65 becomes 128.
int32_t AlignedPitch(int32_t, int32_t rowBytes) { return (rowBytes + 63) & ~63; }
int32_t SkewedPitch(int32_t plane, int32_t rowBytes) { return rowBytes + (plane == 0 ? 3 : 7); }
int32_t BottomUpPitch(int32_t plane, int32_t rowBytes) { return -SkewedPitch(plane, rowBytes); }

const PitchLayout kPitchLayouts[5] = {{"tight", &TightPitch, &TightPitch},
                                      {"aligned", &AlignedPitch, &AlignedPitch},
                                      {"skewed", &SkewedPitch, &SkewedPitch},
                                      {"bottom_up", &AlignedPitch, &BottomUpPitch},
                                      {"bottom_up_source", &BottomUpPitch, &TightPitch}};

Plane::Plane(int32_t rowBytes, int32_t rows, int32_t pitch)
    : rowBytes_(rowBytes),
      rows_(rows),
      pitch_(pitch),
      buffer_(rows > 0 ? static_cast<size_t>(rows - 1) * (pitch < 0 ? -pitch : pitch) + rowBytes
                       : 0) {}

// Covers the padding as well, which is what lets PaddingHolds look for the same value later.
void Plane::Fill(uint8_t value) { memset(buffer_.data(), value, buffer_.size()); }

PlaneBytes Plane::Lines() const {
  PlaneBytes lines;
  for (int32_t line = 0; line < rows_; ++line) {
    // Padding is left out, so planes of different pitch can be compared by content.
    lines.insert(lines.end(), Line(line), Line(line) + rowBytes_);
  }
  return lines;
}

bool Plane::PaddingHolds(uint8_t fill) const {
  const uint8_t* bytes = buffer_.data();
  for (size_t i = 0; i < buffer_.size(); ++i) {
    const ptrdiff_t fromOrigin = bytes + i - origin();
    const ptrdiff_t magnitude = pitch_ < 0 ? -pitch_ : pitch_;
    // The remainder takes the sign of the dividend, so it is shifted back to a position within a
    // line: distance -10 at magnitude 8 gives -2, then 6, which is padding for a 5-byte line.
    const ptrdiff_t inLine = ((fromOrigin % magnitude) + magnitude) % magnitude;
    if (inLine >= rowBytes_ && bytes[i] != fill) return false;
  }
  return true;
}

bool Plane::AllHold(uint8_t fill) const {
  for (size_t i = 0; i < buffer_.size(); ++i) {
    if (buffer_.data()[i] != fill) return false;
  }
  return true;
}

idsp_image Image::Writable() const {
  // Entries beyond the planes stay null and zero. The image only points into the planes, so they
  // must outlive it.
  idsp_image image{};
  for (size_t i = 0; i < planes.size(); ++i) {
    image.data[i] = planes[i].origin();
    image.pitch[i] = planes[i].pitch();
  }
  return image;
}

idsp_const_image Image::Readable() const {
  idsp_const_image image{};
  for (size_t i = 0; i < planes.size(); ++i) {
    image.data[i] = planes[i].origin();
    image.pitch[i] = planes[i].pitch();
  }
  return image;
}

std::vector<PlaneBytes> Image::Lines() const {
  std::vector<PlaneBytes> lines;
  for (const Plane& plane : planes) lines.push_back(plane.Lines());
  return lines;
}

Image SourceImage(int32_t width, int32_t height, const PitchLayout& layout, uint32_t seed) {
  std::mt19937 random(seed);
  Image image;
  for (int32_t plane = 0; plane < 3; ++plane) {
    // Chroma rounds up: a 5 x 3 image has chroma planes of 3 x 2.
    const int32_t rowBytes = plane == 0 ? width : (width + 1) / 2;
    const int32_t rows = plane == 0 ? height : (height + 1) / 2;
    image.planes.emplace_back(rowBytes, rows, layout.sourcePitch(plane, rowBytes));
    for (size_t i = 0; i < image.planes.back().buffer().size(); ++i) {
      image.planes.back().buffer().data()[i] = static_cast<uint8_t>(random());
    }
  }
  return image;
}

Image DestinationImage(const idsp::FormatDescriptor& output, int32_t width, int32_t height,
                       const PitchLayout& layout) {
  Image image;
  for (const LineShape& shape : OutputLines(output, width, height)) {
    image.planes.emplace_back(
        shape.rowBytes, shape.rows,
        layout.destinationPitch(static_cast<int32_t>(image.planes.size()), shape.rowBytes));
  }
  return image;
}

}  // namespace idsp_test
