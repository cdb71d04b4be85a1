#pragma once
// How a day's file is cut for reading on several threads at once: a thread per stretch of at
// least kMinimumReadChunk bytes, no more threads than the processor can run for this process (and
// at most kMostReadThreads), every stretch but the last of the same length, starting on a
// kReadChunkAlignment boundary (a huge page, so that two threads never fill one).
//
// Reading a large day on one thread is mostly the kernel giving the process fresh memory page by
// page; several threads take it in at once.

#include <cstddef>
#include <vector>

#include "platform/process.h"

constexpr std::size_t kMinimumReadChunk = std::size_t{4} << 20;
constexpr std::size_t kReadChunkAlignment = std::size_t{2} << 20;
constexpr std::size_t kMostReadThreads = 8;

// The processors this process may run on (at least 1), as the platform counts them.
using platform::UsableProcessors;

// How many threads read a file of fileSize bytes with `processors` processors to run them.
std::size_t ReadThreadCount(std::size_t fileSize, std::size_t processors);

// Where each of `count` stretches of a file of fileSize bytes starts (the first at 0), each a
// multiple of `alignment` (1: none); fewer when the file is too short for `count` non-empty ones.
// An empty file has one stretch.
std::vector<std::size_t> ReadChunkStarts(std::size_t fileSize, std::size_t count,
                                         std::size_t alignment);
