// Editing a single-precision value with 7 significant digits.
//
// The rule is defined on the value's exact decimal expansion: cut it to 17
// significant digits, rounding half up on the 18th, then round that string
// half up to 7 digits on its 8th. Everything here is integer arithmetic on
// the value's bits, so it is exact and cannot raise a floating-point trap.
//
// The work is one scaling: n = floor(value * 10^q), with q chosen so that n
// has 18 or 19 digits, computed by fixed-point multiplication with a 128-bit
// power of ten (a 64 x 128-bit product and a shift). The two roundings
// together are then one division of n by a constant.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>

#include "convert.h"
#include "edit_text.h"
#include "wide.h"

namespace lio {
namespace {

// The value is taken apart through its bit pattern: the IEEE binary32
// layout, in the byte order of a 32-bit integer.
static_assert(std::numeric_limits<float>::is_iec559);
static_assert(std::bit_cast<uint32_t>(1.0f) == 0x3F800000u);

constexpr uint64_t kPow10_10 = 10000000000ull;
constexpr uint64_t kPow10_18 = 1000000000000000000ull;

// 10^q for the scales a float needs, as T * 2^shift * multiplier with T a
// 128-bit value in [2^127, 2^128), rounded up where it is not exact.
//
// q runs from -21 (values near 3.4e38 scaled down to 18 digits) to 62 (the
// smallest subnormal, 1.4e-45, scaled up).
// - 0 <= q <= 55: T is 5^q shifted left, so the entry is exact.
// - q > 55: 5^q no longer fits. The entry keeps 10^55's T, adds q - 55 to
//   its shift and has multiplier 5^(q-55) (at most 5^7), which is applied to
//   the float's 24-bit significand first; still exact.
// - q < 0: T is 2^s / 5^-q rounded up. The product with a significand m
//   then exceeds the exact m * 2^e * 10^q by less than m * 2^(e + shift)
//   <= 5^q, while a value m * 2^e / 10^-q that is not an integer lies at
//   least 5^q below the next one; so its floor is still exact. The bound
//   holds for every binary exponent up to 103 - q, which covers the largest
//   float's 104.
struct Pow10 {
  wide::U128 mantissa;
  int shift;
  uint32_t multiplier;
};

constexpr int kMinQ = -21;
constexpr int kMaxQ = 62;
constexpr int kMaxExactQ = 55;

constexpr auto make_pow10_ceil_table() {
  constexpr auto mantissas = wide::make_pow10_mantissas<kMinQ, kMaxExactQ>();
  static_assert(mantissas.complete);
  static_assert(mantissas[kMaxExactQ].exact);
  struct Table {
    Pow10 entry[kMaxQ - kMinQ + 1];
  } table{};
  for (int q = kMinQ; q <= kMaxQ; ++q) {
    const int exact_q = q < kMaxExactQ ? q : kMaxExactQ;
    const wide::Pow10Mantissa& source = mantissas[exact_q];
    Pow10& entry = table.entry[q - kMinQ];
    entry.mantissa = source.rounded_up();
    entry.shift = source.exponent + (q - exact_q);
    entry.multiplier = 1;
    for (int i = exact_q; i < q; ++i) entry.multiplier *= 5;
  }
  return table;
}

constexpr auto kPow10Ceil = make_pow10_ceil_table();

// Rounding up never carried a mantissa out of its 128 bits.
constexpr bool mantissas_normalised() {
  for (const Pow10& pow10 : kPow10Ceil.entry) {
    if (pow10.mantissa.high >> 63 != 1) return false;
  }
  return true;
}
static_assert(mantissas_normalised());

// The scaling for each binary exponent L, the value being m * 2^(L - 23)
// with m normalised to 24 bits: P is then floor(L * log10 2) + 1 or one
// more, and scaling by 10^(18 - that estimate) gives 18 or 19 digits. One
// lookup gives the estimate and the whole scaling, so nothing on the way to
// the product depends on more than the exponent bits.
struct BinadeScaling {
  uint64_t high;
  uint64_t low;
  uint32_t multiplier;
  int8_t shift;  // of the product's upper part; see scaled_floor
  int8_t p_estimate;
};

constexpr int kMinBinaryExponent = -149;
constexpr int kMaxBinaryExponent = 127;

constexpr auto make_scale_table() {
  struct Table {
    BinadeScaling entry[kMaxBinaryExponent - kMinBinaryExponent + 1];
  } table{};
  for (int l = kMinBinaryExponent; l <= kMaxBinaryExponent; ++l) {
    // floor(l * log10 2), exact for |l| < 1650.
    const int p_estimate = ((l * 78913) >> 18) + 1;
    const Pow10& pow10 = kPow10Ceil.entry[18 - p_estimate - kMinQ];
    BinadeScaling& scale = table.entry[l - kMinBinaryExponent];
    scale.high = pow10.mantissa.high;
    scale.low = pow10.mantissa.low;
    scale.multiplier = pow10.multiplier;
    scale.shift = static_cast<int8_t>(-(l - 23 + pow10.shift) - 64);
    scale.p_estimate = static_cast<int8_t>(p_estimate);
  }
  return table;
}

constexpr auto kScales = make_scale_table();

// The product m * T is at least 2^127 (T is) and the result below 2^61, so
// the product's shift is more than 64 and only its part above 2^64 matters;
// that part is below 2^107 and the result at least 2^56, so what is left of
// the shift is at most 51 (within what wide::shift_right takes).
constexpr bool shifts_in_range() {
  for (const BinadeScaling& scale : kScales.entry) {
    if (scale.shift < 0 || scale.shift > 51) return false;
  }
  return true;
}
static_assert(shifts_in_range());

// floor(m * 2^(l - 23) * 10^(18 - estimate of P)), for a 24-bit m: 18 or
// 19 digits.
constexpr uint64_t scaled_floor(uint32_t m, const BinadeScaling& scale) {
  uint64_t factor = m;
  if (scale.multiplier != 1) factor *= scale.multiplier;  // below 1e-37
  const wide::U128 upper = wide::mul_64x64(factor, scale.high) +
                           wide::mul_64x64(factor, scale.low).high;
  return wide::shift_right(upper, scale.shift).low;
}

// The 17-digit rounding never carries into a new leading digit, so it never
// changes P: that would take an 18-digit n of 10^18 - 5 or more, a value
// within 5 * 10^-18 of its own size below a power of ten, and no float lies
// that close below one (a 19-digit n is below 2^61, far from 10^19). For
// each binary exponent n grows with m, so the least m that reaches
// 10^18 - 5 settles it: it must give 19 digits.
constexpr bool no_carry_into_a_new_digit() {
  for (const BinadeScaling& scale : kScales.entry) {
    uint32_t low = uint32_t{1} << 23, high = uint32_t{1} << 24;
    while (low < high) {  // the least m in [low, high) that reaches it
      const uint32_t middle = low + (high - low) / 2;
      if (scaled_floor(middle, scale) >= kPow10_18 - 5) {
        high = middle;
      } else {
        low = middle + 1;
      }
    }
    if (low < uint32_t{1} << 24 && scaled_floor(low, scale) < kPow10_18) {
      return false;
    }
  }
  return true;
}
static_assert(no_carry_into_a_new_digit());

}  // namespace

int edit_real(float value, char* out) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xffu;
  const uint32_t fraction = bits & 0x7fffffu;
  if (biased == 0xffu) {
    return edit_text::edit_marker({(bits >> 31) != 0, fraction, 0x400000u},
                                  kRealMarkerLength, out);
  }
  if (biased == 0 && fraction == 0) {
    std::copy_n("0.000000E+00", 12, out);
    return 12;
  }

