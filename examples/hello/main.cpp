// hello: reads a whole number and shows it, with one input statement and one
// output statement. listio::main provides main(), which sets up the console
// and runs lio_main.
#include "listio.hpp"

namespace {

int32_t n;

}  // namespace

int lio_main(void) {
  lio::read(n);
  lio::write("n =", n);
  return 0;
}
