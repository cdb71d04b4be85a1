#pragma once
// GrowableRegion: one block of anonymous memory that grows without copying. The kernel extends it
// in place or moves its pages to a larger range, so growing never holds an old and a new copy at
// once, and only the pages that are written to take memory. Its address may change whenever it
// grows: keep offsets, not pointers, across a Reserve. Running out of address space throws
// std::bad_alloc, as operator new does.

#include <cstddef>

namespace platform {

class GrowableRegion {
 public:
  GrowableRegion() = default;
  ~GrowableRegion();
  GrowableRegion(const GrowableRegion&) = delete;
  GrowableRegion& operator=(const GrowableRegion&) = delete;
  // The moved-from region is empty.
  GrowableRegion(GrowableRegion&& other) noexcept;
  GrowableRegion& operator=(GrowableRegion&& other) noexcept;

  // Makes the region at least `bytes` long; what it held stays at the same offsets.
  void Reserve(std::size_t bytes);
  char* Data() const { return m_data; }
  std::size_t Capacity() const { return m_capacity; }
  // Gives every page back; the region is empty again.
  void Release();
  // Gives back the whole pages that lie in [from, to) (to is capped at the capacity); they read as
  // zeros when touched again.
  void DiscardPages(std::size_t from, std::size_t to);

 private:
  char* m_data = nullptr;
  std::size_t m_capacity = 0;
};

}  // namespace platform
