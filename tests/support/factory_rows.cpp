/*
 * Turns a row of the converter table into what a test needs to run it: an instance, the bytes it
 * may write and a model to compare with. ModelOfRow sorts a row by output layout, then a switch on
 * its kind picks the model function. RGB models are built over ModelSamples by RgbModelOfRow, and
 * RgbModelOf adapts them to source frames. An empty function stands for a row without a model, and
 * calling one throws std::bad_function_call.
 */
#include "factory_rows.h"

#include <new>

#include "reference_planar_deint.h"
#include "reference_planar_fields.h"
#include "reference_rgb_deint.h"
#include "reference_yuy2.h"

namespace idsp_test {
namespace {

using idsp::ConverterKind;
using idsp::PixelLayout;

ReferenceModel PlanarModel(const FactoryRow& row) {
  const bool yv12 = ChromaOrderOf(*row.output) == ChromaOrder::kYv12;
  switch (row.kind) {
    case ConverterKind::kPlain: return yv12 ? &ModelYv12Copy : &ModelIyuvCopy;
    case ConverterKind::kFields: return yv12 ? &ModelYv12Fields : &ModelIyuvFields;
    case ConverterKind::kDeinterlacing:
      // Only deinterlacing splits on the instruction set here; the plain and fields models above
      // serve scalar and SIMD rows alike.
      if (IsScalar(row)) return yv12 ? &ModelYv12Deint : &ModelIyuvDeint;
      return yv12 ? &ModelYv12DeintMmx : &ModelIyuvDeintMmx;
    case ConverterKind::kAdaptive: return nullptr;
  }
  return nullptr;
}

ReferenceModel Yuy2Model(const FactoryRow& row) {
  switch (row.kind) {
    case ConverterKind::kPlain: return &ModelYuy2;
    case ConverterKind::kFields: return nullptr;
    case ConverterKind::kDeinterlacing:
      return IsScalar(row) ? &ModelYuy2DeintScalar : &ModelYuy2DeintSse;
    case ConverterKind::kAdaptive: return nullptr;
  }
  return nullptr;
}

ReferenceModel RgbModelOf(const FactoryRow& row) {
  const RgbSamplesModel model = RgbModelOfRow(row);
  // This test has to come before the wrapping: a lambda around an empty model would itself be
  // non-empty and would hide that the row has no model.
  if (!model) return nullptr;
  return [model](uint8_t* dst, const FrameCase& frame, const SourceFrame& source) {
    model(dst, frame, SamplesOf(source));
  };
}

// Only letters, digits and underscores, as test names need.
std::string Identifier(const char* text) {
  std::string identifier;
  for (const char* c = text; *c != '\0'; ++c) {
    // Other characters are dropped, not replaced, so "A-1 b" becomes "A1b", and texts that differ
    // only in such characters give the same identifier.
    const bool keep = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') ||
                      (*c >= '0' && *c <= '9') || *c == '_';
    if (keep) identifier += *c;
  }
  return identifier;
}

}  // namespace

std::vector<const FactoryRow*> RowsWhere(const std::function<bool(const FactoryRow&)>& keep) {
  std::vector<const FactoryRow*> rows;
  for (const FactoryRow& row : idsp::FactoryRows()) {
    if (keep(row)) rows.push_back(&row);
  }
  return rows;
}

Features FeaturesUpTo(uint32_t isa) {
  Features features;
  // The rank is the number of leading table entries to merge: rank 0 leaves all flags zero, rank 2
  // merges entries 0 and 1.
  const int32_t rank = idsp::IsaRank(isa);
  for (int32_t i = 0; i < rank; ++i) {
    const idsp::CpuidBits& bits = idsp::kInstructionSets[i].cpuid;
    features.featureFlags |= bits.edx;
    features.ecxFlags |= bits.ecx;
    features.leaf7Flags |= bits.leaf7Ebx;
  }
  return features;
}

idsp::IsaCeiling CeilingAt(uint32_t isa) {
  const int32_t rank = idsp::IsaRank(isa);
  // Ranks count from 1 and entries from 0, so rank 1 reads entry 0; rank 0 has no entry and would
  // index -1.
  return rank == 0 ? idsp::IsaCeiling::kScalar : idsp::kInstructionSets[rank - 1].ceiling;
}

std::unique_ptr<CIdsp> MakeRowConverter(const FactoryRow& row) {
  // The storage has the size of the row's own class, construct builds the object in it, and the
  // returned pointer owns the result.
  return std::unique_ptr<CIdsp>(row.converter.construct(::operator new(row.converter.size)));
}

std::unique_ptr<CIdsp> MakeRowConverter(const FactoryRow& row, idsp::ColourModel model) {
  CIdspConverter* converter = row.converter.construct(::operator new(row.converter.size));
  converter->UseColourModel(idsp::CoefficientsOf(model));
  return std::unique_ptr<CIdsp>(converter);
}

bool MachineRuns(const FactoryRow& row) { return MachineHas(FeaturesUpTo(row.requiredIsa)); }

ExtentOf ExtentOfRow(const FactoryRow& row) {
  if (WritesPlanar(row)) {
    return row.kind == idsp::ConverterKind::kDeinterlacing ? &PlanarDeintExtent : &PlanarCopyExtent;
  }
  if (WritesYuy2(row)) return &Yuy2Extent;
  // The size is copied out so that the returned function keeps no reference to the row.
  const int32_t bytesPerPixel = idsp::PackedBytesPerPixel(*row.output);
  return [bytesPerPixel](const FrameCase& frame) { return RgbExtent(frame, bytesPerPixel); };
}

RgbSamplesModel RgbModelOfRow(const FactoryRow& row) {
  // Dereferenced before the kind is looked at, so the row must have an RGB output. The returned
  // models keep this reference, so the layout must outlive them.
  const idsp::RgbLayout& layout = *row.output->rgb;
  switch (row.kind) {
    case ConverterKind::kPlain: {
      const RgbArithmetic arithmetic =
          IsScalar(row) ? RgbArithmetic::kRounded : RgbArithmetic::kFloored;
      return [&layout, arithmetic](uint8_t* dst, const FrameCase& frame,
                                   const ModelSamples& source) {
        ModelRgbFrame(dst, frame, source, layout, arithmetic);
      };
    }
    case ConverterKind::kFields: return nullptr;
    case ConverterKind::kDeinterlacing: {
      const DeintVariant variant = IsScalar(row) ? DeintVariant::kScalar : DeintVariant::kSimd;
      return [&layout, variant](uint8_t* dst, const FrameCase& frame,
                                const ModelSamples& source) {
        ModelRgbDeintFrame(dst, frame, source, layout, variant);
      };
    }
    case ConverterKind::kAdaptive: return nullptr;
  }
  return nullptr;
}

std::vector<uint8_t> ModelRgbOfRow(const FactoryRow& row, const ModelSamples& samples,
                                   int32_t lumaOffset, bool interlaced) {
  // Both strides equal the width, which makes output lines adjacent; the samples bring their own
  // pitches and siting.
  const FrameCase frame{samples.width, samples.height, samples.width,
                        samples.width, lumaOffset,     interlaced ? 1 : 0};
  // The cast comes first so that the whole product is computed in size_t; 3 x 2 pixels of 3 bytes
  // take 18 bytes.
  std::vector<uint8_t> out(
      static_cast<size_t>(samples.width) * samples.height * row.output->rgb->bytesPerPixel, 0);
  RgbModelOfRow(row)(out.data(), frame, samples);
  return out;
}

ReferenceModel ModelOfRow(const FactoryRow& row) {
  if (WritesPlanar(row)) return PlanarModel(row);
  if (WritesYuy2(row)) return Yuy2Model(row);
  if (WritesRgb(row)) return RgbModelOf(row);
  return nullptr;
}

ChromaOrder ChromaOrderOf(const idsp::FormatDescriptor& output) {
  if (output.layout == PixelLayout::kPlanarYvu) return ChromaOrder::kYv12;
  // ADD_FAILURE marks the test as failed but does not return, so a non-planar output still yields
  // kIyuv.
  if (output.layout != PixelLayout::kPlanarYuv) ADD_FAILURE() << output.name << " is not planar";
  return ChromaOrder::kIyuv;
}

std::string RowName(const FactoryRow& row) {
  std::string name = row.converter.name;
  for (const FactoryRow& other : idsp::FactoryRows()) {
    // Rows are told apart by address, so row must be the table's own element: a copy would meet
    // its original under the same name and get the suffix.
    if (&other != &row && name == other.converter.name) {
      return name + "_" + Identifier(row.output->name);
    }
  }
  return name;
}

std::string RowTestName(const ::testing::TestParamInfo<const FactoryRow*>& info) {
  return RowName(*info.param);
}

}  // namespace idsp_test
