// Items the C++ interface refuses: types that are no item at compile time.
// Each case is compiled on its own (LIO_REFUSED_CASE selects it) and must
// fail with the message the test names; without a case the file compiles
// with every kind of item accepted, so a failure cannot come from the file
// itself.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "listio.hpp"

int lio_main(void) {
  [[maybe_unused]] const char* pointer = "text";
  [[maybe_unused]] char one = 'c';
  [[maybe_unused]] double wide = 1.0;
  [[maybe_unused]] long double widest = 1.0L;
  [[maybe_unused]] int64_t big = 1;
  [[maybe_unused]] uint64_t unsigned_big = 1;
  [[maybe_unused]] unsigned unsigned_int = 1;
  [[maybe_unused]] bool flag = true;
  [[maybe_unused]] signed char tiny = 1;
  [[maybe_unused]] const float fixed = 1.0f;
  [[maybe_unused]] const char letters[] = "ab";
  [[maybe_unused]] int16_t small = 0;
  [[maybe_unused]] std::string text;
  [[maybe_unused]] int32_t row[3] = {1, 2, 3};
  [[maybe_unused]] const std::vector<double> fixed_list(2);
  [[maybe_unused]] std::vector<char> char_list(2);
#if LIO_REFUSED_CASE == 1
  lio::write(pointer);
#elif LIO_REFUSED_CASE == 2
  lio::write(one);
#elif LIO_REFUSED_CASE == 3
  lio::write(widest);
#elif LIO_REFUSED_CASE == 4
  lio::write(unsigned_big);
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
  lio::read(widest);
#elif LIO_REFUSED_CASE == 11
  lio::read(small);
#elif LIO_REFUSED_CASE == 12
  lio::write(flag);
#elif LIO_REFUSED_CASE == 13
  lio::read(tiny);
#elif LIO_REFUSED_CASE == 14
  lio::read(unsigned_int);
#elif LIO_REFUSED_CASE == 15
  lio::read(fixed_list);
#elif LIO_REFUSED_CASE == 16
  lio::try_read(char_list);
#else
  lio::write(letters, fixed, wide, big, row, fixed_list);
  lio::read(wide, big, text, row, std::span<int32_t>(row));
  if (!lio::try_read(wide) || lio::try_read_next(big).end_of_input()) return 1;
#endif
  return 0;
}
