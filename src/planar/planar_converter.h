// The shape every planar class shares: a class of the Y, V, U plane order
// runs one walk over the whole frame with the kernels of its instruction set,
// and its Y, U, V twin calls its base directly (not through the virtual
// table) with the two chroma sources exchanged.
#ifndef IDSP_PLANAR_PLANAR_CONVERTER_H
#define IDSP_PLANAR_PLANAR_CONVERTER_H

#include "core/converter_templates.h"
#include "planar/planar_rows.h"

namespace idsp {

inline constexpr OutputLayout kVFirstPlanarLayout{DestinationLayout::kPlanar, true, 1};

// A class of the Y, V, U order.
template <void (*kWalk)(const PlaneKernels&, const Frame&), const PlaneKernels& kKernels,
          uint32_t kClassId>
using PlanarConverter = WalkConverter<kWalk, kKernels, kVFirstPlanarLayout, kClassId>;

// Its Y, U, V twin.
template <class Base, uint32_t kClassId>
class UvSwapped : public Base {
 public:
  UvSwapped() { this->classId = kClassId; }
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override {
    return Base::Process(dst, dstStride, srcY, srcV, srcU, srcStride, width, height, params);
  }

 protected:
  template <class Kernels>
  static int32_t ProcessWith(const Kernels& kernels, uint8_t* dst, int32_t dstStride,
                             const uint8_t* srcY, const uint8_t* srcU, const uint8_t* srcV,
                             int32_t srcStride, int32_t width, int32_t height,
                             const ProcParams* params) {
    return Base::ProcessWith(kernels, dst, dstStride, srcY, srcV, srcU, srcStride, width, height,
                             params);
  }
};

}  // namespace idsp

#endif  // IDSP_PLANAR_PLANAR_CONVERTER_H
