// The integer scanners of both widths against a plain reading of the same
// rules with overflow-checked 64-bit steps, on boundary texts and on random
// texts of every form.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "convert.h"
#include "exact_text.h"
#include "gtest/gtest.h"

namespace {

// Both scan and oracle set value to 0 whenever error is nonzero, so the defaulted == compares only
// the error codes on failure and only the values on success.
struct Outcome {
  int64_t value;  // 0 when error is set
  int error;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  if (o.error != 0) return os << "error " << o.error;
  return os << o.value;
}

// The scanner of a variable of `bits` bits, 32 or 64.
Outcome scan(std::string_view text, int bits) {
  const lio::testing::ExactText exact(text);
  if (bits == 32) {
    // A bits of 32 reaches scan_int; any other bits reaches scan_int8. The value is widened to
    // int64_t so both widths compare through one Outcome.
    lio::IntResult r = lio::scan_int(exact.data(), exact.size());
    if (r.error != 0) return {0, r.error};
    return {r.value, 0};
  }
  lio::Int8Result r = lio::scan_int8(exact.data(), exact.size());
  if (r.error != 0) return {0, r.error};
  return {r.value, 0};
}

// value * radix + digit, or false when that leaves 64 bits.
bool step(uint64_t& value, uint64_t radix, uint64_t digit) {
  // On overflow the builtins still store the wrapped result, but && stops at the first failure and
  // false is returned. Callers then discard value.
  return !__builtin_mul_overflow(value, radix, &value) &&
         !__builtin_add_overflow(value, digit, &value);
}

// The rules for a variable of `bits` bits, read left to right; the first
// fault met decides the error. Every step is checked for leaving 64 bits
// before it is compared with the variable's limit. The radix is read as a
// 32-bit number, whatever the variable.
Outcome oracle(std::string_view text, int bits) {
  // Decimal digits are held to the signed maximum. Digits after a non-decimal radix may fill every
  // bit of the variable, which finish then reads as two's complement.
  const uint64_t max_signed = bits == 32 ? INT32_MAX : INT64_MAX;
  const uint64_t max_pattern = bits == 32 ? UINT32_MAX : UINT64_MAX;
  // The most negative value is accepted only as this exact text, because its magnitude exceeds
  // max_signed. "-02147483648" and "-10#2147483648" therefore overflow.
  if (text == (bits == 32 ? "-2147483648" : "-9223372036854775808")) {
    return {bits == 32 ? INT32_MIN : INT64_MIN, 0};
  }
  size_t i = 0;
  bool negative = false;
  // Only one sign is taken, so in "+-1" the '-' reaches the digit check and the text is invalid.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i++] == '-';
  }
  // The magnitude is negated in 64-bit two's complement, then truncated for 32 bits. For example,
  // "-16#FFFFFFFF" gives ~0xFFFFFFFF + 1 = 0xFFFFFFFF00000001, whose low 32 bits are 1.
  auto finish = [negative, bits](uint64_t magnitude) {
    uint64_t pattern = negative ? ~magnitude + 1 : magnitude;
    if (bits == 32) {
      return Outcome{static_cast<int32_t>(static_cast<uint32_t>(pattern)), 0};
    }
    return Outcome{static_cast<int64_t>(pattern), 0};
  };

