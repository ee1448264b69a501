// mean: reads numbers, typed several to a line or one per line, until the
// end of input, and shows how many there were, their mean, the smallest
// and the largest. A value that is not a number is skipped with a line of
// the program's own.
#include <cstdint>
#include <listio.hpp>

int lio_main() {
  lio::write("numbers, then the end of input:");
  int64_t count = 0;
  double sum = 0, smallest = 0, largest = 0;
  while (true) {
    double x = 0;
    // try_read_next leaves the rest of the line for the next call, so that
    // every number of a line is taken.
    lio::ReadStatus got = lio::try_read_next(x);
    // The end of input, and a failed read, come back at every later call.
    if (got.end_of_input() || got.report() == LIO_F6500_READ_FAILED) break;
    if (!got) {
      lio::write("not a number, skipped");
    } else if (got.count() == 1) {  // 0 for an empty value
      smallest = count == 0 || x < smallest ? x : smallest;
      largest = count == 0 || x > largest ? x : largest;
      sum += x;
      ++count;
    }
  }
  if (count == 0) {
    lio::write("no numbers");
    return 0;
  }
  lio::write("count   ", count);
  lio::write("mean    ", sum / static_cast<double>(count));
  lio::write("smallest", smallest);
  lio::write("largest ", largest);
  return 0;
}
