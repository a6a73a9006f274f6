// idspconvert: every frame goes through idsp_process_image with the planes
// and strides of GStreamer's own mapping (video meta included), so odd sizes
// and padded lines need no repacking copy.
#include "idsp_convert.h"

#include <gst/video/gstvideofilter.h>
#include <gst/video/video.h>

#include "idsp/idsp_c.h"

namespace {

// The output formats and the library's code for each. GStreamer's layouts are
// the converters' own: BGRx is blue, green, red, padding; BGR blue, green, red;
// RGB16 and RGB15 are 16-bit words of this (little-endian) machine, 5-6-5 and
// 5-5-5; YUY2 is Y0 U Y1 V; I420 holds the planes Y, U, V and YV12 Y, V, U.
struct OutputFormat {
  GstVideoFormat format;
  uint32_t code;
  bool rgb;
};

constexpr OutputFormat kOutputFormats[] = {
    {GST_VIDEO_FORMAT_I420, IDSP_FORMAT_I420, false},
    {GST_VIDEO_FORMAT_YV12, IDSP_FORMAT_YV12, false},
    {GST_VIDEO_FORMAT_YUY2, IDSP_FORMAT_YUY2, false},
    {GST_VIDEO_FORMAT_BGRx, IDSP_FORMAT_RGB32, true},
    {GST_VIDEO_FORMAT_BGR, IDSP_FORMAT_RGB24, true},
    {GST_VIDEO_FORMAT_RGB16, IDSP_FORMAT_RGB565, true},
    {GST_VIDEO_FORMAT_RGB15, IDSP_FORMAT_RGB555, true},
};

const OutputFormat* FindOutputFormat(GstVideoFormat format) {
  for (const OutputFormat& output : kOutputFormats) {
    if (output.format == format) return &output;
  }
  return nullptr;
}

// The library refuses frames above 65536 pixels a side.
#define IDSP_GST_CAPS_COMMON                                                        \
  "width = (int) [ 1, 65536 ], height = (int) [ 1, 65536 ], "                       \
  "framerate = (fraction) [ 0, max ], "                                             \
  "interlace-mode = (string) { progressive, interleaved, mixed }"

GstStaticPadTemplate sink_template = GST_STATIC_PAD_TEMPLATE(
    "sink", GST_PAD_SINK, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/x-raw, format = (string) { I420, YV12 }, " IDSP_GST_CAPS_COMMON));

GstStaticPadTemplate src_template = GST_STATIC_PAD_TEMPLATE(
    "src", GST_PAD_SRC, GST_PAD_ALWAYS,
    GST_STATIC_CAPS("video/x-raw, format = (string) { I420, YV12, YUY2, BGRx, BGR, RGB16, RGB15 }, "
                    IDSP_GST_CAPS_COMMON));

const char* const kYuvOutputs[] = {"I420", "YV12", "YUY2"};
const char* const kRgbOutputs[] = {"BGRx", "BGR", "RGB16", "RGB15"};
const char* const kInputs[] = {"I420", "YV12"};

struct Settings {
  GstIdspDeinterlace deinterlace = GST_IDSP_DEINTERLACE_AUTO;
  gint brightness = 0;
  gint isa = IDSP_ISA_AUTO;
  gint colour = GST_IDSP_COLOUR_AUTO;
};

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
  const OutputFormat* output;
  idsp_converter* plain;
  idsp_converter* deinterlacing;
};

struct GstIdspConvertClass {
  GstVideoFilterClass parent_class;
};

G_DEFINE_TYPE(GstIdspConvert, gst_idsp_convert, GST_TYPE_VIDEO_FILTER)

namespace {

enum { PROP_0, PROP_DEINTERLACE, PROP_BRIGHTNESS, PROP_ISA, PROP_COLOUR };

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

GType IsaType() {
  static GType type = 0;
  static const GEnumValue values[] = {
      {IDSP_ISA_AUTO, "Whatever the processor offers", "auto"},
      {IDSP_ISA_SCALAR, "Plain integer code", "scalar"},
      {IDSP_ISA_MMX, "Up to MMX", "mmx"},
      {IDSP_ISA_SSE, "Up to SSE", "sse"},
      {IDSP_ISA_SSE2, "Up to SSE2", "sse2"},
      {IDSP_ISA_AVX2, "Up to AVX2", "avx2"},
      {IDSP_ISA_SSSE3, "Up to SSSE3", "ssse3"},
      {0, nullptr, nullptr}};
  if (g_once_init_enter(&type)) g_once_init_leave(&type, g_enum_register_static("GstIdspIsa", values));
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

void SetStringList(GstStructure* structure, const char* field, const char* first,
                   const char* const* names, size_t count) {
  GValue list = G_VALUE_INIT;
  gst_value_list_init(&list, count + 1);
  auto append = [&list](const char* name) {
    GValue item = G_VALUE_INIT;
    g_value_init(&item, G_TYPE_STRING);
    g_value_set_string(&item, name);
    gst_value_list_append_and_take_value(&list, &item);
  };
  if (first != nullptr) append(first);
  for (size_t i = 0; i < count; ++i) {
    if (first == nullptr || g_strcmp0(first, names[i]) != 0) append(names[i]);
  }
  gst_structure_take_value(structure, field, &list);
}

bool CanBeProgressive(const GValue* interlace_mode) {
  GValue progressive = G_VALUE_INIT;
  g_value_init(&progressive, G_TYPE_STRING);
  g_value_set_string(&progressive, "progressive");
  const bool can = gst_value_can_intersect(interlace_mode, &progressive);
  g_value_unset(&progressive);
  return can;
}

// What an input structure can become: the YUV outputs, the input's format
// first so that a free choice keeps it (and passes the frames through), with
// its colorimetry; the RGB outputs in sRGB.
void AppendOutputsOf(const GstStructure* input, GstIdspDeinterlace deinterlace, GstCaps* result) {
  GstStructure* base = gst_structure_copy(input);
  if (deinterlace != GST_IDSP_DEINTERLACE_OFF) {
    gst_structure_set(base, "interlace-mode", G_TYPE_STRING, "progressive", nullptr);
    gst_structure_remove_field(base, "field-order");
  }
  const char* input_format = gst_structure_get_string(base, "format");
  GstStructure* yuv = gst_structure_copy(base);
  SetStringList(yuv, "format", input_format, kYuvOutputs, G_N_ELEMENTS(kYuvOutputs));
  gst_caps_append_structure(result, yuv);
  GstStructure* rgb = base;
  gst_structure_remove_fields(rgb, "colorimetry", "chroma-site", nullptr);
  gst_structure_set(rgb, "colorimetry", G_TYPE_STRING, "sRGB", nullptr);
  SetStringList(rgb, "format", nullptr, kRgbOutputs, G_N_ELEMENTS(kRgbOutputs));
  gst_caps_append_structure(result, rgb);
}

// What an output structure can come from; with deinterlacing possible, an
// output that cannot be progressive comes from nothing.
void AppendInputsOf(const GstStructure* output, GstIdspDeinterlace deinterlace, GstCaps* result) {
  if (deinterlace != GST_IDSP_DEINTERLACE_OFF) {
    const GValue* interlace_mode = gst_structure_get_value(output, "interlace-mode");
    if (interlace_mode != nullptr && !CanBeProgressive(interlace_mode)) return;
  }
  GstStructure* input = gst_structure_copy(output);
  gst_structure_remove_fields(input, "colorimetry", "chroma-site", nullptr);
  if (deinterlace != GST_IDSP_DEINTERLACE_OFF) {
    gst_structure_remove_fields(input, "interlace-mode", "field-order", nullptr);
  }
  SetStringList(input, "format", nullptr, kInputs, G_N_ELEMENTS(kInputs));
  gst_caps_append_structure(result, input);
}

GstCaps* TransformCaps(GstBaseTransform* trans, GstPadDirection direction, GstCaps* caps,
                       GstCaps* filter) {
  const GstIdspDeinterlace deinterlace = RequestedSettings(Self(trans)).deinterlace;
  GstCaps* result = gst_caps_new_empty();
  for (guint i = 0; i < gst_caps_get_size(caps); ++i) {
    GstCapsFeatures* features = gst_caps_get_features(caps, i);
    if (features != nullptr && !gst_caps_features_is_any(features) &&
        !gst_caps_features_is_equal(features, GST_CAPS_FEATURES_MEMORY_SYSTEM_MEMORY)) {
      continue;
    }
    const GstStructure* structure = gst_caps_get_structure(caps, i);
    if (direction == GST_PAD_SINK) {
      AppendOutputsOf(structure, deinterlace, result);
    } else {
      AppendInputsOf(structure, deinterlace, result);
    }
  }
  if (filter != nullptr) {
    GstCaps* filtered = gst_caps_intersect_full(filter, result, GST_CAPS_INTERSECT_FIRST);
    gst_caps_unref(result);
    result = filtered;
  }
  return result;
}

void DestroyConverters(GstIdspConvert* self) {
  idsp_destroy(self->plain);
  idsp_destroy(self->deinterlacing);
  self->plain = nullptr;
  self->deinterlacing = nullptr;
}

// The frames deinterlace=auto deinterlaces come only with caps that are not
// progressive.
bool MayDeinterlace(const Settings& settings, const GstVideoInfo& input) {
  return settings.deinterlace == GST_IDSP_DEINTERLACE_ON ||
         (settings.deinterlace == GST_IDSP_DEINTERLACE_AUTO &&
          GST_VIDEO_INFO_INTERLACE_MODE(&input) != GST_VIDEO_INTERLACE_MODE_PROGRESSIVE);
}

// Makes the converters the negotiated formats and the requested settings call
// for, and passes frames through when there is nothing to do.
bool ApplySettings(GstIdspConvert* self) {
  GST_OBJECT_LOCK(self);
  self->applied = self->requested;
  self->requested_changed = false;
  GST_OBJECT_UNLOCK(self);
  const Settings& settings = self->applied;
  DestroyConverters(self);
  const bool may_deinterlace = MayDeinterlace(settings, self->in_info);
  const int32_t colour = settings.colour == GST_IDSP_COLOUR_AUTO
                             ? ColourOfColorimetry(self->in_info.colorimetry)
                             : settings.colour;
  const idsp_options plain{sizeof(idsp_options), 0, settings.isa, colour};
  const idsp_options deinterlacing{sizeof(idsp_options), IDSP_MODE_DEINTERLACE, settings.isa, colour};
  if ((settings.deinterlace != GST_IDSP_DEINTERLACE_ON &&
       idsp_create_with_options(self->output->code, &plain, &self->plain) != IDSP_S_OK) ||
      (may_deinterlace && idsp_create_with_options(self->output->code, &deinterlacing,
                                                   &self->deinterlacing) != IDSP_S_OK)) {
    GST_ELEMENT_ERROR(self, CORE, NEGOTIATION, (nullptr),
                      ("idsp has no converter to %s", gst_video_format_to_string(self->output->format)));
    DestroyConverters(self);
    return false;
  }
  const bool nothing_to_do = GST_VIDEO_INFO_FORMAT(&self->in_info) ==
                                 GST_VIDEO_INFO_FORMAT(&self->out_info) &&
                             settings.brightness == 0 && !may_deinterlace;
  gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(self), nothing_to_do);
  return true;
}

gboolean SetInfo(GstVideoFilter* filter, GstCaps*, GstVideoInfo* in_info, GstCaps*,
                 GstVideoInfo* out_info) {
  GstIdspConvert* self = Self(filter);
  self->in_info = *in_info;
  self->out_info = *out_info;
  self->output = FindOutputFormat(GST_VIDEO_INFO_FORMAT(out_info));
  if (self->output == nullptr) return FALSE;
  return ApplySettings(self);
}

// Settings changed since the last frame take effect with the next one (the
// passthrough decision too, which is why this runs before it).
void BeforeTransform(GstBaseTransform* trans, GstBuffer*) {
  GstIdspConvert* self = Self(trans);
  GST_OBJECT_LOCK(self);
  const bool changed = self->requested_changed;
  GST_OBJECT_UNLOCK(self);
  if (changed && self->output != nullptr) ApplySettings(self);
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

idsp_const_image SourceImage(const GstVideoFrame* frame) {
  idsp_const_image image{};
  const int components[] = {GST_VIDEO_COMP_Y, GST_VIDEO_COMP_U, GST_VIDEO_COMP_V};
  for (int i = 0; i < 3; ++i) {
    image.data[i] = static_cast<const uint8_t*>(GST_VIDEO_FRAME_COMP_DATA(frame, components[i]));
    image.pitch[i] = GST_VIDEO_FRAME_COMP_STRIDE(frame, components[i]);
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
  idsp_converter* converter = deinterlace ? self->deinterlacing : self->plain;
  // Without deinterlacing, chroma rows of interlaced frames belong to their fields.
  const idsp_params params{settings.brightness, interlaced && !deinterlace};
  const idsp_image destination = DestinationImage(out_frame);
  const idsp_const_image source = SourceImage(in_frame);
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

gboolean Stop(GstBaseTransform* trans) {
  GstIdspConvert* self = Self(trans);
  DestroyConverters(self);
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
    default:
      GST_OBJECT_UNLOCK(self);
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
      return;
  }
  self->requested_changed = true;
  GST_OBJECT_UNLOCK(self);
  // Deinterlacing changes the output caps.
  if (id == PROP_DEINTERLACE) gst_base_transform_reconfigure_src(GST_BASE_TRANSFORM(self));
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
    default:
      G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void Finalize(GObject* object) {
  DestroyConverters(Self(object));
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
  gst_element_class_add_static_pad_template(element_class, &sink_template);
  gst_element_class_add_static_pad_template(element_class, &src_template);
  gst_element_class_set_static_metadata(
      element_class, "idsp colour space converter", "Filter/Converter/Video",
      "Converts I420 and YV12 to YUV and RGB formats with idsp, deinterlacing on the way",
      "idsp developers");

  GstBaseTransformClass* transform_class = GST_BASE_TRANSFORM_CLASS(klass);
  transform_class->transform_caps = TransformCaps;
  transform_class->before_transform = BeforeTransform;
  transform_class->decide_allocation = DecideAllocation;
  transform_class->propose_allocation = ProposeAllocation;
  transform_class->stop = Stop;
  transform_class->passthrough_on_same_caps = FALSE;

  GstVideoFilterClass* filter_class = GST_VIDEO_FILTER_CLASS(klass);
  filter_class->set_info = SetInfo;
  filter_class->transform_frame = TransformFrame;

  gst_type_mark_as_plugin_api(DeinterlaceType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(IsaType(), static_cast<GstPluginAPIFlags>(0));
  gst_type_mark_as_plugin_api(ColourType(), static_cast<GstPluginAPIFlags>(0));
}

static void gst_idsp_convert_init(GstIdspConvert* self) {
  self->requested = Settings{};
  self->applied = Settings{};
  self->requested_changed = false;
  self->output = nullptr;
  self->plain = nullptr;
  self->deinterlacing = nullptr;
}

gboolean gst_idsp_convert_register(GstPlugin* plugin) {
  return gst_element_register(plugin, "idspconvert", GST_RANK_NONE, GST_TYPE_IDSP_CONVERT);
}
