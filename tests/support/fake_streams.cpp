// Binds listio's standard streams to memory beneath the POSIX platform's own
// functions: its system calls are replaced by scripted ones.
#include "fake_streams.h"

#include <errno.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "fake_run.h"
#include "platform_posix.h"

namespace lio::testing {
namespace {

using detail::g_fake;

// The scripted fault of the `index`th call, if any; true when it fails the
// call (errno set), else `limit` may be lowered.
bool apply_fault(const std::vector<Fault>& faults, size_t index,
                 size_t& limit) {
  // An index past the scripted list means the call transfers normally; faults are matched to calls
  // by their order alone.
  if (index >= faults.size()) return false;
  const Fault& f = faults[index];
  if (f.error != 0) {
    errno = f.error;
    return true;
  }
  // A take only lowers the limit: {0, 7} on an 80-byte write moves 7 bytes, kWhole's huge take
  // moves all, and {0, 0} moves none.
  if (static_cast<size_t>(f.take) < limit) limit = static_cast<size_t>(f.take);
  return false;
}

ssize_t fake_read(int fd, void* buffer, size_t capacity) {
  if (fd != STDIN_FILENO) {
    errno = EBADF;
    return -1;
  }
  // The snapshot is made before any fault, so even a failed read records what standard output held
  // at that moment.
  g_fake.run->out_at_read.push_back(g_fake.run->out);
  if (apply_fault(g_fake.setup->read_faults, g_fake.read_calls++, capacity)) {
    return -1;
  }
  if (g_fake.input.at_end()) {
    // An exhausted script gives end of file (0), or EIO when the setup asks reads to fail.
    if (!g_fake.setup->read_fails) return 0;
    errno = EIO;
    return -1;
  }
  return static_cast<ssize_t>(g_fake.input.read(buffer, capacity));
}

ssize_t fake_write(int fd, const void* bytes, size_t count) {
  const char* data = static_cast<const char*>(bytes);
  // Standard error is always taken whole, unscripted and outside the write-call count.
  if (fd == STDERR_FILENO) {
    g_fake.run->err.append(data, count);
    return static_cast<ssize_t>(count);
  }
  if (fd != STDOUT_FILENO) {
    errno = EBADF;
    return -1;
  }
  // The request is recorded before its fault, so a refused call still appears; only the bytes left
  // after the limit reach `out`.
  g_fake.run->write_calls.emplace_back(data, count);
  if (apply_fault(g_fake.setup->write_faults, g_fake.write_calls++, count)) {
    return -1;
  }
  g_fake.run->out.append(data, count);
  return static_cast<ssize_t>(count);
}

int fake_poll(pollfd* fds, nfds_t count, int) {
  ++g_fake.run->waits;
  if (g_fake.setup->poll_error != 0) {
    errno = g_fake.setup->poll_error;
    return -1;
  }
  // With no scripted error, each descriptor is reported ready for exactly the events it asked
  // about.
  for (nfds_t i = 0; i < count; ++i) fds[i].revents = fds[i].events;
  return static_cast<int>(count);
}

int fake_tcgetattr(int fd, termios* settings) {
  if (fd != STDIN_FILENO || !g_fake.setup->input_is_console) {
    errno = ENOTTY;
    return -1;
  }
  *settings = termios{};
  // Every other flag stays zero, so a terminal not giving lines reads as non-canonical.
  if (g_fake.setup->terminal_gives_lines) settings->c_lflag = ICANON;
  return 0;
}

int fake_tcflush(int fd, int queue) {
  if (fd != STDIN_FILENO || queue != TCIFLUSH) {
    errno = EINVAL;
    return -1;
  }
  detail::discard_pending_input();
  return 0;
}

// Every descriptor reports write-only with no other flag set, such as O_NONBLOCK.
int fake_get_status_flags(int) { return O_WRONLY; }

}  // namespace

// Positional initialization: the order must follow SystemCalls' fields.
const SystemCalls detail::kFakeCalls = {fake_read,
                                        fake_write,
                                        fake_poll,
                                        fake_tcgetattr,
                                        fake_tcflush,
                                        fake_get_status_flags,
                                        detail::exit_by_throwing,
                                        detail::exit_at_once_by_throwing};

std::vector<std::string> detail::stream_input(const FakeSetup& setup) {
  return setup.input;
}

}  // namespace lio::testing
