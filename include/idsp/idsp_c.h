/* idsp C interface: the converters for hosts that are not written in C++ or
 * that load the library at run time (dlopen / LoadLibrary + GetProcAddress).
 *
 * Every function has C linkage, an unmangled name and plain C types. A host
 * creates a converter for an output format and mode, calls idsp_process once
 * per frame and destroys it. Status codes are those of the C++ surface:
 * IDSP_S_OK (0) on success, IDSP_E_POINTER for a null pointer argument,
 * IDSP_E_INVALIDARG for an unknown format code or an invalid argument,
 * IDSP_E_OUTOFMEMORY when the converter cannot be allocated.
 *
 * The image calls (idsp_create_with_options, idsp_process_image,
 * idsp_process_fields) take every plane with a pitch of its own and write
 * whole frames; their options name the source (IDSP_SOURCE_*), dither and
 * threads, of which this version accepts only the defaults of the last two.
 * idsp_create and idsp_process are
 * the CIdsp contract as it always was.
 *
 * Threads: no call changes a converter once it is made, so idsp_process,
 * idsp_process_image, idsp_process_fields, idsp_class_id and idsp_class_name
 * may be called on one converter from several threads at once, of every
 * format and mode (each call with a destination of its own: calls that
 * write the same bytes at once leave them undefined). idsp_destroy must come
 * after every other call on the converter has returned.
 */
#ifndef IDSP_IDSP_C_H
#define IDSP_IDSP_C_H

#include <stdint.h>

#if defined(_WIN32)
#  define IDSP_C_CALL __cdecl
#  if defined(IDSP_BUILDING_LIBRARY) || defined(IDSP_STATIC)
#    define IDSP_C_API
#  else
#    define IDSP_C_API __declspec(dllimport)
#  endif
#else
#  define IDSP_C_CALL
#  define IDSP_C_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define IDSP_S_OK ((int32_t)0)
#define IDSP_E_POINTER ((int32_t)0x80004003)
#define IDSP_E_OUTOFMEMORY ((int32_t)0x8007000E)
#define IDSP_E_INVALIDARG ((int32_t)0x80070057)

/* Output format codes, and the class IDs derived from them.
 *
 * The YUV codes are FourCCs packed little-endian (the first character in the
 * low byte: "YV12" is 0x32315659), and so are the newer RGB codes ("RGBA");
 * the four older RGB codes (RGB565, RGB555, RGB24, RGB32) are the first
 * 32-bit field (Data1) of the DirectShow media subtype GUIDs.
 *
 * A class ID (GetClassID, idsp_class_id) is derived from the code of the
 * output its converter writes. The plain converters report the code itself;
 * the others raise its low byte (a FourCC's first character) by 2 for the
 * blend deinterlacer, 3 for field separation and 4 for the adaptive
 * deinterlacer, and that of the four DirectShow RGB codes by 0x20 for the
 * blend and 0x40 for the adaptive deinterlacer (RGB and YUY2 have no field
 * separation). So YV12 gives "[V12", "\V12" and "]V12", RGB32 0xE436EB9E and
 * 0xE436EBBE. I420 and IYUV are one output, IYUV's: both report "IYUV",
 * "KYUV", "LYUV" and "MYUV". A host asks for field separation by the code
 * the rule derives from a frame format's: L420 from I420 (its converters
 * report "LYUV", as IYUV's), LYUV from IYUV, "\V12" from YV12.
 *
 * A new output format's code is the FourCC of its name, padded with spaces to
 * four characters ("RGBA", "NV12", "AR30", "RGB "), chosen so that neither the
 * code nor any class ID the FourCC rule above derives from it equals an
 * existing format code or class ID; the library's tests check this over every
 * code it accepts. Names follow the byte order in memory for formats of whole
 * bytes, as GStreamer names them ("RGBA" is R, G, B, A in memory), and the
 * order of the 32-bit word, high bits first, for packed 10-bit formats
 * ("AR30": A in the top bits, B in the low ones, as libyuv and DRM name them).
 * The older RGB formats are named otherwise: RGB24 and RGB32 are B, G, R and
 * B, G, R, X in memory (X: the fourth byte), RGB565 and RGB555 little-endian
 * 16-bit words. */
