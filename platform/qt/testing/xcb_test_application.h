#pragma once
// The QApplication of a GUI test program that needs a real X server (window order, restore from
// minimised, keyboard focus): on first use it starts a private Xvfb (platform/testing/
// xvfb_server.h), points DISPLAY at it and Qt at its xcb platform, and makes the test application
// there; with `windowManager`, a window manager (platform/qt/testing/window_manager.h) runs on it
// too. The server lives until the test program ends, after the application. Null when Xvfb (or
// the window manager) is not installed or cannot start, or when the program already made its
// application on another platform: every test of such a program uses this one, and the first call
// decides about the window manager.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>

#include "platform/qt/testing/test_application.h"
#include "platform/qt/testing/window_manager.h"
#include "testing/xvfb_server.h"

namespace platform::testing {

inline QApplication* XcbTestApplication(bool windowManager = false) {
  class ServerEnvironment : public ::testing::Environment {
   public:
    void TearDown() override {
      manager.Stop();
      server.Stop();
    }
    kt_testing::XvfbServer server;
    WindowManager manager;
  };
  static QApplication* application = [windowManager]() -> QApplication* {
    if (QCoreApplication::instance() != nullptr) {
      return QGuiApplication::platformName() == "xcb" ? &TestApplication() : nullptr;
    }
    if (!kt_testing::XvfbServer::Installed()) return nullptr;
    // Torn down after the application, which is registered later.
    auto* environment = new ServerEnvironment;
    if (!environment->server.Start() ||
        (windowManager && !environment->manager.Start(environment->server.DisplayName()))) {
      delete environment;
      return nullptr;
    }
    ::testing::AddGlobalTestEnvironment(environment);
    setenv("DISPLAY", environment->server.DisplayName().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return &TestApplication();
  }();
  return application;
}

}  // namespace platform::testing
