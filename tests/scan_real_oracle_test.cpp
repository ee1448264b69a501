// The real scanner against MPFR, through the reference in real_oracle.h: it
// cuts the decimal to 24 significant digits on the text itself, has MPFR
// round it to a double (53 bits, the double exponent range, subnormals
// included), checks the two ranges, and has MPFR round that double to a
// single.
#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "decimal_texts.h"
#include "gtest/gtest.h"
#include "real_oracle.h"
#include "scan_real_internal.h"

namespace {

constexpr int kKept = 24;

using Outcome = lio::testing::ScanOutcome<float, uint32_t>;

Outcome scan(std::string_view text) {
  return lio::testing::scan_trapped<float, uint32_t>(lio::scan_real, text);
}

// The shared reference's outcome for a well-formed text.
Outcome oracle(std::string_view text) {
  const lio::testing::OracleReal want = lio::testing::oracle_scan_real(text);
  EXPECT_NE(want.error, LIO_F6103_INVALID_REAL)
      << "oracle cannot read " << text;
  if (want.error != 0) return {0, want.error};
  return {std::bit_cast<uint32_t>(want.value), 0};
}

// The single nearest to the cut decimal, rounded once: where it differs from
// the oracle's, the double rounding decided.
uint32_t direct_single(std::string_view text) {
  const std::optional<lio::testing::CutDecimal> cut =
      lio::testing::cut_decimal(text);
  EXPECT_TRUE(cut.has_value()) << "oracle cannot read " << text;
  if (!cut) return 0;
  return std::bit_cast<uint32_t>(lio::testing::nearest_single_once(*cut));
}

using Mismatches = lio::testing::Mismatches<Outcome>;
using lio::testing::decrement;
using lio::testing::Digits;
using lio::testing::exact_digits;
using lio::testing::format_decimal;
using lio::testing::increment;
using lio::testing::Rng;
using lio::testing::set_2exp;
using lio::testing::uniform;

void add_u64(mpz_t z, uint64_t v) {
  mpz_t t;
  mpz_init_set_ui(t, static_cast<unsigned long>(v >> 32));
  mpz_mul_2exp(t, t, 32);
  mpz_add_ui(t, t, static_cast<unsigned long>(v & 0xffffffffu));
  mpz_add(z, z, t);
  mpz_clear(t);
}

// Texts at and around the decimal value: the exact digits, the neighbours
// at several lengths (truncated and one unit up), one unit more or less in
// the 24th digit, the 25th digit on either side of 5, and digits past the
// 25th that the cut must ignore.
std::vector<Digits> around(const Digits& x) {
  std::vector<Digits> out;
  const std::string& d = x.digits;
  auto add = [&](std::string digits, long point) {
    size_t nz = digits.find_first_not_of('0');
    if (nz == std::string::npos) return;
    point -= static_cast<long>(nz);
    digits.erase(0, nz);
    out.push_back({digits, point});
  };
  auto incremented = [&](const std::string& digits) {
    std::string up = increment(digits);
    add(up, x.point + static_cast<long>(up.size() - digits.size()));
  };
  add(d, x.point);
  for (size_t n : {9u, 16u, 17u, 18u, 20u, 23u, 24u, 25u, 26u, 30u}) {
    if (n >= d.size()) continue;
    add(d.substr(0, n), x.point);
    incremented(d.substr(0, n));
  }
  std::string at24 = d.size() >= kKept ? d.substr(0, kKept)
                                       : d + std::string(kKept - d.size(), '0');
  incremented(at24);
  if (d.size() <= kKept) add(decrement(at24), x.point);
  for (const char* tail : {"5", "4", "49999", "50000", "4999999999", "51"}) {
    add(at24 + tail, x.point);
  }
  if (d.size() < kKept) {
    std::string at30 = d + std::string(30 - d.size(), '0');
    add(increment(at30), x.point);  // dropped by the cut
    add(decrement(at30), x.point);  // rounds back up to d by the cut
  }
  return out;
}

// ---------------------------------------------------------------------------

TEST(ScanRealOracle, OracleCutsLikeTheRule) {
  using lio::testing::cut_decimal;
  using lio::testing::CutDecimal;
  EXPECT_EQ(cut_decimal("9999999999999999999999995"),
            (CutDecimal{false, "1000000000000000000000000", 1}));
  EXPECT_EQ(cut_decimal("-0.00999999999999999999999999951d+2"),
            (CutDecimal{true, "1000000000000000000000000", -24}));
  EXPECT_EQ(cut_decimal("1234567890.12345678901234449+3"),
            (CutDecimal{false, "123456789012345678901234", -11}));
  EXPECT_EQ(cut_decimal("12345678901234567890123456789"),
            (CutDecimal{false, "123456789012345678901235", 5}));
  // The exponent saturates.
  EXPECT_EQ(cut_decimal(".01D-000099999999999999999999"),
            (CutDecimal{false, "1", -10000000001}));
}

// Values between two binary neighbours: the midpoints, from both sides.
class Midpoints : public ::testing::Test {
 protected:
  void check_around(mpfr_srcptr value, Rng& rng) {
    for (const Digits& v : around(exact_digits(value))) {
      for (bool negative : {false, true}) {
        std::string text = format_decimal(v.digits, v.point, negative, rng);
        mismatches_.check(text, scan(text), oracle(text));
      }
    }
  }
  // The midpoint (2m + 1) * 2^(e - 1) of m * 2^e and (m + 1) * 2^e.
  void check_midpoint(uint64_t m, long e, Rng& rng) {
    check_value(2 * m + 1, e - 1, rng);
  }
  void check_value(uint64_t m, long e, Rng& rng) {
    mpfr_t h;
    mpfr_init2(h, 72);
    set_2exp(h, m, e);
    check_around(h, rng);
    mpfr_clear(h);
  }

