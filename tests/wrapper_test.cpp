// The C++ wrapper (idsp/idsp.hpp) as a host uses it: only the public headers
// and the shared library.
#include <gtest/gtest.h>
#include <string.h>

#include <utility>
#include <vector>

#include "idsp/idsp.hpp"

namespace {

// A 3x3 frame packed tightly.
struct SmallFrame {
  // Five to nine samples a plane are enough here: chroma covers 2x2 luma samples and rounds up, so
  // a 3x3 frame has (3 + 1) / 2 = 2 chroma samples a line on 2 lines, 4 bytes in each of u and v.
  uint8_t y[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  uint8_t u[4] = {60, 61, 62, 63};
  uint8_t v[4] = {190, 191, 192, 193};
  // The image points into this object, so the frame has to outlive each use of it. The second list
  // holds the bytes per line of the three planes.
  idsp_const_image Image() const { return {{y, u, v}, {3, 2, 2}}; }
};

// Makes one converter through the wrapper and one through the C calls with the same arguments,
// then compares their class and the bytes they write.
TEST(Wrapper, ConvertsAsTheCCallsDo) {
  const SmallFrame frame;
  idsp::Converter converter;
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_RGB24, IDSP_MODE_DEINTERLACE, IDSP_ISA_AUTO,
                                    IDSP_COLOUR_DEFAULT, &converter),
            IDSP_S_OK);
  ASSERT_TRUE(converter);
  idsp_converter* direct = nullptr;
  ASSERT_EQ(idsp_create(IDSP_FORMAT_RGB24, IDSP_MODE_DEINTERLACE, IDSP_ISA_AUTO, &direct),
            IDSP_S_OK);
  EXPECT_STREQ(converter.ClassName(), idsp_class_name(direct));
  EXPECT_EQ(converter.ClassId(), idsp_class_id(direct));

  // A line of RGB24 is 3 pixels of 3 bytes, 9 in all, and 3 lines make 27. The lines have no
  // padding, so the comparison below covers converted bytes alone.
  uint8_t wrapped[27], called[27];
  const idsp_image wrappedImage{{wrapped, nullptr, nullptr}, {9, 0, 0}};
  const idsp_image calledImage{{called, nullptr, nullptr}, {9, 0, 0}};
  const idsp_const_image src = frame.Image();
  // Both values differ from 0, so that parameters lost on the way through the wrapper can show in
  // the bytes.
  const idsp_params params{12, 1};
  EXPECT_EQ(converter.Process(wrappedImage, src, 3, 3, params), IDSP_S_OK);
  EXPECT_EQ(idsp_process_image(direct, &calledImage, &src, 3, 3, &params), IDSP_S_OK);
  EXPECT_EQ(0, memcmp(wrapped, called, sizeof wrapped));
  // This handle came straight from the C call and belongs to the test; the wrapper object gives up
  // its own.
  idsp_destroy(direct);
}

// ProcessFields is idsp_process_fields; an adaptive converter's Process is
// its frame alone, top field first, field 0.
TEST(Wrapper, DeinterlacesFieldsAsTheCCallDoes) {
  const SmallFrame current, next;
  idsp::Converter converter;
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_YUY2, IDSP_MODE_ADAPTIVE, IDSP_ISA_AUTO,
                                    IDSP_COLOUR_DEFAULT, &converter),
            IDSP_S_OK);
  const idsp_const_image currentImage = current.Image(), nextImage = next.Image();
  const idsp_params params{-9, 0};
  // A pixel pair takes 4 bytes, and 3 pixels round up to 2 pairs, so a line is 8 bytes and the
  // frame 24.
  uint8_t wrapped[24], called[24], alone[24], lone[24];  // 3 lines of 2 pixel pairs
  const auto image = [](uint8_t* out) { return idsp_image{{out, nullptr, nullptr}, {8, 0, 0}}; };
  // The previous frame is missing on purpose. The struct holds pointers to the two images, which
  // therefore stay alive as locals for both calls.
  const idsp_field_source fields{nullptr, &currentImage, &nextImage,
                                 IDSP_FIELD_ORDER_BOTTOM_FIRST, 1};
  EXPECT_EQ(converter.ProcessFields(image(wrapped), fields, 3, 3, params), IDSP_S_OK);
  const idsp_image calledImage = image(called);
  // Uses the handle inside the same wrapper object, so the two results can differ only by the path
  // the call takes.
  EXPECT_EQ(idsp_process_fields(converter.get(), &calledImage, &fields, 3, 3, &params),
            IDSP_S_OK);
  EXPECT_EQ(0, memcmp(wrapped, called, sizeof wrapped));
  // Spells out what Process is expected to fill in by itself: no neighbours on either side, top
  // field first, field 0.
  const idsp_field_source noNeighbours{nullptr, &currentImage, nullptr,
                                       IDSP_FIELD_ORDER_TOP_FIRST, 0};
  EXPECT_EQ(converter.ProcessFields(image(alone), noNeighbours, 3, 3, params), IDSP_S_OK);
  EXPECT_EQ(converter.Process(image(lone), currentImage, 3, 3, params), IDSP_S_OK);
  EXPECT_EQ(0, memcmp(alone, lone, sizeof alone));

  // Mode 0 makes a converter that takes no fields. It answers with an invalid argument, while an
  // object that holds no converter answers with a pointer error, so a host can tell the two apart.
  idsp::Converter plain;
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_YUY2, 0, IDSP_ISA_AUTO, IDSP_COLOUR_DEFAULT,
                                    &plain),
            IDSP_S_OK);
  EXPECT_EQ(plain.ProcessFields(image(wrapped), fields, 3, 3, params), IDSP_E_INVALIDARG);
  EXPECT_EQ(idsp::Converter().ProcessFields(image(wrapped), fields, 3, 3, params),
            IDSP_E_POINTER);
}

