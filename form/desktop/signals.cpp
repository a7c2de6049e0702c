// The stop signals through a self-pipe: nothing but a flag and a write in the handler, or the
// end of the program while no loop is there to take the signal.
#include "form/desktop/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace form {
namespace {

volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_loop_running = 0;
// Set while a StopEndsWrite lives; its text, made beforehand, is all the handler says.
volatile std::sig_atomic_t g_in_write = 0;
char g_write_note[512];
size_t g_write_note_size = 0;
bool g_caught = false;
int g_pipe[2] = {-1, -1};

void OnStopSignal(int) {
  if (g_in_write) {
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, g_write_note, g_write_note_size);
    _exit(1);
  }
  // Before the loop runs there is no window to release and nothing to save: end at once,
  // the way the loop would have ended.
  if (!g_loop_running || g_pipe[1] < 0) _exit(0);
  const int saved = errno;
  g_stop = 1;
  const char byte = 1;
  // A full pipe already wakes the loop: a failed write loses nothing.
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchStopSignals() {
  if (g_caught) return;
  g_caught = true;
  const int pipe_error = pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) == 0 ? 0 : errno;
  if (pipe_error) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
  // Still caught, but with no way to wake the loop: every stop signal ends at once.
  if (pipe_error)
    std::fprintf(stderr, "%s: a stop signal will end the program at once (no pipe: %s)\n",
                 program_invocation_short_name, std::strerror(pipe_error));
}

void StopSignalsToLoop() {
  g_loop_running = 1;
}

int StopSignalFd() {
  return g_pipe[0];
}

bool StopRequested() {
  return g_stop != 0;
}

StopEndsWrite::StopEndsWrite(const std::string& what) {
  const int n =
      std::snprintf(g_write_note, sizeof g_write_note, "%s: stopped before %s was written\n",
                    program_invocation_short_name, what.c_str());
  g_write_note_size = n < 0 ? 0 : std::min(static_cast<size_t>(n), sizeof g_write_note - 1);
  if (g_write_note_size > 0) g_write_note[g_write_note_size - 1] = '\n';
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the text is whole before the flag
  g_in_write = 1;
}

StopEndsWrite::~StopEndsWrite() {
  g_in_write = 0;
}

}  // namespace form
