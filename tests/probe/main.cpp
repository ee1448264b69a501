// A small program on listio for whole-process tests of the frame, of output
// statements and of the operations of release 1.1. The scenario comes from
// LIO_PROBE, so that command-line arguments stay free to be ignored.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "listio.hpp"

namespace {

volatile double g_zero = 0.0;
volatile double g_one = 1.0;
volatile double g_huge = 1e300;
volatile double g_tiny = 1e-300;
volatile float g_float_large = 1e20f;
volatile double g_double_large = 1e20;
volatile long double g_long_double_large = 1e20L;

// A program variable of single precision, as the programs' are: static. The
// faults below are assigned to it and never read back, so that no
// floating-point instruction stands between a fault and the next statement.
volatile float g_single;

void line(std::string_view text) { lio::write(text); }

void real_line(std::string_view label, float value) {
  lio::write(label, value);
}

// Shows on standard error whether the C library's exit ran.
void on_exit_handlers() { (void)!write(2, "[exit handlers]", 15); }

bool is(const char* scenario, const char* name) {
  return std::strcmp(scenario, name) == 0;
}

// A fault of the program's own arithmetic, named by LIO_PROBE_FAULT, with
// its result assigned to a single. The overflows of double and long double
// are in range until the assignment; an x87 unit takes the fault of that
// store only at its next waiting instruction.
void fault() {
  const char* kind = std::getenv("LIO_PROBE_FAULT");
  if (kind == nullptr) return;
  if (is(kind, "float")) {
    g_single = g_float_large * g_float_large;
  } else if (is(kind, "double")) {
    g_single = static_cast<float>(g_double_large * g_double_large);
  } else if (is(kind, "long_double")) {
    g_single = static_cast<float>(g_long_double_large * g_long_double_large);
  } else if (is(kind, "divide")) {
    g_single = static_cast<float>(g_one / g_zero);
  } else if (is(kind, "invalid")) {
    g_single = static_cast<float>(g_zero / g_zero);
  }
}

// Numbers typed several to a line or one per line, to the end of the input:
// a bad value gets a line of the program's own and is skipped.
void numbers() {
  double x = 0;
  int64_t count = 0;
  double sum = 0;
  for (;;) {
    lio::ReadStatus s = lio::try_read_next(x);
    if (s.end_of_input()) break;
    if (!s) {
      lio::write("skipped", s.report());
    } else if (s.count() == 1) {
      ++count;
      sum += x;
    }
  }
  lio::write("count", count, "sum", sum);
}

// Asks again after a bad value, and ends at the end of the input.
void ask() {
  int64_t value = 0;
  for (;;) {
    lio::write("value?");
    lio::ReadStatus s = lio::try_read(value);
    if (s.end_of_input()) return lio::write("end", s.report());
    if (s) return lio::write("got", value);
    lio::write("again", s.report());
  }
}

// A text of any length, a row of numbers and the wide numbers' extremes.
void items() {
  std::string text = "unchanged";
  std::vector<int32_t> row(3, 0);
  lio::read(text, row);
  lio::write(static_cast<int32_t>(text.size()), row);
  lio::write(std::numeric_limits<int64_t>::min(),
             std::numeric_limits<double>::max());
}

}  // namespace

int lio_main(void) {
  const char* scenario = std::getenv("LIO_PROBE");
  if (scenario == nullptr) scenario = "records";
  if (std::getenv("LIO_PROBE_ATEXIT") != nullptr) std::atexit(on_exit_handlers);
  line("first");
  if (is(scenario, "records")) {
    line("second");
  } else if (is(scenario, "stop")) {
    lio::stop();
  } else if (is(scenario, "stop_text")) {
    lio::stop("bye");
  } else if (is(scenario, "error")) {
    lio_run_error(LIO_F6504_INVALID_NUMBER);
  } else if (is(scenario, "invalid")) {
    real_line("q", static_cast<float>(g_zero / g_zero));
  } else if (is(scenario, "divide")) {
    real_line("q", static_cast<float>(g_one / g_zero));
  } else if (is(scenario, "overflow")) {
    real_line("f", static_cast<float>(g_huge));
  } else if (is(scenario, "fault_then_output")) {
    fault();
    lio_write_begin();
    lio_write_text("after", 5);
    lio_write_end();
  } else if (is(scenario, "fault_then_input")) {
    fault();
    int32_t value = 0;
    lio_read_begin();
    lio_read_int4(&value);
    lio_read_end();
    line("after");
  } else if (is(scenario, "numbers")) {
    numbers();
  } else if (is(scenario, "ask")) {
    ask();
  } else if (is(scenario, "items")) {
    items();
  } else if (is(scenario, "signalling_double")) {
    lio::write("s", std::numeric_limits<double>::signaling_NaN());
  } else if (is(scenario, "underflow")) {
    real_line("f", static_cast<float>(g_tiny));
  } else if (is(scenario, "flood")) {
    // Far more output than a terminal holds, no two records alike.
    char text[60];
    for (int i = 0; i < 3000; ++i) {
      for (int j = 0; j < 60; ++j)
        text[j] = static_cast<char>('a' + (i + j) % 26);
      lio_write_begin();
      lio_write_int4(i);
      lio_write_text(text, 60);
      lio_write_end();
    }
  } else if (is(scenario, "long")) {
    // Many records in one statement: more than the inline record slots. A
    // statement of items counted at run time needs the C interface.
    lio_write_begin();
    for (int i = 0; i < 100; ++i) lio_write_text("0123456789", 10);
    lio_write_end();
  } else if (is(scenario, "forty")) {
    // Forty texts that each fill a record of their own, no two alike.
    char text[79];
    lio_write_begin();
    for (int i = 0; i < 40; ++i) {
      for (int j = 0; j < 79; ++j)
        text[j] = static_cast<char>('!' + (3 * i + j) % 94);
      lio_write_text(text, 79);
    }
    lio_write_end();
  }
  return 0;
}