TEST(Wrapper, OwnsOneConverterAndMovesIt) {
  idsp::Converter first;
  // The scalar ceiling keeps the choice of class independent of the processor, which lets the test
  // name the class below.
  const idsp_options options = idsp::Options().IsaCeiling(IDSP_ISA_SCALAR);
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_YV12, options, &first), IDSP_S_OK);
  // Kept before the moves, so that each new owner can be checked to hold this very handle and not
  // another converter.
  idsp_converter* const handle = first.get();
  idsp::Converter second(std::move(first));
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), handle);
  EXPECT_STREQ(second.ClassName(), "CYv12Converter");
  idsp::Converter third;
  third = std::move(second);
  EXPECT_EQ(third.get(), handle);
  EXPECT_FALSE(second);

  // An empty object converts nothing and names no class.
  const SmallFrame frame;
  // One buffer for the three planes: 9 luma bytes, then 4 and 4 chroma bytes, starting at offsets
  // 0, 9 and 13.
  uint8_t out[9 + 4 + 4];
  const idsp_image dst{{out, out + 9, out + 13}, {3, 2, 2}};
  EXPECT_EQ(second.Process(dst, frame.Image(), 3, 3), IDSP_E_POINTER);
  EXPECT_EQ(second.ClassId(), 0u);
  EXPECT_STREQ(second.ClassName(), "");

  // The YV12 planes in their own order: Y, V, U.
  EXPECT_EQ(third.Process(dst, frame.Image(), 3, 3), IDSP_S_OK);
  // Process was called without parameters, and with those defaults the samples come through
  // unchanged, so plain comparisons with the source planes are enough.
  EXPECT_EQ(0, memcmp(out, frame.y, 9));
  EXPECT_EQ(0, memcmp(out + 9, frame.v, 4));
  EXPECT_EQ(0, memcmp(out + 13, frame.u, 4));
}

// Each setter writes its own field alone: the others keep their defaults (0)
// and size is this header's, so a host that sets nothing asks for what the
// first options did.
TEST(WrapperOptions, EachSetterWritesItsOwnField) {
  idsp_options defaults{};
  defaults.size = sizeof(idsp_options);
  // Takes a pointer to a member and a value, and returns a copy of the defaults with that one
  // field changed; the defaults themselves stay as they are for the next row.
  const auto with = [&defaults](auto field, auto value) {
    idsp_options expected = defaults;
    expected.*field = value;
    return expected;
  };
  // Built by hand because the helper above changes one field only. The chained row calls its
  // setters in another order than these assignments, so the order must not matter.
  idsp_options chained = defaults;
  chained.mode = IDSP_MODE_DEINTERLACE;
  chained.isa_ceiling = IDSP_ISA_MMX;
  chained.colour = IDSP_COLOUR_BT2020_FULL;
  const struct {
    const char* what;
    idsp_options set;
    idsp_options expected;
  } cases[] = {
      {"nothing", idsp::Options(), defaults},
      {"mode", idsp::Options().Mode(IDSP_MODE_ADAPTIVE),
       with(&idsp_options::mode, IDSP_MODE_ADAPTIVE)},
      {"ceiling", idsp::Options().IsaCeiling(IDSP_ISA_SSE2),
       with(&idsp_options::isa_ceiling, IDSP_ISA_SSE2)},
      {"colour", idsp::Options().Colour(IDSP_COLOUR_BT709_FULL),
       with(&idsp_options::colour, IDSP_COLOUR_BT709_FULL)},
      {"source", idsp::Options().Source(7u), with(&idsp_options::source, 7u)},
      {"dither", idsp::Options().Dither(-2), with(&idsp_options::dither, -2)},
      {"threads", idsp::Options().Threads(8), with(&idsp_options::threads, 8)},
      {"all three, chained",
       idsp::Options().Colour(IDSP_COLOUR_BT2020_FULL).IsaCeiling(IDSP_ISA_MMX).Mode(
           IDSP_MODE_DEINTERLACE),
       chained},
  };
  for (const auto& test : cases) {
    // Compares the whole struct, so a setter that also touched a second field fails just as one
    // that wrote the wrong value.
    EXPECT_EQ(0, memcmp(&test.set, &test.expected, sizeof(idsp_options))) << test.what;
  }
}

