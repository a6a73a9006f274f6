/* The C interface, used from C the way a host would: linked directly on
 * Linux, loaded with LoadLibrary and GetProcAddress on Windows. */
#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "idsp/idsp_c.h"

#if defined(_WIN32)
#  include <windows.h>
#endif

struct Api {
  int32_t(IDSP_C_CALL* create)(uint32_t, uint32_t, int32_t, idsp_converter**);
  int32_t(IDSP_C_CALL* process)(idsp_converter*, uint8_t*, int32_t, const uint8_t*,
                                const uint8_t*, const uint8_t*, int32_t, int32_t, int32_t,
                                const idsp_params*);
  uint32_t(IDSP_C_CALL* class_id)(const idsp_converter*);
  const char*(IDSP_C_CALL* class_name)(const idsp_converter*);
  void(IDSP_C_CALL* destroy)(idsp_converter*);
  int32_t(IDSP_C_CALL* get_cpu_info)(idsp_cpu_info*);
  const char*(IDSP_C_CALL* version)(void);
  int32_t(IDSP_C_CALL* create_with_options)(uint32_t, const idsp_options*, idsp_converter**);
  int32_t(IDSP_C_CALL* process_image)(idsp_converter*, const idsp_image*, const idsp_const_image*,
                                      int32_t, int32_t, const idsp_params*);
  int32_t(IDSP_C_CALL* process_fields)(idsp_converter*, const idsp_image*,
                                       const idsp_field_source*, int32_t, int32_t,
                                       const idsp_params*);
};

static int failures = 0;

#define CHECK(condition)                                               \
  do {                                                                 \
    if (!(condition)) {                                                \
      ++failures;                                                      \
      fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #condition); \
    }                                                                  \
  } while (0)

static int LoadApi(struct Api* api) {
#if defined(_WIN32)
  HMODULE library = LoadLibraryA("idsp.dll");
  if (library == NULL) {
    fprintf(stderr, "cannot load idsp.dll (error %lu)\n", (unsigned long)GetLastError());
    return 0;
  }
#  define IDSP_LOAD(field, name)                                               \
    do {                                                                       \
      FARPROC address = GetProcAddress(library, name);                         \
      if (address == NULL) {                                                   \
        fprintf(stderr, "idsp.dll does not export %s\n", name);                \
        return 0;                                                              \
      }                                                                        \
      memcpy(&api->field, &address, sizeof address);                           \
    } while (0)
#else
#  define IDSP_LOAD(field, name) api->field = &idsp_##field
#endif
  IDSP_LOAD(create, "idsp_create");
  IDSP_LOAD(process, "idsp_process");
  IDSP_LOAD(class_id, "idsp_class_id");
  IDSP_LOAD(class_name, "idsp_class_name");
  IDSP_LOAD(destroy, "idsp_destroy");
  IDSP_LOAD(get_cpu_info, "idsp_get_cpu_info");
  IDSP_LOAD(version, "idsp_version");
  IDSP_LOAD(create_with_options, "idsp_create_with_options");
  IDSP_LOAD(process_image, "idsp_process_image");
  IDSP_LOAD(process_fields, "idsp_process_fields");
  return 1;
}

/* The ceilings in the order of the sets they admit, narrowest first: each
 * admits its own set and every one before it. A C host has no list of the
 * sets to ask, and the values follow no order (IDSP_ISA_SSSE3 is 6,
 * IDSP_ISA_AVX2 5, so a comparison of values would have SSSE3 admit AVX2),
 * hence the order is written down here. */
static const int32_t kCeilingsInOrder[] = {IDSP_ISA_SCALAR, IDSP_ISA_MMX,   IDSP_ISA_SSE,
                                           IDSP_ISA_SSE2,   IDSP_ISA_SSSE3, IDSP_ISA_AVX2};
enum { kCeilingCount = sizeof kCeilingsInOrder / sizeof kCeilingsInOrder[0] };

/* The place of a ceiling in that order. */
static size_t PlaceOf(int32_t ceiling) {
  size_t place = 0;
  while (place < kCeilingCount && kCeilingsInOrder[place] != ceiling) ++place;
  CHECK(place < kCeilingCount);
  return place;
}

/* Whether ceiling admits the set whose own ceiling is setCeiling. */
static int Admits(int32_t ceiling, int32_t setCeiling) {
  return ceiling == IDSP_ISA_AUTO || PlaceOf(ceiling) >= PlaceOf(setCeiling);
}

