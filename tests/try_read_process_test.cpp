// The operations of release 1.1 in a whole process, with real pipes and,
// where there are pseudo-terminals, a terminal: values typed several to a
// line until the end of the input, asking again after a bad value, texts of
// any length, lists and the wide numbers.
#ifndef _WIN32
#include <stdlib.h>
#endif

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "process.h"
#include "program_expect.h"

namespace {

using namespace lio::testing;

std::string field(const std::string& text, size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

ProcessResult probe(const std::string& scenario, std::vector<std::string> input,
                    int chunk_delay_ms = 0) {
  ProcessOptions options;
  options.env = {"LIO_PROBE=" + scenario};
  options.input = std::move(input);
  options.chunk_delay_ms = chunk_delay_ms;
  return run_process(LISTIO_PROBE, options);
}

const std::string kSkipped = "skipped" + field("6103", 11);

std::string totals(int count, const char* sum) {
  return "count" + field(std::to_string(count), 20) + "sum" + field(sum, 24);
}

TEST(TryReadPipe, NumbersUntilTheEndOfInput) {
  // Several to a line or one per line, a bad value skipped alone, wherever
  // the writer's pauses fall.
  for (const auto& input :
       {std::vector<std::string>{"1 2.5 3\n4\n\nx 5\n"},
        std::vector<std::string>{"1 2", ".5 3\n4", "\n\nx", " 5"}}) {
    ProcessResult r = probe("numbers", input, 30);
    expect_run(r, "first\r\n" + kSkipped + "\r\n" + totals(5, "15.5") + "\r\n",
               "", 0);
  }
  expect_run(probe("numbers", {}), "first\r\n" + totals(0, "0.0") + "\r\n", "",
             0);
}

TEST(TryReadPipe, AskAgainEndsAtTheEndOfInput) {
  expect_run(probe("ask", {"abc\n", "12345678901234 99\n"}),
             "first\r\nvalue?\r\nagain" + field("6101", 11) +
                 "\r\nvalue?\r\ngot" + field("12345678901234", 20) + "\r\n",
             "", 0);
  expect_run(probe("ask", {"1e5\n"}),
             "first\r\nvalue?\r\nagain" + field("6101", 11) +
                 "\r\nvalue?\r\nend" + field("6501", 11) + "\r\n",
             "", 0);
  // A closed input is a failed read, as final as the end.
  ProcessOptions closed;
  closed.env = {"LIO_PROBE=ask"};
  closed.stdin_closed = true;
  expect_run(run_process(LISTIO_PROBE, closed),
             "first\r\nvalue?\r\nend" + field("6500", 11) + "\r\n", "", 0);
}

TEST(TryReadPipe, LongTextListAndWideNumbers) {
  const std::string word(3000, 'w');
  expect_run(probe("items", {word + " 1 2 3 4\n"}),
             "first\r\n" + field("3000", 11) + field("1", 12) + field("2", 12) +
                 field("3", 12) + "\r\n" + "-9223372036854775808" +
                 field("1.7976931348623157E+308", 25) + "\r\n",
             "", 0);
}

TEST(TryReadPipe, SignallingDoubleIsAnInvalidOperation) {
  expect_run(probe("signalling_double", {}), "first\r\n",
             math_report("M6101", "invalid"), 1);
}

#ifndef _WIN32
// The probe's scenario reaches the terminal's program through the
// environment it inherits.
ProcessResult probe_on_terminal(const char* scenario,
                                const std::string& typed) {
  setenv("LIO_PROBE", scenario, 1);
  ProcessResult r = run_on_terminal(LISTIO_PROBE, typed);
  unsetenv("LIO_PROBE");
  return r;
}

TEST(TryReadTerminal, NumbersUntilTheEndOfInputKey) {
  // The screen is the pipe's: the line ends owed before each new line, and
  // after the end-of-input key the totals start their own line.
  ProcessResult r = probe_on_terminal("numbers", "1 2\nx\n3\n\x04");
  expect_run(r, "first\r\n" + kSkipped + "\r\n" + totals(3, "6.0") + "\r\n", "",
             0);
}

TEST(TryReadTerminal, AskAgain) {
  ProcessResult r = probe_on_terminal("ask", "abc\n7\n");
  expect_run(r,
             "first\r\nvalue?\r\nagain" + field("6101", 11) +
                 "\r\nvalue?\r\ngot" + field("7", 20) + "\r\n",
             "", 0);
  r = probe_on_terminal("ask",
                        "\x04"
                        "5\n");
  expect_run(r, "first\r\nvalue?\r\nend" + field("6501", 11) + "\r\n", "", 0);
}
#endif

}  // namespace
