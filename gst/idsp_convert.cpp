// idspconvert: every frame goes through idsp_process_image (or, deinterlaced
// adaptively, idsp_process_fields) with the planes and strides of GStreamer's
// own mapping (video meta included), so odd sizes and padded lines need no
// repacking copy.
#include "idsp_convert.h"

#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/formats.h"
#include "core/instruction_sets.h"
#include "core/sources.h"
#include "idsp/idsp.hpp"

namespace {

// An input the element takes: GStreamer's format and the library's source
// whose layout it is.
struct InputFormat {
  GstVideoFormat format;
  const char* name;  // GStreamer's
  const idsp::SourceDescriptor* source;
};

// Every source of the library that GStreamer has a format for, in the
// library's order, each planar 4:2:0 one followed by the planar outputs that
// store the same planes in another order (YV12: Y, V, U), which are that
// source too: its planes are passed by component, Y, U, V.
std::vector<InputFormat> MakeInputs() {
  std::vector<InputFormat> inputs;
  const auto add = [&inputs](const char* name, const idsp::SourceDescriptor* source) {
    const GstVideoFormat format = gst_video_format_from_string(name);
    if (format == GST_VIDEO_FORMAT_UNKNOWN) return;
    for (const InputFormat& input : inputs) {
      if (input.format == format) return;
    }
    inputs.push_back({format, name, source});
  };
  for (const idsp::SourceDescriptor* source : idsp::kSources) {
    add(source->gstreamerName, source);
    if (!idsp::IsPlanarSource(*source) || source->siting != idsp::ChromaSiting::k420) continue;
    for (const idsp::FormatDescriptor* output : idsp::kOutputs) {
      if (idsp::IsPlanar(output->layout)) add(output->gstreamerName, source);
    }
  }
  return inputs;
}

const std::vector<InputFormat>& ElementInputs() {
  static const std::vector<InputFormat> inputs = MakeInputs();
  return inputs;
}

const InputFormat* FindInputFormat(GstVideoFormat format) {
  for (const InputFormat& input : ElementInputs()) {
    if (input.format == format) return &input;
  }
  return nullptr;
}

// An output the element writes: GStreamer's format, whose bytes are the
// converters' own (the library names it: BGRx is blue, green, red, padding;
// RGB16 and RGB15 are 16-bit words of this little-endian machine; I420 holds
// the planes Y, U, V), and the library's format code for it; or an input
// format the library does not write, which frames only pass through as.
struct OutputFormat {
  GstVideoFormat format;
  const char* name;  // GStreamer's
  uint32_t code;     // 0: passed through only
  bool rgb;
};

// Every output of the library that GStreamer has a format for, and every
// input format, in the order the caps offer them: the input formats first (in
// their own order), as outputs the frames can pass through as, then the
// others in the library's order; the names of the YUV and of the RGB ones
// apart, in the same order.
struct Outputs {
  std::vector<OutputFormat> formats;
  std::vector<const char*> yuvNames;
  std::vector<const char*> rgbNames;
};

// The rank of an output in the caps: its place among the inputs, or after them.
size_t CapsRank(GstVideoFormat output) {
  const std::vector<InputFormat>& inputs = ElementInputs();
  size_t rank = 0;
  while (rank < inputs.size() && inputs[rank].format != output) ++rank;
  return rank;
}

Outputs MakeOutputs() {
  std::vector<OutputFormat> formats;
  for (const idsp::FormatDescriptor* output : idsp::kOutputs) {
    const GstVideoFormat format = gst_video_format_from_string(output->gstreamerName);
    if (format == GST_VIDEO_FORMAT_UNKNOWN) continue;
    formats.push_back({format, output->gstreamerName, output->code, idsp::IsRgb(output->layout)});
  }
  for (const InputFormat& input : ElementInputs()) {
    const bool written = std::any_of(formats.begin(), formats.end(), [&](const OutputFormat& output) {
      return output.format == input.format;
    });
    if (!written) formats.push_back({input.format, input.name, 0, false});
  }
  std::stable_sort(formats.begin(), formats.end(), [](const OutputFormat& a, const OutputFormat& b) {
    return CapsRank(a.format) < CapsRank(b.format);
  });
  Outputs outputs;
  outputs.formats = formats;
  for (const OutputFormat& output : formats) {
    (output.rgb ? outputs.rgbNames : outputs.yuvNames).push_back(output.name);
  }
  return outputs;
}

const Outputs& ElementOutputs() {
  static const Outputs outputs = MakeOutputs();
  return outputs;
}

const OutputFormat* FindOutputFormat(GstVideoFormat format) {
  for (const OutputFormat& output : ElementOutputs().formats) {
    if (output.format == format) return &output;
  }
  return nullptr;
}

// The library refuses frames above 65536 pixels a side.
#define IDSP_GST_CAPS_COMMON                                                        \
  "width = (int) [ 1, 65536 ], height = (int) [ 1, 65536 ], "                       \
  "framerate = (fraction) [ 0, max ], "                                             \
  "interlace-mode = (string) { progressive, interleaved, mixed }"

GstPadTemplate* MakePadTemplate(const char* name, GstPadDirection direction,
                                const std::vector<const char*>& names) {
  std::string formats;
  for (const char* format : names) formats += (formats.empty() ? "" : ", ") + std::string(format);
  const std::string caps =
      "video/x-raw, format = (string) { " + formats + " }, " IDSP_GST_CAPS_COMMON;
  GstCaps* parsed = gst_caps_from_string(caps.c_str());
  GstPadTemplate* pad_template = gst_pad_template_new(name, direction, GST_PAD_ALWAYS, parsed);
  gst_caps_unref(parsed);
  return pad_template;
}

// Every input format.
GstPadTemplate* MakeSinkTemplate() {
  std::vector<const char*> names;
  for (const InputFormat& input : ElementInputs()) names.push_back(input.name);
  return MakePadTemplate("sink", GST_PAD_SINK, names);
}

// Every output format, the YUV ones first, as the caps of an input offer them.
GstPadTemplate* MakeSrcTemplate() {
  std::vector<const char*> names = ElementOutputs().yuvNames;
  names.insert(names.end(), ElementOutputs().rgbNames.begin(), ElementOutputs().rgbNames.end());
  return MakePadTemplate("src", GST_PAD_SRC, names);
}

struct Settings {
  GstIdspDeinterlace deinterlace = GST_IDSP_DEINTERLACE_AUTO;
  GstIdspMethod method = GST_IDSP_METHOD_BLEND;
  GstIdspRate rate = GST_IDSP_RATE_FRAME;
  gint brightness = 0;
  gint isa = IDSP_ISA_AUTO;
  gint colour = GST_IDSP_COLOUR_AUTO;
};

// Whether adaptive deinterlacing at field rate doubles the framerate of
// streams it deinterlaces.
bool DoublesRate(const Settings& settings) {
  return settings.method == GST_IDSP_METHOD_ADAPTIVE && settings.rate == GST_IDSP_RATE_FIELD &&
         settings.deinterlace != GST_IDSP_DEINTERLACE_OFF;
}

// The library's converters for a stream.
struct Converters {
  idsp_converter* plain = nullptr;
  idsp_converter* deinterlacing = nullptr;  // the blend, or adaptive with method=adaptive
};

void Destroy(Converters* converters) {
  idsp_destroy(converters->plain);
  idsp_destroy(converters->deinterlacing);
  *converters = Converters{};
}

}  // namespace

