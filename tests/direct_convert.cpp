// Converts raw I420 frames with the library's C++ surface directly, as a host
// would, and writes the output without padding (packed lines; planar frames of
// even size with a pitch of their width): the reference the command-line
// tool's output is compared with. MODEL, an IDSP_COLOUR_* value (default 0),
// makes the converter through the library's factory for that colour model,
// which CIdsp::CreateInstance does for the default one.
// Usage: direct_convert INPUT.yuv WIDTH HEIGHT FORMAT MODE LUMA_OFFSET INTERLACED OUTPUT [MODEL]
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "core/colour_model.h"
#include "core/factory.h"
#include "cpu/cpu_info.h"
#include "idsp/idsp.h"

namespace {

// Bytes per pixel of the packed formats; 0 for the planar ones.
int BytesPerPixel(uint32_t format) {
  switch (format) {
    case idsp::kFormatYuy2: return 2;
    case idsp::kFormatRgb32: return 4;
    case idsp::kFormatRgb24: return 3;
    case idsp::kFormatRgb565:
    case idsp::kFormatRgb555: return 2;
    default: return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 9 && argc != 10) {
    fprintf(stderr, "usage: %s INPUT WIDTH HEIGHT FORMAT MODE LUMA_OFFSET INTERLACED OUTPUT [MODEL]\n", argv[0]);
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
  idsp::CpuInfo cpu;
  const auto model = static_cast<idsp::ColourModel>(argc == 10 ? atoi(argv[9]) : 0);
  CIdsp* converter = nullptr;
  const int32_t created =
      model == idsp::ColourModel::kDefault
          ? CIdsp::CreateInstance(format, mode, &converter)
          : idsp::CreateConverter(format, mode, *idsp::DetectCpu(&cpu), idsp::IsaCeiling::kAuto,
                                  model, &converter);
  if (created != S_OK || converter == nullptr) {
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
    converter->Process(dst.data(), dstStride, y.data(), u.data(), v.data(), srcStride, width, height,
                       &params);
    if (planar) {
      fwrite(dst.data(), 1, planarBytes, out);
      continue;
    }
    for (int line = 0; line < height; ++line) {
      fwrite(dst.data() + static_cast<size_t>(line) * dstStride * bytesPerPixel, 1, lineBytes, out);
    }
  }
  delete converter;
  fclose(in);
  return fclose(out) == 0 ? 0 : 1;
}
