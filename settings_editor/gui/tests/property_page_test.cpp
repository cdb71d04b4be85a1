// The six pages as built from their templates: which controls exist, of which kind, with which
// texts and in which tab order; that they appear only on a page's first showing; that nothing
// overlaps, leaves the page or cuts a caption; and OK and Cancel through the sheet's bookkeeping.

#include "settings_editor/gui/settings_pages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/screenshot.h"
#include "platform/qt/template_control.h"
#include "platform/testing/recorded_message_boxes.h"
#include "settings_editor/core/page_table.h"
#include "settings_editor/core/page_templates.h"
#include "settings_editor/core/template_text.h"
#include "settings_editor/core/testing/recording_store.h"
#include "settings_editor/gui/testing/page_fixture.h"
#include "settings_editor/gui/up_down_control.h"

namespace {

using pages_testing::StandInSheet;
using platform::testing::RecordedMessageBoxes;

// Tests here work on pages that have no controls until they are shown or EnsureControlsCreated is
// called. TearDown runs before the members are destroyed, so the sheet the pages were made with
// still exists while they are deleted.
class PropertyPageTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pages = MakeSettingsPages(m_sheet); }
  void TearDown() override {
    for (CPropertyPage* page : m_pages) delete page;
  }
  // Waits until the window system has exposed the page, so that visibility, geometry and hit tests
  // see a laid-out window. The check is an EXPECT because an ASSERT cannot be used in a function
  // that returns a value.
  CPropertyPage& Shown(int number) {
    CPropertyPage& page = *m_pages[number];
    page.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&page));
    return page;
  }

  // The store must be declared before the sheet, which takes it in its initializer; members are
  // built in this order and destroyed in reverse.
  RecordingStore m_store;
  StandInSheet m_sheet{m_store};
  std::array<CPropertyPage*, kPageCount> m_pages{};
};

// Searches the whole widget tree below the page, so it returns nothing for a page whose controls
// are not made yet. Group box titles are taken as they stand, without the conversion that labels
// with a buddy get.
std::vector<QString> LabelTexts(const CPropertyPage& page) {
  std::vector<QString> texts;
  // A label with a buddy shows its text as a button shows its caption ("&&" is one "&").
  for (const QLabel* label : page.findChildren<QLabel*>()) {
    texts.push_back(label->buddy() != nullptr
                        ? QString::fromStdString(ShownText(label->text().toStdString()))
                        : label->text());
  }
  for (const QGroupBox* group : page.findChildren<QGroupBox*>()) texts.push_back(group->title());
  return texts;
}

// Compares whole strings, so a trailing space or a doubled ampersand counts as a difference.
bool ShowsExactly(const CPropertyPage& page, const QString& text) {
  const std::vector<QString> texts = LabelTexts(page);
  return std::ranges::find(texts, text) != texts.end();
}

// Puts the template text through the same ShownText that LabelTexts uses for labels with a buddy,
// so both sides are compared in their displayed form.
bool Shows(const CPropertyPage& page, const std::string& templateText) {
  return ShowsExactly(page, QString::fromStdString(ShownText(templateText)));
}

// The position in m_pages, the page's own number and the row of kPageTable must agree, because the
// other tests use one number as the index for all of them.
TEST_F(PropertyPageTest, PagesStandInSheetOrderWithTheirTitlesAndHelpDocuments) {
  const std::array<const char*, kPageCount> classes = {"CFradSnmp", "CFrapSnmp",      "CLlLc2",
                                                       "CConnect",  "CInstScheduler", "CMIsc"};
  // Sizes as the template states them; the pixel size depends on the font and is checked against
  // sizeHint in another test.
  const std::array<QSize, kPageCount> sizes = {QSize(256, 167), QSize(246, 167), QSize(253, 162),
                                               QSize(256, 166), QSize(261, 165), QSize(256, 166)};
  for (int number = 0; number < kPageCount; ++number) {
    const CPropertyPage& page = *m_pages[number];
    EXPECT_EQ(page.PageNumber(), number);
    EXPECT_STREQ(page.metaObject()->className(), classes[number]);
    EXPECT_EQ(page.TabTitle().toStdString(), kPageTable[number].tabTitle);
    EXPECT_STREQ(page.HelpDocument(), kPageTable[number].helpDocument);
    EXPECT_EQ(page.TemplateSize(), sizes[number]) << classes[number];
  }
  // The std::string on one side makes this compare characters; two plain char pointers would be
  // compared by address.
  EXPECT_EQ(m_pages[4]->HelpDocument(), std::string("InstallScheduler.htm"));
}

