// idsp: converts decoded 4:2:0 frames (three 8-bit planes Y, U, V) into display
// formats: planar YV12/IYUV, packed YUY2 and RGB 32/24/565/555, the byte orders
// BGRA, RGBA, ARGB, ABGR (alpha 255) and RGB, with brightness, field separation
// and deinterlacing.
//
// A host asks CIdsp::CreateInstance for a converter of one output format, calls
// its Process once per frame and destroys it through the virtual destructor (or
// passes it back to CreateInstance to be replaced).
#ifndef IDSP_IDSP_H
#define IDSP_IDSP_H

#include <stdint.h>

// The DLL's export table comes from its module-definition file, which lists
// exactly the members of CIdsp (marking the class dllexport would also export
// the type information of every class derived from it).
#if defined(_WIN32)
#  if defined(IDSP_BUILDING_LIBRARY) || defined(IDSP_STATIC)
#    define IDSP_API
#  else
#    define IDSP_API __declspec(dllimport)
#  endif
#else
#  define IDSP_API __attribute__((visibility("default")))
#endif

// Status codes in the Windows manner. A Windows host gets them from the system
// headers; elsewhere they are defined here with the same values.
#if defined(_WIN32)
#  ifndef _HRESULT_DEFINED
#    define _HRESULT_DEFINED
typedef long HRESULT;
#  endif
#  include <winerror.h>
#else
#  ifndef S_OK
#    define S_OK ((int32_t)0)
#  endif
#  ifndef E_POINTER
#    define E_POINTER ((int32_t)0x80004003)
#  endif
#  ifndef E_OUTOFMEMORY
#    define E_OUTOFMEMORY ((int32_t)0x8007000E)
#  endif
#  ifndef E_INVALIDARG
#    define E_INVALIDARG ((int32_t)0x80070057)
#  endif
#endif

