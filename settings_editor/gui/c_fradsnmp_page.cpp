/*
 * Checks the two community entries against each other when the second loses the focus, and passes
 * the answer to the save question on to the bookkeeping when the sheet is cancelled.
 */
#include "settings_editor/gui/c_fradsnmp_page.h"

#include <QLineEdit>

#include "platform/message_box.h"
#include "settings_editor/core/community_entry_check.h"
#include "settings_editor/gui/field_edit.h"

CFradSnmp::CFradSnmp(PageSheet& sheet, QWidget* parent) : CPropertyPage(0, sheet, parent) {}

void CFradSnmp::ConnectHandlers() {
  auto* second = qobject_cast<FieldEdit*>(Control(kCommunitySecondEntry));
  connect(second, &FieldEdit::FocusLost, this, &CFradSnmp::CheckCommunityEntries);
}

void CFradSnmp::CheckCommunityEntries() {
  auto* first = qobject_cast<QLineEdit*>(Control(kCommunityFirstEntry));
  auto* second = qobject_cast<QLineEdit*>(Control(kCommunitySecondEntry));
  // The leading :: selects the free function, which the member of the same name would otherwise
  // hide. It gets the question as a callback, so the comparison itself needs no window.
  const CommunityEntryOutcome outcome =
      ::CheckCommunityEntries(first->text().toStdString(), second->text().toStdString(), [this] {
        return ShowBox(kCommunityMismatchQuestion, platform::kBoxOkCancel) == platform::kAnswerOk;
      });
  switch (outcome) {
    case CommunityEntryOutcome::Matching:
      break;
    case CommunityEntryOutcome::ReenterFirst:
      first->setFocus(Qt::OtherFocusReason);
      first->clear();
      // The second entry keeps its text, with the cursor at the end and nothing selected.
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

void CFradSnmp::OnCancel() {
  const int answer =
      ShowBox(kSaveChangesQuestion, platform::kBoxYesNo | platform::kBoxIconQuestion);
  // Any answer but Yes counts as No.
  Sheet().Bookkeeping().SaveChangesAnswered(answer == platform::kAnswerYes);
}
