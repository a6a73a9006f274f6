#include "pipeline.h"

#include <stdio.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "png_writer.h"

namespace idsp_tool {
namespace {

// One frame's buffers: read into, converted, written, then free for the next.
struct Slot {
  Frame source;
  OutputFrame output;
  std::vector<uint8_t> rgb;  // PNG previews
  int64_t number = 0;        // from 1
  PipelineFailure failure = PipelineFailure::kNone;
  std::string message;
};

const char kOutOfMemory[] = "out of memory (try fewer --threads)";

class Pipeline {
 public:
  Pipeline(FrameReader& reader, const Converter& converter, const idsp_params& params,
           const PipelineSettings& settings, OutputFile* output)
      : reader_(reader), converter_(converter), params_(params), settings_(settings),
        output_(output), slotLimit_(static_cast<size_t>(settings.workers) + 2) {}

  PipelineResult Run(const std::function<void(int64_t)>& progress);

 private:
  void ReadFrames();
  void ConvertFrames();
  void Convert(Slot* slot) const;
  bool WriteFrame(const Slot& slot);
  // A free slot, a new one while there are fewer than the limit; null once stopping.
  Slot* FreeSlot();
  void Stop();
  bool Start(std::vector<std::thread>* threads, PipelineResult* result);

  FrameReader& reader_;
  const Converter& converter_;
  const idsp_params params_;
  const PipelineSettings& settings_;
  OutputFile* output_;
  const size_t slotLimit_;

  std::mutex mutex_;
  // Each thread waits on its own condition, so that an event wakes only the
  // threads it concerns.
  std::condition_variable slotFreed_;      // the reader: free_, slots_, stopping_
  std::condition_variable frameRead_;      // the workers: toConvert_, readingDone_, stopping_
  std::condition_variable frameConverted_; // the writer: converted_, readingDone_
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Slot*> free_;
  std::deque<Slot*> toConvert_;
  std::map<int64_t, Slot*> converted_;
  bool stopping_ = false;
  bool readingDone_ = false;
  int64_t framesRead_ = 0;
  PipelineFailure readFailure_ = PipelineFailure::kNone;
  std::string readMessage_;
};

Slot* Pipeline::FreeSlot() {
  std::unique_lock<std::mutex> lock(mutex_);
  slotFreed_.wait(lock, [&] { return stopping_ || !free_.empty() || slots_.size() < slotLimit_; });
  if (stopping_) return nullptr;
  if (!free_.empty()) {
    Slot* slot = free_.back();
    free_.pop_back();
    return slot;
  }
  slots_.push_back(std::make_unique<Slot>());
  return slots_.back().get();
}

void Pipeline::ReadFrames() {
  PipelineFailure failure = PipelineFailure::kNone;
  std::string message;
  int64_t number = 1;
  try {
    for (; settings_.maxFrames < 0 || number <= settings_.maxFrames; ++number) {
      Slot* slot = FreeSlot();
      if (slot == nullptr) break;
      const ReadStatus status = reader_.Next(&slot->source, &message);
      std::lock_guard<std::mutex> lock(mutex_);
      if (status != ReadStatus::kFrame) {
        free_.push_back(slot);
        if (status == ReadStatus::kError) failure = PipelineFailure::kRead;
        break;
      }
      slot->number = number;
      toConvert_.push_back(slot);
      frameRead_.notify_one();
    }
  } catch (const std::bad_alloc&) {
    failure = PipelineFailure::kOutOfMemory;
    message = kOutOfMemory;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  readingDone_ = true;
  framesRead_ = number - 1;
  readFailure_ = failure;
  readMessage_ = message;
  frameRead_.notify_all();
  frameConverted_.notify_all();
}

void Pipeline::Convert(Slot* slot) const {
  slot->failure = PipelineFailure::kNone;
  try {
    const int32_t status = converter_.Convert(slot->source, params_, &slot->output);
    if (status != IDSP_S_OK) {
      char text[64];
      snprintf(text, sizeof text, "the converter failed with status 0x%08X",
               static_cast<unsigned>(status));
      slot->failure = PipelineFailure::kConvert;
      slot->message = text;
      return;
    }
    if (!settings_.pngPattern.empty()) {
      PreviewRgb(slot->output, settings_.previewModel, &slot->rgb);
      if (!WritePng(PatternPath(settings_.pngPattern, slot->number), slot->source.width(),
                    slot->source.height(), slot->rgb.data(), &slot->message)) {
        slot->failure = PipelineFailure::kConvert;
      }
    }
  } catch (const std::bad_alloc&) {
    slot->failure = PipelineFailure::kOutOfMemory;
    slot->message = kOutOfMemory;
  }
}

void Pipeline::ConvertFrames() {
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      frameRead_.wait(lock, [&] { return stopping_ || !toConvert_.empty() || readingDone_; });
      if (stopping_ || toConvert_.empty()) return;
      slot = toConvert_.front();
      toConvert_.pop_front();
    }
    Convert(slot);
    std::lock_guard<std::mutex> lock(mutex_);
    converted_[slot->number] = slot;
    frameConverted_.notify_one();
  }
}

bool Pipeline::WriteFrame(const Slot& slot) {
  if (!output_->IsOpen()) return true;
  if (settings_.y4mFrames && !output_->Write("FRAME\n", 6)) return false;
  return idsp_tool::WriteFrame(slot.output, settings_.y4mFrames, output_);
}

void Pipeline::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = true;
  slotFreed_.notify_all();
  frameRead_.notify_all();
}

