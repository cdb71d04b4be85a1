// The double entry of the community name on the General SNMP page, by real focus loss of the
// second field: entries that differ (by one character, or only in letter case) ask the question;
// OK empties the first field and puts the focus there, Cancel empties both.

#include "settings_editor/gui/c_fradsnmp_page.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>

#include "platform/qt/qt_message_box.h"
#include "platform/testing/recorded_message_boxes.h"
#include "runtime/community_key.h"
#include "settings_editor/core/community_entry_check.h"
#include "settings_editor/core/testing/recording_store.h"
#include "settings_editor/gui/testing/page_fixture.h"

namespace {

using pages_testing::ShowActive;
using pages_testing::StandInSheet;
using platform::testing::RecordedMessageBoxes;

// Drives the page with typed keys and focus moves, then looks at what the entry fields, the
// recorded message boxes, the model and the store hold. SetUp registers, fills and activates the
// page, because the tests need real keyboard focus. Enter types both entries and leaves the
// second; a test creates its RecordedMessageBoxes before that, with the answer to give, since the
// question comes up while the last Tab is handled. The tests that look at storing go on to
// CollectPage and, for the store, SaveAllSettings.
class CFradSnmpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sheet.m_boxOwner = &m_owner;
    // The controls must exist before FillPage puts the loaded settings into them, and the model
    // reaches them through the page registered as number 0.
    m_page->EnsureControlsCreated();
    m_sheet.m_model.SetPage(0, m_page.get());
    m_sheet.m_model.LoadAllSettings();
    m_sheet.m_model.FillPage(0);
    ASSERT_TRUE(ShowActive(*m_page));
  }
  QLineEdit* Field(int id) { return qobject_cast<QLineEdit*>(m_page->Control(id)); }
  // Types both entries as the operator does and leaves the second with Tab.
  void Enter(const QString& first, const QString& second) {
    QLineEdit* field = Field(kCommunityFirstEntry);
    field->setFocus(Qt::TabFocusReason);
    // Focus can arrive later than setFocus returns, so no key is sent until the field really has
    // it.
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasFocus(); }));
    QTest::keyClicks(field, first);
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(Field(kCommunitySecondEntry)->hasFocus());
    QTest::keyClicks(Field(kCommunitySecondEntry), second);
    QTest::keyClick(Field(kCommunitySecondEntry), Qt::Key_Tab);
  }

  // The order matters: the sheet is built from the store and the page from the sheet, and
  // destruction runs in reverse, so the page goes first.
  RecordingStore m_store;
  StandInSheet m_sheet{m_store};
  QWidget m_owner;
  std::unique_ptr<CPropertyPage> m_page = std::make_unique<CFradSnmp>(m_sheet);
};

TEST_F(CFradSnmpTest, MatchingEntriesAskNothing) {
  RecordedMessageBoxes boxes;
  Enter("public", "public");
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_EQ(m_page->ControlText(kCommunityFirstEntry), "public");
  EXPECT_EQ(m_page->ControlText(kCommunitySecondEntry), "public");
}

TEST_F(CFradSnmpTest, DifferentEntriesAskAndOkLetsTheFirstBeTypedAgain) {
  for (const QString& second : {QStringLiteral("publik"), QStringLiteral("PUBLIC")}) {
    SCOPED_TRACE(second.toStdString());
    // The first pass ends with "publik" still in the second entry, so both fields are emptied
    // before "PUBLIC" is tried.
    m_page->SetControlText(kCommunityFirstEntry, "");
    m_page->SetControlText(kCommunitySecondEntry, "");
    RecordedMessageBoxes boxes({platform::kAnswerOk});
    Enter("public", second);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "The Community Names are not matching, Select OK to Reenter");
    EXPECT_EQ(boxes.Boxes()[0].caption, "     ");
    EXPECT_EQ(boxes.Boxes()[0].style, platform::kBoxOkCancel);
    EXPECT_EQ(boxes.Boxes()[0].owner, platform::BoxOwnerOf(&m_owner));
    EXPECT_EQ(m_page->ControlText(kCommunityFirstEntry), "");
    EXPECT_TRUE(Field(kCommunityFirstEntry)->hasFocus());
    QLineEdit* secondField = Field(kCommunitySecondEntry);
    // OK leaves the second entry alone: the six characters of "publik" stay, unselected, with the
    // cursor at 6.
    EXPECT_EQ(secondField->text(), second);
    EXPECT_FALSE(secondField->hasSelectedText());
    EXPECT_EQ(secondField->cursorPosition(), second.size());
  }
}

TEST_F(CFradSnmpTest, APageHiddenOrDestroyedWithTheFocusInTheSecondEntryAsksNothing) {
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
    // The first pass ends with a new page that is not yet registered, filled or shown, so SetUp
    // has to run again for the second.
    SetUp();
    RecordedMessageBoxes boxes;
    m_page->SetControlText(kCommunityFirstEntry, "public");
    // The entries differ, so leaving the second with Tab would ask; silence here depends on how
    // the focus is lost.
    m_page->SetControlText(kCommunitySecondEntry, "other");
    QLineEdit* second = Field(kCommunitySecondEntry);
    second->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([second] { return second->hasFocus(); }));
    if (destroyed) {
      m_page.reset();
    } else {
      m_page->hide();
      // The assignment also destroys the hidden page, so the check below covers that destruction
      // too.
      m_page = std::make_unique<CFradSnmp>(m_sheet);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
  }
}

TEST_F(CFradSnmpTest, CancelEmptiesBothEntriesSoNoNameIsStored) {
  RecordedMessageBoxes boxes({platform::kAnswerCancel});
  // A second entry that is only the beginning of the first still counts as different.
  Enter("public", "publi");
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(m_page->ControlText(kCommunityFirstEntry), "");
  EXPECT_EQ(m_page->ControlText(kCommunitySecondEntry), "");
  EXPECT_TRUE(Field(kCommunitySecondEntry)->hasFocus());
  m_sheet.m_model.CollectPage(0);
  EXPECT_EQ(m_sheet.m_model.HeldText(Setting::FradCommunity), "");
}

TEST_F(CFradSnmpTest, OnlyTheFirstEntryIsStoredAndAFirstEntryAloneIsNotChecked) {
  RecordedMessageBoxes boxes;
  QLineEdit* first = Field(kCommunityFirstEntry);
  first->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([first] { return first->hasFocus(); }));
  QTest::keyClicks(first, "secret");
  QTest::keyClick(first, Qt::Key_Tab);
  // Going backwards also counts as leaving the second entry: "secret" against an empty text asks
  // once, and the earlier Tab out of the first entry added no box.
  QTest::keyClick(Field(kCommunitySecondEntry), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(boxes.Boxes().size(), 1u) << "the empty second entry was left";
  boxes.Clear();
  // The literal is split because a hex escape takes every hex digit that follows, and the c of
  // "cret" is one.
  m_page->SetControlText(kCommunityFirstEntry,
                         "s\xc3\xa9"
                         "cret");
  m_sheet.m_model.CollectPage(0);
  m_sheet.m_model.SaveAllSettings();
  EXPECT_TRUE(boxes.Boxes().empty());
  // ScrambleCommunity works in place, so it gets a writable copy of the same seven UTF-8 bytes;
  // the store must hold the scrambled form, not the typed name.
  std::string scrambled =
      "s\xc3\xa9"
      "cret";
  ScrambleCommunity(scrambled.data());
  EXPECT_EQ(m_store.m_texts.at("NetMgr/FradCommunity"), scrambled);
}

}  // namespace
