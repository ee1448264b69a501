#include "convert.h"

namespace lio {
namespace {

// One editor for both widths: the digits of the magnitude, most significant
// first, after a '-' for a negative value.
template <typename Signed, typename U>
int edit(Signed value, char* out) {
  // Negate in unsigned arithmetic so that the most negative value has a
  // magnitude.
  U magnitude = static_cast<U>(value);
  int length = 0;
  if (value < 0) {
    magnitude = U{0} - magnitude;
    out[length++] = '-';
  }
  char digits[20];  // the digits of the largest 64-bit magnitude
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) out[length++] = digits[--count];
  return length;
}

}  // namespace

int edit_int(int32_t value, char* out) {
  return edit<int32_t, uint32_t>(value, out);
}

int edit_int8(int64_t value, char* out) {
  return edit<int64_t, uint64_t>(value, out);
}

}  // namespace lio