#define IDSP_FORMAT_I420 0x30323449u   /* "I420": planes Y, U, V */
#define IDSP_FORMAT_IYUV 0x56555949u   /* "IYUV": planes Y, U, V */
#define IDSP_FORMAT_YV12 0x32315659u   /* "YV12": planes Y, V, U */
#define IDSP_FORMAT_L420 0x3032344Cu   /* "L420": fields separated, Y, U, V */
#define IDSP_FORMAT_LYUV 0x5655594Cu   /* "LYUV": fields separated, Y, U, V */
#define IDSP_FORMAT_YV12_FIELDS 0x3231565Cu /* "\V12": fields separated, Y, V, U */
#define IDSP_FORMAT_YUY2 0x32595559u   /* "YUY2": packed Y0 U Y1 V */
#define IDSP_FORMAT_RGB565 0xE436EB7Bu /* 16-bit 5-6-5 */
#define IDSP_FORMAT_RGB555 0xE436EB7Cu /* 15-bit 5-5-5 */
#define IDSP_FORMAT_RGB24 0xE436EB7Du  /* blue, green, red */
#define IDSP_FORMAT_RGB32 0xE436EB7Eu  /* blue, green, red, fourth byte */
#define IDSP_FORMAT_BGRA 0x41524742u   /* "BGRA": blue, green, red, alpha 255 */
#define IDSP_FORMAT_RGBA 0x41424752u   /* "RGBA": red, green, blue, alpha 255 */
#define IDSP_FORMAT_ARGB 0x42475241u   /* "ARGB": alpha 255, red, green, blue */
#define IDSP_FORMAT_ABGR 0x52474241u   /* "ABGR": alpha 255, blue, green, red */
#define IDSP_FORMAT_RGB 0x20424752u    /* "RGB ": red, green, blue (RGB24 reversed) */

/* The mode that asks for the deinterlacing converter, a 1-2-1 vertical blend
 * within the frame; idsp_create takes any other as plain. */
#define IDSP_MODE_DEINTERLACE 2u
/* The mode that asks idsp_create_with_options for the motion-adaptive
 * deinterlacing converter (see idsp_process_fields); idsp_create takes it as
 * plain, as it always has. */
#define IDSP_MODE_ADAPTIVE 4u /* motion-adaptive deinterlacing over neighbouring frames */

#define IDSP_FIELD_ORDER_TOP_FIRST 0
#define IDSP_FIELD_ORDER_BOTTOM_FIRST 1

/* The widest instruction set a converter may use (a ceiling: the processor
 * must still offer it). New sets are added at the end with higher values, so
 * the values do not follow the sets' order: IDSP_ISA_SSSE3 admits SSE2 and
 * below, IDSP_ISA_AVX2 admits SSSE3 as well. */
#define IDSP_ISA_AUTO 0   /* whatever the processor offers */
#define IDSP_ISA_SCALAR 1 /* plain integer code only */
#define IDSP_ISA_MMX 2
#define IDSP_ISA_SSE 3
#define IDSP_ISA_SSE2 4
#define IDSP_ISA_AVX2 5 /* usable only where the system saves the YMM registers */
#define IDSP_ISA_SSSE3 6

/* The colour model of the RGB output (YUV output is not converted, so it
 * ignores the model). IDSP_COLOUR_DEFAULT is the library's own fixed point,
 * full-range BT.601 as CIdsp has always converted; the others are the
 * standard matrices (BT.2020 non-constant luminance) for limited-range samples
 * (Y' 16-235, chroma 16-240, as almost all video) or full-range ones. */
#define IDSP_COLOUR_DEFAULT 0
#define IDSP_COLOUR_BT601_LIMITED 1
#define IDSP_COLOUR_BT601_FULL 2
#define IDSP_COLOUR_BT709_LIMITED 3
#define IDSP_COLOUR_BT709_FULL 4
#define IDSP_COLOUR_BT2020_LIMITED 5
#define IDSP_COLOUR_BT2020_FULL 6

typedef struct idsp_converter idsp_converter;

/* Per-frame parameters, the same as the C++ ProcParams. */
typedef struct idsp_params {
  int32_t luma_offset; /* brightness added to every output luma sample */
  int32_t interlaced;  /* non-zero: chroma rows alternate between the two fields */
} idsp_params;

