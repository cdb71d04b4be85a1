#pragma once
// The viewer's window in a test process: one QApplication on the Qt message facility, real ktnmd
// and ktpmd processes for the whole test program (TEMP points at a temporary directory with their
// locator files; the installation directory is a temporary one whose "kestrix/" folder each test
// fills), message boxes recorded, and helpers that drive the window as an operator does.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "alarm_viewer/gui/c_kestrix_viwer.h"
#include "alarm_viewer/gui/c_main_frame.h"
#include "platform/qt/testing/test_application.h"
#include "platform/testing/recorded_message_boxes.h"
#include "runtime/pm_client.h"
#include "testing/child_process.h"
#include "testing/daemon_process.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace kestrix_testing {

using kt_testing::DaemonProcess;
using kt_testing::TempDirectory;

constexpr int kWednesday = 3;

inline QApplication& Application() {
  return platform::testing::ProgramTestApplication();
}

// A line in the alarm logger's columns: date, time, unit padded to 8, text, TAB, element.
inline std::string AlarmLine(const std::string& time, const std::string& unit,
                             const std::string& text, const std::string& element) {
  char head[32];
  std::snprintf(head, sizeof head, "05/04/98 %-8.8s %-8.8s", time.c_str(), unit.c_str());
  return head + text + "\t" + element;
}

// Local midnight of a day in 2026 that falls on `weekday`, as the start-up read takes it.
inline std::tm Today(int weekday) {
  std::tm today{};
  today.tm_year = 2026 - 1900;
  today.tm_mon = 0;
  today.tm_mday = 4 + weekday;  // 4 January 2026 is a Sunday
  today.tm_wday = weekday;
  return today;
}

inline QString Text(QWidget* parent, const char* name) {
  auto* label = parent->findChild<QLabel*>(QString::fromLatin1(name));
  return label != nullptr ? label->text() : QStringLiteral("<no label>");
}

// Runs `act` on the next modal dialog named `name` once it is open (and, through `ready`, once it
// is ready), from the message loop that runs the dialog.
inline void WhenDialogOpens(const QString& name, std::function<void(QDialog*)> act,
                            std::function<bool(QDialog*)> ready = {}) {
  auto* timer = new QTimer(&Application());
  QObject::connect(timer, &QTimer::timeout, timer, [=] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || dialog->objectName() != name || !dialog->isVisible()) return;
    if (ready && !ready(dialog)) return;
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start(10);
}

class KestrixWindowTest : public ::testing::Test {
 protected:
  // One directory and one pair of daemons for the whole test program: the library's clients,
  // once connected, stay with their daemons until the program ends. Both go at exit.
  static void SetUpTestSuite() {
    Application();
    if (s_dir != nullptr) return;
    static TempDirectory dir;
    s_dir = &dir;
    setenv("TEMP", s_dir->Path().c_str(), 1);
    // Export files go to the current directory.
    ASSERT_EQ(chdir(s_dir->Path().c_str()), 0);
    std::filesystem::create_directories(InstallDirectory() + "kestrix");
    const std::string seed = s_dir->File("seed.ini");
    kt_testing::WriteTextFile(seed,
                              "[KTAlarms]\r\nKestrixFileName=Kestrix\r\n"
                              "[Unit:NODE2]\r\nType=1\r\n[Unit:NODE1]\r\nType=1\r\n"
                              "[Unit:hq]\r\nType=1\r\n[Unit:BRANCH7]\r\nType=1\r\n");
    static DaemonProcess nmd(KT_KTNMD_PATH, s_dir->Path(), "ktnmd.dat");
    s_nmd = &nmd;
    ASSERT_TRUE(s_nmd->Start({"--store", s_dir->File("nm.db"), "--port", "0", "--install-dir",
                              InstallDirectory(), "--import", seed}))
        << s_nmd->StderrText();
    static DaemonProcess pmd(KT_KTPMD_PATH, s_dir->Path(), "ktpmd.dat");
    s_pmd = &pmd;
    ASSERT_TRUE(s_pmd->Start({"--port", "0"})) << s_pmd->StderrText();
  }

  void TearDown() override {
    m_frame.reset();
    std::filesystem::remove_all(InstallDirectory() + "kestrix");
    std::filesystem::create_directories(InstallDirectory() + "kestrix");
  }

  static std::string InstallDirectory() { return s_dir->Path() + "/install/"; }
  static std::string LogPath(int weekday) {
    static const char* const kExtensions[] = {".SUN", ".MON", ".TUE", ".WED",
                                              ".THU", ".FRI", ".SAT"};
    return InstallDirectory() + "kestrix/Kestrix" + kExtensions[weekday];
  }
  static void WriteLog(int weekday, const std::vector<std::string>& lines) {
    std::string text = "05/04/98 00:00:00 Log Opened\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    ASSERT_TRUE(kt_testing::WriteTextFile(LogPath(weekday), text));
  }
  // n numbered alarms, every third one of unit NODE2 and a port alarm.
  static std::vector<std::string> NumberedAlarms(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
      char text[32];
      std::snprintf(text, sizeof text, "%s %03d", i % 3 == 0 ? "Port" : "Alarm", i);
      lines.push_back(AlarmLine("10:00:00", i % 3 == 0 ? "NODE2" : "NODE1", text, "E"));
    }
    return lines;
  }

  // Makes the frame (it registers with ktpmd), shows it and runs the start-up read.
  void Start(const std::string& unitParameter, int rowsShown = 0, int weekday = kWednesday) {
    m_frame = std::make_unique<CMainFrame>();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    if (rowsShown > 0) ShowRows(rowsShown);
    m_frame->StartUp(unitParameter, Today(weekday));
  }
  // Makes the list exactly `rows` rows high.
  void ShowRows(int rows) {
    QTableWidget* list = List();
    const int chrome = list->height() - list->viewport()->height();
    list->resize(list->width(), chrome + rows * View()->ListRowHeight());
    ASSERT_EQ(View()->RowsPerPage(), rows);
  }

  CKestrixViwer* View() const { return m_frame->View(); }
  QTableWidget* List() const { return View()->List(); }
  QScrollBar* Pager() const { return View()->findChild<QScrollBar*>(QStringLiteral("1017")); }
  QAbstractButton* Button(int id) const {
    return View()->findChild<QAbstractButton*>(QString::number(id));
  }
  QString Label(const char* name) const { return Text(View(), name); }
  // The alarm text of each row.
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> texts;
    for (int row = 0; row < List()->rowCount(); ++row)
      texts.push_back(List()->item(row, 2)->text().toStdString());
    return texts;
  }
  std::string FirstRowText() const {
    return List()->rowCount() > 0 ? List()->item(0, 2)->text().toStdString() : "";
  }
  void Key(int key) { QTest::keyClick(List(), static_cast<Qt::Key>(key)); }

  static TempDirectory* s_dir;
  static DaemonProcess* s_nmd;
  static DaemonProcess* s_pmd;
  platform::testing::RecordedMessageBoxes m_boxes;
  std::unique_ptr<CMainFrame> m_frame;
};

inline TempDirectory* KestrixWindowTest::s_dir = nullptr;
inline DaemonProcess* KestrixWindowTest::s_nmd = nullptr;
inline DaemonProcess* KestrixWindowTest::s_pmd = nullptr;

}  // namespace kestrix_testing
