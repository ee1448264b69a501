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
inline constexpr int kInt8Field = 20;   // field of a written 64-bit integer
inline constexpr int kReal8Field = 24;  // field of a written double

// Longest text of an edited integer ("-2147483648", "-9223372036854775808")
// and real.
inline constexpr int kIntTextMax = 11;
inline constexpr int kRealTextMax = 15;
inline constexpr int kInt8TextMax = 20;
inline constexpr int kReal8TextMax = 24;  // longest edited double text

// An infinity's or a not-a-number's marker text ("1#INF", "1#IND",
// "1#QNAN") is filled with '.' to two characters less than its field, so
// that a separator blank and one more are always left before it.
inline constexpr int kRealMarkerLength = kRealField - 2;
inline constexpr int kReal8MarkerLength = kReal8Field - 2;

// Edits `value` as a decimal integer into `out` (at least kIntTextMax bytes).
// Returns the length, 1 to 11.
int edit_int(int32_t value, char* out);

// The same for a 64-bit integer, into at least kInt8TextMax bytes; 1 to 20.
int edit_int8(int64_t value, char* out);

// Edits `value` into `out` (at least kRealTextMax bytes) with 7 significant
// digits: fixed form (6 digits after the point) for 1 <= |value| < 1e7,
// exponent form otherwise. Returns the length. Infinities and quiet
// not-a-numbers give their kRealMarkerLength-character marker texts; a
// signalling not-a-number is shown as the quiet one it becomes when widened.
int edit_real(float value, char* out);

// Edits `value` into `out` (at least kReal8TextMax bytes): the shortest
// decimal that reads back as the same double, and among equally short ones
// the nearest to the value (ties to an even last digit). Fixed form when
// 1e-4 <= |value| < 1e16, with a point and at least one digit after it
// ("2.0", "0.1", "123456.789", "0.0001"); exponent form otherwise, one
// digit, the point, at least one more digit, 'E', the exponent's sign and
// two or, where needed, three exponent digits ("1.0E+16", "1.5E-05",
// "1.7976931348623157E+308", "5.0E-324"). Zero is "0.0", negative zero
// "-0.0". Returns the length, at most kReal8TextMax. Infinities and
// not-a-numbers give their marker texts (the real item's markers, filled
// with '.' to kReal8MarkerLength characters, no sign); a signalling
// not-a-number is shown as the quiet one it would become.
int edit_real8(double value, char* out);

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

struct Real8Result {
  double value;
  // kNoReport, LIO_F6102_REAL_INDEFINITE (rounds to infinity) or
  // LIO_F6103_INVALID_REAL
  lio_report_id error;
};

// Converts a real value text (the grammar of scan_real) to the nearest
// double, correctly rounded (ties to even), however many digits it has.
// Values below the range give subnormals or zero; "-0" gives negative zero.
Real8Result scan_real8(const char* text, int length);

}  // namespace lio

#endif
