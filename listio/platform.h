// The one seam between listio and the operating system. Everything else in
// listio is platform-free; tests and fuzzers bind the streams to memory by
// installing tables of their own.
#ifndef LISTIO_PLATFORM_H
#define LISTIO_PLATFORM_H

#include <cstddef>

#include "listio.h"

namespace lio {

// Outcome of writing a whole buffer to standard output.
enum class WriteStatus {
  kOk,
  kDeviceFull,     // no space, or a write that moved nothing without error
  kAccessRefused,  // the stream refuses writing (permissions, read-only)
  kOtherFailure,   // a closed pipe or descriptor, an I/O error
};

// A read result of -1 means the read failed.
inline constexpr int kReadFailed = -1;

struct Streams {
  // Reads at most `capacity` bytes of standard input into `buffer`: the
  // count, 0 at end of input, kReadFailed on failure; a stream left
  // non-blocking is waited for. A console read gives one typed line, its
  // Enter as CR LF, even from a terminal that hands over single keys; a line
  // that does not fit fills the buffer without its line end, and the input
  // typed ahead is discarded, since the program ends on it.
  int (*read_input)(char* buffer, int capacity, bool console);
  // Writes all of `bytes` to standard output, going on after partial
  // transfers from the first byte not taken and waiting for a stream left
  // non-blocking.
  WriteStatus (*write_output)(const char* bytes, size_t count);
  // Writes all of `bytes` to standard error; failures are of no interest.
  void (*write_error)(const char* bytes, size_t count);
  // Ends the process with `code`; the end step has run. Must not return.
  void (*exit_process)(int code);
};

// The streams in use: the system's own unless a test installed others.
extern const Streams* g_streams;
extern const Streams kSystemStreams;

// The system calls beneath the streams. Every platform keeps them in a
// table of this one shape, in its own header (platform_posix.h,
// platform_windows.h): `SystemCalls g_system_calls`, the calls in use, which
// start as the system's own, `kSystemCalls`. Tests replace them to make
// them fail, stall or take part of a transfer beneath the streams' own
// loops; the programs never do.
struct SystemCalls;
// Puts `calls` in place of the system's own, all of them.
void install_system_calls(const SystemCalls& calls);
// Puts the system's own calls back, all of them.
void restore_system_calls();

// Process set-up, done once by lio_init.
bool stdin_is_console();
bool stdout_is_console();
void ignore_broken_pipes();

// Floating-point control.
void fp_set_double_precision();
// Unmasks the invalid, divide-by-zero and overflow exceptions. False where
// the hardware does not take the trap enables: the faults are then found from
// the sticky flags.
bool fp_enable_traps();
void fp_install_fault_handler();
void fp_clear_flags();

// Reports an arithmetic fault and runs the end step, leaving the ending of
// the process to the caller: a signal handler must end it without the C
// library's exit.
void report_fp_fault(lio_fp_condition condition);

// The sticky flags of the three faults, as a mask of these bits.
inline constexpr unsigned kFpInvalidRaised = 1;
inline constexpr unsigned kFpDivideRaised = 2;
inline constexpr unsigned kFpOverflowRaised = 4;
unsigned fp_raised_faults();

// The fault to name when several flags are up: divide by zero before
// overflow before invalid. A divide by zero gives an infinity whose later use
// may overflow or be invalid, and an overflow an infinity whose use may be
// invalid, so this order names the fault that came first.
inline lio_fp_condition first_fault(unsigned raised) {
  if ((raised & kFpDivideRaised) != 0) return LIO_FP_DIVIDE_BY_ZERO;
  if ((raised & kFpOverflowRaised) != 0) return LIO_FP_OVERFLOW;
  return LIO_FP_INVALID;
}

}  // namespace lio

#endif
