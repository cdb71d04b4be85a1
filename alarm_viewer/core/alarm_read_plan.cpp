/*
 * Sizes the threads and stretches for a parallel read by arithmetic alone, without touching the
 * file.
 */
#include "alarm_viewer/core/alarm_read_plan.h"

#include <algorithm>

std::size_t ReadThreadCount(std::size_t fileSize, std::size_t processors) {
  // With 8 processors, 20 MiB gives 5 threads and 3 MiB gives 1; a processor count of 0 is taken
  // as 1.
  return std::clamp<std::size_t>(fileSize / kMinimumReadChunk, 1,
                                 std::clamp<std::size_t>(processors, 1, kMostReadThreads));
}

std::vector<std::size_t> ReadChunkStarts(std::size_t fileSize, std::size_t count,
                                         std::size_t alignment) {
  count = std::max<std::size_t>(count, 1);
  alignment = std::max<std::size_t>(alignment, 1);
  const std::size_t share = (fileSize + count - 1) / count;
  // Rounding up can leave fewer stretches than asked: 5 MiB in 4 with 2 MiB alignment starts at 0,
  // 2 and 4 MiB. The minimum of 1 keeps the step above zero for an empty file.
  const std::size_t length =
      std::max<std::size_t>((share + alignment - 1) / alignment, 1) * alignment;
  std::vector<std::size_t> starts{0};
  for (std::size_t start = length; start < fileSize && starts.size() < count; start += length) {
    starts.push_back(start);
  }
  return starts;
}
