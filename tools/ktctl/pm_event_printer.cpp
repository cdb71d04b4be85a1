/*
 * Turns the runtime's handler calls into lines of text and remembers when listening should end.
 * Event methods format through Line, while errors go straight to the second stream. PmListenAction
 * polls CloseNowReceived between and during its waits.
 */
#include "tools/ktctl/pm_event_printer.h"

#include <cstdarg>

namespace ktctl {
namespace {

// A null pointer for %s is undefined behaviour in printf, so string arguments pass through here.
const char* Text(const char* s) {
  return s != nullptr ? s : "(null)";
}

}  // namespace

void PmEventPrinter::Line(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(m_out, format, arguments);
  va_end(arguments);
  std::fputc('\n', m_out);
  // Output to a pipe is normally buffered in blocks; without the flush a reading script would see
  // events late.
  std::fflush(m_out);
}

void PmEventPrinter::OnPmError(std::int32_t code) {
  std::fprintf(m_err, "Pm Error: error = %d\n", code);
  std::fflush(m_err);
}

void PmEventPrinter::OnCloseNow() {
  Line("OnCloseNow");
  // Nothing sets this back, so a printer serves one listening session.
  m_closeNow = true;
}

void PmEventPrinter::OnPmActivate() {
  Line("OnPmActivate");
}

void PmEventPrinter::OnChildStarted(std::int32_t i1, const char* s, std::int32_t i2,
                                    std::int32_t i3, std::uint16_t h) {
  Line("OnChildStarted %d %s %d %d %u", i1, Text(s), i2, i3, unsigned{h});
}

void PmEventPrinter::OnChildEnded(std::int32_t i1, const char* s, std::int32_t i2,
                                  std::int32_t i3) {
  Line("OnChildEnded %d %s %d %d", i1, Text(s), i2, i3);
}

void PmEventPrinter::OnLaunch32(std::int32_t i1, const char* s) {
  Line("OnLaunch32 %d %s", i1, Text(s));
}

void PmEventPrinter::OnShowUnit(const char* s) {
  Line("OnShowUnit %s", Text(s));
}

void PmEventPrinter::OnNmOvMapStatus(std::int32_t i1) {
  Line("OnNmOvMapStatus %d", i1);
}

void PmEventPrinter::OnCfgDbChange(const char* name) {
  Line("OnCfgDbChange %s", Text(name));
}

void PmEventPrinter::OnScheduleChange(std::int32_t i1, std::int32_t i2) {
  Line("OnScheduleChange %d %d", i1, i2);
}

void PmEventPrinter::OnUpdateDest(std::int32_t i1, std::int32_t i2) {
  Line("OnUpdateDest %d %d", i1, i2);
}

void PmEventPrinter::OnAgentConsStatus(const char* name) {
  Line("OnAgentConsStatus %s", Text(name));
}

void PmEventPrinter::OnNoAgentConsStatus(const char* name) {
  Line("OnNoAgentConsStatus %s", Text(name));
}

}  // namespace ktctl
