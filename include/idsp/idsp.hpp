// idsp for C++ hosts: the image API of the C interface (idsp_c.h) in a
// move-only class that owns its converter, and its options set by name.
// Header-only, over the exported C
// calls, so it adds nothing to the library's export table; CIdsp (idsp.h)
// stays as it is for hosts of the frame contract.
#ifndef IDSP_IDSP_HPP
#define IDSP_IDSP_HPP

#include <stdint.h>

#include <utility>

#include "idsp/idsp_c.h"

namespace idsp {

// The options of a converter, set by name and converted to idsp_options where
// Converter::Create (or idsp_create_with_options) takes them:
//   Converter::Create(IDSP_FORMAT_RGB32,
//                     Options().Mode(IDSP_MODE_DEINTERLACE).Colour(IDSP_COLOUR_BT709_LIMITED),
//                     &converter);
// Every field starts at its default, 0, and size is sizeof(idsp_options) as
// this header knows it, so a field added later is the default here too.
class Options {
 public:
  constexpr Options() noexcept : options_{} { options_.size = sizeof(idsp_options); }

  // IDSP_MODE_DEINTERLACE, IDSP_MODE_ADAPTIVE, or 0 for plain.
  constexpr Options& Mode(uint32_t mode) noexcept { return Set(&idsp_options::mode, mode); }
  // The widest instruction set the converter may use (IDSP_ISA_*).
  constexpr Options& IsaCeiling(int32_t ceiling) noexcept {
    return Set(&idsp_options::isa_ceiling, ceiling);
  }
  // The colour model of RGB output (IDSP_COLOUR_*).
  constexpr Options& Colour(int32_t colour) noexcept { return Set(&idsp_options::colour, colour); }
  // The layout of the source frames (IDSP_SOURCE_*).
  constexpr Options& Source(uint32_t source) noexcept { return Set(&idsp_options::source, source); }
  // The dither of the output (IDSP_DITHER_*).
  constexpr Options& Dither(int32_t dither) noexcept { return Set(&idsp_options::dither, dither); }
  // The threads inside a frame (IDSP_THREADS_CALLER).
  constexpr Options& Threads(int32_t threads) noexcept {
    return Set(&idsp_options::threads, threads);
  }

  // A copy, so that no reference outlives a temporary Options.
  constexpr operator idsp_options() const noexcept { return options_; }

 private:
  template <typename Field>
  constexpr Options& Set(Field idsp_options::*field, Field value) noexcept {
    options_.*field = value;
    return *this;
  }

  idsp_options options_;
};

class Converter {
 public:
  Converter() noexcept = default;
  Converter(Converter&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Converter& operator=(Converter&& other) noexcept {
    if (this != &other) {
      idsp_destroy(handle_);
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { idsp_destroy(handle_); }

  // Makes *converter a converter for format (IDSP_FORMAT_*) as options ask
  // and returns the status of idsp_create_with_options; on failure
  // *converter holds none.
  static int32_t Create(uint32_t format, const idsp_options& options, Converter* converter) {
    if (converter == nullptr) return IDSP_E_POINTER;
    Converter made;
    const int32_t status = idsp_create_with_options(format, &options, &made.handle_);
    *converter = std::move(made);
    return status;
  }
  // The same from the first options' fields: mode (IDSP_MODE_DEINTERLACE,
  // IDSP_MODE_ADAPTIVE or 0), ceiling (IDSP_ISA_*), colour model
  // (IDSP_COLOUR_*); every other field at its default.
  static int32_t Create(uint32_t format, uint32_t mode, int32_t isaCeiling, int32_t colour,
                        Converter* converter) {
    return Create(format, Options().Mode(mode).IsaCeiling(isaCeiling).Colour(colour), converter);
  }

  // Converts one whole frame (idsp_process_image); IDSP_E_POINTER when the
  // object holds no converter.
  int32_t Process(const idsp_image& dst, const idsp_const_image& src, int32_t width,
                  int32_t height, const idsp_params& params = idsp_params{0, 0}) const {
    return idsp_process_image(handle_, &dst, &src, width, height, &params);
  }
  // Deinterlaces src.current with its neighbours and converts the result
  // (idsp_process_fields); an adaptive converter (IDSP_MODE_ADAPTIVE) only.
  int32_t ProcessFields(const idsp_image& dst, const idsp_field_source& src, int32_t width,
                        int32_t height, const idsp_params& params = idsp_params{0, 0}) const {
    return idsp_process_fields(handle_, &dst, &src, width, height, &params);
  }

  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // The class's ID and name; 0 and "" when the object holds no converter.
  uint32_t ClassId() const { return idsp_class_id(handle_); }
  const char* ClassName() const { return idsp_class_name(handle_); }
  // The C handle, still owned by this object.
  idsp_converter* get() const noexcept { return handle_; }

 private:
  idsp_converter* handle_ = nullptr;
};

}  // namespace idsp

#endif  // IDSP_IDSP_HPP
