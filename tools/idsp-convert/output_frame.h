// One converted frame: the buffer a converter writes into, laid out the way the
// converter expects it, completed where the converter leaves samples
// unwritten, and its planes in the order a file holds them.
#ifndef IDSP_TOOLS_OUTPUT_FRAME_H
#define IDSP_TOOLS_OUTPUT_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "colour_choice.h"
#include "frame.h"
#include "output_format.h"

namespace idsp_tool {

// How a planar converter walks the frame, which decides where it puts the
// second chroma plane and which samples it leaves unwritten.
enum class PlanarWalk { kCopy, kFields, kDeinterlace };

// The rows of one plane as a file holds them.
struct PlaneRows {
  const uint8_t* first;     // row 0
  ptrdiff_t pitch;          // from one row to the next
  size_t rowBytes;
  int rows;
  const uint8_t* lastRow;   // where the last row lives when not at its pitch, or null

  const uint8_t* Row(int row) const {
    return lastRow != nullptr && row == rows - 1 ? lastRow : first + row * pitch;
  }
  // Whether the rows follow one another without gaps.
  bool Contiguous() const {
    return lastRow == nullptr && pitch == static_cast<ptrdiff_t>(rowBytes);
  }
};

class OutputFrame {
 public:
  // Lays the buffer out for a frame of width x height in format. walk matters
  // for planar formats; flip writes packed lines bottom-up (a negative pitch),
  // as Windows bitmaps are stored. The buffer is reused when the layout is.
  void Prepare(const OutputFormat& format, PlanarWalk walk, int width, int height, bool flip);

  // Where the converter writes, and its dstStride (bytes for planar formats,
  // pixels for packed ones).
  uint8_t* destination() { return destination_; }
  int32_t stride() const { return stride_; }

  const OutputFormat& format() const { return *format_; }
  PlanarWalk walk() const { return walk_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Packed formats: picture line y (0 at the top, whatever the flip).
  const uint8_t* PictureLine(int y) const { return destination_ + y * linePitch_; }
  uint8_t* PictureLine(int y) { return destination_ + y * linePitch_; }

  // Planes in the format's own order (Y, V, U for YV12), or Y, U, V when
  // yuvOrder is set; a packed frame is one plane of its lines in memory order.
  int PlaneCount() const { return format_->layout == Layout::kPlanar ? 3 : 1; }
  PlaneRows Plane(int index, bool yuvOrder) const;

  // Bytes of the frame in a file.
  size_t FileBytes() const;

  // The whole buffer, for callers that want to know every byte gets written.
  uint8_t* storage() {
    fourthBytesClear_ = false;
    return storage_.data();
  }
  size_t storageBytes() const { return storage_.size(); }

  // Writable rows of plane index in the format's order.
  uint8_t* Row(int plane, int row);
  // RGB32: sets the fourth byte of every pixel to 0, unless no one but a
  // converter that leaves it has written to the buffer since it was last
  // cleared (a new buffer is all zeros).
  void ClearFourthBytes();

  // Scratch space of at least bytes, kept from frame to frame.
  uint8_t* Scratch(size_t bytes);

 private:
  const OutputFormat* format_ = nullptr;
  PlanarWalk walk_ = PlanarWalk::kCopy;
  int width_ = 0;
  int height_ = 0;
  bool flip_ = false;
  std::vector<uint8_t> storage_;
  std::vector<uint8_t> scratch_;
  bool fourthBytesClear_ = false;
  uint8_t* destination_ = nullptr;
  int32_t stride_ = 0;
  ptrdiff_t linePitch_ = 0;  // packed: bytes from one picture line to the next
  size_t planeOffset_[3] = {0, 0, 0};  // planar, in the format's order
  size_t spareRowOffset_ = 0;          // planar, odd heights: the first chroma plane's last row
};

// An RGB picture (8 bits per channel, R G B, lines without padding) of the
// frame, for viewing: YUV outputs are converted in the colour model (see
// YuvToRgb), RGB outputs widened to 8 bits per channel.
void PreviewRgb(const OutputFrame& frame, idsp::ColourModel model, std::vector<uint8_t>* rgb);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_OUTPUT_FRAME_H
