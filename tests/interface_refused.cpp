// Items the C++ interface refuses at compile time. Each case is compiled on
// its own (LIO_REFUSED_CASE selects it) and must fail with the message the
// test names; without a case the file compiles, so a failure cannot come
// from the file itself.
#include <cstdint>
#include <span>

#include "listio.hpp"

int lio_main(void) {
  [[maybe_unused]] const char* pointer = "text";
  [[maybe_unused]] char one = 'c';
  [[maybe_unused]] double wide = 1.0;
  [[maybe_unused]] int64_t big = 1;
  [[maybe_unused]] const float fixed = 1.0f;
  [[maybe_unused]] const char letters[] = "ab";
  [[maybe_unused]] int16_t small = 0;
#if LIO_REFUSED_CASE == 1
  lio::write(pointer);
#elif LIO_REFUSED_CASE == 2
  lio::write(one);
#elif LIO_REFUSED_CASE == 3
  lio::write(wide);
#elif LIO_REFUSED_CASE == 4
  lio::write(big);
#elif LIO_REFUSED_CASE == 5
  lio::write(&wide);
#elif LIO_REFUSED_CASE == 6
  lio::stop(pointer);
#elif LIO_REFUSED_CASE == 7
  lio::read(fixed);
#elif LIO_REFUSED_CASE == 8
  lio::read(one);
#elif LIO_REFUSED_CASE == 9
  lio::read(std::span<const char>(letters));
#elif LIO_REFUSED_CASE == 10
  lio::read(wide);
#elif LIO_REFUSED_CASE == 11
  lio::read(small);
#else
  lio::write(letters, fixed);
#endif
  return 0;
}