struct GstIdspConvert {
  GstVideoFilter parent;
  Settings requested;  // the properties, under the object lock
  bool requested_changed;
  Settings applied;  // what the converters were made for
  // The negotiated formats (GstVideoFilter keeps its own copies only once
  // set_info has accepted them).
  GstVideoInfo in_info;
  GstVideoInfo out_info;
  const InputFormat* input;
  const OutputFormat* output;
  Converters converters;
  // Adaptive deinterlacing: every frame waits for the next one. previous and
  // current are the input buffers held; ready the output buffers made but not
  // yet given out.
  bool delaying;
  GstBuffer* previous;
  GstBuffer* current;
  GQueue ready;
};

struct GstIdspConvertClass {
  GstVideoFilterClass parent_class;
};

G_DEFINE_TYPE(GstIdspConvert, gst_idsp_convert, GST_TYPE_VIDEO_FILTER)

namespace {

enum { PROP_0, PROP_DEINTERLACE, PROP_BRIGHTNESS, PROP_ISA, PROP_COLOUR, PROP_METHOD, PROP_RATE };

GType DeinterlaceType() {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_IDSP_DEINTERLACE_AUTO, "Interlaced caps and interlaced-flagged buffers", "auto"},
      {GST_IDSP_DEINTERLACE_ON, "Every frame", "on"},
      {GST_IDSP_DEINTERLACE_OFF, "Never", "off"},
      {0, nullptr, nullptr}};
  if (g_once_init_enter(&type)) g_once_init_leave(&type, g_enum_register_static("GstIdspDeinterlace", values));
  return type;
}

GType MethodType() {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_IDSP_METHOD_BLEND, "The 1-2-1 blend within each frame", "blend"},
      {GST_IDSP_METHOD_ADAPTIVE,
       "Motion-adaptive over the frames before and after (one frame of delay)", "adaptive"},
      {0, nullptr, nullptr}};
  if (g_once_init_enter(&type)) g_once_init_leave(&type, g_enum_register_static("GstIdspMethod", values));
  return type;
}

GType RateType() {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_IDSP_RATE_FRAME, "One output frame per input frame", "frame"},
      {GST_IDSP_RATE_FIELD, "One output frame per field, at twice the framerate", "field"},
      {0, nullptr, nullptr}};
  if (g_once_init_enter(&type)) g_once_init_leave(&type, g_enum_register_static("GstIdspRate", values));
  return type;
}

// What the element's documentation says of a ceiling: "Up to SSE2" for a
// set's. The text lives as long as the type does, that is the program.
const gchar* CeilingDescription(const idsp::NamedCeiling& named) {
  switch (named.ceiling) {
    case idsp::IsaCeiling::kAuto: return "Whatever the processor offers";
    case idsp::IsaCeiling::kScalar: return "Plain integer code";
    default: break;
  }
  gchar* upper = g_ascii_strup(named.name, -1);
  gchar* description = g_strconcat("Up to ", upper, nullptr);
  g_free(upper);
  return description;
}

// The ceilings of the library's list, by their names.
GType IsaType() {
  static GType type = 0;
  if (g_once_init_enter(&type)) {
    // GLib reads the values for the program's life.
    static GEnumValue values[idsp::kNamedCeilings.size() + 1] = {};
    size_t next = 0;
    for (const idsp::NamedCeiling& named : idsp::kNamedCeilings) {
      values[next++] = {static_cast<gint>(named.ceiling), CeilingDescription(named), named.name};
    }
    g_once_init_leave(&type, g_enum_register_static("GstIdspIsa", values));
  }
  return type;
}

GType ColourType() {
  static GType type = 0;
  static const GEnumValue values[] = {
      {GST_IDSP_COLOUR_AUTO, "From the input's colorimetry", "auto"},
      {IDSP_COLOUR_DEFAULT, "The library's own full-range BT.601 fixed point", "default"},
      {IDSP_COLOUR_BT601_LIMITED, "BT.601, limited range", "bt601-limited"},
      {IDSP_COLOUR_BT601_FULL, "BT.601, full range", "bt601-full"},
      {IDSP_COLOUR_BT709_LIMITED, "BT.709, limited range", "bt709-limited"},
      {IDSP_COLOUR_BT709_FULL, "BT.709, full range", "bt709-full"},
      {IDSP_COLOUR_BT2020_LIMITED, "BT.2020, limited range", "bt2020-limited"},
      {IDSP_COLOUR_BT2020_FULL, "BT.2020, full range", "bt2020-full"},
      {0, nullptr, nullptr}};
  if (g_once_init_enter(&type)) g_once_init_leave(&type, g_enum_register_static("GstIdspColour", values));
  return type;
}

// The standard model of the input's matrix and range. Matrices the library
// has no model for (FCC, SMPTE 240M, unknown) take BT.601, and an unknown
// range the limited one, as almost all video has.
int32_t ColourOfColorimetry(const GstVideoColorimetry& colorimetry) {
  const bool full = colorimetry.range == GST_VIDEO_COLOR_RANGE_0_255;
  switch (colorimetry.matrix) {
    case GST_VIDEO_COLOR_MATRIX_BT709:
      return full ? IDSP_COLOUR_BT709_FULL : IDSP_COLOUR_BT709_LIMITED;
    case GST_VIDEO_COLOR_MATRIX_BT2020:
      return full ? IDSP_COLOUR_BT2020_FULL : IDSP_COLOUR_BT2020_LIMITED;
    default:
      return full ? IDSP_COLOUR_BT601_FULL : IDSP_COLOUR_BT601_LIMITED;
  }
}

GstIdspConvert* Self(gpointer object) { return reinterpret_cast<GstIdspConvert*>(object); }

Settings RequestedSettings(GstIdspConvert* self) {
  GST_OBJECT_LOCK(self);
  const Settings settings = self->requested;
  GST_OBJECT_UNLOCK(self);
  return settings;
}

const char* const kInterlacedModes[] = {"interleaved", "mixed"};
const char* const kAllModes[] = {"progressive", "interleaved", "mixed"};

void SetStringListValue(GValue* list, const char* const* names, size_t count) {
  gst_value_list_init(list, count);
  for (size_t i = 0; i < count; ++i) {
    GValue item = G_VALUE_INIT;
    g_value_init(&item, G_TYPE_STRING);
    g_value_set_string(&item, names[i]);
    gst_value_list_append_and_take_value(list, &item);
  }
}

bool CanBeProgressive(const GValue* interlace_mode) {
  GValue progressive = G_VALUE_INIT;
  g_value_init(&progressive, G_TYPE_STRING);
  g_value_set_string(&progressive, "progressive");
  const bool can = gst_value_intersect(nullptr, interlace_mode, &progressive);
  g_value_unset(&progressive);
  return can;
}

bool CanBeInterlaced(const GValue* interlace_mode) {
  GValue interlaced = G_VALUE_INIT;
  SetStringListValue(&interlaced, kInterlacedModes, G_N_ELEMENTS(kInterlacedModes));
  const bool can = gst_value_intersect(nullptr, interlace_mode, &interlaced);
  g_value_unset(&interlaced);
  return can;
}

// A framerate (a fraction, a range or a list of them) times numerator /
// denominator, saturated at the largest fraction.
void ScaleFramerate(GValue* value, gint numerator, gint denominator) {
  const auto scale = [numerator, denominator](gint* n, gint* d) {
    if (!gst_util_fraction_multiply(*n, *d, numerator, denominator, n, d)) *n = G_MAXINT, *d = 1;
  };
  if (GST_VALUE_HOLDS_FRACTION(value)) {
    gint n = gst_value_get_fraction_numerator(value), d = gst_value_get_fraction_denominator(value);
    scale(&n, &d);
    gst_value_set_fraction(value, n, d);
  } else if (GST_VALUE_HOLDS_FRACTION_RANGE(value)) {
    const GValue* low = gst_value_get_fraction_range_min(value);
    const GValue* high = gst_value_get_fraction_range_max(value);
    gint ln = gst_value_get_fraction_numerator(low), ld = gst_value_get_fraction_denominator(low);
    gint hn = gst_value_get_fraction_numerator(high), hd = gst_value_get_fraction_denominator(high);
    scale(&ln, &ld);
    scale(&hn, &hd);
    gst_value_set_fraction_range_full(value, ln, ld, hn, hd);
  } else if (GST_VALUE_HOLDS_LIST(value)) {
    GValue scaled = G_VALUE_INIT;
    gst_value_list_init(&scaled, gst_value_list_get_size(value));
    for (guint i = 0; i < gst_value_list_get_size(value); ++i) {
      GValue item = G_VALUE_INIT;
      g_value_init(&item, G_VALUE_TYPE(gst_value_list_get_value(value, i)));
      g_value_copy(gst_value_list_get_value(value, i), &item);
      ScaleFramerate(&item, numerator, denominator);
      gst_value_list_append_and_take_value(&scaled, &item);
    }
    g_value_unset(value);
    *value = scaled;
  }
}

