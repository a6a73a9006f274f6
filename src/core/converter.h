// The internal base of every converter.
#ifndef IDSP_CORE_CONVERTER_H
#define IDSP_CORE_CONVERTER_H

#include <stddef.h>
#include <stdint.h>

#include "core/colour_model.h"
#include "core/frame.h"
#include "idsp/idsp.h"

class CIdspConverter : public CIdsp {
 public:
  ~CIdspConverter() override;
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override = 0;

  // Converts a frame whose every plane the caller places: Process's output
  // for the same planes, byte for byte, and nothing outside what Process
  // writes. frame.u goes to frame.uDestination and frame.v to
  // frame.vDestination whatever the class's plane order; packed output is
  // frame.luma, its pitch in bytes and bytesPerPixel the format's. Returns 0.
  virtual int32_t ConvertImage(const idsp::Frame& frame) = 0;

  // The coefficients of the colour model the converter was made for, null
  // for the default model. Only the RGB converters read them; the factory
  // sets them before it hands the object out, and nothing changes them later.
  const idsp::ColourCoefficients* Colour() const { return colour; }
  void UseColourModel(const idsp::ColourCoefficients* coefficients) { colour = coefficients; }

 private:
  const idsp::ColourCoefficients* colour = nullptr;
};

#endif  // IDSP_CORE_CONVERTER_H