  Mismatches mismatches_;
};

TEST_F(Midpoints, BetweenDoubles) {
  Rng rng(11);
  for (int i = 0; i < 6000; ++i) {
    // Normal doubles over the whole range, and subnormals.
    long e = uniform(rng, -1074, 971);
    uint64_t m = std::uniform_int_distribution<uint64_t>(
        uint64_t{1} << 52, (uint64_t{1} << 53) - 1)(rng);
    if (e == -1074) m >>= uniform(rng, 1, 52);
    check_midpoint(m, e, rng);
  }
  // Small mantissas give midpoints with few digits.
  for (long e = -1074; e <= 971; e += 7)
    check_midpoint(uniform(rng, 0, 7), e, rng);
}

TEST_F(Midpoints, BetweenSingles) {
  Rng rng(12);
  for (int i = 0; i < 6000; ++i) {
    long e = uniform(rng, -149, 104);
    uint64_t m =
        std::uniform_int_distribution<uint64_t>(1 << 23, (1 << 24) - 1)(rng);
    if (e == -149) m >>= uniform(rng, 1, 23);
    check_midpoint(m, e, rng);
  }
}

TEST_F(Midpoints, RangeEdges) {
  Rng rng(13);
  for (int round = 0; round < 40; ++round) {
    // The largest single and the midpoint beyond it; the double just above
    // it (the last that gives a single) with the midpoints on either side
    // and the next.
    check_value((uint64_t{1} << 24) - 1, 104, rng);
    check_midpoint((uint64_t{1} << 24) - 1, 104, rng);
    check_midpoint(uint64_t{0xFFFFFF} << 29, 75, rng);
    check_value((uint64_t{0xFFFFFF} << 29) + 1, 75, rng);
    check_midpoint((uint64_t{0xFFFFFF} << 29) + 1, 75, rng);
    check_midpoint((uint64_t{0xFFFFFF} << 29) + 2, 75, rng);
    // The largest double and the overflow threshold 2^1024 - 2^970.
    check_value((uint64_t{1} << 53) - 1, 971, rng);
    check_midpoint((uint64_t{1} << 53) - 1, 971, rng);
    // The smallest subnormal double, half of it, and the smallest normal.
    check_value(1, -1074, rng);
    check_midpoint(0, -1074, rng);
    check_midpoint(1, -1074, rng);
    check_value(1, -1022, rng);
    check_midpoint((uint64_t{1} << 52) - 1, -1074, rng);
    // The same for singles.
    check_value(1, -149, rng);
    check_midpoint(0, -149, rng);
    check_midpoint(1, -149, rng);
    check_value(1, -126, rng);
    check_midpoint((uint64_t{1} << 23) - 1, -149, rng);
  }
}

TEST(ScanRealOracle, DoubleRoundingDiffersFromDirect) {
  // Each lies within half a double unit of a midpoint between singles, on
  // the side away from the even single.
  const char* const texts[] = {
      "1.00000005960464477539063",     "1.00000017881393432617187",
      "1.26765067578609312741103e30",  "1.26765082690182057923967E+30",
      "9.31322630126629746882828e-10", "1.17549442088721072420960d-38",
      "2.10194769648722560638559-45",  "1073741888.00000000000001",
      "1073742015.99999999999999",     "-1.00000005960464477539063",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Outcome want = oracle(text);
    ASSERT_EQ(want.error, 0);
    EXPECT_NE(want.bits, direct_single(text));
    EXPECT_EQ(scan(text), want);
  }
}

TEST(ScanRealOracle, CutsAndCarries) {
  Mismatches mismatches;
  Rng rng(14);
  for (int i = 0; i < 20000; ++i) {
    // 24 to 32 digits, often ending in a run of nines so that the 25th
    // digit's rounding carries some way or out of the first digit.
    int len = uniform(rng, 24, 32);
    std::string d(len, '9');
    int nines = uniform(rng, 0, 3) == 0 ? len : uniform(rng, 1, len);
    for (int k = 0; k < len - nines; ++k)
      d[k] = static_cast<char>('0' + uniform(rng, 0, 9));
    if (d[0] == '0') d[0] = '1';
    d[kKept] = static_cast<char>('0' + uniform(rng, 3, 6));
    long point = uniform(rng, -50, 50);
    if (uniform(rng, 0, 9) == 0) point = uniform(rng, -330, 320);
    std::string text = format_decimal(d, point, uniform(rng, 0, 1) == 1, rng);
    mismatches.check(text, scan(text), oracle(text));
  }
}

TEST(ScanRealOracle, ExponentForms) {
  Mismatches mismatches;
  Rng rng(15);
  const char* const mantissas[] = {
      "1",     "1.5",  ".5",       "2.",
      "-7.25", "+123", "0.000001", "1234567890123456789012345"};
  const char* const markers[] = {"e",  "E",  "d",  "D", "e+",
                                 "E-", "d+", "D-", "+", "-"};
  for (const char* m : mantissas) {
    for (const char* mark : markers) {
      for (int i = 0; i < 200; ++i) {
        std::string e = std::to_string(uniform(rng, 0, 400));
        if (i % 4 == 0) e.insert(0, uniform(rng, 1, 30), '0');
        if (i == 0) e = "99999999999999999999999";
        if (i == 1) e = "00000000000000000000000000000000000000";
        std::string text = std::string(m) + mark + e;
        mismatches.check(text, scan(text), oracle(text));
      }
    }
  }
}

// Random texts of every form, spread over the whole range and beyond.
std::string random_text(Rng& rng) {
  int shape = uniform(rng, 0, 99);
  int len;
  if (shape < 60) {
    len = uniform(rng, 1, 20);
  } else if (shape < 90) {
    len = uniform(rng, 21, 30);
  } else {
    len = uniform(rng, 1, 45);
  }
  std::string d(len, '0');
  int style = uniform(rng, 0, 9);
  for (char& c : d) {
    if (style == 0) {
      c = uniform(rng, 0, 2) == 0 ? '9'
                                  : static_cast<char>('0' + uniform(rng, 0, 9));
    } else if (style == 1) {
      c = uniform(rng, 0, 3) == 0 ? static_cast<char>('0' + uniform(rng, 0, 9))
                                  : '0';
    } else {
      c = static_cast<char>('0' + uniform(rng, 0, 9));
    }
  }
  if (d[0] == '0') d[0] = static_cast<char>('1' + uniform(rng, 0, 8));
  long point;
  int where = uniform(rng, 0, 9);
  if (where < 4) {
    point = uniform(rng, -40, 40);
  } else if (where < 9) {
    point = uniform(rng, -345, 312);
  } else {
    point = uniform(rng, -420, 420);
  }
  if (uniform(rng, 0, 199) == 0) d = "0";  // zero, with any exponent
  return format_decimal(d, point, uniform(rng, 0, 2) == 0, rng);
}

void check_random_stream(uint64_t seed, long count) {
  Mismatches mismatches;
  Rng rng(seed);
  for (long i = 0; i < count; ++i) {
    std::string text = random_text(rng);
    mismatches.check(text, scan(text), oracle(text));
  }
}

TEST(ScanRealOracle, RandomStream) { check_random_stream(20240611, 1000000); }

TEST(ScanRealOracle, LongRandomStream) {
  if (std::getenv("LISTIO_LONG") == nullptr) {
    GTEST_SKIP() << "set LISTIO_LONG=1 for the long run";
  }
  check_random_stream(987654321, 100000000);
}

// Random and mutated texts against the grammar written as a pattern.
TEST(ScanRealOracle, GrammarAgainstPattern) {
  const std::regex grammar(
      R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([EeDd][+-]?[0-9]+|[+-][0-9]+)?)");
  static constexpr char kAlphabet[] = "0123456789..++--eEdDq x\x1a\xff";
  Mismatches mismatches;
  Rng rng(16);
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    if (i % 2 == 0) {
      int len = uniform(rng, 0, 8);
      for (int k = 0; k < len; ++k) {
        text += kAlphabet[uniform(rng, 0, sizeof kAlphabet - 2)];
      }
      if (uniform(rng, 0, 20) == 0) text += '\0';
    } else {
      text = random_text(rng);
      size_t at = uniform(rng, 0, static_cast<int>(text.size()));
      char c = kAlphabet[uniform(rng, 0, sizeof kAlphabet - 2)];
      switch (uniform(rng, 0, 3)) {
        case 0:
          text.insert(at, 1, c);
          break;
        case 1:
          if (at < text.size()) text.erase(at, 1);
          break;
        case 2:
          if (at < text.size()) text[at] = c;
          break;
        default:
          text.insert(at, 1, '\0');
      }
    }
    Outcome got = scan(text);
    if (std::regex_match(text, grammar)) {
      mismatches.check(text, got, oracle(text));
    } else if (got.error != LIO_F6103_INVALID_REAL) {
      mismatches.check(text, got, {0, LIO_F6103_INVALID_REAL});
    }
  }
}