// Starts the reader and the workers; on failure stops those that started.
bool Pipeline::Start(std::vector<std::thread>* threads, PipelineResult* result) {
  try {
    threads->emplace_back([this] { ReadFrames(); });
    for (int i = 0; i < settings_.workers; ++i) threads->emplace_back([this] { ConvertFrames(); });
    return true;
  } catch (const std::system_error& error) {
    result->message = error.what();
  } catch (const std::bad_alloc&) {
    result->message = "out of memory";
  }
  result->failure = PipelineFailure::kThreads;
  result->message = "cannot start the threads (a reader and " + std::to_string(settings_.workers) +
                    (settings_.workers == 1 ? " worker; " : " workers; ") +
                    std::to_string(threads->size()) + " started): " + result->message +
                    " (try fewer --threads)";
  Stop();
  return false;
}

PipelineResult Pipeline::Run(const std::function<void(int64_t)>& progress) {
  PipelineResult result;
  std::vector<std::thread> threads;
  threads.reserve(static_cast<size_t>(settings_.workers) + 1);
  if (Start(&threads, &result)) {
    for (int64_t next = 1;; ++next) {
      Slot* slot = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        frameConverted_.wait(lock, [&] {
          return converted_.count(next) != 0 || (readingDone_ && framesRead_ < next);
        });
        if (converted_.count(next) == 0) {
          // Every frame read is written: the input ended, or failed here.
          result.failure = readFailure_;
          result.failedFrame = next;
          result.message = readMessage_;
          break;
        }
        slot = converted_[next];
        converted_.erase(next);
      }
      if (slot->failure != PipelineFailure::kNone) {
        result.failure = slot->failure;
        result.failedFrame = next;
        result.message = slot->message;
        break;
      }
      if (!WriteFrame(*slot)) {
        result.failure = PipelineFailure::kWrite;
        result.failedFrame = next;
        break;
      }
      result.framesWritten = next;
      progress(next);
      std::lock_guard<std::mutex> lock(mutex_);
      free_.push_back(slot);
      slotFreed_.notify_one();
    }
    Stop();
  }
  for (std::thread& thread : threads) thread.join();
  return result;
}

}  // namespace

PipelineResult RunPipeline(FrameReader& reader, const Converter& converter,
                           const idsp_params& params, const PipelineSettings& settings,
                           OutputFile* output, const std::function<void(int64_t)>& progress) {
  Pipeline pipeline(reader, converter, params, settings, output);
  return pipeline.Run(progress);
}

}  // namespace idsp_tool
