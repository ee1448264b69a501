// Real value texts. For a single, the decimal is cut to 24 significant
// digits, rounded to the nearest double and then to the nearest single. For
// a double, the whole decimal, however long, is rounded once to the nearest
// double.
//
// In two stages: the first, shared by both, checks the text's form and
// finds its digits, taking the value of up to 19 of them on the way; the
// second computes the value, cutting longer digit strings from the runs the
// first one found, or, for a double, bracketing the value between its first
// digits and one unit more, with an exact comparison where the bracket
// straddles a midpoint between doubles.
//
// The decimal-to-double step is integer arithmetic, but for one shortcut: a
// decimal whose digits and power of ten are both exact doubles is converted
// by one double division or multiplication, which is correctly rounded where
// the compiler rounds double operations once (not on the x87 unit, whose
// precision control belongs to the caller; there the integer path does it
// all). The double-to-single step is one narrowing, which rounds to the
// single's own precision whatever that control says. The programs run with
// the invalid, divide-by-zero and overflow traps enabled, and none of these
// operations can raise one, whatever the text: the operands are finite, the
// divisor is not zero, a product stays below 2^53 * 10^22, and only doubles
// within the single range are narrowed.
#include <bit>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "convert.h"
#include "scan_real_internal.h"

namespace lio {
namespace detail {
namespace {

using wide::U128;

// Doubles are made from their bit patterns: the IEEE binary64 layout, in
// the byte order of a 64-bit integer.
static_assert(std::numeric_limits<double>::is_iec559);
static_assert(std::bit_cast<uint64_t>(1.0) == 0x3FF0000000000000u);

// ---------------------------------------------------------------------------
// Powers of ten as 128-bit binary mantissas.
//
// For kMinPow10 <= q <= kMaxPow10, kPow10Floor[q - kMinPow10] is T_q in
// [2^127, 2^128) with 10^q = (T_q + f) * 2^(floor_log2_pow10(q) - 127) for
// some 0 <= f < 1: the mantissa truncated, never rounded up. It is exact
// (f = 0) exactly when 0 <= q <= 55, the powers whose 5^q fits in 128 bits.
// The range covers every decimal that neither surely overflows nor surely
// rounds to zero: d * 10^q with 1 <= d < 2^80 is at least 10^309 above it
// and below 2^-1075 under it.

constexpr int kMinPow10 = -348;
constexpr int kMaxPow10 = 308;
constexpr int kExactPow10Max = 55;

// floor(log2(10^q)) over the table range (checked when the table is built).
constexpr int floor_log2_pow10(int q) { return (q * 217706) >> 16; }

struct Pow10Table {
  U128 entry[kMaxPow10 - kMinPow10 + 1];
  bool exponents_match;
  bool exact_where_expected;
};

constexpr Pow10Table make_pow10_floor_table() {
  constexpr auto mantissas = wide::make_pow10_mantissas<kMinPow10, kMaxPow10>();
  static_assert(mantissas.complete);
  Pow10Table table{};
  table.exponents_match = true;
  table.exact_where_expected = true;
  for (int q = kMinPow10; q <= kMaxPow10; ++q) {
    const wide::Pow10Mantissa& source = mantissas[q];
    table.entry[q - kMinPow10] = source.mantissa;
    if (source.exponent != floor_log2_pow10(q) - 127) {
      table.exponents_match = false;
    }
    if (source.exact != (q >= 0 && q <= kExactPow10Max)) {
      table.exact_where_expected = false;
    }
  }
  return table;
}

constexpr Pow10Table kPow10Floor = make_pow10_floor_table();
static_assert(kPow10Floor.exponents_match);
static_assert(kPow10Floor.exact_where_expected);
static_assert(kPow10Floor.entry[0 - kMinPow10] == U128{uint64_t{1} << 63, 0});

// Whether a double operation here rounds its result once, to double. Not
// where the compiler does double arithmetic on the x87 unit: that rounds to
// the precision control first (64 bits by default on Linux, 24 or 53 if a
// caller set them) and to double again on the store, and what the caller set
// must not change a conversion. There the integer path converts everything.
#if (FLT_EVAL_METHOD == 0 || FLT_EVAL_METHOD == 1) && \
    !(defined(_M_IX86_FP) && _M_IX86_FP < 2)
constexpr bool kDoubleOperationsRoundOnce = true;
#else
constexpr bool kDoubleOperationsRoundOnce = false;
#endif

// Powers of ten that doubles hold exactly.
constexpr double kExactDoublePow10[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// ---------------------------------------------------------------------------
// Exact comparison for the cases the approximations cannot settle: the
// decimal digits * 10^q against the midpoint (2m + 1) * 2^(e - 1) between
// two neighbouring doubles m * 2^e and (m + 1) * 2^e.

// 5^0 to 5^27, the powers of five that fit in a word.
constexpr auto make_pow5_table() {
  struct Table {
    uint64_t entry[28];
  } table{};
  table.entry[0] = 1;
  for (int i = 1; i < 28; ++i) table.entry[i] = table.entry[i - 1] * 5;
  return table;
}

constexpr auto kPow5 = make_pow5_table();
static_assert(kPow5.entry[27] == 7450580596923828125u);

// Bounds of what the comparison is handed. The single scanner hands it
// digits below 2^80 and powers of ten within the table. The double scanner
// hands it at most kExactDigits digits, with their leading digit at a power
// of ten within [kMinLeadPow10, kMaxLeadPow10] (outside that range the
// value is zero or infinity without a comparison), so the power of ten of
// their last digit, q, is at least kMinLeadPow10 - kExactDigits + 1.
//
// Why kExactDigits digits settle every comparison: a midpoint M has at most
// kMidpointDigits significant digits (checked below), so when M is at least
// a tenth of the decimal x, M is a multiple of 10^q for x's digits cut to
// kExactDigits; then the cut x_K and M compare as x and M do, except that
// x_K = M with any dropped digit nonzero means x > M. When M is below a
// tenth of x, x_K > M anyway.
constexpr int kMidpointDigits = 768;
constexpr int kExactDigits = kMidpointDigits + 1;
constexpr int kMinLeadPow10 = -326;  // 10^-325 < 2^-1075: rounds to zero
constexpr int kMaxLeadPow10 = 309;   // 10^310 > 2^1024: rounds to infinity
constexpr int kMinExactQ = kMinLeadPow10 - kExactDigits + 1;

// Upper bounds of the bit length of 5^n and 10^n: log2 5 < 2.3220 and
// log2 10 < 3.3220.
constexpr int pow5_bits(int n) { return n * 23220 / 10000 + 1; }
constexpr int pow10_bits(int n) { return n * 33220 / 10000 + 1; }
constexpr int max_of(int a, int b) { return a > b ? a : b; }

// The largest operand, before or after a shift (the comparison shifts one
// side only to the other's bit length): the digits times 5^q for q >= 0
// (below 10^(kMaxLeadPow10 + 1) for the double scanner, 2^80 * 5^308 for the
// single one), the digits alone for q < 0, or the midpoint's 2m + 1 < 2^54
// times 5^-q.
constexpr int kComparisonBits =
    max_of(max_of(pow10_bits(kMaxLeadPow10 + 1), 80 + pow5_bits(kMaxPow10)),
           max_of(pow10_bits(kExactDigits),
                  54 + pow5_bits(max_of(-kMinExactQ, -kMinPow10))));

// Non-negative integer of up to kComparisonBits bits, least significant
// word first, without leading zero words. Every operation stays within
// kWords by the bounds above; a constant evaluation of the largest cases
// below, where a write out of bounds would not compile, checks them.
class ComparisonInteger {
 public:
  static constexpr int kWords = (kComparisonBits + 63) / 64;

  constexpr explicit ComparisonInteger(U128 v) : w_{v.low, v.high} {
    n_ = v.high != 0 ? 2 : v.low != 0 ? 1 : 0;
  }

  constexpr void mul(uint64_t m) {
    uint64_t carry = 0;
    for (int i = 0; i < n_; ++i) {
      const U128 t = wide::mul_64x64(w_[i], m) + carry;
      w_[i] = t.low;
      carry = t.high;
    }
    if (carry != 0) w_[n_++] = carry;
  }

  constexpr void add(uint64_t a) {
    for (int i = 0; i < n_ && a != 0; ++i) {
      w_[i] += a;
      a = w_[i] < a ? 1 : 0;
    }
    if (a != 0) w_[n_++] = a;
  }

  constexpr void mul_pow5(int64_t e) {
    for (; e >= 27; e -= 27) mul(kPow5.entry[27]);
    if (e > 0) mul(kPow5.entry[e]);
  }

  constexpr int64_t bit_length() const {
    if (n_ == 0) return 0;
    return int64_t{n_} * 64 - std::countl_zero(w_[n_ - 1]);
  }

  // Shifts left by `bits`; the caller keeps the result within kWords.
  constexpr void shl(int64_t bits) {
    if (n_ == 0 || bits == 0) return;
    const int words = static_cast<int>(bits / 64),
              r = static_cast<int>(bits % 64);
    if (r != 0) {
      uint64_t carry = 0;
      for (int i = 0; i < n_; ++i) {
        const uint64_t next = w_[i] >> (64 - r);
        w_[i] = (w_[i] << r) | carry;
        carry = next;
      }
      if (carry != 0) w_[n_++] = carry;
    }
    if (words != 0) {
      for (int i = n_ - 1; i >= 0; --i) w_[i + words] = w_[i];
      for (int i = 0; i < words; ++i) w_[i] = 0;
      n_ += words;
    }
  }

  // a * 2^sa against b * 2^sb, one of the shifts zero: -1, 0 or 1. Only
  // when both have the same bit length is the shifted one shifted, to the
  // other's length.
  friend constexpr int compare_shifted(ComparisonInteger a, int64_t sa,
                                       ComparisonInteger b, int64_t sb) {
    const int64_t la = a.bit_length() + (a.n_ != 0 ? sa : 0);
    const int64_t lb = b.bit_length() + (b.n_ != 0 ? sb : 0);
    if (la != lb) return la < lb ? -1 : 1;
    a.shl(sa);
    b.shl(sb);
    for (int i = a.n_ - 1; i >= 0; --i) {
      if (a.w_[i] != b.w_[i]) return a.w_[i] < b.w_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  uint64_t w_[kWords] = {};
  int n_ = 0;
};

// A midpoint between neighbouring doubles: (2m + 1) * 2^(e - 1), with m below
// 2^53 and e at least -1074.
struct Midpoint {
  uint64_t m;
  int e;
};

// The sign of digits * 10^q - midpoint, for the bounds above.
constexpr int compare_with_midpoint(ComparisonInteger digits, int64_t q,
                                    Midpoint midpoint) {
  ComparisonInteger twice(U128{0, midpoint.m * 2 + 1});
  if (q >= 0) {
    digits.mul_pow5(q);
  } else {
    twice.mul_pow5(-q);
  }
  // digits * 2^q against twice * 2^(e - 1): the smaller power becomes 0.
  const int64_t low = q < midpoint.e - 1 ? q : midpoint.e - 1;
  return compare_shifted(digits, q - low, twice, midpoint.e - 1 - low);
}

// The largest cases, evaluated when compiling: 769 nines, and nines below
// 2^80, against the smallest midpoint and the largest one at the ends of q.
constexpr bool largest_comparisons_fit() {
  ComparisonInteger nines(U128{0, 0});
  for (int i = 0; i < kExactDigits; ++i) {
    nines.mul(10);
    nines.add(9);
  }
  const U128 below_2_80{0xffff, ~uint64_t{0}};
  const Midpoint largest{(uint64_t{1} << 53) - 1, 971};
  const Midpoint smallest{0, -1074};
  for (const Midpoint& m : {largest, smallest}) {
    compare_with_midpoint(nines, kMinExactQ, m);
    compare_with_midpoint(nines, kMaxLeadPow10 + 1 - kExactDigits, m);
    compare_with_midpoint(ComparisonInteger(below_2_80), kMinPow10, m);
    compare_with_midpoint(ComparisonInteger(below_2_80), kMaxPow10, m);
  }
  // With q >= 0 the double scanner's digits and 5^q stay below 10^310.
  ComparisonInteger top(U128{0, 9});
  top.mul_pow5(kMaxLeadPow10);
  return top.bit_length() <= pow10_bits(kMaxLeadPow10 + 1);
}
static_assert(largest_comparisons_fit());

// Every midpoint has at most kMidpointDigits significant digits: at or
// above 1 it is an integer below 2^1024; below 1 it is N * 10^(e - 1) with
// N = (2m + 1) * 5^(1 - e) at most (2^54 - 1) * 5^1075, and that is below
// 10^768 = 5^768 * 2^768 because (2^54 - 1) * 5^307 is below 2^768.
constexpr bool midpoint_digits_bounded() {
  ComparisonInteger n(U128{0, (uint64_t{1} << 54) - 1});
  n.mul_pow5(1075 - kMidpointDigits);
  return n.bit_length() <= kMidpointDigits;
}
static_assert(midpoint_digits_bounded());

// ---------------------------------------------------------------------------
// The 128-bit approximation: fixed-point multiplication of the digits by
// the truncated power of ten, with an exact check only near a midpoint.
//
// With d = N * 2^-s (N normalised to [2^127, 2^128)) and 10^q = (T + f) *
// 2^g, d * 10^q = (P + N * f) * 2^(g - s), where P = N * T has 256 bits. The
// error N * f is below 2^128, so the value lies in [P, P + 2^128) and has the
// leading bit of P. Its rounding to p bits is fixed by P's bits unless the
// part below the kept bits sits just under the midpoint, where the error
// could carry it across; only then does the exact comparison run.

// The exponents of the product N * T: the power of ten q and the shift s
// that normalised d (d = N * 2^-s).
struct ProductExponents {
  int q;
  int s;
};

// Where rounding to a double cuts the top word h1 of hi.
struct Cut {
  int e_top;       // the value's top bit
  int p;           // bits kept: 53, fewer for a subnormal, < 0 for zero
  uint64_t m;      // the kept bits, the top p of hi, all within h1
  uint64_t r1;     // the k bits of h1 below them (10 <= k <= 64)
  uint64_t half1;  // r1 at the midpoint, given nothing below h1: bit k - 1
};

// Whether d * 10^q, known to lie in [m, m + 1.5) units of 2^e2 (m and e2 from
// the cut), rounds to m + 1 rather than m.
[[gnu::noinline]] bool rounds_up_exactly(U128 d, int q, const Cut& cut) {
  const int c = compare_with_midpoint(ComparisonInteger(d), q,
                                      {cut.m, cut.e_top + 1 - cut.p});
  return c > 0 || (c == 0 && (cut.m & 1) != 0);
}

[[gnu::always_inline]] inline Cut cut_top_word(uint64_t h1,
                                               ProductExponents scale) {
  // hi >= 2^126 since N, T >= 2^127: its top bit is 126 + top.
  int top = static_cast<int>(h1 >> 63);
  Cut c{};
  c.e_top = top + 127 + floor_log2_pow10(scale.q) - scale.s;
  c.p = c.e_top >= -1022 ? 53 : c.e_top + 1075;
  if (c.p < 0) return c;
  int k = top + 63 - c.p;
  c.m = k < 64 ? h1 >> k : 0;
  c.r1 = k < 64 ? h1 & ((uint64_t{1} << k) - 1) : h1;
  c.half1 = uint64_t{1} << (k - 1);
  return c;
}

uint64_t double_bits(const Cut& c, bool up) {
  uint64_t mantissa = c.m + (up ? 1 : 0);
  // A carry out of the mantissa moves into the exponent field by itself,
  // and anything from 2^1024 up gives the infinity's pattern or above.
  uint64_t bits = c.p == 53
                      ? (static_cast<uint64_t>(c.e_top + 1022) << 52) + mantissa
                      : mantissa;
  return bits >= kDoubleInfBits ? kDoubleInfBits : bits;
}

// The rounding from the whole product of N and T; kExactOnly always settles
// it by the exact comparison.
template <bool kExactOnly>
[[gnu::noinline]] uint64_t round_by_product(U128 d, U128 n,
                                            ProductExponents scale) {
  const U128& t = kPow10Floor.entry[scale.q - kMinPow10];
  const U128 p11 = wide::mul_64x64(n.high, t.high);
  const U128 p10 = wide::mul_64x64(n.high, t.low);
  U128 hi, lo;
  if (n.low == 0) {
    hi = p11 + p10.high;
    lo = {p10.low, 0};
  } else {
    const U128 p01 = wide::mul_64x64(n.low, t.high);
    const U128 p00 = wide::mul_64x64(n.low, t.low);
    const U128 mid = U128{0, p00.high} + p10.low + p01.low;
    lo = {mid.low, p00.low};
    hi = p11 + p10.high + p01.high + mid.high;
  }
  uint64_t h0 = hi.low;
  Cut c = cut_top_word(hi.high, scale);
  if (c.p < 0) return 0;  // below 2^-1075: nearer to zero
  bool exact = scale.q >= 0 && scale.q <= kExactPow10Max;
  bool up;
  if (kExactOnly) {
    up = rounds_up_exactly(d, scale.q, c);
  } else if (c.r1 != c.half1 && c.r1 != c.half1 - 1) {
    up = c.r1 > c.half1;
  } else if (c.r1 == c.half1) {
    // At or above the midpoint; exactly on it only if nothing below is set
    // and there is no error.
    up = h0 != 0 || lo != U128{} || !exact || (c.m & 1) != 0;
  } else if (h0 != ~uint64_t{0}) {
    up = false;  // under the midpoint by more than one unit of hi
  } else {
    // Under the midpoint by at most one unit of hi: the error carries the
    // value past it only if lo + N * f can reach 2^128.
    up = !exact && lo + n < lo ? rounds_up_exactly(d, scale.q, c) : false;
  }
  return double_bits(c, up);
}

// A decimal of at most 19 digits: digits * 10^q.
struct WordDecimal {
  uint64_t digits;
  int q;
};

// With d below 2^64 (n0 = 0) the top word of n1 * t.high usually settles the
// rounding: the rest of the product adds at most a carry of one into that
// word, which moves the rounding only from just under the midpoint (and the
// top bit only with the value just under a power of two, where both
// readings give the same double).
[[gnu::always_inline]] inline uint64_t round_word_decimal(WordDecimal value) {
  const uint64_t d = value.digits;
  const int q = value.q;
  const int s = std::countl_zero(d);
  const uint64_t n1 = d << s;
  const ProductExponents scale{q, s + 64};
  const U128& t = kPow10Floor.entry[q - kMinPow10];
  Cut c = cut_top_word(wide::mul_64x64(n1, t.high).high, scale);
  if (c.p >= 0 && c.r1 != c.half1 && c.r1 != c.half1 - 1) {
    return double_bits(c, c.r1 > c.half1);
  }
  return round_by_product<false>(U128{0, d}, U128{n1, 0}, scale);
}

// A nonzero d shifted left until its top bit is bit 127.
struct Normalised {
  U128 n;
  int s;  // the shift
};

Normalised normalise(U128 d) {
  if (d.high == 0) {
    const int s = std::countl_zero(d.low);
    return {{d.low << s, 0}, s + 64};
  }
  const int s = std::countl_zero(d.high);
  return {wide::shift_left(d, s), s};
}

// Results fixed by the range of q alone (for d below 2^80), else -1.
int64_t out_of_table(bool zero, int64_t q) {
  if (zero || q < kMinPow10) return 0;
  if (q > kMaxPow10) return static_cast<int64_t>(kDoubleInfBits);
  return -1;
}

// The usual case of at most 19 significant digits, also for the scanner's
// common path, where a call would cost as much as the shortcut.
[[gnu::always_inline]] inline uint64_t word_to_double_bits(uint64_t d,
                                                           int64_t q) {
  if (int64_t r = out_of_table(d == 0, q); r >= 0) {
    return static_cast<uint64_t>(r);
  }
  // Both operands exact: one correctly rounded operation, which cannot
  // overflow or underflow in this range.
  if (kDoubleOperationsRoundOnce && d <= uint64_t{1} << 53 && q >= -22 &&
      q <= 22) {
    double x = static_cast<double>(d);
    x = q < 0 ? x / kExactDoublePow10[-q] : x * kExactDoublePow10[q];
    return std::bit_cast<uint64_t>(x);
  }
  return round_word_decimal({d, static_cast<int>(q)});
}

// What word_interval_bits returns when the top word does not settle it.
constexpr uint64_t kUnsettled = ~uint64_t{0};

// The double that every value in [d, d + 1) * 10^q rounds to, for d of 19
// digits and q within the table, when the top word of the product settles
// it; else kUnsettled.
// With d >= 10^18 > 2^59 the shift s that normalises d is at most 4, so one
// more unit of d adds less than 2^s * T to n1 * T, at most 16 units of the
// top word h1, and the rest of the product at most one more. The whole
// interval then rounds alike when the bits below the kept ones lie more than
// 17 units from the midpoint (a carry into the kept bits leaves the
// rounding as it was: up to the same double).
[[gnu::always_inline]] inline uint64_t word_interval_bits(WordDecimal value) {
  const int s = std::countl_zero(value.digits);
  const uint64_t n1 = value.digits << s;
  const ProductExponents scale{value.q, s + 64};
  const U128& t = kPow10Floor.entry[value.q - kMinPow10];
  const Cut c = cut_top_word(wide::mul_64x64(n1, t.high).high, scale);
  constexpr uint64_t kMargin = 17;
  if (c.p < 0 || (c.r1 >= c.half1 - kMargin && c.r1 <= c.half1 + kMargin)) {
    return kUnsettled;
  }
  return double_bits(c, c.r1 > c.half1);
}

}  // namespace

uint64_t decimal_to_double_bits(uint64_t d, int64_t q) {
  return word_to_double_bits(d, q);
}

uint64_t decimal_to_double_bits(U128 d, int64_t q) {
  if (d.high == 0) return decimal_to_double_bits(d.low, q);
  if (int64_t r = out_of_table(false, q); r >= 0) {
    return static_cast<uint64_t>(r);
  }
  const Normalised n = normalise(d);
  return round_by_product<false>(d, n.n, {static_cast<int>(q), n.s});
}

uint64_t decimal_to_double_bits_exact(U128 d, int64_t q) {
  if (int64_t r = out_of_table(d == U128{}, q); r >= 0) {
    return static_cast<uint64_t>(r);
  }
  const Normalised n = normalise(d);
  return round_by_product<true>(d, n.n, {static_cast<int>(q), n.s});
}

}  // namespace detail

namespace {

constexpr int kKeptDigits = 24;
constexpr int kHeadDigits = 19;  // what a 64-bit word takes without overflow
// Beyond this the exponent digits only saturate: with fewer than 2^31
// mantissa digits the value is then surely out of range either way.
constexpr int64_t kExponentCap = 1000000000000000;
// Largest magnitude that still rounds to a finite single: the double just
// above the largest single.
constexpr uint64_t kSingleRangeBits = 0x47EFFFFFE0000001u;

constexpr wide::U128 kPow10_23 = wide::mul_64x64(10000000000000000000u, 10000);
constexpr wide::U128 kPow10_24 = wide::mul_64x64(10000000000000000000u, 100000);

// Eight digits at once, as eight bytes of one 64-bit word (SIMD within a
// register). The arithmetic below wants the first digit in the lowest byte,
// which is where a plain load puts it only on a little-endian machine.
static_assert(std::endian::native == std::endian::little ||
              std::endian::native == std::endian::big);

// The eight bytes at p as a word with p[0] in its lowest byte.
uint64_t load8(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = wide::byte_swap(v);
  return v;
}

// Whether all eight bytes are decimal digits. For the lowest byte that is
// not, no carry or borrow comes in from below, and either the sum or the
// difference sets its top bit.
bool eight_digits(uint64_t v) {
  return (((v + 0x4646464646464646u) | (v - 0x3030303030303030u)) &
          0x8080808080808080u) == 0;
}

// The value of eight digits, the first in the lowest byte: pairs first,
// then the four pairs weighted in two multiplications.
uint64_t eight_digit_value(uint64_t v) {
  v -= 0x3030303030303030u;
  v = v * 10 + (v >> 8);  // byte 2i: the pair of digits 2i and 2i+1
  uint64_t a = (v & 0x000000FF000000FFu) * (100 + (uint64_t{1000000} << 32));
  uint64_t b =
      ((v >> 16) & 0x000000FF000000FFu) * (1 + (uint64_t{10000} << 32));
  return (a + b) >> 32;
}

// ---------------------------------------------------------------------------
// The first stage: the form of the text, and where its digits are.

// A run of decimal digits in the text.
struct DigitRun {
  const unsigned char* begin;
  const unsigned char* end;
  int64_t size() const { return end - begin; }
};

// A well-formed text: the value is (-1)^negative times the significant
// digits, the integer run's followed by the fraction run's, times
// 10^exponent.
struct RealText {
  bool negative = false;
  uint64_t head = 0;    // the digits' value, while they are at most kHeadDigits
  DigitRun integer{};   // without leading zeros
  DigitRun fraction{};  // without leading zeros when integer is empty
  int64_t exponent = 0;
  int64_t significant() const { return integer.size() + fraction.size(); }
};

// Reads a run of digits into value (value * 10 + digit each), eight at a
// time where possible. Past kHeadDigits digits the value wraps: callers
// count them.
[[gnu::always_inline]] inline const unsigned char* read_digits(
    const unsigned char* p, const unsigned char* end, uint64_t& value) {
  uint64_t v = value;
  while (end - p >= 8) {
    const uint64_t eight = load8(p);
    if (!eight_digits(eight)) break;
    v = v * 100000000 + eight_digit_value(eight);
    p += 8;
  }
  for (; p != end; ++p) {
    const unsigned c = static_cast<unsigned>(*p) - '0';
    if (c > 9) break;
    v = v * 10 + c;
  }
  value = v;
  return p;
}

const unsigned char* skip_zeros(const unsigned char* p,
                                const unsigned char* end) {
  while (p != end && *p == '0') ++p;
  return p;
}

// Reads the mantissa, digits with at most one point. Returns where it ends,
// or null when it has no digit. text.exponent is left at minus the count of
// fraction digits.
[[gnu::always_inline]] inline const unsigned char* read_mantissa(
    const unsigned char* p, const unsigned char* end, RealText& text) {
  const unsigned char* const start = p;
  text.integer.begin = skip_zeros(p, end);  // leading zeros are not significant
  p = text.integer.end = read_digits(text.integer.begin, end, text.head);
  text.fraction = {p, p};
  if (p == end || *p != '.') return p != start ? p : nullptr;
  const unsigned char* const fraction_start = ++p;
  if (text.integer.size() == 0) p = skip_zeros(p, end);
  text.fraction.begin = p;
  p = text.fraction.end = read_digits(p, end, text.head);
  text.exponent = -(p - fraction_start);
  return p != start + 1 ? p : nullptr;  // more than the point
}

// Reads what starts an exponent part: a letter E or D (either case) with an
// optional sign, or a sign alone. Returns where the digits start, or null
// when there is neither.
const unsigned char* read_exponent_mark(const unsigned char* p,
                                        const unsigned char* end,
                                        bool& negative) {
  const unsigned char c = *p;
  if ((c | 0x20) == 'e' || (c | 0x20) == 'd') {
    ++p;
    if (p == end || (*p != '+' && *p != '-')) return p;
  } else if (c != '+' && c != '-') {
    return nullptr;
  }
  negative = *p == '-';
  return p + 1;
}

// Reads an exponent part that runs to the end of the text and adds its
// value to text.exponent. Returns false when the bytes are no exponent.
[[gnu::always_inline]] inline bool read_exponent(const unsigned char* p,
                                                 const unsigned char* end,
                                                 RealText& text) {
  bool negative = false;
  p = read_exponent_mark(p, end, negative);
  if (p == nullptr || p == end) return false;
  int64_t e = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(*p) - '0';
    if (digit > 9) return false;
    if (e < kExponentCap) e = e * 10 + digit;
  }
  text.exponent += negative ? -e : e;
  return true;
}

// The whole form: an optional sign, the mantissa, an optional exponent.
// Returns false when the text is not a real.
[[gnu::always_inline]] inline bool read_real_text(const unsigned char* p,
                                                  const unsigned char* end,
                                                  RealText& text) {
  if (p != end && (*p == '+' || *p == '-')) {
    text.negative = *p == '-';
    ++p;
  }
  p = read_mantissa(p, end, text);
  if (p == nullptr) return false;
  return p == end || read_exponent(p, end, text);
}

// ---------------------------------------------------------------------------
// The second stage: the value.

// 10 to the number of digits in tail.
constexpr uint64_t kTailScale[] = {1, 10, 100, 1000, 10000, 100000};
static_assert(sizeof kTailScale / sizeof kTailScale[0] ==
              kKeptDigits - kHeadDigits + 1);

struct Decimal {
  wide::U128 digits;
  int64_t exponent;  // the value is digits * 10^exponent
};

// The first digits of a text of more than kHeadDigits significant digits:
// up to kKeptDigits of them, read from the runs, and whether the digit after
// them is 5 or more.
struct LeadingDigits {
  uint64_t head = 0;  // the first kHeadDigits
  uint64_t tail = 0;  // the rest of the kept ones
  int kept = 0;
  bool next_five_or_more = false;
};

LeadingDigits leading_digits(const RealText& text) {
  LeadingDigits lead;
  int taken = 0;  // digits read, the one after the kept ones included
  for (const DigitRun& run : {text.integer, text.fraction}) {
    for (const unsigned char* p = run.begin;
         p != run.end && taken <= kKeptDigits; ++p, ++taken) {
      const unsigned c = static_cast<unsigned>(*p) - '0';
      if (taken < kHeadDigits) {
        lead.head = lead.head * 10 + c;
      } else if (taken < kKeptDigits) {
        lead.tail = lead.tail * 10 + c;
      } else {
        lead.next_five_or_more = c >= 5;
      }
    }
  }
  lead.kept = taken < kKeptDigits ? taken : kKeptDigits;
  assert(lead.kept > kHeadDigits);  // only longer mantissas come here
  return lead;
}

wide::U128 kept_value(const LeadingDigits& lead) {
  return wide::mul_64x64(lead.head, kTailScale[lead.kept - kHeadDigits]) +
         lead.tail;
}

// The cut of more than kHeadDigits significant digits: the first
// kKeptDigits, the last of them raised when the next is 5 or more. The
// digits dropped scale the value. Only the runs' digits are read, the
// first kKeptDigits + 1 of them.
Decimal cut_digits(const RealText& text) {
  const LeadingDigits lead = leading_digits(text);
  Decimal cut{kept_value(lead),
              text.exponent + (text.significant() - lead.kept)};
  if (lead.next_five_or_more && (cut.digits = cut.digits + 1) == kPow10_24) {
    cut.digits = kPow10_23;  // a carry out of the first digit
    ++cut.exponent;
  }
  return cut;
}

// The double for more than kHeadDigits significant digits: rare, and kept
// out of the common path's code.
[[gnu::noinline]] uint64_t cut_double_bits(RealText text) {
  const Decimal cut = cut_digits(text);
  return detail::decimal_to_double_bits(cut.digits, cut.exponent);
}

RealResult single_of(const RealText& text) {
  const int64_t significant = text.significant();
  if (significant == 0) return {text.negative ? -0.0f : 0.0f, kNoReport};
  uint64_t bits = significant <= kHeadDigits
                      ? detail::word_to_double_bits(text.head, text.exponent)
                      : cut_double_bits(text);
  if (bits == detail::kDoubleInfBits) return {0.0f, LIO_F6102_REAL_INDEFINITE};
  if (bits > kSingleRangeBits) return {0.0f, LIO_F6104_REAL_OVERFLOW};
  if (text.negative) bits |= uint64_t{1} << 63;
  // In range, so the narrowing can only be inexact or underflow.
  return {static_cast<float>(std::bit_cast<double>(bits)), kNoReport};
}

// ---------------------------------------------------------------------------
// Doubles: the whole decimal, correctly rounded.

using detail::ComparisonInteger;
using detail::kExactDigits;
using detail::Midpoint;
using wide::U128;

// The digits of the text, at most kExactDigits of them, as an integer, with
// the power of ten of the last one taken and whether a dropped one is
// nonzero.
struct ExactDigits {
  ComparisonInteger digits{U128{}};
  int64_t q = 0;
  bool dropped_nonzero = false;
};

ExactDigits exact_digits(const RealText& text) {
  const uint64_t(&kPow10)[20] = wide::kPow10Words.entry;
  ExactDigits exact;
  int taken = 0, in_chunk = 0;
  uint64_t chunk = 0;  // the digits not yet in exact.digits
  for (const DigitRun& run : {text.integer, text.fraction}) {
    for (const unsigned char* p = run.begin; p != run.end; ++p) {
      if (taken == kExactDigits) {
        exact.dropped_nonzero = exact.dropped_nonzero || *p != '0';
        continue;
      }
      chunk = chunk * 10 + (static_cast<unsigned>(*p) - '0');
      ++taken;
      if (++in_chunk == kHeadDigits) {
        exact.digits.mul(kPow10[kHeadDigits]);
        exact.digits.add(chunk);
        chunk = 0;
        in_chunk = 0;
      }
    }
  }
  exact.digits.mul(kPow10[in_chunk]);
  exact.digits.add(chunk);
  exact.q = text.exponent + text.significant() - taken;
  return exact;
}

// The double nearest to the text's decimal, given `lower`, the rounding of a
// lower bound of it within a unit of its 24th digit: that or the next
// double, decided by the exact comparison with the midpoint between them.
[[gnu::noinline]] uint64_t exactly_rounded_bits(const RealText& text,
                                                uint64_t lower) {
  const int64_t lead = text.exponent + text.significant() - 1;
  if (lead > detail::kMaxLeadPow10) return detail::kDoubleInfBits;
  if (lead < detail::kMinLeadPow10) return 0;
  const ExactDigits exact = exact_digits(text);
  const auto biased = static_cast<int>(lower >> 52);
  const uint64_t fraction = lower & ((uint64_t{1} << 52) - 1);
  const Midpoint midpoint =
      biased != 0 ? Midpoint{fraction | uint64_t{1} << 52, biased - 1075}
                  : Midpoint{fraction, -1074};
  int c = detail::compare_with_midpoint(exact.digits, exact.q, midpoint);
  if (c == 0 && exact.dropped_nonzero) c = 1;
  return lower + (c > 0 || (c == 0 && (midpoint.m & 1) != 0) ? 1 : 0);
}

// The double for more than kHeadDigits significant digits. Up to
// kKeptDigits the 128-bit path is exact. Beyond, the value lies between its
// first digits and one unit more in the last of them; where both ends round
// to the same double, so does the value. Nineteen digits settle all but
// about one text in fifty, twenty-four all but about one in 10^7; the exact
// comparison settles the rest.
[[gnu::noinline]] uint64_t long_double_bits(const RealText& text) {
  const int64_t top = text.exponent + text.significant();
  if (text.significant() > kKeptDigits) {
    // The first kHeadDigits, eight at a time where the runs allow.
    uint64_t head = 0;
    int64_t wanted = kHeadDigits;
    for (const DigitRun& run : {text.integer, text.fraction}) {
      const int64_t taken = run.size() < wanted ? run.size() : wanted;
      read_digits(run.begin, run.begin + taken, head);
      wanted -= taken;
    }
    const int64_t q = top - kHeadDigits;
    if (const int64_t r = detail::out_of_table(false, q); r >= 0) {
      return static_cast<uint64_t>(r);  // the same for the whole interval
    }
    const uint64_t settled =
        detail::word_interval_bits({head, static_cast<int>(q)});
    if (settled != detail::kUnsettled) return settled;
  }
  const LeadingDigits lead = leading_digits(text);
  const U128 kept = kept_value(lead);
  if (text.significant() <= kKeptDigits) {
    return detail::decimal_to_double_bits(kept, top - lead.kept);
  }
  const int64_t q24 = top - kKeptDigits;
  const uint64_t lower = detail::decimal_to_double_bits(kept, q24);
  if (lower == detail::decimal_to_double_bits(kept + 1, q24)) return lower;
  return exactly_rounded_bits(text, lower);
}

}  // namespace

Real8Result scan_real8(const char* text, int length) {
  const unsigned char* const p = reinterpret_cast<const unsigned char*>(text);
  RealText form;
  if (!read_real_text(p, p + (length > 0 ? length : 0), form)) {
    return {0.0, LIO_F6103_INVALID_REAL};
  }
  const int64_t significant = form.significant();
  uint64_t bits = 0;
  if (significant > kHeadDigits) {
    bits = long_double_bits(form);
  } else if (significant != 0) {
    bits = detail::word_to_double_bits(form.head, form.exponent);
  }
  if (bits == detail::kDoubleInfBits) return {0.0, LIO_F6102_REAL_INDEFINITE};
  if (form.negative) bits |= uint64_t{1} << 63;
  return {std::bit_cast<double>(bits), kNoReport};
}

RealResult scan_real(const char* text, int length) {
  const unsigned char* const p = reinterpret_cast<const unsigned char*>(text);
  RealText form;
  if (!read_real_text(p, p + (length > 0 ? length : 0), form)) {
    return {0.0f, LIO_F6103_INVALID_REAL};
  }
  return single_of(form);
}

}  // namespace lio
