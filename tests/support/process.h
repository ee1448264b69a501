// Runs a built program as a user would: with its standard streams on real
// pipes, files, /dev/full, closed descriptors or a pseudo-terminal.
#ifndef LISTIO_TESTS_PROCESS_H
#define LISTIO_TESTS_PROCESS_H

#include <functional>
#include <string>
#include <vector>

namespace lio::testing {

struct ProcessResult {
  std::string out;         // bytes the program wrote to standard output
  std::string err;         // bytes it wrote to standard error
  int exit_code = -1;      // -1 when it was killed by a signal
  int signal = 0;          // the signal that killed it, if any
  bool timed_out = false;  // it was killed for running too long
  // What a reader of the terminal found queued after the program ended
  // (run_on_terminal with `read_after`).
  std::string left;
};

enum class Output {
  kPipe,        // read by the test
  kDevFull,     // /dev/full: every write fails for lack of space
  kClosed,      // descriptor 1 closed
  kReadOnly,    // a file opened for reading only
  kBrokenPipe,  // a pipe whose reader has gone away
  kFile,        // a regular file, read back into `out` after the run
  // A pseudo-terminal left non-blocking and read slowly, so that it takes
  // records in pieces; no output processing, so `out` holds the bytes.
  kSlowTerminal,
};

struct ProcessOptions {
  std::vector<std::string> args;
  // Written to the program's standard input pipe, one write per chunk, with
  // `chunk_delay_ms` between chunks; then the pipe is closed.
  std::vector<std::string> input;
  int chunk_delay_ms = 0;
  bool stdin_closed = false;
  // The input pipe is neither written to nor closed while the program runs:
  // a read of it waits until the program is killed.
  bool stdin_held_open = false;
  const char* stdin_path = nullptr;  // a file to read instead of the pipe
  bool stdin_nonblocking = false;    // the input pipe left non-blocking
  Output output = Output::kPipe;
  std::vector<std::string> env;  // extra NAME=value entries
  // The process's file-size limit in bytes (ulimit -f); 0 for none.
  long file_size_limit = 0;
  std::vector<int> blocked_signals;  // blocked when the program starts
  std::vector<int> ignored_signals;  // ignored when the program starts
  // Sent to the program `signal_delay_ms` after it started, when not 0.
  int send_signal = 0;
  int signal_delay_ms = 0;
  // A program still running after this long is killed (`timed_out`).
  int timeout_ms = 20000;
};

ProcessResult run_process(const std::string& path,
                          const ProcessOptions& options);

// Runs the program with standard input and output on a pseudo-terminal in
// canonical mode, without echo or output processing, so that the bytes read
// back are exactly those the program wrote. `typed` is queued as typed keys
// (LF for Enter, 0x04 for the end-of-input key); standard error is a pipe.
ProcessResult run_on_terminal(const std::string& path,
                              const std::string& typed);

struct TerminalOptions {
  // A reader that takes whatever is still queued on the terminal once the
  // program has ended, as the shell that started it would: into `left`.
  bool read_after = false;
  // Line mode off (stty -icanon): each key is handed over as it is typed.
  bool canonical = true;
  // Typed one key at a time, with this pause before each; 0 types all at
  // once.
  int key_delay_ms = 0;
};

ProcessResult run_on_terminal(const std::string& path, const std::string& typed,
                              const TerminalOptions& options);

// Runs the program on a pseudo-terminal set up as a user's: line mode with
// echo, standard output and standard error both on the terminal. Each time
// the program waits for a line on standard input, `next_keys` is given the
// screen so far and sets the keys to type: a line and its LF (Enter), or
// 0x04, the end-of-input key, which ends input when typed at the start of a
// line; or it returns false to end the run. `out` holds the screen: the
// program's bytes and the echo of the typed lines (the end-of-input key
// shows nothing). Linux only: the wait is seen in /proc.
ProcessResult run_typing(
    const std::string& path,
    const std::function<bool(const std::string& screen, std::string& keys)>&
        next_keys);

// Path of a built program, from the directory CMake gave the tests.
std::string program_path(const std::string& name);

namespace detail {
// Throws, naming `what` and the system's reason, unless `ok`.
void check(bool ok, const char* what);
// Gives the input chunks to `write` one by one, pausing between them as
// `options` say, until one is refused.
void feed_input(const ProcessOptions& options,
                const std::function<bool(const std::string&)>& write);
}  // namespace detail

}  // namespace lio::testing

#endif
