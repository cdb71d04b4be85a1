#include "platform/qt/application_start.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window_system_request.h"

namespace platform {
namespace {

// QMessageLogContext cannot be copied; its texts are Qt's static ones, so the pointers are kept.
struct HeldMessage {
  QtMsgType type;
  const char* file;
  int line;
  const char* function;
  const char* category;
  QString text;
};

struct StartState {
  std::string programName;
  WindowSystemRequest request;
  QtMessageHandler previous = nullptr;
  std::vector<HeldMessage> held;
};
// A thread of Qt's own may log while the application is made.
std::mutex g_startLock;
StartState* g_start = nullptr;

void PassOn(const HeldMessage& message) {
  const QMessageLogContext context(message.file, message.line, message.function, message.category);
  g_start->previous(message.type, context, message.text);
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::lock_guard<std::mutex> lock(g_startLock);
  if (g_start == nullptr) {
    // Called on its way in as the application was made: nothing is held any more.
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return;
  }
  if (type != QtFatalMsg) {
    g_start->held.push_back(
        {type, context.file, context.line, context.function, context.category, text});
    return;
  }
  if (g_start->request.NeedsDisplayServer()) {
    std::fprintf(stderr, "%s\n",
                 CannotOpenDisplayLine(g_start->programName, g_start->request.display).c_str());
  } else {
    for (const HeldMessage& message : g_start->held) PassOn(message);
    std::fprintf(stderr, "%s: %s\n", g_start->programName.c_str(), qPrintable(text));
  }
  std::fflush(stderr);
  // Qt is half made: no destructor or exit handler may run.
  std::_Exit(1);
}

std::vector<std::string> ArgumentsAfterPath(ArgumentVector& arguments) {
  std::vector<std::string> words;
  for (int i = 1; i < arguments.Count(); ++i) words.emplace_back(arguments.Values()[i]);
  return words;
}

}  // namespace

std::unique_ptr<QApplication> MakeApplicationOrExit(std::string_view programName,
                                                    ArgumentVector& arguments) {
  StartState state;
  state.programName = programName;
  state.request = ReadWindowSystemRequest(ArgumentsAfterPath(arguments),
                                          std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"));
  {
    std::lock_guard<std::mutex> lock(g_startLock);
    g_start = &state;
  }
  state.previous = qInstallMessageHandler(HoldStartMessage);
  auto application = std::make_unique<QApplication>(arguments.Count(), arguments.Values());
  qInstallMessageHandler(state.previous);
  std::lock_guard<std::mutex> lock(g_startLock);
  for (const HeldMessage& message : state.held) PassOn(message);
  g_start = nullptr;
  return application;
}

}  // namespace platform
