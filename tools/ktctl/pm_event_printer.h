#pragma once
// The handler of "ktctl pm listen": one line per handler call on its output, the operation's name
// and its arguments separated by single blanks ("OnShowUnit NODE1", a missing string as
// "(null)"), flushed at once. An error goes to the error stream as "Pm Error: error = %d" and the
// listener goes on; OnCloseNow marks the end of listening.

#include <cstdint>
#include <cstdio>

#include "runtime/event_interfaces.h"

namespace ktctl {

class PmEventPrinter : public PmEventHandler {
 public:
  PmEventPrinter(std::FILE* out, std::FILE* err) : m_out(out), m_err(err) {}

  bool CloseNowReceived() const { return m_closeNow; }

  void OnPmError(std::int32_t code) override;
  void OnCloseNow() override;
  void OnPmActivate() override;
  void OnChildStarted(std::int32_t i1, const char* s, std::int32_t i2, std::int32_t i3,
                      std::uint16_t h) override;
  void OnChildEnded(std::int32_t i1, const char* s, std::int32_t i2, std::int32_t i3) override;
  void OnLaunch32(std::int32_t i1, const char* s) override;
  void OnShowUnit(const char* s) override;
  void OnNmOvMapStatus(std::int32_t i1) override;
  void OnCfgDbChange(const char* name) override;
  void OnScheduleChange(std::int32_t i1, std::int32_t i2) override;
  void OnUpdateDest(std::int32_t i1, std::int32_t i2) override;
  void OnAgentConsStatus(const char* name) override;
  void OnNoAgentConsStatus(const char* name) override;

 private:
  void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

  std::FILE* m_out;
  std::FILE* m_err;
  bool m_closeNow = false;
};

}  // namespace ktctl
