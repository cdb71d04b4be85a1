#pragma once
// The three interfaces that an event datagram of ktpmd passes through, and the one library-wide
// place that holds the program's handler.
//
// The event receiver hands each datagram to its EventSink (the process-manager client), which
// hands it to an EventDispatcherBase (the event dispatcher), which calls one operation of the
// registered PmEventHandler. A reader handed to Deliver or Dispatch, and every string handed to a
// handler operation, belongs to the caller and is valid only during the call; a handler copies
// what it keeps. A string field missing from the datagram is passed as null.
//
// The registered handler is not owned: the program's object must outlive all library use. It is
// null until PmRegister installs one, and nothing clears it.

#include <cstdint>

#include "protocol/wire.h"

class EventSink {
 public:
  virtual ~EventSink() = default;
  // The reader's cursor stands at the first byte of the datagram.
  virtual void Deliver(MessageReader& datagram) = 0;
};

class EventDispatcherBase {
 public:
  virtual ~EventDispatcherBase() = default;
  virtual void Dispatch(MessageReader& datagram) = 0;
};

// The slot order is fixed: the programs name the operations by these positions.
class PmEventHandler {
 public:
  virtual ~PmEventHandler() = default;
  // 1: setting up the process-manager client failed; 2: the daemon answered with a nonzero
  // result code.
  virtual void OnPmError(std::int32_t code) = 0;  // slot 0
  virtual void OnCloseNow() = 0;                  // slot 1
  virtual void OnPmActivate() = 0;                // slot 2
  virtual void OnChildStarted(std::int32_t i1, const char* s, std::int32_t i2, std::int32_t i3,
                              std::uint16_t h) = 0;  // slot 3
  virtual void OnChildEnded(std::int32_t i1, const char* s, std::int32_t i2,
                            std::int32_t i3) = 0;                       // slot 4
  virtual void OnLaunch32(std::int32_t i1, const char* s) = 0;          // slot 5
  virtual void OnShowUnit(const char* s) = 0;                           // slot 6
  virtual void OnNmOvMapStatus(std::int32_t i1) = 0;                    // slot 7
  virtual void OnCfgDbChange(const char* name) = 0;                     // slot 8
  virtual void OnScheduleChange(std::int32_t i1, std::int32_t i2) = 0;  // slot 9
  virtual void OnUpdateDest(std::int32_t i1, std::int32_t i2) = 0;      // slot 10
  virtual void OnAgentConsStatus(const char* name) = 0;                 // slot 11
  virtual void OnNoAgentConsStatus(const char* name) = 0;               // slot 12
};

// The library's handler: an error ends the program (exit status 1, exit handlers run); every
// event is ignored. Programs derive from it and override what they need.
class DefaultPmEventHandler : public PmEventHandler {
 public:
  void OnPmError(std::int32_t code) override;
  void OnCloseNow() override {}
  void OnPmActivate() override {}
  void OnChildStarted(std::int32_t, const char*, std::int32_t, std::int32_t,
                      std::uint16_t) override {}
  void OnChildEnded(std::int32_t, const char*, std::int32_t, std::int32_t) override {}
  void OnLaunch32(std::int32_t, const char*) override {}
  void OnShowUnit(const char*) override {}
  void OnNmOvMapStatus(std::int32_t) override {}
  void OnCfgDbChange(const char*) override {}
  void OnScheduleChange(std::int32_t, std::int32_t) override {}
  void OnUpdateDest(std::int32_t, std::int32_t) override {}
  void OnAgentConsStatus(const char*) override {}
  void OnNoAgentConsStatus(const char*) override {}
};

PmEventHandler* RegisteredHandler();
// Used by PmRegister alone.
void SetRegisteredHandler(PmEventHandler* handler);
