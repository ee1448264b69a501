// The double scanner against MPFR, through oracle_scan_real8: the whole
// decimal, however long, rounded once to the nearest double. The texts are
// random decimals of 1 to 800 digits, decimals a hair off the midpoints
// between neighbouring doubles, and the ends of the range, where the exact
// comparison meets its largest operands.
#include <gmp.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "decimal_texts.h"
#include "exact_text.h"
#include "gtest/gtest.h"
#include "real_oracle.h"

namespace {

using lio::testing::decrement;
using lio::testing::Digits;
using lio::testing::exact_digits;
using lio::testing::format_decimal;
using lio::testing::increment;
using lio::testing::Rng;
using lio::testing::set_2exp;
using lio::testing::uniform;

using Outcome = lio::testing::ScanOutcome<double, uint64_t>;
using Mismatches = lio::testing::Mismatches<Outcome>;

Outcome scan(std::string_view text) {
  return lio::testing::scan_trapped<double, uint64_t>(lio::scan_real8, text);
}

Outcome oracle(std::string_view text) {
  const lio::testing::OracleReal8 want = lio::testing::oracle_scan_real8(text);
  return {want.bits, want.error};
}

void check(Mismatches& mismatches, std::string_view text) {
  mismatches.check(text, scan(text), oracle(text));
}

// Random digits: uniform, or rich in nines, or rich in zeros.
std::string random_digits(Rng& rng, int length) {
  std::string d(static_cast<size_t>(length), '0');
  const int style = uniform(rng, 0, 5);
  for (char& c : d) {
    const int digit = uniform(rng, 0, 9);
    if (style == 0) {
      c = uniform(rng, 0, 2) == 0 ? static_cast<char>('0' + digit) : '9';
    } else if (style == 1) {
      c = uniform(rng, 0, 3) == 0 ? static_cast<char>('0' + digit) : '0';
    } else {
      c = static_cast<char>('0' + digit);
    }
  }
  if (d[0] == '0') d[0] = static_cast<char>('1' + uniform(rng, 0, 8));
  return d;
}

TEST(ScanReal8Oracle, RandomDecimalsOfOneTo800Digits) {
  Mismatches mismatches;
  Rng rng(31);
  for (int i = 0; i < 40000; ++i) {
    const int length = i % 4 == 0 ? uniform(rng, 1, 800) : uniform(rng, 1, 40);
    // The power of ten of the first digit, over the whole range and a
    // little beyond.
    const long lead =
        i % 8 == 0 ? uniform(rng, -30, 30) : uniform(rng, -345, 330);
    const std::string text = format_decimal(
        random_digits(rng, length), lead + 1, uniform(rng, 0, 1) == 1, rng);
    check(mismatches, text);
  }
}

// Texts at and a hair off a decimal: the digits themselves, cut at several
// lengths and one unit up, and padded to 800 and to 1000 digits with one
// more unit or one less at the end: beyond the digits the exact comparison
// keeps, where only whether one is nonzero counts.
std::vector<Digits> around(const Digits& x) {
  std::vector<Digits> out;
  const std::string& d = x.digits;
  out.push_back(x);
  for (size_t n : {1u, 9u, 16u, 17u, 18u, 19u, 20u, 24u, 25u, 40u, 300u}) {
    if (n >= d.size()) continue;
    out.push_back({d.substr(0, n), x.point});
    const std::string up = increment(d.substr(0, n));
    out.push_back({up, x.point + static_cast<long>(up.size() - n)});
  }
  for (size_t length : {d.size() + 1, size_t{768}, size_t{769}, size_t{770},
                        size_t{800}, size_t{1000}}) {
    if (length <= d.size()) continue;
    std::string padded = d + std::string(length - d.size(), '0');
    out.push_back({increment(padded), x.point});
    out.push_back({decrement(padded), x.point});
  }
  return out;
}

class Real8Midpoints : public ::testing::Test {
 protected:
  // The value m * 2^e and the texts around it, in random forms.
  void check_value(uint64_t m, long e, Rng& rng) {
    mpfr_t x;
    mpfr_init2(x, 72);
    set_2exp(x, m, e);
    for (const Digits& v : around(exact_digits(x))) {
      for (bool negative : {false, true}) {
        check(mismatches_, format_decimal(v.digits, v.point, negative, rng));
      }
    }
    mpfr_clear(x);
  }
  // The midpoint of m * 2^e and (m + 1) * 2^e.
  void check_midpoint(uint64_t m, long e, Rng& rng) {
    check_value(2 * m + 1, e - 1, rng);
  }

