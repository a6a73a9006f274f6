// Memory that ends (or starts) right against an inaccessible page, so that a
// converter touching a byte past the end (or before the start) faults at once.
#ifndef IDSP_TESTS_GUARDED_BUFFER_H
#define IDSP_TESTS_GUARDED_BUFFER_H

#include <stddef.h>
#include <stdint.h>

namespace idsp_test {

enum class GuardSide { kAfter, kBefore };

class GuardedBuffer {
 public:
  explicit GuardedBuffer(size_t size, GuardSide side = GuardSide::kAfter);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;
  GuardedBuffer(GuardedBuffer&& other) noexcept;

  uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  uint8_t* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace idsp_test

#endif  // IDSP_TESTS_GUARDED_BUFFER_H
