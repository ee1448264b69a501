// A program whose one arithmetic trap meets two conditions at once, for the
// whole-process test of how the fault handler names such a trap. The case
// comes from LIO_TWO_CONDITIONS:
//
//   packed        one SSE packed division whose lanes are 0/0 and 1/0, which
//                 raises invalid and divide by zero in the same instruction;
//   x87_then_sse  an x87 overflow left pending by a store, then an SSE 0/0,
//                 which traps at once, while the x87 fault still waits for
//                 the unit's next waiting instruction.
//
// The signal's or exception's own code names one condition only, and not
// the one to report: the handler has to read the flags from the state saved
// when the trap was taken. Both constructs are written in assembly, so that
// no compiler splits the packed division or puts an x87 instruction that
// would take the pending fault between the two. A build whose arithmetic is
// the x87 unit's still has the SSE unit, and the library unmasks it too.
#include <cstdlib>
#include <cstring>

#include "listio.hpp"

namespace {

#if defined(__i386__) || defined(__x86_64__)
alignas(16) double g_dividends[2] = {0.0, 1.0};
alignas(16) double g_divisors[2] = {0.0, 0.0};
alignas(16) double g_quotients[2];
double g_huge = 1e300;  // beyond any float
double g_zero = 0.0;
float g_single;
double g_quotient;

[[gnu::target("sse2")]] void packed_division() {
  __asm__ volatile(
      "movupd %1, %%xmm0\n\t"
      "movupd %2, %%xmm1\n\t"
      "divpd %%xmm1, %%xmm0\n\t"
      "movupd %%xmm0, %0"
      : "=m"(g_quotients)
      : "m"(g_dividends), "m"(g_divisors)
      : "xmm0", "xmm1");
}

[[gnu::target("sse2")]] void x87_overflow_then_sse_invalid() {
  __asm__ volatile(
      "fldl %2\n\t"
      "fstps %0\n\t"
      "movsd %3, %%xmm0\n\t"
      "divsd %3, %%xmm0\n\t"
      "movsd %%xmm0, %1"
      : "=m"(g_single), "=m"(g_quotient)
      : "m"(g_huge), "m"(g_zero)
      : "xmm0");
}
#endif

void two_conditions(const char* which) {
#if defined(__i386__) || defined(__x86_64__)
  if (std::strcmp(which, "packed") == 0) {
    packed_division();
  } else if (std::strcmp(which, "x87_then_sse") == 0) {
    x87_overflow_then_sse_invalid();
  }
#else
  (void)which;
#endif
}

}  // namespace

int lio_main(void) {
  lio::write("first");
  const char* which = std::getenv("LIO_TWO_CONDITIONS");
  if (which != nullptr) two_conditions(which);
  lio::write("after");
  return 0;
}