/* The YV12 class the factory picks on this processor under a ceiling. */
static const char* Yv12ClassUnder(int32_t ceiling, const idsp_cpu_info* cpu) {
  if (Admits(ceiling, IDSP_ISA_AVX2) && cpu->has_avx2) return "CYv12ConverterAvx2";
  if (Admits(ceiling, IDSP_ISA_SSE2) && cpu->has_sse2) return "CYv12ConverterSse2";
  if (Admits(ceiling, IDSP_ISA_MMX) && cpu->has_mmx) return "CYv12ConverterMmx";
  return "CYv12Converter";
}

/* A 6x4 frame through a YV12 converter under every ceiling (IDSP_ISA_AUTO
 * after the others): luma gets the offset, V lands before U, and the ceiling
 * decides the class. */
static void ConvertsUnderEveryCeiling(const struct Api* api) {
  enum { kWidth = 6, kHeight = 4, kLuma = kWidth * kHeight, kChroma = kLuma / 4 };
  uint8_t y[kLuma], u[kChroma], v[kChroma];
  idsp_cpu_info cpu;
  size_t i, c;
  CHECK(api->get_cpu_info(&cpu) == IDSP_S_OK);
  for (i = 0; i < kLuma; ++i) y[i] = (uint8_t)(i * 10);
  memset(u, 50, sizeof u);
  memset(v, 200, sizeof v);
  for (c = 0; c <= kCeilingCount; ++c) {
    const int32_t ceiling = c < kCeilingCount ? kCeilingsInOrder[c] : IDSP_ISA_AUTO;
    uint8_t out[kLuma + 2 * kChroma];
    const idsp_params params = {5, 0};
    idsp_converter* converter = NULL;
    CHECK(api->create(IDSP_FORMAT_YV12, 0, ceiling, &converter) == IDSP_S_OK);
    if (converter == NULL) continue;
    CHECK(api->class_id(converter) == IDSP_FORMAT_YV12);
    CHECK(strcmp(api->class_name(converter), Yv12ClassUnder(ceiling, &cpu)) == 0);
    memset(out, 0, sizeof out);
    CHECK(api->process(converter, out, kWidth, y, u, v, kWidth, kWidth, kHeight, &params) ==
          IDSP_S_OK);
    for (i = 0; i < kLuma; ++i) CHECK(out[i] == y[i] + 5);
    for (i = 0; i < kChroma; ++i) {
      CHECK(out[kLuma + i] == 200);
      CHECK(out[kLuma + kChroma + i] == 50);
    }
    api->destroy(converter);
  }
}

static void ReportsClassIdsOfTheVariants(const struct Api* api) {
  idsp_converter* converter = NULL;
  CHECK(api->create(IDSP_FORMAT_I420, 0, IDSP_ISA_AUTO, &converter) == IDSP_S_OK);
  CHECK(api->class_id(converter) == IDSP_FORMAT_IYUV);
  api->destroy(converter);
}

static void RejectsBadArguments(const struct Api* api) {
  static const uint8_t plane[64];
  uint8_t out[64];
  const idsp_params params = {0, 0};
  idsp_converter* converter = (idsp_converter*)&out; /* must be overwritten */
  CHECK(api->create(0x3231565B /* "[V12" */, 0, IDSP_ISA_AUTO, &converter) == IDSP_E_INVALIDARG);
  CHECK(converter == NULL);
  CHECK(api->create(0x12345678, 2, IDSP_ISA_AUTO, &converter) == IDSP_E_INVALIDARG);
  CHECK(api->create(IDSP_FORMAT_YV12, 0, -1, &converter) == IDSP_E_INVALIDARG);
  CHECK(api->create(IDSP_FORMAT_YV12, 0, 99, &converter) == IDSP_E_INVALIDARG);
  CHECK(converter == NULL);
  CHECK(api->create(IDSP_FORMAT_YV12, 0, IDSP_ISA_AUTO, NULL) == IDSP_E_POINTER);

  CHECK(api->create(IDSP_FORMAT_YV12, 0, IDSP_ISA_AUTO, &converter) == IDSP_S_OK);
  CHECK(api->process(NULL, out, 4, plane, plane, plane, 4, 4, 4, &params) == IDSP_E_POINTER);
  CHECK(api->process(converter, NULL, 4, plane, plane, plane, 4, 4, 4, &params) ==
        IDSP_E_POINTER);
  CHECK(api->process(converter, out, 4, NULL, plane, plane, 4, 4, 4, &params) == IDSP_E_POINTER);
  CHECK(api->process(converter, out, 4, plane, NULL, plane, 4, 4, 4, &params) == IDSP_E_POINTER);
  CHECK(api->process(converter, out, 4, plane, plane, NULL, 4, 4, 4, &params) == IDSP_E_POINTER);
  CHECK(api->process(converter, out, 4, plane, plane, plane, 4, 4, 4, NULL) == IDSP_E_POINTER);
  CHECK(api->process(converter, out, 4, plane, plane, plane, 4, -4, 4, &params) ==
        IDSP_E_INVALIDARG);
  CHECK(api->process(converter, out, 4, plane, plane, plane, 4, 4, -4, &params) ==
        IDSP_E_INVALIDARG);
  CHECK(api->process(converter, out, 3, plane, plane, plane, 4, 4, 4, &params) ==
        IDSP_E_INVALIDARG);
  CHECK(api->process(converter, out, 4, plane, plane, plane, 3, 4, 4, &params) ==
        IDSP_E_INVALIDARG);
  /* Strides are signed: a negative one walks upward. */
  CHECK(api->process(converter, out + 48, -4, plane + 12, plane + 32, plane + 40, -4, 4, 4, &params) ==
        IDSP_S_OK);
  api->destroy(converter);

  CHECK(api->class_id(NULL) == 0);
  CHECK(strcmp(api->class_name(NULL), "") == 0);
  api->destroy(NULL);
  CHECK(api->get_cpu_info(NULL) == IDSP_E_POINTER);
}

