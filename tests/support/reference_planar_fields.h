// Reference models and destination extent of the field-separating planar
// converters.
#ifndef IDSP_TESTS_REFERENCE_PLANAR_FIELDS_H
#define IDSP_TESTS_REFERENCE_PLANAR_FIELDS_H

#include "frames.h"
#include "reference_planar.h"

namespace idsp_test {

// The source line (or chroma row) held by destination line `line` of a plane
// whose fields have fieldLines lines each: the even lines, then the odd ones.
int32_t FieldSourceLine(int32_t line, int32_t fieldLines);

// Field separation: (height >> 1) luma line pairs, brightened with the whole
// offset, and (height >> 2) chroma row pairs of (width >> 1) samples in the
// copy layout; lines left over are not written.
void ModelPlanarFields(uint8_t* dst, const FrameCase& frame, const SourceFrame& source,
                       ChromaOrder order);
void ModelYv12Fields(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);
void ModelIyuvFields(uint8_t* dst, const FrameCase& frame, const SourceFrame& source);

}  // namespace idsp_test

#endif  // IDSP_TESTS_REFERENCE_PLANAR_FIELDS_H
