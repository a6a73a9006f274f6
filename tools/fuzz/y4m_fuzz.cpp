// libFuzzer target: any byte string as a YUV4MPEG2 stream. The reader must
// accept or refuse it without crashing, reading out of bounds or allocating
// more than the size limits allow.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "byte_source.h"
#include "frame.h"
#include "y4m.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  idsp_tool::MemorySource source(data, size);
  idsp_tool::Y4mReader reader(source);
  std::string error;
  if (!reader.Open(&error)) return 0;
  idsp_tool::Frame frame;
  for (int frames = 0; frames < 64; ++frames) {
    if (reader.Next(&frame, &error) != idsp_tool::ReadStatus::kFrame) break;
  }
  return 0;
}
