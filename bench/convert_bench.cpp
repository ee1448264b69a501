// The real editors and scanners, single and double, and the 64-bit integer
// editor and scanner, against the standard
// library on the same inputs, in one process. Each benchmark converts a whole
// fixed set of values per iteration; after the run a table gives the time per
// value of each and the ratio of listio's conversion to each baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "convert.h"

namespace {

constexpr size_t kSetSize = 1024;

// Finite floats with pseudo-random bit patterns from a fixed seed: every
// binade equally likely, so both text forms and every exponent appear.
std::vector<float> random_floats() {
  // A fixed seed makes every run convert the same values, so timings from separate runs compare on
  // equal inputs.
  std::mt19937 generator(20240607);
  std::vector<float> values;
  while (values.size() < kSetSize) {
    // Candidate patterns come straight from the generator's 32-bit output; one whose exponent
    // field is all ones (an infinity or NaN in IEEE 754 single) is rejected and another drawn,
    // while zeros and subnormals are kept.
    const uint32_t bits = static_cast<uint32_t>(generator());
    if ((bits & 0x7f800000u) != 0x7f800000u) {
      values.push_back(std::bit_cast<float>(bits));
    }
  }
  return values;
}

// Values of the kind the programs print: small integers, simple fractions,
// results of a few operations, and a few large and small magnitudes.
std::vector<float> typical_floats() {
  // The 24 base values are appended as whole copies until at least kSetSize are present: 42 passes
  // give 1008, the 43rd gives 1032, and resize then trims to exactly 1024.
  const float base[] = {0.0f,          1.0f,       -1.5f,    2.5f,
                        0.1f,          0.5f,       3.14159f, 1.4142135f,
                        12.5f,         100.0f,     -42.0f,   1234567.0f,
                        9999999.0f,    1.0e7f,     0.001f,   6.0e-3f,
                        8.1000004f,    5.4000001f, 1.0e10f,  -2.75e-5f,
                        3.4028235e38f, 1.0e-20f,   77.77f,   0.333333343f};
  std::vector<float> values;
  while (values.size() < kSetSize) {
    for (float value : base) values.push_back(value);
  }
  values.resize(kSetSize);
  return values;
}

// The base list is appended whole until kSetSize is reached, then trimmed. For example, 12 texts
// take 86 passes (1032) and are cut to 1024; 15 texts take 69 passes (1035).
std::vector<std::string> repeat_texts(const std::vector<std::string>& base) {
  std::vector<std::string> texts;
  while (texts.size() < kSetSize) {
    for (const std::string& text : base) texts.push_back(text);
  }
  texts.resize(kSetSize);
  return texts;
}

std::vector<std::string> typical_texts() {
  return repeat_texts({"2.5", "0.001", "1e10", "-123.456e-7", "3.4028234e38",
                       "1", "0", "-7.25", "100", "0.1", "12345.678", "1.0e-5"});
}

// The random floats written with `digits` significant digits.
std::vector<std::string> digit_texts(int digits) {
  std::vector<std::string> texts;
  for (float value : random_floats()) {
    char text[40];
    // Scientific format with precision digits - 1 gives one digit before the point and digits - 1
    // after, so `digits` significant digits in all. For example, 9 yields a text of the form
    // d.dddddddde±dd. The float is widened to double without loss, so the digits are those of the
    // float's exact value.
    const auto result =
        std::to_chars(text, text + sizeof text, static_cast<double>(value),
                      std::chars_format::scientific, digits - 1);
    // The buffer holds no terminator; result.ptr marks where the written characters end.
    texts.emplace_back(text, result.ptr);
  }
  return texts;
}

// Finite doubles with pseudo-random bit patterns from a fixed seed.
std::vector<double> random_doubles() {
  std::mt19937_64 generator(20261213);
  std::vector<double> values;
  while (values.size() < kSetSize) {
    const uint64_t bits = generator();
    // An exponent field of all ones (infinity or NaN in IEEE 754 double) is rejected, as for
    // floats.
    if ((bits & 0x7FF0000000000000u) != 0x7FF0000000000000u) {
      values.push_back(std::bit_cast<double>(bits));
    }
  }
  return values;
}

// Doubles of the kind programs print: small integers, short fractions,
// results of a division, a few large and small magnitudes.
std::vector<double> typical_doubles() {
  const double base[] = {0.0,    1.0,         -1.5,          2.5,    0.1,
                         0.5,    3.14159,     1.0 / 3,       12.5,   100.0,
                         -42.0,  1234567,     0.001,         6.0e-3, 8.1,
                         1.0e10, 2.75e-5,     1.0e100,       77.77,  2.0 / 3,
                         1e-20,  299792458.0, 6.02214076e23, 9.80665};
  std::vector<double> values;
  while (values.size() < kSetSize) {
    for (double value : base) values.push_back(value);
  }
  values.resize(kSetSize);
  return values;
}

std::vector<std::string> typical_double_texts() {
  return repeat_texts({"2.5", "0.001", "1e10", "-123.456e-7",
                       "1.7976931348623157e308", "1", "0", "-7.25", "100",
                       "0.1", "12345.678", "1.0e-5", "3.141592653589793",
                       "299792458", "6.02214076e23"});
}

// Random doubles written with `digits` significant digits.
std::vector<std::string> double_digit_texts(int digits) {
  std::vector<std::string> texts;
  for (double value : random_doubles()) {
    // The buffer is larger than the float version's because 25 significant digits plus sign, point
    // and exponent must fit.
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value,
                      std::chars_format::scientific, digits - 1);
    texts.emplace_back(text, result.ptr);
  }
  return texts;
}