TEST_F(PropertyPageTest, ControlsAreMadeOnTheFirstShowingOnly) {
  for (CPropertyPage* page : m_pages) {
    EXPECT_FALSE(page->HasControls());
    EXPECT_TRUE(page->findChildren<QWidget*>().isEmpty()) << page->metaObject()->className();
  }
  // Until then the model finds nothing to fill and nothing to collect.
  m_pages[0]->SetControlText(frad_snmp_control::kPollInterval, "60");
  // Setting the text of a control that does not exist yet is silently dropped, and reading it
  // gives an empty string, not the 60 just written.
  EXPECT_EQ(m_pages[0]->ControlText(frad_snmp_control::kPollInterval), "");

  CPropertyPage& page = Shown(3);
  EXPECT_TRUE(page.HasControls());
  ASSERT_NE(page.Control(connect_control::kLongThreshold), nullptr);
  EXPECT_TRUE(page.Control(connect_control::kLongThreshold)->isVisible());
  // The list holds pointers, so equality after hiding, showing and asking again proves that the
  // same widgets are still there in the same order, neither rebuilt nor added to.
  const QList<QWidget*> made = page.findChildren<QWidget*>();
  page.hide();
  page.show();
  page.EnsureControlsCreated();
  EXPECT_EQ(page.findChildren<QWidget*>(), made);
  for (int other : {0, 1, 2, 4, 5}) EXPECT_FALSE(m_pages[other]->HasControls());
}

// Walks the catalogue and lets the kind of each row decide how its control numbers are read: field
// and spin for a number, one box for a flag, three buttons for a choice, two entries for a
// community.
TEST_F(PropertyPageTest, EveryCatalogueRowHasItsControlsAndItsCaption) {
  const std::set<int> digitsOnly = {frad_snmp_control::kPollInterval,
                                    frad_snmp_control::kQueryTimeout, frap_snmp_control::kFullPoll,
                                    frap_snmp_control::kQueryTimeout,
                                    frap_snmp_control::kQueryRetries};
  const std::set<int> spinsWithoutArrowKeys = {frad_snmp_control::kPollIntervalSpin,
                                               frad_snmp_control::kQueryTimeoutSpin};
  for (CPropertyPage* page : m_pages) page->EnsureControlsCreated();
  for (const SettingRow& row : kCatalogue) {
    const CPropertyPage& page = *m_pages[row.page];
    // Adds the setting's key to any failure below, which would otherwise not tell which row of the
    // loop it came from.
    SCOPED_TRACE(row.key);
    switch (row.kind) {
      case SettingKind::Number: {
        auto* field = qobject_cast<QLineEdit*>(page.Control(row.controls[0]));
        auto* spin = qobject_cast<UpDownControl*>(page.Control(row.controls[1]));
        // A null here ends the test, since the following lines use the pointers.
        ASSERT_NE(field, nullptr);
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->Buddy(), field);
        EXPECT_EQ(spin->TakesArrowKeys(), !spinsWithoutArrowKeys.contains(row.controls[1]));
        EXPECT_EQ(field->validator() != nullptr, digitsOnly.contains(row.controls[0]));
        EXPECT_EQ(field->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(Shows(page, row.labels[0]));
        break;
      }
      case SettingKind::Flag: {
        auto* box = qobject_cast<QCheckBox*>(page.Control(row.controls[0]));
        ASSERT_NE(box, nullptr);
        // The caption is a separate label, so the box itself must be blank or the text would
        // appear twice.
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(Shows(page, row.labels[0]));
        break;
      }
      case SettingKind::Choice:
        for (int value = 0; value < 3; ++value) {
          auto* button = qobject_cast<QRadioButton*>(page.Control(row.controls[value]));
          ASSERT_NE(button, nullptr);
          EXPECT_TRUE(button->text().isEmpty());
          // With autoExclusive on, Qt would itself uncheck sibling buttons under the same parent;
          // off, checking one button leaves the others as they are.
          EXPECT_FALSE(button->autoExclusive());
          EXPECT_TRUE(Shows(page, row.labels[value]));
        }
        break;
      case SettingKind::Community:
        for (int entry : {row.controls[0], row.controls[1]}) {
          auto* field = qobject_cast<QLineEdit*>(page.Control(entry));
          ASSERT_NE(field, nullptr);
          EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        }
        EXPECT_TRUE(Shows(page, row.labels[0]));
        break;
    }
  }
  // The texts that show no setting.
  EXPECT_TRUE(Shows(*m_pages[0], "SNMP"));
  EXPECT_TRUE(Shows(*m_pages[1], "SNMP"));
  for (const char* text : {"Session Tuning", "Local Test", "Broadcast Test", "Timeout", "T1"}) {
    EXPECT_TRUE(Shows(*m_pages[2], text)) << text;
  }
  // Looked up without ShownText: the label must hold a single ampersand and keep its trailing
  // space.
  EXPECT_TRUE(ShowsExactly(*m_pages[1], "Installation & Retrieval Query Retries "));
  // Masking with AlignHCenter leaves the vertical alignment bits out of the comparison.
  EXPECT_EQ(qobject_cast<QLabel*>(m_pages[2]->Control(llc2_control::kBroadcastTimeoutCaption))
                    ->alignment() &
                Qt::AlignHCenter,
            Qt::AlignHCenter);
  EXPECT_NE(qobject_cast<QGroupBox*>(m_pages[2]->Control(llc2_control::kPageFrame)), nullptr);
}