/* The processor as detected, after the execution probes have cleared the
 * instruction sets that cannot run. */
typedef struct idsp_cpu_info {
  int32_t vendor; /* 0 unknown, 1 Intel, 2 AMD, 3 Centaur, 4 Cyrix */
  char vendor_string[13];
  char brand_string[49];
  uint32_t signature;       /* CPUID leaf 1 EAX: stepping, model, family */
  uint32_t feature_flags;   /* CPUID leaf 1 EDX */
  uint32_t feature_flags_ecx; /* CPUID leaf 1 ECX */
  uint32_t ext_feature_flags; /* CPUID leaf 0x80000001 EDX */
  int32_t has_mmx;
  int32_t has_sse;
  int32_t has_sse2;
  int32_t has_avx2; /* the processor has it and the system saves its registers */
  int32_t has_ssse3;
  uint32_t reserved[6]; /* zero; room for later instruction sets */
} idsp_cpu_info;

/* Creates a converter for format and mode using instruction sets up to
 * isa_ceiling (IDSP_ISA_*). *converter is set to the new converter, or to null
 * on failure. */
IDSP_C_API int32_t IDSP_C_CALL idsp_create(uint32_t format, uint32_t mode, int32_t isa_ceiling,
                                           idsp_converter** converter);

/* Converts one frame; the arguments are those of CIdsp::Process. dst_stride
 * counts bytes for planar output (chroma planes at dst_stride >> 1) and pixels
 * for packed output; the source chroma planes use src_stride >> 1. Rejects
 * null pointers and negative sizes, and strides shorter than a line. An
 * adaptive converter deinterlaces the frame as idsp_process_image does and
 * writes what the plain converter's idsp_process writes for the result (or
 * returns IDSP_E_OUTOFMEMORY, writing nothing). */
IDSP_C_API int32_t IDSP_C_CALL idsp_process(idsp_converter* converter, uint8_t* dst,
                                            int32_t dst_stride, const uint8_t* src_y,
                                            const uint8_t* src_u, const uint8_t* src_v,
                                            int32_t src_stride, int32_t width, int32_t height,
                                            const idsp_params* params);

/* The converter's class ID (the output code, altered for the deinterlacing and
 * field-separating variants by the rule beside the format codes), or 0 for a
 * null converter. The adaptive
 * converters (IDSP_MODE_ADAPTIVE) raise the first byte of the output code by
 * 4 for YUV and by 0x40 for RGB: YV12 0x3231565D ("]V12"), I420 and IYUV
 * 0x5655594D ("MYUV"), YUY2 0x3259555D ("]UY2"), RGB565 0xE436EBBB, RGB555
 * 0xE436EBBC, RGB24 0xE436EBBD, RGB32 0xE436EBBE. */
IDSP_C_API uint32_t IDSP_C_CALL idsp_class_id(const idsp_converter* converter);

/* The name of the converter's class, e.g. "CYv12ConverterMmx"; "" for null. */
IDSP_C_API const char* IDSP_C_CALL idsp_class_name(const idsp_converter* converter);

/* Destroys a converter; null is allowed. */
IDSP_C_API void IDSP_C_CALL idsp_destroy(idsp_converter* converter);

/* The layout of a converter's source frames (idsp_options.source). Source
 * values are small integers, not FourCCs as the output codes are. Every
 * source has 8-bit samples; pitches count bytes, a pitch per plane. The
 * image calls take its planes in idsp_const_image as each value says; the
 * older idsp_process (and CIdsp::Process), whose chroma pitch is implied,
 * take I420 only and refuse a converter made for another source with
 * IDSP_E_INVALIDARG. */
#define IDSP_SOURCE_I420 0u /* planar 4:2:0, 8 bits, passed as planes Y, U, V: a
                             * frame stored as YV12 (Y, V, U) is this source
                             * too, its planes given in the order Y, U, V */
#define IDSP_SOURCE_NV12 1u /* 4:2:0: data[0] Y, data[1] (height + 1) / 2 rows of
                             * (width + 1) / 2 U, V pairs; data[2] not read */
