// najveci: names the largest of three numbers by its letter.
#include "listio.hpp"

namespace {

float a, b, c;

}  // namespace

int lio_main(void) {
  lio::write("Unesi brojeve");
  lio::read(a, b, c);

  if (a > b) {
    if (a > c) {
      lio::write("a je najveci", a);
    } else {
      lio::write("c je najveci", c);
    }
  } else if (c >= b) {
    lio::write("c je najveci", c);
  } else {
    lio::write("b je najveci", b);
  }
  return 0;
}
