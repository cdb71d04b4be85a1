#pragma once
// The QApplication of a GUI test program, made on first use and destroyed when the test program
// ends, after the last test and before the program's static objects go (Qt's own globals must
// outlive it, so it cannot be a static object itself).

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/message_facility.h"
#include "platform/qt/qt_message_facility.h"

namespace platform::testing {

inline QApplication& TestApplication() {
  class Ender : public ::testing::Environment {
   public:
    explicit Ender(QApplication* application) : m_application(application) {}
    void TearDown() override { delete m_application; }

   private:
    QApplication* m_application;
  };
  static QApplication* application = [] {
    static int argc = 1;
    static char name[] = "kt_gui_test";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    ::testing::AddGlobalTestEnvironment(new Ender(made));
    return made;
  }();
  return *application;
}

// The QApplication of a test program that uses the runtime library, with the Qt message facility
// installed in it before the library's first use, as the GUI programs install both. It is never
// destroyed: the library's shared clients and their hidden windows live until the process ends.
inline QApplication& ProgramTestApplication() {
  static QApplication* application = [] {
    static int argc = 1;
    static char name[] = "kt_gui_program_test";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    platform::InstallFacility(platform::MakeQtMessageFacility());
    return made;
  }();
  return *application;
}

}  // namespace platform::testing
