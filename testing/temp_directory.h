#pragma once
// A fresh directory for one test under the system's temporary directory ($TMPDIR, else /tmp;
// never $TEMP, which the tests point at their own locator directories), removed with everything
// in it when the object goes. Every test, fixture, fuzz target and benchmark that needs a
// directory of its own takes one of these.

#include <string>

namespace kt_testing {

class TempDirectory {
 public:
  // Throws std::runtime_error when no directory can be made.
  TempDirectory();
  ~TempDirectory();
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  // Without a trailing "/".
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

}  // namespace kt_testing
