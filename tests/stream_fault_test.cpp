// Standard streams whose system calls fail, stall or take part of a
// transfer, beneath the platform's own retry loops.
#include <errno.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_streams.h"
#include "gtest/gtest.h"
#include "listio.h"
#include "platform_posix.h"
#include "program_expect.h"

namespace {

using lio::testing::FakeRun;
using lio::testing::FakeSetup;
using lio::testing::Fault;
using lio::testing::run_fake;
using lio::testing::write_report;

constexpr Fault kWhole{0, 1 << 30};  // a call that transfers normally

void line(const std::string& text) {
  lio_write_begin();
  lio_write_text(text.data(), static_cast<int32_t>(text.size()));
  lio_write_end();
}

// 78 different bytes: a record in which no piece equals another (79 would
// fill the record and leave an empty one after it).
std::string distinct_text() {
  std::string text;
  for (char c = '0'; c < '~'; ++c) text += c;
  return text;
}

TEST(WriteFaults, PartialTransfersGoOnAfterTheTakenBytes) {
  const std::string text = distinct_text();
  const std::string record = "\r\n" + text;
  FakeSetup setup;
  // The record's first call takes 7 bytes; the rest is refused once (the
  // stream is waited for), then 30 bytes go, a signal interrupts a call,
  // and the remainder goes whole.
  setup.write_faults = {kWhole, {0, 7}, {EAGAIN, 0}, {0, 30}, {EINTR, 0}};
  FakeRun run = run_fake(setup, [&] {
    line("first");
    line(text);
  });
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.out, "first" + record + "\r\n");
  EXPECT_EQ(run.waits, 1);
  const std::vector<std::string> calls = {"first",
                                          record,
                                          record.substr(7),
                                          record.substr(7),
                                          record.substr(37),
                                          record.substr(37),
                                          "\r\n"};
  EXPECT_EQ(run.write_calls, calls);
}

TEST(WriteFaults, FailuresAndTheirReports) {
  const std::string full = write_report("F6422", "no space left on device");
  const std::string refused =
      write_report("F6421", "file read-only or locked against writing");
  const struct {
    std::vector<Fault> faults;
    std::string out;
    std::string err;
    int exit_code;
  } cases[] = {
      // The end step still writes the line end owed to the failed record.
      {{{ENOSPC, 0}}, "\r\n", full, 1},
      {{{EDQUOT, 0}}, "\r\n", full, 1},
      // The file-size limit is the full disk of one file.
      {{{EFBIG, 0}}, "\r\n", full, 1},
      // A part taken before the failure stays written.
      {{{0, 3}, {EFBIG, 0}}, "fir\r\n", full, 1},
      {{{0, 0}}, "\r\n", full, 1},  // a transfer that moves nothing
      {{{EACCES, 0}}, "\r\n", refused, 1},
      {{{EPERM, 0}}, "\r\n", refused, 1},
      {{{EROFS, 0}}, "\r\n", refused, 1},
      // A stream that went away is outlived.
      {{{EPIPE, 0}}, "\r\nsecond\r\n", "", 0},
      {{{EIO, 0}}, "\r\nsecond\r\n", "", 0},
  };
  for (const auto& c : cases) {
    FakeSetup setup;
    setup.write_faults = c.faults;
    FakeRun run = run_fake(setup, [] {
      line("first");
      line("second");
    });
    SCOPED_TRACE(::testing::PrintToString(c.out));
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

TEST(WriteFaults, OwedLineEndAloneIsWrittenOnABestEffortBasis) {
  // The empty statement's record is only the line end owed to "ab".
  auto body = [] {
    line("ab");
    line("");
    line("cd");
  };
  FakeSetup setup;
  setup.write_faults = {kWhole, {ENOSPC, 0}};
  FakeRun run = run_fake(setup, body);
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "ab\r\ncd\r\n");
  // A record with content is reported.
  setup.write_faults = {kWhole, kWhole, {ENOSPC, 0}};
  run = run_fake(setup, body);
  EXPECT_EQ(run.err, write_report("F6422", "no space left on device"));
  EXPECT_EQ(run.exit_code, 1);
}

int32_t read_int(const FakeSetup& setup, FakeRun* run = nullptr) {
  int32_t value = 0;
  FakeRun r = run_fake(setup, [&] {
    lio_read_begin();
    lio_read_int4(&value);
    lio_read_end();
  });
  EXPECT_EQ(r.err, "");
  if (run != nullptr) *run = r;
  return value;
}

TEST(ReadFaults, RefusedInterruptedAndPartReadsAreCarriedOn) {
  for (bool console : {false, true}) {
    FakeSetup setup;
    setup.input = {"12345\n"};
    setup.input_is_console = console;
    setup.read_faults = {{EAGAIN, 0}, {EINTR, 0}, {EAGAIN, 0}};
    FakeRun run;
    EXPECT_EQ(read_int(setup, &run), 12345) << console;
    EXPECT_EQ(run.waits, 2);
  }
  // Redirected input is gathered up to its line end, however it comes.
  FakeSetup setup;
  setup.input = {"12345\n"};
  setup.read_faults = {{0, 2}, {EAGAIN, 0}, {0, 1}};
  EXPECT_EQ(read_int(setup), 12345);
}

TEST(StreamFaults, FailedWaitFailsItsTransferInsteadOfRetryingIt) {
  // The stream refuses a transfer and the wait for it fails: trying again
  // could only be refused again. A read fails with its report; a write fails
  // as a stream that went away does, which the program outlives.
  for (bool console : {false, true}) {
    FakeSetup setup;
    setup.input = {"12345\n"};
    setup.input_is_console = console;
    setup.read_faults = {{EAGAIN, 0}, {EAGAIN, 0}};
    setup.poll_error = ENOMEM;
    int32_t value = 0;
    FakeRun run = run_fake(setup, [&] {
      lio_read_begin();
      lio_read_int4(&value);
      lio_read_end();
    });
    SCOPED_TRACE(console);
    EXPECT_EQ(run.err,
              lio::testing::read_report(
                  "F6500", "file not open for reading or file locked"));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.waits, 1);
    EXPECT_EQ(run.out_at_read.size(), 1u);
  }
  FakeSetup setup;
  setup.write_faults = {{EAGAIN, 0}};
  setup.poll_error = EINVAL;
  FakeRun run = run_fake(setup, [] {
    line("first");
    line("second");
  });
  EXPECT_EQ(run.out, "\r\nsecond\r\n");
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(run.exited);
  EXPECT_EQ(run.waits, 1);
  EXPECT_EQ(run.write_calls.size(), 3u);
}

