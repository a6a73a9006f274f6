// A C++ host of the image API: converts a 3x1 frame, packed tightly, to YUY2
// through the header-only wrapper.
#include <idsp/idsp.hpp>
#include <stdio.h>

int main() {
  const uint8_t y[3] = {10, 20, 30}, u[2] = {100, 101}, v[2] = {200, 201};
  uint8_t out[8] = {};
  idsp::Converter converter;
  if (idsp::Converter::Create(IDSP_FORMAT_YUY2, idsp::Options().IsaCeiling(IDSP_ISA_AUTO),
                              &converter) != IDSP_S_OK) {
    return 1;
  }
  const idsp_const_image src{{y, u, v}, {3, 2, 2}};
  const idsp_image dst{{out, nullptr, nullptr}, {8, 0, 0}};
  // The last pixel pair is whole: its second luma repeats the first.
  const bool ok = converter.Process(dst, src, 3, 1) == IDSP_S_OK && out[0] == 10 &&
                  out[1] == 100 && out[3] == 200 && out[4] == 30 && out[5] == 101 &&
                  out[6] == 30 && out[7] == 201;
  printf("consumer_wrapper: %s, %s\n", converter.ClassName(), ok ? "ok" : "wrong output");
  return ok ? 0 : 1;
}
