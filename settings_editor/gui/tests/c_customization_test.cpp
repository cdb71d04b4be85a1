// The sheet CCustomization on the offscreen platform, against a real ktnmd on a temporary store
// (or a recording peer in its place, for the order of requests) and a real ktpmd whose help
// viewer is a recorder script. Boxes are answered by a recording presenter. The runtime library's
// clients are shared for the whole process, so every test needs a process of its own, as ctest
// runs them.

#include "settings_editor/gui/c_customization.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/testing/test_application.h"
#include "platform/testing/recorded_message_boxes.h"
#include "runtime/nm_client.h"
#include "runtime/testing/scripted_peer.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/testing/expected_requests.h"
#include "settings_editor/core/testing/recorded_request.h"
#include "settings_editor/gui/testing/editor_daemons.h"
#include "testing/temp_directory.h"
#include "testing/text_files.h"

namespace {

using editor_testing::EditorDaemons;
using platform::MessageBoxRequest;
using platform::testing::RecordedMessageBoxes;

const std::string kBoxCaption = "     ";
const std::string kRestartNotice =
    "You must restart Quillon Brevmark  before the new settings will take effect";

// Stands in for the program's error handler once the sheet is gone, so that the test's own reads
// of ktnmd never reach a sheet that no longer exists.
class IgnoredNmErrors : public NmErrorHandler {
 public:
  void OnNmError(int) override {}
};

// Runs the sheet in the test's own process while ktnmd and ktpmd run as children, and records the
// boxes it shows. A test first starts the daemons it wants, then calls OpenSheet, drives the
// widgets, and reads m_result, m_boxes and the store. Members are destroyed in reverse order, so
// the daemons outlive the recorder and the sheet.
class CustomizationSheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::ProgramTestApplication();
    // The log lines then carry no display column.
    unsetenv("DISPLAY");
  }
  void TearDown() override {
    // The sheet goes here and not with the members, so that the handler can be replaced once no
    // sheet is left to receive an error.
    m_sheet.reset();
    NmSetErrorHandler(&m_ignoredErrors);
  }

  // The sheet constructed and shown as the program does, but without blocking: the test drives
  // it, and `Result` tells how it closed.
  void OpenSheet(bool waitUntilShown = true) {
    m_sheet = std::make_unique<CCustomization>();
    // Connected before open(), so that a sheet that ends while it is still opening is noticed too;
    // until it has closed, m_result holds nothing.
    QObject::connect(m_sheet.get(), &QDialog::finished, [this](int result) { m_result = result; });
    m_sheet->open();
    if (waitUntilShown) {
      // A failed ASSERT_TRUE leaves this helper, not the test that called it; the test goes on
      // with the failure recorded.
      ASSERT_TRUE(QTest::qWaitForWindowExposed(m_sheet.get()));
    }
  }
  // As the program does once the sheet has returned.
  void SaveIfAccepted() {
    // An empty m_result compares unequal to Accepted, so a sheet still open is not saved, nor is a
    // rejected one.
    if (m_result == QDialog::Accepted) m_sheet->SaveAfterOk();
  }

  // Null until the page has been shown once, because its controls do not exist before; a test
  // clicks the page's tab first.
  QLineEdit* Field(int page, int id) const {
    return qobject_cast<QLineEdit*>(m_sheet->Page(page)->Control(id));
  }
  QAbstractButton* Button(int page, int id) const {
    return qobject_cast<QAbstractButton*>(m_sheet->Page(page)->Control(id));
  }
  QPushButton* SheetButton(const char* name) const {
    return m_sheet->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // A click on the page's tab, as the operator changes pages.
  void ClickTab(int page) {
    QTabBar* bar = m_sheet->Tabs()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    ASSERT_EQ(m_sheet->Tabs()->currentIndex(), page);
  }
  // Replaces the field's text by typing, leaving the focus in the field.
  void Type(int page, int id, const QString& text) {
    QLineEdit* field = Field(page, id);
    ASSERT_NE(field, nullptr) << id;
    // The field keeps the focus afterwards, so FocusLost is not emitted and the range clamp has
    // not run on the typed text; selectAll makes the first key replace the old text.
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    QTest::keyClicks(field, text);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& box : m_boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }
  void ExpectBox(const MessageBoxRequest& box, const std::string& text, unsigned style,
                 void* owner) {
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, kBoxCaption);
    EXPECT_EQ(box.style, style) << text;
    EXPECT_EQ(box.owner, owner) << text;
  }
  void* SheetOwner() const { return platform::BoxOwnerOf(m_sheet.get()); }

  void StartDaemons(const std::string& seed = "") {
    ASSERT_TRUE(m_daemons.StartNm(seed)) << m_daemons.StartErrors();
    ASSERT_TRUE(m_daemons.StartPm()) << m_daemons.StartErrors();
  }

  EditorDaemons m_daemons;
  RecordedMessageBoxes m_boxes;
  IgnoredNmErrors m_ignoredErrors;
  std::unique_ptr<CCustomization> m_sheet;
  std::optional<int> m_result;
};

