#pragma once
// A property of a target that does not hold stops the run at once: libFuzzer keeps the input that
// broke it, and the replay of the committed corpus fails on it.

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace fuzz