// Adds structure to caps unless they already hold all it describes.
void MergeInto(GstCaps** caps, GstStructure* structure) {
  *caps = gst_caps_merge_structure(*caps, structure);
}

// Sets a structure's format field to names (a list, or the one name).
void SetFormats(GstStructure* structure, const std::vector<const char*>& names) {
  if (names.size() == 1) {
    gst_structure_set(structure, "format", G_TYPE_STRING, names[0], nullptr);
    return;
  }
  GValue list = G_VALUE_INIT;
  SetStringListValue(&list, names.data(), names.size());
  gst_structure_take_value(structure, "format", &list);
}

// The formats a structure names: its format field's, or all of them where it
// has none.
template <class Format>
std::vector<const Format*> FormatsOf(const GstStructure* structure, const std::vector<Format>& all) {
  const GValue* value = gst_structure_get_value(structure, "format");
  std::vector<const Format*> named;
  for (const Format& format : all) {
    GValue name = G_VALUE_INIT;
    g_value_init(&name, G_TYPE_STRING);
    g_value_set_string(&name, format.name);
    if (value == nullptr || gst_value_intersect(nullptr, value, &name)) named.push_back(&format);
    g_value_unset(&name);
  }
  return named;
}

// The parts of an input structure by what deinterlace does to their frames,
// each passed to visit with whether it may deinterlace them: on deinterlaces
// every frame and off none; auto deinterlaces interleaved and mixed frames
// and keeps progressive ones (caps without an interlace mode are progressive).
template <class Visit>
void ForEachDeinterlacing(const GstStructure* input, GstIdspDeinterlace deinterlace, Visit visit) {
  if (deinterlace != GST_IDSP_DEINTERLACE_AUTO) {
    visit(input, deinterlace == GST_IDSP_DEINTERLACE_ON);
    return;
  }
  const GValue* interlace_mode = gst_structure_get_value(input, "interlace-mode");
  if (interlace_mode == nullptr || CanBeProgressive(interlace_mode)) {
    GstStructure* progressive = gst_structure_copy(input);
    gst_structure_set(progressive, "interlace-mode", G_TYPE_STRING, "progressive", nullptr);
    visit(progressive, false);
    gst_structure_free(progressive);
  }
  if (interlace_mode != nullptr && CanBeInterlaced(interlace_mode)) {
    GstStructure* interlaced = gst_structure_copy(input);
    GValue modes = G_VALUE_INIT;
    SetStringListValue(&modes, kInterlacedModes, G_N_ELEMENTS(kInterlacedModes));
    GValue both = G_VALUE_INIT;
    gst_value_intersect(&both, interlace_mode, &modes);
    gst_structure_take_value(interlaced, "interlace-mode", &both);
    g_value_unset(&modes);
    visit(interlaced, true);
    gst_structure_free(interlaced);
  }
}

// A structure's framerate times numerator / denominator.
void ScaleFramerateOf(GstStructure* structure, gint numerator, gint denominator) {
  const GValue* framerate = gst_structure_get_value(structure, "framerate");
  if (framerate == nullptr) return;
  GValue scaled = G_VALUE_INIT;
  g_value_init(&scaled, G_VALUE_TYPE(framerate));
  g_value_copy(framerate, &scaled);
  ScaleFramerate(&scaled, numerator, denominator);
  gst_structure_take_value(structure, "framerate", &scaled);
}

// The colour model of RGB output from input of this colorimetry.
int32_t ColourFor(const Settings& settings, const GstVideoColorimetry& colorimetry) {
  return settings.colour == GST_IDSP_COLOUR_AUTO ? ColourOfColorimetry(colorimetry)
                                                 : settings.colour;
}

// The colorimetry a structure names; unknown where it names none or several.
GstVideoColorimetry ColorimetryOf(const GstStructure* structure) {
  GstVideoColorimetry colorimetry{};
  const gchar* name = gst_structure_get_string(structure, "colorimetry");
  if (name == nullptr || !gst_video_colorimetry_from_string(&colorimetry, name)) {
    colorimetry = GstVideoColorimetry{};
  }
  return colorimetry;
}

// Makes the converters frames of input into output need under settings,
// deinterlaced where deinterlaces says they may be: the plain one unless
// every frame is deinterlaced, the deinterlacing one where some may be. False,
// with none made, where the library has one of them not.
bool MakeConverters(const Settings& settings, bool deinterlaces, const InputFormat& input,
                    const OutputFormat& output, int32_t colour, Converters* made) {
  *made = Converters{};
  if (output.code == 0) return false;
  const idsp_options plain =
      idsp::Options().IsaCeiling(settings.isa).Colour(colour).Source(input.source->code);
  const idsp_options deinterlacing =
      idsp::Options()
          .Mode(settings.method == GST_IDSP_METHOD_ADAPTIVE ? IDSP_MODE_ADAPTIVE
                                                              : IDSP_MODE_DEINTERLACE)
          .IsaCeiling(settings.isa)
          .Colour(colour)
          .Source(input.source->code);
  if ((settings.deinterlace != GST_IDSP_DEINTERLACE_ON &&
       idsp_create_with_options(output.code, &plain, &made->plain) != IDSP_S_OK) ||
      (deinterlaces &&
       idsp_create_with_options(output.code, &deinterlacing, &made->deinterlacing) != IDSP_S_OK)) {
    Destroy(made);
    return false;
  }
  return true;
}

// Whether frames of input leave as output untouched: the same format, with
// nothing to do to them (no deinterlacing, no brightness).
bool PassesThrough(const Settings& settings, bool deinterlaces, const InputFormat& input,
                   const OutputFormat& output) {
  return input.format == output.format && settings.brightness == 0 && !deinterlaces;
}

// Whether the element makes output of input under settings: it passes the
// frames through, or the library has the converters (asked, so that a
// combination the library learns is offered without a change here).
bool Offers(const Settings& settings, bool deinterlaces, const InputFormat& input,
            const OutputFormat& output, int32_t colour) {
  if (PassesThrough(settings, deinterlaces, input, output)) return true;
  Converters probe;
  if (!MakeConverters(settings, deinterlaces, input, output, colour, &probe)) return false;
  Destroy(&probe);
  return true;
}

// The chroma site of input frames as a structure of their format names it:
// its chroma-site, else GStreamer's default for the size; unknown where
// neither is fixed.
GstVideoChromaSite InputChromaSite(const GstStructure* input, const InputFormat& format) {
  if (const gchar* site = gst_structure_get_string(input, "chroma-site")) {
    return gst_video_chroma_site_from_string(site);
  }
  gint width = 0, height = 0;
  GstVideoInfo info;
  if (!gst_structure_get_int(input, "width", &width) ||
      !gst_structure_get_int(input, "height", &height) ||
      !gst_video_info_set_format(&info, format.format, width, height)) {
    return GST_VIDEO_CHROMA_SITE_UNKNOWN;
  }
  return GST_VIDEO_INFO_CHROMA_SITE(&info);
}

