// A C++ host: converts a 4x2 frame to YV12 with the installed library.
#include <idsp/idsp.h>
#include <stdio.h>

int main() {
  const uint8_t y[8] = {1, 2, 3, 4, 5, 6, 7, 8}, u[2] = {50, 51}, v[2] = {200, 201};
  uint8_t out[12] = {};
  CIdsp* converter = nullptr;
  if (CIdsp::CreateInstance(idsp::kFormatYv12, 0, &converter) != S_OK || converter == nullptr) return 1;
  const ProcParams params{10, 0};
  converter->Process(out, 4, y, u, v, 4, 4, 2, &params);
  const bool ok = out[0] == 11 && out[7] == 18 && out[8] == 200 && out[9] == 201 && out[10] == 50;
  printf("consumer_cpp: class 0x%08X, %s\n", converter->GetClassID(), ok ? "ok" : "wrong output");
  delete converter;
  return ok ? 0 : 1;
}
