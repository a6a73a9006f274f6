#include "output_frame.h"

namespace idsp_tool {
namespace {

int BytesPerPixel(const OutputFormat& format) {
  return idsp::PackedBytesPerPixel(*format.output);
}

uint8_t Widen(unsigned value, int bits) {
  value <<= 8 - bits;
  return static_cast<uint8_t>(value | (value >> bits));
}

// One channel of an RGB pixel, widened to 8 bits: its byte, or the bits of
// its field in the little-endian word.
uint8_t ChannelOf(const idsp::RgbLayout& layout, const uint8_t* pixel, idsp::Channel channel,
                  const idsp::WordField& field) {
  if (!layout.packedWord) return pixel[idsp::ByteOf(layout, channel)];
  uint32_t word = 0;
  for (int i = layout.bytesPerPixel - 1; i >= 0; --i) word = (word << 8) | pixel[i];
  return Widen((word >> field.shift) & ((1u << field.bits) - 1), field.bits);
}

void PreviewRgbPixel(const idsp::RgbLayout& layout, const uint8_t* pixel, uint8_t* out) {
  out[0] = ChannelOf(layout, pixel, idsp::Channel::kRed, layout.red);
  out[1] = ChannelOf(layout, pixel, idsp::Channel::kGreen, layout.green);
  out[2] = ChannelOf(layout, pixel, idsp::Channel::kBlue, layout.blue);
}

void PreviewPacked(const OutputFrame& frame, idsp::ColourModel model, uint8_t* out) {
  const OutputFormat& format = frame.format();
  const int bytesPerPixel = BytesPerPixel(format);
  for (int y = 0; y < frame.height(); ++y) {
    const uint8_t* line = frame.PictureLine(y);
    for (int x = 0; x < frame.width(); ++x, out += 3) {
      if (IsYuy2(format)) {
        const uint8_t* pair = line + 4 * (x >> 1);
        YuvToRgb(model, line[2 * x], pair[1], pair[3], out);
      } else {
        PreviewRgbPixel(*format.output->rgb, line + x * bytesPerPixel, out);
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
  if (IsPlanar(format)) {
    // The planes one after the other at their own pitches, as in a file.
    const size_t lumaBytes = static_cast<size_t>(width) * h;
    const size_t chromaBytes = static_cast<size_t>((width + 1) / 2) * ((h + 1) / 2);
    planeOffset_[0] = 0;
    planeOffset_[1] = lumaBytes;
    planeOffset_[2] = lumaBytes + chromaBytes;
    bytes = lumaBytes + 2 * chromaBytes;
    linePitch_ = width;
  } else {
    // YUY2 lines hold whole pixel pairs.
    const size_t pixels = IsYuy2(format) ? (static_cast<size_t>(width) + 1) & ~size_t{1}
                                         : static_cast<size_t>(width);
    const size_t lineBytes = pixels * BytesPerPixel(format);
    bytes = lineBytes * h;
    linePitch_ = flip ? -static_cast<ptrdiff_t>(lineBytes) : static_cast<ptrdiff_t>(lineBytes);
  }
  if (storage_.size() != bytes) storage_.assign(bytes, 0);
  destination_ = storage_.data();
  if (IsPacked(format) && flip) destination_ += (h - 1) * -linePitch_;
}

idsp_image OutputFrame::Image() {
  idsp_image image{{destination_, nullptr, nullptr}, {static_cast<int32_t>(linePitch_), 0, 0}};
  if (IsPacked(*format_)) return image;
  for (int plane = 1; plane <= 2; ++plane) {
    image.data[plane] = storage_.data() + planeOffset_[plane];
    image.pitch[plane] = (width_ + 1) / 2;
  }
  return image;
}

PlaneRows OutputFrame::Plane(int index, bool yuvOrder) const {
  const uint8_t* base = storage_.data();
  if (IsPacked(*format_)) {
    const size_t lineBytes = static_cast<size_t>(linePitch_ < 0 ? -linePitch_ : linePitch_);
    return {base, static_cast<ptrdiff_t>(lineBytes), lineBytes, height_};
  }
  if (index == 0) return {base, linePitch_, static_cast<size_t>(width_), height_};
  // In Y, U, V order the U plane is the second one of a V-first format.
  const int slot = yuvOrder && VBeforeU(*format_) ? 3 - index : index;
  const size_t chromaWidth = static_cast<size_t>((width_ + 1) / 2);
  return {base + planeOffset_[slot], static_cast<ptrdiff_t>(chromaWidth), chromaWidth,
          (height_ + 1) / 2};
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
  if (IsPacked(frame.format())) {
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