namespace idsp {

// Output format codes accepted by CIdsp::CreateInstance, and the class IDs
// derived from them.
//
// The YUV codes are FourCCs packed little-endian (the first character in the
// low byte: "YV12" is 0x32315659), and so are the newer RGB codes ("RGBA");
// the four older RGB codes (RGB565, RGB555, RGB24, RGB32) are the first
// 32-bit field (Data1) of the DirectShow media subtype GUIDs.
//
// A class ID (GetClassID, idsp_class_id) is derived from the code of the
// output its converter writes. The plain converters report the code itself;
// the others raise its low byte (a FourCC's first character) by 2 for the
// blend deinterlacer, 3 for field separation and 4 for the adaptive
// deinterlacer, and that of the four DirectShow RGB codes by 0x20 for the
// blend and 0x40 for the adaptive deinterlacer (RGB and YUY2 have no field
// separation). So YV12 gives "[V12", "\V12" and "]V12", RGB32 0xE436EB9E and
// 0xE436EBBE. I420 and IYUV are one output, IYUV's: both report "IYUV",
// "KYUV", "LYUV" and "MYUV". A host asks for field separation by the code
// the rule derives from a frame format's: L420 from I420 (its converters
// report "LYUV", as IYUV's), LYUV from IYUV, "\V12" from YV12.
//
// A new output format's code is the FourCC of its name, padded with spaces to
// four characters ("RGBA", "NV12", "AR30", "RGB "), chosen so that neither the
// code nor any class ID the FourCC rule above derives from it equals an
// existing format code or class ID; the library's tests check this over every
// code it accepts. Names follow the byte order in memory for formats of whole
// bytes, as GStreamer names them ("RGBA" is R, G, B, A in memory), and the
// order of the 32-bit word, high bits first, for packed 10-bit formats
// ("AR30": A in the top bits, B in the low ones, as libyuv and DRM name them).
// The older RGB formats are named otherwise: RGB24 and RGB32 are B, G, R and
// B, G, R, X in memory (X: the fourth byte), RGB565 and RGB555 little-endian
// 16-bit words.
constexpr uint32_t kFormatI420 = 0x30323449;        // "I420": planes Y, U, V
constexpr uint32_t kFormatIyuv = 0x56555949;        // "IYUV": planes Y, U, V
constexpr uint32_t kFormatYv12 = 0x32315659;        // "YV12": planes Y, V, U
constexpr uint32_t kFormatL420 = 0x3032344C;        // "L420": fields separated, Y, U, V
constexpr uint32_t kFormatLyuv = 0x5655594C;        // "LYUV": fields separated, Y, U, V
constexpr uint32_t kFormatYv12Fields = 0x3231565C;  // "\V12": fields separated, Y, V, U
constexpr uint32_t kFormatYuy2 = 0x32595559;        // "YUY2": packed Y0 U Y1 V
constexpr uint32_t kFormatRgb565 = 0xE436EB7B;      // 16-bit 5-6-5
constexpr uint32_t kFormatRgb555 = 0xE436EB7C;      // 15-bit 5-5-5
constexpr uint32_t kFormatRgb24 = 0xE436EB7D;       // blue, green, red
constexpr uint32_t kFormatRgb32 = 0xE436EB7E;       // blue, green, red, fourth byte
constexpr uint32_t kFormatBgra = 0x41524742;        // "BGRA": blue, green, red, alpha 255
constexpr uint32_t kFormatRgba = 0x41424752;        // "RGBA": red, green, blue, alpha 255
constexpr uint32_t kFormatArgb = 0x42475241;        // "ARGB": alpha 255, red, green, blue
constexpr uint32_t kFormatAbgr = 0x52474241;        // "ABGR": alpha 255, blue, green, red
constexpr uint32_t kFormatRgb = 0x20424752;         // "RGB ": red, green, blue (RGB24 reversed)

// Class IDs reported by the blend deinterlacers (GetClassID), by the rule
// above. They are not accepted as format codes.
constexpr uint32_t kClassYv12Deint = 0x3231565B;    // "[V12"
constexpr uint32_t kClassIyuvDeint = 0x5655594B;    // "KYUV"
constexpr uint32_t kClassYuy2Deint = 0x3259555B;    // "[UY2"
constexpr uint32_t kClassRgb565Deint = 0xE436EB9B;
constexpr uint32_t kClassRgb555Deint = 0xE436EB9C;
constexpr uint32_t kClassRgb24Deint = 0xE436EB9D;
constexpr uint32_t kClassRgb32Deint = 0xE436EB9E;

// The mode that asks CreateInstance for the deinterlacing converter; every
// other value asks for the plain one.
constexpr uint32_t kModeDeinterlace = 2;

}  // namespace idsp

// Per-call parameters, only read by the converters.
struct ProcParams {
  int32_t lumaOffset;  // brightness added to every output luma sample
  int32_t interlaced;  // non-zero: chroma rows alternate between the two fields
};

class IDSP_API CIdsp {
 public:
  CIdsp();
  CIdsp(const CIdsp& other);
  CIdsp& operator=(const CIdsp& other);
  virtual ~CIdsp();

  // Converts one frame. dstStride counts pixels for packed output and bytes
  // for planar output (whose chroma planes use dstStride >> 1); the chroma
  // planes of the source use srcStride >> 1. Returns 0.
  virtual int32_t Process(uint8_t* dst, int32_t dstStride, const uint8_t* srcY,
                          const uint8_t* srcU, const uint8_t* srcV, int32_t srcStride,
                          int32_t width, int32_t height, const ProcParams* params) = 0;

  uint32_t GetClassID() const;

  // Destroys the object *instance holds (if any), then stores a new converter
  // for format and mode there. Returns 0, E_INVALIDARG for an unknown format
  // (with *instance null), E_OUTOFMEMORY when the object cannot be allocated
  // (with *instance null), or E_POINTER when instance itself is null.
  static int32_t CreateInstance(uint32_t format, uint32_t mode, CIdsp** instance);

 protected:
  uint32_t classId;
};

#endif  // IDSP_IDSP_H