const std::vector<double>& double_set(const std::string& name) {
  // Function-local statics build each set once, on first use. The pointers handed to
  // RegisterBenchmark therefore stay valid for the whole process, and every repetition sees the
  // same values. Any name other than "random" yields the typical set.
  static const std::vector<double> random = random_doubles();
  static const std::vector<double> typical = typical_doubles();
  return name == "random" ? random : typical;
}

const std::vector<std::string>& double_text_set(const std::string& name) {
  static const std::vector<std::string> typical = typical_double_texts();
  static const std::vector<std::string> digits9 = double_digit_texts(9);
  static const std::vector<std::string> digits17 = double_digit_texts(17);
  static const std::vector<std::string> digits25 = double_digit_texts(25);
  // Names not matched below fall back to the typical texts.
  if (name == "digits9") return digits9;
  if (name == "digits17") return digits17;
  if (name == "digits25") return digits25;
  return typical;
}

const std::vector<float>& float_set(const std::string& name) {
  static const std::vector<float> random = random_floats();
  static const std::vector<float> typical = typical_floats();
  return name == "random" ? random : typical;
}

// Float texts have no 25-digit set: only typical, digits9 and digits17 exist here.
const std::vector<std::string>& text_set(const std::string& name) {
  static const std::vector<std::string> typical = typical_texts();
  static const std::vector<std::string> digits9 = digit_texts(9);
  static const std::vector<std::string> digits17 = digit_texts(17);
  if (name == "digits9") return digits9;
  if (name == "digits17") return digits17;
  return typical;
}

// Editors: listio's and the two baselines.

void edit_lio(benchmark::State& state, const std::vector<float>* values) {
  // One output buffer is reused for every value. DoNotOptimize keeps each call's result live, and
  // ClobberMemory makes the writes into out count as observed, so the conversion cannot be dropped
  // or hoisted out of the loop.
  char out[32];
  for (auto _ : state) {
    for (float value : *values) {
      benchmark::DoNotOptimize(lio::edit_real(value, out));
      benchmark::ClobberMemory();
    }
  }
}

void edit_to_chars(benchmark::State& state, const std::vector<float>* values) {
  char out[32];
  for (auto _ : state) {
    for (float value : *values) {
      // Precision 16 in scientific form means 17 significant digits, the same fixed width as the
      // snprintf baseline's "%.16e".
      benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out,
                                             static_cast<double>(value),
                                             std::chars_format::scientific, 16)
                                   .ptr);
      benchmark::ClobberMemory();
    }
  }
}

