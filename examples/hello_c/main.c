/* hello_c: reads two reals and shows their sum and their product, with one
 * input statement and output statements. listio::main provides main(),
 * which sets up the console and runs lio_main. */
#include <listio.h>

static float a, b;

int lio_main(void) {
  lio_write_begin();
  lio_write_text("two numbers?", 12);
  lio_write_end();

  lio_read_begin();
  lio_read_real4(&a);
  lio_read_real4(&b);
  lio_read_end();

  lio_write_begin();
  lio_write_text("sum", 3);
  lio_write_real4(a + b);
  lio_write_text(" product", 8);
  lio_write_real4(a * b);
  lio_write_end();
  return 0;
}
