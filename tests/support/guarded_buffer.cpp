/*
 * Maps whole pages with an inaccessible page on each side of the data and sets the data against
 * one of them. Each mapping has one owner, whose destructor releases it.
 */
#include "guarded_buffer.h"

#include <stdexcept>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace idsp_test {
namespace {

size_t PageSize() {
#if defined(_WIN32)
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<size_t>(sysconf(_SC_PAGESIZE));
#endif
}

uint8_t* MapPages(size_t size) {
#if defined(_WIN32)
  void* memory = VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (memory == nullptr) throw std::runtime_error("VirtualAlloc failed");
#else
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::runtime_error("mmap failed");
#endif
  return static_cast<uint8_t*>(memory);
}

void ProtectPage(uint8_t* page, size_t size) {
#if defined(_WIN32)
  DWORD old;
  if (!VirtualProtect(page, size, PAGE_NOACCESS, &old)) throw std::runtime_error("VirtualProtect");
#else
  if (mprotect(page, size, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
#endif
}

void UnmapPages(uint8_t* memory, size_t size) {
#if defined(_WIN32)
  (void)size;
  // MEM_RELEASE requires size 0 and frees the whole reservation.
  VirtualFree(memory, 0, MEM_RELEASE);
#else
  munmap(memory, size);
#endif
}

}  // namespace

GuardedBuffer::GuardedBuffer(size_t size, GuardSide side) : size_(size) {
  const size_t page = PageSize();
  // Rounds up: with 4096-byte pages, 5000 bytes take 2 data pages and a mapping of 4.
  const size_t dataPages = (size + page - 1) / page;
  mappingSize_ = (dataPages + 2) * page;
  mapping_ = MapPages(mappingSize_);
  uint8_t* firstDataPage = mapping_ + page;
  uint8_t* afterData = firstDataPage + dataPages * page;
  ProtectPage(mapping_, page);
  ProtectPage(afterData, page);
  // Only the chosen side is exact to the byte; those 5000 bytes start 3192 bytes into the first
  // data page.
  data_ = side == GuardSide::kAfter ? afterData - size : firstDataPage;
}

GuardedBuffer::~GuardedBuffer() {
  if (mapping_ != nullptr) UnmapPages(mapping_, mappingSize_);
}

GuardedBuffer::GuardedBuffer(GuardedBuffer&& other) noexcept
    : mapping_(std::exchange(other.mapping_, nullptr)),
      mappingSize_(other.mappingSize_),
      data_(other.data_),
      size_(other.size_) {}

}  // namespace idsp_test
