#pragma once
// The daemons' input files (a seed, a programs file) are read whole, and only when they are
// readable regular files: a directory would read as an empty file and a FIFO or device could
// block the start for ever or never end. On failure `reason` says why ("is a directory",
// the system's error text).

#include <string>

namespace daemons {

bool ReadRegularFile(const std::string& path, std::string& text, std::string& reason);

}  // namespace daemons
