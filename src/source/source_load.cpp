#include "source/source_load.h"

#include <stdint.h>

#include <new>

#include "core/instruction_sets.h"

namespace idsp {
namespace {

void DeinterleaveScalar(const uint8_t* pairs, uint8_t* first, uint8_t* second, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    first[i] = pairs[2 * i];
    second[i] = pairs[2 * i + 1];
  }
}

// A packed line whose pair holds Y0 at lumaByte, Y1 two bytes on, U and V at
// chromaByte and two bytes on.
template <int kLumaByte, int kChromaByte>
void UnpackScalar(const uint8_t* line, uint8_t* y, uint8_t* u, uint8_t* v, int32_t width) {
  for (int32_t x = 0; x < width; x += 2) {
    const uint8_t* pair = line + 2 * x;
    y[x] = pair[kLumaByte];
    if (x + 1 < width) y[x + 1] = pair[kLumaByte + 2];
    u[x >> 1] = pair[kChromaByte];
    v[x >> 1] = pair[kChromaByte + 2];
  }
}

void AverageRowsScalar(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t count) {
  for (int32_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>((a[i] + b[i] + 1) >> 1);
}

void AverageQuadsScalar(const uint8_t* a, const uint8_t* b, uint8_t* out, int32_t width) {
  for (int32_t x = 0; x + 1 < width; x += 2) {
    out[x >> 1] = static_cast<uint8_t>((a[x] + a[x + 1] + b[x] + b[x + 1] + 2) >> 2);
  }
  if (width % 2 != 0) out[width >> 1] = static_cast<uint8_t>((a[width - 1] + b[width - 1] + 1) >> 1);
}

void AveragePairsScalar(const uint8_t* a, uint8_t* out, int32_t width) {
  for (int32_t x = 0; x + 1 < width; x += 2) {
    out[x >> 1] = static_cast<uint8_t>((a[x] + a[x + 1] + 1) >> 1);
  }
  if (width % 2 != 0) out[width >> 1] = a[width - 1];
}

// Rows of the load step's own planes start on cache lines.
constexpr ptrdiff_t kRowAlignment = 64;

ptrdiff_t AlignedPitch(int32_t rowBytes) {
  return (static_cast<ptrdiff_t>(rowBytes) + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// The planes the load step writes, carved from one allocation.
class Storage {
 public:
  // Reserves a plane of rows x rowBytes; its plane comes from Place.
  void Reserve(int32_t rowBytes, int32_t rows) {
    bytes_ += static_cast<int64_t>(AlignedPitch(rowBytes)) * rows;
  }
  // Takes the bytes from *owner where it holds *capacity of them already.
  // False, with nothing allocated, where they cannot be had, or where they
  // would not fit a pointer difference (a 32-bit process asked for a
  // 65536 x 65536 frame's rows).
  bool Allocate(std::unique_ptr<uint8_t[]>* owner, size_t* capacity) {
    if (bytes_ > static_cast<int64_t>(PTRDIFF_MAX) - kRowAlignment) return false;
    const size_t needed = static_cast<size_t>(bytes_ + kRowAlignment);
    if (*owner == nullptr || *capacity < needed) {
      owner->reset(new (std::nothrow) uint8_t[needed]);
      *capacity = *owner != nullptr ? needed : 0;
    }
    if (*owner == nullptr) return false;
    const uintptr_t start = reinterpret_cast<uintptr_t>(owner->get());
    next_ = owner->get() + (kRowAlignment - start % kRowAlignment) % kRowAlignment;
    return true;
  }
  SourcePlane Place(int32_t rowBytes, int32_t rows, uint8_t** data) {
    const ptrdiff_t pitch = AlignedPitch(rowBytes);
    *data = next_;
    next_ += pitch * rows;
    return {*data, pitch};
  }

 private:
  int64_t bytes_ = 0;
  uint8_t* next_ = nullptr;
};

// A plane the load step writes: its shape, and where it went.
struct OwnPlane {
  int32_t rowBytes = 0;
  int32_t rows = 0;
  uint8_t* data = nullptr;
  ptrdiff_t pitch = 0;
  uint8_t* Line(int32_t row) const { return data + pitch * row; }
  SourcePlane Plane() const { return {data, pitch}; }
};

// The source rows a 4:2:0 row covers: first and, where there is one,
// second (else second is first).
struct CoveredRows {
  int32_t first, second;
};

CoveredRows RowsCoveredBy(int32_t row, int32_t height, bool fieldWise) {
  const int32_t first = fieldWise ? 2 * row - (row & 1) : 2 * row;
  const int32_t second = first + (fieldWise ? 2 : 1);
  return {first, second < height ? second : first};
}

}  // namespace

const SourceLoadKernels kScalarSourceLoad{&DeinterleaveScalar,  &UnpackScalar<0, 1>,
                                          &UnpackScalar<1, 0>,  &AverageRowsScalar,
                                          &AverageQuadsScalar,  &AveragePairsScalar};

const SourceLoadSet kSourceLoadSets[2] = {{kIsaSse2, &kSse2SourceLoad},
                                           {kIsaAvx2, &kAvx2SourceLoad}};

const SourceLoadKernels& SourceLoadKernelsFor(uint32_t usableIsa) {
  const SourceLoadKernels* chosen = &kScalarSourceLoad;
  int32_t chosenRank = 0;
  for (const SourceLoadSet& entry : kSourceLoadSets) {
    if ((entry.set & usableIsa) != entry.set || IsaRank(entry.set) <= chosenRank) continue;
    chosen = entry.kernels;
    chosenRank = IsaRank(entry.set);
  }
  return *chosen;
}

bool LoadWritesRows(const SourceDescriptor& source, LoadTarget target) {
  return !IsPlanarSource(source) || target.siting != source.siting;
}

SourceImage LinesFrom(const SourceDescriptor& source, const SourceImage& image,
                      int32_t firstLine) {
  SourceImage lines = image;
  const int32_t chromaRow = ChromaRows(source.siting, firstLine);
  for (int32_t plane = 0; plane < source.planeCount; ++plane) {
    const bool luma = plane == 0;
    lines.plane[plane].data += (luma ? firstLine : chromaRow) * image.plane[plane].pitch;
  }
  return lines;
}

bool LoadSource(const SourceLoadKernels& kernels, const SourceDescriptor& source,
                const SourceImage& image, int32_t width, int32_t height, LoadTarget target,
                LoadedSource* loaded, const LoadInto& into) {
  const ChromaSiting native = source.siting;
  const bool planar = IsPlanarSource(source);
  const bool packed = IsPackedSource(source);
  const bool resamples = target.siting != native;
  loaded->y = image.plane[0];
  loaded->u = image.plane[1];
  loaded->v = image.plane[2];
  loaded->siting = target.siting;
  if (!LoadWritesRows(source, target)) return true;

  // The rows at the source's siting (unpacked where it is not planar), then
  // at the target's.
  const int32_t nativeColumns = ChromaColumns(native, width);
  const int32_t nativeRows = ChromaRows(native, height);
  OwnPlane luma, nativeU, nativeV, targetU, targetV;
  Storage storage;
  // A plane of the load's that goes to storage unless into gives it a place.
  const auto reserve = [&storage](OwnPlane* plane, int32_t rowBytes, int32_t rows,
                                  const DestinationPlane& placed) {
    *plane = {rowBytes, rows, placed.data, placed.pitch};
    if (placed.data == nullptr) storage.Reserve(rowBytes, rows);
  };
  const DestinationPlane none{nullptr, 0};
  // The rows at the source's siting are the last ones unless resampled.
  const DestinationPlane& nativeUInto = resamples ? none : into.u;
  const DestinationPlane& nativeVInto = resamples ? none : into.v;
  if (packed) reserve(&luma, width, height, into.y);
  if (!planar) {
    reserve(&nativeU, nativeColumns, nativeRows, nativeUInto);
    reserve(&nativeV, nativeColumns, nativeRows, nativeVInto);
  }
  if (resamples) {
    const int32_t columns = ChromaColumns(target.siting, width);
    const int32_t rows = ChromaRows(target.siting, height);
    reserve(&targetU, columns, rows, into.u);
    reserve(&targetV, columns, rows, into.v);
  }
  if (!storage.Allocate(&loaded->storage, &loaded->capacity)) return false;
  for (OwnPlane* plane : {&luma, &nativeU, &nativeV, &targetU, &targetV}) {
    if (plane->data != nullptr || (plane->rowBytes == 0 && plane->rows == 0)) continue;
    plane->pitch = storage.Place(plane->rowBytes, plane->rows, &plane->data).pitch;
  }

  SourcePlane u = image.plane[1], v = image.plane[2];
  if (!planar) {
    if (packed) {
      const auto unpack =
          source.load == SampleLoad::kPackedYuyv ? kernels.unpackYuyv : kernels.unpackUyvy;
      for (int32_t line = 0; line < height; ++line) {
        unpack(LineOf(image.plane[0], line), luma.Line(line), nativeU.Line(line),
               nativeV.Line(line), width);
      }
      loaded->y = luma.Plane();
    } else {
      const bool uFirst = source.load == SampleLoad::kInterleavedUv;
      for (int32_t row = 0; row < nativeRows; ++row) {
        kernels.deinterleave(LineOf(image.plane[1], row),
                             uFirst ? nativeU.Line(row) : nativeV.Line(row),
                             uFirst ? nativeV.Line(row) : nativeU.Line(row), nativeColumns);
      }
    }
    u = nativeU.Plane();
    v = nativeV.Plane();
  }
  if (!resamples) {
    loaded->u = u;
    loaded->v = v;
    return true;
  }

  for (int32_t row = 0; row < targetU.rows; ++row) {
    const CoveredRows rows = target.siting == ChromaSiting::k420
                                 ? RowsCoveredBy(row, height, target.fieldWise)
                                 : CoveredRows{row, row};
    for (int32_t plane = 0; plane < 2; ++plane) {
      const SourcePlane& in = plane == 0 ? u : v;
      uint8_t* out = (plane == 0 ? targetU : targetV).Line(row);
      const uint8_t* a = LineOf(in, rows.first);
      const uint8_t* b = LineOf(in, rows.second);
      if (native == ChromaSiting::k422) {
        kernels.averageRows(a, b, out, targetU.rowBytes);
      } else if (target.siting == ChromaSiting::k420) {
        kernels.averageQuads(a, b, out, width);
      } else {
        kernels.averagePairs(a, out, width);
      }
    }
  }
  loaded->u = targetU.Plane();
  loaded->v = targetV.Plane();
  return true;
}

}  // namespace idsp
