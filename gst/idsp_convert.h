// idspconvert: a GstVideoFilter that converts frames of every source of the
// library that GStreamer has a format for (I420, YV12, NV12, NV21, Y42B,
// Y444, YUY2, UYVY) with idsp into every output of the library that
// GStreamer has a format for (I420, YV12, YUY2, BGRx, BGR, RGB16 and RGB15)
// that the library makes of that source, deinterlacing and brightening on
// the way. Adaptive deinterlacing holds one frame back (each
// output frame is made with the frame after it) and can give a frame per field. The element's code is a static library shared by
// the plugin (plugin.cpp) and the tests, which register the element directly.
#ifndef IDSP_GST_IDSP_CONVERT_H
#define IDSP_GST_IDSP_CONVERT_H

#include <gst/gst.h>

G_BEGIN_DECLS

// Values of the "deinterlace" property.
typedef enum {
  GST_IDSP_DEINTERLACE_AUTO = 0, /* interlaced caps and interlaced-flagged buffers */
  GST_IDSP_DEINTERLACE_ON = 1,   /* every frame */
  GST_IDSP_DEINTERLACE_OFF = 2,  /* never; interlaced frames keep their chroma rows apart */
} GstIdspDeinterlace;

// Values of the "method" property: how frames are deinterlaced.
typedef enum {
  GST_IDSP_METHOD_BLEND = 0,    /* the 1-2-1 blend within each frame */
  GST_IDSP_METHOD_ADAPTIVE = 1, /* motion-adaptive, over the frames before and after */
} GstIdspMethod;

// Values of the "rate" property: adaptive deinterlacing's output frames.
typedef enum {
  GST_IDSP_RATE_FRAME = 0, /* one per input frame, at its first field's time */
  GST_IDSP_RATE_FIELD = 1, /* one per field: twice the input's framerate */
} GstIdspRate;

// The "colour" property: the library's IDSP_COLOUR_* models, or auto (from the
// input caps' colorimetry).
#define GST_IDSP_COLOUR_AUTO (-1)

GType gst_idsp_convert_get_type(void);
#define GST_TYPE_IDSP_CONVERT (gst_idsp_convert_get_type())

// Registers idspconvert with plugin (null for a program's own registration).
gboolean gst_idsp_convert_register(GstPlugin* plugin);

G_END_DECLS

#endif  // IDSP_GST_IDSP_CONVERT_H
