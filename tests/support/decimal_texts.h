// Decimal value texts for the real scanners' oracle tests: digit strings
// and their neighbours, written in every form the grammar allows, the exact
// digits of binary values; a scanner's outcome, run as the programs run it;
// and a collector of mismatches.
#ifndef LISTIO_TESTS_DECIMAL_TEXTS_H
#define LISTIO_TESTS_DECIMAL_TEXTS_H

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "exact_text.h"
#include "gtest/gtest.h"

namespace lio::testing {

// What a scanner gave: the bit pattern of its value (0 when error is set)
// and its error. Value is float or double, Bits the integer of its size.
template <class Value, class Bits>
struct ScanOutcome {
  Bits bits;
  int error;
  bool operator==(const ScanOutcome&) const = default;

  friend std::ostream& operator<<(std::ostream& os, const ScanOutcome& o) {
    if (o.error != 0) return os << "error " << o.error;
    return os << std::bit_cast<Value>(o.bits) << " (0x" << std::hex << o.bits
              << std::dec << ")";
  }
};

// Runs a scanner on the text, alone in a heap block of its length, with the
// invalid, divide-by-zero and overflow traps enabled, as the programs run.
template <class Value, class Bits, class Scanner>
ScanOutcome<Value, Bits> scan_trapped(Scanner scanner, std::string_view text) {
  constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
  const ExactText exact(text);
  std::feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(kTrapped);
  const auto r = scanner(exact.data(), exact.size());
  fedisableexcept(kTrapped);
  if (r.error != 0) return {0, r.error};
  return {std::bit_cast<Bits>(r.value), 0};
}

// Collects mismatches, reporting only the first few in full.
template <class Outcome>
class Mismatches {
 public:
  Mismatches() = default;
  Mismatches(const Mismatches&) = delete;
  Mismatches& operator=(const Mismatches&) = delete;
  ~Mismatches() { EXPECT_EQ(count_, 0) << count_ << " mismatches"; }
  void check(std::string_view text, const Outcome& got, const Outcome& want) {
    if (got == want) return;
    if (++count_ <= 20) {
      ADD_FAILURE() << "text \"" << text << "\": got " << got << ", want "
                    << want;
    }
  }

 private:
  long count_ = 0;
};

// Decimal texts built from digit strings.

using Rng = std::mt19937_64;

inline int uniform(Rng& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

// Adds one unit in the last place of a digit string; may lengthen it.
inline std::string increment(std::string digits) {
  size_t k = digits.size();
  while (k-- > 0) {
    if (digits[k] != '9') {
      ++digits[k];
      return digits;
    }
    digits[k] = '0';
  }
  return "1" + digits;
}

// Takes one unit from the last place of a digit string that is not all
// zeros; the result keeps its length (leading zeros included).
inline std::string decrement(std::string digits) {
  size_t k = digits.size();
  while (k-- > 0) {
    if (digits[k] != '0') {
      --digits[k];
      return digits;
    }
    digits[k] = '9';
  }
  return digits;
}

// A decimal 0.digits * 10^point (digits without leading zeros) in a random
// form: the point anywhere, extra leading or trailing zeros, any exponent
// form, and the exponent digits sometimes padded.
inline std::string format_decimal(const std::string& digits, long point,
                                  bool negative, Rng& rng) {
  std::string s;
  if (negative) {
    s += '-';
  } else if (uniform(rng, 0, 3) == 0) {
    s += '+';
  }
  int len = static_cast<int>(digits.size());
  // Digits before the point: within a few places of the digit string, or
  // where the value puts them.
  int before = uniform(rng, -4, len + 4);
  if (uniform(rng, 0, 3) == 0) {
    before = static_cast<int>(std::clamp<long>(point, -4, len + 4));
  }
  if (before <= 0) {
    if (uniform(rng, 0, 1) == 0) s += '0';
    s += '.';
    s.append(-before, '0');
    s += digits;
  } else if (before < len) {
    s.append(digits, 0, before);
    s += '.';
    s.append(digits, before);
  } else {
    s += digits;
    s.append(before - len, '0');
    if (uniform(rng, 0, 2) == 0) s += '.';
  }
  if (uniform(rng, 0, 4) == 0)
    s.insert(s[0] == '+' || s[0] == '-' ? 1 : 0, uniform(rng, 1, 3), '0');
  long exponent = point - before;
  if (exponent == 0 && uniform(rng, 0, 1) == 0) return s;
  std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
  if (uniform(rng, 0, 7) == 0) e.insert(0, uniform(rng, 1, 25), '0');
  static constexpr char kLetters[] = "eEdD";
  if (uniform(rng, 0, 4) == 0) {
    s += exponent < 0 ? '-' : '+';  // a sign alone
  } else {
    s += kLetters[uniform(rng, 0, 3)];
    if (exponent < 0) {
      s += '-';
    } else if (uniform(rng, 0, 1) == 0) {
      s += '+';
    }
  }
  return s + e;
}

// The exact significant digits of a binary value and its decimal point
// position: value = 0.digits * 10^point. The values here have at most
// 64 bits and exponents within the double range, so 1100 digits are exact.
struct Digits {
  std::string digits;
  long point;
};

inline Digits exact_digits(mpfr_srcptr v) {
  mpfr_exp_t e;
  char* raw = mpfr_get_str(nullptr, &e, 10, 1100, v, MPFR_RNDN);
  std::string d(raw);
  mpfr_free_str(raw);
  d.erase(d.find_last_not_of('0') + 1);
  return {d, static_cast<long>(e)};
}

// x = m * 2^e, exactly at x's precision of at least 64 bits. MPFR and GMP
// take `unsigned long`, which has only 32 bits on 32-bit targets, so a
// 64-bit value goes in as two halves.
inline void set_2exp(mpfr_t x, uint64_t m, long e) {
  mpfr_set_ui_2exp(x, static_cast<unsigned long>(m >> 32), 32, MPFR_RNDN);
  mpfr_add_ui(x, x, static_cast<unsigned long>(m & 0xffffffffu), MPFR_RNDN);
  mpfr_mul_2si(x, x, e, MPFR_RNDN);
}

}  // namespace lio::testing

#endif
