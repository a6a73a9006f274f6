#include "rgb/rgb_walks.h"

#include "rgb/rgb_converter.h"

namespace idsp {
namespace {

// The pairs of each kind of table, in the order of its walk.
template <class Convert>
void ForEachPairOf(const RgbKernels&, const Frame& frame, Convert convert) {
  ForEachLinePair(frame, convert);
}
template <class Convert>
void ForEachPairOf(const RgbDeintKernels&, const Frame& frame, Convert convert) {
  ForEachDeintPair(frame, convert);
}

// The parameters of a described frame, as Process would have been given them.
ProcParams ParamsOf(const Frame& frame) { return {frame.lumaOffset, frame.interlaced ? 1 : 0}; }

}  // namespace

template <class Pair>
int32_t ConvertRgbFrame(const RgbPairKernels<Pair>& kernels, CRgbConverter& converter,
                        const Frame& frame) {
  if (frame.width > 0 && frame.height > 0) {
    const ProcParams params = ParamsOf(frame);
    const RgbLineContext context{&converter, frame.width, frame.bytesPerPixel, &params,
                                 SplitLumaOffset(params.lumaOffset), converter.Colour(),
                                 frame.siting};
    const auto kernel = context.colour != nullptr ? kernels.standard : kernels.pair;
    ForEachPairOf(kernels, frame, [&](const Pair& pair) { kernel(context, pair); });
  }
  if (kernels.finish != nullptr) kernels.finish();
  return 0;
}

template int32_t ConvertRgbFrame(const RgbKernels& kernels, CRgbConverter& converter,
                                 const Frame& frame);
template int32_t ConvertRgbFrame(const RgbDeintKernels& kernels, CRgbConverter& converter,
                                 const Frame& frame);

}  // namespace idsp