#define IDSP_SOURCE_NV21 2u /* as NV12 with V, U pairs */
#define IDSP_SOURCE_I422 3u /* planar 4:2:2: Y, U, V; U and V (width + 1) / 2 x height */
#define IDSP_SOURCE_I444 4u /* planar 4:4:4: Y, U, V, each width x height */
#define IDSP_SOURCE_YUY2 5u /* packed 4:2:2 in data[0] alone: Y0, U, Y1, V per pixel
                             * pair, whole pairs a line (4 * ((width + 1) / 2) bytes;
                             * at an odd width the last Y1 is not read) */
#define IDSP_SOURCE_UYVY 6u /* packed 4:2:2 as YUY2 in the order U, Y0, V, Y1 */

/* The dither of a converter's output (idsp_options.dither). Only none is
 * accepted for now; later versions add an ordered dither. */
#define IDSP_DITHER_NONE 0 /* every pixel converted on its own */

/* The threads a converter uses inside one frame (idsp_options.threads). Only
 * the calling thread is accepted for now; later versions add threads that
 * convert bands of a frame at once. */
#define IDSP_THREADS_CALLER 0 /* the calling thread only */

/* What idsp_create_with_options makes. size is sizeof(idsp_options) as the
 * host knows it: fields past it take their defaults (0), so the structure can
 * grow; a larger structure than this library knows is accepted when the bytes
 * it does not know are all zero. The first version had the four fields up to
 * colour (size 16); its hosts get the defaults of source, dither and threads.
 * dither and threads accept only their defaults for now, source the
 * IDSP_SOURCE_* values: any other value is refused, so a host learns that
 * this library cannot yet do what it asks instead of getting something
 * else. */
typedef struct idsp_options {
  uint32_t size;
  uint32_t mode;       /* IDSP_MODE_DEINTERLACE or IDSP_MODE_ADAPTIVE, or 0 for plain */
  int32_t isa_ceiling; /* IDSP_ISA_* */
  int32_t colour;      /* IDSP_COLOUR_*: the colour model of RGB output */
  uint32_t source;     /* IDSP_SOURCE_*: the layout of the source planes */
  int32_t dither;      /* IDSP_DITHER_* */
  int32_t threads;     /* IDSP_THREADS_CALLER */
} idsp_options;

/* A frame as planes, each with its own pitch: the signed distance in bytes
 * from one line to the next. data[i] addresses line 0 (the top line) of
 * plane i; with a negative pitch the next lines lie below it in memory, as a
 * bottom-up bitmap is stored.
 * Source (idsp_const_image): as the converter's source says (IDSP_SOURCE_*);
 * for I420 planes Y, U, V, Y height lines of width samples, U and V
 * (height + 1) / 2 rows of (width + 1) / 2. Planes a source does not use
 * are not read.
 * Destination (idsp_image): planar output in the format's own order (YV12:
 * Y, V, U; I420, IYUV and the field-separating codes: as their FourCC says),
 * sized as the source; packed output in data[0] alone (data[1] and data[2]
 * are not read), each line width pixels of 2 (YUY2: whole pixel pairs, so
 * 4 * ((width + 1) / 2) bytes), 3 or 4 bytes. */
typedef struct idsp_image {
  uint8_t* data[3];
  int32_t pitch[3];
} idsp_image;

typedef struct idsp_const_image {
  const uint8_t* data[3];
  int32_t pitch[3];
} idsp_const_image;

/* The frames one deinterlaced output frame is made from. */
typedef struct idsp_field_source {
  const idsp_const_image* previous; /* the frame before current; null at a stream's start */
  const idsp_const_image* current;
  const idsp_const_image* next;     /* the frame after current; null at a stream's end */
  int32_t field_order;              /* IDSP_FIELD_ORDER_* */
  int32_t field; /* 0: the output frame at the time of current's first field, 1: its second's */
} idsp_field_source;

/* Creates a converter for format as options ask; *converter is set to the new
 * converter, or to null on failure. IDSP_E_POINTER for null options or
 * converter; IDSP_E_INVALIDARG for an unknown format, mode, ceiling or colour
 * model, an unknown source, dither or threads other than 0 (all this
 * version builds), a source the mode cannot take,
 * a size shorter than the first version's or a larger one whose bytes past
 * this version's fields are not all zero, or IDSP_MODE_ADAPTIVE for a
 * field-separating format (L420, LYUV, "\V12"). */
