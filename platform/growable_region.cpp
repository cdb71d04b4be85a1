#include "platform/growable_region.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

namespace platform {
namespace {

// Small regions are not worth a mapping of their own page by page; large ones double, so that a
// day of n lines grows the region about log n times.
constexpr std::size_t kFirstCapacity = std::size_t{64} << 10;

std::size_t PageSize() {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

std::size_t PageRounded(std::size_t bytes) {
  return (bytes + PageSize() - 1) / PageSize() * PageSize();
}

}  // namespace

GrowableRegion::~GrowableRegion() {
  Release();
}

GrowableRegion::GrowableRegion(GrowableRegion&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

GrowableRegion& GrowableRegion::operator=(GrowableRegion&& other) noexcept {
  if (this != &other) {
    Release();
    m_data = std::exchange(other.m_data, nullptr);
    m_capacity = std::exchange(other.m_capacity, 0);
  }
  return *this;
}

void GrowableRegion::Reserve(std::size_t bytes) {
  if (bytes <= m_capacity) return;
  if (bytes > SIZE_MAX / 2) throw std::bad_alloc();
  const std::size_t capacity = PageRounded(std::max({bytes, m_capacity * 2, kFirstCapacity}));
  void* data = m_data == nullptr ? mmap(nullptr, capacity, PROT_READ | PROT_WRITE,
                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                 : mremap(m_data, m_capacity, capacity, MREMAP_MAYMOVE);
  if (data == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: a day's lines fill the region at once, and a fresh process pays far less for a
  // few huge pages than for a page fault per 4 KB.
  madvise(data, capacity, MADV_HUGEPAGE);
#endif
  m_data = static_cast<char*>(data);
  m_capacity = capacity;
}

void GrowableRegion::Release() {
  if (m_data != nullptr) munmap(m_data, m_capacity);
  m_data = nullptr;
  m_capacity = 0;
}

void GrowableRegion::DiscardPages(std::size_t from, std::size_t to) {
  const std::size_t start = PageRounded(from);
  const std::size_t end = std::min(to, m_capacity) / PageSize() * PageSize();
  if (m_data != nullptr && start < end) madvise(m_data + start, end - start, MADV_DONTNEED);
}

}  // namespace platform