static void DescribesTheProcessorAndVersion(const struct Api* api) {
  idsp_cpu_info cpu;
  size_t i;
  memset(&cpu, 0x55, sizeof cpu);
  CHECK(api->get_cpu_info(&cpu) == IDSP_S_OK);
  CHECK(memchr(cpu.vendor_string, 0, sizeof cpu.vendor_string) != NULL);
  CHECK(memchr(cpu.brand_string, 0, sizeof cpu.brand_string) != NULL);
  CHECK(cpu.has_mmx == (int32_t)((cpu.feature_flags >> 23) & 1));
  CHECK(cpu.has_sse == (int32_t)((cpu.feature_flags >> 25) & 1));
  CHECK(cpu.has_sse2 == (int32_t)((cpu.feature_flags >> 26) & 1));
  CHECK(!cpu.has_sse2 || cpu.has_sse);
  for (i = 0; i < sizeof cpu.reserved / sizeof cpu.reserved[0]; ++i) CHECK(cpu.reserved[i] == 0);
  CHECK(strlen(api->version()) >= 5 && strchr(api->version(), '.') != NULL);
  printf("idsp %s on %s (%s)\n", api->version(), cpu.brand_string, cpu.vendor_string);
}

/* A 5x3 frame packed tightly (luma pitch 5, chroma pitch 3) into IYUV planes
 * of their own, the luma plane bottom-up: at offset 0 the whole frame is the
 * source, the last chroma row and column included. */
static void ConvertsImagesOfAnyPitch(const struct Api* api) {
  enum { kWidth = 5, kHeight = 3, kChromaWidth = 3, kChromaRows = 2 };
  uint8_t y[kWidth * kHeight], u[kChromaWidth * kChromaRows], v[kChromaWidth * kChromaRows];
  uint8_t outY[kWidth * kHeight], outU[sizeof u], outV[sizeof v];
  const idsp_options options = {sizeof(idsp_options), 0, IDSP_ISA_AUTO, IDSP_COLOUR_DEFAULT,
                                IDSP_SOURCE_I420, IDSP_DITHER_NONE, IDSP_THREADS_CALLER};
  const idsp_params params = {0, 0};
  idsp_converter* converter = NULL;
  size_t i;
  int line;
  for (i = 0; i < sizeof y; ++i) y[i] = (uint8_t)(3 * i + 1);
  for (i = 0; i < sizeof u; ++i) u[i] = (uint8_t)(100 + i), v[i] = (uint8_t)(200 + i);
  CHECK(api->create_with_options(IDSP_FORMAT_IYUV, &options, &converter) == IDSP_S_OK);
  if (converter == NULL) return;
  {
    const idsp_const_image src = {{y, u, v}, {kWidth, kChromaWidth, kChromaWidth}};
    const idsp_image dst = {{outY + kWidth * (kHeight - 1), outU, outV},
                            {-kWidth, kChromaWidth, kChromaWidth}};
    memset(outY, 0xEE, sizeof outY);
    memset(outU, 0xEE, sizeof outU);
    memset(outV, 0xEE, sizeof outV);
    CHECK(api->process_image(converter, &dst, &src, kWidth, kHeight, &params) == IDSP_S_OK);
    for (line = 0; line < kHeight; ++line) {
      CHECK(memcmp(outY + kWidth * (kHeight - 1 - line), y + kWidth * line, kWidth) == 0);
    }
    CHECK(memcmp(outU, u, sizeof u) == 0);
    CHECK(memcmp(outV, v, sizeof v) == 0);
  }
  {
    /* A chroma pitch one short of a line: rejected, nothing written. */
    const idsp_const_image src = {{y, u, v}, {kWidth, kChromaWidth - 1, kChromaWidth}};
    const idsp_image dst = {{outY, outU, outV}, {kWidth, kChromaWidth, kChromaWidth}};
    memset(outY, 0xEE, sizeof outY);
    CHECK(api->process_image(converter, &dst, &src, kWidth, kHeight, &params) ==
          IDSP_E_INVALIDARG);
    for (i = 0; i < sizeof outY; ++i) CHECK(outY[i] == 0xEE);
    CHECK(api->process_image(converter, NULL, &src, kWidth, kHeight, &params) == IDSP_E_POINTER);
  }
  api->destroy(converter);
  converter = (idsp_converter*)&options; /* must be overwritten */
  CHECK(api->create_with_options(IDSP_FORMAT_IYUV, NULL, &converter) == IDSP_E_POINTER);
  CHECK(converter == NULL);
}

