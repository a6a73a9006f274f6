// The shared loop that checks a converter against its reference model: every
// case of a table is converted by both into guarded, canary-filled buffers of
// the exact destination extent, and the whole buffers must agree byte for
// byte, so a wrong value, a byte written outside the frame or a byte left
// unwritten inside it all show. Also checks the result and the MMX state.
// Cases of 4:2:0 frames run through Process, of 4:2:2 frames through
// ConvertImage (packed output only), as the image API hands them over.
#ifndef IDSP_TESTS_CONVERSION_CHECK_H
#define IDSP_TESTS_CONVERSION_CHECK_H

#include <stdint.h>

#include <functional>
#include <vector>

#include "frames.h"
#include "idsp/idsp.h"

namespace idsp_test {

// A reference model writes the expected output of a case at dst (the pointer
// Process would get) and nothing else.
using ReferenceModel =
    std::function<void(uint8_t* dst, const FrameCase& frame, const SourceFrame& source)>;

// The destination extent of a case for one output.
using ExtentOf = std::function<DestinationExtent(const FrameCase& frame)>;

// Runs converter and model on every case; reports the first failing case.
void ExpectMatchesModel(CIdsp& converter, const ReferenceModel& model, const ExtentOf& extent,
                        const std::vector<FrameCase>& cases);

// The same loop with another converter as the model: a class that widens
// another must write exactly what that one writes.
void ExpectMatchesConverter(CIdsp& converter, CIdsp& model, const ExtentOf& extent,
                            const std::vector<FrameCase>& cases);

// The same with every destination originAlignment bytes past a 64-byte
// boundary (0 to 63): the canary slack between the frame and the guard page
// must come out untouched.
void ExpectMatchesConverterAt(int32_t originAlignment, CIdsp& converter, CIdsp& model,
                              const ExtentOf& extent, const std::vector<FrameCase>& cases);

// Runs converter on one case into a guarded buffer and returns the buffer.
std::vector<uint8_t> Convert(CIdsp& converter, const ExtentOf& extent, const FrameCase& frame,
                             const SourceFrame& source);

// The seed every check derives a case's source frame from.
uint32_t SeedOf(const FrameCase& frame);

}  // namespace idsp_test

#endif  // IDSP_TESTS_CONVERSION_CHECK_H
