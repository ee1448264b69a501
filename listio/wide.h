// Unsigned 128-bit arithmetic for the real editor and scanner, and the
// compile-time generator of their power-of-ten tables.
//
// The type is two 64-bit words on every target, so the conversions run the
// same code everywhere; only the full product of two words differs, done by
// the compiler's 128-bit integer where it has one (one instruction on 64-bit
// targets) and from 32-bit halves where it has not (32-bit targets).
#ifndef LISTIO_WIDE_H
#define LISTIO_WIDE_H

#include <bit>
#include <compare>
#include <cstdint>

namespace lio::wide {

// The members in this order make the defaulted comparisons numeric.
struct U128 {
  uint64_t high = 0;
  uint64_t low = 0;

  friend constexpr bool operator==(const U128&, const U128&) = default;
  friend constexpr std::strong_ordering operator<=>(const U128&,
                                                    const U128&) = default;
};

// Sums and differences wrap modulo 2^128.
constexpr U128 operator+(U128 a, U128 b) {
  const uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1 : 0), low};
}

constexpr U128 operator+(U128 a, uint64_t b) {
  const uint64_t low = a.low + b;
  return {a.high + (low < b ? 1 : 0), low};
}

constexpr U128 operator-(U128 a, U128 b) {
  return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
}

// Shifts by 0 to 63 bits, all the conversions need, with no branch: the
// bits crossing between the words move in two steps so that no single
// shift reaches 64.
constexpr U128 shift_left(U128 x, int n) {
  return {(x.high << n) | (x.low >> 1 >> (63 - n)), x.low << n};
}

constexpr U128 shift_right(U128 x, int n) {
  return {x.high >> n, (x.low >> n) | (x.high << 1 << (63 - n))};
}

// The full product of two words from four products of 32-bit halves. No
// sum overflows: the middle one is at most 3 * (2^32 - 1), and the upper one
// is the upper word of the whole product, which is below 2^128. The factors
// may come in either order.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
constexpr U128 mul_64x64_halves(uint64_t a, uint64_t b) {
  const uint64_t a0 = a & 0xffffffffu, a1 = a >> 32;
  const uint64_t b0 = b & 0xffffffffu, b1 = b >> 32;
  const uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const uint64_t middle =
      (p00 >> 32) + (p01 & 0xffffffffu) + (p10 & 0xffffffffu);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32),
          (middle << 32) | (p00 & 0xffffffffu)};
}

constexpr U128 mul_64x64(uint64_t a, uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<uint64_t>(product >> 64), static_cast<uint64_t>(product)};
#else
  return mul_64x64_halves(a, b);
#endif
}

// The bytes of a word in the other order: between a word and the bytes of
// a text, on a big-endian machine.
constexpr uint64_t byte_swap(uint64_t v) {
  v = (v & 0x00FF00FF00FF00FFu) << 8 | (v >> 8 & 0x00FF00FF00FF00FFu);
  v = (v & 0x0000FFFF0000FFFFu) << 16 | (v >> 16 & 0x0000FFFF0000FFFFu);
  return v << 32 | v >> 32;
}
static_assert(byte_swap(0x0102030405060708u) == 0x0807060504030201u);

// 10^0 to 10^19, the powers of ten that fit in a word.
struct Pow10Words {
  uint64_t entry[20];
};

constexpr Pow10Words make_pow10_words() {
  Pow10Words table{};
  table.entry[0] = 1;
  for (int i = 1; i < 20; ++i) table.entry[i] = table.entry[i - 1] * 10;
  return table;
}

inline constexpr Pow10Words kPow10Words = make_pow10_words();
static_assert(kPow10Words.entry[19] == 10000000000000000000u);

// ---------------------------------------------------------------------------
// Powers of ten as 128-bit mantissas, generated at compile time.

// 10^q = (mantissa + f) * 2^exponent with the mantissa in [2^127, 2^128)
// and 0 <= f < 1: the leading 128 bits, truncated. `exact` says f = 0,
// true exactly for 0 <= q <= 55, the powers whose 5^q fits in 128 bits.
struct Pow10Mantissa {
  U128 mantissa;
  int exponent;
  bool exact;

  // The mantissa rounded up instead: 10^q <= result * 2^exponent. It stays
  // below 2^128 for every table entry (checked where it is used).
  constexpr U128 rounded_up() const { return exact ? mantissa : mantissa + 1; }
};

