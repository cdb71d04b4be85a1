#pragma once
// Suspends (false) or resumes (true) the handling of event datagrams around a request. Works on
// the most recently constructed event receiver; returns false when there is none or when nothing
// changed.

bool SetEventReception(bool on);
