// The programs in surroundings that a test machine can create: streams left
// non-blocking by someone else, a file-size limit, signals blocked or sent by
// another process, typed input the program does not consume, input that
// never ends.
#include <signal.h>

#include <string>

#include "gtest/gtest.h"
#include "process.h"
#include "program_expect.h"

namespace {

using namespace lio::testing;

ProcessOptions probe_options(const std::string& scenario) {
  ProcessOptions options;
  options.env = {"LIO_PROBE=" + scenario};
  return options;
}

TEST(Surroundings, SlowNonBlockingTerminalGetsEachByteOnce) {
  // The terminal takes what fits and refuses the rest until it is read:
  // records go in pieces, and every piece must follow the one before it.
  ProcessOptions options = probe_options("flood");
  ProcessResult plain = run_process(LISTIO_PROBE, options);
  ASSERT_EQ(plain.exit_code, 0);
  ASSERT_GT(plain.out.size(), 200000u) << "more than a terminal holds";
  options.output = Output::kSlowTerminal;
  ProcessResult slow = run_process(LISTIO_PROBE, options);
  EXPECT_EQ(slow.exit_code, 0);
  EXPECT_EQ(slow.err, "");
  EXPECT_EQ(slow.out.size(), plain.out.size());
  EXPECT_TRUE(slow.out == plain.out) << "output differs from the plain run";
}

TEST(Surroundings, FileSizeLimitIsAFullDevice) {
  // The limit falls inside the records of one statement; whether the signal
  // the limit raises is left at its default or ignored by the parent, the
  // program reports it and ends with code 1.
  ProcessResult plain = run_process(LISTIO_PROBE, probe_options("long"));
  ASSERT_GT(plain.out.size(), 150u);
  for (bool ignored : {false, true}) {
    ProcessOptions options = probe_options("long");
    options.output = Output::kFile;
    options.file_size_limit = 150;
    if (ignored) options.ignored_signals = {SIGXFSZ};
    ProcessResult r = run_process(LISTIO_PROBE, options);
    SCOPED_TRACE(ignored ? "SIGXFSZ ignored" : "SIGXFSZ at its default");
    expect_run(r, plain.out.substr(0, 150),
               write_report("F6422", "no space left on device"), 1);
  }
}

TEST(Surroundings, ArithmeticFaultWithTheSignalBlockedByTheParent) {
  for (const auto& c : probe_fault_scenarios()) {
    ProcessOptions options = probe_options(c.scenario);
    options.blocked_signals = {SIGFPE};
    ProcessResult r = run_process(LISTIO_PROBE, options);
    SCOPED_TRACE(c.scenario);
    expect_run(r, "first\r\n", c.err, 1);
  }
}

TEST(Surroundings, ArithmeticSignalSentByAnotherProcessIsNoFault) {
  // Sent while the program waits for its input: it ends as the signal's
  // default action ends a process, without a report or an end step.
  ProcessOptions options;
  options.input = {"", "1 2 3\n"};
  options.chunk_delay_ms = 1500;
  options.send_signal = SIGFPE;
  options.signal_delay_ms = 300;
  ProcessResult r = run_process(program_path("najveci"), options);
  EXPECT_EQ(r.signal, SIGFPE);
#ifdef LISTIO_TEST_EMULATOR
  // The emulator says itself that the program died of the signal.
  EXPECT_EQ(r.err.find("run-time error"), std::string::npos) << r.err;
#else
  EXPECT_EQ(r.err, "");
#endif
  EXPECT_EQ(r.out, "Unesi brojeve");
}

TEST(Surroundings, NonBlockingInputIsWaitedFor) {
  // Nothing is there at the first read; then a line arrives in pieces.
  ProcessOptions options;
  options.stdin_nonblocking = true;
  options.input = {"", "1", "2 3", " 4\n"};
  options.chunk_delay_ms = 100;
  ProcessResult r = run_process(program_path("sumversus"), options);
  expect_run(r,
             "uneti tri broja\r\nproizvod je veci od zbira\r\n"
             "zbir =       19.000000\r\nproizvod =      144.000000\r\n",
             "", 0);
}

TEST(Surroundings, OverlongTypedLineLeavesNothingForTheNextReader) {
  // The reader finds what the program did not read...
  ProcessResult r = run_on_terminal(program_path("najveci"),
                                    "1 2 3\nnot for najveci\n", {true});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.left, "not for najveci\n");
  // ...but after an overlong line, neither its rest nor the lines typed
  // after it: they were typed for the program, which has ended.
  r = run_on_terminal(program_path("najveci"),
                      std::string(140, '1') + "; echo rest\necho ahead\n",
                      {true});
  EXPECT_EQ(r.err, read_report("F6407", "terminal buffer overflow"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.left, "");
}

TEST(Surroundings, TerminalWithoutLineModeGivesTheTypedLine) {
  // Each key arrives as its own read; the program takes the line up to its
  // Enter, as a terminal in line mode would give it.
  TerminalOptions keys;
  keys.canonical = false;
  keys.key_delay_ms = 30;
  ProcessResult canonical = run_on_terminal(program_path("squareband"), "12\n");
  ASSERT_EQ(canonical.exit_code, 0);
  ProcessResult r = run_on_terminal(program_path("squareband"), "12\n", keys);
  expect_run(r, canonical.out, "", 0);
}

TEST(Surroundings, EndlessValueTextIsRejectedWithoutReadingItAll) {
  const struct {
    const char* program;
    std::string err;
  } cases[] = {
      {"najveci", read_report("F6103", "invalid REAL")},
      {"sumversus", read_report("F6103", "invalid REAL")},
      {"rootiter", read_report("F6103", "invalid REAL")},
      {"squareband", read_report("F6101", "invalid INTEGER")},
  };
  for (const auto& c : cases) {
    ProcessOptions options;
    options.stdin_path = "/dev/zero";
    options.timeout_ms = 5000;
    ProcessResult r = run_process(program_path(c.program), options);
    SCOPED_TRACE(c.program);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.exit_code, 1);
  }
  // A parenthesised value: the writer would go on long after the limit.
  ProcessOptions options;
  options.input = {"(" + std::string(1 << 20, '0')};
  ProcessResult r = run_process(program_path("najveci"), options);
  EXPECT_EQ(r.err, read_report("F6504", "invalid number in input"));
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
