// Table of real value texts and what the scanner must make of them.
#ifdef _WIN32
#include <float.h>
#endif

#include <bit>
#include <cfenv>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "exact_text.h"
#include "gtest/gtest.h"
#include "scan_real_internal.h"

namespace {

using namespace std::string_view_literals;

// The programs run with these traps enabled, so scanning must not raise
// them whatever the text. Where the trap enables do not take (most 64-bit Arm
// cores, emulators), the flags are checked at the end instead.
class FpTraps {
 public:
  static constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
#ifdef _WIN32
  static constexpr unsigned kMasks =
      _EM_INVALID | _EM_ZERODIVIDE | _EM_OVERFLOW;
  FpTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    unsigned int cw;
    armed_ = _controlfp_s(&cw, 0, kMasks) == 0;
  }
  ~FpTraps() {
    unsigned int cw;
    if (armed_) _controlfp_s(&cw, kMasks, kMasks);
    check_flags();
  }
#else
  FpTraps() {
    std::feclearexcept(FE_ALL_EXCEPT);
    armed_ = feenableexcept(kTrapped) != -1;
  }
  ~FpTraps() {
    if (armed_) fedisableexcept(kTrapped);
    check_flags();
  }
#endif
  FpTraps(const FpTraps&) = delete;
  FpTraps& operator=(const FpTraps&) = delete;
  bool armed() const { return armed_; }

 private:
  void check_flags() const {
    if (!armed_) {
      EXPECT_EQ(std::fetestexcept(kTrapped), 0)
          << "scanning raised a floating-point flag";
    }
  }
  bool armed_ = false;
};

// A decimal rounded to the nearest double and then to the nearest single:
// the compiler rounds the literal to double exactly, the cast to single.
constexpr float via_double(double d) { return static_cast<float>(d); }

struct Case {
  std::string text;
  float value;  // compared bit for bit when there is no report
  lio_report_id error;
};

Case ok(std::string_view text, float value) {
  return {std::string(text), value, lio::kNoReport};
}
Case bad(std::string_view text, lio_report_id error) {
  return {std::string(text), 0.0f, error};
}

lio::RealResult scan_exact(std::string_view text) {
  const lio::testing::ExactText exact(text);
  FpTraps traps;
  return lio::scan_real(exact.data(), exact.size());
}

void check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const lio::RealResult r = scan_exact(c.text);
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(r.error, c.error);
    if (c.error == lio::kNoReport) {
      EXPECT_EQ(std::bit_cast<uint32_t>(r.value),
                std::bit_cast<uint32_t>(c.value))
          << "got " << r.value << ", want " << c.value;
    }
  }
}

constexpr float kMaxSingle = 0x1.fffffep127f;

TEST(ScanRealDeathTest, TrapsAreArmedWhileScanning) {
  if (!FpTraps().armed()) {
    GTEST_SKIP() << "this machine does not take the trap enables; the table "
                    "checks the flags instead";
  }
  // Without this the table could not notice a trapping conversion.
  EXPECT_DEATH(
      {
        FpTraps traps;
        volatile float x = kMaxSingle;
        x = x * 2.0f;
      },
      "");
}

TEST(ScanReal, EveryFormOfTheGrammar) {
  check({
      ok("2.5", 2.5f),
      ok("2", 2.0f),
      ok("2.", 2.0f),
      ok(".5", 0.5f),
      ok("1.e5", 1e5f),
      ok("1e3", 1000.0f),
      ok("1E+3", 1000.0f),
      ok("1d3", 1000.0f),
      ok("1D-2", via_double(0.01)),
      ok("1.5+3", 1500.0f),
      ok("2-1", via_double(0.2)),
      ok("-.5e-1", via_double(-0.05)),
      ok("+7", 7.0f),
      ok("7+0", 7.0f),
      ok("7-0", 7.0f),
      ok("12.e-1", via_double(1.2)),
      ok(".5d+1", 5.0f),
      ok("-2.5D+2", -250.0f),
      ok("1.5E+03", 1500.0f),
      ok("0", 0.0f),
      ok("+0", 0.0f),
      ok("000", 0.0f),
      ok("0.", 0.0f),
      ok("-0", -0.0f),
      ok("-.0", -0.0f),
      ok("-0.0e-5", -0.0f),
      ok("-0+99", -0.0f),
  });
}

