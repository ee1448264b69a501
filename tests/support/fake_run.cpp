// The part of an in-process run that does not depend on the platform: the
// fakes are installed for the run and taken out however it ends, a process
// exit becomes an exception that ends the body, and the end step runs as the
// exit would run it.
#include "fake_run.h"

#include <cstring>

#include "console.h"
#include "listio.h"

namespace lio::testing {
namespace {

struct ExitRequest {
  int code;
  bool at_once;
};

// Installs the fakes for its lifetime: the system's own calls are back
// whichever way the run ends.
class Installed {
 public:
  explicit Installed(const SystemCalls& calls) { install_system_calls(calls); }
  ~Installed() {
    restore_system_calls();
    detail::g_fake = detail::FakeState{};
  }
  Installed(const Installed&) = delete;
  Installed& operator=(const Installed&) = delete;
};

void run_body(FakeRun& run, const std::function<void()>& body) {
  try {
    body();
    lio_at_exit();
  } catch (const ExitRequest& request) {
    run.exited = true;
    run.exit_code = request.code;
    run.ended_at_once = request.at_once;
    if (request.at_once) return;
    // The end step runs inside the process exit.
    try {
      lio_at_exit();
    } catch (const ExitRequest&) {
    }
  }
}

}  // namespace

detail::FakeState detail::g_fake;

void detail::exit_by_throwing(int code) { throw ExitRequest{code, false}; }

void detail::exit_at_once_by_throwing(int code) {
  throw ExitRequest{code, true};
}

size_t detail::ScriptedInput::read(void* buffer, size_t capacity) {
  const std::string& chunk = chunks_[next_];
  size_t n = chunk.size() - offset_;
  if (n > capacity) n = capacity;
  std::memcpy(buffer, chunk.data() + offset_, n);
  offset_ += n;
  if (offset_ == chunk.size()) {
    ++next_;
    offset_ = 0;
  }
  return n;
}

void detail::discard_pending_input() {
  g_fake.run->input_discarded = true;
  FakeSetup after = *g_fake.setup;
  after.input = g_fake.setup->typed_after_discard;
  g_fake.input = ScriptedInput(stream_input(after));
}

FakeRun run_fake(const FakeSetup& setup, const std::function<void()>& body) {
  FakeRun run;
  detail::g_fake = {&setup, &run,
                    detail::ScriptedInput(detail::stream_input(setup))};
  Installed installed(detail::kFakeCalls);
  console_reset(setup.input_is_console,
                setup.input_is_console && setup.output_is_console);
  run_body(run, body);
  return run;
}

}  // namespace lio::testing