void edit_snprintf(benchmark::State& state, const std::vector<float>* values) {
  char out[32];
  for (auto _ : state) {
    for (float value : *values) {
      benchmark::DoNotOptimize(
          std::snprintf(out, sizeof out, "%.16e", static_cast<double>(value)));
      benchmark::ClobberMemory();
    }
  }
}

void edit8_lio(benchmark::State& state, const std::vector<double>* values) {
  char out[32];
  for (auto _ : state) {
    for (double value : *values) {
      benchmark::DoNotOptimize(lio::edit_real8(value, out));
      benchmark::ClobberMemory();
    }
  }
}

void edit8_to_chars(benchmark::State& state,
                    const std::vector<double>* values) {
  char out[32];
  for (auto _ : state) {
    for (double value : *values) {
      // With no format argument, to_chars writes the shortest text that reads back to the same
      // double, so this baseline differs in kind from the fixed-width float ones.
      benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, value).ptr);
      benchmark::ClobberMemory();
    }
  }
}

// Scanners: listio's and the baseline.

void scan8_lio(benchmark::State& state, const std::vector<std::string>* texts) {
  // Scanners only read the texts and return a value, so keeping the result live is enough; no
  // ClobberMemory call is needed.
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      benchmark::DoNotOptimize(
          lio::scan_real8(text.data(), static_cast<int>(text.size())));
    }
  }
}

void scan_lio(benchmark::State& state, const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      benchmark::DoNotOptimize(
          lio::scan_real(text.data(), static_cast<int>(text.size())));
    }
  }
}

void scan_from_chars(benchmark::State& state,
                     const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      double value;
      // Both the end pointer and the parsed value are kept live, so neither the scan nor its store
      // can be removed.
      benchmark::DoNotOptimize(
          std::from_chars(text.data(), text.data() + text.size(), value).ptr);
      benchmark::DoNotOptimize(value);
    }
  }
}

// 64-bit integers: every width of magnitude equally likely (random), or the
// small counts and sums a program prints (typical); the texts are the
// values' own decimal texts.
std::vector<int64_t> int8_values(bool typical) {
  // This uses the same seed as random_doubles, so the raw 64-bit patterns repeat those.
  std::mt19937_64 generator(20261213);
  std::vector<int64_t> values;
  while (values.size() < kSetSize) {
    const uint64_t bits = generator();
    // Under C++20, which the use of std::bit_cast implies, >> on a signed value is arithmetic. The
    // typical shift of 54 leaves 10 significant bits, giving values in -512..511. The random shift
    // is drawn from 0..63, so every magnitude width is likely; a shift of 63, for example, leaves
    // only 0 or -1.
    const int shift = typical ? 54 : static_cast<int>(bits % 64);
    values.push_back(static_cast<int64_t>(bits) >> shift);
  }
  return values;
}

const std::vector<int64_t>& int8_set(const std::string& name) {
  // at() throws std::out_of_range for a name other than "random" or "typical", unlike the float
  // and double lookups, which fall back to the typical set.
  static const std::map<std::string, std::vector<int64_t>> sets = {
      {"random", int8_values(false)}, {"typical", int8_values(true)}};
  return sets.at(name);
}

const std::vector<std::string>& int8_text_set(const std::string& name) {
  // This immediately invoked lambda builds both text sets once, from the same integer sets, so
  // each text is exactly its value's decimal form, with a leading '-' for negatives.
  static const std::map<std::string, std::vector<std::string>> sets = [] {
    std::map<std::string, std::vector<std::string>> made;
    for (const char* set : {"random", "typical"}) {
      for (int64_t value : int8_set(set)) {
        made[set].push_back(std::to_string(value));
      }
    }
    return made;
  }();
  return sets.at(name);
}

void edit_int8_lio(benchmark::State& state,
                   const std::vector<int64_t>* values) {
  char out[32];
  for (auto _ : state) {
    for (int64_t value : *values) {
      benchmark::DoNotOptimize(lio::edit_int8(value, out));
      benchmark::ClobberMemory();
    }
  }
}

