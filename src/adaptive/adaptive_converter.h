// The motion-adaptive deinterlacing converters: the field-band kernel of an
// instruction set (adaptive/adaptive_rows.h) fused with the plain converter
// of the output format. A frame is deinterlaced a band of lines at a time
// into a small planar buffer at the source's chroma siting, and each band is
// converted by the plain converter while it is still in the cache, so the
// output is exactly that of the plain converter on the whole deinterlaced
// frame, in one pass. Where the plain converter takes a coarser siting than
// the source's, the band's chroma is cut down to it first by the load step's
// rules (source/source_load.h), as the plain converter's own frames would be.
// Planar output is the deinterlaced frame itself, its luma brightened, which
// the kernel then writes straight into the destination; 4:2:2 and 4:4:4
// chroma goes through the band buffer, cut down to 4:2:0 rows.
#ifndef IDSP_ADAPTIVE_ADAPTIVE_CONVERTER_H
#define IDSP_ADAPTIVE_ADAPTIVE_CONVERTER_H

#include <stdint.h>

#include "adaptive/adaptive_rows.h"
#include "core/converter.h"
#include "core/formats.h"
#include "core/frame.h"
#include "image/whole_frame.h"
#include "source/source_load.h"

namespace idsp {

// Besides the frame a call converts (its current frame): its neighbours, the
// field order and the field whose time the output frame has.
struct FieldChoice {
  const FieldPlanes* previous;  // null at a stream's start
  const FieldPlanes* next;      // null at a stream's end
  bool topFieldFirst;
  int32_t field;  // 0 or 1
};

// What the frame calls (Process, ConvertImage) deinterlace: the frame alone,
// top field first, at its first field's time.
inline constexpr FieldChoice kLoneFrame{nullptr, nullptr, true, 0};

// Where CIdsp::Process of the plain converters of output puts its frame:
// planar chroma planes after the luma plane, packed pixels at dstStride
// pixels.
OutputLayout ProcessLayoutOf(const FormatDescriptor& output);

class AdaptiveConverter : public CIdspConverter {
 public:
  AdaptiveConverter(const AdaptiveConverter&) = delete;
  AdaptiveConverter& operator=(const AdaptiveConverter&) = delete;
  ~AdaptiveConverter() override;

  // CIdsp's frame contract for kLoneFrame: what the plain converter's
  // Process writes for the deinterlaced frame, in its destination layout.
  // The frame is taken as interlaced whatever params say, and the
  // deinterlaced frame is progressive. Returns 0, or E_OUTOFMEMORY with
  // nothing written when the band buffer cannot be allocated.
  int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY, const uint8_t* srcU,
                  const uint8_t* srcV, int32_t srcStride, int32_t width, int32_t height,
                  const ProcParams* params) override;
  int32_t ConvertImage(const Frame& frame) override;

  // The image API: frame.y, u and v the current frame, deinterlaced with
  // choice's neighbours, and written as ConvertWholeFrame writes it with the
  // plain converter (every sample, odd sizes completed from the deinterlaced
  // frame). frame.interlaced is not read. The same returns as Process.
  int32_t ConvertFields(const Frame& frame, const FieldChoice& choice) const;

  // Takes over the plain converter of the output format, which the factory
  // makes for the same ceiling and colour model, and the load step's row
  // kernels of the same instruction sets, which cut the deinterlaced chroma
  // down to what the output takes; once, before the object is handed out.
  void Adopt(CIdspConverter* plainConverter, const ImageConverter& plainImage,
             const SourceLoadKernels& loadKernels);
  // The plain converter, with what the image API knows of its output.
  const ImageConverter& Plain() const { return plain; }

 protected:
  AdaptiveConverter(FieldBandKernel bandKernel, uint32_t adaptiveClassId);

 private:
  template <class ConvertBand>
  int32_t Walk(const Frame& frame, const FieldChoice& choice, ConvertBand convertBand) const;
  void DeinterlaceInto(const Frame& frame, const FieldChoice& choice) const;
  int32_t DeinterlaceAndCut(const Frame& frame, const FieldChoice& choice) const;
  // The siting the plain converter takes of a progressive frame at siting.
  ChromaSiting PlainSitingOf(ChromaSiting siting) const;

  FieldBandKernel kernel;
  ImageConverter plain{};  // owns plain.converter
  const SourceLoadKernels* cutKernels = &kScalarSourceLoad;
};

// A class of one output and kernel (core/class_list.h makes them); its class
// ID is ClassIdOf(output, kAdaptive).
template <FieldBandKernel kKernel, uint32_t kClassId>
class AdaptiveConverterWith : public AdaptiveConverter {
 public:
  AdaptiveConverterWith() : AdaptiveConverter(kKernel, kClassId) {}
};

}  // namespace idsp

#endif  // IDSP_ADAPTIVE_ADAPTIVE_CONVERTER_H