TEST_F(CustomizationSheetTest, StartsWithItsCaptionTabsButtonsAndOnlyTheStartPageMade) {
  StartDaemons("[SNMP]\nPollInterval=300\n");
  OpenSheet();
  EXPECT_EQ(m_sheet->windowTitle(), "Customize");
  const QStringList titles = {"General SNMP", "FRAP/SNMP", "LLC2",
                              "Connections",  "Scheduler", "Miscellaneous"};
  ASSERT_EQ(m_sheet->Tabs()->count(), 6);
  for (int page = 0; page < 6; ++page) EXPECT_EQ(m_sheet->Tabs()->tabText(page), titles[page]);
  QStringList buttons;
  for (QPushButton* button : m_sheet->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    buttons << button->text();
  EXPECT_EQ(buttons, (QStringList{"OK", "Cancel", "Help"}));
  EXPECT_TRUE(SheetButton("1")->isDefault());

  EXPECT_EQ(Field(0, frad_snmp_control::kPollInterval)->text(), "300");
  // The seed names PollInterval alone, so 300 comes from ktnmd while 6 is the default for a
  // missing setting.
  EXPECT_EQ(Field(0, frad_snmp_control::kQueryTimeout)->text(), "6");
  EXPECT_EQ(m_sheet->focusWidget(), Field(0, frad_snmp_control::kCommunityFirst))
      << "the keyboard starts in the first control";
  // Checks the widget tree as well as the flag: a page not shown yet must have no child widgets.
  for (int page = 1; page < 6; ++page) {
    EXPECT_FALSE(m_sheet->Page(page)->HasControls()) << page;
    EXPECT_TRUE(m_sheet->Page(page)->findChildren<QWidget*>().isEmpty()) << page;
  }
  ClickTab(3);
  EXPECT_TRUE(m_sheet->Page(3)->HasControls());
  EXPECT_EQ(Field(3, connect_control::kOutstandingRequests)->text(), "100");
  EXPECT_FALSE(m_sheet->Page(2)->HasControls());
  EXPECT_TRUE(m_boxes.Boxes().empty());
  // The editor is registered with ktpmd as program 4.
  EXPECT_EQ(m_daemons.SendEditorEvent("wm_PMActivate"), 1);
}

// A recording peer in ktnmd's place answers every read with its default and the log level with 1.
TEST_F(CustomizationSheetTest, StartReadsTheLogLevelStartsAnEmptyLogAndLoadsInOrder) {
  ASSERT_TRUE(m_daemons.StartPm()) << m_daemons.StartErrors();
  ScriptedPeer peer;
  peer.SetResponder([](const Bytes& body) {
    const RecordedRequest request(body);
    BodyBuilder reply;
    // A reply repeats the default that the request carried, so the sheet loads defaults; just
    // LogFile gets 1, which turns the log on so that the start line can be checked.
    reply.Int32(0).Int32(request.key == "LogFile" ? 1 : request.value);
    return PeerReply::Whole(reply);
  });
  ASSERT_TRUE(peer.WriteLocatorFile(m_daemons.Directory() + "/ktnmd.dat"));
  // Leftover text in the log shows that the start empties it: the match below must cover the whole
  // log, so an old line would fail it.
  ASSERT_TRUE(kt_testing::WriteTextFile(m_daemons.LogPath(), "the previous run\r\n"));

  OpenSheet();
  const std::vector<Bytes> bodies = peer.Requests();
  // One read of the log level and then 29 settings, which is why the loop compares
  // kExpectedLoad[i] with bodies[i + 1].
  ASSERT_EQ(bodies.size(), 30u);
  const RecordedRequest level(bodies[0]);
  EXPECT_EQ(level.procedure, 701);
  EXPECT_EQ(level.section, "CP");
  EXPECT_EQ(level.key, "LogFile");
  EXPECT_EQ(level.value, 0);
  for (std::size_t i = 0; i < std::size(kExpectedLoad); ++i) {
    const RecordedRequest read(bodies[i + 1]);
    EXPECT_EQ(read.procedure, 701) << i;
    EXPECT_EQ(read.section, kExpectedLoad[i].section) << i;
    EXPECT_EQ(read.key, kExpectedLoad[i].key) << i;
    EXPECT_EQ(read.value, kExpectedLoad[i].defaultValue) << i;
  }
  EXPECT_TRUE(std::regex_match(
      m_daemons.LogText(),
      std::regex("[0-9:]{8} \\| Quillon/Brevmark Customization Program started!\r\n")))
      << m_daemons.LogText();
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(CustomizationSheetTest, OkAtOnceShowsNoNoticeAndWritesNothing) {
  StartDaemons("[SNMP]\nPollInterval=300\n");
  OpenSheet();
  // Return in a field presses the sheet's default button, OK. Nothing was changed, so QueryTimeOut
  // stays absent from the store although the page shows a default for it.
  QTest::keyClick(Field(0, frad_snmp_control::kPollInterval), Qt::Key_Return);
  ASSERT_EQ(m_result, QDialog::Accepted);
  SaveIfAccepted();
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "PollInterval"), 300);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "QueryTimeOut"), std::nullopt);
}

