#include "fpu_state.h"

#include <stdint.h>

namespace idsp_test {

bool MmxStateIsEmpty() {
  // The 28-byte protected-mode environment; the tag word is at byte 8.
  uint16_t environment[14];
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment) : : "memory");
  return environment[4] == 0xFFFF;
}

}  // namespace idsp_test