// Where output's chroma lies, made from input's. As fine as the input's in
// both directions, it is the input's samples (the structure's chroma-site
// stands: kept). Coarser, the load step averages them: the two rows of a
// 4:2:0 row from 4:2:2 or 4:4:4, which puts it between them (centred
// vertically), and the pixel pair of 4:4:4 (centred horizontally); the other
// direction keeps the input's siting. UNKNOWN where the input's is unknown.
struct ChromaSiteChange {
  bool kept;
  GstVideoChromaSite site;
  bool operator==(const ChromaSiteChange& other) const {
    return kept == other.kept && (kept || site == other.site);
  }
};

ChromaSiteChange OutputChromaSite(const GstStructure* input, const InputFormat& from,
                                  const OutputFormat& to) {
  const GstVideoFormatInfo* in = gst_video_format_get_info(from.format);
  const GstVideoFormatInfo* out = gst_video_format_get_info(to.format);
  const bool rows_averaged = GST_VIDEO_FORMAT_INFO_H_SUB(out, 1) > GST_VIDEO_FORMAT_INFO_H_SUB(in, 1);
  const bool pairs_averaged = GST_VIDEO_FORMAT_INFO_W_SUB(out, 1) > GST_VIDEO_FORMAT_INFO_W_SUB(in, 1);
  if (!rows_averaged && !pairs_averaged) return {true, GST_VIDEO_CHROMA_SITE_UNKNOWN};
  const GstVideoChromaSite site = InputChromaSite(input, from);
  if (site == GST_VIDEO_CHROMA_SITE_UNKNOWN) return {false, site};
  guint flags = site;
  if (rows_averaged) flags &= ~(GST_VIDEO_CHROMA_SITE_V_COSITED | GST_VIDEO_CHROMA_SITE_ALT_LINE);
  if (pairs_averaged) flags &= ~GST_VIDEO_CHROMA_SITE_H_COSITED;
  return {false, flags == 0 ? GST_VIDEO_CHROMA_SITE_NONE : static_cast<GstVideoChromaSite>(flags)};
}

void ApplyChromaSite(GstStructure* structure, const ChromaSiteChange& change) {
  if (change.kept) return;
  gst_structure_remove_field(structure, "chroma-site");
  if (change.site == GST_VIDEO_CHROMA_SITE_UNKNOWN) return;
  gchar* site = gst_video_chroma_site_to_string(change.site);
  if (site != nullptr) gst_structure_set(structure, "chroma-site", G_TYPE_STRING, site, nullptr);
  g_free(site);
}

// What a part of an input structure (one format, deinterlaced as deinterlaces
// says) can become: the YUV outputs the element makes of it, its own format
// first so that a free choice keeps it (and passes the frames through), with
// its colorimetry and, per output siting, the chroma site the conversion
// gives; the RGB outputs in sRGB. At field rate deinterlaced frames come out
// at twice their rate.
void AppendOutputsOf(const GstStructure* part, const InputFormat& input, bool deinterlaces,
                     const Settings& settings, GstCaps** result) {
  GstStructure* base = gst_structure_copy(part);
  if (settings.deinterlace != GST_IDSP_DEINTERLACE_OFF) {
    gst_structure_set(base, "interlace-mode", G_TYPE_STRING, "progressive", nullptr);
    gst_structure_remove_field(base, "field-order");
  }
  if (deinterlaces && DoublesRate(settings)) ScaleFramerateOf(base, 2, 1);
  const int32_t colour = ColourFor(settings, ColorimetryOf(part));
  std::vector<const OutputFormat*> offered;
  const OutputFormat* own = FindOutputFormat(input.format);
  if (own != nullptr && Offers(settings, deinterlaces, input, *own, colour)) offered.push_back(own);
  for (const OutputFormat& output : ElementOutputs().formats) {
    if (&output != own && Offers(settings, deinterlaces, input, output, colour)) {
      offered.push_back(&output);
    }
  }
  // The YUV outputs of each chroma site, in the order of their first output.
  std::vector<std::pair<ChromaSiteChange, std::vector<const char*>>> yuv;
  std::vector<const char*> rgb;
  for (const OutputFormat* output : offered) {
    if (output->rgb) {
      rgb.push_back(output->name);
      continue;
    }
    const ChromaSiteChange change = OutputChromaSite(part, input, *output);
    auto group = std::find_if(yuv.begin(), yuv.end(),
                              [&](const auto& entry) { return entry.first == change; });
    if (group == yuv.end()) group = yuv.insert(yuv.end(), {change, {}});
    group->second.push_back(output->name);
  }
  for (const auto& [change, names] : yuv) {
    GstStructure* structure = gst_structure_copy(base);
    ApplyChromaSite(structure, change);
    SetFormats(structure, names);
    MergeInto(result, structure);
  }
  if (!rgb.empty()) {
    gst_structure_remove_fields(base, "colorimetry", "chroma-site", nullptr);
    gst_structure_set(base, "colorimetry", G_TYPE_STRING, "sRGB", nullptr);
    SetFormats(base, rgb);
    MergeInto(result, base);
  } else {
    gst_structure_free(base);
  }
}

void AppendOutputsOf(const GstStructure* input, const Settings& settings, GstCaps** result) {
  for (const InputFormat* format : FormatsOf(input, ElementInputs())) {
    GstStructure* single = gst_structure_copy(input);
    gst_structure_set(single, "format", G_TYPE_STRING, format->name, nullptr);
    ForEachDeinterlacing(single, settings.deinterlace, [&](const GstStructure* part, bool deinterlaces) {
      AppendOutputsOf(part, *format, deinterlaces, settings, result);
    });
    gst_structure_free(single);
  }
}

// What an output structure can come from: the inputs the element makes one
// of its formats of, by what deinterlace does to them. With deinterlacing
// possible, an output that cannot be progressive comes from nothing; at field
// rate the deinterlaced input comes at half the output's rate.
void AppendInputsOf(const GstStructure* output, const Settings& settings, GstCaps** result) {
  const GValue* interlace_mode = gst_structure_get_value(output, "interlace-mode");
  if (settings.deinterlace != GST_IDSP_DEINTERLACE_OFF && interlace_mode != nullptr &&
      !CanBeProgressive(interlace_mode)) {
    return;
  }
  GstStructure* input = gst_structure_copy(output);
  gst_structure_remove_fields(input, "colorimetry", "chroma-site", nullptr);
  if (settings.deinterlace != GST_IDSP_DEINTERLACE_OFF) {
    gst_structure_remove_fields(input, "interlace-mode", "field-order", nullptr);
  }
  if (settings.deinterlace == GST_IDSP_DEINTERLACE_AUTO) {
    // Any interlace mode: auto splits it into the progressive frames it keeps
    // and the others it deinterlaces.
    GValue modes = G_VALUE_INIT;
    SetStringListValue(&modes, kAllModes, G_N_ELEMENTS(kAllModes));
    gst_structure_take_value(input, "interlace-mode", &modes);
  }
  const std::vector<const OutputFormat*> outputs = FormatsOf(output, ElementOutputs().formats);
  const int32_t colour = ColourFor(settings, GstVideoColorimetry{});
  ForEachDeinterlacing(input, settings.deinterlace, [&](const GstStructure* part, bool deinterlaces) {
    std::vector<const char*> names;
    for (const InputFormat& from : ElementInputs()) {
      const bool makes_one = std::any_of(outputs.begin(), outputs.end(), [&](const OutputFormat* to) {
        return Offers(settings, deinterlaces, from, *to, colour);
      });
      if (makes_one) names.push_back(from.name);
    }
    if (names.empty()) return;
    GstStructure* structure = gst_structure_copy(part);
    SetFormats(structure, names);
    if (deinterlaces && DoublesRate(settings)) ScaleFramerateOf(structure, 1, 2);
    MergeInto(result, structure);
  });
  gst_structure_free(input);
}