// Edits two pages, so the values must reach the model both from a page left earlier by a tab click
// and from the one still shown at OK.
TEST_F(CustomizationSheetTest, ChangesOnPage1ThenOkOnPage3NoticeOnceAndWriteAfterClosing) {
  StartDaemons();
  OpenSheet();
  ClickTab(1);
  Type(1, frap_snmp_control::kFullPoll, "50");
  ClickTab(3);
  Type(3, connect_control::kOutstandingRequests, "999");
  SheetButton("1")->click();
  ASSERT_EQ(m_result, QDialog::Accepted);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  ExpectBox(m_boxes.Boxes()[0], kRestartNotice, platform::kBoxOk | platform::kBoxIconInformation,
            SheetOwner());
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "FrapFullPollInterval"), std::nullopt)
      << "nothing is written while the sheet is open";

  SaveIfAccepted();
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "FrapFullPollInterval"), 50);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "MaxOutRequests"), 999);
  // Saving writes the whole model, not just edited settings, so a default of a page without
  // controls is stored as well.
  EXPECT_EQ(m_daemons.StoredInt("AutoInstall", "RetryDelay"), 4) << "a page never shown";
  // Still the one box from OK: saving adds none.
  EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

TEST_F(CustomizationSheetTest, ValueStillInItsFieldAtReturnIsSavedAsTypedWithoutClamp) {
  StartDaemons();
  OpenSheet();
  Type(0, frad_snmp_control::kPollInterval, "9999");
  // The focus is in the field when the sheet closes, and FieldEdit does not report a loss of focus
  // once the window is hidden, so 9999 reaches the store unclamped.
  QTest::keyClick(Field(0, frad_snmp_control::kPollInterval), Qt::Key_Return);
  ASSERT_EQ(m_result, QDialog::Accepted);
  SaveIfAccepted();
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "PollInterval"), 9999);
}

