#include "video_sequence.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace idsp_bench {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Sample {
  double y, u, v;
};

uint8_t Clamped(double value, double low, double high) {
  return static_cast<uint8_t>(std::min(high, std::max(low, value)) + 0.5);
}

// A well-mixed hash of a cell, for the blocky detail: the same at every run.
uint32_t CellHash(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

// The still background at full resolution in all three components; feature
// sizes follow the height (scale 1 at 1080 lines), so every size shows the
// same picture.
struct Background {
  FrameSize size{0, 0};
  std::vector<uint8_t> y, u, v;
};

Sample BackgroundAt(FrameSize size, int32_t x, int32_t y) {
  const double scale = size.height / 1080.0;
  const double fx = static_cast<double>(x) / size.width, fy = static_cast<double>(y) / size.height;
  Sample s{50 + 120 * fx * (1 - 0.3 * fy) + 30 * fy, 128 + 50 * (fx - 0.5), 128 + 40 * (0.5 - fy)};
  // A grid of 8 x 6 tiles, each with a texture of its own kind, edged by dark lines.
  const int32_t column = std::min(7, x * 8 / size.width), row = std::min(5, y * 6 / size.height);
  const double tileWidth = size.width / 8.0, tileHeight = size.height / 6.0;
  const double tx = x - column * tileWidth, ty = y - row * tileHeight;
  const double edge = std::max(1.0, 2 * scale);
  if (tx < edge || ty < edge) return {30, s.u, s.v};
  switch ((column * 2 + row * 3) % 5) {
    case 1:  // diagonal stripes
      s.y += 35 * sin(2 * kPi * (x + y) / (24 * scale));
      break;
    case 2: {  // fine horizontal lines: detail only a woven still picture keeps
      const int32_t line = std::max(1, static_cast<int32_t>(2 * scale + 0.5));
      if ((y / line) % 3 == 0) s.y += 45;
      break;
    }
    case 3: {  // blocks like lines of text
      const double cellWidth = 6 * scale, cellHeight = 9 * scale;
      const auto cx = static_cast<uint32_t>(tx / cellWidth), cy = static_cast<uint32_t>(ty / cellHeight);
      const bool inGlyph = tx - cx * cellWidth < 0.8 * cellWidth && ty - cy * cellHeight < 0.75 * cellHeight;
      if (inGlyph && (cy % 4) != 3 && (CellHash(cx + column * 97, cy + row * 89) & 0xFF) < 150) {
        s.y -= 60;
      }
      break;
    }
    case 4: {  // soft rings, tinted
      const double dx = tx - tileWidth / 2, dy = ty - tileHeight / 2;
      s.y += 30 * cos(2 * kPi * sqrt(dx * dx + dy * dy) / (40 * scale));
      s.u += 20;
      break;
    }
    default:
      break;
  }
  return s;
}

const Background& BackgroundOf(FrameSize size) {
  static std::mutex guard;
  static Background background;
  std::lock_guard<std::mutex> lock(guard);
  if (background.size.width == size.width && background.size.height == size.height) {
    return background;
  }
  const size_t samples = static_cast<size_t>(size.width) * size.height;
  background.size = size;
  background.y.resize(samples);
  background.u.resize(samples);
  background.v.resize(samples);
  for (int32_t y = 0; y < size.height; ++y) {
    for (int32_t x = 0; x < size.width; ++x) {
      const Sample s = BackgroundAt(size, x, y);
      const size_t at = static_cast<size_t>(y) * size.width + x;
      background.y[at] = Clamped(s.y, 16, 235);
      background.u[at] = Clamped(s.u, 16, 240);
      background.v[at] = Clamped(s.v, 16, 240);
    }
  }
  return background;
}

enum class Shape { kDisc, kBox };

// A moving object: its shape and size as shares of the picture's width and
// height (a disc's diameter of the height), where it starts, how many pixels
// it moves per field at 1920x1080 (scaled with the picture), and its texture
// at a point of its own, in pixels from its top-left corner.
struct MovingObject {
  Shape shape;
  double width, height;
  double startX, startY;
  double speedX, speedY;
  Sample (*texture)(double x, double y, double objectWidth, double objectHeight, double scale);
};

Sample Rings(double x, double y, double w, double h, double scale) {
  const double dx = x - w / 2, dy = y - h / 2;
  return {150 + 40 * cos(2 * kPi * sqrt(dx * dx + dy * dy) / (18 * scale)), 90, 185};
}
Sample Checker(double x, double y, double, double, double scale) {
  const int32_t square = static_cast<int32_t>(x / (16 * scale)) + static_cast<int32_t>(y / (16 * scale));
  return {(square & 1) ? 200.0 : 70.0, 170, 110};
}
Sample Vehicle(double x, double y, double, double h, double scale) {
  if (y > 0.2 * h && y < 0.45 * h) return {60, 120, 140};  // windows
  return {(static_cast<int32_t>(x / (10 * scale)) & 1) ? 220.0 : 120.0, 100, 200};
}
Sample Shaded(double, double y, double, double h, double) { return {230 - 80 * y / h, 100, 90}; }
Sample Slanted(double x, double y, double, double, double scale) {
  return {140 + 60 * sin(2 * kPi * (x - y) / (14 * scale)), 150, 150};
}

// About 5.1 + 5.0 + 3.0 + 1.1 + 2.2 % of the picture.
constexpr MovingObject kObjects[] = {
    {Shape::kDisc, 0, 0.34, 0.10, 0.30, 6, 0, &Rings},
    {Shape::kBox, 0.20, 0.25, 0.60, 0.15, -14, 2, &Checker},
    {Shape::kBox, 0.25, 0.12, 0.05, 0.75, 32, 0, &Vehicle},
    {Shape::kDisc, 0, 0.16, 0.45, 0.55, 4, 3, &Shaded},
    {Shape::kBox, 0.10, 0.22, 0.80, 0.60, 0, -8, &Slanted},
};

// Where an object is at an instant: its bounding box, wrapping round the
// picture (it leaves on one side and comes back on the other).
struct Placed {
  const MovingObject* object;
  double left, top, width, height, scale;
};

double Wrapped(double start, double extent, double limit) {
  const double period = limit + extent;
  return fmod(fmod(start + extent, period) + period, period) - extent;
}

std::vector<Placed> PlaceObjects(FrameSize size, double instant) {
  const double scale = size.height / 1080.0;
  std::vector<Placed> placed;
  for (const MovingObject& object : kObjects) {
    const double height = object.height * size.height;
    const double width = object.shape == Shape::kDisc ? height : object.width * size.width;
    const double left = Wrapped(object.startX * size.width + object.speedX * scale * instant,
                                width, size.width);
    const double top = Wrapped(object.startY * size.height + object.speedY * scale * instant,
                               height, size.height);
    placed.push_back({&object, left, top, width, height, scale});
  }
  return placed;
}

// How much of the pixel centred at (x, y) the object covers, 0 to 1, soft at
// its edges as a camera's picture is.
double Coverage(const Placed& p, double x, double y) {
  if (p.object->shape == Shape::kDisc) {
    const double radius = p.width / 2;
    const double dx = x - (p.left + radius), dy = y - (p.top + radius);
    return std::min(1.0, std::max(0.0, radius - sqrt(dx * dx + dy * dy) + 0.5));
  }
  const double across = std::min(x - p.left, p.left + p.width - x) + 0.5;
  const double down = std::min(y - p.top, p.top + p.height - y) + 0.5;
  return std::min(1.0, std::max(0.0, across)) * std::min(1.0, std::max(0.0, down));
}

// The picture at (x, y) and an instant over the background sample given:
// the objects in order, each over the ones before.
Sample Composite(const std::vector<Placed>& placed, double x, double y, Sample sample) {
  for (const Placed& p : placed) {
    if (x < p.left - 1 || x > p.left + p.width + 1 || y < p.top - 1 || y > p.top + p.height + 1) {
      continue;
    }
    const double alpha = Coverage(p, x, y);
    if (alpha <= 0) continue;
    const Sample own = p.object->texture(x - p.left, y - p.top, p.width, p.height, p.scale);
    sample = {sample.y + alpha * (own.y - sample.y), sample.u + alpha * (own.u - sample.u),
              sample.v + alpha * (own.v - sample.v)};
  }
  return sample;
}

// Whether any object reaches row y at that instant (most rows of a field
// touch one or two).
bool RowHasObjects(const std::vector<Placed>& placed, double y) {
  for (const Placed& p : placed) {
    if (y >= p.top - 1 && y <= p.top + p.height + 1) return true;
  }
  return false;
}

}  // namespace

