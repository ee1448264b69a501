// Editing a double as the shortest decimal that reads back as the same
// double, and among equally short ones the nearest to it.
//
// The digits come from the Schubfach method (Raffaello Giulietti, "The
// Schubfach way to render doubles", 2020). A finite v = c * 2^q reads back
// from every decimal in its rounding interval R, from halfway to the double
// below to halfway to the one above (both ends included when c is even,
// since ties go to even). With k = floor(log10 of R's width), R holds at
// least one multiple of 10^k and at most one of 10^(k+1). The method scales
// v and R's ends by 10^-k and picks: the multiple of 10^(k+1) in R if there
// is one, else the one multiple of 10^k next to v in R, else the nearer of
// the two (ties to even). The scaled values are below 2^59, and each is one
// 64 x 128-bit product with a 128-bit power of ten rounded up, the product
// rounded to odd. Bound: the paper proves that with 128 bits this rounding
// to odd keeps every comparison above exact, for every double; the digits
// are then at most 17. The result is checked against an independent
// reference on millions of values, every power of two and the boundaries.
//
// Everything is integer arithmetic on the value's bits: exact, the same on
// every target, and unable to raise a floating-point trap.
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "convert.h"
#include "edit_text.h"
#include "wide.h"

namespace lio {
namespace {

using wide::U128;

// The value is taken apart through its bit pattern: the IEEE binary64
// layout, in the byte order of a 64-bit integer.
static_assert(std::numeric_limits<double>::is_iec559);
static_assert(std::bit_cast<uint64_t>(1.0) == 0x3FF0000000000000u);

constexpr uint64_t kHiddenBit = uint64_t{1} << 52;
constexpr uint64_t kFractionMask = kHiddenBit - 1;
// The exponent q of the unit 2^q of a double's significand c.
constexpr int kMinUnitExponent = -1074;
constexpr int kMaxUnitExponent = 971;

// floor(log10(2^q)) and floor(log10(3/4 * 2^q)) by fixed-point
// multiplication with log10 2 and log10 3/4 scaled by 2^22; checked over the
// whole range of q below.
constexpr int floor_log10_pow2(int q) { return (q * 1262611) >> 22; }
constexpr int floor_log10_three_quarters_pow2(int q) {
  return (q * 1262611 - 524031) >> 22;
}

// The powers of ten 10^-k that scale the values.
constexpr int kMinPow10 = -floor_log10_pow2(kMaxUnitExponent);
constexpr int kMaxPow10 = -floor_log10_three_quarters_pow2(kMinUnitExponent);

// 10^j = (g - f) * 2^(floor_log2 - 127) with 0 < f <= 1 and g in
// (2^127, 2^128]: the leading 128 bits plus one, so g is above the power
// even where the 128 bits are exact.
struct Pow10Up {
  U128 g;
  int floor_log2;
};

struct Pow10UpTable {
  Pow10Up entry[kMaxPow10 - kMinPow10 + 1];
  bool fits;  // no g reached 2^128

