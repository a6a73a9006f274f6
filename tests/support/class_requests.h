// The requests that reach every converter class the image API serves on this
// machine: a format code, a mode, a ceiling and a colour model each, with the
// class they make. The image API's tests run over them.
#ifndef IDSP_TESTS_CLASS_REQUESTS_H
#define IDSP_TESTS_CLASS_REQUESTS_H

#include <gtest/gtest.h>
#include <stdint.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "core/formats.h"
#include "idsp/idsp_c.h"

namespace idsp_test {

struct ClassRequest {
  const idsp::FormatCode* code;
  uint32_t mode;
  int32_t ceiling;
  int32_t colour;
  std::string className;
  // The options of the request, for a source.
  idsp_options Options(uint32_t source = IDSP_SOURCE_I420) const;
};

void PrintTo(const ClassRequest& request, std::ostream* out);

// Every class each format code is served by in the modes given, under every
// ceiling that limits this machine, once; RGB output in the default model
// and a standard one, whose kernels differ.
std::vector<ClassRequest> EveryClassRequest(std::initializer_list<uint32_t> modes);

// The code and class, and the mode and model where they are not the
// defaults: a valid test name.
std::string ClassRequestName(const ::testing::TestParamInfo<ClassRequest>& info);

}  // namespace idsp_test

#endif  // IDSP_TESTS_CLASS_REQUESTS_H