void RenderVideoFrame(FrameSize size, size_t t, uint8_t* frame) {
  const Background& background = BackgroundOf(size);
  const size_t width = static_cast<size_t>(size.width);
  const std::vector<Placed> fields[2] = {PlaceObjects(size, 2.0 * t),
                                         PlaceObjects(size, 2.0 * t + 1)};
  uint8_t* luma = frame;
  for (int32_t y = 0; y < size.height; ++y) {
    const std::vector<Placed>& placed = fields[y & 1];
    uint8_t* line = luma + y * width;
    const uint8_t* still = background.y.data() + y * width;
    memcpy(line, still, width);
    if (!RowHasObjects(placed, y + 0.5)) continue;
    for (int32_t x = 0; x < size.width; ++x) {
      const Sample s = Composite(placed, x + 0.5, y + 0.5, {static_cast<double>(still[x]), 0, 0});
      line[x] = Clamped(s.y, 16, 235);
    }
  }
  // Chroma row r belongs to field r & 1 and sits between that field's luma
  // rows 2r and 2r + 2 (top) or 2r - 1 and 2r + 1 (bottom).
  const int32_t chromaWidth = size.width / 2, chromaHeight = size.height / 2;
  uint8_t* u = frame + width * size.height;
  uint8_t* v = u + static_cast<size_t>(chromaWidth) * chromaHeight;
  for (int32_t r = 0; r < chromaHeight; ++r) {
    const std::vector<Placed>& placed = fields[r & 1];
    const int32_t lumaRow = std::min(size.height - 1, (r & 1) ? 2 * r : 2 * r + 1);
    const bool moving = RowHasObjects(placed, lumaRow + 0.5);
    for (int32_t c = 0; c < chromaWidth; ++c) {
      const size_t at = static_cast<size_t>(lumaRow) * width + 2 * c;
      Sample s{0, static_cast<double>(background.u[at]), static_cast<double>(background.v[at])};
      if (moving) s = Composite(placed, 2 * c + 1.0, lumaRow + 0.5, s);
      u[r * chromaWidth + c] = Clamped(s.u, 16, 240);
      v[r * chromaWidth + c] = Clamped(s.v, 16, 240);
    }
  }
}

}  // namespace idsp_bench
