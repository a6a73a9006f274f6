// Images of the image API as a host lays them out: every plane in a guarded
// buffer of its own, at a pitch of its own (bottom-up when negative), with
// the bytes between its lines left for a check that nothing touched them.
#ifndef IDSP_TESTS_PLANE_IMAGES_H
#define IDSP_TESTS_PLANE_IMAGES_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "core/formats.h"
#include "guarded_buffer.h"
#include "idsp/idsp_c.h"
#include "reference_whole_frame.h"

namespace idsp_test {

// How a host lays its planes out, as pitches for planes of the given bytes per
// line; a negative pitch is a bottom-up plane.
struct PitchLayout {
  const char* name;
  int32_t (*sourcePitch)(int32_t plane, int32_t rowBytes);
  int32_t (*destinationPitch)(int32_t plane, int32_t rowBytes);
};

int32_t TightPitch(int32_t plane, int32_t rowBytes);
// Each plane's pitch rounded up to 64 on its own (width 1080: 1088 and 576).
int32_t AlignedPitch(int32_t plane, int32_t rowBytes);
// Odd pitches, the chroma pitch not half the luma pitch.
int32_t SkewedPitch(int32_t plane, int32_t rowBytes);
int32_t BottomUpPitch(int32_t plane, int32_t rowBytes);

// Tight, aligned, skewed, a bottom-up destination, a bottom-up source.
extern const PitchLayout kPitchLayouts[5];

// A plane in a guarded buffer of its own: rows lines of rowBytes at pitch,
// line 0 at the top of the picture.
class Plane {
 public:
  Plane(int32_t rowBytes, int32_t rows, int32_t pitch);
  uint8_t* Line(int32_t line) const { return origin() + static_cast<ptrdiff_t>(line) * pitch_; }
  uint8_t* origin() const {
    return buffer_.data() + (pitch_ < 0 ? static_cast<ptrdiff_t>(rows_ - 1) * -pitch_ : 0);
  }
  int32_t pitch() const { return pitch_; }
  int32_t rowBytes() const { return rowBytes_; }
  int32_t rows() const { return rows_; }
  void Fill(uint8_t value);
  const GuardedBuffer& buffer() const { return buffer_; }
  // The lines, top to bottom.
  PlaneBytes Lines() const;
  // Whether every byte outside the lines still holds fill.
  bool PaddingHolds(uint8_t fill) const;
  // Whether every byte of the buffer still holds fill.
  bool AllHold(uint8_t fill) const;

 private:
  int32_t rowBytes_, rows_, pitch_;
  GuardedBuffer buffer_;
};

// A whole image: its planes, each in its own buffer.
struct Image {
  std::vector<Plane> planes;
  idsp_image Writable() const;
  idsp_const_image Readable() const;
  // Every plane's lines, top to bottom.
  std::vector<PlaneBytes> Lines() const;
};

// A source frame of seeded random samples, padding included.
Image SourceImage(int32_t width, int32_t height, const PitchLayout& layout, uint32_t seed);
// The planes of output at width x height in layout's destination pitches
// (contents undefined until filled).
Image DestinationImage(const idsp::FormatDescriptor& output, int32_t width, int32_t height,
                       const PitchLayout& layout);

}  // namespace idsp_test

#endif  // IDSP_TESTS_PLANE_IMAGES_H
