// The SIMD RGB path: run converters that centre the chroma of 16 pixels,
// compute the four chroma terms with 16-bit multiplies and hand eight pixels
// of a line at a time to the class's PackPixels. Shared by every RGB class
// whose frame loop works in runs of brightened luma groups. No intrinsics
// here: vectors cross function boundaries as plain 8-byte values.
#ifndef IDSP_RGB_RGB_SIMD_H
#define IDSP_RGB_RGB_SIMD_H

#include <stdint.h>

#include "rgb/rgb_converter.h"

namespace idsp {

// Four signed 16-bit lanes, in the memory order of a 64-bit MMX register.
struct alignas(8) Int16x4 {
  int16_t lane[4];
};

// Writes eight pixels of one line at out from eight luma bytes and the terms
// of those pixels: blue, red, green-from-U, green-from-V for pixels 0 to 3,
// then the same four for pixels 4 to 7. Leaves the MMX state to its caller.
using PixelPacker = void(const uint8_t* luma, const Int16x4* blueLo, const Int16x4* redLo,
                         const Int16x4* greenULo, const Int16x4* greenVLo, const Int16x4* blueHi,
                         const Int16x4* redHi, const Int16x4* greenUHi, const Int16x4* greenVHi,
                         uint8_t* out);

}  // namespace idsp

class CRgbSimdConverter : public CRgbConverter {
 public:
  CRgbSimdConverter(const idsp::FormatDescriptor& output, uint32_t classCode);
  ~CRgbSimdConverter() override;

  // The class's packer (a PixelPacker).
  virtual void PackPixels(const uint8_t* luma, const idsp::Int16x4* blueLo,
                          const idsp::Int16x4* redLo, const idsp::Int16x4* greenULo,
                          const idsp::Int16x4* greenVLo, const idsp::Int16x4* blueHi,
                          const idsp::Int16x4* redHi, const idsp::Int16x4* greenUHi,
                          const idsp::Int16x4* greenVHi, uint8_t* out) = 0;

  // 16 pixels on both lines of a pair. The four luma groups (upper line
  // pixels 0-7 and 8-15, lower line 0-7 and 8-15) already carry the
  // brightness; uRow and vRow address the run's eight chroma samples. Makes
  // four PackPixels calls: pixels 0-7 upper, lower, then 8-15 upper, lower.
  // MMX instructions; the caller empties the MMX state.
  void ConvertRunMmx(const uint8_t* yUpperLo, const uint8_t* yUpperHi, const uint8_t* yLowerLo,
                     const uint8_t* yLowerHi, const uint8_t* uRow, const uint8_t* vRow,
                     uint8_t* out0, uint8_t* out1, int32_t bytesPerPixel);
  // The same with chroma rows of its own for each line.
  void ConvertRunInterlacedMmx(const uint8_t* yUpperLo, const uint8_t* yUpperHi,
                               const uint8_t* yLowerLo, const uint8_t* yLowerHi,
                               const uint8_t* uRowUpper, const uint8_t* vRowUpper,
                               const uint8_t* uRowLower, const uint8_t* vRowLower, uint8_t* out0,
                               uint8_t* out1, int32_t bytesPerPixel);

  // 16 pixels of one line whose pixels take a chroma sample each (4:4:4):
  // the two luma groups (pixels 0-7 and 8-15) already carry the brightness;
  // uRow and vRow address the run's 16 samples. Two PackPixels calls, each
  // pixel with the terms of its own sample. MMX instructions; the caller
  // empties the MMX state.
  void ConvertPixelChromaRunMmx(const uint8_t* lumaLo, const uint8_t* lumaHi,
                                const uint8_t* uRow, const uint8_t* vRow, uint8_t* out,
                                int32_t bytesPerPixel);

  // Eight pixels on both lines from centred chroma vectors: lane j holds
  // (sample j - 128) * 256.
  void ConvertHalfRunMmx(const uint8_t* yUpper, const uint8_t* yLower, const idsp::Int16x4* uVec,
                         const idsp::Int16x4* vVec, uint8_t* out0, uint8_t* out1);
  void ConvertHalfRunInterlacedMmx(const uint8_t* yUpper, const uint8_t* yLower,
                                   const idsp::Int16x4* uVecUpper, const idsp::Int16x4* vVecUpper,
                                   const idsp::Int16x4* uVecLower, const idsp::Int16x4* vVecLower,
                                   uint8_t* out0, uint8_t* out1);
};

#endif  // IDSP_RGB_RGB_SIMD_H
