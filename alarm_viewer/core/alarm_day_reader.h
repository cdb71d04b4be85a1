#pragma once
// Filling the store with a day's lines, read straight into it: the date from the file's first
// line, every line but the "Log Opened" markers passed to the store under the unit filter.
//
// A file of a known length can be cut into stretches that threads read and split into lines at
// once, each into a piece of the store of its own; the line that runs from one stretch into the
// next is kept by the reading thread once they are all done, and whatever the file holds past
// the known length is read after them on that thread. A file that turns out shorter than its
// known length ends where its bytes end; nothing past that is kept.

#include <cstddef>
#include <string_view>
#include <vector>

#include "alarm_viewer/core/viewer_state.h"

// Where the bytes come from: as many as there are at offset, up to length (fewer only at the
// end). Offsets asked for are increasing except that threads may ask for their stretches at once.
class DayBytes {
 public:
  virtual ~DayBytes() = default;
  virtual std::size_t ReadAt(char* into, std::size_t offset, std::size_t length) = 0;
};

// Bytes held in memory, as a file's.
class MemoryDayBytes : public DayBytes {
 public:
  explicit MemoryDayBytes(std::string_view contents) : m_contents(contents) {}
  std::size_t ReadAt(char* into, std::size_t offset, std::size_t length) override;

 private:
  std::string_view m_contents;
};

// Empties the store, then reads in blocks of blockSize bytes; chunkStarts (ReadChunkStarts of
// knownSize) gives each thread's stretch of the knownSize bytes; a single start reads everything on
// this thread.
void ReadDayInto(ViewerState& state, DayBytes& bytes, std::size_t blockSize,
                 const std::vector<std::size_t>& chunkStarts, std::size_t knownSize);
