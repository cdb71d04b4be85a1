#pragma once
// GrowableArray: an append-only array of trivially copyable values in a GrowableRegion. Growing
// never copies what is held and never needs twice its memory; indexing is one load. References
// and pointers to elements are invalidated by PushBack (the region may move); indexes stay valid
// until Clear.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/growable_region.h"

template <typename T>
class GrowableArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "the region is given back without running destructors");

 public:
  GrowableArray() = default;
  // The moved-from array is empty.
  GrowableArray(GrowableArray&& other) noexcept
      : m_region(std::move(other.m_region)),
        m_size(std::exchange(other.m_size, 0)),
        m_capacity(std::exchange(other.m_capacity, 0)) {}
  GrowableArray& operator=(GrowableArray&& other) noexcept {
    m_region = std::move(other.m_region);
    m_size = std::exchange(other.m_size, 0);
    m_capacity = std::exchange(other.m_capacity, 0);
    return *this;
  }

  void PushBack(const T& value) {
    if (m_size == m_capacity) {
      m_region.Reserve((m_size + 1) * sizeof(T));
      m_capacity = m_region.Capacity() / sizeof(T);
    }
    reinterpret_cast<T*>(m_region.Data())[m_size++] = value;
  }
  // index < Size().
  const T& operator[](std::size_t index) const {
    return reinterpret_cast<const T*>(m_region.Data())[index];
  }
  std::size_t Size() const { return m_size; }
  void Clear() {
    m_region.Release();
    m_size = m_capacity = 0;
  }

 private:
  platform::GrowableRegion m_region;
  std::size_t m_size = 0;
  std::size_t m_capacity = 0;
};