void edit_int8_to_chars(benchmark::State& state,
                        const std::vector<int64_t>* values) {
  char out[32];
  for (auto _ : state) {
    for (int64_t value : *values) {
      benchmark::DoNotOptimize(std::to_chars(out, out + sizeof out, value).ptr);
      benchmark::ClobberMemory();
    }
  }
}

void scan_int8_lio(benchmark::State& state,
                   const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      benchmark::DoNotOptimize(
          lio::scan_int8(text.data(), static_cast<int>(text.size())));
    }
  }
}

void scan_int8_from_chars(benchmark::State& state,
                          const std::vector<std::string>* texts) {
  for (auto _ : state) {
    for (const std::string& text : *texts) {
      int64_t value = 0;
      benchmark::DoNotOptimize(
          std::from_chars(text.data(), text.data() + text.size(), value).ptr);
      benchmark::DoNotOptimize(value);
    }
  }
}

// One comparison: listio's conversion and its baselines on one input set.
struct Comparison {
  // subject and baselines must match the names given to RegisterBenchmark character for character,
  // because per_value looks the timings up by those strings.
  std::string name;
  std::string subject;
  std::vector<std::string> baselines;
};

std::vector<Comparison> register_benchmarks() {
  std::vector<Comparison> comparisons;
  for (const char* set : {"random", "typical"}) {
    // The pointer is stored with the benchmark and passed to the function on every run; the set's
    // static lifetime keeps it valid.
    const std::vector<float>* values = &float_set(set);
    const std::string group = std::string("edit/") + set;
    benchmark::RegisterBenchmark((group + "/lio::edit_real").c_str(), edit_lio,
                                 values);
    benchmark::RegisterBenchmark((group + "/to_chars_scientific_16").c_str(),
                                 edit_to_chars, values);
    benchmark::RegisterBenchmark((group + "/snprintf_%.16e").c_str(),
                                 edit_snprintf, values);
    comparisons.push_back(
        {group,
         group + "/lio::edit_real",
         {group + "/to_chars_scientific_16", group + "/snprintf_%.16e"}});
  }
  // Float texts are timed against from_chars into a double, because the same scan_from_chars
  // function serves both the float and the double text groups.
  for (const char* set : {"typical", "digits9", "digits17"}) {
    const std::vector<std::string>* texts = &text_set(set);
    const std::string group = std::string("scan/") + set;
    benchmark::RegisterBenchmark((group + "/lio::scan_real").c_str(), scan_lio,
                                 texts);
    benchmark::RegisterBenchmark((group + "/from_chars_double").c_str(),
                                 scan_from_chars, texts);
    comparisons.push_back(
        {group, group + "/lio::scan_real", {group + "/from_chars_double"}});
  }
  for (const char* set : {"random", "typical"}) {
    const std::vector<double>* values = &double_set(set);
    const std::string group = std::string("edit8/") + set;
    benchmark::RegisterBenchmark((group + "/lio::edit_real8").c_str(),
                                 edit8_lio, values);
    benchmark::RegisterBenchmark((group + "/to_chars_shortest").c_str(),
                                 edit8_to_chars, values);
    comparisons.push_back(
        {group, group + "/lio::edit_real8", {group + "/to_chars_shortest"}});
  }
  for (const char* set : {"typical", "digits9", "digits17", "digits25"}) {
    const std::vector<std::string>* texts = &double_text_set(set);
    const std::string group = std::string("scan8/") + set;
    benchmark::RegisterBenchmark((group + "/lio::scan_real8").c_str(),
                                 scan8_lio, texts);
    benchmark::RegisterBenchmark((group + "/from_chars_double").c_str(),
                                 scan_from_chars, texts);
    comparisons.push_back(
        {group, group + "/lio::scan_real8", {group + "/from_chars_double"}});
  }
  // Each integer set registers two groups, an editor group and a scanner group, and pushes one
  // comparison for each.
  for (const char* set : {"random", "typical"}) {
    const std::string edit_group = std::string("edit_int8/") + set;
    benchmark::RegisterBenchmark((edit_group + "/lio::edit_int8").c_str(),
                                 edit_int8_lio, &int8_set(set));
    benchmark::RegisterBenchmark((edit_group + "/to_chars").c_str(),
                                 edit_int8_to_chars, &int8_set(set));
    comparisons.push_back({edit_group,
                           edit_group + "/lio::edit_int8",
                           {edit_group + "/to_chars"}});
    const std::string scan_group = std::string("scan_int8/") + set;
    benchmark::RegisterBenchmark((scan_group + "/lio::scan_int8").c_str(),
                                 scan_int8_lio, &int8_text_set(set));
    benchmark::RegisterBenchmark((scan_group + "/from_chars").c_str(),
                                 scan_int8_from_chars, &int8_text_set(set));
    comparisons.push_back({scan_group,
                           scan_group + "/lio::scan_int8",
                           {scan_group + "/from_chars"}});
  }
  return comparisons;
}

