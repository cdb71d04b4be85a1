/*
 * Lays out the SNMP polling page and adds two behaviours to the base page. When the second
 * community entry loses the focus, the two hidden entries are compared, and a mismatch may send
 * the user back to one of them. When the sheet is cancelled, the page asks whether to save and
 * passes the answer to the sheet's bookkeeping.
 */
#include "settings_editor/gui/c_fradsnmp_page.h"

#include <QLineEdit>

#include "platform/message_box.h"
#include "settings_editor/core/community_entry_check.h"
#include "settings_editor/gui/field_edit.h"

namespace {

using enum ControlKind;

// Keep each spin directly below its edit field, as it attaches to the last field created: 1002 to
// 1001, 1004 to 1003, 1006 to 1005.
constexpr ControlTemplate kTemplate[] = {
    {1012, StaticText, "Community Name for FRADS (please type twice to verify)", 10, 8, 236, 9},
    {1013, HiddenEdit, nullptr, 10, 20, 112, 13},
    {1014, HiddenEdit, nullptr, 134, 20, 112, 13},
    {1000, GroupBox, "SNMP", 7, 42, 242, 116},
    {1007, StaticText, "Poll Interval (Seconds)", 16, 60, 164, 9},
    {1001, DigitsEdit, nullptr, 186, 58, 54, 13},
    {1002, SpinWithoutArrowKeys, nullptr, 0, 0, 0, 0},
    {1008, StaticText, "Status Query Timeout (Seconds)", 16, 82, 164, 9},
    {1003, DigitsEdit, nullptr, 186, 80, 54, 13},
    {1004, SpinWithoutArrowKeys, nullptr, 0, 0, 0, 0},
    {1009, StaticText, "Number of Query Retries before out of Contact", 16, 104, 164, 18},
    {1005, Edit, nullptr, 186, 102, 54, 13},
    {1006, Spin, nullptr, 0, 0, 0, 0},
    {1010, CheckBox, nullptr, 16, 130, 12, 12},
    {1011, StaticText, "Use Agent Consolidated Status", 31, 132, 150, 9},
};

constexpr QSize kTemplateSize(256, 167);

}  // namespace

CFradSnmp::CFradSnmp(PageSheet& sheet, QWidget* parent)
    : CPropertyPage(0, sheet, kTemplate, kTemplateSize, parent) {}

// Only the second entry is watched, so leaving the first one half typed raises no question. The
// signal belongs to FieldEdit, the class that CreateControl uses for the edit kinds; a plain
// QLineEdit would make this cast null.
void CFradSnmp::ConnectHandlers() {
  auto* second = qobject_cast<FieldEdit*>(Control(kCommunitySecondEntry));
  connect(second, &FieldEdit::FocusLost, this, &CFradSnmp::CheckCommunityEntries);
}

void CFradSnmp::CheckCommunityEntries() {
  auto* first = qobject_cast<QLineEdit*>(Control(kCommunityFirstEntry));
  auto* second = qobject_cast<QLineEdit*>(Control(kCommunitySecondEntry));
  // The leading :: is needed because this member hides the free function of the same name. The
  // callback lets that function ask the user without knowing about boxes; any answer but OK counts
  // as false.
  const CommunityEntryOutcome outcome =
      ::CheckCommunityEntries(first->text().toStdString(), second->text().toStdString(), [this] {
        return ShowBox(kCommunityMismatchQuestion, platform::kBoxOkCancel) == platform::kAnswerOk;
      });
  switch (outcome) {
    case CommunityEntryOutcome::Matching:
      break;
    // The second entry keeps its text for the new comparison; only its selection goes, with the
    // cursor put at the end.
    case CommunityEntryOutcome::ReenterFirst:
      first->setFocus(Qt::OtherFocusReason);
      first->clear();
      second->deselect();
      second->end(false);
      break;
    case CommunityEntryOutcome::ClearBoth:
      first->clear();
      second->setFocus(Qt::OtherFocusReason);
      second->clear();
      break;
  }
}

// Any answer other than Yes reaches the bookkeeping as false.
void CFradSnmp::OnCancel() {
  const int answer =
      ShowBox(kSaveChangesQuestion, platform::kBoxYesNo | platform::kBoxIconQuestion);
  Sheet().Bookkeeping().SaveChangesAnswered(answer == platform::kAnswerYes);
}
