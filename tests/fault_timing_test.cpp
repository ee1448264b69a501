// An arithmetic fault in a program's own code is reported before the next
// statement shows or reads anything: on every machine, trapped or found from
// the flags, in every floating-point type, and also where the hardware takes
// the fault only at a later instruction (the x87 unit).
#include <string>

#include "gtest/gtest.h"
#include "platform.h"
#include "process.h"
#include "program_expect.h"
#if defined(__i386__) || defined(__x86_64__)
#include "fp_x86.h"
#endif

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
  // With an exit handler, which would show on standard error if it ran.
  options.env = {std::string("LIO_PROBE=fault_then_") + next,
                 std::string("LIO_PROBE_FAULT=") + kind, "LIO_PROBE_ATEXIT=1"};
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
      // nothing of the statement after the fault, nor of the exit handlers.
      EXPECT_EQ(r.out, "first\r\n");
      EXPECT_EQ(r.err, math_report(f.code, f.word));
      EXPECT_EQ(r.exit_code, 1);
    }
  }
}

// The probe without a fault goes on to the statement and its exit handlers
// run, so the test above would see either.
TEST(FaultTiming, WithoutAFaultTheStatementRuns) {
  ProcessOptions options;
  options.env = {"LIO_PROBE=fault_then_output", "LIO_PROBE_ATEXIT=1"};
  ProcessResult r = run_process(LISTIO_PROBE, options);
  EXPECT_EQ(r.out, "first\r\nafter\r\n");
  EXPECT_EQ(r.err, "[exit handlers]");
  EXPECT_EQ(r.exit_code, 0);

  options.env = {"LIO_PROBE=fault_then_input"};
  options.input = {"7\n"};
  r = run_process(LISTIO_PROBE, options);
  EXPECT_EQ(r.out, "first\r\nafter\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

#if defined(__i386__) || defined(__x86_64__)
// The fault a handler names from the x86 state saved when the trap was
// taken: the flags that are up and not masked, and of two units the x87's,
// whose pending fault is the older.
TEST(FaultNaming, SavedX86StateNamesTheFaultThatTrapped) {
  using lio::kFpDivideRaised;
  using lio::kFpInvalidRaised;
  using lio::kFpOverflowRaised;
  constexpr unsigned kX87AllMasked = 0x037F;  // the x87 unit's initial control
  constexpr unsigned kMxcsrAllMasked = 0x1F80;
  constexpr unsigned kX87Unmasked = kX87AllMasked & ~0x0Du;
  constexpr unsigned kMxcsrUnmasked = kMxcsrAllMasked & ~(0x0Du << 7);
  struct Case {
    const char* name;
    lio::x86::SavedState saved;
    unsigned raised;
  };
  const Case cases[] = {
      {"SSE zero divided by zero",
       {0, kX87Unmasked, kMxcsrUnmasked | 0x01},
       kFpInvalidRaised},
      {"SSE division",
       {0, kX87Unmasked, kMxcsrUnmasked | 0x04 | 0x20},
       kFpDivideRaised},
      {"SSE overflow, inexact too",
       {0, kX87Unmasked, kMxcsrUnmasked | 0x08 | 0x20},
       kFpOverflowRaised},
      {"x87 overflow on a store",
       {0x08 | 0x20 | 0x80, kX87Unmasked, kMxcsrUnmasked},
       kFpOverflowRaised},
      {"x87 pending before an SSE fault",
       {0x08 | 0x80, kX87Unmasked, kMxcsrUnmasked | 0x01},
       kFpOverflowRaised},
      {"masked flags name nothing",
       {0x0D, kX87AllMasked, kMxcsrAllMasked | 0x0D},
       0},
      {"underflow and inexact are no fault",
       {0x30, kX87Unmasked, kMxcsrUnmasked | 0x30},
       0},
      {"x87 flag masked, SSE unmasked",
       {0x04, kX87AllMasked, kMxcsrUnmasked | 0x08},
       kFpOverflowRaised},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lio::x86::trapped_faults(c.saved), c.raised) << c.name;
  }
}
#endif

}  // namespace