// Shows the usual table and keeps, for each benchmark, its fastest CPU time
// per iteration over repetitions (the least disturbed by other load).
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Only plain iteration runs are kept. Aggregate rows such as mean or median, produced when
      // repetitions are asked for, and runs that ended in an error would distort the minimum.
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      // GetAdjustedCPUTime is the CPU time per iteration in the run's own time unit; the factor
      // converts it to nanoseconds, so that runs reported in different units compare.
      const double nanoseconds =
          run.GetAdjustedCPUTime() * time_unit_to_ns(run.time_unit);
      // The key is the registered name, shared by all repetitions of one benchmark. The first
      // repetition inserts its time, and later ones keep the smaller value.
      auto [entry, inserted] =
          best_.emplace(run.run_name.function_name, nanoseconds);
      if (!inserted) entry->second = std::min(entry->second, nanoseconds);
    }
    // The runs are still forwarded, so the usual console table appears alongside the recording.
    ConsoleReporter::ReportRuns(runs);
  }

  // Nanoseconds per value, or a negative number when it did not run.
  double per_value(const std::string& name) const {
    auto found = best_.find(name);
    // One iteration converts the whole set, so dividing by kSetSize gives time per value. For
    // example, a fastest iteration of 2048 ns gives 2.0 ns. A name that never ran, such as one
    // excluded by a filter, gives -1.
    return found == best_.end() ? -1 : found->second / kSetSize;
  }

 private:
  static double time_unit_to_ns(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond:
        return 1e9;
      case benchmark::kMillisecond:
        return 1e6;
      case benchmark::kMicrosecond:
        return 1e3;
      // Nanoseconds, and any other unit, are taken with a factor of 1.
      default:
        return 1;
    }
  }

  std::map<std::string, double> best_;
};

void print_ratios(const std::vector<Comparison>& comparisons,
                  const RecordingReporter& reporter) {
  std::printf("\nCPU time per value; ratio = listio / baseline\n");
  for (const Comparison& comparison : comparisons) {
    const double subject = reporter.per_value(comparison.subject);
    // A comparison whose listio benchmark did not run is left out entirely, baselines included.
    if (subject < 0) continue;
    std::printf("%-40s %8.1f ns\n", comparison.subject.c_str(), subject);
    for (const std::string& baseline : comparison.baselines) {
      const double time = reporter.per_value(baseline);
      // A baseline that did not run, or that reports zero time, is skipped; this also keeps the
      // ratio from dividing by zero.
      if (time <= 0) continue;
      // A ratio below 1 means listio is faster. For example, 12 ns against 30 ns prints 0.40.
      std::printf("%-40s %8.1f ns   ratio %.2f\n", baseline.c_str(), time,
                  subject / time);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Initialize removes the library's own flags from argv; any argument left over is unrecognized
  // and ends the program with code 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Benchmarks must be registered before RunSpecifiedBenchmarks is called. The comparisons
  // returned here are kept for the table printed after the run.
  const std::vector<Comparison> comparisons = register_benchmarks();
  RecordingReporter reporter;
  // The reporter fills its fastest times only while the runs are being reported, so print_ratios
  // has to come after this call.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print_ratios(comparisons, reporter);
  benchmark::Shutdown();
  return 0;
}
