/*
 * Draws a synthetic interlaced clip, saves it as YUV4MPEG2, and converts one of its frames to each
 * distinct output format in several variants. PixelAt alone decides the picture: MakeDemoFrame
 * samples it for the clip and for the still frames alike, so both show the same motion. RunDemo
 * writes the clip first, then goes through a grid of formats by variants, saving each result as a
 * PNG and copying it into the contact sheet. The sheet is written last, so a file that fails
 * earlier ends the run without it.
 */
#include "demo.h"

#include <stdio.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "convert.h"
#include "font.h"
#include "output_format.h"
#include "png_writer.h"
#include "y4m.h"

namespace idsp_tool {
namespace {

struct Yuv {
  uint8_t y, u, v;
};

// 75% colour bars: white, yellow, cyan, green, magenta, red, blue, black.
constexpr Yuv kBars[] = {{180, 128, 128}, {162, 44, 142}, {131, 156, 44}, {112, 72, 58},
                         {84, 184, 198},  {65, 100, 212}, {35, 212, 114}, {16, 128, 128}};
// Chroma 128 in both planes is neutral, so the background and the square are greys that differ in
// luma only, while the disk differs in chroma too.
constexpr Yuv kBackground = {48, 128, 128};
constexpr Yuv kSquare = {220, 128, 128};
constexpr Yuv kDisk = {150, 60, 180};

// The picture at frame line `line` at time t (in frames): odd lines belong to
// the second field and are sampled half a frame later.
Yuv PixelAt(int x, int line, int frameIndex) {
  const int barsEnd = kDemoHeight / 4, rampStart = kDemoHeight - kDemoHeight / 6;
  // Each bar is 40 pixels wide. The last column gives 319 * 8 / 320 = 7, so the index stays inside
  // the table.
  if (line < barsEnd) return kBars[x * 8 / kDemoWidth];
  if (line >= rampStart) {
    // Dividing by the width less one makes the ramp reach both ends of the luma range: 16 at x = 0
    // and 235 at x = 319.
    return {static_cast<uint8_t>(16 + x * (235 - 16) / (kDemoWidth - 1)), 128, 128};
  }
  // In frame 3 the even lines are at time 6 and the odd lines at time 7, so the square starts at x
  // = 92 on even lines and at 104 on odd ones. That 12-pixel step is the combing the demo is meant
  // to show.
  const int halfFrames = 2 * frameIndex + (line & 1);  // time in fields
  const int squareX = 20 + 12 * halfFrames;
  if (x >= squareX && x < squareX + 48 && line >= 80 && line < 128) return kSquare;
  const int diskX = 260 - 10 * halfFrames, diskY = 160, dx = x - diskX, dy = line - diskY;
  if (dx * dx + dy * dy < 24 * 24) return kDisk;
  return kBackground;
}

// One column of the contact sheet: name becomes part of the PNG's file name, title heads the
// column.
struct Variant {
  const char* name;
  const char* title;
  Deinterlacing deinterlacing;
  int32_t lumaOffset;
};

constexpr Variant kVariants[] = {
    {"plain", "PLAIN", Deinterlacing::kOff, 0},
    {"deinterlaced", "DEINTERLACED", Deinterlacing::kBlend, 0},
    {"adaptive", "ADAPTIVE", Deinterlacing::kAdaptive, 0},
    {"bright", "BRIGHTNESS +48", Deinterlacing::kOff, 48},
};

// Formats shown: one per distinct output, in the order --info lists them
// (I420 and L420 give what IYUV and LYUV give).
std::vector<const OutputFormat*> DemoFormats() {
  // The pointers refer to the entries of OutputFormats() itself, which must therefore outlive this
  // list. The first format with a given output wins. Field separation is compared too, since a
  // format with its fields apart gives another picture from the same output layout.
  std::vector<const OutputFormat*> shown;
  for (const OutputFormat& format : OutputFormats()) {
    const auto sameOutput = [&format](const OutputFormat* other) {
      return other->output == format.output && other->fieldsSeparated == format.fieldsSeparated;
    };
    if (std::none_of(shown.begin(), shown.end(), sameOutput)) shown.push_back(&format);
  }
  return shown;
}

// Must have a frame before and after it, since the adaptive variant is given both.
constexpr int kStillFrame = 3;
constexpr int kMargin = 8, kLabelWidth = 140, kCaptionHeight = 20, kTitleHeight = 56;
constexpr uint8_t kSheetColour[3] = {24, 24, 28};
constexpr uint8_t kTextColour[3] = {235, 235, 235};
constexpr uint8_t kDimColour[3] = {150, 150, 160};
constexpr uint8_t kMissingColour[3] = {70, 70, 76};

// Copies a full-size picture into the sheet at (x, y): at full size the
// combing of the plain outputs and the blend of the deinterlaced ones show.
void PlacePicture(const std::vector<uint8_t>& rgb, Image* sheet, int x, int y) {
  const size_t lineBytes = static_cast<size_t>(kDemoWidth) * 3;
  for (int line = 0; line < kDemoHeight; ++line) {
    // Nothing is clipped here, unlike in Fill and DrawText, so the picture must lie wholly inside
    // the sheet. RunDemo sizes the sheet to guarantee that.
    std::copy(rgb.begin() + line * lineBytes, rgb.begin() + (line + 1) * lineBytes,
              sheet->rgb.begin() + (static_cast<size_t>(y + line) * sheet->width + x) * 3);
  }
}

bool WriteClip(const std::string& path, std::string* error) {
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = path + ": cannot create";
    return false;
  }
  StreamInfo info;
  info.width = kDemoWidth;
  info.height = kDemoHeight;
  // Top field first, matching PixelAt, where the even lines are the earlier ones.
  info.interlace = 't';
  const std::string header = Y4mHeader(info);
  bool ok = fwrite(header.data(), 1, header.size(), file) == header.size();
  Frame frame;
  for (int i = 0; i < kDemoFrames && ok; ++i) {
    MakeDemoFrame(i, &frame);
    ok = fwrite("FRAME\n", 1, 6, file) == 6;
    // Lines are written one at a time by their width, not their pitch, so padding could not get
    // into the file. The first short write clears ok, which stops this loop and those after it.
    for (int y = 0; y < frame.height() && ok; ++y) ok = fwrite(frame.Y(y), 1, frame.width(), file) == static_cast<size_t>(frame.width());
    for (int pass = 0; pass < 2; ++pass) {
      for (int r = 0; r < frame.chromaHeight() && ok; ++r) {
        const uint8_t* row = pass == 0 ? frame.U(r) : frame.V(r);
        ok = fwrite(row, 1, frame.chromaWidth(), file) == static_cast<size_t>(frame.chromaWidth());
      }
    }
  }
  // fclose stands first so that the file is closed even after a failed write. Its result counts as
  // well, because buffered data may fail to reach the disk only then.
  ok = fclose(file) == 0 && ok;
  if (!ok) *error = path + ": write failed";
  return ok;
}

}  // namespace