/* An adaptive converter: a frame without neighbours, top field first, field
 * 0, as idsp_process_image converts it; the field source checked. */
static void DeinterlacesFields(const struct Api* api) {
  enum { kWidth = 6, kHeight = 5, kChromaWidth = 3, kChromaRows = 3 };
  uint8_t y[kWidth * kHeight], u[kChromaWidth * kChromaRows], v[kChromaWidth * kChromaRows];
  uint8_t fields[kWidth * kHeight * 4], image[kWidth * kHeight * 4];
  const idsp_options options = {sizeof(idsp_options), IDSP_MODE_ADAPTIVE, IDSP_ISA_AUTO,
                                IDSP_COLOUR_BT709_LIMITED, IDSP_SOURCE_I420, IDSP_DITHER_NONE,
                                IDSP_THREADS_CALLER};
  const idsp_params params = {5, 0};
  const idsp_const_image src = {{y, u, v}, {kWidth, kChromaWidth, kChromaWidth}};
  const idsp_image fieldsImage = {{fields, NULL, NULL}, {4 * kWidth, 0, 0}};
  const idsp_image imageImage = {{image, NULL, NULL}, {4 * kWidth, 0, 0}};
  idsp_field_source source = {NULL, &src, NULL, IDSP_FIELD_ORDER_TOP_FIRST, 0};
  idsp_converter* converter = NULL;
  idsp_converter* plain = NULL;
  size_t i;
  for (i = 0; i < sizeof y; ++i) y[i] = (uint8_t)(37 * i + 16);
  for (i = 0; i < sizeof u; ++i) u[i] = (uint8_t)(90 + 7 * i), v[i] = (uint8_t)(200 - 9 * i);
  CHECK(api->create_with_options(IDSP_FORMAT_RGB32, &options, &converter) == IDSP_S_OK);
  if (converter == NULL) return;
  CHECK(strstr(api->class_name(converter), "CRgb32AdaptiveConverter") != NULL);
  CHECK(api->class_id(converter) == 0xE436EBBEu);
  memset(fields, 0xEE, sizeof fields);
  memset(image, 0x11, sizeof image);
  CHECK(api->process_fields(converter, &fieldsImage, &source, kWidth, kHeight, &params) ==
        IDSP_S_OK);
  CHECK(api->process_image(converter, &imageImage, &src, kWidth, kHeight, &params) == IDSP_S_OK);
  CHECK(memcmp(fields, image, sizeof fields) == 0);
  source.field = 2;
  CHECK(api->process_fields(converter, &fieldsImage, &source, kWidth, kHeight, &params) ==
        IDSP_E_INVALIDARG);
  source.field = 1;
  source.current = NULL;
  CHECK(api->process_fields(converter, &fieldsImage, &source, kWidth, kHeight, &params) ==
        IDSP_E_POINTER);
  source.current = &src;
  CHECK(api->create(IDSP_FORMAT_RGB32, IDSP_MODE_ADAPTIVE, IDSP_ISA_AUTO, &plain) == IDSP_S_OK);
  CHECK(strstr(api->class_name(plain), "Adaptive") == NULL);
  CHECK(api->process_fields(plain, &fieldsImage, &source, kWidth, kHeight, &params) ==
        IDSP_E_INVALIDARG);
  api->destroy(plain);
  api->destroy(converter);
}

