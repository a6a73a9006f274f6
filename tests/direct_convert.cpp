// Converts raw I420 frames with the library's C++ surface directly, as a host
// would, and writes the output without padding (packed lines; planar frames of
// even size with a pitch of their width): the reference the command-line
// tool's output is compared with. MODEL, an IDSP_COLOUR_* value (default 0,
// the library's own model, which CIdsp::CreateInstance makes), makes the
// converter through the C interface's options for that colour model.
// Usage: direct_convert INPUT.yuv WIDTH HEIGHT FORMAT MODE LUMA_OFFSET INTERLACED OUTPUT [MODEL]
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "core/formats.h"
#include "idsp/idsp.h"
#include "idsp/idsp.hpp"

namespace {

// Bytes per pixel of the packed formats; 0 for the planar ones (and codes
// the library does not know, which it refuses).
int BytesPerPixel(uint32_t format) {
  const idsp::FormatCode* code = idsp::FindFormatCode(format);
  if (code == nullptr || idsp::IsPlanar(code->output->layout)) return 0;
  return idsp::PackedBytesPerPixel(*code->output);
}

// A converter made as a host makes it: CIdsp for the library's own model, the
// C interface for a standard one, which CIdsp cannot ask for.
class HostConverter {
 public:
  HostConverter(const HostConverter&) = delete;
  HostConverter& operator=(const HostConverter&) = delete;
  HostConverter(uint32_t format, uint32_t mode, int32_t model) {
    if (model == IDSP_COLOUR_DEFAULT) {
      if (CIdsp::CreateInstance(format, mode, &object_) != S_OK) object_ = nullptr;
      return;
    }
    const idsp_options options = idsp::Options().Mode(mode).Colour(model);
    if (idsp_create_with_options(format, &options, &handle_) != IDSP_S_OK) handle_ = nullptr;
  }
  ~HostConverter() {
    delete object_;
    idsp_destroy(handle_);
  }
  bool made() const { return object_ != nullptr || handle_ != nullptr; }
  void Process(uint8_t* dst, int32_t dstStride, const uint8_t* y, const uint8_t* u,
               const uint8_t* v, int32_t srcStride, int32_t width, int32_t height,
               const ProcParams& params) {
    if (object_ != nullptr) {
      object_->Process(dst, dstStride, y, u, v, srcStride, width, height, &params);
      return;
    }
    const idsp_params cParams{params.lumaOffset, params.interlaced};
    idsp_process(handle_, dst, dstStride, y, u, v, srcStride, width, height, &cParams);
  }

 private:
  CIdsp* object_ = nullptr;
  idsp_converter* handle_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9 && argc != 10) {
    fprintf(stderr, "usage: %s INPUT WIDTH HEIGHT FORMAT MODE LUMA_OFFSET INTERLACED OUTPUT [MODEL]\n",
            argv[0]);
    return 2;
  }
  const int width = atoi(argv[2]), height = atoi(argv[3]);
  const uint32_t format = static_cast<uint32_t>(strtoul(argv[4], nullptr, 0));
  const uint32_t mode = static_cast<uint32_t>(strtoul(argv[5], nullptr, 0));
  const ProcParams params{atoi(argv[6]), atoi(argv[7])};
  const int bytesPerPixel = BytesPerPixel(format);
  const bool planar = bytesPerPixel == 0;
  if (width <= 0 || height <= 0 || (planar && (width % 2 != 0 || height % 2 != 0))) {
    fprintf(stderr, "direct_convert: bad size (planar output needs an even one)\n");
    return 2;
  }
  const int32_t model = argc == 10 ? atoi(argv[9]) : IDSP_COLOUR_DEFAULT;
  HostConverter converter(format, mode, model);
  if (!converter.made()) {
    fprintf(stderr, "direct_convert: the factory refused 0x%08X mode %u model %d\n", format, mode,
            static_cast<int>(model));
    return 1;
  }
  FILE* in = fopen(argv[1], "rb");
  FILE* out = fopen(argv[8], "wb");
  if (in == nullptr || out == nullptr) {
    perror("direct_convert");
    return 1;
  }
  // The source with an even luma pitch and chroma at half of it; the output
  // with lines padded to whole 16-pixel runs and a spare line pair.
  const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
  const int srcStride = 2 * chromaWidth + 2;
  const int dstStride = planar ? width : (width + 15) & ~15;
  std::vector<uint8_t> y(static_cast<size_t>(srcStride) * height);
  std::vector<uint8_t> u(static_cast<size_t>(srcStride / 2) * chromaHeight);
  std::vector<uint8_t> v(u.size());
  const size_t planarBytes = static_cast<size_t>(width) * height * 3 / 2;
  std::vector<uint8_t> dst(planar ? planarBytes + 64
                                  : static_cast<size_t>(dstStride) * bytesPerPixel * (height + 2));
  const size_t lineBytes = format == idsp::kFormatYuy2 ? static_cast<size_t>(chromaWidth) * 4
                                                       : static_cast<size_t>(width) * bytesPerPixel;
  auto readRows = [&](uint8_t* plane, int pitch, int rows, int rowBytes) {
    for (int r = 0; r < rows; ++r) {
      if (fread(plane + static_cast<size_t>(r) * pitch, 1, rowBytes, in) != static_cast<size_t>(rowBytes)) return false;
    }
    return true;
  };
  while (readRows(y.data(), srcStride, height, width) &&
         readRows(u.data(), srcStride / 2, chromaHeight, chromaWidth) &&
         readRows(v.data(), srcStride / 2, chromaHeight, chromaWidth)) {
    converter.Process(dst.data(), dstStride, y.data(), u.data(), v.data(), srcStride, width, height,
                      params);
    if (planar) {
      fwrite(dst.data(), 1, planarBytes, out);
      continue;
    }
    for (int line = 0; line < height; ++line) {
      fwrite(dst.data() + static_cast<size_t>(line) * dstStride * bytesPerPixel, 1, lineBytes, out);
    }
  }
  fclose(in);
  return fclose(out) == 0 ? 0 : 1;
}
