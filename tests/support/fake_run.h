// What each platform's test streams (fake_streams.cpp,
// fake_streams_windows.cpp) share with the platform-free part of an
// in-process run (fake_run.cpp): the run their fakes of the platform's
// system calls serve, and the fakes.
#ifndef LISTIO_TESTS_FAKE_RUN_H
#define LISTIO_TESTS_FAKE_RUN_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fake_streams.h"
#include "platform.h"

namespace lio::testing::detail {

// Standard input as its stream gives it: a chunk per read, and a chunk
// longer than a read stays queued, as in a pipe or terminal.
class ScriptedInput {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<std::string> chunks)
      : chunks_(std::move(chunks)) {}

  bool at_end() const { return next_ >= chunks_.size(); }
  // Moves at most `capacity` bytes of the next chunk to `buffer`; the count.
  size_t read(void* buffer, size_t capacity);

 private:
  std::vector<std::string> chunks_;
  size_t next_ = 0;
  size_t offset_ = 0;  // bytes of the next chunk already read
};

// The run the fakes serve, between its start and its end.
struct FakeState {
  const FakeSetup* setup = nullptr;
  FakeRun* run = nullptr;
  ScriptedInput input;
  size_t read_calls = 0;
  size_t write_calls = 0;
};
extern FakeState g_fake;

// The system calls that carry out the fakes.
extern const SystemCalls kFakeCalls;
// The fakes of the process's two endings (the C library's exit, and the
// ending at once without it): each becomes an exception that ends the body.
[[noreturn]] void exit_by_throwing(int code);
[[noreturn]] void exit_at_once_by_throwing(int code);
// Standard input as the platform's stream gives the scripted chunks.
std::vector<std::string> stream_input(const FakeSetup& setup);
// Discards the input not yet read, as the console's flush does: later reads
// give the lines typed after it.
void discard_pending_input();

}  // namespace lio::testing::detail

#endif
