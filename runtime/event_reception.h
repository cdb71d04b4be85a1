#pragma once
// Suspends (false) or resumes (true) the handling of event datagrams around a request. Works on
// the most recently constructed event receiver; returns false when there is none or when nothing
// changed.
//
// Calls nest: a handler that runs while one call waits may make a call on another connection.
// Every call brackets its wait with SuspendEventReception and ResumeEventReception, which count:
// the first suspension switches reception off, and only the end of the last one switches it back
// on, so no datagram reaches the sink while any call waits. A receiver opened while a call waits
// starts suspended.

bool SetEventReception(bool on);

void SuspendEventReception();
void ResumeEventReception();
