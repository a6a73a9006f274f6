#include "convert.h"

#include <string.h>

#include "core/factory.h"
#include "core/instruction_sets.h"
#include "cpu/cpu_info.h"

namespace idsp_tool {

int32_t Converter::Create(const OutputFormat& format, bool deinterlace, int32_t isaCeiling,
                          bool flip, idsp::ColourModel model) {
  idsp::ReleaseInstance(&converter_);
  className_ = "";
  format_ = &format;
  flip_ = flip && format.layout != Layout::kPlanar;
  if (!idsp::IsIsaCeiling(isaCeiling)) return IDSP_E_INVALIDARG;
  const idsp::IsaCeiling ceiling = static_cast<idsp::IsaCeiling>(isaCeiling);
  const uint32_t mode = deinterlace ? IDSP_MODE_DEINTERLACE : 0;
  idsp::CpuInfo cpu;
  idsp::DetectCpu(&cpu);
  const int32_t status = idsp::CreateConverter(format.code, mode, cpu, ceiling, model, &converter_);
  if (status == IDSP_S_OK) {
    className_ = idsp::ChooseConverterClass(format.code, mode, idsp::UsableIsa(cpu, ceiling))->name;
  }
  const uint32_t id = status == IDSP_S_OK ? classId() : 0;
  // The factory makes field-separating classes by format alone, whatever the mode.
  walk_ = format.fieldsSeparated ? PlanarWalk::kFields
          : id == idsp::kClassYv12Deint || id == idsp::kClassIyuvDeint ? PlanarWalk::kDeinterlace
                                                                       : PlanarWalk::kCopy;
  leavesFourthByte_ = status == IDSP_S_OK && format.layout == Layout::kRgb &&
                      format.bitsPerPixel == 32 && LeavesFourthByte();
  return status;
}

// Whether a 2x1 conversion into buffers of two different fills leaves the
// fourth byte of a pixel as it was.
bool Converter::LeavesFourthByte() const {
  const uint8_t luma[2] = {0, 0}, chroma[1] = {128};
  uint8_t first[8], second[8];
  memset(first, 0x00, sizeof first);
  memset(second, 0xFF, sizeof second);
  const idsp_params params{0, 0};
  Process(first, 2, luma, chroma, chroma, 2, 2, 1, params);
  Process(second, 2, luma, chroma, chroma, 2, 2, 1, params);
  return first[3] != second[3];
}

int32_t Converter::Process(uint8_t* dst, int32_t dstStride, const uint8_t* y, const uint8_t* u,
                           const uint8_t* v, int32_t srcStride, int width, int height,
                           const idsp_params& params) const {
  const ProcParams procParams{params.luma_offset, params.interlaced};
  return converter_->Process(dst, dstStride, y, u, v, srcStride, width, height, &procParams);
}

int32_t Converter::Convert(const Frame& frame, const idsp_params& params,
                           OutputFrame* output) const {
  output->Prepare(*format_, walk_, frame.width(), frame.height(), flip_);
  const int32_t status = Process(output->destination(), output->stride(), frame.Y(), frame.U(),
                                 frame.V(), frame.pitch(), frame.width(), frame.height(), params);
  if (status != IDSP_S_OK) return status;
  // A fourth byte of 0, as the SIMD classes write it.
  if (leavesFourthByte_) output->ClearFourthBytes();
  if (format_->layout == Layout::kPlanar) return CompletePlanar(frame, params, output);
  if (format_->layout == Layout::kYuy2 && frame.width() % 2 != 0) {
    return CompleteYuy2(frame, params, output);
  }
  return status;
}

// The planar converters write chroma (width / 2) x (height / 2); the
// field-separating ones only the first 2 x (height / 4) chroma rows and
// 2 x (height / 2) luma lines (none below 4 and 2 lines). What they leave is
// taken from the source, unblended where the converter deinterlaces.
int32_t Converter::CompletePlanar(const Frame& frame, const idsp_params& params,
                               OutputFrame* output) const {
  const int width = frame.width(), height = frame.height();
  const int chromaWidth = frame.chromaWidth(), chromaRows = frame.chromaHeight();
  const bool oddWidth = width % 2 != 0;
  // Source rows of the output rows the converter wrote, and the first row it left.
  const bool fields = walk_ == PlanarWalk::kFields;
  const int fieldRows = fields ? height / 4 : chromaRows;  // rows per field
  const int writtenRows = fields ? 2 * (height / 4) : height / 2;
  auto sourceRow = [&](int row) {
    return fields && row < writtenRows ? (row < fieldRows ? 2 * row : 2 * (row - fieldRows) + 1)
                                       : row;
  };
  for (int plane = 1; plane <= 2; ++plane) {
    // The plane right after luma holds V in a V-first format.
    const bool isV = (plane == 1) == format_->vBeforeU;
    for (int row = 0; row < chromaRows; ++row) {
      const uint8_t* source = isV ? frame.V(sourceRow(row)) : frame.U(sourceRow(row));
      uint8_t* out = output->Row(plane, row);
      if (row >= writtenRows) {
        memcpy(out, source, static_cast<size_t>(chromaWidth));
      } else if (oddWidth) {
        out[chromaWidth - 1] = source[chromaWidth - 1];
      }
    }
  }
  if (!fields || height % 2 == 0) return IDSP_S_OK;
  // The luma line of an odd height (and of a single line) gets the brightness
  // offset exactly as the converter gives it to every other line: the
  // converter itself brightens it, as a frame of two copies of the line, which
  // has no chroma rows.
  const int last = height - 1;
  const size_t pitch = static_cast<size_t>(frame.pitch());
  uint8_t* twoLines = output->Scratch(6 * pitch);  // the source, then the output
  memcpy(twoLines, frame.Y(last), width);
  memcpy(twoLines + pitch, frame.Y(last), width);
  uint8_t* converted = twoLines + 2 * pitch;
  const int32_t status = Process(converted, frame.pitch(), twoLines, frame.U(), frame.V(),
                                 frame.pitch(), width, 2, params);
  memcpy(output->Row(0, last), converted, width);
  return status;
}

// At an odd width the YUY2 converters write only the luma and U of the last
// pixel pair. Its second luma repeats the first, and its V is the V of that
// column: converting the column alone with U and V exchanged gives it where
// U goes, with the converter's own choice of chroma row for every line.
int32_t Converter::CompleteYuy2(const Frame& frame, const idsp_params& params,
                             OutputFrame* output) const {
  const int height = frame.height(), pair = frame.chromaWidth() - 1;
  uint8_t* column = output->Scratch(4 * static_cast<size_t>(height));
  const int32_t status = Process(column, 2, frame.Y() + 2 * pair, frame.V() + pair,
                                 frame.U() + pair, frame.pitch(), 1, height, params);
  for (int y = 0; y < height; ++y) {
    uint8_t* bytes = output->PictureLine(y) + 4 * pair;
    bytes[2] = bytes[0];
    bytes[3] = column[4 * y + 1];
  }
  return status;
}

std::string DescribeRequest(const OutputFormat& format, bool deinterlace) {
  return std::string(format.name) + " (" + CodeText(format.code) + ")" +
         (deinterlace ? " with deinterlacing" : "");
}

}  // namespace idsp_tool
