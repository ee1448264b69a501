// The double editor: its text's form, and its digits against references
// independent of its method. For every value tested, the text reads back to
// the same bits through both lio::scan_real8 and the C library's strtod
// (on Windows, whose strtod does not always round correctly, the scanner);
// its digits are the shortest and nearest ones std::to_chars gives with no
// precision; and, by brute force from correctly rounded conversions with a
// precision, no decimal with one digit fewer reads back to the value. A sample
// is also checked to be nearer the value than either neighbour of its length
// that also reads back, by comparison with the value's exact expansion.
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "convert.h"
#include "gtest/gtest.h"

namespace {

constexpr uint64_t kSign = uint64_t{1} << 63;
constexpr uint64_t kInfinity = 0x7FF0000000000000u;

std::string edit(uint64_t bits) {
  char out[lio::kReal8TextMax];
  const int length = lio::edit_real8(std::bit_cast<double>(bits), out);
  EXPECT_GT(length, 0);
  EXPECT_LE(length, lio::kReal8TextMax);
  return {out, static_cast<size_t>(length)};
}

TEST(EditReal8, Forms) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2.0, "2.0"},
      {0.1, "0.1"},
      {123456.789, "123456.789"},
      {0.0001, "0.0001"},
      {0.00012345, "0.00012345"},
      {9.9999999999999991e-5, "9.999999999999999E-05"},
      {1.5e-5, "1.5E-05"},
      {1e16, "1.0E+16"},
      {9999999999999998.0, "9999999999999998.0"},
      {1e15, "1000000000000000.0"},
      {123.0, "123.0"},
      {-2.5, "-2.5"},
      {1.0 / 3, "0.3333333333333333"},
      {-6.5e-5, "-6.5E-05"},
      {1e100, "1.0E+100"},
      {1.2345e-100, "1.2345E-100"},
      {1.7976931348623157e308, "1.7976931348623157E+308"},
      {-1.7976931348623157e308, "-1.7976931348623157E+308"},
      {2.2250738585072014e-308, "2.2250738585072014E-308"},
      {-2.2250738585072009e-308, "-2.225073858507201E-308"},
      {5e-324, "5.0E-324"},
      {-5e-324, "-5.0E-324"},
      {9007199254740993.0, "9007199254740992.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {5e-5, "5.0E-05"},
      {1e22, "1.0E+22"},
      {1e23, "1.0E+23"},
      {0.3, "0.3"},
      {2.0 / 3, "0.6666666666666666"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit(std::bit_cast<uint64_t>(c.value)), c.text) << c.text;
  }
}

// The markers, without a sign, filled to two characters less than the
// field; a signalling not-a-number shows as the quiet one it becomes.
TEST(EditReal8, Markers) {
  struct Case {
    uint64_t bits;
    const char* marker;
  };
  constexpr uint64_t kQuiet = uint64_t{1} << 51;
  const Case cases[] = {
      {kInfinity, "1#INF"},
      {kInfinity | kSign, "1#INF"},
      {kInfinity | kQuiet | kSign, "1#IND"},
      {kInfinity | kQuiet, "1#QNAN"},
      {kInfinity | kQuiet | 1 | kSign, "1#QNAN"},
      {kInfinity | 1 | kSign, "1#QNAN"},  // signalling, quieted
      {kInfinity | 1, "1#QNAN"},
      {~uint64_t{0}, "1#QNAN"},
  };
  for (const Case& c : cases) {
    std::string want = c.marker;
    want.resize(lio::kReal8Field - 2, '.');
    EXPECT_EQ(edit(c.bits), want) << std::hex << c.bits;
  }
}

// A decimal as significant digits without trailing zeros and the power of
// ten of the first: value = 0.d1d2... * 10^(exponent + 1).
struct Decimal {
  std::string digits;
  int exponent;
  bool operator==(const Decimal&) const = default;
};