  // The radix form: a '#' before any NUL or Ctrl-Z.
  const size_t cut = text.find_first_of(std::string_view("#\0\x1a", 3));
  // The text is in radix form only if '#' comes before any NUL or Ctrl-Z. "7\0#zz" is read as
  // decimal and stops at the NUL with 7.
  const bool radix_form = cut < text.size() && text[cut] == '#';
  uint64_t value = 0;
  bool digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    // A NUL or Ctrl-Z ends a decimal text with the digits read so far. "-12\x1a#zz" gives -12, and
    // a lone NUL gives 0.
    if (c == '\0' || c == '\x1a') return finish(value);  // the rest ignored
    if (c == '#') break;
    if (c < '0' || c > '9') return {0, LIO_F6101_INVALID_INTEGER};
    // Radix-prefix digits are capped at INT32_MAX even for 64 bits, so "4294967296#1" overflows
    // there.
    const uint64_t limit = radix_form ? INT32_MAX : max_signed;
    if (!step(value, 10, static_cast<uint64_t>(c - '0')) || value > limit) {
      return {0, LIO_F6100_INTEGER_OVERFLOW};
    }
    digits = true;
  }
  // No '#' was met. An empty text, "+" or "-" yields 0 here.
  if (i == text.size()) return finish(value);

  // A missing prefix or a zero prefix means radix 16: "#7f" gives 127, and "0#10" and "00#10" give
  // 16.
  uint64_t radix = digits && value != 0 ? value : 16;
  if (radix < 2 || radix > 36) return {0, LIO_F6303_ILLEGAL_RADIX};
  // Radix 10 after '#' keeps the signed limit, so "10#2147483648" overflows at 32 bits while
  // "16#80000000" is accepted.
  const uint64_t limit = radix == 10 ? max_signed : max_pattern;
  value = 0;
  // Digits after the '#' have no NUL or Ctrl-Z exit. Nothing after the '#' leaves 0, so "16#"
  // gives 0.
  for (++i; i < text.size(); ++i) {
    char c = text[i];
    if (c == '#') return {0, LIO_F6302_MULTIPLE_RADIX};
    // 99 is above every legal radix, so any character other than a letter or digit fails the d >=
    // radix check.
    uint64_t d = 99;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    // In "2#102" the 2 fails this check before any overflow test.
    if (d >= radix) return {0, LIO_F6101_INVALID_INTEGER};
    if (!step(value, radix, d) || value > limit) {
      return {0, LIO_F6100_INTEGER_OVERFLOW};
    }
  }
  return finish(value);
}

// Digits are prepended most significant first. The do-while makes 0 give "0", and 255 in radix 16
// upper gives "FF".
std::string in_radix(uint64_t v, int radix, bool upper) {
  const char* digits = upper ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             : "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string s;
  do {
    s.insert(s.begin(), digits[v % radix]);
    v /= radix;
  } while (v != 0);
  return s;
}

void expect_all(const std::vector<std::string>& texts) {
  for (int bits : {32, 64}) {
    for (const std::string& text : texts) {
      // Each text is compared at both widths, so one list covers both scanners.
      EXPECT_EQ(scan(text, bits), oracle(text, bits))
          << "text \"" << text << "\" for " << bits << " bits";
    }
  }
}

TEST(ScanIntOracle, OracleReadsTheRules) {
  struct Case {
    const char* text;
    int bits;
    Outcome outcome;
  };
  const Outcome kOverflow{0, LIO_F6100_INTEGER_OVERFLOW};
  const Case cases[] = {
      {"-2147483648", 32, {INT32_MIN, 0}},
      {"+2147483648", 32, kOverflow},
      {"-16#FFFFFFFF", 32, {1, 0}},
      {"#7f", 32, {127, 0}},
      {"0#10", 32, {16, 0}},
      {"1#0", 32, {0, LIO_F6303_ILLEGAL_RADIX}},
      {"37#0", 32, {0, LIO_F6303_ILLEGAL_RADIX}},
      {"2#102", 32, {0, LIO_F6101_INVALID_INTEGER}},
      {"8#7#7", 32, {0, LIO_F6302_MULTIPLE_RADIX}},
      {"10#2147483648", 32, kOverflow},
      {"16#", 32, {0, 0}},
      {"-12\x1a#zz", 32, {-12, 0}},
      {"2147483648", 64, {2147483648, 0}},
      {"-9223372036854775808", 64, {INT64_MIN, 0}},
      {"9223372036854775808", 64, kOverflow},
      {"16#FFFFFFFF", 64, {4294967295, 0}},
      {"16#FFFFFFFFFFFFFFFF", 64, {-1, 0}},
      {"16#10000000000000000", 64, kOverflow},
      {"10#9223372036854775808", 64, kOverflow},
      {"4294967296#1", 64, kOverflow},
  };
  for (const Case& c : cases) {
    // Hand-worked outcomes that pin down the oracle's reading before it is trusted against the
    // scanner.
    EXPECT_EQ(oracle(c.text, c.bits), c.outcome) << c.text << " " << c.bits;
  }
  // The explicit length keeps the NUL and the '#' after it, which a C string would lose.
  EXPECT_EQ(oracle(std::string_view("12\0x#", 5), 32), (Outcome{12, 0}));
}

