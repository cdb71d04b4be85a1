/*
 * Answers message boxes from a list and logs them instead of showing them. The environment is
 * parsed into a script, and a presenter then follows it: for each box it takes the next listed
 * answer or the default, appends a record if a log is wanted, and returns the answer.
 * ReadMessageBoxLog parses the layout that MessageBoxRecord writes, so the two must change
 * together.
 */
#include "platform/scripted_message_boxes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <utility>

#include "platform/environment.h"
#include "platform/message_box_style.h"

namespace platform {
namespace {

constexpr const char* kLogVariable = "KT_MESSAGE_BOX_LOG";
constexpr const char* kAnswersVariable = "KT_MESSAGE_BOX_ANSWERS";

std::string Trimmed(const std::string& word) {
  const auto first = word.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = word.find_last_not_of(" \t");
  return word.substr(first, last - first + 1);
}

// One write(2) per box on an O_APPEND descriptor, so that boxes of several processes never
// interleave.
bool AppendRecord(const std::string& path, const std::string& record) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const ssize_t written = write(fd, record.data(), record.size());
  // close() may overwrite errno, so the cause is kept across it for the caller's message. errno
  // tells the caller something only when the result is false.
  const int writeError = written < 0 ? errno : ENOSPC;  // a short write: the disk is full
  close(fd);
  errno = writeError;
  return written == static_cast<ssize_t>(record.size());
}

// An empty variable counts as unset, so setting the log variable to nothing asks for no log.
std::optional<std::string> NonEmptyVariable(const char* name) {
  if (auto value = GetEnvironment(name); value && !value->empty()) return value;
  return std::nullopt;
}

[[noreturn]] void EndWithUsageError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  // _Exit does not flush stdio, so text still buffered in any output stream would be lost without
  // this.
  std::fflush(nullptr);
  // Not exit(): the box may be asked for inside a GUI toolkit's event handler, where running the
  // static destructors is not safe. Our files are written and closed per operation.
  std::_Exit(2);
}

// One state is shared by all copies of a presenter. The mutex guards the two counters; the script
// does not change once the presenter is made, so its log path is read without the lock.
struct ScriptState {
  std::mutex mutex;
  MessageBoxScript script;
  std::size_t nextAnswer = 0;
  int boxNumber = 0;
};

}  // namespace

std::optional<std::vector<int>> ParseMessageBoxAnswers(const std::string& list,
                                                       std::string* badWord) {
  std::vector<int> answers;
  // A list of blanks means no answers, not one bad word. This also keeps an empty list away from
  // list.back() below, which needs at least one character.
  if (Trimmed(list).empty()) return answers;
  std::stringstream words(list);
  std::string word;
  while (std::getline(words, word, ',')) {
    const std::optional<int> answer = AnswerFromWord(Trimmed(word));
    if (!answer) {
      if (badWord) *badWord = Trimmed(word);
      return std::nullopt;
    }
    answers.push_back(*answer);
  }
  // "ok," ends in an empty word that getline does not return.
  if (list.back() == ',') {
    // The bad word is the empty one after the comma, so the caller's message shows a pair of
    // quotes with nothing between them.
    if (badWord) badWord->clear();
    return std::nullopt;
  }
  return answers;
}

std::optional<MessageBoxScript> MessageBoxScriptFromEnvironment() {
  const std::optional<std::string> logPath = NonEmptyVariable(kLogVariable);
  const std::optional<std::string> answerList = NonEmptyVariable(kAnswersVariable);
  if (!logPath && !answerList) return std::nullopt;
  // With only the log variable set, the answers stay empty and each box gets its default.
  MessageBoxScript script{logPath, {}};
  if (answerList) {
    std::string badWord;
    std::optional<std::vector<int>> answers = ParseMessageBoxAnswers(*answerList, &badWord);
    if (!answers)
      EndWithUsageError(std::string(kAnswersVariable) + ": \"" + badWord +
                        "\" is not an answer; use ok, cancel, yes or no, separated by commas");
    script.answers = std::move(*answers);
  }
  return script;
}

