// What each platform's test streams (fake_streams.cpp,
// fake_streams_windows.cpp) give the platform-free part of an in-process run
// (fake_run.cpp): fakes of the platform's system calls, bound to a run.
#ifndef LISTIO_TESTS_FAKE_RUN_H
#define LISTIO_TESTS_FAKE_RUN_H

#include "fake_streams.h"
#include "platform.h"

namespace lio::testing::detail {

// Binds the fakes to `setup` and `run`, and gives the table of system calls
// that carries them out.
const SystemCalls& bind_fakes(const FakeSetup& setup, FakeRun& run);
// Forgets the run.
void unbind_fakes();

}  // namespace lio::testing::detail

#endif
