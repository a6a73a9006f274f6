#include "idsp/idsp_c.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include <new>

#include "adaptive/adaptive_converter.h"
#include "core/converter.h"
#include "core/factory.h"
#include "cpu/cpu_info.h"
#include "idsp/idsp.h"
#include "image/whole_frame.h"

struct idsp_converter {
  CIdsp* converter;
  const char* className;
  // For an adaptive converter, its plain converter's.
  idsp::ImageConverter image;
  idsp::AdaptiveConverter* adaptive;  // null for every other kind
  // The row kernels of the load step for the instruction sets the converter
  // may use.
  const idsp::SourceLoadKernels* load;
};

namespace idsp {
namespace {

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

// The converter of a request, with what the image calls need to know of it.
int32_t CreateHandle(uint32_t format, ConverterKind kind, int32_t isaCeiling, ColourModel model,
                     const SourceDescriptor& source, idsp_converter** converter) {
  *converter = nullptr;
  if (!IsIsaCeiling(isaCeiling)) return IDSP_E_INVALIDARG;
  const IsaCeiling ceiling = static_cast<IsaCeiling>(isaCeiling);
  CpuInfo cpu;
  DetectCpu(&cpu);
  const ConverterClass* chosen =
      ChooseConverterClassOfKind(format, kind, UsableIsa(cpu, ceiling));
  if (chosen == nullptr) return IDSP_E_INVALIDARG;
  idsp_converter* handle = new (std::nothrow)
      idsp_converter{nullptr, chosen->name, {}, nullptr, &SourceLoadKernelsFor(UsableIsa(cpu, ceiling))};
  if (handle == nullptr) return IDSP_E_OUTOFMEMORY;
  const int32_t result =
      CreateConverterOfKind(format, kind, cpu, ceiling, model, &handle->converter);
  if (result != IDSP_S_OK) {
    delete handle;
    return result;
  }
  CIdspConverter* made = static_cast<CIdspConverter*>(handle->converter);
  if (kind == ConverterKind::kAdaptive) {
    handle->adaptive = static_cast<AdaptiveConverter*>(made);
    handle->image = handle->adaptive->Plain();
    // It reads the lines around every line it writes.
    handle->image.worksInPlace = false;
  } else {
    handle->image = DescribeImageConverter(made, format, kind);
  }
  handle->image.source = &source;
  LoadTarget target;
  if (!LoadTargetOf(handle->image, handle->adaptive != nullptr, source.siting, false, &target) ||
      !LoadTargetOf(handle->image, handle->adaptive != nullptr, source.siting, true, &target)) {
    delete handle->converter;
    delete handle;
    return IDSP_E_INVALIDARG;
  }
  *converter = handle;
  return IDSP_S_OK;
}

// The kind the options' mode asks for; false for a mode they do not know.
bool OptionsKind(const FormatCode& code, uint32_t mode, ConverterKind* kind) {
  switch (mode) {
    case 0:
    case IDSP_MODE_DEINTERLACE: *kind = KindOf(code, mode); return true;
    case IDSP_MODE_ADAPTIVE: *kind = ConverterKind::kAdaptive; return true;
  }
  return false;
}

// The first version of idsp_options ended with colour; hosts built with it
// pass 16 bytes.
constexpr uint32_t kFirstOptionsSize = offsetof(idsp_options, source);
static_assert(kFirstOptionsSize == 16, "the first version's fields moved");

// Reads the options a host gives into *read: the bytes its size covers, and
// the defaults (0) of the fields past them, which an older host does not
// have (nothing beyond its size is read). False for a size shorter than the
// first version, or for a later version asking for anything this library
// does not know (a byte past its fields that is not zero).
bool ReadOptions(const idsp_options* given, idsp_options* read) {
  const uint32_t size = given->size;
  if (size < kFirstOptionsSize) return false;
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(given);
  for (uint32_t at = sizeof(idsp_options); at < size; ++at) {
    if (bytes[at] != 0) return false;
  }
  *read = idsp_options{};
  memcpy(read, given, size < sizeof(idsp_options) ? size : sizeof(idsp_options));
  return true;
}

// Whether the dither and threads are ones this library builds: only their
// defaults so far.
bool BuildsDitherAndThreads(const idsp_options& options) {
  return options.dither == IDSP_DITHER_NONE && options.threads == IDSP_THREADS_CALLER;
}

FieldPlanes PlanesOf(const idsp_const_image& image) {
  return {{image.data[0], image.pitch[0]},
          {image.data[1], image.pitch[1]},
          {image.data[2], image.pitch[2]}};
}

// The frame of an image call: source planes Y, U, V; planar destination
// planes in the format's order, packed output in the first plane.
Frame DescribeImage(const FormatDescriptor& output, const idsp_image& dst,
                    const idsp_const_image& src, int32_t width, int32_t height,
                    const idsp_params& params) {
  const bool vFirst = output.layout == PixelLayout::kPlanarYvu;
  const bool planar = IsPlanar(output.layout);
  const auto destination = [&](int32_t plane) {
    return planar ? DestinationPlane{dst.data[plane], dst.pitch[plane]}
                  : DestinationPlane{nullptr, 0};
  };
  return Frame{{src.data[0], src.pitch[0]},
               {src.data[1], src.pitch[1]},
               {src.data[2], src.pitch[2]},
               {dst.data[0], dst.pitch[0]},
               destination(vFirst ? 2 : 1),
               destination(vFirst ? 1 : 2),
               width,
               height,
               planar ? 1 : PackedBytesPerPixel(output),
               params.luma_offset,
               params.interlaced != 0};
}

// Whether a neighbour, when there is one, holds a frame of width x height.
bool IsReadableNeighbour(const SourceDescriptor& source, const idsp_const_image* neighbour,
                         int32_t width, int32_t height) {
  if (neighbour == nullptr) return true;
  const FieldPlanes planes = PlanesOf(*neighbour);
  return IsReadableSource(source, planes.y, planes.u, planes.v, width, height);
}

// What the converter takes of its source for a frame whose params say
// interlaced.
LoadTarget TargetOf(const idsp_converter& converter, bool interlaced) {
  LoadTarget target;
  LoadTargetOf(converter.image, converter.adaptive != nullptr, converter.image.source->siting,
               interlaced, &target);
  return target;
}

SourceImage SourceImageOf(const idsp_const_image& image) {
  return {{{image.data[0], image.pitch[0]},
           {image.data[1], image.pitch[1]},
           {image.data[2], image.pitch[2]}}};
}

// A source image of the converter's source loaded as planar planes for its
// converter; false when the load step cannot allocate its rows.
bool Load(const idsp_converter& converter, const idsp_const_image& image, int32_t width,
          int32_t height, bool interlaced, LoadedSource* loaded) {
  return LoadSource(*converter.load, *converter.image.source, SourceImageOf(image), width, height,
                    TargetOf(converter, interlaced), loaded);
}

// The planes of a loaded source.
FieldPlanes PlanesOf(const LoadedSource& loaded) { return {loaded.y, loaded.u, loaded.v}; }

// A frame described from the caller's planes, its source planes now the
// loaded ones.
void UseLoaded(const LoadedSource& loaded, Frame* frame) {
  frame->y = loaded.y;
  frame->u = loaded.u;
  frame->v = loaded.v;
  frame->siting = loaded.siting;
}

// Lines a plain converter converts from the rows of one load: few enough that
// the loaded rows stay in the cache between the load and the conversion; a
// multiple of 4, so that every band's chroma rows and fields start where
// they do in the whole frame.
constexpr int32_t kBandLines = 32;

// A plain converter's frame whose source the load step rewrites, loaded and
// converted a band of lines at a time: each line of the plain kinds depends
// only on its own source lines and chroma rows, so the bands give the whole
// frame's bytes. False when the rows cannot be allocated (nothing written).
bool ConvertInBands(const idsp_converter& converter, const idsp_const_image& src,
                    const Frame& frame, bool interlaced) {
  const ImageConverter& image = converter.image;
  const SourceImage planes = SourceImageOf(src);
  const LoadTarget target = TargetOf(converter, interlaced);
  const bool planarOutput = IsPlanar(image.output->layout);
  // A plain planar copy of 4:2:0 takes the loaded samples as they are: the
  // load step writes them into the destination, and the copy leaves them
  // there (brightening luma in place).
  const bool intoDestination = planarOutput && target.siting == ChromaSiting::k420;
  // Where every loaded row goes to the destination (nothing is staged: all
  // but the packed sources' 4:2:2 rows) there is nothing to keep in the
  // cache, and the whole frame is one band.
  const int32_t bandLines =
      intoDestination && !IsPackedSource(*image.source) ? frame.height : kBandLines;
  LoadedSource loaded;
  for (int32_t first = 0;; first += bandLines) {
    const int32_t lines = frame.height - first < bandLines ? frame.height - first : bandLines;
    Frame band = frame;
    band.height = lines;
    band.luma.data += first * frame.luma.pitch;
    if (planarOutput) {
      band.uDestination.data += (first / 2) * frame.uDestination.pitch;
      band.vDestination.data += (first / 2) * frame.vDestination.pitch;
    }
    const LoadInto into = intoDestination
                              ? LoadInto{band.luma, band.uDestination, band.vDestination}
                              : LoadInto{};
    if (!LoadSource(*converter.load, *image.source, LinesFrom(*image.source, planes, first),
                    frame.width, lines, target, &loaded, into)) {
      return false;
    }
    UseLoaded(loaded, &band);
    ConvertWholeFrame(image, band);
    if (first + lines >= frame.height) return true;
  }
}


// The Y, U and V planes of the neighbours there are, into planes; their count.
int32_t NeighbourPlanes(const idsp_field_source& source, SourcePlane* planes) {
  int32_t count = 0;
  for (const idsp_const_image* neighbour : {source.previous, source.next}) {
    if (neighbour == nullptr) continue;
    for (int32_t plane = 0; plane < 3; ++plane) {
      planes[count++] = {neighbour->data[plane], neighbour->pitch[plane]};
    }
  }
  return count;
}

int32_t StatusOf(int32_t converterStatus) {
  return converterStatus == E_OUTOFMEMORY ? IDSP_E_OUTOFMEMORY : IDSP_S_OK;
}

}  // namespace

}  // namespace idsp

