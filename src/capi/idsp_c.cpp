#include "idsp/idsp_c.h"

#include <stdlib.h>
#include <string.h>

#include <new>

#include "core/factory.h"
#include "cpu/cpu_info.h"
#include "idsp/idsp.h"

struct idsp_converter {
  CIdsp* converter;
  const char* className;
};

namespace idsp {
namespace {

// The C ceilings are the factory's, value for value.
static_assert(IDSP_ISA_AUTO == static_cast<int32_t>(IsaCeiling::kAuto) &&
                  IDSP_ISA_SCALAR == static_cast<int32_t>(IsaCeiling::kScalar) &&
                  IDSP_ISA_MMX == static_cast<int32_t>(IsaCeiling::kMmx) &&
                  IDSP_ISA_SSE == static_cast<int32_t>(IsaCeiling::kSse) &&
                  IDSP_ISA_SSE2 == static_cast<int32_t>(IsaCeiling::kSse2) &&
                  IDSP_ISA_AVX2 == static_cast<int32_t>(IsaCeiling::kAvx2) &&
                  IDSP_ISA_SSSE3 == static_cast<int32_t>(IsaCeiling::kSsse3),
              "IDSP_ISA_* and IsaCeiling disagree");
static_assert(IDSP_COLOUR_DEFAULT == static_cast<int32_t>(ColourModel::kDefault) &&
                  IDSP_COLOUR_BT601_LIMITED == static_cast<int32_t>(ColourModel::kBt601Limited) &&
                  IDSP_COLOUR_BT601_FULL == static_cast<int32_t>(ColourModel::kBt601Full) &&
                  IDSP_COLOUR_BT709_LIMITED == static_cast<int32_t>(ColourModel::kBt709Limited) &&
                  IDSP_COLOUR_BT709_FULL == static_cast<int32_t>(ColourModel::kBt709Full) &&
                  IDSP_COLOUR_BT2020_LIMITED == static_cast<int32_t>(ColourModel::kBt2020Limited) &&
                  IDSP_COLOUR_BT2020_FULL == static_cast<int32_t>(ColourModel::kBt2020Full),
              "IDSP_COLOUR_* and ColourModel disagree");

bool LineFits(int32_t stride, int32_t width) {
  return llabs(static_cast<long long>(stride)) >= width;
}

}  // namespace

}  // namespace idsp

extern "C" {

int32_t IDSP_C_CALL idsp_create(uint32_t format, uint32_t mode, int32_t isa_ceiling,
                                idsp_converter** converter) {
  if (converter == nullptr) return IDSP_E_POINTER;
  *converter = nullptr;
  if (!idsp::IsIsaCeiling(isa_ceiling)) return IDSP_E_INVALIDARG;
  const idsp::IsaCeiling ceiling = static_cast<idsp::IsaCeiling>(isa_ceiling);
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  const idsp::ConverterClass* chosen =
      idsp::ChooseConverterClass(format, mode, idsp::UsableIsa(cpu, ceiling));
  if (chosen == nullptr) return IDSP_E_INVALIDARG;
  idsp_converter* handle = new (std::nothrow) idsp_converter{nullptr, chosen->name};
  if (handle == nullptr) return IDSP_E_OUTOFMEMORY;
  const int32_t result = idsp::CreateConverter(format, mode, cpu, ceiling, &handle->converter);
  if (result != IDSP_S_OK) {
    delete handle;
    return result;
  }
  *converter = handle;
  return IDSP_S_OK;
}

int32_t IDSP_C_CALL idsp_process(idsp_converter* converter, uint8_t* dst, int32_t dst_stride,
                                 const uint8_t* src_y, const uint8_t* src_u,
                                 const uint8_t* src_v, int32_t src_stride, int32_t width,
                                 int32_t height, const idsp_params* params) {
  if (converter == nullptr || dst == nullptr || src_y == nullptr || src_u == nullptr ||
      src_v == nullptr || params == nullptr) {
    return IDSP_E_POINTER;
  }
  if (width < 0 || height < 0 || !idsp::LineFits(dst_stride, width) ||
      !idsp::LineFits(src_stride, width)) {
    return IDSP_E_INVALIDARG;
  }
  const ProcParams procParams{params->luma_offset, params->interlaced};
  return converter->converter->Process(dst, dst_stride, src_y, src_u, src_v, src_stride, width,
                                       height, &procParams);
}

uint32_t IDSP_C_CALL idsp_class_id(const idsp_converter* converter) {
  return converter != nullptr ? converter->converter->GetClassID() : 0;
}

const char* IDSP_C_CALL idsp_class_name(const idsp_converter* converter) {
  return converter != nullptr ? converter->className : "";
}

void IDSP_C_CALL idsp_destroy(idsp_converter* converter) {
  if (converter == nullptr) return;
  delete converter->converter;
  delete converter;
}

int32_t IDSP_C_CALL idsp_get_cpu_info(idsp_cpu_info* info) {
  if (info == nullptr) return IDSP_E_POINTER;
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  memset(info, 0, sizeof *info);
  info->vendor = cpu.vendor;
  memcpy(info->vendor_string, cpu.vendorString, sizeof info->vendor_string);
  memcpy(info->brand_string, cpu.brandString, sizeof info->brand_string);
  info->signature = cpu.signature;
  info->feature_flags = cpu.featureFlags;
  info->feature_flags_ecx = cpu.featureFlagsEcx;
  info->ext_feature_flags = cpu.extFeatureFlags;
  info->has_mmx = (cpu.featureFlags & idsp::kFeatureMmx) != 0;
  info->has_sse = (cpu.featureFlags & idsp::kFeatureSse) != 0;
  info->has_sse2 = (cpu.featureFlags & idsp::kFeatureSse2) != 0;
  info->has_avx2 = (idsp::UsableIsa(cpu) & idsp::kIsaAvx2) != 0;
  info->has_ssse3 = (idsp::UsableIsa(cpu) & idsp::kIsaSsse3) != 0;
  return IDSP_S_OK;
}

const char* IDSP_C_CALL idsp_version(void) { return IDSP_VERSION_STRING; }

}  // extern "C"
