// A tiny built-in bitmap font for labelling pictures, and the RGB picture it
// draws on.
#ifndef IDSP_TOOLS_FONT_H
#define IDSP_TOOLS_FONT_H

#include <stdint.h>

#include <string>
#include <vector>

namespace idsp_tool {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// An 8-bit R G B picture, lines without padding.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  void Resize(int newWidth, int newHeight, const uint8_t colour[3]);
  // Fills a rectangle, clipped to the picture.
  void Fill(int x, int y, int w, int h, const uint8_t colour[3]);
};

// Pixels a line of text takes at a scale (1: 6 pixels per character).
int TextWidth(const std::string& text, int scale);

// Draws text with its top-left corner at (x, y), clipped to the picture.
void DrawText(Image* image, int x, int y, const std::string& text, int scale,
              const uint8_t colour[3]);

}  // namespace idsp_tool

#endif  // IDSP_TOOLS_FONT_H