void MakeDemoFrame(int index, Frame* frame) {
  frame->Resize(kDemoWidth, kDemoHeight);
  for (int line = 0; line < kDemoHeight; ++line) {
    for (int x = 0; x < kDemoWidth; ++x) frame->Y(line)[x] = PixelAt(x, line, index).y;
  }
  // Field-wise 4:2:0: chroma row r belongs to field r & 1 and is sampled on
  // that field's first line of the pair it covers.
  for (int row = 0; row < frame->chromaHeight(); ++row) {
    const int line = 4 * (row >> 1) + (row & 1);
    for (int cx = 0; cx < frame->chromaWidth(); ++cx) {
      const Yuv pixel = PixelAt(2 * cx, line, index);
      frame->U(row)[cx] = pixel.u;
      frame->V(row)[cx] = pixel.v;
    }
  }
}

int RunDemo(const std::string& directory, int32_t isaCeiling, bool quiet) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (failure) {
    fprintf(stderr, "idsp-convert: %s: %s\n", directory.c_str(), failure.message().c_str());
    return 1;
  }
  std::string error;
  if (!WriteClip(directory + "/clip.y4m", &error)) {
    fprintf(stderr, "idsp-convert: %s\n", error.c_str());
    return 1;
  }

  const std::vector<const OutputFormat*> formats = DemoFormats();
  const int rows = static_cast<int>(formats.size());
  const int columns = static_cast<int>(sizeof kVariants / sizeof kVariants[0]);
  // Cells are 328 by 268 pixels, with the caption strip below each picture. Four columns with the
  // label column and margins make the sheet 1460 pixels wide.
  const int cellWidth = kDemoWidth + kMargin, cellHeight = kDemoHeight + kCaptionHeight + kMargin;
  Image sheet;
  sheet.Resize(kMargin + kLabelWidth + columns * cellWidth, kTitleHeight + rows * cellHeight,
               kSheetColour);
  idsp_cpu_info cpu;
  idsp_get_cpu_info(&cpu);
  DrawText(&sheet, kMargin, kMargin, "IDSP " + std::string(idsp_version()) + " DEMO", 2, kTextColour);
  DrawText(&sheet, kMargin, kMargin + 18,
           "FRAME " + std::to_string(kStillFrame) + " OF AN INTERLACED 320x240 CLIP - " +
               cpu.brand_string,
           1, kDimColour);
  for (int c = 0; c < columns; ++c) {
    DrawText(&sheet, kMargin + kLabelWidth + c * cellWidth, kTitleHeight - 12, kVariants[c].title, 1,
             kTextColour);
  }

  // The still frame, and the frames around it that adaptive deinterlacing uses.
  Frame before, frame, after;
  MakeDemoFrame(kStillFrame - 1, &before);
  MakeDemoFrame(kStillFrame, &frame);
  MakeDemoFrame(kStillFrame + 1, &after);
  OutputFrame output;
  std::vector<uint8_t> rgb;
  int written = 0;
  for (int r = 0; r < rows; ++r) {
    const OutputFormat& format = *formats[r];
    const int y = kTitleHeight + r * cellHeight;
    DrawText(&sheet, kMargin, y + kDemoHeight / 2 - 7, format.name, 2, kTextColour);
    DrawText(&sheet, kMargin, y + kDemoHeight / 2 + 10, CodeText(format.code), 1, kDimColour);
    for (int c = 0; c < columns; ++c) {
      const Variant& variant = kVariants[c];
      const int x = kMargin + kLabelWidth + c * cellWidth;
      if (variant.deinterlacing != Deinterlacing::kOff && format.fieldsSeparated) {
        // The field-separating converters do not deinterlace, whatever the mode.
        sheet.Fill(x, y, kDemoWidth, kDemoHeight, kMissingColour);
        DrawText(&sheet, x + 16, y + kDemoHeight / 2 - 16, "FIELDS APART,", 2, kTextColour);
        DrawText(&sheet, x + 16, y + kDemoHeight / 2 + 4, "NOT BLENDED", 2, kTextColour);
        continue;
      }
      // Made anew for each cell, and destroyed with its library handle when the cell is done.
      Converter converter;
      if (converter.Create(format, variant.deinterlacing, isaCeiling) != IDSP_S_OK) {
        sheet.Fill(x, y, kDemoWidth, kDemoHeight, kMissingColour);
        DrawText(&sheet, x + 16, y + kDemoHeight / 2 - 16, "NOT SUPPORTED", 2, kTextColour);
        DrawText(&sheet, x + 16, y + kDemoHeight / 2 + 4, "BY THIS BUILD", 2, kTextColour);
        continue;
      }
      // The second value marks the chroma as interlaced, as MakeDemoFrame lays it out.
      const idsp_params params{variant.lumaOffset, 1};
      if (variant.deinterlacing == Deinterlacing::kAdaptive) {
        // Field 0 with the top field first is the moment of the still frame's even lines.
        converter.ConvertField({&before, frame, &after}, IDSP_FIELD_ORDER_TOP_FIRST, 0, params,
                               &output);
      } else {
        converter.Convert(frame, params, &output);
      }
      PreviewRgb(output, idsp::ColourModel::kDefault, &rgb);
      const std::string path = directory + "/" + format.name + "_" + variant.name + ".png";
      // WritePng and PlacePicture both take rgb as a full picture of 320 x 240 pixels with 3 bytes
      // each.
      if (!WritePng(path, kDemoWidth, kDemoHeight, rgb.data(), &error)) {
        fprintf(stderr, "idsp-convert: %s\n", error.c_str());
        return 1;
      }
      // Counts only the pictures converted, neither placeholder cells nor the contact sheet.
      ++written;
      PlacePicture(rgb, &sheet, x, y);
      // Names too long for the cell at double size (the adaptive classes') at single size.
      const int nameScale = TextWidth(converter.className(), 2) <= kDemoWidth ? 2 : 1;
      // At double size a character takes 12 pixels, so 26 characters (312) fit the 320-pixel cell
      // and 27 do not. A single-size name is moved down by 7 / 2 = 3 pixels to sit mid-height
      // where a double-size one would be.
      DrawText(&sheet, x, y + kDemoHeight + 4 + (2 - nameScale) * kGlyphHeight / 2,
               converter.className(), nameScale, kDimColour);
    }
  }
  const std::string sheetPath = directory + "/contact_sheet.png";
  if (!WritePng(sheetPath, sheet.width, sheet.height, sheet.rgb.data(), &error)) {
    fprintf(stderr, "idsp-convert: %s\n", error.c_str());
    return 1;
  }
  // Quiet drops only this summary; failures are still reported on stderr.
  if (!quiet) {
    printf("idsp-convert demo: %d PNGs of frame %d, the clip (clip.y4m) and the contact sheet in %s\n"
           "look at %s\n",
           written, kStillFrame, directory.c_str(), sheetPath.c_str());
  }
  return 0;
}

}  // namespace idsp_tool
