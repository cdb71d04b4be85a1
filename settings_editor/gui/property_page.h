#pragma once
// CPropertyPage: one page of the settings sheet, a QWidget that is also the model's SettingsPage.
// Its controls are children found by their dialog control id written in decimal as objectName
// ("1001"); they are created on the page's first showing only (EnsureControlsCreated, which the
// sheet calls and a first showEvent calls too), never before. Until then the SettingsPage
// operations find no control and do nothing. A page knows its number (its position in the sheet,
// from 0), its tab title and its help document.
//
// The page reaches the sheet through PageSheet, which must outlive it. The hooks OnOK, OnCancel and
// OnPageHelp are called by the sheet: OnOK on every page whose controls exist, in page order;
// OnCancel likewise; OnPageHelp on the current page. Every box a page shows goes through ShowBox,
// owned by the sheet's BoxOwner and with the editor's caption.
//
// Every number field of the page's catalogue rows is clamped to its row's range when it loses focus
// (not when the program sets its text).

#include <QSize>
#include <QString>
#include <QWidget>
#include <array>
#include <string>

#include "settings_editor/core/settings_catalogue.h"
#include "settings_editor/core/settings_page.h"
#include "settings_editor/core/sheet_bookkeeping.h"

// The sheet as its pages see it: its bookkeeping decides what OK and "Save Changes?" do with the
// model, and its window owns the pages' boxes.
class PageSheet {
 public:
  virtual ~PageSheet() = default;
  virtual SheetBookkeeping& Bookkeeping() = 0;
  // The sheet's window while it exists, else null.
  virtual QWidget* BoxOwner() = 0;
};

class CPropertyPage : public QWidget, public SettingsPage {
  Q_OBJECT

 public:
  // The page's controls are those of its template in kPageTemplates.
  CPropertyPage(int pageNumber, PageSheet& sheet, QWidget* parent = nullptr);
  ~CPropertyPage() override;

  int PageNumber() const { return m_pageNumber; }
  QString TabTitle() const;
  const char* HelpDocument() const;
  // The template's size in dialog units.
  QSize TemplateSize() const;

  // Creates the controls from the template, then runs OnInitDialog; later calls do nothing.
  void EnsureControlsCreated();
  bool HasControls() const { return m_hasControls; }

  // OK through the bookkeeping (the current page is collected); the page it names shows the
  // restart notice, so that exactly one page shows it.
  virtual void OnOK();
  // Nothing here; the first page asks "Save Changes?" for the whole sheet.
  virtual void OnCancel();
  // Asks ktnmd where the help document is and has ktpmd open it with program 37.
  virtual void OnPageHelp();

  // SettingsPage, over the controls; texts are UTF-8.
  void SetControlText(int control, const std::string& text) override;
  std::string ControlText(int control) const override;
  void SetCheck(int control, int state) override;
  int Check(int control) const override;
  void SetSpinRange(int spin, int minimum, int maximum) override;
  void EnableControl(int control, bool enabled) override;

  // The control with this id, or null (also before the controls exist).
  QWidget* Control(int control) const;

  QSize sizeHint() const override;
  // A page is never smaller than its template.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  // Runs once, right after the controls are created.
  virtual void OnInitDialog() {}
  // Connects the page's own handlers; runs before OnInitDialog.
  virtual void ConnectHandlers() {}
  PageSheet& Sheet() { return m_sheet; }
  // A box of this page: owned by the sheet's window, with the editor's caption. Returns the answer.
  int ShowBox(const std::string& text, unsigned style);
  void showEvent(QShowEvent* event) override;

 private:
  void ConnectRangeClamps();

  int m_pageNumber;
  PageSheet& m_sheet;
  bool m_hasControls = false;
};
