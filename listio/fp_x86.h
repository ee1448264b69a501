// The x86 floating-point units as the fault handlers of every x86 system see
// them: the x87 unit (long double arithmetic everywhere, and all arithmetic
// of a 32-bit build without SSE) and the SSE unit's MXCSR.
//
// The x87 unit takes an unmasked exception late: the instruction that
// raises it only marks it pending, and the unit's next waiting instruction
// takes it. A pending exception therefore has to be made to happen where a
// fault must show, and a handler that runs on the unit as the fault left it
// (Windows' vectored handler) has to clear it before anything touches the
// unit again, or it is taken once more. A POSIX signal handler starts on a
// unit in its initial state, the faulting one kept aside in the signal frame.
#ifndef LISTIO_FP_X86_H
#define LISTIO_FP_X86_H

#include "platform.h"

namespace lio::x86 {

// The flag bits of the three trapped faults, the same in the x87 status
// word, the x87 control word's masks and MXCSR's flags; MXCSR's masks are the
// flags shifted up by seven.
inline constexpr unsigned kInvalid = 0x01;
inline constexpr unsigned kDivide = 0x04;
inline constexpr unsigned kOverflow = 0x08;
inline constexpr unsigned kMxcsrMaskShift = 7;

inline unsigned raised_of_bits(unsigned bits) {
  return ((bits & kInvalid) != 0 ? kFpInvalidRaised : 0u) |
         ((bits & kDivide) != 0 ? kFpDivideRaised : 0u) |
         ((bits & kOverflow) != 0 ? kFpOverflowRaised : 0u);
}

// The floating-point state a system saves when a trap is taken.
struct SavedState {
  unsigned x87_status;
  unsigned x87_control;
  unsigned mxcsr;  // 0 where the system saved no SSE state
};

// The faults a trap was taken for: the flags that are up and not masked. An
// x87 exception still pending is older than anything the SSE unit did after
// it, so it is the one named.
inline unsigned trapped_faults(const SavedState& saved) {
  unsigned x87 = raised_of_bits(saved.x87_status & ~saved.x87_control);
  if (x87 != 0) return x87;
  return raised_of_bits(saved.mxcsr & ~(saved.mxcsr >> kMxcsrMaskShift));
}

// Clears the x87 flags, a pending exception among them, without waiting
// for it.
inline void x87_clear() { __asm__ volatile("fnclex"); }

// The x87 control word: its low bits mask the exceptions (the flag bits
// above), bits 8-9 the precision of the significand.
inline unsigned short x87_control() {
  unsigned short control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  return control;
}

inline void set_x87_control(unsigned short control) {
  __asm__ volatile("fldcw %0" : : "m"(control));
}

// Bits 8-9 = 10b select a 53-bit significand, so that x87 arithmetic rounds
// as double arithmetic does.
inline void x87_set_double_precision() {
  set_x87_control(
      static_cast<unsigned short>((x87_control() & ~0x300u) | 0x200u));
}

// Unmasks the three trapped faults in the x87 unit.
inline void x87_unmask_faults() {
  set_x87_control(static_cast<unsigned short>(
      x87_control() & ~(kInvalid | kDivide | kOverflow)));
}

inline unsigned x87_status() {
  unsigned short status;
  __asm__ volatile("fnstsw %0" : "=am"(status));
  return status;
}

// MXCSR; 0 in a build without SSE, whose arithmetic is all the x87 unit's.
inline unsigned mxcsr() {
#ifdef __SSE__
  unsigned csr;
  __asm__ volatile("stmxcsr %0" : "=m"(csr));
  return csr;
#else
  return 0;
#endif
}

// The flags of the three faults in both units, SSE (float and double
// arithmetic) and x87 (long double, and all arithmetic of a build without
// SSE).
inline unsigned raised_faults() {
  return raised_of_bits(mxcsr() | x87_status());
}

}  // namespace lio::x86

#endif