GstCaps* TransformCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps,
                       GstCaps* filter) {
  const Settings settings = RequestedSettings(Self(trans));
  GstCaps* result = gst_caps_new_empty();
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    GstCapsFeatures* features = gst_caps_get_features(caps, i);
    if (features != nullptr && !gst_caps_features_is_any(features) &&
        !gst_caps_features_is_equal(features, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY)) {
      continue;
    }
    const GstStructure* structure = gst_caps_get_structure(caps, i);
    if (direction == GST_PAD_SINK) {
      AppendOutputsOf(structure, settings, &result);
    } else {
      AppendInputsOf(structure, settings, &result);
    }
  }
  if (filter != nullptr) {
    GstCaps* filtered = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(result);
    result = filtered;
  }
  return result;
}

// The frames deinterlace=auto deinterlaces come only with caps that are not
// progressive.
bool MayDeinterlace(const Settings& settings, const GstVideoInfo& input) {
  return settings.deinterlace == GST_IDSP_DEINTERLACE_ON ||
         (settings.deinterlace == GST_IDSP_DEINTERLACE_AUTO &&
          GST_VIDEO_INFO_INTERLACE_MODE(&input) != GST_VIDEO_INTERLACE_MODE_PROGRESSIVE);
}

// Makes the converters the negotiated formats and the requested settings call
// for, or passes frames through when there is nothing to do. While frames
// are held back (a renegotiation mid-stream) the settings they came under
// stay; new ones wait for the next frame, which gives the held frame out first.
bool ApplySettings(GstIdspConvert* self) {
  if (self->current == nullptr) {
    GST_OBJECT_LOCK(self);
    self->applied = self->requested;
    self->requested_changed = false;
    GST_OBJECT_UNLOCK(self);
  }
  const Settings& settings = self->applied;
  Destroy(&self->converters);
  const bool may_deinterlace = MayDeinterlace(settings, self->in_info);
  const bool nothing_to_do = PassesThrough(settings, may_deinterlace, *self->input, *self->output);
  gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), nothing_to_do);
  if (!nothing_to_do &&
      !MakeConverters(settings, may_deinterlace, *self->input, *self->output,
                      ColourFor(settings, self->in_info.colorimetry), &self->converters)) {
    GST_ELEMENT_ERROR(self, CORE, NEGOTIATION, (nullptr),
                      ("idsp has no converter from %s to %s", self->input->name, self->output->name));
    return false;
  }
  const bool delaying = may_deinterlace && settings.method == GST_IDSP_METHOD_ADAPTIVE;
  if (delaying != self->delaying) {
    // The frame held back is latency: the pipeline recomputes it.
    self->delaying = delaying;
    gst_element_post_message(GST_ELEMENT(self), gst_message_new_latency(GST_OBJECT(self)));
  }
  return true;
}

gboolean SetInfo(GstVideoFilter* filter, GstCaps*, GstVideoInfo* in_info, GstCaps*,
                 GstVideoInfo* out_info) {
  GstIdspConvert* self = Self(filter);
  self->in_info = *in_info;
  self->out_info = *out_info;
  self->input = FindInputFormat(GST_VIDEO_INFO_FORMAT(in_info));
  self->output = FindOutputFormat(GST_VIDEO_INFO_FORMAT(out_info));
  if (self->input == nullptr || self->output == nullptr) return FALSE;
  return ApplySettings(self);
}

GstFlowReturn Drain(GstIdspConvert* self);

// Settings changed since the last frame take effect with the next one (the
// passthrough decision too, which is why this runs before it); frames held
// back are given out first, as the settings they came under make them.
void BeforeTransform(GstBaseTransform* trans, GstBuffer*) {
  GstIdspConvert* self = Self(trans);
  GST_OBJECT_LOCK(self);
  const bool changed = self->requested_changed;
  GST_OBJECT_UNLOCK(self);
  if (!changed || self->output == nullptr) return;
  Drain(self);
  ApplySettings(self);
}

// Frames whose lines start on 64-byte boundaries are what the wide converters
// write with streaming stores (and read fastest): output buffers, and the
// ones proposed upstream, are aligned so.
constexpr gsize kLineAlignment = 63;

void RequireAlignment(GstQuery* query) {
  GstAllocationParams params;
  GstAllocator* allocator = nullptr;
  if (gst_query_get_n_allocation_params(query) > 0) {
    gst_query_parse_nth_allocation_param(query, 0, &allocator, &params);
    params.align = MAX(params.align, kLineAlignment);
    gst_query_set_nth_allocation_param(query, 0, allocator, &params);
    if (allocator != nullptr) gst_object_unref(allocator);
  } else {
    gst_allocation_params_init(&params);
    params.align = kLineAlignment;
    gst_query_add_allocation_param(query, nullptr, &params);
  }
}

gboolean DecideAllocation(GstBaseTransform* trans, GstQuery* query) {
  RequireAlignment(query);
  return GST_BASE_TRANSFORM_CLASS(gst_idsp_convert_parent_class)->decide_allocation(trans, query);
}

gboolean ProposeAllocation(GstBaseTransform* trans, GstQuery* decide_query, GstQuery* query) {
  if (!GST_BASE_TRANSFORM_CLASS(gst_idsp_convert_parent_class)
           ->propose_allocation(trans, decide_query, query)) {
    return FALSE;
  }
  // In passthrough the query went downstream, whose answer stands.
  if (decide_query != nullptr) RequireAlignment(query);
  return TRUE;
}

// The planes of a frame as the library takes them from source: plane i is
// the one holding component i (Y, U, V), whole: YV12's U and V planes
// exchanged, NV12's and NV21's chroma plane (its U, V or V, U pairs) second,
// YUY2's and UYVY's one plane alone.
idsp_const_image SourceImage(const GstVideoFrame* frame, const idsp::SourceDescriptor& source) {
  idsp_const_image image{};
  for (int i = 0; i < source.planeCount; ++i) {
    const guint plane = GST_VIDEO_FRAME_COMP_PLANE(frame, i);
    image.data[i] = static_cast<const uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, plane));
    image.pitch[i] = GST_VIDEO_FRAME_PLANE_STRIDE(frame, plane);
  }
  return image;
}

// Planar output in the format's own order (YV12: Y, V, U), packed output in
// the first plane.
idsp_image DestinationImage(GstVideoFrame* frame) {
  idsp_image image{};
  if (GST_VIDEO_FRAME_N_PLANES(frame) == 1) {
    image.data[0] = static_cast<uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(frame, 0));
    image.pitch[0] = GST_VIDEO_FRAME_PLANE_STRIDE(frame, 0);
    return image;
  }
  const bool yv12 = GST_VIDEO_FRAME_FORMAT(frame) == GST_VIDEO_FORMAT_YV12;
  const int components[] = {GST_VIDEO_COMP_Y, yv12 ? GST_VIDEO_COMP_V : GST_VIDEO_COMP_U,
                            yv12 ? GST_VIDEO_COMP_U : GST_VIDEO_COMP_V};
  for (int i = 0; i < 3; ++i) {
    image.data[i] = static_cast<uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(frame, components[i]));
    image.pitch[i] = GST_VIDEO_FRAME_COMP_STRIDE(frame, components[i]);
  }
  return image;
}

