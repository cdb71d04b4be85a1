#pragma once
// The world of one editor test: a temporary directory that is TEMP (the daemons' locator files)
// and the profile directory, whose "drelman.ini" names an installation directory in it (its "logs"
// hold "cp.log"); a real ktnmd on a store seeded from INI text; a real ktpmd whose programs file
// maps program 37, the help viewer, to a recorder script that appends each argument it is started
// with to a file. The daemons are stopped and the environment restored when the object goes.
//
// The runtime library's clients are shared and live for the whole process, so each test that
// starts the editor needs a process of its own, as ctest runs them.

#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"

namespace editor_testing {

class EditorDaemons {
 public:
  EditorDaemons();
  ~EditorDaemons();
  EditorDaemons(const EditorDaemons&) = delete;
  EditorDaemons& operator=(const EditorDaemons&) = delete;

  // ktnmd on a new store holding what the seed says ("[SNMP]\nPollInterval=300\n").
  bool StartNm(const std::string& seed = "");
  bool StartPm();
  std::string StartErrors();

  const std::string& Directory() const { return m_dir.Path(); }
  // Ends with "/", as ktnmd gives it.
  std::string InstallDirectory() const;
  std::string LogText() const;
  std::string LogPath() const;
  // The arguments that the help viewer was started with, one per start, oldest first.
  std::vector<std::string> HelpViewerStarts() const;
  // TEMP and KT_PROFILE_DIR for a program started as a child.
  kt_testing::Environment ProgramEnvironment() const;

  // What ktnmd holds, through ktctl (another process), or nothing when it holds no such setting.
  std::optional<int> StoredInt(const std::string& section, const std::string& key) const;
  // Has ktpmd send the event to every registered editor; the number it reached.
  int SendEditorEvent(const std::string& event) const;

 private:
  kt_testing::TempDirectory m_dir;
  kt_testing::DaemonProcess m_nm;
  kt_testing::DaemonProcess m_pm;
  bool m_nmStarted = false;
  bool m_pmStarted = false;
};

}  // namespace editor_testing