template <int kMinQ, int kMaxQ>
struct Pow10Mantissas {
  Pow10Mantissa entry[kMaxQ - kMinQ + 1];
  // Every entry had at least 128 significant bits to take its mantissa from
  // (so a truncated mantissa is the truncation of the true power).
  bool complete;

  constexpr const Pow10Mantissa& operator[](int q) const {
    return entry[q - kMinQ];
  }
};

namespace generator {

// An unsigned integer of 1056 bits, just enough for the generator: 2^1024,
// the powers of five below it and the quotients of the one by the others.
// 32-bit words keep every step within 64-bit arithmetic.
struct Integer1056 {
  static constexpr int kWords = 33;
  uint32_t word[kWords] = {};

  constexpr int bit_length() const {
    for (int i = kWords - 1; i >= 0; --i) {
      if (word[i] != 0) return i * 32 + 32 - std::countl_zero(word[i]);
    }
    return 0;
  }

  constexpr void multiply_by_5() {
    uint64_t carry = 0;
    for (uint32_t& w : word) {
      const uint64_t t = uint64_t{w} * 5 + carry;
      w = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }

  constexpr void divide_by_5() {  // floor
    uint64_t remainder = 0;
    for (int i = kWords - 1; i >= 0; --i) {
      const uint64_t current = remainder << 32 | word[i];
      word[i] = static_cast<uint32_t>(current / 5);
      remainder = current % 5;
    }
  }

  // The 32 bits from bit `low` up; bits below bit 0 read as zeros.
  constexpr uint32_t bits32(int low) const {
    if (low <= -32) return 0;
    if (low < 0) return word[0] << -low;
    const int i = low / 32, r = low % 32;
    const uint64_t pair =
        word[i] | (i + 1 < kWords ? uint64_t{word[i + 1]} << 32 : 0);
    return static_cast<uint32_t>(pair >> r);
  }

  // The 128 bits whose most significant one is bit `top`.
  constexpr U128 window(int top) const {
    auto bits64 = [this](int low) {
      return bits32(low) | uint64_t{bits32(low + 32)} << 32;
    };
    return {bits64(top - 63), bits64(top - 127)};
  }

  // Whether a bit below bit `bit` is set.
  constexpr bool any_below(int bit) const {
    if (bit <= 0) return false;
    const int i = bit / 32, r = bit % 32;
    for (int k = 0; k < i; ++k) {
      if (word[k] != 0) return true;
    }
    return r != 0 && (word[i] & ((uint32_t{1} << r) - 1)) != 0;
  }
};

}  // namespace generator

// The mantissas of 10^kMinQ to 10^kMaxQ, kMinQ <= 0 <= kMaxQ.
//
// q >= 0: the leading 128 bits of 5^q, since 10^q = 5^q * 2^q.
// q < 0: with n = -q, X = floor(2^1024 / 5^n), built by dividing by 5
// n times (a floor of a floor is the floor of the whole quotient). Its
// leading 128 bits are floor(2^1024 / 5^n / 2^j) for the right j, so they
// are truncated too; and never exact, as 5^n divides no power of two.
template <int kMinQ, int kMaxQ>
constexpr Pow10Mantissas<kMinQ, kMaxQ> make_pow10_mantissas() {
  static_assert(kMinQ <= 0 && kMaxQ >= 0);
  Pow10Mantissas<kMinQ, kMaxQ> table{};
  table.complete = true;
  generator::Integer1056 five{};
  five.word[0] = 1;
  for (int q = 0; q <= kMaxQ; ++q) {
    if (q > 0) five.multiply_by_5();
    const int b = five.bit_length();
    table.entry[q - kMinQ] = {five.window(b - 1), q + b - 128,
                              !five.any_below(b - 128)};
  }
  generator::Integer1056 x{};
  x.word[32] = 1;  // 2^1024
  for (int n = 1; n <= -kMinQ; ++n) {
    x.divide_by_5();
    const int b = x.bit_length();
    if (b < 128) table.complete = false;
    table.entry[-n - kMinQ] = {x.window(b - 1), b - 128 - 1024 - n, false};
  }
  return table;
}

}  // namespace lio::wide

#endif