  // The significand normalised to 24 bits and the binary exponent L, the
  // value being m * 2^(L - 23).
  uint32_t m;
  int binary_exponent;
  if (biased != 0) {
    m = fraction | 0x800000u;
    binary_exponent = static_cast<int>(biased) - 127;
  } else {
    const int shift = std::countl_zero(fraction) - 8;
    m = fraction << shift;
    binary_exponent = -126 - shift;
  }

  // P is the decimal exponent: value = 0.d1d2... * 10^P.
  const BinadeScaling& scale =
      kScales.entry[binary_exponent - kMinBinaryExponent];
  const uint64_t n = scaled_floor(m, scale);
  int p = scale.p_estimate;

  // Both roundings in one division. Let c be the 18-digit cut: n itself, or
  // floor(n / 10) when n has 19 digits. The 17 digits are
  // floor((c + 5) / 10) and the 7 digits floor((that + 5 * 10^9) / 10^10),
  // half up on the 8th of the 17. As floor((floor(a / u) + b) / v) is
  // floor((a + b * u) / (u * v)) for whole numbers, the 7 digits are
  // floor((n + 5 * 10^j + 5 * 10^(10 + j)) / 10^(11 + j)), with j = 1 for
  // 19 digits, else 0.
  const bool nineteen = n >= kPow10_18;
  p += nineteen ? 1 : 0;
  const uint64_t from18 = (n + 5 + 5 * kPow10_10) / (10 * kPow10_10);
  const uint64_t from19 = (n + 50 + 50 * kPow10_10) / (100 * kPow10_10);
  uint32_t s = static_cast<uint32_t>(nineteen ? from19 : from18);

  // The form goes by P after the 17-digit rounding, which never changes it
  // (see no_carry_into_a_new_digit).
  const bool fixed = p >= 1 && p <= 7;

  // The 7-digit rounding can carry to 10^7: P rises by one.
  if (s == 10000000u) {
    s = 1000000u;
    ++p;
  }

  // The seven digits. They are written straight to their places in the
  // text: assembling them in a buffer and copying it out would read back
  // bytes just stored one or two at a time, which stalls the processor.
  const uint32_t top = s / 10000;  // 100 to 999
  const uint32_t bottom = s % 10000;
  const char* pair1 = edit_text::pair_of(top % 100);
  const char* pair2 = edit_text::pair_of(bottom / 100);
  const char* pair3 = edit_text::pair_of(bottom % 100);
  const char digits[7] = {static_cast<char>('0' + top / 100),
                          pair1[0],
                          pair1[1],
                          pair2[0],
                          pair2[1],
                          pair3[0],
                          pair3[1]};

  out[0] = '-';
  const int sign_length = static_cast<int>(bits >> 31);
  char* text = out + sign_length;
  if (fixed) {
    // P digits, the point, then the rest of the seven and zeros up to 6
    // places. A float in fixed form never carries to P = 8 (the largest
    // float below each power of ten up to 10^7 rounds to seven nines), so
    // the text, at most 14 characters and a sign, fits kRealTextMax.
    std::memset(text + 7, '0', 7);
    for (int i = 0; i < 7; ++i) text[i < p ? i : i + 1] = digits[i];
    text[p] = '.';
    return sign_length + p + 7;
  }
  text[0] = digits[0];
  text[1] = '.';
  std::memcpy(text + 2, pair1, 2);
  std::memcpy(text + 4, pair2, 2);
  std::memcpy(text + 6, pair3, 2);
  text[8] = 'E';
  const int exponent = p - 1;
  text[9] = exponent < 0 ? '-' : '+';
  edit_text::put_pair(
      static_cast<uint32_t>(exponent < 0 ? -exponent : exponent), text + 10);
  return sign_length + 12;
}

}  // namespace lio
