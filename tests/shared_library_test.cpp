// The shared library is linked from the same objects as the static one: a
// program on either finds arithmetic faults the same way, and a build that
// finds them from the flags never traps, whichever library a program uses.
#include <string>

#include "gtest/gtest.h"
#include "process.h"
#include "program_expect.h"

namespace {

using namespace lio::testing;

ProcessOptions probe_options(const std::string& scenario) {
  ProcessOptions options;
  options.env = {"LIO_PROBE=" + scenario, "LIO_PROBE_ATEXIT=1"};
  return options;
}

TEST(SharedLibrary, TheProbeRunsOnIt) {
  // Otherwise the comparison below would compare the static library with
  // itself.
  ProcessOptions options = probe_options("records");
  options.env.push_back("LD_DEBUG=bindings");
  ProcessResult r = run_process(LISTIO_PROBE_SHARED, options);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("liblistio.so.1 [0]: normal symbol `lio_init'"),
            std::string::npos)
      << r.err.substr(0, 2000);
}

TEST(SharedLibrary, FindsFaultsAsTheStaticLibraryDoes) {
  for (const auto& c : probe_fault_scenarios()) {
    SCOPED_TRACE(c.scenario);
    ProcessResult on_static =
        run_process(LISTIO_PROBE, probe_options(c.scenario));
    ProcessResult on_shared =
        run_process(LISTIO_PROBE_SHARED, probe_options(c.scenario));
    // Trapped or found from the flags, a fault ends the process without
    // the C library's exit handlers.
    expect_run(on_shared, "first\r\n", c.err, 1);
    expect_run(on_shared, on_static.out, on_static.err, on_static.exit_code);
    EXPECT_EQ(on_shared.err.substr(0, c.err.size()), c.err);
  }
}

}  // namespace