// ---------------------------------------------------------------------------
// The decimal-to-double step alone, both through its short paths and through
// the exact comparison only, against MPFR on d * 10^q.

using lio::wide::U128;

// d * factor, modulo 2^128.
U128 times(U128 d, uint32_t factor) {
  const U128 low = lio::wide::mul_64x64(d.low, factor);
  return {low.high + d.high * factor, low.low};
}

// Divides d by divisor in place and returns the remainder: long division
// in 32-bit digits, most significant first.
uint32_t divide(U128& d, uint32_t divisor) {
  uint32_t digits[4] = {
      static_cast<uint32_t>(d.high >> 32), static_cast<uint32_t>(d.high),
      static_cast<uint32_t>(d.low >> 32), static_cast<uint32_t>(d.low)};
  uint64_t remainder = 0;
  for (uint32_t& digit : digits) {
    const uint64_t current = remainder << 32 | digit;
    digit = static_cast<uint32_t>(current / divisor);
    remainder = current % divisor;
  }
  d = {uint64_t{digits[0]} << 32 | digits[1],
       uint64_t{digits[2]} << 32 | digits[3]};
  return static_cast<uint32_t>(remainder);
}

std::string to_decimal(U128 d) {
  std::string s;
  do {
    s.insert(s.begin(), static_cast<char>('0' + divide(d, 10)));
  } while (d != U128{});
  return s;
}

