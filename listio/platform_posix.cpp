// POSIX binding of the platform seam.
#include "platform_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <fenv.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#if defined(__i386__) || defined(__x86_64__)
#include "fp_x86.h"
#endif

namespace lio {

namespace {

int system_get_status_flags(int fd) { return ::fcntl(fd, F_GETFL); }

}  // namespace

// Both tables are constant-initialised: the programs, which never replace a
// call, pay nothing for them at start-up.
constexpr SystemCalls kSystemCalls = {
    ::read, ::write, ::poll, ::tcgetattr, ::tcflush, system_get_status_flags,
    ::exit, ::_exit};
constinit SystemCalls g_system_calls = kSystemCalls;

namespace {

// A stream left non-blocking by another program refuses a transfer it
// cannot make at once; waiting until it can is what a blocking stream does.
// False when the wait itself failed: the transfer has then failed too, since
// trying it again without a wait could only be refused again, for ever.
[[gnu::noinline]] bool wait_until_ready(int fd, short events) {
  pollfd ready = {fd, events, 0};
  for (;;) {
    if (g_system_calls.poll(&ready, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

// One read of standard input: the count, 0 at end of input, -1 on failure.
ssize_t read_some(char* buffer, size_t capacity) {
  for (;;) {
    ssize_t n = g_system_calls.read(STDIN_FILENO, buffer, capacity);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!wait_until_ready(STDIN_FILENO, POLLIN)) return -1;
    } else if (errno != EINTR) {
      return -1;
    }
  }
}

// Whether the terminal hands over whole lines. One left non-canonical
// (stty -icanon) hands over each key as it is typed.
bool terminal_gives_lines() {
  termios settings;
  return g_system_calls.tcgetattr(STDIN_FILENO, &settings) != 0 ||
         (settings.c_lflag & ICANON) != 0;
}

// The rest of a typed line from a terminal that gives keys rather than
// lines: reads on after `n` bytes up to the line end, a full buffer or the
// end of input. Returns the new count, or -1 on failure.
[[gnu::noinline]] ssize_t gather_keys(char* buffer, size_t capacity,
                                      ssize_t n) {
  while (static_cast<size_t>(n) < capacity && buffer[n - 1] != '\n') {
    ssize_t got = read_some(buffer + n, capacity - static_cast<size_t>(n));
    if (got < 0) return -1;
    if (got == 0) break;
    n += got;
  }
  return n;
}

}  // namespace

int read_input(char* buffer, int capacity, bool console) {
  size_t size = static_cast<size_t>(capacity);
  ssize_t n = read_some(buffer, size);
  if (n < 0) return kReadFailed;
  if (!console || n == 0) return static_cast<int>(n);
  // A terminal in line mode gives a line per read, or the part of a line
  // before the end-of-input key; one left non-canonical gives keys.
  if (static_cast<size_t>(n) < size && buffer[n - 1] != '\n') {
    if (terminal_gives_lines()) {
      // The end-of-input key typed after values ends the input, as the
      // console's Ctrl-Z then Enter at the end of a line does: the line is
      // given as if those two had been typed, as far as the buffer holds
      // them (the Enter becomes CR LF below).
      buffer[n++] = '\x1a';
      if (static_cast<size_t>(n) < size) buffer[n++] = '\n';
    } else {
      n = gather_keys(buffer, size, n);
      if (n < 0) return kReadFailed;
    }
  }
  // A terminal ends a typed line with LF alone; the console the statements
  // are written for gives CR LF. A line that filled the buffer has no room
  // for the CR: it is then reported as the overlong line it is.
  if (buffer[n - 1] == '\n') {
    if (static_cast<size_t>(n) < size) {
      buffer[n - 1] = '\r';
      buffer[n] = '\n';
      ++n;
    } else {
      buffer[n - 1] = '\r';
    }
  }
  if (static_cast<size_t>(n) == size && buffer[n - 1] != '\n') {
    // The overlong line ends the program, or is lost whole to a statement
    // that hands the fault to the program. What else is typed ahead was
    // typed for it: the rest of the line and any lines after it are
    // discarded, so that none of it reaches the terminal's next reader (the
    // shell, which would run it as a command, or the next statement).
    g_system_calls.tcflush(STDIN_FILENO, TCIFLUSH);
  }
  return static_cast<int>(n);
}

namespace {

WriteStatus classify_write_error(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // the file-size limit is the full disk of one file
      return WriteStatus::kDeviceFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return WriteStatus::kAccessRefused;
    case EBADF:
      // Open but not for writing is a refusal; not open at all is a stream
      // that went away, which the program outlives.
      return g_system_calls.get_status_flags(STDOUT_FILENO) >= 0
                 ? WriteStatus::kAccessRefused
                 : WriteStatus::kOtherFailure;
    default:
      return WriteStatus::kOtherFailure;
  }
}

// Carries a transfer to `fd` on from the result `n` of its latest write
// call, which was asked for all of `bytes`.
[[gnu::noinline]] WriteStatus carry_on(int fd, const char* bytes, size_t count,
                                       ssize_t n) {
  for (;;) {
    if (n > 0) {
      // The rest starts after the bytes taken.
      bytes += n;
      count -= static_cast<size_t>(n);
      if (count == 0) return WriteStatus::kOk;
    } else if (n == 0) {
      return WriteStatus::kDeviceFull;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!wait_until_ready(fd, POLLOUT)) return WriteStatus::kOtherFailure;
    } else if (errno != EINTR) {
      return classify_write_error(errno);
    }
    n = g_system_calls.write(fd, bytes, count);
  }
}

}  // namespace

WriteStatus write_all(int fd, const char* bytes, size_t count) {
  if (count == 0) return WriteStatus::kOk;
  return carry_on(fd, bytes, count, g_system_calls.write(fd, bytes, count));
}

WriteStatus write_output(const char* bytes, size_t count) {
  // A record nearly always goes in one transfer.
  ssize_t n = g_system_calls.write(STDOUT_FILENO, bytes, count);
  if (static_cast<size_t>(n) == count) return WriteStatus::kOk;
  return carry_on(STDOUT_FILENO, bytes, count, n);
}

void write_error(const char* bytes, size_t count) {
  write_all(STDERR_FILENO, bytes, count);
}

namespace {

// The condition the signal's code names.
lio_fp_condition condition_of_code(int code) {
  switch (code) {
    case FPE_FLTDIV:
    case FPE_INTDIV:
      return LIO_FP_DIVIDE_BY_ZERO;
    case FPE_FLTOVF:
    case FPE_INTOVF:
      return LIO_FP_OVERFLOW;
    default:
      return LIO_FP_INVALID;
  }
}

// The faults the floating-point state saved in the signal frame shows: the
// flags that are up with their traps enabled. Where it can be read, it names
// the condition even when the signal's code does not (an emulator may give
// the code of a division for zero divided by zero); elsewhere, none.
unsigned saved_faults(const ucontext_t& context) {
#if defined(__x86_64__)
  const auto* fp = context.uc_mcontext.fpregs;
  if (fp == nullptr) return 0;
  return x86::trapped_faults({fp->swd, fp->cwd, fp->mxcsr});
#elif defined(__i386__)
  const auto* fp = context.uc_mcontext.fpregs;
  if (fp == nullptr) return 0;
  // The frame holds the x87 state in the old layout; when the upper half of
  // its last word is 0, the FXSAVE image follows, with MXCSR 24 bytes in.
  unsigned mxcsr = 0;
  if ((fp->status >> 16) == 0) {
    std::memcpy(&mxcsr, reinterpret_cast<const char*>(fp + 1) + 24,
                sizeof mxcsr);
  }
  return x86::trapped_faults(
      {static_cast<unsigned>(fp->sw), static_cast<unsigned>(fp->cw), mxcsr});
#elif defined(__powerpc64__)
  // The FPSCR is saved after the 32 floating-point registers, in the low
  // word of a doubleword. Its flags: VX (any invalid operation), OX, ZX;
  // its enables VE, OE, ZE.
  uint64_t saved;
  std::memcpy(&saved, &context.uc_mcontext.fp_regs[32], sizeof saved);
  auto fpscr = static_cast<uint32_t>(saved);
  constexpr uint32_t kVx = 1u << 29, kOx = 1u << 28, kZx = 1u << 26;
  constexpr uint32_t kVe = 1u << 7, kOe = 1u << 6, kZe = 1u << 4;
  return ((fpscr & kVx) != 0 && (fpscr & kVe) != 0 ? kFpInvalidRaised : 0u) |
         ((fpscr & kZx) != 0 && (fpscr & kZe) != 0 ? kFpDivideRaised : 0u) |
         ((fpscr & kOx) != 0 && (fpscr & kOe) != 0 ? kFpOverflowRaised : 0u);
#else
  (void)context;
  return 0;
#endif
}

void on_fp_signal(int, siginfo_t* info, void* context) {
  if (info->si_code <= 0) {
    // Sent by another process, not raised by the program's arithmetic: no
    // fault to report. End as the signal's default action would; it stays
    // pending until the handler unblocks it.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    ::sigaction(SIGFPE, &action, nullptr);
    if (::raise(SIGFPE) != 0) _exit(128 + SIGFPE);
    sigset_t fpe;
    sigemptyset(&fpe);
    sigaddset(&fpe, SIGFPE);
    ::sigprocmask(SIG_UNBLOCK, &fpe, nullptr);
    _exit(128 + SIGFPE);  // not reached
  }
  unsigned raised = saved_faults(*static_cast<const ucontext_t*>(context));
  lio_fp_condition condition =
      raised != 0 ? first_fault(raised) : condition_of_code(info->si_code);
  // The report and the end step are written with plain system calls, and
  // the process ends at once, without the C library's exit handlers. No
  // fault needs clearing first: the kernel keeps the trapped state in the
  // signal frame, to be put back only by a return that never comes, and
  // starts the handler with the unit in its initial state (on x86, every
  // exception masked and none pending); nor does anything on the way out do
  // floating-point arithmetic.
  lio_fp_fault(condition);
}

}  // namespace

bool stdin_is_console() { return ::isatty(STDIN_FILENO) == 1; }
bool stdout_is_console() { return ::isatty(STDOUT_FILENO) == 1; }

void ignore_broken_pipes() {
  // A closed pipe and a file at its size limit become failed writes, which
  // the output statements handle, instead of signals that end the process
  // without a word.
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &action, nullptr);
  ::sigaction(SIGXFSZ, &action, nullptr);
}

