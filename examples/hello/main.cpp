// hello: asks for two numbers and shows their sum and their product, with
// two output statements and one input statement. listio::main provides
// main(), which sets up the console and runs lio_main.
#include <listio.hpp>

namespace {
float a, b;
}

int lio_main() {
  lio::write("two numbers?");
  lio::read(a, b);
  lio::write("sum", a + b, " product", a * b);
  return 0;
}
