// sumversus: compares the sum and the product of three numbers.
#include "listio.hpp"

namespace {

float a, b, c, zbir, proizvod;

}  // namespace

int lio_main(void) {
  lio::write("uneti tri broja");
  lio::read(a, b, c);

  // Double precision from single operands, c added to a first; assignment
  // rounds to single and traps when the result is beyond its range.
  zbir = static_cast<float>((static_cast<double>(a) + c) + b);
  const double t = (static_cast<double>(a) * c) * b;
  proizvod = static_cast<float>(t);

  // The first test compares the product before it was rounded.
  if (t < zbir) {
    lio::write("zbir je veci od proizvoda");
  } else if (proizvod > zbir) {
    lio::write("proizvod je veci od zbira");
  } else if (proizvod == zbir) {
    lio::write("proizvod i zbir su jednaki");
  }

  lio::write("zbir = ", zbir);
  lio::write("proizvod = ", proizvod);
  return 0;
}