// Digits and exponent of a scientific or fixed text, either case of 'e'.
Decimal decimal_of(std::string_view text) {
  Decimal d{"", 0};
  int point = -1, first = -1, exponent = 0;
  size_t i = text.empty() || text[0] != '-' ? 0 : 1;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = static_cast<int>(d.digits.size());
      continue;
    }
    if (first < 0 && text[i] == '0') {
      if (point >= 0) --exponent;  // zeros after the point, before a digit
      continue;
    }
    if (first < 0) first = static_cast<int>(d.digits.size());
    d.digits += text[i];
  }
  if (point < 0) point = static_cast<int>(d.digits.size());
  if (i < text.size())
    exponent += std::atoi(std::string(text.substr(i + 1)).c_str());
  d.exponent = exponent + point - 1;
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

// Whether a correctly rounding reader takes the text back to the double with
// these bits. On Linux that is the C library's strtod, which rounds once on
// every target, where std::from_chars on an x87 target can round twice. The
// Windows C library's strtod misses some long texts by a unit in the last
// place (2.845131199340899E-160 among them), so there the double scanner
// reads them: a method apart from the editor's, checked against MPFR on the
// legs that have it.
bool reads_back(std::string_view text, uint64_t bits) {
#ifdef _WIN32
  const lio::Real8Result r =
      lio::scan_real8(text.data(), static_cast<int>(text.size()));
  return r.error == lio::kNoReport && std::bit_cast<uint64_t>(r.value) == bits;
#else
  const std::string terminated(text);
  char* end = nullptr;
  const double value = std::strtod(terminated.c_str(), &end);
  return end == terminated.c_str() + terminated.size() &&
         std::bit_cast<uint64_t>(value) == bits;
#endif
}

// The form the text must have for the value: fixed for 1e-4 <= |value| <
// 1e16 (the doubles nearest those bounds lie above 1e-4 and at 1e16), with
// a point and a digit after it; otherwise one digit, the point, digits,
// 'E', a sign and two or three exponent digits.
std::string form_fault(std::string_view text, uint64_t bits) {
  const uint64_t magnitude = bits & ~kSign;
  const bool negative = (bits & kSign) != 0;
  if (negative != (!text.empty() && text[0] == '-')) return "sign";
  const std::string_view body = text.substr(negative ? 1 : 0);
  const bool fixed = magnitude >= std::bit_cast<uint64_t>(1e-4) &&
                     magnitude < std::bit_cast<uint64_t>(1e16);
  const size_t point = body.find('.');
  const size_t e = body.find('E');
  if (point == std::string_view::npos || point == 0)
    return "no digit before the point";
  if (body.find_first_not_of("0123456789", point + 1) == point + 1)
    return "no digit after the point";
  if (magnitude == 0) return body == "0.0" ? "" : "zero";
  if (fixed) {
    if (e != std::string_view::npos) return "exponent in fixed form";
    if (body.find_first_not_of("0123456789.") != std::string_view::npos)
      return "stray character";
    if (point > 1 && body[0] == '0') return "leading zero";
    return "";
  }
  if (point != 1 || body[0] == '0' || e == std::string_view::npos)
    return "not d.ddd";
  const std::string_view exponent = body.substr(e + 1);
  if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-'))
    return "exponent sign";
  const std::string_view exponent_digits = exponent.substr(1);
  const bool three = exponent_digits.size() == 3;
  if (!(exponent_digits.size() == 2 || (three && exponent_digits[0] != '0')))
    return "exponent digits";
  return "";
}

// Whether exact decimal a is below b.
bool below(const Decimal& a, const Decimal& b) {
  if (a.exponent != b.exponent) return a.exponent < b.exponent;
  return a.digits < b.digits;  // no trailing zeros: shorter is smaller on a tie
}

