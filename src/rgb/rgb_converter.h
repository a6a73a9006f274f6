// The RGB converters. CRgbConverter is the root of all of them and itself the
// scalar converter for 32- and 24-bit output; Process forwards to the class's
// ConvertFrame with its bitsPerPixel, and the scalar loops write every pixel
// through the class's StorePixel.
#ifndef IDSP_RGB_RGB_CONVERTER_H
#define IDSP_RGB_RGB_CONVERTER_H

#include "core/converter.h"
#include "rgb/rgb_frame.h"
#include "rgb/rgb_pixel.h"
#include "rgb/rgb_walks.h"

class CRgbConverter : public CIdspConverter {
 public:
  // One class serves 32-bit (kRgb32Output) and 24-bit (kRgb24Output)
  // output; the derived classes pass their own output and class ID. The
  // output's pixel layout decides every byte a pixel writer stores; its bit
  // count is only the class's bitsPerPixel constant.
  CRgbConverter(const idsp::FormatDescriptor& output, uint32_t classCode);
  ~CRgbConverter() override;

  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) final;

  // The frame loop: this one the plain walk with the scalar kernels, in line
  // pairs and runs of 16 pixels, writing only the frame's own pixels.
  // Returns 0.
  virtual int32_t ConvertFrame(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                               const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                               int32_t width, int32_t height, int32_t bitsPerPixel,
                               const ProcParams* params);
  // The same frame loop over a frame the caller describes.
  int32_t ConvertImage(const idsp::Frame& frame) override;

  // Writes one pixel at out from luma16 = Y' * 16 and the chroma terms, each
  // channel rounded, in the output's pixel layout, leaving its free bytes
  // (the fourth byte of RGB32) as they were.
  virtual void StorePixel(int32_t luma16, int32_t blueTerm, int32_t redTerm, int32_t greenTermU,
                          int32_t greenTermV, uint8_t* out);

  // A 2x2 block: y0, y1 left and right on the upper line at out0, y2, y3 on
  // the lower line at out1, step bytes apart; one chroma pair for all four.
  // Only the low 8 bits of each luma value are used, and params->lumaOffset is
  // added to each (a caller whose luma already carries the offset passes an
  // offset of 0). Pixels are stored upper-left, upper-right, lower-left,
  // lower-right.
  void ConvertPixelQuad(int32_t y0, int32_t y1, int32_t y2, int32_t y3, int32_t u, int32_t v,
                        uint8_t* out0, uint8_t* out1, int32_t step, const ProcParams* params);
  // The same with a chroma pair for each line.
  void ConvertPixelQuadInterlaced(int32_t y0, int32_t y1, int32_t y2, int32_t y3, int32_t uUpper,
                                  int32_t vUpper, int32_t uLower, int32_t vLower, uint8_t* out0,
                                  uint8_t* out1, int32_t step, const ProcParams* params);

  int32_t BitsPerPixel() const { return bitsPerPixel; }
  const idsp::RgbLayout& Pixels() const { return *pixels; }

  // The steps of the scalar kernels (rgb/rgb_walks.h).
  // 16 pixels of both lines of a pair, eight blocks left to right.
  void ConvertRun(const uint8_t* yUpper, const uint8_t* yLower, const uint8_t* uRow,
                  const uint8_t* vRow, uint8_t* out0, uint8_t* out1, int32_t step,
                  const ProcParams* params);
  void ConvertRunInterlaced(const uint8_t* yUpper, const uint8_t* yLower, const uint8_t* uRowUpper,
                            const uint8_t* vRowUpper, const uint8_t* uRowLower,
                            const uint8_t* vRowLower, uint8_t* out0, uint8_t* out1, int32_t step,
                            const ProcParams* params);
  // The last, partial run of a pair, or a run of a line without a lower
  // line: the same pixels in the same order, only those inside the frame.
  void ConvertClippedRun(const idsp::RgbLinePair& pair, int32_t x, int32_t pixels, int32_t step,
                         int32_t lumaOffset);
  // A line whose pixels take a chroma sample each (4:4:4): width pixels.
  void ConvertPixelChromaLine(const uint8_t* luma, const uint8_t* uRow, const uint8_t* vRow,
                              uint8_t* out, int32_t width, int32_t step, int32_t lumaOffset);

 protected:
  // The frame loop with the kernels of an instruction set: the walk of the
  // class's kind (rgb/rgb_walks.h) over the table, whose scalar, MMX and SSE
  // kernels call this object's StorePixel or PackPixels.
  // The slot's bitsPerPixel is not read: the pixel layout gives the bytes.
  template <class Kernels>
  int32_t ConvertFrameWith(const Kernels& kernels, uint8_t* dst, int32_t dstStride,
                           const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                           int32_t srcStride, int32_t width, int32_t height,
                           [[maybe_unused]] int32_t bitsPerPixel, const ProcParams* params) {
    return ConvertImageWith(
        kernels, idsp::DescribeRgbFrame(dst, dstStride, srcY, srcU, srcV, srcStride, width, height,
                                        Pixels().bytesPerPixel, params));
  }
  template <class Kernels>
  int32_t ConvertImageWith(const Kernels& kernels, const idsp::Frame& frame) {
    return ConvertRgbFrame(kernels, *this, frame);
  }

  void StoreBrightPixel(int32_t y, const idsp::ChromaTerms& terms, uint8_t* out,
                        int32_t limitedOffset);

  int32_t bitsPerPixel;

 private:
  // StorePixel's writer, compiled for one layout of the lists.
  using RoundedWriter = void (*)(int32_t luma16, int32_t blueTerm, int32_t redTerm,
                                 int32_t greenTermU, int32_t greenTermV, uint8_t* out);
  static RoundedWriter RoundedWriterOf(const idsp::RgbLayout* layout);

  const idsp::RgbLayout* pixels;
  RoundedWriter storeRounded;
};

#endif  // IDSP_RGB_RGB_CONVERTER_H
