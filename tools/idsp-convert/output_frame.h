// One converted frame: the buffer the library's image call writes a whole
// frame into, its planes laid out as a file holds them.
#ifndef IDSP_TOOLS_OUTPUT_FRAME_H
#define IDSP_TOOLS_OUTPUT_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "colour_choice.h"
#include "frame.h"
#include "idsp/idsp_c.h"
#include "output_format.h"

namespace idsp_tool {

// How a planar converter walks the frame: what its planes hold.
enum class PlanarWalk { kCopy, kFields, kDeinterlace };

// The rows of one plane as a file holds them.
struct PlaneRows {
  const uint8_t* first;     // row 0
  ptrdiff_t pitch;          // from one row to the next
  size_t rowBytes;
  int rows;

  const uint8_t* Row(int row) const { return first + row * pitch; }
  // Whether the rows follow one another without gaps.
  bool Contiguous() const { return pitch == static_cast<ptrdiff_t>(rowBytes); }
};

class OutputFrame {
 public:
  // Lays the buffer out for a frame of width x height in format, whose
  // converter walks planar frames as walk says; flip writes packed lines
  // bottom-up (a negative pitch), as Windows bitmaps are stored. The buffer is
  // reused when the layout is.
  void Prepare(const OutputFormat& format, PlanarWalk walk, int width, int height, bool flip);

  // The planes for idsp_process_image: planar ones in the format's order.
  idsp_image Image();

  const OutputFormat& format() const { return *format_; }
  PlanarWalk walk() const { return walk_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Packed formats: picture line y (0 at the top, whatever the flip).
  const uint8_t* PictureLine(int y) const { return destination_ + y * linePitch_; }
  uint8_t* PictureLine(int y) { return destination_ + y * linePitch_; }

  // Planes in the format's own order (Y, V, U for YV12), or Y, U, V when
  // yuvOrder is set; a packed frame is one plane of its lines in memory order.
  int PlaneCount() const { return IsPlanar(*format_) ? 3 : 1; }
  PlaneRows Plane(int index, bool yuvOrder) const;

  // Bytes of the frame in a file.
  size_t FileBytes() const;

  // The whole buffer, for callers that want to know every byte gets written.
  uint8_t* storage() { return storage_.data(); }
  size_t storageBytes() const { return storage_.size(); }

 private:
  const OutputFormat* format_ = nullptr;
  PlanarWalk walk_ = PlanarWalk::kCopy;
  int width_ = 0;
  int height_ = 0;
  bool flip_ = false;
  std::vector<uint8_t> storage_;
  uint8_t* destination_ = nullptr;  // picture line 0 of the first plane
  ptrdiff_t linePitch_ = 0;  // bytes from one picture line to the next of the first plane
  size_t planeOffset_[3] = {0, 0, 0};  // planar, in the format's order
};

// An RGB picture (8 bits per channel, R G B, lines without padding) of the
// frame, for viewing: YUV outputs are converted in the colour model (see
// YuvToRgb), RGB outputs widened to 8 bits per channel.
void PreviewRgb(const OutputFrame& frame, idsp::ColourModel model, std::vector<uint8_t>* rgb);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OUTPUT_FRAME_H