TEST_F(CustomizationSheetTest, PageLeftAndShownAgainKeepsItsEdits) {
  StartDaemons("[SNMP]\nFrapRetry=8\n");
  OpenSheet();
  ClickTab(1);
  EXPECT_EQ(Field(1, frap_snmp_control::kQueryRetries)->text(), "8");
  Type(1, frap_snmp_control::kQueryRetries, "12");
  ClickTab(2);
  // Coming back must show 12, not the stored 8, since nothing has been saved yet.
  ClickTab(1);
  EXPECT_EQ(Field(1, frap_snmp_control::kQueryRetries)->text(), "12");
  ClickTab(0);
  EXPECT_EQ(Field(0, frad_snmp_control::kPollInterval)->text(), "60");
}

TEST_F(CustomizationSheetTest, ControlTabAndControlPageKeysChangePagesWhereverTheFocusIs) {
  StartDaemons();
  OpenSheet();
  QPushButton* cancel = SheetButton("2");
  // Gives the widget the focus, sends it the key and returns the page then shown. The steps build
  // on one another, going from page 0 through 1, 2, 1, 0 and 5 back to 0, and a field or button is
  // looked up after the step that first shows its page.
  const auto press = [this](QWidget* focus, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    focus->setFocus(Qt::TabFocusReason);
    QTest::keyClick(focus, key, modifiers);
    return m_sheet->Tabs()->currentIndex();
  };
  ASSERT_EQ(press(cancel, Qt::Key_Tab, Qt::ControlModifier), 1);
  EXPECT_EQ(Field(1, frap_snmp_control::kFullPoll)->text(), "10") << "filled at its first showing";
  EXPECT_EQ(press(Field(1, frap_snmp_control::kFullPoll), Qt::Key_PageDown, Qt::ControlModifier),
            2);
  EXPECT_EQ(press(Button(2, llc2_control::kLlcEnabled), Qt::Key_PageUp, Qt::ControlModifier), 1);
  EXPECT_EQ(press(cancel, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier), 0);
  EXPECT_EQ(press(cancel, Qt::Key_PageUp, Qt::ControlModifier), 5) << "the pages wrap";
  EXPECT_EQ(press(SheetButton("1"), Qt::Key_PageDown, Qt::ControlModifier), 0);
  EXPECT_FALSE(m_result.has_value());
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

// One row of the cancel test: whether QueryTimeout is edited, the answer to the question, and
// whether the store must hold the values afterwards.
struct CancelCase {
  const char* name;
  bool edit;
  int answer;
  bool written;
};

// GoogleTest finds it by argument-dependent lookup and prints the case's name instead of its
// bytes.
void PrintTo(const CancelCase& c, std::ostream* out) {
  *out << c.name;
}

class CustomizationCancelTest : public CustomizationSheetTest,
                                public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CustomizationCancelTest, CancelAsksSaveChangesAndSavesOnYesWhileTheSheetIsShown) {
  const CancelCase& c = GetParam();
  StartDaemons();
  OpenSheet();
  // The answer, and whether the sheet was still on the screen when it was asked and during saving.
  std::vector<MessageBoxRequest> boxes;
  bool shownWhileAsked = false;
  // Replaces the fixture's recorder, because the sheet's visibility has to be read at the moment
  // the question is open.
  platform::SetMessageBoxPresenter([&](const MessageBoxRequest& box) {
    boxes.push_back(box);
    shownWhileAsked = m_sheet->isVisible();
    return c.answer;
  });
  if (c.edit) Type(0, frad_snmp_control::kQueryTimeout, "12");
  SheetButton("2")->click();
  // The presenter refers to locals of this test by reference, so it must be gone before they are.
  platform::SetMessageBoxPresenter({});

  EXPECT_EQ(m_result, QDialog::Rejected);
  ASSERT_EQ(boxes.size(), 1u) << "never the restart notice";
  ExpectBox(boxes[0], "Save Changes?", platform::kBoxYesNo | platform::kBoxIconQuestion,
            SheetOwner());
  EXPECT_TRUE(shownWhileAsked);
  // No SaveAfterOk is called on this way out, so a stored 12 was written by the cancel itself.
  // After an edit and Yes the unedited PollInterval is stored too, with its default 60; Yes
  // without an edit stores nothing.
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "QueryTimeOut"),
            c.written ? std::optional<int>(12) : std::nullopt);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "PollInterval"),
            c.written ? std::optional<int>(60) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomizationCancelTest,
    ::testing::Values(CancelCase{"UnchangedYes", false, platform::kAnswerYes, false},
                      CancelCase{"ChangedYes", true, platform::kAnswerYes, true},
                      CancelCase{"ChangedNo", true, platform::kAnswerNo, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The ways out other than the buttons: the Escape key, the window's close, and the event that
// ktpmd sends.
enum class CloseWay { Escape, CloseBox, CloseNowEvent };

void PrintTo(CloseWay way, std::ostream* out) {
  *out << static_cast<int>(way);
}

class CustomizationCloseTest : public CustomizationSheetTest,
                               public ::testing::WithParamInterface<CloseWay> {};

TEST_P(CustomizationCloseTest, EveryWayOfClosingAsksSaveChanges) {
  StartDaemons();
  OpenSheet();
  // The answer is queued before the sheet closes, since the question is asked during the close.
  m_boxes.AddAnswers({platform::kAnswerYes});
  Type(0, frad_snmp_control::kQueryRetries, "4");
  switch (GetParam()) {
    case CloseWay::Escape:
      QTest::keyClick(Field(0, frad_snmp_control::kQueryRetries), Qt::Key_Escape);
      break;
    case CloseWay::CloseBox:
      m_sheet->close();
      break;
    case CloseWay::CloseNowEvent:
      ASSERT_EQ(m_daemons.SendEditorEvent("wm_CloseNow"), 1);
      break;
  }
  // The event comes through ktpmd, another process, so its effect shows later; the wait lets Qt
  // deliver it.
  ASSERT_TRUE(QTest::qWaitFor([this] { return m_result.has_value(); }));
  EXPECT_EQ(m_result, QDialog::Rejected);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Save Changes?"});
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "QueryRetry"), 4);
}

