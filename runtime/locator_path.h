#pragma once
// Where the clients find a daemon's locator file ("ktnmd.dat", "ktpmd.dat"): the path is built in
// a fixed-size buffer, as the clients keep it.

#include <cstddef>

// Size of the clients' locator path buffers.
constexpr std::size_t kLocatorPathCapacity = 100;

// The full path of a daemon locator file: the locator directory, a "/" when it does not end with
// one, then fileName. False (and out untouched beyond capacity) when the path with its terminator
// does not fit in `capacity` bytes.
bool LocatorPath(const char* fileName, char* out, std::size_t capacity = kLocatorPathCapacity);
