// Ending the program on SIGTERM, SIGINT and SIGHUP: the handler only notes the signal and
// writes a byte to a pipe that the event loops watch; the loop then ends the program the
// normal way, releasing its windows, with status 0.
// offers: installing the handlers (once per process), the pipe's read end, the flag;
// not offered: other signals, an action of the program's own per signal.
#pragma once

namespace form {

// Installs the handlers; later calls do nothing.
void CatchStopSignals();
// Readable once a stop signal came; -1 before CatchStopSignals.
int StopSignalFd();
bool StopRequested();

}  // namespace form