/* Source, dither and threads: this version builds the sources of the list and
 * only the defaults of the others, and refuses every other value (a FourCC as
 * a source among them) with no converter rather than making one that ignores
 * the request. */
static void BuildsOnlyTheKnownSourceDitherAndThreads(const struct Api* api) {
  static const struct {
    const char* name;
    size_t offset;
  } fields[] = {{"source", offsetof(idsp_options, source)},
                {"dither", offsetof(idsp_options, dither)},
                {"threads", offsetof(idsp_options, threads)}};
  /* As 32-bit patterns: 0xFFFFFFFF is -1, 0x80000000 the most negative. */
  static const uint32_t values[] = {0, 1, 2, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                    0x3231564Eu /* "NV12" */};
  size_t f, v;
  for (f = 0; f < sizeof fields / sizeof fields[0]; ++f) {
    for (v = 0; v < sizeof values / sizeof values[0]; ++v) {
      idsp_options options = {sizeof(idsp_options), 0, IDSP_ISA_AUTO, IDSP_COLOUR_DEFAULT,
                              IDSP_SOURCE_I420, IDSP_DITHER_NONE, IDSP_THREADS_CALLER};
      /* 1 and 2 are sources too (NV12, NV21), not dithers or thread counts. */
      const int known = values[v] == 0 || (f == 0 && values[v] <= IDSP_SOURCE_NV21);
      const int32_t expected = known ? IDSP_S_OK : IDSP_E_INVALIDARG;
      idsp_converter* converter = (idsp_converter*)&options; /* must be overwritten */
      int32_t status;
      memcpy((uint8_t*)&options + fields[f].offset, &values[v], sizeof values[v]);
      status = api->create_with_options(IDSP_FORMAT_RGB32, &options, &converter);
      if (status != expected || (converter != NULL) != (expected == IDSP_S_OK)) {
        ++failures;
        fprintf(stderr, "%s:%d: %s 0x%08lX: status 0x%08lX\n", __FILE__, __LINE__,
                fields[f].name, (unsigned long)values[v], (unsigned long)(uint32_t)status);
      }
      if (converter != (idsp_converter*)&options) api->destroy(converter);
    }
  }
}

/* idsp_options as a host built with the first version knows it: the four
 * fields up to colour, 16 bytes, with whatever the host keeps after them. The
 * library reads no further and gives source, dither and threads their
 * defaults; the mode it does read makes the deinterlacing class. */
static void TakesTheFirstVersionOfTheOptions(const struct Api* api) {
  struct first_options {
    uint32_t size;
    uint32_t mode;
    int32_t isa_ceiling;
    int32_t colour;
  };
  struct {
    struct first_options options;
    uint32_t after[3];
  } host = {{sizeof(struct first_options), IDSP_MODE_DEINTERLACE, IDSP_ISA_AUTO,
             IDSP_COLOUR_BT601_LIMITED},
            {1, 1, 1}};
  idsp_converter* first = NULL;
  idsp_converter* deinterlacing = NULL;
  CHECK(sizeof(struct first_options) == offsetof(idsp_options, source));
  CHECK(api->create_with_options(IDSP_FORMAT_YUY2, (const idsp_options*)&host.options, &first) ==
        IDSP_S_OK);
  CHECK(api->create(IDSP_FORMAT_YUY2, IDSP_MODE_DEINTERLACE, IDSP_ISA_AUTO, &deinterlacing) ==
        IDSP_S_OK);
  CHECK(first != NULL && strcmp(api->class_name(first), api->class_name(deinterlacing)) == 0);
  api->destroy(deinterlacing);
  api->destroy(first);
}

int main(void) {
  struct Api api;
  if (!LoadApi(&api)) return 1;
  ConvertsUnderEveryCeiling(&api);
  ReportsClassIdsOfTheVariants(&api);
  RejectsBadArguments(&api);
  DescribesTheProcessorAndVersion(&api);
  ConvertsImagesOfAnyPitch(&api);
  DeinterlacesFields(&api);
  BuildsOnlyTheKnownSourceDitherAndThreads(&api);
  TakesTheFirstVersionOfTheOptions(&api);
  return failures == 0 ? 0 : 1;
}