GstFlowReturn TransformFrame(GstVideoFilter* filter, GstVideoFrame* in_frame, GstVideoFrame* out_frame) {
  GstIdspConvert* self = Self(filter);
  const Settings& settings = self->applied;
  const bool interlaced = GST_VIDEO_FRAME_IS_INTERLACED(in_frame);
  const bool deinterlace = settings.deinterlace == GST_IDSP_DEINTERLACE_ON ||
                           (settings.deinterlace == GST_IDSP_DEINTERLACE_AUTO && interlaced);
  idsp_converter* converter = deinterlace ? self->converters.deinterlacing : self->converters.plain;
  // Without deinterlacing, chroma rows of interlaced frames belong to their fields.
  const idsp_params params{settings.brightness, interlaced && !deinterlace};
  const idsp_image destination = DestinationImage(out_frame);
  if (converter == nullptr) return GST_FLOW_NOT_NEGOTIATED;  // ApplySettings said why
  const idsp_const_image source = SourceImage(in_frame, *self->input->source);
  const int32_t status = idsp_process_image(converter, &destination, &source,
                                            GST_VIDEO_FRAME_WIDTH(in_frame),
                                            GST_VIDEO_FRAME_HEIGHT(in_frame), &params);
  if (status != IDSP_S_OK) {
    GST_ELEMENT_ERROR(self, STREAM, FAILED, (nullptr), ("idsp_process_image failed: 0x%08X",
                                                        static_cast<unsigned>(status)));
    return GST_FLOW_ERROR;
  }
  if (deinterlace) {
    GST_BUFFER_FLAG_UNSET(out_frame->buffer, GST_VIDEO_BUFFER_FLAG_INTERLACED |
                                                 GST_VIDEO_BUFFER_FLAG_TFF |
                                                 GST_VIDEO_BUFFER_FLAG_RFF |
                                                 GST_VIDEO_BUFFER_FLAG_ONEFIELD);
  }
  return GST_FLOW_OK;
}

// Where a plane of buffer lies, as its video meta (else the caps) says.
struct PlaneLayout {
  gsize offset;
  gint stride;
};

PlaneLayout PlaneOf(const GstVideoInfo& info, GstBuffer* buffer, guint plane) {
  const GstVideoMeta* meta = gst_buffer_get_video_meta(buffer);
  if (meta != nullptr && plane < meta->n_planes) return {meta->offset[plane], meta->stride[plane]};
  return {GST_VIDEO_INFO_PLANE_OFFSET(&info, plane), GST_VIDEO_INFO_PLANE_STRIDE(&info, plane)};
}

// Why the library could not read buffer's planes (nullptr when it can): a
// video meta may give strides and offsets beyond the buffer, and mapping the
// frame does not check them. Each plane is mapped from the one memory its
// offset falls in, so the whole plane, lines of either sign, must lie inside it.
const char* UnreadableBecause(const GstVideoInfo& info, GstBuffer* buffer) {
  const GstVideoMeta* meta = gst_buffer_get_video_meta(buffer);
  if (meta != nullptr && meta->n_planes < GST_VIDEO_INFO_N_PLANES(&info)) {
    return "its video meta has fewer planes than its caps";
  }
  if (meta == nullptr && gst_buffer_get_size(buffer) < GST_VIDEO_INFO_SIZE(&info)) {
    return "it is smaller than its caps";
  }
  for (guint plane = 0; plane < GST_VIDEO_INFO_N_PLANES(&info); ++plane) {
    const PlaneLayout layout = PlaneOf(info, buffer, plane);
    guint memory_index = 0, memory_count = 0;
    gsize skip = 0;
    if (!gst_buffer_find_memory(buffer, layout.offset, 1, &memory_index, &memory_count, &skip)) {
      return "a plane begins beyond the buffer";
    }
    gint components[GST_VIDEO_MAX_COMPONENTS];
    gst_video_format_info_component(info.finfo, plane, components);
    const gint64 rows = GST_VIDEO_INFO_COMP_HEIGHT(&info, components[0]);
    // A line holds every sample of each of its components: a packed 4:2:2
    // line whole pixel pairs (at an odd width, the last pair's V).
    gint64 line_bytes = 0;
    for (int i = 0; i < GST_VIDEO_MAX_COMPONENTS && components[i] >= 0; ++i) {
      line_bytes = std::max<gint64>(line_bytes,
                                    static_cast<gint64>(GST_VIDEO_INFO_COMP_WIDTH(&info, components[i])) *
                                        GST_VIDEO_INFO_COMP_PSTRIDE(&info, components[i]));
    }
    if (std::abs(static_cast<gint64>(layout.stride)) < line_bytes) {
      return "a plane's stride is shorter than its lines";
    }
    const gint64 last_line = static_cast<gint64>(layout.stride) * (rows - 1);
    const gint64 first = static_cast<gint64>(skip) + std::min<gint64>(0, last_line);
    const gint64 end = static_cast<gint64>(skip) + std::max<gint64>(0, last_line) + line_bytes;
    const gint64 memory_size = static_cast<gint64>(gst_buffer_peek_memory(buffer, memory_index)->size);
    if (first < 0) return "a plane's lines reach before its memory";
    if (end > memory_size) return "a plane's lines reach beyond its memory";
  }
  return nullptr;
}

// Drops a buffer the library could not read, with a warning that says why:
// it is never converted, and never becomes a neighbour.
bool DropUnreadable(GstIdspConvert* self, GstBuffer* buffer) {
  const char* reason = UnreadableBecause(self->in_info, buffer);
  if (reason == nullptr) return false;
  GST_ELEMENT_WARNING(self, STREAM, FORMAT, (nullptr), ("input buffer dropped: %s", reason));
  return true;
}

// Adaptive deinterlacing from here on.

void DropHeld(GstIdspConvert* self) {
  gst_clear_buffer(&self->previous);
  gst_clear_buffer(&self->current);
  while (GstBuffer* buffer = static_cast<GstBuffer*>(g_queue_pop_head(&self->ready))) {
    gst_buffer_unref(buffer);
  }
}

// How long current lasts: its duration, else a frame of the caps' framerate,
// else until next begins; GST_CLOCK_TIME_NONE when nothing says.
GstClockTime FrameDuration(const GstIdspConvert* self, GstBuffer* current, GstBuffer* next) {
  if (GST_BUFFER_DURATION_IS_VALID(current)) return GST_BUFFER_DURATION(current);
  const gint rate_n = GST_VIDEO_INFO_FPS_N(&self->in_info), rate_d = GST_VIDEO_INFO_FPS_D(&self->in_info);
  if (rate_n > 0 && rate_d > 0) return gst_util_uint64_scale_int(GST_SECOND, rate_d, rate_n);
  if (next != nullptr && GST_BUFFER_PTS_IS_VALID(current) && GST_BUFFER_PTS_IS_VALID(next) &&
      GST_BUFFER_PTS(next) > GST_BUFFER_PTS(current)) {
    return GST_BUFFER_PTS(next) - GST_BUFFER_PTS(current);
  }
  return GST_CLOCK_TIME_NONE;
}

// Field 1 of a frame lasting duration from time begins half way through it.
GstClockTime SecondFieldTime(GstClockTime time, GstClockTime duration) {
  return GST_CLOCK_TIME_IS_VALID(time) && GST_CLOCK_TIME_IS_VALID(duration) ? time + duration / 2
                                                                           : GST_CLOCK_TIME_NONE;
}

