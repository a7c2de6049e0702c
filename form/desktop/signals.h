// Ending the program on SIGTERM, SIGINT and SIGHUP. Until a loop takes them over, a stop
// signal ends the program at once with status 0: there is no window yet to release. From
// then on the handler only notes the signal and writes a byte to a pipe that the loop
// watches; the loop then ends the program the normal way, releasing its windows, with status 0.
// offers: installing the handlers (once per process, first thing in main), handing the signals
//         to the loop, the pipe's read end, the flag;
// not offered: other signals, an action of the program's own per signal.
#pragma once

namespace form {

// Installs the handlers; later calls do nothing. Should no pipe be had, says so on stderr
// and every stop signal ends the program at once.
void CatchStopSignals();
// From now on a loop watches StopSignalFd and StopRequested: stop signals go to it.
void StopSignalsToLoop();
// Readable once a stop signal came; -1 before CatchStopSignals or without a pipe.
int StopSignalFd();
bool StopRequested();

}  // namespace form