// Create with named options, the positional Create and the C call with the
// same fields make the same class, which writes the same bytes; the colour
// model reaches the converter (its bytes differ from the default model's).
TEST(WrapperOptions, EveryCreateMakesTheSameConverter) {
  const SmallFrame frame;
  idsp::Converter named, positional, defaultModel;
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_RGB32,
                                    idsp::Options()
                                        .Mode(IDSP_MODE_DEINTERLACE)
                                        .IsaCeiling(IDSP_ISA_SCALAR)
                                        .Colour(IDSP_COLOUR_BT709_LIMITED),
                                    &named),
            IDSP_S_OK);
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_RGB32, IDSP_MODE_DEINTERLACE, IDSP_ISA_SCALAR,
                                    IDSP_COLOUR_BT709_LIMITED, &positional),
            IDSP_S_OK);
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_RGB32, IDSP_MODE_DEINTERLACE, IDSP_ISA_SCALAR,
                                    IDSP_COLOUR_DEFAULT, &defaultModel),
            IDSP_S_OK);
  // The braces zero the fields not named here, which leaves them at the defaults that the two
  // wrapper forms use.
  idsp_options fields{};
  fields.size = sizeof(idsp_options);
  fields.mode = IDSP_MODE_DEINTERLACE;
  fields.isa_ceiling = IDSP_ISA_SCALAR;
  fields.colour = IDSP_COLOUR_BT709_LIMITED;
  idsp_converter* direct = nullptr;
  ASSERT_EQ(idsp_create_with_options(IDSP_FORMAT_RGB32, &fields, &direct), IDSP_S_OK);
  EXPECT_STREQ(named.ClassName(), idsp_class_name(direct));
  EXPECT_STREQ(positional.ClassName(), idsp_class_name(direct));

  using Pixels = std::vector<uint8_t>;
  // Runs any handle through the same C call with the same frame and parameters, so a difference in
  // the bytes comes from how the converter was made.
  const auto convert = [&frame](idsp_converter* converter) {
    // 3 lines of 3 pixels at 4 bytes each: 3 * 12 = 36.
    Pixels out(36);
    const idsp_image dst{{out.data(), nullptr, nullptr}, {12, 0, 0}};
    const idsp_const_image src = frame.Image();
    const idsp_params params{0, 0};
    // EXPECT and not ASSERT, since ASSERT returns without a value and cannot stand in a function
    // that returns the pixels.
    EXPECT_EQ(idsp_process_image(converter, &dst, &src, 3, 3, &params), IDSP_S_OK);
    return out;
  };
  const Pixels expected = convert(direct);
  EXPECT_EQ(convert(named.get()), expected);
  EXPECT_EQ(convert(positional.get()), expected);
  // Without this line the equal results above would prove little: they would also hold if every
  // form dropped the colour model.
  EXPECT_NE(convert(defaultModel.get()), expected);
  idsp_destroy(direct);
}

// A failed creation returns the status and leaves the object empty, even
// one that held a converter.
TEST(Wrapper, AFailedCreationLeavesNoConverter) {
  idsp::Converter converter;
  ASSERT_EQ(idsp::Converter::Create(IDSP_FORMAT_YUY2, 0, IDSP_ISA_AUTO, IDSP_COLOUR_DEFAULT,
                                    &converter),
            IDSP_S_OK);
  // The object still holds the YUY2 converter here, so the check after this call shows that a
  // failure empties it. This and the next two calls each spoil one argument: the format, the ISA
  // ceiling, then the colour model.
  EXPECT_EQ(idsp::Converter::Create(0x12345678, 0, IDSP_ISA_AUTO, IDSP_COLOUR_DEFAULT, &converter),
            IDSP_E_INVALIDARG);
  EXPECT_FALSE(converter);
  EXPECT_EQ(idsp::Converter::Create(IDSP_FORMAT_YUY2, 0, 99, IDSP_COLOUR_DEFAULT, &converter),
            IDSP_E_INVALIDARG);
  EXPECT_EQ(idsp::Converter::Create(IDSP_FORMAT_YUY2, 0, IDSP_ISA_AUTO, 42, &converter),
            IDSP_E_INVALIDARG);
  // With nowhere to put the result the status is the pointer error, not the one for a bad
  // argument.
  EXPECT_EQ(idsp::Converter::Create(IDSP_FORMAT_YUY2, 0, IDSP_ISA_AUTO, 0, nullptr),
            IDSP_E_POINTER);
}

}  // namespace
