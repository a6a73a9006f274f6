#include "output_frame.h"

namespace idsp_tool {
namespace {

int BytesPerPixel(const OutputFormat& format) {
  return format.layout == Layout::kYuy2 ? 2 : (format.bitsPerPixel + 1) / 8;
}

uint8_t Widen(unsigned value, int bits) {
  value <<= 8 - bits;
  return static_cast<uint8_t>(value | (value >> bits));
}

void PreviewPacked(const OutputFrame& frame, idsp::ColourModel model, uint8_t* out) {
  const OutputFormat& format = frame.format();
  const int bytesPerPixel = BytesPerPixel(format);
  for (int y = 0; y < frame.height(); ++y) {
    const uint8_t* line = frame.PictureLine(y);
    for (int x = 0; x < frame.width(); ++x, out += 3) {
      if (format.layout == Layout::kYuy2) {
        const uint8_t* pair = line + 4 * (x >> 1);
        YuvToRgb(model, line[2 * x], pair[1], pair[3], out);
        continue;
      }
      const uint8_t* pixel = line + x * bytesPerPixel;
      const unsigned word = pixel[0] | (pixel[1] << 8);
      switch (format.bitsPerPixel) {
        case 16:
          out[0] = Widen(word >> 11, 5), out[1] = Widen((word >> 5) & 0x3F, 6),
          out[2] = Widen(word & 0x1F, 5);
          break;
        case 15:
          out[0] = Widen((word >> 10) & 0x1F, 5), out[1] = Widen((word >> 5) & 0x1F, 5),
          out[2] = Widen(word & 0x1F, 5);
          break;
        default:  // blue, green, red (and a fourth byte)
          out[0] = pixel[2], out[1] = pixel[1], out[2] = pixel[0];
          break;
      }
    }
  }
}

}  // namespace

void OutputFrame::Prepare(const OutputFormat& format, PlanarWalk walk, int width, int height,
                          bool flip) {
  format_ = &format;
  walk_ = walk;
  width_ = width;
  height_ = height;
  flip_ = flip;
  const size_t h = static_cast<size_t>(height);
  size_t bytes = 0;
  if (format.layout == Layout::kPlanar) {
    // An even pitch, so that the chroma pitch (half of it) holds a chroma row
    // of an odd width; at even sizes the planes follow one another as in a file.
    const size_t pitch = (static_cast<size_t>(width) + 1) & ~size_t{1};
    const size_t chromaPitch = pitch / 2, chromaRows = (h + 1) / 2;
    stride_ = static_cast<int32_t>(pitch);
    planeOffset_[0] = 0;
    planeOffset_[1] = pitch * h;
    // Where the converter puts the second chroma plane: the deinterlacing
    // classes after (pitch / 2) x (height / 2) bytes, the others after a quarter
    // of the luma bytes.
    planeOffset_[2] = planeOffset_[1] +
                      (walk == PlanarWalk::kDeinterlace ? chromaPitch * (h / 2) : (pitch * h) / 4);
    // The first chroma plane has room for height / 2 rows only: the last row
    // of an odd height goes after the second plane.
    spareRowOffset_ = planeOffset_[2] + chromaPitch * chromaRows;
    bytes = spareRowOffset_ + (height % 2 != 0 ? chromaPitch : 0);
    linePitch_ = static_cast<ptrdiff_t>(pitch);
  } else {
    // YUY2 lines hold whole pixel pairs.
    const size_t pixels = format.layout == Layout::kYuy2 ? (static_cast<size_t>(width) + 1) & ~size_t{1}
                                                         : static_cast<size_t>(width);
    const size_t lineBytes = pixels * BytesPerPixel(format);
    bytes = lineBytes * h;
    stride_ = static_cast<int32_t>(flip ? -static_cast<ptrdiff_t>(pixels) : static_cast<ptrdiff_t>(pixels));
    linePitch_ = flip ? -static_cast<ptrdiff_t>(lineBytes) : static_cast<ptrdiff_t>(lineBytes);
  }
  if (storage_.size() != bytes) {
    storage_.assign(bytes, 0);
    fourthBytesClear_ = true;
  }
  destination_ = storage_.data();
  if (format.layout != Layout::kPlanar && flip) destination_ += (h - 1) * -linePitch_;
}

void OutputFrame::ClearFourthBytes() {
  if (fourthBytesClear_) return;
  for (uint8_t* pixel = storage_.data() + 3; pixel < storage_.data() + storage_.size(); pixel += 4) {
    *pixel = 0;
  }
  fourthBytesClear_ = true;
}

uint8_t* OutputFrame::Scratch(size_t bytes) {
  if (scratch_.size() < bytes) scratch_.resize(bytes);
  return scratch_.data();
}

uint8_t* OutputFrame::Row(int plane, int row) {
  const PlaneRows rows = Plane(plane, false);
  return const_cast<uint8_t*>(rows.Row(row));
}

PlaneRows OutputFrame::Plane(int index, bool yuvOrder) const {
  const uint8_t* base = storage_.data();
  if (format_->layout != Layout::kPlanar) {
    const size_t lineBytes = static_cast<size_t>(linePitch_ < 0 ? -linePitch_ : linePitch_);
    return {base, static_cast<ptrdiff_t>(lineBytes), lineBytes, height_, nullptr};
  }
  if (index == 0) {
    return {base, linePitch_, static_cast<size_t>(width_), height_, nullptr};
  }
  // In Y, U, V order the U plane is the second one of a V-first format.
  const int slot = yuvOrder && format_->vBeforeU ? 3 - index : index;
  const int chromaRows = (height_ + 1) / 2;
  const bool spare = slot == 1 && height_ % 2 != 0;
  return {base + planeOffset_[slot], linePitch_ / 2, static_cast<size_t>((width_ + 1) / 2),
          chromaRows, spare ? base + spareRowOffset_ : nullptr};
}

size_t OutputFrame::FileBytes() const {
  size_t bytes = 0;
  for (int i = 0; i < PlaneCount(); ++i) {
    const PlaneRows rows = Plane(i, false);
    bytes += rows.rowBytes * rows.rows;
  }
  return bytes;
}

// The model of the RGB output, so that a preview of planar or YUY2 output
// looks like the RGB output of the same frame.
void PreviewRgb(const OutputFrame& frame, idsp::ColourModel model, std::vector<uint8_t>* rgb) {
  const int w = frame.width(), h = frame.height();
  rgb->resize(static_cast<size_t>(w) * h * 3);
  uint8_t* out = rgb->data();
  if (frame.format().layout != Layout::kPlanar) {
    PreviewPacked(frame, model, out);
    return;
  }
  // The planes as they are: a field-separated frame shows its two fields one
  // above the other.
  const PlaneRows luma = frame.Plane(0, true), u = frame.Plane(1, true), v = frame.Plane(2, true);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, out += 3) {
      YuvToRgb(model, luma.Row(y)[x], u.Row(y >> 1)[x >> 1], v.Row(y >> 1)[x >> 1], out);
    }
  }
}

}  // namespace idsp_tool
