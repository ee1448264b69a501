// What each platform's test streams (fake_streams.cpp,
// fake_streams_windows.cpp) give the platform-free part of an in-process run
// (fake_run.cpp): fakes of the platform's system calls, bound to a run.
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
  // Everything not yet read is gone.
  void discard() {
    next_ = chunks_.size();
    offset_ = 0;
  }

 private:
  std::vector<std::string> chunks_;
  size_t next_ = 0;
  size_t offset_ = 0;  // bytes of the next chunk already read
};

// Binds the fakes to `setup` and `run`, and gives the table of system calls
// that carries them out.
const SystemCalls& bind_fakes(const FakeSetup& setup, FakeRun& run);
// Forgets the run.
void unbind_fakes();

}  // namespace lio::testing::detail

#endif