// 2^k for 0 <= k < 128.
U128 power_of_two(int k) {
  return k < 64 ? U128{0, uint64_t{1} << k} : U128{uint64_t{1} << (k - 64), 0};
}

// d + delta for delta -1, 0 or 1.
U128 plus(U128 d, int delta) {
  return delta < 0 ? d - U128{0, 1} : d + static_cast<uint64_t>(delta);
}

// Both paths against MPFR on d * 10^q; counts a mismatch, reporting only the
// first few in full.
void check_both_paths(U128 d, long q, long& mismatches) {
  const std::string digits = to_decimal(d);
  uint64_t want = lio::testing::nearest_double_bits(digits, q);
  uint64_t fast = lio::detail::decimal_to_double_bits(d, q);
  uint64_t exact = lio::detail::decimal_to_double_bits_exact(d, q);
  if ((fast != want || exact != want) && ++mismatches <= 20) {
    ADD_FAILURE() << digits << "e" << q << ": want 0x" << std::hex << want
                  << ", fast 0x" << fast << ", exact 0x" << exact;
  }
}

TEST(DecimalToDouble, BothPathsMatchMpfr) {
  Rng rng(17);
  long mismatches = 0;
  constexpr uint64_t kPow10_12 = 1000000000000;
  std::uniform_int_distribution<uint64_t> twelve_digits(0, kPow10_12 - 1);
  for (int i = 0; i < 300000; ++i) {
    U128 d;
    switch (i % 4) {
      case 0:  // up to 24 digits
        d = lio::wide::mul_64x64(twelve_digits(rng), kPow10_12) +
            twelve_digits(rng);
        break;
      case 1:  // below 2^53, where the single-operation path applies
        d = {0, (rng() >> 11) + 1};
        break;
      case 2:
        d = {0, rng() >> uniform(rng, 0, 63)};
        break;
      default:  // just above or below a power of two
        d = plus(power_of_two(uniform(rng, 0, 79)), uniform(rng, -1, 1));
    }
    if (d == U128{}) d = {0, 1};
    long q = i % 8 == 0 ? uniform(rng, -30, 30) : uniform(rng, -360, 320);
    check_both_paths(d, q, mismatches);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DecimalToDouble, MidpointsThroughTheExactPath) {
  // Midpoints of doubles written with up to 24 digits: d * 10^q exactly
  // halfway, and one unit of d to either side. They exist where (2m + 1) *
  // 2^(e-1) has few decimal digits: exponents from about -11 to 26.
  Rng rng(18);
  long mismatches = 0;
  for (int i = 0; i < 200000; ++i) {
    long e = uniform(rng, -10, 30);
    uint64_t m = std::uniform_int_distribution<uint64_t>(
        uint64_t{1} << 52, (uint64_t{1} << 53) - 1)(rng);
    // d * 10^q = (2m + 1) * 2^(e - 1)
    U128 d = {0, 2 * m + 1};
    long q = 0;
    if (e - 1 >= 0) {
      d = lio::wide::shift_left(d, static_cast<int>(e - 1));
    } else {
      for (long k = 0; k < 1 - e; ++k) d = times(d, 5);
      q = e - 1;
    }
    for (;;) {
      U128 tenth = d;
      if (divide(tenth, 10) != 0) break;
      d = tenth;
      ++q;
    }
    if (d >= power_of_two(80)) continue;
    for (int delta : {-1, 0, 1}) {
      check_both_paths(plus(d, delta), q, mismatches);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(DecimalToDouble, JustOffMidpointsWithExactPowers) {
  // d * 10^q = o * 2^(k+q) + r * 2^q with o odd and 54 bits wide: a hair
  // off the midpoint o * 2^(k+q) between two doubles, down to 2^-76 of a
  // unit, where 10^q is exact in 128 bits. q <= 22 keeps 5^q below 2^53, so
  // an o with 5^q dividing o * 2^k + r can always be chosen.
  Rng rng(19);
  long mismatches = 0;
  mpz_t five, o, t, d;
  mpz_inits(five, o, t, d, nullptr);
  for (int i = 0; i < 100000; ++i) {
    int q = uniform(rng, 1, 22);
    int r = uniform(rng, -3, 3);
    mpz_ui_pow_ui(five, 5, q);
    // o * 2^k / 5^q must stay below 2^80.
    int k_max = 80 - 54 + static_cast<int>(mpz_sizeinbase(five, 2)) - 1;
    int k = uniform(rng, std::max(0, k_max - 12), k_max);
    // o = -r / 2^k modulo 5^q, moved into [2^53, 2^54) and made odd.
    mpz_set_ui(t, 1);
    mpz_mul_2exp(t, t, k);
    ASSERT_NE(mpz_invert(t, t, five), 0);
    mpz_mul_si(o, t, -r);
    mpz_mod(o, o, five);
    mpz_set_ui(t, 1);
    mpz_mul_2exp(t, t, 53);
    mpz_cdiv_q(t, t, five);  // the least multiple reaching 2^53
    uint64_t five_q = 1;
    for (int k = 0; k < q; ++k) five_q *= 5;
    add_u64(t, rng() % (((uint64_t{1} << 53) - 1) / five_q));
    mpz_addmul(o, t, five);
    if (mpz_even_p(o)) mpz_add(o, o, five);
    if (mpz_sizeinbase(o, 2) > 54) mpz_submul_ui(o, five, 2);
    mpz_mul_2exp(d, o, k);
    if (r >= 0) {
      mpz_add_ui(d, d, r);
    } else {
      mpz_sub_ui(d, d, -r);
    }
    ASSERT_TRUE(mpz_divisible_p(d, five));
    mpz_divexact(d, d, five);
    if (mpz_sizeinbase(d, 2) > 80) continue;
    std::string digits(mpz_sizeinbase(d, 10) + 2, '\0');
    mpz_get_str(digits.data(), 10, d);
    digits.resize(digits.find('\0'));
    U128 dd = {};
    for (char c : digits) dd = times(dd, 10) + static_cast<uint64_t>(c - '0');
    check_both_paths(dd, q, mismatches);
  }
  mpz_clears(five, o, t, d, nullptr);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
