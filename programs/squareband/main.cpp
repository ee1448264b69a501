// squareband: says in which band k*k + k - 1 falls, in 32-bit arithmetic.
#include <cstdint>

#include "listio.hpp"

namespace {

int32_t k, j;

// k*k + k - 1 with two's-complement wrap-around: the power k**2 is formed by
// multiplying 1 by k twice, each product wrapped to 32 bits.
int32_t square_plus_k_minus_1(int32_t value) {
  uint32_t square = 1u;
  square *= static_cast<uint32_t>(value);
  square *= static_cast<uint32_t>(value);
  return static_cast<int32_t>(static_cast<uint32_t>(value) + square - 1u);
}

}  // namespace

int lio_main(void) {
  lio::write("unesi vrednost za k");
  lio::read(k);

  int32_t value = square_plus_k_minus_1(k);
  if (value >= 100) {
    lio::write("rezultat veci od 100");
  } else if (value >= 50) {
    lio::write("rezultat izmedju 50 i 100");
  } else {
    lio::write("rezultat manji od 50");
  }

  j = square_plus_k_minus_1(k);
  lio::write("j=k**2+k-1=", j);
  return 0;
}
