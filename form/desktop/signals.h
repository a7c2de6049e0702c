// Ending the program on SIGTERM, SIGINT and SIGHUP. Until a loop takes them over, a stop
// signal ends the program at once with status 0: there is no window yet to release. From
// then on the handler only notes the signal and writes a byte to a pipe that the loop
// watches; the loop then ends the program the normal way, releasing its windows, with status 0.
// A wait that no loop watches (a FIFO without a reader, a reader that stops reading) is ended
// by a stop signal at once, whatever the state.
// offers: installing the handlers (once per process, first thing in main), handing the signals
//         to the loop, the pipe's read end, the flag, the scope of a wait the loop cannot watch;
// not offered: other signals, an action of the program's own per signal.
#pragma once

#include <string>

namespace form {

// Installs the handlers; later calls do nothing. Should no pipe be had, says so on stderr
// and every stop signal ends the program at once.
void CatchStopSignals();
// From now on a loop watches StopSignalFd and StopRequested: stop signals go to it.
void StopSignalsToLoop();
// Readable once a stop signal came; -1 before CatchStopSignals or without a pipe.
int StopSignalFd();
bool StopRequested();

// While one lives, a stop signal ends the program at once with status 1, saying "<program>:
// stopped before <what> was written" on stderr: the handlers restart the calls they interrupt,
// so a write blocked for good would otherwise outlive every stop signal.
class StopEndsWrite {
 public:
  explicit StopEndsWrite(const std::string& what);
  ~StopEndsWrite();
  StopEndsWrite(const StopEndsWrite&) = delete;
  StopEndsWrite& operator=(const StopEndsWrite&) = delete;
};

}  // namespace form