TEST(ScanReal, InvalidTexts) {
  check({
      // ':' is the byte after '9', in mantissas short enough to be read a
      // byte at a time and long enough to be read eight at once.
      bad("1:", LIO_F6103_INVALID_REAL),
      bad("1.5:", LIO_F6103_INVALID_REAL),
      bad(":", LIO_F6103_INVALID_REAL),
      bad("1234567:", LIO_F6103_INVALID_REAL),
      bad("1234567:1", LIO_F6103_INVALID_REAL),
      bad("1.2345678:", LIO_F6103_INVALID_REAL),
      bad("1/", LIO_F6103_INVALID_REAL),  // and '/' the byte before '0'
      bad("1234/678", LIO_F6103_INVALID_REAL),
      bad("", LIO_F6103_INVALID_REAL),
      bad("+", LIO_F6103_INVALID_REAL),
      bad("-", LIO_F6103_INVALID_REAL),
      bad(".", LIO_F6103_INVALID_REAL),
      bad("+.", LIO_F6103_INVALID_REAL),
      bad("-.e1", LIO_F6103_INVALID_REAL),
      bad(".e5", LIO_F6103_INVALID_REAL),
      bad("e5", LIO_F6103_INVALID_REAL),
      bad("1e", LIO_F6103_INVALID_REAL),
      bad("1E+", LIO_F6103_INVALID_REAL),
      bad("1d-", LIO_F6103_INVALID_REAL),
      bad("1+", LIO_F6103_INVALID_REAL),
      bad("1-", LIO_F6103_INVALID_REAL),
      bad("1.5.3", LIO_F6103_INVALID_REAL),
      bad("1..", LIO_F6103_INVALID_REAL),
      bad("1.5q3", LIO_F6103_INVALID_REAL),
      bad("abc", LIO_F6103_INVALID_REAL),
      bad("1x", LIO_F6103_INVALID_REAL),
      bad("0x10", LIO_F6103_INVALID_REAL),
      bad("inf", LIO_F6103_INVALID_REAL),
      bad("nan", LIO_F6103_INVALID_REAL),
      bad("1,5", LIO_F6103_INVALID_REAL),
      bad("1 ", LIO_F6103_INVALID_REAL),
      bad(" 1", LIO_F6103_INVALID_REAL),
      bad("1 e5", LIO_F6103_INVALID_REAL),
      bad("1e 5", LIO_F6103_INVALID_REAL),
      bad("1e5.0", LIO_F6103_INVALID_REAL),
      bad("1e5e5", LIO_F6103_INVALID_REAL),
      bad("1e5+", LIO_F6103_INVALID_REAL),
      bad("1e+-5", LIO_F6103_INVALID_REAL),
      bad("1+e5", LIO_F6103_INVALID_REAL),
      bad("1++5", LIO_F6103_INVALID_REAL),
      bad("1ee5", LIO_F6103_INVALID_REAL),
      bad("+-1", LIO_F6103_INVALID_REAL),
      bad("--1", LIO_F6103_INVALID_REAL),
      bad("1\0"sv, LIO_F6103_INVALID_REAL),
      bad("\0"sv, LIO_F6103_INVALID_REAL),
      bad("1\x1a"sv, LIO_F6103_INVALID_REAL),
      bad("1e\x33\0"sv, LIO_F6103_INVALID_REAL),
      bad("\xb1", LIO_F6103_INVALID_REAL),
      bad("1\xc5", LIO_F6103_INVALID_REAL),
  });
}

// Digits read eight at once land in the value in their order, wherever the
// eight fall: before the point, after it, across a second word, and when the
// 19 a word holds run out in mid-word.
TEST(ScanReal, EightDigitsAtOnceKeepTheirOrder) {
  check({
      ok("12345678", 12345678.0f),
      ok("87654321", via_double(87654321.0)),
      ok("123456789", via_double(123456789.0)),
      ok("1.00000001", 1.0f),
      ok("1.0000001", via_double(1.0000001)),
      ok("12345678.9", via_double(12345678.9)),
      ok("1.23456789", via_double(1.23456789)),
      ok(".12345678", via_double(.12345678)),
      ok("0.0000000012345678", via_double(0.0000000012345678)),
      ok("1234567887654321", via_double(1234567887654321.0)),
      ok("12345678876543219", via_double(12345678876543219.0)),
      ok("1234567887654321.9", via_double(1234567887654321.9)),
      ok("9876543210123456789", via_double(9876543210123456789.0)),
      ok("98765432101234567891", via_double(98765432101234567891.0)),
      ok("0.9876543210123456789", via_double(0.9876543210123456789)),
      ok("3.402823466e38", kMaxSingle),
      ok("16777217", 16777216.0f),
      ok("16777219", 16777220.0f),
  });
}

