// Pure conversions between values and their texts: no global state, no I/O,
// no allocation, and no floating-point operation that can raise a trapped
// exception. The statements build on these; tests and benchmarks call them
// directly.
#ifndef LISTIO_CONVERT_H
#define LISTIO_CONVERT_H

#include <cstdint>

#include "listio.h"

namespace lio {

// Field widths of the numeric items.
inline constexpr int kIntField = 11;
inline constexpr int kRealField = 15;
inline constexpr int kInt8Field = 20;

// Longest text of an edited integer ("-2147483648", "-9223372036854775808")
// and real.
inline constexpr int kIntTextMax = 11;
inline constexpr int kRealTextMax = 15;
inline constexpr int kInt8TextMax = 20;

// Edits `value` as a decimal integer into `out` (at least kIntTextMax bytes).
// Returns the length, 1 to 11.
int edit_int(int32_t value, char* out);

// The same for a 64-bit integer, into at least kInt8TextMax bytes; 1 to 20.
int edit_int8(int64_t value, char* out);

// Edits `value` into `out` (at least kRealTextMax bytes) with 7 significant
// digits: fixed form (6 digits after the point) for 1 <= |value| < 1e7,
// exponent form otherwise. Returns the length. Infinities and quiet
// not-a-numbers give their 13-character marker texts; a signalling
// not-a-number is shown as the quiet one it becomes when widened.
int edit_real(float value, char* out);

// What a scanner returns when the text gave a value: no report. Every report
// of the catalogue in listio.h is above zero.
inline constexpr lio_report_id kNoReport{};

struct IntResult {
  int32_t value;
  // kNoReport, LIO_F6100_INTEGER_OVERFLOW, LIO_F6101_INVALID_INTEGER,
  // LIO_F6302_MULTIPLE_RADIX or LIO_F6303_ILLEGAL_RADIX
  lio_report_id error;
};

// Converts an integer value text (decimal, or radix form "r#digits") to a
// 32-bit value.
IntResult scan_int(const char* text, int length);

struct Int8Result {
  int64_t value;
  lio_report_id error;  // as IntResult's
};

// The same for a 64-bit variable: its range, and a radix form is a bit
// pattern of 64 bits. The radix itself is read as for a 32-bit one.
Int8Result scan_int8(const char* text, int length);

struct RealResult {
  float value;
  // kNoReport, LIO_F6102_REAL_INDEFINITE, LIO_F6103_INVALID_REAL or
  // LIO_F6104_REAL_OVERFLOW
  lio_report_id error;
};

// Converts a real value text to single precision: the decimal cut to 24
// significant digits (the 24th rounded half up on the 25th), rounded to the
// nearest double, then to the nearest single (both ties to even).
RealResult scan_real(const char* text, int length);

}  // namespace lio

#endif
