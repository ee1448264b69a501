// Real value texts. The decimal is cut to 24 significant digits, rounded to
// the nearest double and then to the nearest single.
//
// In two stages: the first checks the text's form and finds its digits,
// taking the value of up to 19 of them on the way; the second computes the
// value, cutting longer digit strings from the runs the first one found.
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
// Exact comparison for the cases the 128-bit approximation cannot settle.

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

// Non-negative integer of up to 2048 bits, least significant word first,
// without leading zero words. The comparison below never needs more than
// about 900 bits: d * 5^308 or (2m + 1) * 5^348, each shifted by less than
// the bit length of the other side.
class Big {
 public:
  explicit Big(U128 v)
      : w_{v.low, v.high},
        n_(v.high != 0  ? 2
           : v.low != 0 ? 1
                        : 0) {}

  void mul(uint64_t m) {
    uint64_t carry = 0;
    for (int i = 0; i < n_; ++i) {
      const U128 t = wide::mul_64x64(w_[i], m) + carry;
      w_[i] = t.low;
      carry = t.high;
    }
    if (carry != 0) w_[n_++] = carry;
  }

  void mul_pow5(int e) {
    for (; e >= 27; e -= 27) mul(kPow5.entry[27]);
    if (e > 0) mul(kPow5.entry[e]);
  }

  void shl(int bits) {
    if (n_ == 0 || bits == 0) return;
    int words = bits / 64, r = bits % 64;
    if (r != 0) {
      uint64_t carry = 0;
      for (int i = 0; i < n_; ++i) {
        uint64_t next = w_[i] >> (64 - r);
        w_[i] = (w_[i] << r) | carry;
        carry = next;
      }
      if (carry != 0) w_[n_++] = carry;
    }
    if (words != 0) {
      std::memmove(w_ + words, w_, sizeof(uint64_t) * n_);
      std::memset(w_, 0, sizeof(uint64_t) * words);
      n_ += words;
    }
  }

  friend int compare(const Big& a, const Big& b) {
    if (a.n_ != b.n_) return a.n_ < b.n_ ? -1 : 1;
    for (int i = a.n_ - 1; i >= 0; --i) {
      if (a.w_[i] != b.w_[i]) return a.w_[i] < b.w_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  static constexpr int kWords = 32;
  uint64_t w_[kWords];
  int n_ = 0;
};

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

// The scale of the product N * T: the power of ten q and the shift s that
// normalised d (d = N * 2^-s).
struct Scale {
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
// the cut), rounds to m + 1 rather than m: compares it with the midpoint
// (2m + 1) * 2^(e2 - 1). m has at most 53 bits, so 2m + 1 fits a word.
[[gnu::noinline]] bool rounds_up_exactly(U128 d, int q, const Cut& cut) {
  const uint64_t m = cut.m;
  const int e2 = cut.e_top + 1 - cut.p;  // exponent of the unit of m
  Big a(d);
  Big b(U128{0, m * 2 + 1});
  if (q >= 0) {
    a.mul_pow5(q);
  } else {
    b.mul_pow5(-q);
  }
  // a * 2^q against b * 2^(e2 - 1): shift both so the smaller power is 0.
  int low = q < e2 - 1 ? q : e2 - 1;
  a.shl(q - low);
  b.shl(e2 - 1 - low);
  int c = compare(a, b);
  return c > 0 || (c == 0 && (m & 1) != 0);
}

[[gnu::always_inline]] inline Cut cut_top_word(uint64_t h1, Scale scale) {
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
[[gnu::noinline]] uint64_t round_by_product(U128 d, U128 n, Scale scale) {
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
  const Scale scale{q, s + 64};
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

constexpr uint64_t byte_swap(uint64_t v) {
  v = (v & 0x00FF00FF00FF00FFu) << 8 | (v >> 8 & 0x00FF00FF00FF00FFu);
  v = (v & 0x0000FFFF0000FFFFu) << 16 | (v >> 16 & 0x0000FFFF0000FFFFu);
  return v << 32 | v >> 32;
}
static_assert(byte_swap(0x0102030405060708u) == 0x0807060504030201u);

// The eight bytes at p as a word with p[0] in its lowest byte.
uint64_t load8(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = byte_swap(v);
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

// The cut of more than kHeadDigits significant digits: the first
// kKeptDigits, the last of them raised when the next is 5 or more. The
// digits dropped scale the value. Only the runs' digits are read, the
// first kKeptDigits + 1 of them.
Decimal cut_digits(const RealText& text) {
  uint64_t head = 0, tail = 0;  // the first kHeadDigits digits, and the rest
  int taken = 0;                // digits read, the rounding one included
  bool round_up = false;
  for (const DigitRun& run : {text.integer, text.fraction}) {
    for (const unsigned char* p = run.begin;
         p != run.end && taken <= kKeptDigits; ++p, ++taken) {
      const unsigned c = static_cast<unsigned>(*p) - '0';
      if (taken < kHeadDigits) {
        head = head * 10 + c;
      } else if (taken < kKeptDigits) {
        tail = tail * 10 + c;
      } else {
        round_up = c >= 5;
      }
    }
  }
  const int kept = taken < kKeptDigits ? taken : kKeptDigits;
  assert(kept > kHeadDigits);  // only longer mantissas are cut
  Decimal cut{wide::mul_64x64(head, kTailScale[kept - kHeadDigits]) + tail,
              text.exponent + (text.significant() - kept)};
  if (round_up && (cut.digits = cut.digits + 1) == kPow10_24) {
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

}  // namespace

RealResult scan_real(const char* text, int length) {
  const unsigned char* const p = reinterpret_cast<const unsigned char*>(text);
  RealText form;
  if (!read_real_text(p, p + (length > 0 ? length : 0), form)) {
    return {0.0f, LIO_F6103_INVALID_REAL};
  }
  return single_of(form);
}

}  // namespace lio
