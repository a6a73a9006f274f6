#include "pipeline.h"

#include <stdio.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

#include "png_writer.h"
#include "worker_thread.h"

namespace idsp_tool {
namespace {

// One frame's buffers: read into, converted, written, then free for the next
// (with adaptive deinterlacing once the next frame is written too: it is that
// frame's previous one).
struct Slot {
  Frame source;
  OutputFrame outputs[2];    // the frame's, or at field rate its fields'
  int outputCount = 1;
  std::vector<uint8_t> rgb;  // PNG previews
  int64_t number = 0;        // the input frame, from 1
  // Adaptive deinterlacing: the slots of the frames before and after this
  // one, null at the stream's ends.
  const Slot* previous = nullptr;
  const Slot* next = nullptr;
  PipelineFailure failure = PipelineFailure::kNone;
  std::string message;  // empty for kOutOfMemory, whose message is kOutOfMemory
};

// The stack of the reader and of every worker. Their deepest calls (the
// converters' staged blocks, libpng and zlib) ran within the 16 KB minimum
// at -O0 and -O2 on 1081-line frames; 256 KB leaves room for sanitizers and
// other libpng builds, where 8 MB a thread made --threads 64 reserve 512 MB.
constexpr size_t kThreadStackBytes = size_t{256} << 10;

const char kOutOfMemory[] = "out of memory (try fewer --threads)";

class Pipeline {
 public:
  Pipeline(FrameReader& reader, const Converter& converter, const idsp_params& params,
           const PipelineSettings& settings, OutputFile* output)
      : reader_(reader), converter_(converter), params_(params), settings_(settings),
        output_(output),
        adaptive_(converter.deinterlacing() == Deinterlacing::kAdaptive),
        slotLimit_(static_cast<size_t>(settings.workers) + (adaptive_ ? 3 : 2)) {}

  PipelineResult Run(const std::function<void(int64_t)>& progress);
  void WriteInOrder(const std::function<void(int64_t)>& progress, PipelineResult* result);

 private:
  void ReadFrames();
  void QueueJob(Slot* slot);
  void FrameRead(Slot* read);
  void ConvertFrames();
  void Convert(Slot* slot) const;
  // Writes the slot's output frames; false when a write fails.
  bool WriteFrames(const Slot& slot);
  // A free slot, a new one while there are fewer than the limit; null once stopping.
  Slot* FreeSlot();
  void Stop();
  bool Start(std::vector<WorkerThread>* threads, PipelineResult* result);

  FrameReader& reader_;
  const Converter& converter_;
  const idsp_params params_;
  const PipelineSettings& settings_;
  OutputFile* output_;
  const bool adaptive_;
  const size_t slotLimit_;

