// An arithmetic fault in a program's own code is reported before the next
// statement shows or reads anything: on every machine, trapped or found from
// the flags, in every floating-point type, and also where the hardware takes
// the fault only at a later instruction (the x87 unit).
#include <string>

#include "gtest/gtest.h"
#include "process.h"
#include "program_expect.h"

namespace {

using namespace lio::testing;

struct Fault {
  const char* kind;  // LIO_PROBE_FAULT of the probe
  const char* code;
  const char* word;
};

constexpr Fault kFaults[] = {
    {"float", "M6104", "overflow"},       {"double", "M6104", "overflow"},
    {"long_double", "M6104", "overflow"}, {"divide", "M6103", "divide by zero"},
    {"invalid", "M6101", "invalid"},
};

ProcessResult run_fault(const char* kind, const char* next) {
  ProcessOptions options;
  options.env = {std::string("LIO_PROBE=fault_then_") + next,
                 std::string("LIO_PROBE_FAULT=") + kind};
  // An input statement that ran would wait on this pipe until the timeout.
  options.stdin_held_open = true;
  options.timeout_ms = 10000;
  return run_process(LISTIO_PROBE, options);
}

TEST(FaultTiming, ReportedBeforeTheNextStatementShowsOrReads) {
  for (const char* next : {"output", "input"}) {
    for (const Fault& f : kFaults) {
      SCOPED_TRACE(std::string(f.kind) + " then " + next);
      ProcessResult r = run_fault(f.kind, next);
      EXPECT_FALSE(r.timed_out) << "the input statement waited for input";
      // The probe's first line and its CR LF, owed until the end step;
      // nothing of the statement after the fault.
      EXPECT_EQ(r.out, "first\r\n");
      EXPECT_EQ(r.err, math_report(f.code, f.word));
      EXPECT_EQ(r.exit_code, 1);
    }
  }
}

// The probe without a fault goes on to the statement, so the test above
// would see it.
TEST(FaultTiming, WithoutAFaultTheStatementRuns) {
  ProcessOptions options;
  options.env = {"LIO_PROBE=fault_then_output"};
  ProcessResult r = run_process(LISTIO_PROBE, options);
  EXPECT_EQ(r.out, "first\r\nafter\r\n");
  EXPECT_EQ(r.exit_code, 0);

  options.env = {"LIO_PROBE=fault_then_input"};
  options.input = {"7\n"};
  r = run_process(LISTIO_PROBE, options);
  EXPECT_EQ(r.out, "first\r\nafter\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
