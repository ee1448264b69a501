// rootiter: square root by the halving iteration z = (x / y + y) / 2, with a
// repeat dialogue for new precisions.
#include <cstdint>

#include "listio.hpp"

namespace {

float x, e, y, z, r;
int32_t n, answer;

// No input that ends under the stopping rule needs anywhere near this many
// approximations (from the largest single, about 70); the cap only ends a
// negative x wandering under a negative precision.
constexpr int32_t kMaxApproximations = 10000;

// Runs one pass of the iteration, setting r and n. The pass ends at the first
// decrease y - t below e, with t unrounded. A pass that would never end (the
// stored approximation no longer changes while the decrease stays at or
// above e, or the cap is reached) ends with the approximation it has.
void iterate() {
  n = 1;
  y = x;
  for (;;) {
    const double t = (static_cast<double>(x) / y + y) / 2;
    z = static_cast<float>(t);
    const double d = y - t;
    if (d < e || z == y || n >= kMaxApproximations) break;
    y = z;
    ++n;
  }
  r = z;
}

}  // namespace

int lio_main(void) {
  static const char kFrame[] =
      "*****************************************************";

  lio::write("uneti broj ciji se koren racuna");
  lio::read(x);

  for (;;) {
    lio::write("uneti tacnost izracunavanja e");
    lio::read(e);

    iterate();

    lio::write("koren zadatog broja", x, " sa tacnoscu e ", e, " iznosi ", r);
    lio::write("broj iteracija je ", n);

    lio::write(kFrame);
    lio::write("Zelite li ponoviti unos?");
    lio::write("DA ---- uneti 1");
    lio::write("NE ---- uneti 0");
    lio::write(kFrame);

    lio::read(answer);
    if (answer != 1) lio::stop();
  }
}