// Follows Qt's focus chain from the first expected control and compares the ids met on the way. A
// control's object name is its id in decimal, which is how a widget is turned back into a number.
TEST_F(PropertyPageTest, TheTabOrderIsTheTemplateOrder) {
  // The controls that take the focus, in template order.
  const std::array<std::vector<int>, kPageCount> order = {{
      {frad_snmp_control::kCommunityFirst, frad_snmp_control::kCommunitySecond,
       frad_snmp_control::kPollInterval, frad_snmp_control::kQueryTimeout,
       frad_snmp_control::kQueryRetries, frad_snmp_control::kConsolidatedStatus},
      {frap_snmp_control::kFullPoll, frap_snmp_control::kQueryTimeout,
       frap_snmp_control::kQueryRetries, frap_snmp_control::kGroupDelay},
      {llc2_control::kLlcEnabled, llc2_control::kAlternateAdapter, llc2_control::kMonitorSessions,
       llc2_control::kConfigurationSessions, llc2_control::kPendingConnections,
       llc2_control::kNmsSessions, llc2_control::kSendLocalTest, llc2_control::kLocalTestTimeout,
       llc2_control::kAllRoutes, llc2_control::kBroadcastTimeout,
       llc2_control::kSingleRouteAllReturn, llc2_control::kT1,
       llc2_control::kSingleRouteSingleReturn},
      {connect_control::kLongThreshold, connect_control::kRetryTimer,
       connect_control::kMaxRetryTimer, connect_control::kOutstandingRequests},
      {scheduler_control::kConcurrentInstallations, scheduler_control::kRetries,
       scheduler_control::kRetryDelay},
      {misc_control::kNauNames, misc_control::kLogAlarms, misc_control::kBootpServer},
  }};
  for (int number = 0; number < kPageCount; ++number) {
    CPropertyPage& page = Shown(number);
    std::vector<int> chain;
    QWidget* widget = page.Control(order[number].front());
    for (std::size_t i = 0; i < order[number].size(); ++i) {
      chain.push_back(widget->objectName().toInt());
      // Moves on at least once, then skips widgets that Tab does not stop at. From Poll Interval,
      // for example, it passes the spin control, whose policy is NoFocus, and stops at Status
      // Query Timeout. The chain is circular, so reaching the page itself also ends the search.
      do {
        widget = widget->nextInFocusChain();
      } while (widget != &page && !(widget->focusPolicy() & Qt::TabFocus));
    }
    EXPECT_EQ(chain, order[number]) << page.metaObject()->className();
    page.hide();
  }
}

