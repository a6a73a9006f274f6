// Whether the MMX state was emptied: after EMMS every x87 register is tagged
// empty; any MMX instruction leaves them tagged valid.
#ifndef IDSP_TESTS_FPU_STATE_H
#define IDSP_TESTS_FPU_STATE_H

namespace idsp_test {

bool MmxStateIsEmpty();

}  // namespace idsp_test

#endif  // IDSP_TESTS_FPU_STATE_H