INSTANTIATE_TEST_SUITE_P(Ways, CustomizationCloseTest,
                         ::testing::Values(CloseWay::Escape, CloseWay::CloseBox,
                                           CloseWay::CloseNowEvent),
                         [](const auto& info) {
                           switch (info.param) {
                             case CloseWay::Escape:
                               return std::string("Escape");
                             case CloseWay::CloseBox:
                               return std::string("CloseBox");
                             case CloseWay::CloseNowEvent:
                               return std::string("CloseNowEvent");
                           }
                           return std::string();
                         });

TEST_F(CustomizationSheetTest, ActivateEventRestoresTheMinimisedSheet) {
  StartDaemons();
  OpenSheet();
  m_sheet->showMinimized();
  ASSERT_TRUE(m_sheet->isMinimized());
  ASSERT_EQ(m_daemons.SendEditorEvent("wm_PMActivate"), 1);
  EXPECT_TRUE(QTest::qWaitFor([this] { return !m_sheet->isMinimized(); }));
  EXPECT_TRUE(m_sheet->isVisible());
  EXPECT_FALSE(m_result.has_value());
}

// The program still runs, and takes events, while it saves after OK (an "Nm Error" box waits
// there); the sheet is closed by then, and an event for it changes nothing.
TEST_F(CustomizationSheetTest, EventsAfterTheSheetClosedThroughOkAskNothingAndShowNothing) {
  StartDaemons();
  OpenSheet();
  Type(0, frad_snmp_control::kPollInterval, "90");
  // Minimised, so that wm_PMActivate would have a visible effect if the closed sheet still reacted
  // to it.
  m_sheet->showMinimized();
  QTest::keyClick(Field(0, frad_snmp_control::kPollInterval), Qt::Key_Return);
  ASSERT_EQ(m_result, QDialog::Accepted);
  // Drops the restart notice that OK has shown, so a box found later can come from the events
  // alone.
  m_boxes.Clear();
  // A Yes stands ready so that a question wrongly asked would save the 90, which the check of the
  // store before SaveIfAccepted would show.
  m_boxes.AddAnswers({platform::kAnswerYes});
  ASSERT_EQ(m_daemons.SendEditorEvent("wm_PMActivate"), 1);
  ASSERT_EQ(m_daemons.SendEditorEvent("wm_CloseNow"), 1);
  // Time passes on purpose: a box or a window that the events wrongly brought would show by then.
  QTest::qWait(300);
  // BoxTexts()[0] is evaluated just when the expectation fails, when a box exists to read.
  EXPECT_TRUE(m_boxes.Boxes().empty()) << BoxTexts()[0];
  EXPECT_FALSE(m_sheet->isVisible());
  EXPECT_EQ(m_result, QDialog::Accepted);
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "PollInterval"), std::nullopt);
  SaveIfAccepted();
  EXPECT_EQ(m_daemons.StoredInt("SNMP", "PollInterval"), 90);
}

