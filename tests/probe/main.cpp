// A small program on listio for whole-process tests of the frame and of
// output statements. The scenario comes from LIO_PROBE, so that command-line
// arguments stay free to be ignored.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "listio.hpp"

namespace {

volatile double g_zero = 0.0;
volatile double g_one = 1.0;
volatile double g_huge = 1e300;
volatile double g_tiny = 1e-300;

void line(std::string_view text) { lio::write(text); }

void real_line(std::string_view label, float value) {
  lio::write(label, value);
}

// Shows on standard error whether the C library's exit ran.
void on_exit_handlers() { (void)!write(2, "[exit handlers]", 15); }

bool is(const char* scenario, const char* name) {
  return std::strcmp(scenario, name) == 0;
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