// A text is its pointer and its length: the bytes after it, digits or not,
// change nothing.
TEST(ScanReal, ReadsNothingPastItsLength) {
  const std::string memory = "0.0123456789012345678901234567890e5:";
  for (size_t length = 0; length <= memory.size(); ++length) {
    const std::string_view text(memory.data(), length);
    SCOPED_TRACE(length);
    const lio::RealResult exact = scan_exact(text);
    const lio::RealResult in_place =
        lio::scan_real(memory.data(), static_cast<int>(length));
    EXPECT_EQ(in_place.error, exact.error);
    EXPECT_EQ(std::bit_cast<uint32_t>(in_place.value),
              std::bit_cast<uint32_t>(exact.value));
  }
  // "0." followed in memory by "0", and every start of a digit run whose
  // next bytes would complete a word of eight.
  const std::string zero_point = "0.0";
  const lio::RealResult zero = lio::scan_real(zero_point.data(), 2);
  EXPECT_EQ(zero.error, lio::kNoReport);
  EXPECT_EQ(std::bit_cast<uint32_t>(zero.value), 0u);
  const std::string digits = "1234567890123456789";
  uint64_t value = 0;
  for (int length = 1; length <= 19; ++length) {
    SCOPED_TRACE(length);
    value = value * 10 + static_cast<uint64_t>(digits[length - 1] - '0');
    const lio::RealResult r = lio::scan_real(digits.data(), length);
    EXPECT_EQ(r.error, lio::kNoReport);
    EXPECT_EQ(std::bit_cast<uint32_t>(r.value),
              std::bit_cast<uint32_t>(via_double(static_cast<double>(value))));
  }
}

TEST(ScanReal, RangeLimits) {
  check({
      // Beyond the single range but a finite double.
      bad("1e39", LIO_F6104_REAL_OVERFLOW),
      bad("3.4028235e38", LIO_F6104_REAL_OVERFLOW),
      bad("-3.4028235e38", LIO_F6104_REAL_OVERFLOW),
      bad("1.5d+300", LIO_F6104_REAL_OVERFLOW),
      bad("0.00001e+310", LIO_F6104_REAL_OVERFLOW),
      bad("1.7976931348623157e308", LIO_F6104_REAL_OVERFLOW),
      bad("1.7976931348623158e308", LIO_F6104_REAL_OVERFLOW),  // largest double
      // The largest single and the double just above it still give it.
      ok("3.4028234e38", kMaxSingle),
      ok("-3.4028234e38", -kMaxSingle),
      ok("3.402823466385289e38", kMaxSingle),
      ok("3.4028234663852891e38", kMaxSingle),
      bad("3.4028234663852892e38", LIO_F6104_REAL_OVERFLOW),
      // Rounds to no finite double.
      bad("1e400", LIO_F6102_REAL_INDEFINITE),
      bad("-1e400", LIO_F6102_REAL_INDEFINITE),
      bad("1.7976931348623159e308", LIO_F6102_REAL_INDEFINITE),
      // Below the ranges: subnormal singles and zeros, the sign kept.
      ok("1e-50", 0.0f),
      ok("-1e-50", -0.0f),
      ok("1e-400", 0.0f),
      ok("-1e-400", -0.0f),
      ok("4.9406564584124654e-324", 0.0f),
      ok("1e-45", 0x1p-149f),
      ok("-1e-45", -0x1p-149f),
      ok("7e-46", 0.0f),  // under half the smallest subnormal single
      ok("7.1e-46", 0x1p-149f),
      ok("1.1754943e-38", 0x1p-126f),
      ok("1.1754942e-38", 0x1.fffffcp-127f),
  });
}

