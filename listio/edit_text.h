// Pieces of text shared by the real editors: digit pairs and the markers of
// infinities and not-a-numbers.
#ifndef LISTIO_EDIT_TEXT_H
#define LISTIO_EDIT_TEXT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lio::edit_text {

// "00" to "99".
struct DigitPairs {
  char text[200];
};

constexpr DigitPairs make_digit_pairs() {
  DigitPairs pairs{};
  for (size_t i = 0; i < 100; ++i) {
    pairs.text[2 * i] = static_cast<char>('0' + i / 10);
    pairs.text[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}

inline constexpr DigitPairs kDigitPairs = make_digit_pairs();

inline const char* pair_of(uint32_t value) {
  return kDigitPairs.text + 2 * static_cast<size_t>(value);
}

inline void put_pair(uint32_t value, char* out) {
  std::memcpy(out, pair_of(value), 2);
}

// An infinity or a not-a-number: its sign, its fraction field, and that
// field's top bit, which is set in a quiet one.
struct NotFinite {
  bool negative;
  uint64_t fraction;
  uint64_t quiet_bit;
};

// The marker of an infinity or a not-a-number, filled with '.' to `length`
// characters; returns `length`. A signalling not-a-number is shown as the
// quiet one it becomes, with the quiet bit set. "1#IND" is the not-a-number
// with the sign bit set and only the quiet bit.
inline int edit_marker(NotFinite value, int length, char* out) {
  const char* marker;
  if (value.fraction == 0) {
    marker = "1#INF";
  } else {
    const uint64_t quiet = value.fraction | value.quiet_bit;
    marker = value.negative && quiet == value.quiet_bit ? "1#IND" : "1#QNAN";
  }
  const size_t size = std::strlen(marker);
  std::copy_n(marker, size, out);
  std::fill_n(out + size, static_cast<size_t>(length) - size, '.');
  return length;
}

}  // namespace lio::edit_text

#endif