TEST_F(CustomizationSheetTest, HelpOpensThePagesDocumentWithTheHelpViewer) {
  StartDaemons();
  OpenSheet();
  ClickTab(4);
  SheetButton("9")->click();
  const std::string help = m_daemons.InstallDirectory() + "help/";
  // The viewer is started by ktpmd and writes its line from another process, so the count is
  // awaited rather than read at once.
  ASSERT_TRUE(QTest::qWaitFor([this] { return m_daemons.HelpViewerStarts().size() == 1; }));
  EXPECT_EQ(m_daemons.HelpViewerStarts()[0], help + "InstallScheduler.htm");

  // F1 is the help of the page shown.
  ClickTab(0);
  QTest::keyClick(Field(0, frad_snmp_control::kPollInterval), Qt::Key_F1);
  ASSERT_TRUE(QTest::qWaitFor([this] { return m_daemons.HelpViewerStarts().size() == 2; }));
  EXPECT_EQ(m_daemons.HelpViewerStarts()[1], help + "FradSNMP.htm");
  EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(CustomizationSheetTest, UnreachableNetworkManagerGivesOneBoxPerRequestAndTheDefaults) {
  ASSERT_TRUE(m_daemons.StartPm()) << m_daemons.StartErrors();
  OpenSheet();
  // The log-level read and the 29 setting reads fail one by one, each with its own box: 1 + 29 =
  // 30.
  ASSERT_EQ(m_boxes.Boxes().size(), 30u);
  for (const MessageBoxRequest& box : m_boxes.Boxes())
    ExpectBox(box, "Nm Error: error = 1", platform::kBoxOk, SheetOwner());
  EXPECT_EQ(Field(0, frad_snmp_control::kPollInterval)->text(), "60");
  EXPECT_EQ(Field(0, frad_snmp_control::kQueryRetries)->text(), "3");
  // The failure of the log-level read comes before the log exists; the other 29 are logged.
  const std::string failure = "[0-9:]{8} \\| Failed to initialize communication with ktnmd\r\n";
  std::string twentyNine;
  // regex_match needs the whole log to fit, so 29 copies of the line check the exact count, and a
  // further line of another kind would fail the match.
  for (int i = 0; i < 29; ++i) twentyNine += failure;
  EXPECT_TRUE(std::regex_match(m_daemons.LogText(), std::regex(twentyNine))) << m_daemons.LogText();

  // The boxes of the save after OK have no owner: the sheet's window is gone.
  m_boxes.Clear();
  Type(0, frad_snmp_control::kQueryRetries, "4");
  QTest::keyClick(Field(0, frad_snmp_control::kQueryRetries), Qt::Key_Return);
  ASSERT_EQ(m_result, QDialog::Accepted);
  ASSERT_EQ(BoxTexts(), std::vector<std::string>{kRestartNotice});
  // Clears the restart notice, which has an owner, before the boxes of the save are checked for
  // none.
  m_boxes.Clear();
  SaveIfAccepted();
  ASSERT_FALSE(m_boxes.Boxes().empty());
  for (const MessageBoxRequest& box : m_boxes.Boxes())
    ExpectBox(box, "Nm Error: error = 1", platform::kBoxOk, nullptr);
}

// wm_CloseNow can arrive while one of the thirty boxes of the start is open.
TEST_F(CustomizationSheetTest, ClosedFromABoxOfTheStartTheSheetEndsInsteadOfStayingOpen) {
  ASSERT_TRUE(m_daemons.StartPm()) << m_daemons.StartErrors();
  std::vector<std::string> texts;
  platform::SetMessageBoxPresenter([&](const MessageBoxRequest& box) {
    texts.push_back(box.text);
    // Called from inside the third box, so the question becomes the fourth text, at index 3. The
    // remaining reads still go on: 30 error boxes and 1 question make 31.
    if (texts.size() == 3) m_sheet->OnCloseNow();
    return box.text == "Save Changes?" ? platform::kAnswerNo : platform::kAnswerOk;
  });
  // The sheet may close before it is ever exposed, so OpenSheet must not wait for that.
  OpenSheet(false);
  EXPECT_TRUE(QTest::qWaitFor([this] { return m_result.has_value(); }));
  platform::SetMessageBoxPresenter({});
  EXPECT_EQ(m_result, QDialog::Rejected);
  EXPECT_FALSE(m_sheet->isVisible());
  ASSERT_EQ(texts.size(), 31u);
  EXPECT_EQ(texts[3], "Save Changes?");
}

TEST_F(CustomizationSheetTest, UnreachableProcessManagerShowsNoBoxAndHelpDoesNothing) {
  // ktpmd is left out, so help has nobody to start the viewer; ktnmd runs, so its error boxes
  // cannot blur the result.
  ASSERT_TRUE(m_daemons.StartNm()) << m_daemons.StartErrors();
  OpenSheet();
  SheetButton("9")->click();
  // Time passes on purpose: a box or a help viewer that the click wrongly brought would show.
  QTest::qWait(200);
  EXPECT_TRUE(m_boxes.Boxes().empty());
  EXPECT_TRUE(m_daemons.HelpViewerStarts().empty());
}

TEST_F(CustomizationSheetTest, ErrorBoxAfterTheSheetClosedHasNoOwner) {
  StartDaemons();
  OpenSheet();
  // Answers the question that reject() asks; the Clear that follows then removes its record.
  m_boxes.AddAnswers({platform::kAnswerNo});
  m_sheet->reject();
  m_boxes.Clear();
  m_sheet->OnNmError(1);
  ASSERT_EQ(m_boxes.Boxes().size(), 1u);
  ExpectBox(m_boxes.Boxes()[0], "Nm Error: error = 1", platform::kBoxOk, nullptr);
  EXPECT_TRUE(m_sheet->isHidden());
}

TEST_F(CustomizationSheetTest, ErrorBoxesCarryTheirCodeWithoutIcon) {
  StartDaemons();
  OpenSheet();
  m_sheet->OnPmError(2);
  m_sheet->OnNmError(7);
  ASSERT_EQ(m_boxes.Boxes().size(), 2u);
  ExpectBox(m_boxes.Boxes()[0], "Pm Error: error = 2", platform::kBoxOk, SheetOwner());
  ExpectBox(m_boxes.Boxes()[1], "Nm Error: error = 7", platform::kBoxOk, SheetOwner());
}

TEST_F(CustomizationSheetTest, ScreenshotsOfTheStartPageAndOfEachPageAtItsFirstShowing) {
  kt_testing::TempDirectory pictures;
  // Set before the sheet is opened, as the start page is pictured at its first showing.
  setenv("KT_SCREENSHOT_DIR", pictures.Path().c_str(), 1);
  StartDaemons();
  OpenSheet();
  const auto picture = [&](int page) {
    // A new QFileInfo at each poll matters, since one object caches the file's size and existence.
    return QFileInfo(
        QString::fromStdString(pictures.File("pellaro-page" + std::to_string(page) + ".png")));
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return picture(0).size() > 0; }));
  ClickTab(2);
  EXPECT_TRUE(QTest::qWaitFor([&] { return picture(2).size() > 0; }));
  // Page 1 was passed over by the click on tab 2, so no picture of it may exist.
  EXPECT_FALSE(picture(1).exists());
  unsetenv("KT_SCREENSHOT_DIR");
}

}  // namespace
