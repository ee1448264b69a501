// Arithmetic faults found from the sticky flags, where the hardware does not
// trap them: reported at the next statement boundary as the trap would have
// reported them, with nothing of a later statement shown.
#include <cfenv>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "console.h"
#include "convert.h"
#include "fake_streams.h"
#include "gtest/gtest.h"
#include "listio.h"

namespace {

using lio::testing::FakeRun;
using lio::testing::FakeSetup;
using lio::testing::run_fake;

volatile double g_zero = 0.0;
volatile double g_one = 1.0;
volatile double g_huge = 1e300;

// The faults as the program's arithmetic raises them, traps masked.
void raise_invalid() {
  volatile double q = g_zero / g_zero;
  (void)q;
}
void raise_divide() {
  volatile double q = g_one / g_zero;
  (void)q;
}
void raise_overflow() {
  volatile float f = static_cast<float>(g_huge);
  (void)f;
}

std::string math_report(const std::string& code, const std::string& word) {
  return "\r\nrun-time error " + code +
         ": MATH\r\n- floating-point error: " + word + "\r\n";
}

void line(const char* text) {
  lio_write_begin();
  lio_write_text(text,
                 static_cast<int32_t>(std::char_traits<char>::length(text)));
  lio_write_end();
}

// Runs `body` with the faults found from the flags, the traps masked.
FakeRun run_by_flags(const std::function<void()>& body,
                     const FakeSetup& setup = {}) {
  fenv_t saved;
  std::feholdexcept(&saved);  // masks the traps
  std::feclearexcept(FE_ALL_EXCEPT);
  FakeRun run = run_fake(setup, [&] {
    lio::g_console.fp_by_flags = true;
    body();
  });
  lio::g_console.fp_by_flags = false;
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetenv(&saved);
  return run;
}

TEST(FpFlags, FaultIsReportedAtTheNextBoundaryWithNothingAfterIt) {
  struct Case {
    const char* name;
    std::function<void()> body;
    std::string out;
  };
  const Case cases[] = {
      // Before an output statement: none of its records is shown.
      {"output",
       [] {
         line("first");
         raise_overflow();
         line("second");
       },
       "first\r\n"},
      // Inside one, between its items.
      {"item",
       [] {
         line("first");
         lio_write_begin();
         lio_write_text("x", 1);
         raise_overflow();
         lio_write_int4(1);
         lio_write_end();
       },
       "first\r\n"},
      // Before an input statement: nothing is read.
      {"input",
       [] {
         line("first");
         raise_overflow();
         int32_t v = 0;
         lio_read_begin();
         lio_read_int4(&v);
         lio_read_end();
         line("never");
       },
       "first\r\n"},
      // Before STOP: its text is not shown.
      {"stop",
       [] {
         line("first");
         raise_overflow();
         lio_stop(nullptr, 0);
       },
       "first\r\n"},
      // After the last statement: the end step reports it.
      {"end",
       [] {
         line("first");
         raise_overflow();
       },
       "first\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSetup setup;
    setup.input = {"7\n"};
    FakeRun run = run_by_flags(c.body, setup);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, math_report("M6104", "overflow"));
    EXPECT_TRUE(run.exited);
    // Found at a statement, it still ends the process at once, without the
    // C library's exit handlers, as a trapped fault does.
    EXPECT_TRUE(run.ended_at_once);
    EXPECT_EQ(run.exit_code, 1);
  }
}

TEST(FpFlags, SeveralFlagsReportTheFirstFaultOfItsChain) {
  struct Case {
    void (*first)();
    void (*second)();
    const char* code;
    const char* word;
  };
  // Whatever order the flags went up in, divide by zero comes before
  // overflow before invalid.
  const Case cases[] = {
      {raise_divide, raise_invalid, "M6103", "divide by zero"},
      {raise_invalid, raise_divide, "M6103", "divide by zero"},
      {raise_overflow, raise_invalid, "M6104", "overflow"},
      {raise_invalid, raise_overflow, "M6104", "overflow"},
      {raise_divide, raise_overflow, "M6103", "divide by zero"},
      {raise_invalid, raise_invalid, "M6101", "invalid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    FakeRun run = run_by_flags([&] {
      c.first();
      c.second();
      line("never");
    });
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, math_report(c.code, c.word));
    EXPECT_EQ(run.exit_code, 1);
  }
}

TEST(FpFlags, SignallingNotANumberWrittenIsInvalid) {
  FakeRun run = run_by_flags([] {
    line("first");
    lio_write_begin();
    lio_write_real4(std::numeric_limits<float>::signaling_NaN());
    lio_write_end();
  });
  EXPECT_EQ(run.out, "first\r\n");
  EXPECT_EQ(run.err, math_report("M6101", "invalid"));
  EXPECT_EQ(run.exit_code, 1);
}

// The flags are the program's: the library's own conversions and statements
// raise none of them, whatever the values, or a correct program would be
// reported.
TEST(FpFlags, StatementsAndConversionsRaiseNoFault) {
  const float specials[] = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            9.9999995e6f,
                            9999999.5f,
                            1e-45f};
  FakeSetup setup;
  setup.input = {"1e38 3.4028234e38 1e-50 -0 2*1.5 7 , /\n"};
  FakeRun run = run_by_flags(
      [&] {
        lio_write_begin();
        for (float f : specials) {
          lio_write_real4(f);
          lio_write_real4(-f);
        }
        lio_write_int4(INT32_MIN);
        lio_write_end();
        float r[8];
        lio_read_begin();
        for (float& v : r) lio_read_real4(&v);
        lio_read_end();
        char text[32];
        for (uint64_t step = 0; step < 0x100000000u; step += 0x00f0f0f1u) {
          const auto bits = static_cast<uint32_t>(step);
          // Infinities and not-a-numbers do not come back from their texts
          // (and classifying them by comparison would raise a flag itself).
          if ((bits & 0x7f800000u) == 0x7f800000u) continue;
          float f;
          static_assert(sizeof f == sizeof bits);
          std::memcpy(&f, &bits, sizeof f);
          int n = lio::edit_real(f, text);
          lio::RealResult back = lio::scan_real(text, n);
          EXPECT_EQ(back.error, 0) << std::string(text, static_cast<size_t>(n));
        }
        EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW),
                  0);
        line("done");
      },
      setup);
  EXPECT_EQ(run.err, "");
  EXPECT_FALSE(run.exited);
  EXPECT_NE(run.out.find("done"), std::string::npos);
}

}  // namespace
