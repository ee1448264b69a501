// The frame seen from outside: exit codes, reports, STOP, the end step, and
// output streams that fail or go away.
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>

#include "platform_posix.h"
#endif

#include <string>
#include <thread>

#include "fake_streams.h"
#include "gtest/gtest.h"
#include "listio.h"
#include "platform.h"
#include "process.h"
#include "program_expect.h"

namespace {

using namespace lio::testing;

ProcessResult probe(const std::string& scenario, Output output = Output::kPipe,
                    std::vector<std::string> args = {},
                    std::vector<std::string> env = {}) {
  ProcessOptions options;
  options.env = std::move(env);
  options.env.push_back("LIO_PROBE=" + scenario);
  options.output = output;
  options.args = std::move(args);
  return run_process(LISTIO_PROBE, options);
}

struct Ending {
  const char* scenario;
  const char* out;
  const char* err;
  int exit_code;
};

TEST(FrameProcess, WaysOfEnding) {
  // The probe registers an exit handler that writes "[exit handlers]" to
  // standard error. An arithmetic fault ends the process at once, whether
  // it was trapped or found from the flags at a statement: nothing of the
  // program runs after it, its exit handlers neither. The other endings go
  // through the C library's exit.
  const std::string handlers = "[exit handlers]";
  const std::string invalid = math_report("M6101", "invalid");
  const std::string divide = math_report("M6103", "divide by zero");
  const std::string overflow = math_report("M6104", "overflow");
  const std::string bad_input =
      read_report("F6504", "invalid number in input") + handlers;
  const Ending cases[] = {
      {"records", "first\r\nsecond\r\n", handlers.c_str(), 0},
      {"stop", "first\r\nStop - Program terminated.\r\n\r\n", handlers.c_str(),
       0},
      {"stop_text", "first\r\nbye\r\n\r\n", handlers.c_str(), 0},
      {"error", "first\r\n", bad_input.c_str(), 1},
      // Nothing after the faulting operation is written.
      {"invalid", "first\r\n", invalid.c_str(), 1},
      {"divide", "first\r\n", divide.c_str(), 1},
      {"overflow", "first\r\n", overflow.c_str(), 1},
      // Underflow is no fault: the result is zero and the program goes on.
      {"underflow", "first\r\nf   0.000000E+00\r\n", handlers.c_str(), 0},
  };
  for (const Ending& c : cases) {
    ProcessResult r =
        probe(c.scenario, Output::kPipe, {}, {"LIO_PROBE_ATEXIT=1"});
    EXPECT_EQ(r.out, c.out) << c.scenario;
    EXPECT_EQ(r.err, c.err) << c.scenario;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.scenario;
  }
}

TEST(FrameProcess, ArgumentsChangeNothing) {
  ProcessResult plain = probe("records");
  ProcessResult junk =
      probe("records", Output::kPipe, {"-x", "--help", "1 2 3"});
  EXPECT_EQ(junk.out, plain.out);
  EXPECT_EQ(junk.err, plain.err);
  EXPECT_EQ(junk.exit_code, plain.exit_code);
}

TEST(FrameProcess, FullDeviceIsReported) {
  ProcessResult r = probe("records", Output::kDevFull);
  EXPECT_EQ(r.err, write_report("F6422", "no space left on device"));
  EXPECT_EQ(r.exit_code, 1);
}

TEST(FrameProcess, OutputOpenOnlyForReadingIsRefused) {
  ProcessResult r = probe("records", Output::kReadOnly);
  EXPECT_EQ(r.err,
            write_report("F6421", "file read-only or locked against writing"));
  EXPECT_EQ(r.exit_code, 1);
}

TEST(FrameProcess, OutputThatWentAwayIsOutlived) {
  for (Output output : {Output::kClosed, Output::kBrokenPipe}) {
    for (const char* scenario : {"records", "stop", "long"}) {
      ProcessResult r = probe(scenario, output);
      EXPECT_EQ(r.signal, 0) << scenario;
      EXPECT_EQ(r.exit_code, 0) << scenario;
      EXPECT_EQ(r.err, "") << scenario;
    }
  }
}

TEST(FrameProcess, StatementOfManyRecords) {
  std::string expected = "first";
  for (int i = 0; i < 12; ++i) {
    expected += "\r\n";
    for (int j = 0; j < 79; ++j)
      expected += static_cast<char>('0' + (i * 79 + j) % 10);
  }
  expected += "\r\n";
  for (int j = 0; j < 1000 - 12 * 79; ++j)
    expected += static_cast<char>('0' + (12 * 79 + j) % 10);
  expected += "\r\n";
  ProcessResult r = probe("long");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.exit_code, 0);
}

TEST(FrameProcess, StatementOfFortyRecords) {
  // Far more records than the statement holds before it grows: every one
  // arrives once, in order, and the statement ends with an empty record.
  std::string expected = "first";
  for (int i = 0; i < 40; ++i) {
    expected += "\r\n";
    for (int j = 0; j < 79; ++j)
      expected += static_cast<char>('!' + (3 * i + j) % 94);
  }
  expected += "\r\n\r\n";
  ProcessResult r = probe("forty");
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(FrameReport, NothingOfAReportIsCutWhateverItsUnitName) {
  // A program may name a unit of its own: names of every length up to far
  // past the report's buffer, with the longest message text and with a
  // write report.
  struct Case {
    lio_report_id report;
    const char* head;
    const char* tail;
  };
  const Case cases[] = {
      {LIO_F6102_REAL_INDEFINITE, "F6102: READ(",
       "- REAL indefinite ( uninitialized or previous error )"},
      {LIO_F6422_NO_SPACE, "F6422: WRITE(", "- no space left on device"},
  };
  for (const Case& c : cases) {
    std::string name;
    for (int length = 0; length <= 300; ++length) {
      const std::string expected = std::string("\r\nrun-time error ") + c.head +
                                   name + ")\r\n" + c.tail + "\r\n";
      FakeRun run = run_fake({}, [&] { lio_report(c.report, name.c_str()); });
      ASSERT_EQ(run.err, expected) << length;
      name += static_cast<char>('a' + length % 26);
    }
  }
}

#ifndef _WIN32
TEST(PlatformWrite, PartialTransfersAreCarriedOn) {
  // A non-blocking pipe takes a large write in pieces; every byte must
  // arrive, in order.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  // Bytes with no period, so that a piece sent twice cannot pass for the
  // right one.
  std::string data(1 << 20, '\0');
  uint32_t state = 2463534242u;
  for (char& byte : data) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state >> 24);
  }
  std::string received;
  std::thread reader([&] {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<size_t>(n));
    }
  });
  EXPECT_EQ(lio::write_all(fds[1], data.data(), data.size()),
            lio::WriteStatus::kOk);
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(received == data);
}

#endif

}  // namespace
