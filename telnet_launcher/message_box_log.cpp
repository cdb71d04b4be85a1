/*
 * Replaces message boxes by records in a text file and reads such a file back. The presenter
 * writes the layout that the reader splits again at the bracketed caption lines, so both must
 * change together.
 */
#include "telnet_launcher/message_box_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/environment.h"

namespace launcher {
namespace {

// One write(2) per box on an O_APPEND descriptor, so that boxes of several processes never
// interleave.
bool AppendRecord(const std::string& path, const std::string& record) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const ssize_t written = write(fd, record.data(), record.size());
  close(fd);
  // A partly written record counts as a failure.
  return written == static_cast<ssize_t>(record.size());
}

}  // namespace

std::optional<std::string> MessageBoxLogPath() {
  if (auto path = platform::GetEnvironment("KT_MESSAGE_BOX_LOG"); path && !path->empty())
    return path;
  return std::nullopt;
}

platform::MessageBoxPresenter MessageBoxLogPresenter(std::string path) {
  return [path = std::move(path)](const std::string& text, const std::string& caption,
                                  unsigned style) {
    AppendRecord(path, "[" + caption + "]\n" + text + "\n");
    // The low four bits of the style select the buttons. A Yes/No box is answered with Yes, since
    // OK is not among its buttons.
    return (style & 0xF) == platform::kBoxYesNo ? platform::kAnswerYes : platform::kAnswerOk;
  };
}

std::vector<LoggedBox> ReadMessageBoxLog(const std::string& path) {
  std::vector<LoggedBox> boxes;
  std::ifstream in(path);
  std::string line;
  bool firstTextLine = false;
  while (std::getline(in, line)) {
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      boxes.push_back({line.substr(1, line.size() - 2), ""});
      firstTextLine = true;
    } else if (!boxes.empty()) {
      std::string& text = boxes.back().text;
      // The line break goes before each further line, so the lines "a" and "b" give "a\nb" without
      // the final line end of the record.
      if (!firstTextLine) text += '\n';
      text += line;
      firstTextLine = false;
    }
  }
  return boxes;
}

}  // namespace launcher
