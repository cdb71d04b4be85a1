#pragma once
// A fresh directory under the system's temporary directory ($TMPDIR, else /tmp; never $TEMP,
// which the tests point at their own directories) for one test, removed with everything in it
// when the object goes.

#include <string>

namespace daemons::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Without a trailing "/".
  const std::string& Path() const { return m_path; }
  std::string File(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// Writes text to path; false when it cannot.
bool WriteTextFile(const std::string& path, const std::string& text);
// The whole file, or an empty string when it cannot be read.
std::string ReadTextFile(const std::string& path);

}  // namespace daemons::testing
