/*
 * Makes seeded planar samples, lays them out as planar, interleaved or packed sources, resamples
 * their chroma by plain arithmetic, and runs a converter through the image API. A test can feed
 * the image from SourceImageOf to ConvertThroughImageApi, and pass the same samples, resampled
 * where needed, through SamplesOf to a reference model. The random draws come in a fixed order, so
 * a seed and a size reproduce the same bytes.
 */
#include "source_frames.h"

#include <random>

#include "core/formats.h"

namespace idsp_test {

// Hands over the vectors' own data pointers, so samples must outlive the result and its planes
// must not be resized meanwhile. Without padding, each plane's pitch is its width.
ModelSamples SamplesOf(const PlanarSamples& samples) {
  return ModelSamples{samples.width,    samples.height,           samples.siting,
                      samples.y.data(), samples.width,            samples.u.data(),
                      samples.v.data(), samples.ChromaColumns()};
}

PlanarSamples RandomSamples(int32_t width, int32_t height, idsp::ChromaSiting siting,
                            uint32_t seed) {
  std::mt19937 random(seed);
  PlanarSamples samples{width, height, siting, {}, {}, {}};
  samples.y.resize(static_cast<size_t>(width) * height);
  const size_t chroma = static_cast<size_t>(samples.ChromaColumns()) * samples.ChromaRowCount();
  samples.u.resize(chroma);
  samples.v.resize(chroma);
  // One generator fills Y, then U, then V, keeping the low byte of each draw; changing this order
  // changes the frame that a seed stands for.
  for (std::vector<uint8_t>* plane : {&samples.y, &samples.u, &samples.v}) {
    for (uint8_t& sample : *plane) sample = static_cast<uint8_t>(random());
  }
  return samples;
}

Image SourceImageOf(const idsp::SourceDescriptor& source, const PlanarSamples& samples,
                    const PitchLayout& layout, uint32_t seed) {
  std::mt19937 random(seed);
  const int32_t width = samples.width;
  const int32_t height = samples.height;
  const int32_t columns = samples.ChromaColumns();
  const int32_t rows = samples.ChromaRowCount();
  Image image;
  // The returned reference points into image.planes and may dangle once another plane is added, so
  // each case below fills a plane before it adds the next.
  const auto addPlane = [&](int32_t rowBytes, int32_t planeRows) -> Plane& {
    const int32_t index = static_cast<int32_t>(image.planes.size());
    image.planes.emplace_back(rowBytes, planeRows, layout.sourcePitch(index, rowBytes));
    Plane& plane = image.planes.back();
    // The whole buffer is randomised first and the samples are written over it, which leaves
    // random bytes wherever no sample goes.
    for (size_t i = 0; i < plane.buffer().size(); ++i) {
      plane.buffer().data()[i] = static_cast<uint8_t>(random());
    }
    return plane;
  };
  // from holds its rows without gaps, rowBytes apart, while the plane's lines follow the layout's
  // pitch.
  const auto copyPlane = [&](Plane& plane, const std::vector<uint8_t>& from, int32_t rowBytes) {
    for (int32_t row = 0; row < plane.rows(); ++row) {
      for (int32_t x = 0; x < rowBytes; ++x) plane.Line(row)[x] = from[row * rowBytes + x];
    }
  };
  switch (source.load) {
    case idsp::SampleLoad::kPlanar: {
      copyPlane(addPlane(width, height), samples.y, width);
      copyPlane(addPlane(columns, rows), samples.u, columns);
      copyPlane(addPlane(columns, rows), samples.v, columns);
      break;
    }
    case idsp::SampleLoad::kInterleavedUv:
    case idsp::SampleLoad::kInterleavedVu: {
      copyPlane(addPlane(width, height), samples.y, width);
      Plane& pairs = addPlane(2 * columns, rows);
      const bool uFirst = source.load == idsp::SampleLoad::kInterleavedUv;
      for (int32_t row = 0; row < rows; ++row) {
        for (int32_t x = 0; x < columns; ++x) {
          const uint8_t u = samples.u[row * columns + x];
          const uint8_t v = samples.v[row * columns + x];
          pairs.Line(row)[2 * x] = uFirst ? u : v;
          pairs.Line(row)[2 * x + 1] = uFirst ? v : u;
        }
      }
      break;
    }
    case idsp::SampleLoad::kPackedYuyv:
    case idsp::SampleLoad::kPackedUyvy: {
      // Reads one chroma row per line and one chroma sample per pixel pair, so the samples must be
      // 4:2:2 here. An odd width still gets a whole last pair: width 5 has 3 pairs, 12 bytes.
      Plane& packed = addPlane(4 * columns, height);
      const bool lumaFirst = source.load == idsp::SampleLoad::kPackedYuyv;
      for (int32_t line = 0; line < height; ++line) {
        for (int32_t pair = 0; pair < columns; ++pair) {
          uint8_t* bytes = packed.Line(line) + 4 * pair;
          const int32_t x = 2 * pair;
          bytes[lumaFirst ? 0 : 1] = samples.y[line * width + x];
          if (x + 1 < width) bytes[lumaFirst ? 2 : 3] = samples.y[line * width + x + 1];
          bytes[lumaFirst ? 1 : 0] = samples.u[line * columns + pair];
          bytes[lumaFirst ? 3 : 2] = samples.v[line * columns + pair];
        }
      }
      break;
    }
  }
  return image;
}

// Expects 4:4:4 or 4:2:2 samples, since it reads chroma rows by luma line number.
PlanarSamples ResampledTo420(const PlanarSamples& samples, bool fieldWise) {
  PlanarSamples out{samples.width, samples.height, idsp::ChromaSiting::k420, samples.y, {}, {}};
  const int32_t columns = out.ChromaColumns();
  const int32_t rows = out.ChromaRowCount();
  out.u.resize(static_cast<size_t>(columns) * rows);
  out.v.resize(out.u.size());
  // U and V exist only as non-const accessors; in is read and never written.
  PlanarSamples& in = const_cast<PlanarSamples&>(samples);
  const bool full = samples.siting == idsp::ChromaSiting::k444;
  for (int32_t row = 0; row < rows; ++row) {
    // Field-wise, output rows 0, 1, 2, 3 start at source rows 0, 1, 4, 5 and pair them with 2, 3,
    // 6, 7, so even rows stay in one field and odd rows in the other. Otherwise row n averages
    // source rows 2n and 2n + 1.
    const int32_t first = fieldWise ? 2 * row - (row & 1) : 2 * row;
    const int32_t next = first + (fieldWise ? 2 : 1);
    // At the bottom the second row may not exist, and the first then counts alone: with 5 rows,
    // frame-wise output row 2 is source row 4.
    const bool twoRows = next < samples.height;
    for (int32_t x = 0; x < columns; ++x) {
      for (int32_t plane = 0; plane < 2; ++plane) {
        const auto at = [&](int32_t r, int32_t c) {
          return static_cast<int32_t>(plane == 0 ? in.U(r, c) : in.V(r, c));
        };
        int32_t sum = 0, count = 0;
        for (int32_t r : {first, next}) {
          if (r != first && !twoRows) continue;
          const int32_t left = full ? 2 * x : x;
          const bool twoColumns = full && left + 1 < samples.width;
          sum += at(r, left) + (twoColumns ? at(r, left + 1) : 0);
          count += twoColumns ? 2 : 1;
        }
        // The count is 1, 2 or 4, and the sum is rounded once, halves up: 1, 1, 2, 2 gives (6 + 2)
        // / 4 = 2. Averaging in two rounded steps could give another value.
        const uint8_t value = static_cast<uint8_t>((sum + count / 2) / count);
        (plane == 0 ? out.U(row, x) : out.V(row, x)) = value;
      }
    }
  }
  return out;
}

// Expects 4:4:4 samples, since it reads a chroma sample for every pixel; rows are kept one to one.
PlanarSamples ResampledTo422(const PlanarSamples& samples) {
  PlanarSamples out{samples.width, samples.height, idsp::ChromaSiting::k422, samples.y, {}, {}};
  const int32_t columns = out.ChromaColumns();
  out.u.resize(static_cast<size_t>(columns) * samples.height);
  out.v.resize(out.u.size());
  PlanarSamples& in = const_cast<PlanarSamples&>(samples);
  for (int32_t row = 0; row < samples.height; ++row) {
    for (int32_t x = 0; x < columns; ++x) {
      // An odd width leaves the last column without a partner, and its sample is copied.
      const bool two = 2 * x + 1 < samples.width;
      out.U(row, x) = static_cast<uint8_t>(
          two ? (in.U(row, 2 * x) + in.U(row, 2 * x + 1) + 1) >> 1 : in.U(row, 2 * x));
      out.V(row, x) = static_cast<uint8_t>(
          two ? (in.V(row, 2 * x) + in.V(row, 2 * x + 1) + 1) >> 1 : in.V(row, 2 * x));
    }
  }
  return out;
}

const idsp::SourceDescriptor& PlanarSourceOf(idsp::ChromaSiting siting) {
  switch (siting) {
    case idsp::ChromaSiting::k420: return idsp::kI420Source;
    case idsp::ChromaSiting::k422: return idsp::kI422Source;
    case idsp::ChromaSiting::k444: return idsp::kI444Source;
  }
  // Reached only by a value outside the three sitings.
  return idsp::kI420Source;
}

ConvertedImage ConvertThroughImageApi(uint32_t format, const idsp_options& options,
                                      const idsp_const_image& src, int32_t width, int32_t height,
                                      const idsp_params& params, const PitchLayout& layout,
                                      uint8_t fill) {
  idsp_converter* converter = nullptr;
  ConvertedImage result{idsp_create_with_options(format, &options, &converter), {}, false};
  // When creation fails there is no converter to run: the lines stay empty and paddingHeld stays
  // false.
  if (result.status != IDSP_S_OK) return result;
  const idsp::FormatDescriptor& output = *idsp::FindFormatCode(format)->output;
  Image dst = DestinationImage(output, width, height, layout);
  // Fills lines and padding alike, so a byte that the conversion does not write still shows fill
  // in the result.
  for (Plane& plane : dst.planes) plane.Fill(fill);
  const idsp_image writable = dst.Writable();
  result.status = idsp_process_image(converter, &writable, &src, width, height, &params);
  idsp_destroy(converter);
  // Taken whatever the status, so a caller must check status before it trusts the lines.
  result.lines = dst.Lines();
  result.paddingHeld = true;
  for (const Plane& plane : dst.planes) result.paddingHeld &= plane.PaddingHolds(fill);
  return result;
}

}  // namespace idsp_test