TEST(ReadFaults, ConsoleReadWithoutLineEnd) {
  // In line mode a read without a line end is a line ended by the
  // end-of-input key, which ends the input as the console's Ctrl-Z then
  // Enter at the end of a line does, whatever came before it; the values
  // before it on the line are not taken.
  FakeSetup setup;
  setup.input = {"12", "345\n"};
  setup.input_is_console = true;
  int32_t value = 0;
  FakeRun run = run_fake(setup, [&] {
    lio_read_begin();
    lio_read_int4(&value);
    lio_read_end();
  });
  EXPECT_EQ(run.err,
            lio::testing::read_report("F6501", "end of file encountered"));
  EXPECT_EQ(value, 0);
  // Where the buffer has no room for the Ctrl-Z and the line end, the line
  // is the overlong one that a console line of 131 typed characters is.
  for (size_t length : {129u, 130u, 131u}) {
    setup.input = {std::string(length, '7'), "5\n"};
    run = run_fake(setup, [&] {
      lio_read_begin();
      lio_read_int4(&value);
      lio_read_end();
    });
    SCOPED_TRACE(length);
    EXPECT_EQ(run.err.substr(0, 22), length < 130 ? "\r\nrun-time error F6501"
                                                  : "\r\nrun-time error F6407");
    EXPECT_EQ(run.input_discarded, length >= 130);
  }
  // A terminal left non-canonical gives each key as it is typed; the keys
  // are gathered up to the line end.
  setup.input = {"4", "6", "3", "4", "1", "\n", "7\n"};
  setup.terminal_gives_lines = false;
  EXPECT_EQ(read_int(setup), 46341);
  // The end of input still ends a line begun in it.
  setup.input = {"4", "6"};
  EXPECT_EQ(read_int(setup), 46);
}

TEST(ReadFaults, OverlongTypedLineDiscardsTheInputTypedAhead) {
  for (int length : {130, 131, 200}) {
    FakeSetup setup;
    setup.input = {std::string(static_cast<size_t>(length), '7') + "\n", "5\n"};
    setup.input_is_console = true;
    char c = 0;
    FakeRun run = run_fake(setup, [&] {
      lio_read_begin();
      lio_read_char(&c, 1);
      lio_read_end();
    });
    SCOPED_TRACE(length);
    bool overlong = length > 130;
    EXPECT_EQ(run.exited, overlong);
    EXPECT_EQ(run.input_discarded, overlong);
  }
}

// Every one of the system's own calls is in place.
bool system_streams_in_place() {
  return std::memcmp(&lio::g_system_calls, &lio::kSystemCalls,
                     sizeof lio::kSystemCalls) == 0;
}

TEST(FakeStreams, RealStreamsAreBackHoweverTheRunEnds) {
  EXPECT_THROW(run_fake({}, [] { throw std::runtime_error("test"); }),
               std::runtime_error);
  EXPECT_TRUE(system_streams_in_place());
  run_fake({}, [] { lio_run_error(LIO_F6504_INVALID_NUMBER); });
  EXPECT_TRUE(system_streams_in_place());
}

}  // namespace