TEST_F(PropertyPageTest, NothingOverlapsLeavesThePageOrCutsACaption) {
  // The pictures, page0.png to page5.png, are left in this folder under the temporary directory
  // for looking at after the run.
  const QString pictures = QDir::temp().filePath("pellaro-pages");
  QDir().mkpath(pictures);
  for (int number = 0; number < kPageCount; ++number) {
    CPropertyPage& page = Shown(number);
    page.resize(page.sizeHint());
    const QRect area(QPoint(0, 0), page.sizeHint());
    std::vector<QWidget*> placed;
    // Direct children only, because geometry is relative to the parent: the arrow buttons inside a
    // spin control have coordinates that mean nothing on the page.
    for (QWidget* control : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const QString name = control->objectName();
      EXPECT_TRUE(area.contains(control->geometry()))
          << page.metaObject()->className() << " " << name.toStdString() << " "
          << control->metaObject()->className() << " " << control->geometry().right() << ","
          << control->geometry().bottom() << " in " << area.width() << "x" << area.height();
      if (auto* label = qobject_cast<QLabel*>(control)) {
        // Asks how tall the text is at the width the label really has; a larger answer than the
        // label's height means that part of the caption is cut.
        EXPECT_LE(label->heightForWidth(label->width()), label->height())
            << label->text().toStdString();
      }
      // Group boxes are left out of the overlap check since they are meant to enclose other
      // controls.
      if (qobject_cast<QGroupBox*>(control) == nullptr) placed.push_back(control);
      // Group boxes drawn over a control would take its clicks.
      if (control->focusPolicy() != Qt::NoFocus) {
        // childAt returns the topmost widget at that point, so anything lying over the centre of
        // the control fails here.
        EXPECT_EQ(page.childAt(control->geometry().center()), control) << name.toStdString();
      }
    }
    // Starting j at i + 1 tests each pair once and no control against itself. Rectangles that
    // merely touch do not intersect, so a field ending at x 47 and its spin starting at 48 pass.
    for (std::size_t i = 0; i < placed.size(); ++i) {
      for (std::size_t j = i + 1; j < placed.size(); ++j) {
        EXPECT_FALSE(placed[i]->geometry().intersects(placed[j]->geometry()))
            << page.metaObject()->className() << ": " << placed[i]->objectName().toStdString()
            << " and " << placed[j]->objectName().toStdString();
      }
    }
    EXPECT_TRUE(platform::WriteScreenshot(
        &page, QDir(pictures).filePath(QStringLiteral("page%1.png").arg(number)).toStdString()));
    page.hide();
  }
}

TEST_F(PropertyPageTest, EveryControlStandsWhereItsTemplateRowPutsIt) {
  for (int number = 0; number < kPageCount; ++number) {
    CPropertyPage& page = Shown(number);
    const platform::DialogTemplate& dialog = kPageTemplates[number];
    // Measured with the page's own font, so the expected pixels follow whatever font the machine
    // running the test supplies.
    const platform::DialogBaseUnits units = platform::MeasureDialogBaseUnits(page.font());
    EXPECT_EQ(page.sizeHint(), platform::TemplatePixelSize(units, dialog));
    for (std::size_t row = 0; row < dialog.controls.size(); ++row) {
      const platform::DialogControl& control = dialog.controls[row];
      // A row without an id cannot be looked up by Control, and an empty rectangle gives no
      // position to compare.
      if (control.id == platform::kNoControlId || control.rect.Empty()) continue;
      const QWidget* widget = page.Control(control.id);
      ASSERT_NE(widget, nullptr) << control.id;
      QRect placed = widget->geometry();
      // A field with a spin control shares its rectangle with it.
      const bool spinFollows = row + 1 < dialog.controls.size() &&
                               dialog.controls[row + 1].kind == platform::ControlKind::Spin;
      // The spin was cut out of the field's right end, so only both together fill the template
      // rectangle: a field over 10 to 47 and a spin over 48 to 59 unite to 10 to 59.
      if (spinFollows)
        placed = placed.united(page.Control(dialog.controls[row + 1].id)->geometry());
      EXPECT_EQ(placed, platform::DialogRectToPixels(units, control.rect.x, control.rect.y,
                                                     control.rect.width, control.rect.height))
          << page.metaObject()->className() << " " << control.id;
    }
    page.hide();
  }
}

