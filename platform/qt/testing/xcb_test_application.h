#pragma once
// The QApplication of a GUI test program that needs a real X server (window order, restore from
// minimised, keyboard focus): on first use it starts a private Xvfb (platform/testing/
// xvfb_server.h), points DISPLAY at it and Qt at its xcb platform, and makes the test application
// there. The server lives until the test program ends, after the application. Null when Xvfb is
// not installed, when no display could be had, or when the program already made its application
// on another platform: every test of such a program uses this one.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QGuiApplication>

#include "platform/qt/testing/test_application.h"
#include "platform/testing/xvfb_server.h"

namespace platform::testing {

inline QApplication* XcbTestApplication() {
  class ServerEnvironment : public ::testing::Environment {
   public:
    void TearDown() override { server.Stop(); }
    XvfbServer server;
  };
  static QApplication* application = []() -> QApplication* {
    if (QCoreApplication::instance() != nullptr) {
      return QGuiApplication::platformName() == "xcb" ? &TestApplication() : nullptr;
    }
    if (!XvfbServer::Installed()) return nullptr;
    // Torn down after the application, which is registered later.
    auto* environment = new ServerEnvironment;
    if (!environment->server.Start()) {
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