  constexpr const Pow10Up& operator[](int j) const {
    return entry[j - kMinPow10];
  }
};

constexpr Pow10UpTable make_pow10_up_table() {
  constexpr auto mantissas = wide::make_pow10_mantissas<kMinPow10, kMaxPow10>();
  static_assert(mantissas.complete);
  Pow10UpTable table{};
  table.fits = true;
  for (int j = kMinPow10; j <= kMaxPow10; ++j) {
    const wide::Pow10Mantissa& source = mantissas[j];
    if (source.mantissa == U128{~uint64_t{0}, ~uint64_t{0}}) table.fits = false;
    table.entry[j - kMinPow10] = {source.mantissa + 1, source.exponent + 127};
  }
  return table;
}

constexpr Pow10UpTable kPow10Up = make_pow10_up_table();
static_assert(kPow10Up.fits);

// Whether 10^j <= y * 2^e, for y in [2^127, 2^128), from 10^j's truncated
// 128-bit mantissa.
constexpr bool pow10_at_most(const wide::Pow10Mantissa& pow10, U128 y, int e) {
  if (pow10.exponent != e) return pow10.exponent < e;
  return pow10.mantissa < y || (pow10.mantissa == y && pow10.exact);
}

// For every q: k is the floor of the logarithm (10^k <= x < 10^(k+1), for x
// = 2^q and 3/4 * 2^q), and the shift h of the scaled significands is 1 to
// 4, so that (4c + 2) << h stays below 2^59.
constexpr bool scaling_checked() {
  constexpr int kLow = -floor_log10_pow2(-kMinUnitExponent) - 2;
  constexpr int kHigh = floor_log10_pow2(kMaxUnitExponent) + 2;
  constexpr auto pow10 = wide::make_pow10_mantissas<kLow, kHigh>();
  const U128 one{uint64_t{1} << 63, 0};             // 2^127
  const U128 three_quarters{uint64_t{3} << 62, 0};  // 3 * 2^126
  for (int q = kMinUnitExponent; q <= kMaxUnitExponent; ++q) {
    const int k = floor_log10_pow2(q);
    const int k34 = floor_log10_three_quarters_pow2(q);
    if (!pow10_at_most(pow10[k], one, q - 127) ||
        pow10_at_most(pow10[k + 1], one, q - 127) ||
        !pow10_at_most(pow10[k34], three_quarters, q - 128) ||
        pow10_at_most(pow10[k34 + 1], three_quarters, q - 128)) {
      return false;
    }
    for (const int scale : {k, k34}) {
      const int h = q + kPow10Up[-scale].floor_log2 + 1;
      if (h < 1 || h > 4) return false;
    }
  }
  return true;
}
static_assert(scaling_checked());

// The scaled value x = g * cp / 2^128 rounded to odd: floor(x), with its
// lowest bit set when x is not a whole number. g exceeds the exact power by
// at most one unit, which adds less than cp / 2^128 < 2^-64 to x: a whole x
// leaves the middle word of the product zero, and the paper shows that any
// other x sets it.
uint64_t round_to_odd(U128 g, uint64_t cp) {
  const U128 low = wide::mul_64x64(g.low, cp);
  const U128 high = wide::mul_64x64(g.high, cp);
  const uint64_t middle = high.low + low.high;
  const uint64_t top = high.high + (middle < low.high ? 1 : 0);
  return top | (middle != 0 ? 1 : 0);
}

// A decimal digits * 10^exponent.
struct Decimal {
  uint64_t digits;
  int exponent;
};

// A finite positive double as c * 2^q.
struct Binary {
  uint64_t c;
  int q;
};

// The shortest decimal in the rounding interval of c * 2^q; nearest to it
// among the shortest. The lower end is nearer, at a quarter unit, when c is
// the least significand of a binade above the first.
Decimal shortest_in_interval(Binary value, bool lower_nearer) {
  const uint64_t c = value.c;
  const int q = value.q;
  const int k =
      lower_nearer ? floor_log10_three_quarters_pow2(q) : floor_log10_pow2(q);
  const Pow10Up& pow10 = kPow10Up[-k];
  const int h = q + pow10.floor_log2 + 1;
  // Four times c and the interval's ends, times 2^q * 10^-k.
  const uint64_t vb = round_to_odd(pow10.g, (4 * c) << h);
  const uint64_t vbl =
      round_to_odd(pow10.g, (4 * c - (lower_nearer ? 1 : 2)) << h);
  const uint64_t vbr = round_to_odd(pow10.g, (4 * c + 2) << h);
  // Ends outside the interval when c is odd; rounded to odd, an inexact end
  // is never equal to a multiple of four.
  const uint64_t odd = c & 1;
  const uint64_t lower = vbl + odd;
  const uint64_t upper = vbr - odd;

  const uint64_t s = vb / 4;  // floor(v * 10^-k)
  if (s >= 10) {
    // The multiples of 10^(k+1) on either side of v; at most one is in R.
    const uint64_t sp = s / 10;
    const bool below_inside = lower <= 40 * sp;
    const bool above_inside = 40 * sp + 40 <= upper;
    if (below_inside != above_inside) {
      return {sp + (above_inside ? 1 : 0), k + 1};
    }
  }
  const bool below_inside = lower <= 4 * s;
  const bool above_inside = 4 * s + 4 <= upper;
  if (below_inside != above_inside) return {s + (above_inside ? 1 : 0), k};
  // Both in R: the nearer to v, an even one on a tie.
  const uint64_t middle = 4 * s + 2;
  const bool up = vb > middle || (vb == middle && (s & 1) != 0);
  return {s + (up ? 1 : 0), k};
}

// The shortest decimal for a finite nonzero value's exponent field and
// fraction.
Decimal shortest_decimal(uint64_t biased, uint64_t fraction) {
  if (biased == 0)
    return shortest_in_interval({fraction, kMinUnitExponent}, false);
  const uint64_t c = fraction | kHiddenBit;
  const int q = static_cast<int>(biased) - 1075;
  // A whole number below 2^53 is its own shortest decimal: its interval is
  // at most 1 wide, so no other number with as few digits lies in it.
  if (q <= 0 && q > -53 && (c & ((uint64_t{1} << -q) - 1)) == 0) {
    return {c >> -q, 0};
  }
  return shortest_in_interval({c, q}, fraction == 0 && biased > 1);
}

constexpr const uint64_t (&kPow10)[20] = wide::kPow10Words.entry;

Decimal without_trailing_zeros(Decimal d) {
  if (d.digits % 10 != 0) return d;  // the usual case
  for (const int n : {16, 8, 4, 2, 1}) {
    if (d.digits % kPow10[n] == 0) {
      d.digits /= kPow10[n];
      d.exponent += n;
    }
  }
  return d;
}

// The number of decimal digits of d, 0 < d < 10^18: from its bit length,
// with log10 2 < 1233 / 2^12, then one comparison.
int digit_count(uint64_t d) {
  const int estimate = (static_cast<int>(std::bit_width(d)) * 1233) >> 12;
  return estimate + (d >= kPow10[estimate] ? 1 : 0);
}

// Eight digits of v < 10^8, leading zeros included, computed in the lanes
// of one word (SIMD within a register): two 4-digit halves in 32-bit lanes,
// four 2-digit quarters in 16-bit lanes, eight digits in bytes, each split
// by a multiplication that stays within its lane (x / 100 as x * 10486 >>
// 20 for x < 10^4, x / 10 as x * 103 >> 10 for x < 100). The first digit
// ends in the lowest byte, the first in memory on a little-endian machine.
void put_eight(uint32_t v, char* out) {
  uint64_t x = v / 10000 | uint64_t{v % 10000} << 32;
  uint64_t high = (x * 10486 >> 20) & 0x0000007F0000007Fu;
  x = high | (x - high * 100) << 16;
  high = (x * 103 >> 10) & 0x000F000F000F000Fu;
  x = (high | (x - high * 10) << 8) | 0x3030303030303030u;
  if constexpr (std::endian::native == std::endian::big) {
    x = wide::byte_swap(x);
  }
  std::memcpy(out, &x, sizeof x);
}

// The text is assembled in a buffer with copies of fixed sizes, which
// compile to a few register moves where copies of the digits' own lengths
// would be calls, and then copied whole to the caller's kReal8TextMax
// bytes.
constexpr int kDigitsMax = 17;  // digits of a shortest decimal, d < 10^17
constexpr size_t kPiece = 16;   // digits moved at once: all but the first

// The text of the decimal, its sign first when `negative`, into out.
int lay_out(Decimal d, bool negative, char* out) {
  // The 17 digits of d, leading zeros included, then zeros: the n digits
  // of d start at `digits` and are followed by at least 32 zeros.
  char buffer[kDigitsMax + 32];
  buffer[0] = static_cast<char>('0' + d.digits / 10000000000000000u);
  put_eight(static_cast<uint32_t>(d.digits / 100000000 % 100000000),
            buffer + 1);
  put_eight(static_cast<uint32_t>(d.digits % 100000000), buffer + 9);
  std::memset(buffer + kDigitsMax, '0', 32);
  const int n = digit_count(d.digits);
  const char* const digits = buffer + kDigitsMax - n;
  const int e = d.exponent + n - 1;  // the first digit's power of ten

  char text[64];
  text[0] = '-';
  char* const body = text + (negative ? 1 : 0);
  int length;
  if (e >= 0 && e < 16) {
    // The digits up to the point (zeros past the last), the point, and the
    // rest or a zero.
    std::memcpy(body, digits, kPiece);
    body[e + 1] = '.';
    std::memcpy(body + e + 2, digits + e + 1, kPiece);
    length = (n > e + 1 ? n : e + 2) + 1;
  } else if (e < 0 && e >= -4) {
    // "0.", -e - 1 zeros, the digits.
    std::memcpy(body, "0.000", 5);
    std::memcpy(body + 1 - e, digits, kPiece + 1);
    length = 1 - e + n;
  } else {
    // The first digit, the point, the rest or a zero, the exponent.
    body[0] = digits[0];
    body[1] = '.';
    std::memcpy(body + 2, digits + 1, kPiece);
    length = n > 1 ? n + 1 : 3;
    body[length] = 'E';
    body[length + 1] = e < 0 ? '-' : '+';
    auto magnitude = static_cast<uint32_t>(e < 0 ? -e : e);
    length += 2;
    if (magnitude >= 100) {
      body[length++] = static_cast<char>('0' + magnitude / 100);
      magnitude %= 100;
    }
    edit_text::put_pair(magnitude, body + length);
    length += 2;
  }
  std::memcpy(out, text, kReal8TextMax);
  return length + (negative ? 1 : 0);
}

}  // namespace

int edit_real8(double value, char* out) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const uint64_t biased = (bits >> 52) & 0x7ff;
  const uint64_t fraction = bits & kFractionMask;
  if (biased == 0x7ff) {
    return edit_text::edit_marker({negative, fraction, uint64_t{1} << 51},
                                  kReal8MarkerLength, out);
  }
  if (biased == 0 && fraction == 0) {
    out[0] = '-';
    char* const text = out + (negative ? 1 : 0);
    text[0] = '0';
    text[1] = '.';
    text[2] = '0';
    return negative ? 4 : 3;
  }
  return lay_out(without_trailing_zeros(shortest_decimal(biased, fraction)),
                 negative, out);
}

}  // namespace lio