// The n-digit decimal one unit in the last place above or below d (n >= the
// length of d's digits).
Decimal neighbour(const Decimal& d, size_t n, int step) {
  std::string digits = d.digits + std::string(n - d.digits.size(), '0');
  size_t k = n;
  const char wrap = step > 0 ? '9' : '0';
  while (k-- > 0 && digits[k] == wrap) digits[k] = step > 0 ? '0' : '9';
  int exponent = d.exponent;
  if (k == std::string::npos) {
    if (step < 0) return {"", 0};  // no n-digit decimal below
    digits.insert(0, "1");
    ++exponent;
  } else {
    digits[k] = static_cast<char>(digits[k] + step);
  }
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {"", 0};
  exponent -= static_cast<int>(first);
  digits.erase(0, first);
  digits.erase(digits.find_last_not_of('0') + 1);
  return {digits, exponent};
}

std::string text_of(const Decimal& d) {
  return "0." + d.digits + "e" + std::to_string(d.exponent + 1);
}

// The midpoint of two decimals with n-digit mantissas, one unit apart.
Decimal midpoint(const Decimal& low, size_t n) {
  Decimal m = low;
  m.digits.resize(n, '0');
  m.digits += '5';
  return m;
}

class Checker {
 public:
  Checker() = default;
  Checker(const Checker&) = delete;
  Checker& operator=(const Checker&) = delete;
  ~Checker() { EXPECT_EQ(failures_, 0) << failures_ << " values failed"; }

  // How much of the check runs: the form, the reading back and the
  // comparison with to_chars always; the brute-force checks of the shortest
  // and of the nearest at the higher levels.
  enum Level { kReference, kShortest, kNearest };

  void check(uint64_t bits, Level level = kNearest) {
    if ((bits & kInfinity) == kInfinity) return;
    const std::string text = edit(bits);
    if (const std::string fault = form_fault(text, bits); !fault.empty()) {
      return fail(bits, text, "form: " + fault);
    }
    const lio::Real8Result scanned =
        lio::scan_real8(text.data(), static_cast<int>(text.size()));
    if (scanned.error != 0 || std::bit_cast<uint64_t>(scanned.value) != bits) {
      return fail(bits, text, "scan_real8 reads it back differently");
    }
    if (!reads_back(text, bits))
      return fail(bits, text, "the C library reads it back differently");
    if ((bits & ~kSign) == 0) return;
    const double value = std::bit_cast<double>(bits);
    char reference[64];
    const auto shortest = std::to_chars(reference, reference + sizeof reference,
                                        value, std::chars_format::scientific);
    const Decimal got = decimal_of(text);
    if (got != decimal_of({reference, shortest.ptr})) {
      return fail(bits, text,
                  "to_chars gives " + std::string(reference, shortest.ptr));
    }
    if (level == kReference) return;
    if (std::string fault = not_shortest(value, bits, got); !fault.empty()) {
      return fail(bits, text, fault);
    }
    if (level == kNearest) {
      if (std::string fault = not_nearest(value, bits, got); !fault.empty()) {
        return fail(bits, text, fault);
      }
    }
  }

 private:
  // Brute force: the decimals of one digit fewer nearest the value are the
  // correctly rounded one and its neighbours; none may read back.
  static std::string not_shortest(double value, uint64_t bits,
                                  const Decimal& got) {
    const size_t n = got.digits.size();
    if (n == 1) return "";
    char text[64];
    const auto r =
        std::to_chars(text, text + sizeof text, value,
                      std::chars_format::scientific, static_cast<int>(n) - 2);
    const Decimal rounded = decimal_of({text, r.ptr});
    for (int step : {-1, 0, 1}) {
      const Decimal shorter =
          step == 0 ? rounded : neighbour(rounded, n - 1, step);
      if (!shorter.digits.empty() && reads_back(text_of(shorter), bits)) {
        return text_of(shorter) + " is shorter and reads back";
      }
    }
    return "";
  }

