// The walk of the RGB converters and the kernel tables it takes, a table of
// each kind: the plain walk goes through the frame in line pairs
// (rgb_frame.h), the deinterlacing one in pairs of blended lines
// (rgb_deint_frame.h), and each hands every pair to the kernel of its table.
// Scalar, MMX and SSE kernels write through the converter's own StorePixel or
// PackPixels (one table serves all their layouts); the wide ones have a table
// per layout. The walk is plain code; every SIMD kernel lives in the file
// compiled for its instruction set.
#ifndef IDSP_RGB_RGB_WALKS_H
#define IDSP_RGB_RGB_WALKS_H

#include <stdint.h>

#include "core/brightness.h"
#include "core/colour_model.h"
#include "core/formats.h"
#include "idsp/idsp.h"
#include "rgb/rgb_deint_frame.h"
#include "rgb/rgb_frame.h"

class CRgbConverter;

namespace idsp {

// What a kernel gets besides the pair: the converter whose pixel writer or
// packer it calls, the frame's width and bytes per pixel, the caller's
// parameters, the brightness offset split for the saturating kernels, and
// the coefficients of the converter's standard colour model (null for the
// default model), and the siting of the frame's chroma rows.
struct RgbLineContext {
  CRgbConverter* converter;
  int32_t width;
  int32_t bytesPerPixel;
  const ProcParams* params;
  SaturatingOffset offset;
  const ColourCoefficients* colour;
  ChromaSiting siting;
};

// Whether a pixel takes a chroma sample of its own (4:4:4) rather than its
// pixel pair's.
static inline bool HasPixelChroma(const RgbLineContext& context) {
  return context.siting == ChromaSiting::k444;
}

// A kernel converts both lines of a pair (the upper one alone where there is
// no lower line), width pixels each, reading only the pair's source lines and
// rows and writing only its output lines: pair in the default colour model,
// standard in the standard model of context.colour. finish, where not null,
// ends a frame: emptying the MMX state, or the fence after streaming stores.
// The pair is the walk's: line pairs for the plain walk (RgbKernels), pairs
// of blended lines for the deinterlacing one (RgbDeintKernels).
template <class Pair>
struct RgbPairKernels {
  void (*pair)(const RgbLineContext& context, const Pair& pair);
  void (*standard)(const RgbLineContext& context, const Pair& pair);
  void (*finish)();
};
using RgbKernels = RgbPairKernels<RgbLinePair>;
using RgbDeintKernels = RgbPairKernels<RgbDeintPair>;

// The scalar twins of the standard-model kernels, pixel by pixel through the
// converter's StorePixel: every class whose instruction set has no kernels of
// its own for the standard models (scalar, MMX, SSE) uses them.
void ConvertStandardPairScalar(const RgbLineContext& context, const RgbLinePair& pair);
void ConvertStandardDeintPairScalar(const RgbLineContext& context, const RgbDeintPair& pair);

// Scalar: runs of 16 pixels of 2x2 blocks through StorePixel. MMX: runs of 16
// pixels, eight pixels of a line per PackPixels call, the last partial run
// staged. Each serves every layout.
extern const RgbKernels kScalarRgb;
extern const RgbKernels kMmxRgb;
// Scalar: the exact blend, every pixel through StorePixel. SSE: nested
// rounding byte averages, then the MMX run converter and packers.
extern const RgbDeintKernels kScalarRgbDeint;
extern const RgbDeintKernels kSseRgbDeint;

// The walk of the table's kind over a frame the caller describes (packed, its
// pitch in bytes, bytesPerPixel the converter's), with the kernels of
// converter's class. Returns 0. Defined in rgb_walks.cpp, baseline code, for
// the two kinds.
template <class Pair>
int32_t ConvertRgbFrame(const RgbPairKernels<Pair>& kernels, CRgbConverter& converter,
                        const Frame& frame);
extern template int32_t ConvertRgbFrame(const RgbKernels& kernels, CRgbConverter& converter,
                                        const Frame& frame);
extern template int32_t ConvertRgbFrame(const RgbDeintKernels& kernels, CRgbConverter& converter,
                                        const Frame& frame);

}  // namespace idsp

#endif  // IDSP_RGB_RGB_WALKS_H