IDSP_C_API int32_t IDSP_C_CALL idsp_create_with_options(uint32_t format, const idsp_options* options,
                                                        idsp_converter** converter);

/* Converts one frame of width x height pixels from src into dst and writes
 * every sample of the output: where the CIdsp contract leaves samples of a
 * frame of odd size unwritten, they are completed (planar chroma from the
 * source; the rows the field-separating converters do not cover from the
 * source, the last luma line brightened as the others; at an odd width the
 * last YUY2 pair's second luma as its first and its V as the column's V;
 * the fourth byte of RGB32 as 0). Works with a converter from either creation
 * call. IDSP_E_POINTER for a null converter, image or params;
 * IDSP_E_INVALIDARG, with nothing written, for a negative size or one above
 * 65536, a null plane the format uses, a pitch shorter in magnitude than a
 * line of its plane, a plane spanning 2^31 bytes or more, or a destination
 * plane that shares a byte with another destination plane or with a source
 * plane. A plane's bytes are its lines (width bytes, or the output's bytes
 * of a line, at each pitch), not the gaps between them: the two fields of a
 * frame, planes one line apart at twice its pitch, share none. The one call
 * that works in place is the plain planar copy (I420, IYUV, YV12 with mode
 * 0): a destination plane may be exactly the source plane it is copied from
 * (the same address and pitch; YV12's second plane on the source V, its
 * third on U), brightened or not, and gives the bytes of a separate
 * destination; every other converter reads samples it has already written
 * and refuses it. idsp_process is not checked: overlapping buffers there
 * give undefined output, as they always have.
 * An adaptive converter (IDSP_MODE_ADAPTIVE) takes src as a frame without
 * neighbours, top field first, and writes its first field's time: the
 * output of idsp_process_fields for { null, src, null, top first, 0 }, and
 * its IDSP_E_OUTOFMEMORY. */
IDSP_C_API int32_t IDSP_C_CALL idsp_process_image(idsp_converter* converter, const idsp_image* dst,
                                                  const idsp_const_image* src, int32_t width,
                                                  int32_t height, const idsp_params* params);

/* Deinterlaces current (with its neighbours) and converts the result into dst, as
 * idsp_process_image would convert the deinterlaced frame (of the converter's source) with
 * the plain converter of the format: the same bytes, in one pass. The converter comes from
 * idsp_create_with_options with mode IDSP_MODE_ADAPTIVE (formats I420, IYUV, YV12, YUY2,
 * RGB32, RGB24, RGB565, RGB555; brightness and colour models as the plain converter).
 * Neighbours have current's size and their own pitches. Errors as idsp_process_image, plus
 * IDSP_E_INVALIDARG for a converter of another mode, a field order or field out of range,
 * or a destination plane sharing a byte with a plane of previous or next; no destination
 * plane may lie on current's planes either (nothing works in place here).
 * A null previous or next is a stream's end: the deinterlacer uses what it has. The
 * 4:2:0 chroma rows of every source frame alternate between the fields whatever
 * params->interlaced says (it is not read), 4:2:2 and 4:4:4 rows belong to the field of
 * their line, and the deinterlaced frame is
 * converted as a progressive one (interlaced 0). Field rate is two calls per
 * source frame, field 0 then field 1. IDSP_E_POINTER for a null converter,
 * dst, src, src->current or params; IDSP_E_OUTOFMEMORY when the small buffer
 * of a band of lines cannot be allocated; nothing is written on any error. */
IDSP_C_API int32_t IDSP_C_CALL idsp_process_fields(idsp_converter* converter,
                                                   const idsp_image* dst,
                                                   const idsp_field_source* src, int32_t width,
                                                   int32_t height, const idsp_params* params);

/* Detects the processor into *info. */
IDSP_C_API int32_t IDSP_C_CALL idsp_get_cpu_info(idsp_cpu_info* info);

/* The library version, "major.minor.patch". */
IDSP_C_API const char* IDSP_C_CALL idsp_version(void);

#ifdef __cplusplus
}
#endif

#endif /* IDSP_IDSP_C_H */