TEST(ScanReal, ExponentDigitStrings) {
  std::string zeros60(60, '0');
  check({
      ok("1e0000000000000000000003", 1000.0f),
      ok("1.5+0000000000000000000002", 150.0f),
      ok("1-00000000000000000000001", via_double(0.1)),
      bad("1e99999999999999999999", LIO_F6102_REAL_INDEFINITE),
      bad("1e2147483648", LIO_F6102_REAL_INDEFINITE),
      bad("1+4294967296", LIO_F6102_REAL_INDEFINITE),
      ok("1e-99999999999999999999", 0.0f),
      ok("-1d-99999999999999999999", -0.0f),
      ok("1e-2147483649", 0.0f),
      ok("0e99999999999999999999", 0.0f),
      // Digits dropped beyond the 24th still count for the magnitude, and
      // leading zeros do not count as significant.
      ok("1" + zeros60 + "e-60", 1.0f),
      ok("1" + zeros60 + "-60", 1.0f),
      ok("0." + zeros60 + "1e61", 1.0f),
      ok(zeros60 + "12.5", 12.5f),
      ok("1" + zeros60.substr(0, 30) + ".5", via_double(1e30)),
      bad("1" + std::string(400, '0'), LIO_F6102_REAL_INDEFINITE),
      ok("0." + std::string(400, '0') + "1e400", via_double(0.1)),
  });
}

TEST(ScanReal, TwentyFourSignificantDigits) {
  check({
      ok("123456789012345678901234", via_double(123456789012345678901234.0)),
      ok("12345678901234567890.1", via_double(12345678901234567890.1)),
      ok("0.000123456789012345678901", via_double(0.000123456789012345678901)),
      ok("98765432109876543210987e-30",
         via_double(98765432109876543210987e-30)),
      ok("-1.23456789012345678901234e-20",
         via_double(-1.23456789012345678901234e-20)),
      // The cut across the point: the rounding digit just after 24 integer
      // digits (on the midpoint described below, where it decides the
      // single), 19 then 5 digits on either side, fewer than 24 in all.
      ok("100000005960464488641292.5e-23", 0x1.000002p0f),
      ok("100000005960464488641292.4e-23", 1.0f),
      ok("1234567890123456789.01234567", via_double(1234567890123456789.01235)),
      ok("12345678901234567890", via_double(12345678901234567890.0)),
      ok(".12345678901234567890123", via_double(.12345678901234567890123)),
      // The 25th digit rounds the 24th half up, carrying through nines and
      // out of the first digit into the next decade.
      ok("9999999999999999999999995", via_double(1e25)),
      ok("9999999999999999999999994", via_double(9.99999999999999999999999e24)),
      ok("99999999999999999999999.95", via_double(1e23)),
      ok("0.99999999999999999999999951", 1.0f),
      ok("0.000999999999999999999999999999", via_double(0.001)),
      ok("-9999999999999999999999999999e-28", -1.0f),
      ok("1.99999999999999999999999951", 2.0f),
      // Next to the midpoint between the doubles 1 + 2^-24 (itself midway
      // between the singles 1 and 1 + 2^-23) and 1 + 2^-24 + 2^-52, which is
      // 1.000000059604644886412927462...: the single taken depends on the
      // side of it the cut decimal lies on, whatever the dropped digits say.
      ok("1.00000005960464488641292", 1.0f),
      ok("1.00000005960464488641293", 0x1.000002p0f),
      ok("1.0000000596046448864129250", 0x1.000002p0f),
      ok("1.0000000596046448864129249999", 1.0f),
      // The midpoint between 1 + 3 * 2^-24 - 2^-52 and 1 + 3 * 2^-24 (a tie
      // between singles that goes up to the even 1 + 2^-22) is
      // 1.000000178813934215149572537...; the text lies above it but its cut
      // lies below.
      ok("1.0000001788139342151495749", 0x1.000002p0f),
      ok("1.00000017881393421514958", 0x1.000004p0f),
  });
}