void fp_set_double_precision() {
#if defined(__x86_64__) || defined(__i386__)
  // Only the x87 unit has a precision control; SSE arithmetic is already
  // double precision.
  x86::x87_set_double_precision();
#endif
}

bool fp_enable_traps() {
  // Most aarch64 cores have no trap enables, and an emulator may not honour
  // them: the call then fails and leaves the exceptions masked.
  return feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) != -1;
}

void fp_install_fault_handler() {
  struct sigaction action = {};
  action.sa_sigaction = on_fp_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGFPE, &action, nullptr);
  // A parent may have started the program with the signal blocked; a
  // blocked arithmetic fault would end it with no report.
  sigset_t fpe;
  sigemptyset(&fpe);
  sigaddset(&fpe, SIGFPE);
  ::sigprocmask(SIG_UNBLOCK, &fpe, nullptr);
}

void fp_clear_flags() { feclearexcept(FE_ALL_EXCEPT); }

unsigned fp_raised_faults() {
#if defined(__i386__) || defined(__x86_64__)
  // Read directly, so that the x87 unit's flags count wherever the C
  // library would look at one unit only.
  return x86::raised_faults();
#else
  int raised = fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  return ((raised & FE_INVALID) != 0 ? kFpInvalidRaised : 0u) |
         ((raised & FE_DIVBYZERO) != 0 ? kFpDivideRaised : 0u) |
         ((raised & FE_OVERFLOW) != 0 ? kFpOverflowRaised : 0u);
#endif
}

}  // namespace lio