MessageBoxPresenter ScriptedMessageBoxPresenter(MessageBoxScript script) {
  auto state = std::make_shared<ScriptState>();
  state->script = std::move(script);
  return [state](const MessageBoxRequest& request) {
    const BoxButtons buttons = ButtonsOf(request.style);
    // Stands when the listed answers are used up.
    int answer = DefaultAnswer(buttons);
    {
      // Taking a box number and its answer is one step under the lock, so two threads cannot take
      // the same answer. The append needs no lock, since each record is a single write.
      std::lock_guard lock(state->mutex);
      const int boxNumber = ++state->boxNumber;
      if (state->nextAnswer < state->script.answers.size()) {
        // After the increment nextAnswer is the one-based place of the answer just taken: the
        // first box uses index 0, and a mismatch is reported as answer 1.
        answer = state->script.answers[state->nextAnswer++];
        if (!Offers(buttons, answer))
          EndWithUsageError(std::string(kAnswersVariable) + ": answer " +
                            std::to_string(state->nextAnswer) + " (" + AnswerName(answer) +
                            ") is not a button of box " + std::to_string(boxNumber) + " \"" +
                            request.caption + "\" (buttons: " + ButtonsName(buttons) + ")");
      }
    }
    // A box that cannot be recorded is still answered, but never silently lost.
    if (state->script.logPath &&
        !AppendRecord(*state->script.logPath, MessageBoxRecord(request, answer))) {
      std::fprintf(stderr, "%s: cannot append the box \"%s\" to %s: %s\n", kLogVariable,
                   request.caption.c_str(), state->script.logPath->c_str(), std::strerror(errno));
      std::fflush(stderr);
    }
    return answer;
  };
}

// A word that is no answer ends the process here, before this presenter sees a box; a valid answer
// that a box does not offer ends it only at that box.
bool InstallScriptedMessageBoxesIfAsked() {
  std::optional<MessageBoxScript> script = MessageBoxScriptFromEnvironment();
  if (!script) return false;
  SetMessageBoxPresenter(ScriptedMessageBoxPresenter(std::move(*script)));
  return true;
}

std::string MessageBoxRecord(const MessageBoxRequest& request, int answer) {
  return "[" + request.caption + "]\n" + request.text +
         "\n(buttons: " + ButtonsName(ButtonsOf(request.style)) +
         ", icon: " + IconName(IconOf(request.style)) + ", answer: " + AnswerName(answer) + ")\n";
}

// Outside a box, lines are skipped until one is in square brackets. Inside a box, each line is
// text until the trailer matches, so a bracketed line there is text too. A record whose trailer is
// missing at the end of the file is dropped.
std::vector<LoggedBox> ReadMessageBoxLog(const std::string& path) {
  // Each name must be a single word: a name with a blank in it would not match, and the trailer
  // would be read as text.
  static const std::regex kTrailer(R"(\(buttons: (\w+), icon: (\w+), answer: (\w+)\))");
  std::vector<LoggedBox> boxes;
  std::ifstream in(path);
  std::string line;
  std::optional<LoggedBox> box;
  bool firstTextLine = false;
  std::smatch match;
  while (std::getline(in, line)) {
    if (!box) {
      if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
        box = LoggedBox{line.substr(1, line.size() - 2), "", "", "", ""};
        firstTextLine = true;
      }
    } else if (std::regex_match(line, match, kTrailer)) {
      box->buttons = match[1];
      box->icon = match[2];
      box->answer = match[3];
      boxes.push_back(std::move(*box));
      // Moving from the value leaves the optional engaged, so without the reset the next caption
      // would be taken as text.
      box.reset();
    } else {
      // The flag, not an empty text, marks the first line: a text that starts with an empty line
      // keeps its leading line end.
      if (!firstTextLine) box->text += '\n';
      box->text += line;
      firstTextLine = false;
    }
  }
  return boxes;
}

}  // namespace platform
