/*
 * Finds which converter classes can be reached by trying them: each format code is created under
 * the given modes, the limiting ceilings and its colour models, and the first request to reach a
 * class is kept. The kept requests become test parameters, printed and named by the two helpers
 * here.
 */
#include "class_requests.h"

#include <ctype.h>

#include <set>

#include "core/instruction_sets.h"
#include "idsp/idsp.hpp"

namespace idsp_test {

idsp_options ClassRequest::Options(uint32_t source) const {
  return idsp::Options().Mode(mode).IsaCeiling(ceiling).Colour(colour).Source(source);
}

void PrintTo(const ClassRequest& request, std::ostream* out) {
  *out << request.code->name << " " << request.className << " mode " << request.mode
       << " colour " << request.colour;
}

std::vector<ClassRequest> EveryClassRequest(std::initializer_list<uint32_t> modes) {
  std::vector<ClassRequest> requests;
  std::set<std::string> seen;
  for (const idsp::FormatCode& code : idsp::kFormatCodes) {
    std::vector<int32_t> colours{IDSP_COLOUR_DEFAULT};
    if (idsp::IsRgb(code.output->layout)) colours.push_back(IDSP_COLOUR_BT709_LIMITED);
    for (uint32_t mode : modes) {
      for (const idsp::NamedCeiling& limit : idsp::LimitingCeilings()) {
        for (int32_t colour : colours) {
          ClassRequest request{&code, mode, static_cast<int32_t>(limit.ceiling), colour, ""};
          const idsp_options options = request.Options();
          idsp_converter* converter = nullptr;
          // A combination that cannot be created is passed over without a failure, and has no
          // converter to destroy.
          if (idsp_create_with_options(code.code, &options, &converter) != IDSP_S_OK) continue;
          request.className = idsp_class_name(converter);
          idsp_destroy(converter);
          // Mode and ceiling are left out of the key, so when two modes reach the same class, the
          // request with the mode listed first stands for both.
          if (seen.insert(std::string(code.name) + request.className + std::to_string(colour))
                  .second) {
            requests.push_back(request);
          }
        }
      }
    }
  }
  return requests;
}

std::string ClassRequestName(const ::testing::TestParamInfo<ClassRequest>& info) {
  const ClassRequest& request = info.param;
  std::string name = std::string(request.code->name) + "_" + request.className +
                     (request.mode == IDSP_MODE_DEINTERLACE ? "_deint" : "") +
                     (request.mode == IDSP_MODE_ADAPTIVE ? "_adaptive" : "") +
                     (request.colour != IDSP_COLOUR_DEFAULT ? "_bt709" : "");
  // The cast matters: isalnum is undefined for a negative char.
  for (char& c : name) c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace idsp_test
