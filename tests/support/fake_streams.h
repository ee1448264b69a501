// Binds listio's standard streams to memory beneath the platform's own
// functions, so that statements run in-process against scripted input through
// the same reads, writes and retry loops as a program, system calls can be
// made to fail or take part of a transfer, and a process exit becomes an
// exception.
#ifndef LISTIO_TESTS_FAKE_STREAMS_H
#define LISTIO_TESTS_FAKE_STREAMS_H

#include <functional>
#include <string>
#include <vector>

namespace lio::testing {

// What one read or write system call does instead of a whole transfer: fail
// with `error`, or (when `error` is 0) move at most `take` bytes.
struct Fault {
  int error = 0;
  int take = 0;
};

struct FakeRun {
  std::string out;      // bytes written to standard output
  std::string err;      // bytes written to standard error
  int exit_code = 0;    // 0 when the body returned normally
  bool exited = false;  // the body ended through a process exit
  // The exit was the one at once, without the C library's exit handlers.
  bool ended_at_once = false;
  // What standard output held when each read of standard input was made.
  std::vector<std::string> out_at_read;
  // The bytes each write system call to standard output was asked to write.
  std::vector<std::string> write_calls;
  int waits = 0;                 // polls for a stream to become ready
  bool input_discarded = false;  // pending terminal input was flushed
};

struct FakeSetup {
  // Each chunk is what one read of standard input returns; after the last
  // chunk, reads give end of input (or fail, with `read_fails`).
  std::vector<std::string> input;
  bool input_is_console = false;
  bool output_is_console = false;
  bool read_fails = false;
  // What the first read system calls of standard input and the first write
  // system calls to standard output do, one entry a call; later calls
  // transfer normally. Faults make no call: EAGAIN is followed by a wait.
  std::vector<Fault> read_faults = {};
  std::vector<Fault> write_faults = {};
  // A terminal in line mode; false for one left non-canonical, which gives
  // each typed key as its own read.
  bool terminal_gives_lines = true;
  // What reads of a console give after the pending input was discarded: the
  // lines the user types after that.
  std::vector<std::string> typed_after_discard = {};
  // When set, every wait for a stream to become ready fails with it.
  int poll_error = 0;
};

// Runs `body` as a program's main routine: sets up fresh console units, runs
// it, and runs the end step as a process exit would. The real streams are
// back in place when it returns or throws.
FakeRun run_fake(const FakeSetup& setup, const std::function<void()>& body);

}  // namespace lio::testing

#endif
