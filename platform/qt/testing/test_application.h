#pragma once
// The QApplication of a GUI test program, made on first use and destroyed when the test program
// ends, after the last test and before the program's static objects go (Qt's own globals must
// outlive it, so it cannot be a static object itself).

#include <gtest/gtest.h>

#include <QApplication>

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

}  // namespace platform::testing