  std::mutex mutex_;
  // Each thread waits on its own condition, so that an event wakes only the
  // threads it concerns.
  std::condition_variable slotFreed_;      // the reader: free_, slots_, stopping_
  std::condition_variable frameRead_;      // the workers: toConvert_, readingDone_, stopping_
  std::condition_variable frameConverted_; // the writer: converted_, readingDone_
  // Every list of slots has room for all of them from the start (Run), so
  // that the threads never allocate to hand a slot on: out of memory, an
  // allocation that failed there would end the thread without handing it on.
  std::vector<std::unique_ptr<Slot>> slots_;
  std::vector<Slot*> free_;
  std::vector<Slot*> toConvert_;  // in the order read
  std::vector<Slot*> converted_;  // in any order
  bool stopping_ = false;
  bool readingDone_ = false;
  int64_t jobsQueued_ = 0;  // input frames to convert and write, by their number
  // Adaptive deinterlacing: the last frame read, whose job waits for the
  // next frame, and the one before it.
  Slot* waiting_ = nullptr;
  Slot* beforeWaiting_ = nullptr;
  PipelineFailure readFailure_ = PipelineFailure::kNone;
  std::string readMessage_;  // empty for kOutOfMemory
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

// With mutex_ held.
void Pipeline::QueueJob(Slot* slot) {
  toConvert_.push_back(slot);
  jobsQueued_ = slot->number;
  frameRead_.notify_one();
}

// With mutex_ held. With adaptive deinterlacing a frame's job waits until the
// frame after it is read (or known not to come: a null read).
void Pipeline::FrameRead(Slot* read) {
  if (!adaptive_) {
    if (read != nullptr) QueueJob(read);
    return;
  }
  if (waiting_ != nullptr) {
    waiting_->previous = beforeWaiting_;
    waiting_->next = read;
    QueueJob(waiting_);
  }
  beforeWaiting_ = waiting_;
  waiting_ = read;
}

void Pipeline::ReadFrames() {
  PipelineFailure failure = PipelineFailure::kNone;
  std::string message;
  // The input frames the output frames asked for take, and with adaptive
  // deinterlacing the one after them, which the last one is made with.
  int64_t convertLimit = settings_.maxFrames;
  if (settings_.fieldRate && convertLimit > 0) convertLimit = (convertLimit + 1) / 2;
  const int64_t readLimit = convertLimit > 0 && adaptive_ ? convertLimit + 1 : convertLimit;
  try {
    for (int64_t number = 1; readLimit < 0 || number <= readLimit; ++number) {
      Slot* slot = FreeSlot();
      if (slot == nullptr) break;
      std::string error;
      const ReadStatus status = reader_.Next(&slot->source, &error);
      std::lock_guard<std::mutex> lock(mutex_);
      const bool neighbourOnly = convertLimit >= 0 && number > convertLimit;
      if (status != ReadStatus::kFrame) {
        free_.push_back(slot);
        // The frame after those asked for is only a neighbour: a bad one
        // ends the stream there.
        if (status == ReadStatus::kError && !neighbourOnly) {
          failure = PipelineFailure::kRead;
          message = error;
        }
        break;
      }
      slot->number = number;
      FrameRead(slot);
      if (neighbourOnly) waiting_ = nullptr;  // it is not converted itself
    }
  } catch (const std::bad_alloc&) {
    failure = PipelineFailure::kOutOfMemory;
    message.clear();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  FrameRead(nullptr);  // the last frame has no next one
  readingDone_ = true;
  readFailure_ = failure;
  readMessage_.swap(message);
  frameRead_.notify_all();
  frameConverted_.notify_all();
}

void Pipeline::Convert(Slot* slot) const {
  slot->failure = PipelineFailure::kNone;
  // At field rate an odd --frames limit ends with a first field.
  const int64_t firstOutput = settings_.fieldRate ? 2 * slot->number - 1 : slot->number;
  slot->outputCount =
      settings_.fieldRate && firstOutput != settings_.maxFrames ? 2 : 1;
  try {
    for (int i = 0; i < slot->outputCount; ++i) {
      OutputFrame& output = slot->outputs[i];
      const int32_t status =
          adaptive_ ? converter_.ConvertField({slot->previous ? &slot->previous->source : nullptr,
                                               slot->source,
                                               slot->next ? &slot->next->source : nullptr},
                                              settings_.fieldOrder, i, params_, &output)
                    : converter_.Convert(slot->source, params_, &output);
      if (status == IDSP_E_OUTOFMEMORY) throw std::bad_alloc();  // the adaptive band buffer
      if (status != IDSP_S_OK) {
        char text[64];
        snprintf(text, sizeof text, "the converter failed with status 0x%08X",
                 static_cast<unsigned>(status));
        slot->failure = PipelineFailure::kConvert;
        slot->message = text;
        return;
      }
      if (settings_.pngPattern.empty()) continue;
      PreviewRgb(output, settings_.previewModel, &slot->rgb);
      if (!WritePng(PatternPath(settings_.pngPattern, firstOutput + i), slot->source.width(),
                    slot->source.height(), slot->rgb.data(), &slot->message)) {
        slot->failure = PipelineFailure::kConvert;
        return;
      }
    }
  } catch (const std::bad_alloc&) {
    slot->failure = PipelineFailure::kOutOfMemory;
    slot->message.clear();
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
      toConvert_.erase(toConvert_.begin());
    }
    Convert(slot);
    std::lock_guard<std::mutex> lock(mutex_);
    converted_.push_back(slot);
    frameConverted_.notify_one();
  }
}

bool Pipeline::WriteFrames(const Slot& slot) {
  if (!output_->IsOpen()) return true;
  for (int i = 0; i < slot.outputCount; ++i) {
    if (settings_.y4mFrames && !output_->Write("FRAME\n", 6)) return false;
    if (!idsp_tool::WriteFrame(slot.outputs[i], settings_.y4mFrames, output_)) return false;
  }
  return true;
}

void Pipeline::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  stopping_ = true;
  slotFreed_.notify_all();
  frameRead_.notify_all();
}

// Starts the reader and the workers; on failure stops those that started.
bool Pipeline::Start(std::vector<WorkerThread>* threads, PipelineResult* result) {
  try {
    threads->emplace_back([this] { ReadFrames(); }, kThreadStackBytes);
    for (int i = 0; i < settings_.workers; ++i) {
      threads->emplace_back([this] { ConvertFrames(); }, kThreadStackBytes);
    }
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
  std::vector<WorkerThread> threads;
  threads.reserve(static_cast<size_t>(settings_.workers) + 1);
  slots_.reserve(slotLimit_);
  free_.reserve(slotLimit_);
  toConvert_.reserve(slotLimit_);
  converted_.reserve(slotLimit_);
  if (Start(&threads, &result)) {
    // Out of memory here the threads are stopped and joined before the
    // failure is told, which may then allocate.
    try {
      WriteInOrder(progress, &result);
    } catch (const std::bad_alloc&) {
      result.failure = PipelineFailure::kOutOfMemory;
    }
    Stop();
  }
  for (WorkerThread& thread : threads) thread.Join();
  if (result.failure == PipelineFailure::kOutOfMemory) result.message = kOutOfMemory;
  return result;
}

// The converted frames written in their order, until the input ends or a
// frame fails.
void Pipeline::WriteInOrder(const std::function<void(int64_t)>& progress, PipelineResult* result) {
  // Adaptive deinterlacing: the frame written last, kept as the previous
  // frame of the next job.
  Slot* kept = nullptr;
  for (int64_t next = 1;; ++next) {
    Slot* slot = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const auto isNext = [next](const Slot* converted) { return converted->number == next; };
      frameConverted_.wait(lock, [&] {
        return std::any_of(converted_.begin(), converted_.end(), isNext) ||
               (readingDone_ && jobsQueued_ < next);
      });
      const auto found = std::find_if(converted_.begin(), converted_.end(), isNext);
      if (found == converted_.end()) {
        // Every frame read is written: the input ended, or failed here.
        result->failure = readFailure_;
        result->failedFrame = next;
        result->message = readMessage_;
        break;
      }
      slot = *found;
      converted_.erase(found);
    }
    if (slot->failure != PipelineFailure::kNone) {
      result->failure = slot->failure;
      result->failedFrame = next;
      result->message = slot->message;
      break;
    }
    if (!WriteFrames(*slot)) {
      result->failure = PipelineFailure::kWrite;
      result->failedFrame = next;
      break;
    }
    result->framesWritten += slot->outputCount;
    progress(result->framesWritten);
    if (adaptive_) std::swap(slot, kept);
    if (slot == nullptr) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    free_.push_back(slot);
    slotFreed_.notify_one();
  }
}

}  // namespace

PipelineResult RunPipeline(FrameReader& reader, const Converter& converter,
                           const idsp_params& params, const PipelineSettings& settings,
                           OutputFile* output, const std::function<void(int64_t)>& progress) {
  Pipeline pipeline(reader, converter, params, settings, output);
  return pipeline.Run(progress);
}

}  // namespace idsp_tool
