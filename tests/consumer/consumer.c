/* A C host: converts a 4x2 frame to IYUV with the installed library. */
#include <idsp/idsp_c.h>
#include <stdio.h>

int main(void) {
  const uint8_t y[8] = {1, 2, 3, 4, 5, 6, 7, 8}, u[2] = {50, 51}, v[2] = {200, 201};
  uint8_t out[12] = {0};
  const idsp_params params = {0, 0};
  idsp_converter* converter = NULL;
  int ok;
  if (idsp_create(IDSP_FORMAT_IYUV, 0, IDSP_ISA_AUTO, &converter) != IDSP_S_OK) return 1;
  /* The planes sit back to back at the destination stride of 4: luma fills bytes 0-7, U follows at
     8-9 and V at 10-11, twelve bytes in all. out[8] and out[10] therefore catch swapped chroma
     planes. */
  ok = idsp_process(converter, out, 4, y, u, v, 4, 4, 2, &params) == IDSP_S_OK && out[0] == 1 &&
       out[8] == 50 && out[10] == 200;
  printf("consumer_c: idsp %s, %s (class 0x%08X), %s\n", idsp_version(), idsp_class_name(converter),
         (unsigned)idsp_class_id(converter), ok ? "ok" : "wrong output");
  idsp_destroy(converter);
  return ok ? 0 : 1;
}