// The 64-bit variable at both ends of its range in every radix form, and the
// 32-bit patterns it now holds as positive values, as values the scanner
// must give exactly.
TEST(ScanIntOracle, SixtyFourBitEnds) {
  struct Case {
    const char* text;
    int64_t value;
  };
  const Case cases[] = {
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775807", -INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"10#9223372036854775807", INT64_MAX},
      {"-10#9223372036854775807", -INT64_MAX},
      {"2#111111111111111111111111111111111111111111111111111111111111111",
       INT64_MAX},
      {"2#1000000000000000000000000000000000000000000000000000000000000000",
       INT64_MIN},
      {"8#1777777777777777777777", -1},
      {"8#777777777777777777777", INT64_MAX},
      {"16#7FFFFFFFFFFFFFFF", INT64_MAX},
      {"#8000000000000000", INT64_MIN},
      {"0#ffffffffffffffff", -1},
      {"-16#FFFFFFFFFFFFFFFF", 1},
      {"36#1y2p0ij32e8e8", INT64_MIN},
      {"36#1Y2P0IJ32E8E9", INT64_MIN + 1},
      {"16#FFFFFFFF", 4294967295},
      {"16#80000000", 2147483648},
      {"2147483648", 2147483648},
      {"-2147483649", -2147483649},
  };
  for (const Case& c : cases) {
    // In 64 bits, texts between 2^31 and 2^32, such as "16#80000000", stay positive instead of
    // wrapping.
    EXPECT_EQ(scan(c.text, 64), (Outcome{c.value, 0})) << c.text;
  }
  for (const char* text :
       {"9223372036854775808", "-9223372036854775809", "10#9223372036854775808",
        "16#10000000000000000",
        "2#10000000000000000000000000000000000000000000000000000000000000000",
        "8#2000000000000000000000", "36#3w5e11264sgsg",
        "99999999999999999999"}) {
    // Each text lies past the limit its form allows: the signed maximum for decimal and radix 10,
    // and 64 bits of pattern otherwise.
    EXPECT_EQ(scan(text, 64), (Outcome{0, LIO_F6100_INTEGER_OVERFLOW})) << text;
  }
}

TEST(ScanIntOracle, Boundaries) {
  std::vector<std::string> texts = {
      "",
      "+",
      "-",
      "0",
      "-0",
      "+0",
      "2147483647",
      "+2147483647",
      "-2147483647",
      "2147483648",
      "-2147483648",
      "-2147483649",
      "02147483647",
      "-02147483648",
      "99999999999",
      "4294967296",
      "#",
      "-#",
      "16#",
      "0#ff",
      "00#ff",
      "1#1",
      "37#1",
      "36#zz",
      "36#ZZ",
      "99999999999#1",
      "##",
      "#1#",
      "16#ff#",
      "16#g",
      "10#a",
      "1a",
      "a",
      " 1",
      "1 ",
      "1-",
      "+-1",
      "1.0",
      "1e3",
      std::string("\0", 1),
      std::string("7\0#zz", 5),
      std::string("\x1a", 1),
      "16#f\x1a",
      std::string("16#f\0", 5),
      "-16#80000000",
      "16#80000000",
      "-10#2147483647",
      "-10#2147483648",
      "9223372036854775807",
      "9223372036854775808",
      "-9223372036854775808",
      "-9223372036854775809",
      "18446744073709551615",
      "18446744073709551616",
      "36#zzzzzzzzzzzzz",
      "16#10000000000000000",
      "-10#9223372036854775808",
  };
  // Radix 0 through 37 covers the default, both illegal ends and every legal radix. With 9 values,
  // 2 cases and 3 texts each, every radix adds 54 texts.
  for (int radix = 0; radix <= 37; ++radix) {
    std::string prefix = std::to_string(radix) + "#";
    for (uint64_t v :
         {uint64_t{0}, uint64_t{1}, uint64_t{2147483647}, uint64_t{2147483648},
          uint64_t{4294967295}, uint64_t{4294967296}, uint64_t{INT64_MAX},
          uint64_t{INT64_MAX} + 1, uint64_t{UINT64_MAX}}) {
      // Illegal radices still get well-formed base-16 digits, so the text's only fault is its
      // radix.
      int r = radix >= 2 && radix <= 36 ? radix : 16;
      for (bool upper : {false, true}) {
        std::string digits = in_radix(v, r, upper);
        texts.push_back(prefix + digits);
        texts.push_back("-" + prefix + digits);
        // Leading zeros after the '#' must not change the value or trip the limit.
        texts.push_back("+" + prefix + "000" + digits);
      }
    }
    // The first letter past the radix's digits.
    if (radix >= 2 && radix < 36) {
      // The character at index radix is the first non-digit for that radix, such as 'a' for 10 or
      // 'g' for 16. Radix 36 is skipped because index 36 is the terminating NUL.
      texts.push_back(prefix + "0123456789abcdefghijklmnopqrstuvwxyz"[radix]);
    }
  }
  expect_all(texts);
}