TEST_F(PropertyPageTest, ASpinSitsAtItsFieldsRightEdge) {
  CPropertyPage& page = Shown(0);
  for (const SettingRow& row : PageRows(0)) {
    if (row.kind != SettingKind::Number) continue;
    const QWidget* field = page.Control(row.controls[0]);
    const QWidget* spin = page.Control(row.controls[1]);
    // QRect::right() is the last column inside the rectangle, x + width - 1, so the + 1 means no
    // gap and no overlap.
    EXPECT_EQ(spin->geometry().left(), field->geometry().right() + 1) << row.key;
    EXPECT_EQ(spin->geometry().top(), field->geometry().top()) << row.key;
    EXPECT_EQ(spin->height(), field->height()) << row.key;
    EXPECT_EQ(spin->focusPolicy(), Qt::NoFocus);
  }
}

// The sheet's bookkeeping is told of a move from page 0 to page 3, then OK is sent to the three
// visited pages in turn, as the sheet's pages would get it.
TEST_F(PropertyPageTest, OkShowsTheRestartNoticeOnceOnTheCurrentPageOnly) {
  RecordedMessageBoxes boxes;
  QWidget owner;
  m_sheet.m_boxOwner = &owner;
  for (int number : {0, 1, 3}) {
    m_pages[number]->EnsureControlsCreated();
    m_sheet.m_model.SetPage(number, m_pages[number]);
  }
  m_sheet.m_bookkeeping.StartWindow(0);
  m_sheet.m_bookkeeping.TabChanging(0);
  m_sheet.m_bookkeeping.TabChanged(3);
  for (int number : {0, 1, 3}) m_pages[number]->OnOK();
  EXPECT_TRUE(boxes.Boxes().empty()) << "nothing changed";

  m_pages[3]->SetControlText(connect_control::kLongThreshold, "9");
  // Three OnOK calls for one changed field must give one box, not one for each page.
  for (int number : {0, 1, 3}) m_pages[number]->OnOK();
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text,
            "You must restart Quillon Brevmark  before the new settings will take effect");
  EXPECT_EQ(boxes.Boxes()[0].caption, "     ");
  EXPECT_EQ(boxes.Boxes()[0].style, platform::kBoxOk | platform::kBoxIconInformation);
  EXPECT_EQ(boxes.Boxes()[0].owner, platform::BoxOwnerOf(&owner));
}

TEST_F(PropertyPageTest, CancelAsksOnTheFirstPageAndYesSavesWhatChanged) {
  for (int number : {0, 5}) {
    m_pages[number]->EnsureControlsCreated();
    m_sheet.m_model.SetPage(number, m_pages[number]);
  }
  m_sheet.m_bookkeeping.StartWindow(0);
  m_sheet.m_bookkeeping.TabChanging(0);
  m_sheet.m_bookkeeping.TabChanged(5);
  // Forgets the requests made during setup, so that the emptiness check after No sees just what
  // cancelling sent.
  m_store.m_requests.clear();

  {
    // The block ends this recorder, with its scripted No, before the one that answers Yes is made.
    RecordedMessageBoxes boxes({platform::kAnswerNo});
    m_pages[5]->SetCheck(misc_control::kBootpServer, 0);
    for (int number : {0, 5}) m_pages[number]->OnCancel();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Save Changes?");
    EXPECT_EQ(boxes.Boxes()[0].caption, "     ");
    EXPECT_EQ(boxes.Boxes()[0].style, platform::kBoxYesNo | platform::kBoxIconQuestion);
    EXPECT_TRUE(m_store.m_requests.empty());
  }
  RecordedMessageBoxes boxes({platform::kAnswerYes});
  // The box was not touched again: the unchecked state from the first round survives No, so
  // cancelling asks once more, and Yes now stores it as 0.
  for (int number : {0, 5}) m_pages[number]->OnCancel();
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_store.Value("Bootp", "AutoStart"), 0);
}

}  // namespace
