#pragma once
// Which of two measurements a slice of an alternating round belongs to. The order runs
// A B B A, A B B A, ...: a steady drift of the machine's speed over a round then falls on both
// alike, not only a change that comes and goes faster than a slice.

namespace bench {

// True for the first measurement's slices.
inline bool FirstSideTakesSlice(int slice) {
  return slice % 4 == 0 || slice % 4 == 3;
}

}  // namespace bench
