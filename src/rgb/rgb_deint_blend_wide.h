// The line blend of the wide deinterlacing RGB classes, written once for any
// vector width: avg(avg(p, m), avg(m, q)) per byte, avg the rounding average
// of two unsigned bytes, as the SSE classes compute it eight bytes at a time.
//
// Ops, defined in the file of one instruction set (inside an unnamed
// namespace, so that every template instantiated with it is compiled with
// that file's flags only), provides the Vector type, unaligned Load and Store
// and Average of unsigned bytes. Only files compiled with the flags of a wide
// set include this header.
#ifndef IDSP_RGB_RGB_DEINT_BLEND_WIDE_H
#define IDSP_RGB_RGB_DEINT_BLEND_WIDE_H

#include "planar/planar_blocks_wide.h"
#include "rgb/rgb_deint_frame.h"

namespace idsp {

// Whole blocks in place, the last partial block staged: only count samples of
// each line are read and count bytes written.
template <class Ops>
void BlendLineWide(const BlendLines& lines, int32_t count, uint8_t* out) {
  using Vector = typename Ops::Vector;
  const auto block = [](const Vector (&in)[3]) {
    return Ops::Average(Ops::Average(in[0], in[1]), Ops::Average(in[1], in[2]));
  };
  const uint8_t* const inputs[3] = {lines.above, lines.self, lines.below};
  RunWideLine<Ops>(out, inputs, count, block);
}

}  // namespace idsp

#endif  // IDSP_RGB_RGB_DEINT_BLEND_WIDE_H