  Mismatches mismatches_;
};

TEST_F(Real8Midpoints, BetweenDoubles) {
  Rng rng(32);
  for (int i = 0; i < 3000; ++i) {
    const long e = uniform(rng, -1074, 971);
    uint64_t m = std::uniform_int_distribution<uint64_t>(
        uint64_t{1} << 52, (uint64_t{1} << 53) - 1)(rng);
    if (e == -1074 || i % 10 == 0) m >>= uniform(rng, 1, 52);  // subnormals
    check_midpoint(m, e == -1074 || i % 10 != 0 ? e : -1074, rng);
  }
}

// Both ends of the range, where the exact comparison has its largest
// operands: the midpoint between zero and the least subnormal has 751
// significant digits below 10^-323, so 800 digits of it meet the largest
// power of five; the overflow threshold 2^1024 - 2^970 has 309 digits.
TEST_F(Real8Midpoints, RangeEnds) {
  Rng rng(33);
  for (int round = 0; round < 4; ++round) {
    check_value((uint64_t{1} << 53) - 1, 971, rng);     // largest double
    check_midpoint((uint64_t{1} << 53) - 1, 971, rng);  // overflow threshold
    check_midpoint((uint64_t{1} << 53) - 2, 971, rng);
    check_value(1, -1074, rng);     // least subnormal
    check_midpoint(0, -1074, rng);  // 2^-1075
    check_midpoint(1, -1074, rng);
    check_midpoint((uint64_t{1} << 52) - 1, -1074, rng);  // to the least normal
    check_value(1, -1022, rng);
    check_midpoint(uint64_t{1} << 52, -1074, rng);
    check_value(1, 0, rng);
    check_midpoint(uint64_t{1} << 52, -52, rng);        // just above 1
    check_midpoint((uint64_t{1} << 53) - 1, -53, rng);  // just below 1
  }
}

TEST(ScanReal8Oracle, NamedTexts) {
  struct Case {
    const char* text;
    uint64_t bits;
    int error;
  };
  const Case cases[] = {
      {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFu, 0},
      {"1.7976931348623158e308", 0x7FEFFFFFFFFFFFFFu, 0},  // rounds down
      {"1.7976931348623159e308", 0, LIO_F6102_REAL_INDEFINITE},
      {"-1e309", 0, LIO_F6102_REAL_INDEFINITE},
      {"1e99999999999999999999", 0, LIO_F6102_REAL_INDEFINITE},
      {"4.9406564584124654e-324", 1, 0},
      {"2.4703282292062328e-324", 1, 0},
      {"2.4703282292062327e-324", 0, 0},  // below half the least subnormal
      {"-2.4703282292062327e-324", uint64_t{1} << 63, 0},
      {"2.2250738585072014D-308", 0x0010000000000000u, 0},
      {"-0", uint64_t{1} << 63, 0},
      {"-0.000e+400", uint64_t{1} << 63, 0},
      {"0e-99999999999999999999", 0, 0},
      {"1d-99999999999999999999", 0, 0},
      {"0.1", 0x3FB999999999999Au, 0},
      {"+.5", 0x3FE0000000000000u, 0},
      {"9007199254740993", 0x4340000000000000u, 0},  // a tie, to even
      {"9007199254740993.0000000000000000000000001", 0x4340000000000001u, 0},
      {"1.5-3", 0x3F589374BC6A7EFAu, 0},  // an exponent with a sign alone
      {"1.5 ", 0, LIO_F6103_INVALID_REAL},
      {"", 0, LIO_F6103_INVALID_REAL},
      {".", 0, LIO_F6103_INVALID_REAL},
      {"1e", 0, LIO_F6103_INVALID_REAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome want{c.bits, c.error};
    EXPECT_EQ(scan(c.text), want);
    EXPECT_EQ(oracle(c.text), want);
  }
}

// Zeros of any length before and after the digits, and many digits after a
// run of zeros: only their count moves the value.
TEST(ScanReal8Oracle, LongRunsOfZeros) {
  Mismatches mismatches;
  Rng rng(34);
  for (int i = 0; i < 400; ++i) {
    const std::string digits = random_digits(rng, uniform(rng, 1, 20));
    const int zeros = uniform(rng, 1, 3000);
    const std::string z(static_cast<size_t>(zeros), '0');
    const std::string e = std::to_string(uniform(rng, -330, 310));
    check(mismatches, "0." + z + digits + "e" +
                          std::to_string(zeros + uniform(rng, -330, 310)));
    check(mismatches,
          digits + z + "e-" + std::to_string(zeros + uniform(rng, -310, 330)));
    check(mismatches, digits + "." + z + "1e" + e);
    check(mismatches, z + digits + "." + z + "E" + e);
  }
}

// Every text gets the same verdict on its form from both scanners: they
// share one grammar step.
TEST(ScanReal8Oracle, FormAsTheSingleScanner) {
  static constexpr char kAlphabet[] = "0123456789..++--eEdDq x\x1a\xff";
  Mismatches mismatches;
  Rng rng(35);
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    const int length = uniform(rng, 0, 10);
    for (int k = 0; k < length; ++k) {
      text += kAlphabet[uniform(rng, 0, sizeof kAlphabet - 2)];
    }
    if (uniform(rng, 0, 20) == 0) text += '\0';
    const lio::testing::ExactText exact(text);
    const bool single_invalid =
        lio::scan_real(exact.data(), exact.size()).error ==
        LIO_F6103_INVALID_REAL;
    const Outcome got = scan(text);
    if (single_invalid) {
      mismatches.check(text, got, {0, LIO_F6103_INVALID_REAL});
    } else {
      mismatches.check(text, got, oracle(text));
    }
  }
}

}  // namespace