  // The neighbours of the same length that read back must lie no nearer
  // the exact value than the digits chosen (on a tie, the chosen one ends
  // in an even digit).
  static std::string not_nearest(double value, uint64_t bits,
                                 const Decimal& got) {
    char text[900];
    const auto r = std::to_chars(text, text + sizeof text, value,
                                 std::chars_format::scientific, 800);
    const Decimal exact = decimal_of({text, r.ptr});
    const size_t n = got.digits.size();
    for (int step : {-1, 1}) {
      const Decimal other = neighbour(got, n, step);
      if (other.digits.empty() || !reads_back(text_of(other), bits)) continue;
      const Decimal& low = step < 0 ? other : got;
      const Decimal middle = midpoint(low, n);
      const bool got_nearer =
          step < 0 ? below(middle, exact) : below(exact, middle);
      const bool tie = middle == exact;
      const bool even =
          ((got.digits.size() == n ? got.digits[n - 1] : '0') - '0') % 2 == 0;
      if (!got_nearer && !(tie && even))
        return text_of(other) + " is nearer and reads back";
    }
    return "";
  }

  void fail(uint64_t bits, const std::string& text, const std::string& why) {
    if (++failures_ <= 20) {
      ADD_FAILURE() << "0x" << std::hex << bits << std::dec << " edited \""
                    << text << "\": " << why;
    }
  }

  long failures_ = 0;
};

TEST(EditReal8, EveryPowerOfTwo) {
  Checker checker;
  for (uint64_t k = 0; k < 52; ++k)
    checker.check(uint64_t{1} << k);  // subnormal
  for (uint64_t biased = 1; biased < 0x7FF; ++biased) {
    checker.check(biased << 52);
    checker.check(biased << 52 | kSign);
  }
}

// The ends of the range and of the binades, the bounds of the fixed form,
// powers of ten and their neighbours, and the largest integers.
TEST(EditReal8, Boundaries) {
  Checker checker;
  const uint64_t named[] = {
      1,  // least subnormal
      2,
      3,
      0x000FFFFFFFFFFFFFu,  // largest subnormal
      0x0010000000000000u,  // least normal
      0x0010000000000001u,
      0x7FEFFFFFFFFFFFFFu,  // largest
      0x7FEFFFFFFFFFFFFEu,
      0x3FF0000000000000u,  // 1
      0x3FEFFFFFFFFFFFFFu,
      0x3FF0000000000001u,
      0x433FFFFFFFFFFFFFu,  // 2^53 - 1
      0x4340000000000000u,
      0x4340000000000001u,
      0,
  };
  for (uint64_t bits : named) {
    checker.check(bits);
    checker.check(bits | kSign);
  }
  for (int exponent = -325; exponent <= 308; ++exponent) {
    const std::string text = "1e" + std::to_string(exponent);
    const uint64_t bits =
        std::bit_cast<uint64_t>(std::strtod(text.c_str(), nullptr));
    for (uint64_t near = bits > 2 ? bits - 2 : 0; near <= bits + 2; ++near) {
      checker.check(near);
    }
  }
  for (uint64_t biased = 1; biased < 0x7FF; ++biased) {  // binade ends
    checker.check(biased << 52 | 0x000FFFFFFFFFFFFFu);
    checker.check(biased << 52 | 1);
  }
}

// Random bit patterns from a fixed seed, every one checked against to_chars
// and read back, one in eight also by brute force for the shortest and one
// in 64 for the nearest. All ten million natively (about 18 s of one core);
// under an emulator or a sanitizer a sample of a million, unless LISTIO_LONG
// asks for all.
TEST(EditReal8, RandomBitPatterns) {
  long count = 10000000;
#if defined(LISTIO_TEST_EMULATOR) || defined(__SANITIZE_ADDRESS__)
  if (std::getenv("LISTIO_LONG") == nullptr) count = 1000000;
#endif
  Checker checker;
  std::mt19937_64 rng(20261213);
  for (long i = 0; i < count; ++i) {
    checker.check(rng(), i % 64 == 0  ? Checker::kNearest
                         : i % 8 == 0 ? Checker::kShortest
                                      : Checker::kReference);
  }
}

}  // namespace
