// The line blenders of the wide deinterlacing RGB classes, one per wide
// instruction set, each defined in the file compiled for its set.
#ifndef IDSP_RGB_RGB_DEINT_BLEND_H
#define IDSP_RGB_RGB_DEINT_BLEND_H

#include <stdint.h>

#include "rgb/rgb_deint_frame.h"

namespace idsp {

// Writes avg(avg(p, m), avg(m, q)) of count samples of three lines to out,
// avg being the rounding average of two unsigned bytes; reads only those
// samples of the three lines.
using LineBlender = void (*)(const BlendLines& lines, int32_t count, uint8_t* out);

void BlendLineSse2(const BlendLines& lines, int32_t count, uint8_t* out);
void BlendLineAvx2(const BlendLines& lines, int32_t count, uint8_t* out);

}  // namespace idsp

#endif  // IDSP_RGB_RGB_DEINT_BLEND_H
