#pragma once
// For the pages' tests: the one QApplication of a GoogleTest program, a stand-in for the sheet that
// holds the model and its bookkeeping over a given store, and a page shown as an active top-level
// window so that focus moves as the operator's keys move it. The store must outlive the sheet.

#include <QApplication>
#include <QTest>
#include <memory>

#include "settings_editor/core/customization_model.h"
#include "settings_editor/core/sheet_bookkeeping.h"
#include "settings_editor/gui/property_page.h"

namespace pages_testing {

// Never destroyed: at exit it would go after the Qt state it needs.
inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "pages_test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

class StandInSheet : public PageSheet {
 public:
  explicit StandInSheet(SettingsStore& store) : m_model(store), m_bookkeeping(m_model, store) {
    TestApplication();
  }
  SheetBookkeeping& Bookkeeping() override { return m_bookkeeping; }
  QWidget* BoxOwner() override { return m_boxOwner; }

  CustomizationModel m_model;
  SheetBookkeeping m_bookkeeping;
  QWidget* m_boxOwner = nullptr;
};

// Shows `page` as a top-level window and waits until it has the focus; false when it never does.
inline bool ShowActive(QWidget& page) {
  page.show();
  if (!QTest::qWaitForWindowExposed(&page)) return false;
  page.activateWindow();
  return QTest::qWaitForWindowActive(&page);
}

}  // namespace pages_testing
