#include "testing/temp_directory.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace kt_testing {
namespace {

// Not std::filesystem::temp_directory_path, which also takes TEMP: the tests point TEMP at
// directories of their own (it locates the daemons), which may be gone before this one.
std::string SystemTemporaryDirectory() {
  const char* directory = std::getenv("TMPDIR");
  return directory != nullptr && *directory != '\0' ? directory : "/tmp";
}

}  // namespace

TempDirectory::TempDirectory() {
  std::string pattern = SystemTemporaryDirectory() + "/kt-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory from " + pattern);
  }
  m_path = pattern;
}

TempDirectory::~TempDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace kt_testing
