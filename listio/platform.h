// The one seam between listio and the operating system: the streams, the
// process's ending, and the floating-point unit's control, each platform's
// calls kept behind it in a table that tests replace. The x86 floating-point
// units are also seen outside it, where a fault must show: console.h waits
// for the x87 unit at each statement boundary, and fp_x86.h names their
// bits for both x86 platforms' fault handlers.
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

// Reads at most `capacity` bytes of standard input into `buffer`: the count,
// 0 at end of input, kReadFailed on failure; a stream left non-blocking is
// waited for, and a wait that fails is a failed read. A console read gives
// one typed line, its Enter as CR LF, even from a terminal that hands over
// single keys; a line that does not fit fills the buffer without its line
// end, and the input typed ahead is discarded, since the program ends on it
// (or the statement loses the line whole).
int read_input(char* buffer, int capacity, bool console);
// Writes all of `bytes` to standard output, going on after partial transfers
// from the first byte not taken and waiting for a stream left non-blocking;
// a wait that fails is a failure of the write (kOtherFailure).
WriteStatus write_output(const char* bytes, size_t count);
// Writes all of `bytes` to standard error; failures are of no interest.
void write_error(const char* bytes, size_t count);
// Ends the process with `code` through the C library's exit, whose handlers
// run; the end step has run.
[[noreturn]] void exit_process(int code);
// Ends the process with `code` at once, without the C library's exit
// handlers or anything else of the process's own: after an arithmetic fault,
// which may have struck while the C library held a lock, and from inside the
// fault's handler, where those handlers are not safe to run.
[[noreturn]] void end_process_at_once(int code);

// The system calls beneath the streams and the process's two endings. Every
// platform keeps them in a table of this one shape, in its own header
// (platform_posix.h, platform_windows.h): `SystemCalls g_system_calls`, the
// calls in use, which start as the system's own, `kSystemCalls`. Tests
// replace them to make them fail, stall or take part of a transfer beneath
// the streams' own loops, and to see a process end without ending their
// own; the programs never do.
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