// The output buffer of field `field` of `fields` of current: progressive, at
// the field's time at field rate.
void StampOutput(GstBuffer* out, GstBuffer* current, GstClockTime duration, int field, int fields) {
  GST_BUFFER_FLAG_UNSET(out, GST_VIDEO_BUFFER_FLAG_INTERLACED | GST_VIDEO_BUFFER_FLAG_TFF |
                                 GST_VIDEO_BUFFER_FLAG_RFF | GST_VIDEO_BUFFER_FLAG_ONEFIELD);
  if (fields == 1) return;
  const bool known = GST_CLOCK_TIME_IS_VALID(duration);
  if (field == 1) {
    GST_BUFFER_PTS(out) = SecondFieldTime(GST_BUFFER_PTS(current), duration);
    GST_BUFFER_DTS(out) = SecondFieldTime(GST_BUFFER_DTS(current), duration);
    GST_BUFFER_FLAG_UNSET(out, GST_BUFFER_FLAG_DISCONT);
  }
  GST_BUFFER_DURATION(out) =
      !known ? GST_CLOCK_TIME_NONE : field == 0 ? duration / 2 : duration - duration / 2;
  GST_BUFFER_OFFSET(out) = GST_BUFFER_OFFSET_NONE;
  GST_BUFFER_OFFSET_END(out) = GST_BUFFER_OFFSET_NONE;
}

// Converts self->current, with self->previous and next (either may be null),
// into its output buffers (one, or two at field rate), queued in self->ready.
// Frames that deinterlace=auto leaves (progressive frames of mixed caps) go
// through the plain converter.
GstFlowReturn MakeOutputs(GstIdspConvert* self, GstBuffer* next) {
  GstBaseTransform* trans = GST_BASE_TRANSFORM(self);
  const Settings& settings = self->applied;
  if (self->converters.deinterlacing == nullptr) return GST_FLOW_NOT_NEGOTIATED;  // ApplySettings said why
  GstBuffer* const buffers[3] = {self->previous, self->current, next};
  GstVideoFrame frames[3];
  bool mapped[3] = {false, false, false};
  GstFlowReturn ret = GST_FLOW_OK;
  for (int i = 0; i < 3 && ret == GST_FLOW_OK; ++i) {
    if (buffers[i] == nullptr) continue;
    mapped[i] = gst_video_frame_map(&frames[i], &self->in_info, buffers[i], GST_MAP_READ);
    if (!mapped[i]) {
      GST_ELEMENT_ERROR(self, STREAM, FAILED, (nullptr), ("cannot map an input buffer"));
      ret = GST_FLOW_ERROR;
    }
  }
  const int fields = settings.rate == GST_IDSP_RATE_FIELD ? 2 : 1;
  const GstClockTime duration = FrameDuration(self, self->current, next);
  for (int field = 0; field < fields && ret == GST_FLOW_OK; ++field) {
    const GstVideoFrame& current = frames[1];
    const bool interlaced = GST_VIDEO_FRAME_IS_INTERLACED(&current);
    const bool deinterlace = settings.deinterlace == GST_IDSP_DEINTERLACE_ON || interlaced;
    idsp_const_image images[3];
    for (int i = 0; i < 3; ++i) {
      if (mapped[i]) images[i] = SourceImage(&frames[i], *self->input->source);
    }
    // Without the interlaced flag (deinterlace=on on progressive frames) the
    // order is of no account: top first.
    const idsp_field_source source{
        mapped[0] ? &images[0] : nullptr, &images[1], mapped[2] ? &images[2] : nullptr,
        interlaced && !GST_VIDEO_FRAME_IS_TFF(&current) ? IDSP_FIELD_ORDER_BOTTOM_FIRST
                                                        : IDSP_FIELD_ORDER_TOP_FIRST,
        field};
    GstBuffer* out = nullptr;
    ret = GST_BASE_TRANSFORM_GET_CLASS(trans)->prepare_output_buffer(trans, self->current, &out);
    if (ret != GST_FLOW_OK) break;
    GstVideoFrame out_frame;
    if (!gst_video_frame_map(&out_frame, &self->out_info, out, GST_MAP_WRITE)) {
      gst_buffer_unref(out);
      GST_ELEMENT_ERROR(self, STREAM, FAILED, (nullptr), ("cannot map an output buffer"));
      ret = GST_FLOW_ERROR;
      break;
    }
    const idsp_image destination = DestinationImage(&out_frame);
    const idsp_params params{settings.brightness, 0};
    const gint width = GST_VIDEO_FRAME_WIDTH(&current), height = GST_VIDEO_FRAME_HEIGHT(&current);
    const int32_t status =
        deinterlace ? idsp_process_fields(self->converters.deinterlacing, &destination, &source, width, height, &params)
                    : idsp_process_image(self->converters.plain, &destination, &images[1], width, height, &params);
    gst_video_frame_unmap(&out_frame);
    if (status != IDSP_S_OK) {
      gst_buffer_unref(out);
      GST_ELEMENT_ERROR(self, STREAM, FAILED, (nullptr),
                        ("%s failed: 0x%08X", deinterlace ? "idsp_process_fields" : "idsp_process_image",
                         static_cast<unsigned>(status)));
      ret = GST_FLOW_ERROR;
      break;
    }
    StampOutput(out, self->current, duration, field, fields);
    g_queue_push_tail(&self->ready, out);
  }
  for (int i = 0; i < 3; ++i) {
    if (mapped[i]) gst_video_frame_unmap(&frames[i]);
  }
  return ret;
}

// Gives out the frame held back, as the last of its stream (nothing after
// it), and forgets the frames held: no neighbour reaches across a caps
// change, a new segment, a gap or the end of the stream.
GstFlowReturn Drain(GstIdspConvert* self) {
  GstFlowReturn ret = self->current != nullptr ? MakeOutputs(self, nullptr) : GST_FLOW_OK;
  gst_clear_buffer(&self->previous);
  gst_clear_buffer(&self->current);
  while (GstBuffer* out = static_cast<GstBuffer*>(g_queue_pop_head(&self->ready))) {
    if (ret == GST_FLOW_OK) {
      ret = gst_pad_push(GST_BASE_TRANSFORM_SRC_PAD(self), out);
    } else {
      gst_buffer_unref(out);
    }
  }
  return ret;
}

// The base class negotiates and keeps the buffer; one the library could not
// read goes no further. An adaptive stream takes the buffer back and makes the
// output of the frame before it, which waited for it.
GstFlowReturn SubmitInputBuffer(GstBaseTransform* trans, gboolean is_discont, GstBuffer* input) {
  GstIdspConvert* self = Self(trans);
  const GstFlowReturn submitted = GST_BASE_TRANSFORM_CLASS(gst_idsp_convert_parent_class)
                                      ->submit_input_buffer(trans, is_discont, input);
  if (submitted != GST_FLOW_OK || trans->queued_buf == nullptr) return submitted;
  if (DropUnreadable(self, trans->queued_buf)) {
    gst_clear_buffer(&trans->queued_buf);
    return GST_FLOW_OK;
  }
  if (!self->delaying) return GST_FLOW_OK;
  GstBuffer* next = trans->queued_buf;
  trans->queued_buf = nullptr;
  const GstFlowReturn ret = self->current != nullptr ? MakeOutputs(self, next) : GST_FLOW_OK;
  gst_clear_buffer(&self->previous);
  self->previous = self->current;
  self->current = next;
  return ret;
}

GstFlowReturn GenerateOutput(GstBaseTransform* trans, GstBuffer** out) {
  GstIdspConvert* self = Self(trans);
  *out = static_cast<GstBuffer*>(g_queue_pop_head(&self->ready));
  if (*out != nullptr || self->delaying) return GST_FLOW_OK;
  return GST_BASE_TRANSFORM_CLASS(gst_idsp_convert_parent_class)->generate_output(trans, out);
}

gboolean SinkEvent(GstBaseTransform* trans, GstEvent* event) {
  GstIdspConvert* self = Self(trans);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_EOS:
    case GST_EVENT_SEGMENT:
    case GST_EVENT_GAP:  // the frame held comes before the gap, and has nothing after it
      Drain(self);
      break;
    case GST_EVENT_CAPS: {
      GstCaps* caps = nullptr;
      gst_event_parse_caps(event, &caps);
      GstCaps* current = gst_pad_get_current_caps(GST_BASE_TRANSFORM_SINK_PAD(trans));
      if (current == nullptr || !gst_caps_is_equal(caps, current)) Drain(self);
      if (current != nullptr) gst_caps_unref(current);
      break;
    }
    case GST_EVENT_FLUSH_STOP:
      DropHeld(self);
      break;
    default:
      break;
  }
  return GST_BASE_TRANSFORM_CLASS(gst_idsp_convert_parent_class)->sink_event(trans, event);
}

