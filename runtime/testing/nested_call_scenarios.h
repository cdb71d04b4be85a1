#pragma once
// Calls made by handlers that run while a call waits, played over the message facility installed
// as platform::Facility(), so that the poll facility's tests and the Qt facility's tests prove the
// same rules: an inner call on another connection leaves event reception suspended until the
// outer call ends, and a call on the connection whose call waits is refused without disturbing
// it. Each scenario makes its own scripted daemons, connections and receiver; the failures are
// reported as test failures of the calling test.

class LogCapture;

void ExpectEventHeldUntilTheOuterCallEnds();
void ExpectCallOnTheWaitingConnectionRefused(const LogCapture& log);