TEST(ScanReal, DoubleRoundingIsKept) {
  check({
      // 1 + 2^-24 + 5e-24 rounds to the double 1 + 2^-24, a tie between
      // singles that goes to the even 1 (directly it would go up).
      ok("1.00000005960464477539063", 1.0f),
      // 1 + 3 * 2^-24 - 5e-24 rounds to the double 1 + 3 * 2^-24, a tie that
      // goes up to the even 1 + 2^-22 (directly it would go down).
      ok("1.00000017881393432617187", 0x1.000004p0f),
      ok("-1.00000005960464477539063", -1.0f),
      // 3 * 2^-150 just under, a tie between subnormal singles.
      ok("2.10194769648722560638559e-45", 0x1p-148f),
  });
}

// The x87 unit's precision control, set for the life of the object. Double
// arithmetic compiled for the x87 unit rounds each result to this precision
// first (64 bits by default on Linux, 53 on Windows, anything a caller sets).
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
class X87Precision {
 public:
  // The control word's field: 24, 53 and 64 bits are 0, 2 and 3.
  static constexpr uint16_t kField = 0x300;
  explicit X87Precision(uint16_t field) {
    asm volatile("fnstcw %0" : "=m"(saved_));
    const uint16_t word = static_cast<uint16_t>((saved_ & ~kField) | field);
    asm volatile("fldcw %0" : : "m"(word));
  }
  ~X87Precision() { asm volatile("fldcw %0" : : "m"(saved_)); }
  X87Precision(const X87Precision&) = delete;
  X87Precision& operator=(const X87Precision&) = delete;

 private:
  uint16_t saved_ = 0;
};
#endif

// The conversions do not depend on a precision that someone else sets: under
// each x87 precision control the fast decimal-to-double step and the whole
// scan give what the integer-only exact step gives. The decimals are the
// ones a single double operation could convert, where rounding first to 64
// or 24 bits would show.
TEST(ScanReal, SameBitsUnderEveryX87Precision) {
#if (defined(__i386__) || defined(__x86_64__)) && defined(__GNUC__)
  struct Sample {
    uint64_t d;
    int q;
    std::string text;
    uint64_t want;  // from the exact step, which uses no floating point
  };
  std::vector<Sample> samples;
  auto add = [&samples](uint64_t d, int q) {
    samples.push_back(
        {d, q, std::to_string(d) + "e" + std::to_string(q),
         lio::detail::decimal_to_double_bits_exact(lio::wide::U128{0, d}, q)});
  };
  add(1099511627775, -12);  // rounds twice at 64 bits
  std::mt19937_64 rng(21);
  for (int i = 0; i < 20000; ++i) {
    const int bits = std::uniform_int_distribution<int>(1, 53)(rng);
    add((rng() >> (64 - bits)) | 1,
        std::uniform_int_distribution<int>(-22, 22)(rng));
  }
  const struct {
    uint16_t field;
    int bits;
  } precisions[] = {{0x000, 24}, {0x200, 53}, {0x300, 64}};
  for (const auto& precision : precisions) {
    std::vector<uint64_t> fast(samples.size());
    std::vector<lio::RealResult> scanned(samples.size());
    {
      X87Precision set(precision.field);
      for (size_t i = 0; i < samples.size(); ++i) {
        fast[i] =
            lio::detail::decimal_to_double_bits(samples[i].d, samples[i].q);
        scanned[i] = lio::scan_real(samples[i].text.data(),
                                    static_cast<int>(samples[i].text.size()));
      }
    }
    int mismatches = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      const Sample& s = samples[i];
      const float single = static_cast<float>(std::bit_cast<double>(s.want));
      if (fast[i] == s.want && scanned[i].error == lio::kNoReport &&
          std::bit_cast<uint32_t>(scanned[i].value) ==
              std::bit_cast<uint32_t>(single)) {
        continue;
      }
      if (++mismatches <= 10) {
        ADD_FAILURE() << precision.bits << "-bit precision, " << s.text
                      << ": double 0x" << std::hex << fast[i] << ", want 0x"
                      << s.want << "; single 0x"
                      << std::bit_cast<uint32_t>(scanned[i].value)
                      << ", want 0x" << std::bit_cast<uint32_t>(single);
      }
    }
    EXPECT_EQ(mismatches, 0) << "at " << precision.bits << "-bit precision";
  }
#else
  GTEST_SKIP() << "no x87 unit on this target, so no precision control that "
                  "a conversion could depend on";
#endif
}

}  // namespace
