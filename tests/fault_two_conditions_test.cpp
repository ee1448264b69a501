// One arithmetic trap that meets two conditions at once, named through the
// real fault handler. The signal's or exception's own code names one
// condition, and not the one reported: the handler reads the flags from the
// floating-point state the system saved when the trap was taken. A build
// that finds faults from the flags names the same conditions from them.
#include <string>

#include "gtest/gtest.h"
#include "process.h"
#include "program_expect.h"

namespace {

using namespace lio::testing;

struct TwoConditions {
  const char* which;  // LIO_TWO_CONDITIONS of the program
  const char* out;
  std::string err;
  int exit_code;
};

TEST(FaultTwoConditions, OneTrapIsNamedFromTheSavedState) {
#if !defined(__i386__) && !defined(__x86_64__)
  GTEST_SKIP() << "neither construct exists here: no SSE packed division and "
                  "no x87 unit to leave a fault pending";
#else
  const TwoConditions cases[] = {
      // Without a fault the program goes on to its next statement, which
      // the faulting cases must never show.
      {nullptr, "first\r\nafter\r\n", "", 0},
      // Lanes 0/0 and 1/0: of invalid and divide by zero, the division is
      // named (the signal's code says invalid).
      {"packed", "first\r\n", math_report("M6103", "divide by zero"), 1},
      // The x87 overflow is older than the SSE 0/0 that trapped (whose
      // code says invalid).
      {"x87_then_sse", "first\r\n", math_report("M6104", "overflow"), 1},
  };
  for (const TwoConditions& c : cases) {
    SCOPED_TRACE(c.which == nullptr ? "no fault" : c.which);
    ProcessOptions options;
    if (c.which != nullptr) {
      options.env = {std::string("LIO_TWO_CONDITIONS=") + c.which};
    }
    expect_run(run_process(LISTIO_PROBE_TWO_CONDITIONS, options), c.out, c.err,
               c.exit_code);
  }
#endif
}

}  // namespace
