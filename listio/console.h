// The console units: the channels between statements and the console, and
// the process-wide state they live in, created by lio_init and kept to the
// end of the process.
#ifndef LISTIO_CONSOLE_H
#define LISTIO_CONSOLE_H

#include <cstdint>

namespace lio {

inline constexpr int kRecordBuffer = 132;
inline constexpr char kUnitName[] = "CON";

struct Unit {
  char buffer[kRecordBuffer] = {};
  int32_t position = 0;
  int32_t last = -1;          // index of the last valid byte; -1 when empty
  bool line_pending = false;  // a shown record still owes its CR LF
  bool mid_line = false;      // input so far ended inside a line
  bool ends_input = false;    // the next line after the buffer ends the input
  // A read failed, and every later statement meets the failure again (only
  // a statement whose outcome the program handles goes on after one).
  bool read_failed = false;
  // Bytes after `last` that the next refill serves first: the start of a
  // line that a full buffer of redirected input could not end.
  int32_t held = 0;
};

struct Console {
  Unit units[2];
  Unit* input = &units[0];
  Unit* output = &units[0];
  bool input_is_console = false;  // standard input is a terminal
  bool end_step_done = false;
  // The floating-point faults are found from the sticky flags at statement
  // boundaries rather than trapped where they happen.
  bool fp_by_flags = false;

  bool shared() const { return input == output; }
};

extern Console g_console;

// Binds the units to the streams: one shared unit when both standard streams
// are consoles, else a unit for each direction. At start-up the units are in
// their initial state already.
void console_setup(bool input_is_console, bool output_is_console);

// Reports a floating-point fault whose flag is up, as its trap would have.
[[gnu::noinline]] void report_raised_fp_fault();

// The check at a statement boundary. Where the faults trap it is one
// branch that is never taken, and on x86 a wait for the x87 unit: an x87
// fault (long double arithmetic, or a 32-bit build's arithmetic without SSE)
// is taken only at the unit's next waiting instruction, which may come long
// after the fault or never; waiting here takes it before the statement shows
// or reads anything.
inline void check_fp_faults() {
#if defined(__i386__) || defined(__x86_64__)
  __asm__ volatile("fwait" ::: "memory");
#endif
  if (g_console.fp_by_flags) [[unlikely]]
    report_raised_fp_fault();
}

// Puts the units back in their initial state and binds them afresh, for
// running statements again within one process.
void console_reset(bool input_is_console, bool output_is_console);

// Forgets an input statement left open by a run that ended inside it.
void reset_input_statement();

}  // namespace lio

#endif
