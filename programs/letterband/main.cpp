// letterband: says which group of lower-case letters a character belongs to.
#include "listio.hpp"

namespace {

char ch[1];

}  // namespace

int lio_main(void) {
  lio::write("uneti jedan karakter");
  lio::read(ch);

  // Codes compare unsigned, so codes 128 to 255 lie above 'z'.
  const unsigned char code = static_cast<unsigned char>(ch[0]);
  if (code >= 'a' && code <= 'j') {
    lio::write("Uneli ste jedno od prvih deset slova abecede (alfabeta)");
  } else if ((code >= 'k' && code <= 'p') || (code >= 'u' && code <= 'y')) {
    lio::write("Uneti karakter je slovo k, l, m, n, o, p, u, v, w, x ili y");
  } else if ((code >= 'q' && code <= 't') || code == 'z') {
    lio::write("Uneti karakter je slovo q, r, s, t ili z");
  } else {
    lio::write("Uneti karakter nije slovo");
  }
  return 0;
}