TEST(ScanIntOracle, RandomTexts) {
  // A fixed seed makes every run draw the same texts, so a reported mismatch can be reproduced.
  std::mt19937_64 rng(31);
  auto pick = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  static constexpr char kNoise[] = "#+-.eE xzZ09\x1a";
  long mismatches = 0;
  for (int i = 0; i < 2000000; ++i) {
    std::string text;
    int sign = pick(0, 3);
    if (sign == 1) text += '+';
    if (sign == 2) text += '-';
    int radix = 10;
    if (pick(0, 1) == 0) {
      // Radix form: radix 0 to 40 or none, often with leading zeros.
      radix = pick(-1, 40);
      if (radix >= 0) {
        text.append(pick(0, 3) == 0 ? pick(1, 3) : 0, '0');
        text += std::to_string(radix);
      }
      text += '#';
      // This is the radix whose digits follow. Radix 0 or none uses 16 as the scanner does, while
      // 1 and 37 to 40 use 36 so the text fails only for its radix.
      if (radix < 2 || radix > 36) radix = radix == 0 || radix == -1 ? 16 : 36;
    }
    // A value near a limit or anywhere, in digits of the radix.
    uint64_t v;
    switch (pick(0, 5)) {
      case 0:
        // The int is converted to unsigned before the addition, so 2147483647u + (-3) is
        // 2147483644 and +3 is 2147483650.
        v = 2147483647u + pick(-3, 3);
        break;
      case 1:
        v = 4294967295u + pick(-3, 3);
        break;
      case 2:
        v = uint64_t{INT64_MAX} + pick(-3, 3);
        break;
      case 3:
        v = UINT64_MAX - static_cast<uint64_t>(pick(0, 3));
        break;
      default:
        // Shifting by 0 to 63 spreads values over every magnitude, down to 0.
        v = rng() >> pick(0, 63);
    }
    std::string digits = in_radix(v, radix, pick(0, 1) == 0);
    // In one text in five, 1 to 4 zeros go ahead of the digits.
    if (pick(0, 4) == 0) digits.insert(0, pick(1, 4), '0');
    text += digits;
    // Sometimes a stray character, NUL or Ctrl-Z somewhere.
    if (pick(0, 3) == 0) {
      size_t at = pick(0, static_cast<int>(text.size()));
      int kind = pick(0, 2);
      char c = kind == 0   ? '\0'
               : kind == 1 ? kNoise[pick(0, sizeof kNoise - 2)]
                           : static_cast<char>(pick(0, 255));
      text.insert(at, 1, c);
    }
    // Widths alternate, so each width gets a million texts.
    const int bits = i % 2 == 0 ? 32 : 64;
    Outcome got = scan(text, bits), want = oracle(text, bits);
    // Every mismatch is counted, but only the first 20 are reported in full.
    if (got != want && ++mismatches <= 20) {
      ADD_FAILURE() << "text \"" << text << "\" for " << bits << " bits: got "
                    << got << ", want " << want;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
