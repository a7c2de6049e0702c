// The stop signals through a self-pipe: nothing but a flag and a write in the handler.
#include "form/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace form {
namespace {

volatile std::sig_atomic_t g_stop = 0;
int g_pipe[2] = {-1, -1};

void OnStopSignal(int) {
  const int saved = errno;
  g_stop = 1;
  const char byte = 1;
  // A full pipe already wakes the loop: a failed write loses nothing.
  [[maybe_unused]] const ssize_t n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchStopSignals() {
  if (g_pipe[0] >= 0) return;
  if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return;
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

int StopSignalFd() {
  return g_pipe[0];
}

bool StopRequested() {
  return g_stop != 0;
}

}  // namespace form
