// Integer value texts: optional sign, decimal digits, or the radix form
// "radix#digits". Also used for repeat counts.
//
// In two stages: the text is split into its parts by its form, then each
// part is read for its value. A part's faults are found left to right, so
// the first fault in the text decides the report, as a reader going through
// it once would find it.
#include <cstring>
#include <string_view>

#include "convert.h"

namespace lio {
namespace {

constexpr uint32_t kMaxInt = 2147483647u;
constexpr uint32_t kMaxUnsigned = 4294967295u;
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

struct Magnitude {
  uint32_t value;
  lio_report_id error;
};

// The decimal digits' value, at most kMaxInt.
Magnitude decimal_value(std::string_view digits) {
  uint32_t value = 0;
  for (const char ch : digits) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < '0' || c > '9') return {0, LIO_F6101_INVALID_INTEGER};
    const uint32_t d = c - '0';
    if (value > (kMaxInt - d) / 10) return {0, LIO_F6100_INTEGER_OVERFLOW};
    value = value * 10 + d;
  }
  return {value, kNoReport};
}

// The digits' value in `radix`: at most kMaxInt in radix 10, else any
// 32-bit pattern.
Magnitude radix_value(std::string_view digits, uint32_t radix) {
  const uint32_t limit = radix == 10 ? kMaxInt : kMaxUnsigned;
  uint32_t value = 0;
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
// default).
Magnitude magnitude_of(const IntText& parts) {
  const Magnitude decimal = decimal_value(parts.decimal);
  if (decimal.error != kNoReport || !parts.radix_form) return decimal;
  const uint32_t radix = decimal.value != 0 ? decimal.value : kDefaultRadix;
  if (radix == 1 || radix > 36) return {0, LIO_F6303_ILLEGAL_RADIX};
  return radix_value(parts.digits, radix);
}

}  // namespace

IntResult scan_int(const char* text, int length) {
  // The one value whose magnitude is above kMaxInt, in the one text that
  // reaches it.
  static constexpr char kMin[] = "-2147483648";
  if (length == sizeof kMin - 1 && std::memcmp(text, kMin, length) == 0) {
    return {-2147483647 - 1, kNoReport};
  }
  const IntText parts = split(
      std::string_view(text, static_cast<size_t>(length > 0 ? length : 0)));
  const Magnitude m = magnitude_of(parts);
  if (m.error != kNoReport) return {0, m.error};
  const uint32_t bits = parts.negative ? 0u - m.value : m.value;
  return {static_cast<int32_t>(bits), kNoReport};
}

}  // namespace lio
