// The part of an in-process run that does not depend on the platform: a
// process exit becomes an exception that ends the body, and the end step
// runs as the exit would run it. Each platform's test streams build on it.
#ifndef LISTIO_TESTS_FAKE_RUN_H
#define LISTIO_TESTS_FAKE_RUN_H

#include <functional>

#include "fake_streams.h"
#include "listio.h"

namespace lio::testing::detail {

struct ExitRequest {
  int code;
};

// Installed as the streams' exit_process.
[[noreturn]] inline void exit_by_throwing(int code) { throw ExitRequest{code}; }

// Runs `body` and the end step into `run`, with the test streams installed
// and the console units reset by the caller.
inline void run_body(FakeRun& run, const std::function<void()>& body) {
  try {
    body();
    lio_at_exit();
  } catch (const ExitRequest& request) {
    run.exited = true;
    run.exit_code = request.code;
    // The end step runs inside the process exit.
    try {
      lio_at_exit();
    } catch (const ExitRequest&) {
    }
  }
}

}  // namespace lio::testing::detail

#endif
