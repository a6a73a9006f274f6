// The gstidsp plugin: the idspconvert element.
#include <gst/gst.h>

#include "idsp_convert.h"

// Registers the element when GStreamer loads the plugin; returning FALSE makes the load fail.
static gboolean plugin_init(GstPlugin* plugin) { return gst_idsp_convert_register(plugin); }

// The unquoted idsp names the descriptor symbol, which GStreamer derives from the file name
// (libgstidsp).
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, idsp,
                  "Colour space conversion and deinterlacing of YUV video with idsp",
                  plugin_init, IDSP_VERSION, GST_LICENSE_UNKNOWN, "idsp", "idsp")