// Holding a frame back adds a frame's time to the latency upstream reports.
gboolean Query(GstBaseTransform* trans, GstPadDirection direction, GstQuery* query) {
  GstIdspConvert* self = Self(trans);
  if (direction != GST_PAD_SRC || GST_QUERY_TYPE(query) != GST_QUERY_LATENCY || !self->delaying) {
    return GST_BASE_TRANSFORM_CLASS(gst_idsp_convert_parent_class)->query(trans, direction, query);
  }
  if (!gst_pad_peer_query(GST_BASE_TRANSFORM_SINK_PAD(trans), query)) return FALSE;
  gboolean live = FALSE;
  GstClockTime min = 0, max = GST_CLOCK_TIME_NONE;
  gst_query_parse_latency(query, &live, &min, &max);
  const gint rate_n = GST_VIDEO_INFO_FPS_N(&self->in_info), rate_d = GST_VIDEO_INFO_FPS_D(&self->in_info);
  const GstClockTime frame =
      rate_n > 0 && rate_d > 0 ? gst_util_uint64_scale_int(GST_SECOND, rate_d, rate_n) : 0;
  gst_query_set_latency(query, live, min + frame,
                        GST_CLOCK_TIME_IS_VALID(max) ? max + frame : GST_CLOCK_TIME_NONE);
  return TRUE;
}

gboolean Stop(GstBaseTransform* trans) {
  GstIdspConvert* self = Self(trans);
  DropHeld(self);
  self->delaying = false;
  Destroy(&self->converters);
  self->output = nullptr;
  return TRUE;
}

void SetProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  GstIdspConvert* self = Self(object);
  GST_OBJECT_LOCK(self);
  switch (id) {
    case PROP_DEINTERLACE:
      self->requested.deinterlace = static_cast<GstIdspDeinterlace>(g_value_get_enum(value));
      break;
    case PROP_BRIGHTNESS:
      self->requested.brightness = g_value_get_int(value);
      break;
    case PROP_ISA:
      self->requested.isa = g_value_get_enum(value);
      break;
    case PROP_COLOUR:
      self->requested.colour = g_value_get_enum(value);
      break;
    case PROP_METHOD:
      self->requested.method = static_cast<GstIdspMethod>(g_value_get_enum(value));
      break;
    case PROP_RATE:
      self->requested.rate = static_cast<GstIdspRate>(g_value_get_enum(value));
      break;
    default:
      GST_OBJECT_UNLOCK(self);
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
      return;
  }
  self->requested_changed = true;
  GST_OBJECT_UNLOCK(self);
  // The output caps depend on every property: deinterlacing changes their
  // interlace mode, adaptive deinterlacing at field rate their framerate;
  // brightness whether frames can pass through, and what the library is asked
  // for (the mode, the ceiling, the colour model) the formats it makes.
  gst_base_transform_reconfigure_src(GST_BASE_TRANSFORM(self));
}

void GetProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  const Settings settings = RequestedSettings(Self(object));
  switch (id) {
    case PROP_DEINTERLACE:
      g_value_set_enum(value, settings.deinterlace);
      break;
    case PROP_BRIGHTNESS:
      g_value_set_int(value, settings.brightness);
      break;
    case PROP_ISA:
      g_value_set_enum(value, settings.isa);
      break;
    case PROP_COLOUR:
      g_value_set_enum(value, settings.colour);
      break;
    case PROP_METHOD:
      g_value_set_enum(value, settings.method);
      break;
    case PROP_RATE:
      g_value_set_enum(value, settings.rate);
      break;
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void Finalize(GObject* object) {
  DropHeld(Self(object));
  Destroy(&Self(object)->converters);
  G_OBJECT_CLASS(gst_idsp_convert_parent_class)->finalize(object);
}

}  // namespace

static void gst_idsp_convert_class_init(GstIdspConvertClass* klass) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = SetProperty;
  object_class->get_property = GetProperty;
  object_class->finalize = Finalize;
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS |
                                              GST_PARAM_MUTABLE_PLAYING);
  g_object_class_install_property(
      object_class, PROP_DEINTERLACE,
      g_param_spec_enum("deinterlace", "Deinterlace", "Which frames to deinterlace",
                        DeinterlaceType(), GST_IDSP_DEINTERLACE_AUTO, flags));
  g_object_class_install_property(
      object_class, PROP_METHOD,
      g_param_spec_enum("method", "Method", "How frames are deinterlaced", MethodType(),
                        GST_IDSP_METHOD_BLEND, flags));
  g_object_class_install_property(
      object_class, PROP_RATE,
      g_param_spec_enum("rate", "Rate",
                        "Adaptive deinterlacing: an output frame per input frame, or per field "
                        "(twice the framerate)",
                        RateType(), GST_IDSP_RATE_FRAME, flags));
  g_object_class_install_property(
      object_class, PROP_BRIGHTNESS,
      g_param_spec_int("brightness", "Brightness", "Offset added to every luma sample", -255, 255,
                       0, flags));
  g_object_class_install_property(
      object_class, PROP_ISA,
      g_param_spec_enum("isa", "Instruction set", "The widest instruction set the converter may use",
                        IsaType(), IDSP_ISA_AUTO, flags));
  g_object_class_install_property(
      object_class, PROP_COLOUR,
      g_param_spec_enum("colour", "Colour model", "The colour model of RGB output", ColourType(),
                        GST_IDSP_COLOUR_AUTO, flags));

  GstElementClass* element_class = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_pad_template(element_class, MakeSinkTemplate());
  gst_element_class_add_pad_template(element_class, MakeSrcTemplate());
  gst_element_class_set_static_metadata(
      element_class, "idsp colour space converter", "Filter/Converter/Video",
      "Converts YUV frames to YUV and RGB formats with idsp, deinterlacing on the way",
      "idsp developers");

  GstBaseTransformClass* transform_class = GST_BASE_TRANSFORM_CLASS(klass);
  transform_class->transform_caps = TransformCaps;
  transform_class->before_transform = BeforeTransform;
  transform_class->decide_allocation = DecideAllocation;
  transform_class->propose_allocation = ProposeAllocation;
  transform_class->stop = Stop;
  transform_class->submit_input_buffer = SubmitInputBuffer;
  transform_class->generate_output = GenerateOutput;
  transform_class->sink_event = SinkEvent;
  transform_class->query = Query;
  transform_class->passthrough_on_same_caps = FALSE;

  GstVideoFilterClass* filter_class = GST_VIDEO_FILTER_CLASS(klass);
  filter_class->set_info = SetInfo;
  filter_class->transform_frame = TransformFrame;

  gst_type_mark_as_plugin_api(DeinterlaceType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(MethodType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(RateType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(IsaType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(ColourType(), static_cast<GstPluginAPIFlags>(0));
}

static void gst_idsp_convert_init(GstIdspConvert* self) {
  self->requested = Settings{};
  self->applied = Settings{};
  self->requested_changed = false;
  self->output = nullptr;
  self->input = nullptr;
  self->converters = Converters{};
  self->delaying = false;
  self->previous = nullptr;
  self->current = nullptr;
  g_queue_init(&self->ready);
}

gboolean gst_idsp_convert_register(GstPlugin* plugin) {
  return gst_element_register(plugin, "idspconvert", GST_RANK_NONE, GST_TYPE_IDSP_CONVERT);
}
