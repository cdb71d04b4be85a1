// A Qt program that shows one box through the GUI programs' presenter, for the black-box tests:
//
//   message_box_probe CAPTION TEXT STYLE
//
// prints "answer=N" and exits 0 (or as the scripted presenter decides).

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: message_box_probe CAPTION TEXT STYLE\n");
    return 2;
  }
  QApplication application(argc, argv);
  platform::InstallQtMessageBoxPresenter();
  const int answer = platform::ShowOwnedMessageBox(
      nullptr, argv[2], argv[1], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 0)));
  std::printf("answer=%d\n", answer);
  return 0;
}
