/*
 * Builds the surroundings of an editor test in a temporary directory: the constructor writes the
 * profile, the help recorder and the programs file and points the environment there, StartNm and
 * StartPm launch the daemons on those files, and other methods read back what happened. Stored
 * values and events go through ktctl as a child process, so a result does not depend on the
 * clients of the test program itself. ProgramEnvironment passes the directory on to that child.
 */
#include "settings_editor/gui/testing/editor_daemons.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "testing/text_files.h"

namespace editor_testing {

namespace {

using kt_testing::ReadTextFile;
using kt_testing::RunProgram;
using kt_testing::WriteTextFile;

// Stands for "not stored" in a read through ktctl.
constexpr char kNotStored[] = "-424242";

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

}  // namespace

// m_dir is declared before the two daemon objects, so its path exists when their constructors use
// it.
EditorDaemons::EditorDaemons()
    : m_nm(KT_KTNMD_PATH, m_dir.Path(), "ktnmd.dat"),
      m_pm(KT_KTPMD_PATH, m_dir.Path(), "ktpmd.dat") {
  std::filesystem::create_directories(m_dir.File("tavrin/logs"));
  std::filesystem::create_directories(m_dir.File("tavrin/help"));
  WriteTextFile(m_dir.File("drelman.ini"), "[KTUtilL]\r\nTavrinDir=" + InstallDirectory() + "\r\n");
  const std::string recorder = m_dir.File("help-viewer.sh");
  WriteTextFile(recorder,
                "#!/bin/sh\nprintf '%s\\n' \"$1\" >>'" + m_dir.File("help-starts.txt") + "'\n");
  chmod(recorder.c_str(), 0755);
  WriteTextFile(m_dir.File("programs.txt"), "37=" + recorder + " %1\n");
  setenv("TEMP", m_dir.Path().c_str(), 1);
  setenv("KT_PROFILE_DIR", m_dir.Path().c_str(), 1);
}

EditorDaemons::~EditorDaemons() {
  if (m_nmStarted) m_nm.Stop();
  if (m_pmStarted) m_pm.Stop();
  // TEMP also places the next test's directory; this one goes with the object.
  unsetenv("TEMP");
  unsetenv("KT_PROFILE_DIR");
}

bool EditorDaemons::StartNm(const std::string& seed) {
  std::vector<std::string> arguments = {"--store", m_dir.File("store.db"), "--port",
                                        "0",       "--install-dir",        InstallDirectory()};
  if (!seed.empty()) {
    // An unwritable seed fails before ktnmd is launched, so m_nmStarted stays false and the
    // destructor leaves the daemon alone.
    if (!WriteTextFile(m_dir.File("seed.ini"), seed)) return false;
    arguments.insert(arguments.end(), {"--import", m_dir.File("seed.ini")});
  }
  m_nmStarted = m_nm.Start(arguments);
  return m_nmStarted;
}

bool EditorDaemons::StartPm() {
  m_pmStarted = m_pm.Start({"--port", "0", "--programs", m_dir.File("programs.txt")});
  return m_pmStarted;
}

std::string EditorDaemons::StartErrors() {
  return m_nm.StderrText() + m_pm.StderrText();
}

std::string EditorDaemons::InstallDirectory() const {
  return m_dir.File("tavrin/");
}

std::string EditorDaemons::LogPath() const {
  return m_dir.File("tavrin/logs/cp.log");
}

std::string EditorDaemons::LogText() const {
  return ReadTextFile(LogPath());
}

std::vector<std::string> EditorDaemons::HelpViewerStarts() const {
  std::vector<std::string> starts;
  std::istringstream lines(ReadTextFile(m_dir.File("help-starts.txt")));
  // An empty argument leaves an empty line, which still counts as a start.
  for (std::string line; std::getline(lines, line);) starts.push_back(line);
  return starts;
}

kt_testing::Environment EditorDaemons::ProgramEnvironment() const {
  return {{"TEMP", m_dir.Path()}, {"KT_PROFILE_DIR", m_dir.Path()}};
}

std::optional<int> EditorDaemons::StoredInt(const std::string& section,
                                            const std::string& key) const {
  // kNotStored goes along as the default, so an absent key prints -424242 and becomes nothing; a
  // stored value of that same number would read as absent too.
  const auto result =
      RunProgram({KT_KTCTL_PATH, "nm", "get-int", section, key, kNotStored}, ProgramEnvironment());
  const std::string text = Trimmed(result.out);
  if (result.exitStatus != 0 || text == kNotStored || text.empty()) return std::nullopt;
  return std::stoi(text);
}

int EditorDaemons::SendEditorEvent(const std::string& event) const {
  const auto result =
      RunProgram({KT_KTCTL_PATH, "pm", "send-event", "4", event}, ProgramEnvironment());
  const std::string text = Trimmed(result.out);
  // -1 marks a failed call, apart from 0 for an event that reached no editor.
  return result.exitStatus == 0 && !text.empty() ? std::stoi(text) : -1;
}

}  // namespace editor_testing
