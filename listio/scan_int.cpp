// Integer value texts: optional sign, decimal digits, or the radix form
// "radix#digits". Also used for repeat counts.
//
// In two stages: the text is split into its parts by its form, then each
// part is read for its value. A part's faults are found left to right, so
// the first fault in the text decides the report, as a reader going through
// it once would find it. One scanner serves both widths: only the limits
// and the bit pattern of the radix form follow the variable's width.
#include <cstring>
#include <string_view>

#include "convert.h"

namespace lio {
namespace {

constexpr uint32_t kDefaultRadix = 16;  // of "#digits" and "0#digits"

// The parts of an integer text.
struct IntText {
  bool negative = false;
  std::string_view decimal;  // the digits before any '#'
  bool radix_form = false;   // a '#' follows them
  std::string_view digits;   // in the radix form, the digits after the '#'
};

// Splits the text at its sign and its first '#'. A NUL or Ctrl-Z before the
// '#' ends the number: what follows it is not looked at.
IntText split(std::string_view text) {
  IntText parts;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    parts.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Views cut by hand rather than by substr, which may throw, and searched
  // by hand: a C program links the library without the C++ run-time, which
  // the library's own search would need in an unoptimised build.
  size_t end = 0;
  while (end < text.size() && text[end] != '#' && text[end] != '\0' &&
         text[end] != '\x1a') {
    ++end;
  }
  parts.decimal = std::string_view(text.data(), end);
  if (end < text.size() && text[end] == '#') {
    parts.radix_form = true;
    parts.digits =
        std::string_view(text.data() + end + 1, text.size() - end - 1);
  }
  return parts;
}

// Digit value of a radix-form character, or 36 when it is none.
uint32_t digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 36;
}

// The magnitude of a text for a variable whose unsigned twin is U.
template <typename U>
struct Magnitude {
  U value;
  lio_report_id error;
};

// The largest positive value of the variable.
template <typename U>
constexpr U kMaxSigned = static_cast<U>(~U{0}) >> 1;

// The decimal digits' value, at most the largest positive value.
template <typename U>
Magnitude<U> decimal_value(std::string_view digits) {
  U value = 0;
  for (const char ch : digits) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < '0' || c > '9') return {0, LIO_F6101_INVALID_INTEGER};
    const U d = c - '0';
    if (value > (kMaxSigned<U> - d) / 10) {
      return {0, LIO_F6100_INTEGER_OVERFLOW};
    }
    value = value * 10 + d;
  }
  return {value, kNoReport};
}

// The digits' value in `radix`: at most the largest positive value in radix
// 10, else any bit pattern of the variable's width.
template <typename U>
Magnitude<U> radix_value(std::string_view digits, uint32_t radix) {
  const U limit = radix == 10 ? kMaxSigned<U> : static_cast<U>(~U{0});
  U value = 0;
  for (const char ch : digits) {
    if (ch == '#') return {0, LIO_F6302_MULTIPLE_RADIX};
    const uint32_t d = digit_value(static_cast<unsigned char>(ch));
    if (d >= radix) return {0, LIO_F6101_INVALID_INTEGER};
    if (value > (limit - d) / radix) return {0, LIO_F6100_INTEGER_OVERFLOW};
    value = value * radix + d;
  }
  return {value, kNoReport};
}

// The magnitude of the split text: its decimal part, or in the radix form
// the digits in the radix the decimal part names (no digits or 0 naming the
// default). The radix is read as a 32-bit number whatever the variable.
template <typename U>
Magnitude<U> magnitude_of(const IntText& parts) {
  if (!parts.radix_form) return decimal_value<U>(parts.decimal);
  const Magnitude<uint32_t> named = decimal_value<uint32_t>(parts.decimal);
  if (named.error != kNoReport) return {0, named.error};
  const uint32_t radix = named.value != 0 ? named.value : kDefaultRadix;
  if (radix == 1 || radix > 36) return {0, LIO_F6303_ILLEGAL_RADIX};
  return radix_value<U>(parts.digits, radix);
}

// The one value whose magnitude is above the largest positive one is
// accepted only as its own decimal text: `min_text`.
template <typename Result, typename U>
Result scan(const char* text, int length, std::string_view min_text) {
  using Signed = decltype(Result::value);
  if (static_cast<size_t>(length) == min_text.size() &&
      std::memcmp(text, min_text.data(), min_text.size()) == 0) {
    return {static_cast<Signed>(kMaxSigned<U> + 1), kNoReport};
  }
  const IntText parts = split(
      std::string_view(text, static_cast<size_t>(length > 0 ? length : 0)));
  const Magnitude<U> m = magnitude_of<U>(parts);
  if (m.error != kNoReport) return {0, m.error};
  const U bits = parts.negative ? static_cast<U>(U{0} - m.value) : m.value;
  return {static_cast<Signed>(bits), kNoReport};
}

}  // namespace

// The texts are views made with their lengths: a view made from a bare C
// string, kept out of line by an unoptimised build, would need the C++
// run-time's personality routine in a C program that links the library.
using std::string_view_literals::operator""sv;

IntResult scan_int(const char* text, int length) {
  return scan<IntResult, uint32_t>(text, length, "-2147483648"sv);
}

Int8Result scan_int8(const char* text, int length) {
  return scan<Int8Result, uint64_t>(text, length, "-9223372036854775808"sv);
}

}  // namespace lio