extern "C" {

int32_t IDSP_C_CALL idsp_create(uint32_t format, uint32_t mode, int32_t isa_ceiling,
                                idsp_converter** converter) {
  if (converter == nullptr) return IDSP_E_POINTER;
  // An unknown code has no row of any kind.
  const idsp::FormatCode* code = idsp::FindFormatCode(format);
  const idsp::ConverterKind kind =
      code != nullptr ? idsp::KindOf(*code, mode) : idsp::ConverterKind::kPlain;
  return idsp::CreateHandle(format, kind, isa_ceiling, idsp::ColourModel::kDefault,
                            idsp::kI420Source, converter);
}

int32_t IDSP_C_CALL idsp_create_with_options(uint32_t format, const idsp_options* options,
                                             idsp_converter** converter) {
  if (converter == nullptr) return IDSP_E_POINTER;
  *converter = nullptr;
  if (options == nullptr) return IDSP_E_POINTER;
  idsp_options read;
  if (!idsp::ReadOptions(options, &read) || !idsp::BuildsDitherAndThreads(read)) {
    return IDSP_E_INVALIDARG;
  }
  const idsp::SourceDescriptor* source = idsp::FindSource(read.source);
  if (source == nullptr) return IDSP_E_INVALIDARG;
  const idsp::FormatCode* code = idsp::FindFormatCode(format);
  idsp::ConverterKind kind;
  if (code == nullptr || !idsp::OptionsKind(*code, read.mode, &kind)) return IDSP_E_INVALIDARG;
  return idsp::CreateHandle(format, kind, read.isa_ceiling,
                            static_cast<idsp::ColourModel>(read.colour), *source, converter);
}

int32_t IDSP_C_CALL idsp_process_image(idsp_converter* converter, const idsp_image* dst,
                                       const idsp_const_image* src, int32_t width,
                                       int32_t height, const idsp_params* params) {
  if (converter == nullptr || dst == nullptr || src == nullptr || params == nullptr) {
    return IDSP_E_POINTER;
  }
  const idsp::ImageConverter& image = converter->image;
  idsp::Frame frame = idsp::DescribeImage(*image.output, *dst, *src, width, height, *params);
  if (!idsp::IsConvertibleImage(image, frame) ||
      idsp::WritesOverItsInput(image, frame, nullptr, 0)) {
    return IDSP_E_INVALIDARG;
  }
  const bool interlaced = params->interlaced != 0;
  const bool plain = converter->adaptive == nullptr && image.kind == idsp::ConverterKind::kPlain;
  if (plain && idsp::LoadWritesRows(*image.source, idsp::TargetOf(*converter, interlaced))) {
    return idsp::ConvertInBands(*converter, *src, frame, interlaced) ? IDSP_S_OK
                                                                      : IDSP_E_OUTOFMEMORY;
  }
  idsp::LoadedSource loaded;
  if (!idsp::Load(*converter, *src, width, height, interlaced, &loaded)) {
    return IDSP_E_OUTOFMEMORY;
  }
  idsp::UseLoaded(loaded, &frame);
  if (converter->adaptive != nullptr) {
    return idsp::StatusOf(converter->adaptive->ConvertFields(frame, idsp::kLoneFrame));
  }
  idsp::ConvertWholeFrame(image, frame);
  return IDSP_S_OK;
}

int32_t IDSP_C_CALL idsp_process_fields(idsp_converter* converter, const idsp_image* dst,
                                        const idsp_field_source* src, int32_t width,
                                        int32_t height, const idsp_params* params) {
  if (converter == nullptr || dst == nullptr || src == nullptr || src->current == nullptr ||
      params == nullptr) {
    return IDSP_E_POINTER;
  }
  const bool knownOrder = src->field_order == IDSP_FIELD_ORDER_TOP_FIRST ||
                          src->field_order == IDSP_FIELD_ORDER_BOTTOM_FIRST;
  if (converter->adaptive == nullptr || !knownOrder || (src->field != 0 && src->field != 1)) {
    return IDSP_E_INVALIDARG;
  }
  const idsp::ImageConverter& image = converter->image;
  idsp::Frame frame =
      idsp::DescribeImage(*image.output, *dst, *src->current, width, height, *params);
  if (!idsp::IsConvertibleImage(image, frame) ||
      !idsp::IsReadableNeighbour(*image.source, src->previous, width, height) ||
      !idsp::IsReadableNeighbour(*image.source, src->next, width, height)) {
    return IDSP_E_INVALIDARG;
  }
  idsp::SourcePlane neighbours[6];
  if (idsp::WritesOverItsInput(image, frame, neighbours, idsp::NeighbourPlanes(*src, neighbours))) {
    return IDSP_E_INVALIDARG;
  }
  // Every frame the deinterlacer reads, loaded; the chroma rows of each
  // alternate between the fields.
  idsp::LoadedSource loaded[3];
  const idsp_const_image* frames[3] = {src->current, src->previous, src->next};
  for (int32_t at = 0; at < 3; ++at) {
    if (frames[at] != nullptr &&
        !idsp::Load(*converter, *frames[at], width, height, true, &loaded[at])) {
      return IDSP_E_OUTOFMEMORY;
    }
  }
  idsp::UseLoaded(loaded[0], &frame);
  const idsp::FieldPlanes previous =
      src->previous != nullptr ? idsp::PlanesOf(loaded[1]) : idsp::FieldPlanes{};
  const idsp::FieldPlanes next =
      src->next != nullptr ? idsp::PlanesOf(loaded[2]) : idsp::FieldPlanes{};
  const idsp::FieldChoice choice{src->previous != nullptr ? &previous : nullptr,
                                 src->next != nullptr ? &next : nullptr,
                                 src->field_order == IDSP_FIELD_ORDER_TOP_FIRST, src->field};
  return idsp::StatusOf(converter->adaptive->ConvertFields(frame, choice));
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
  // Its chroma pitch is implied: planar 4:2:0 only.
  if (converter->image.source != &idsp::kI420Source) return IDSP_E_INVALIDARG;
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
  const uint32_t usable = idsp::UsableIsa(cpu);
  for (const idsp::InstructionSet& set : idsp::kInstructionSets) {
    info->*set.usableField = (usable & set.bit) != 0;
  }
  return IDSP_S_OK;
}

const char* IDSP_C_CALL idsp_version(void) { return IDSP_VERSION_STRING; }

}  // extern "C"
