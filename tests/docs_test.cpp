// The examples of the README and the manual pages, run as a reader would
// run them and compared with what the documents show. A block is checked
// when a marker a reader does not see stands before it: in Markdown the
// comment `<!-- checked: KIND ARGS -->` on the line before the fence, in
// roff the comment `.\" checked: KIND ARGS` before the `.nf` of a block.
// The kinds:
//   session PROGRAM          a terminal session: the program's lines with
//                            the typed lines among them; a line `^D`
//                            stands for the end-of-input key typed at the
//                            start of a line, which the screen does not
//                            show. PROGRAM is one of the five programs, an
//                            example or a README program (below)
//   report PROGRAM INPUT     the report bytes on standard error, as shown
//                            on a terminal (after the empty line the
//                            leading line end makes)
//   report-text PROGRAM INPUT  the two lines of the report after its line
//                            end
//   quick-start              the first build, run in a copy of the source
//                            tree; quick-start-output its last lines
//   cmake-cxx, cmake-c       whole CMakeLists.txt files, built against the
//                            installed package with program-cxx/program-c
//   pkg-config               a command line that builds program-cxx
//   program-output INPUT     what the programs write given INPUT on a pipe
//   cmake-lines              lines that are the README's cmake-cxx lines
//   example NAME             examples/NAME/main.cpp less its opening
//                            comments; built from examples/NAME against
//                            the installed package
//   program NAME             a whole C++ program, built with the README's
//                            cmake-cxx project against the installed package
//   file NAME                the text of a file that a pipe block reads
//   pipe PROGRAM [FILE]      what PROGRAM (an example or a README program)
//                            writes given the file block FILE on a pipe
//                            (an empty pipe without FILE); it must end,
//                            with exit status 0 and nothing on standard
//                            error
// INPUT is a line of input; `|` separates lines.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "process.h"

namespace {

namespace fs = std::filesystem;
using lio::testing::ProcessOptions;
using lio::testing::ProcessResult;
using lio::testing::program_path;
using lio::testing::run_process;
using lio::testing::run_typing;

struct Block {
  std::string where;  // document and line, for messages
  std::string kind;
  std::string args;
  std::string text;    // the block's lines, each ended with LF
  std::string before;  // the document's text between the block and the last
                       // block before it
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  size_t e = s.find_last_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Splits a marker's "KIND ARGS".
void set_kind(Block& block, const std::string& marker) {
  std::string m = trim(marker);
  size_t blank = m.find(' ');
  block.kind = m.substr(0, blank);
  block.args = blank == std::string::npos ? "" : trim(m.substr(blank + 1));
}

std::vector<Block> markdown_blocks(const fs::path& path) {
  const std::string open = "<!-- checked: ", close = " -->";
  std::vector<std::string> lines = lines_of(read_file(path));
  std::vector<Block> blocks;
  std::string before;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind(open, 0) != 0 || line.size() < open.size() + close.size() ||
        line.compare(line.size() - close.size(), close.size(), close) != 0) {
      before += line + "\n";
      if (line.rfind("```", 0) == 0) {
        // Any block ends the text that leads up to the next one.
        before.clear();
        for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) {
        }
      }
      continue;
    }
    Block block;
    block.where = path.filename().string() + ":" + std::to_string(i + 1);
    set_kind(block, line.substr(open.size(),
                                line.size() - open.size() - close.size()));
    block.before = before;
    before.clear();
    ++i;
    EXPECT_TRUE(i < lines.size() && lines[i].rfind("```", 0) == 0)
        << block.where << ": the marker is not right before a fence";
    for (++i; i < lines.size() && lines[i].rfind("```", 0) != 0; ++i) {
      block.text += lines[i] + "\n";
    }
    blocks.push_back(block);
  }
  return blocks;
}

// The text of a roff line in a no-fill block, for the few escapes the pages'
// examples use; any other escape fails the test rather than being misread.
std::string unroff(const std::string& line, const std::string& where) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '-') {
      out += '-';
      ++i;
    } else if (i + 1 < line.size() && line[i + 1] == 'e') {
      out += '\\';
      ++i;
    } else {
      ADD_FAILURE() << where << ": escape not understood in: " << line;
    }
  }
  return out;
}

std::vector<Block> roff_blocks(const fs::path& path) {
  const std::string open = ".\\\" checked: ";
  std::vector<std::string> lines = lines_of(read_file(path));
  std::vector<Block> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(open, 0) != 0) continue;
    Block block;
    block.where = path.filename().string() + ":" + std::to_string(i + 1);
    set_kind(block, lines[i].substr(open.size()));
    while (i < lines.size() && lines[i] != ".nf") ++i;
    for (++i; i < lines.size() && lines[i] != ".fi"; ++i) {
      block.text += unroff(lines[i], block.where) + "\n";
    }
    blocks.push_back(block);
  }
  return blocks;
}

std::string lf(std::string text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string crlf(const std::string& lines) {
  std::string out;
  for (char c : lines) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A rendered manual page shows no blank at the end of a line.
std::string without_trailing_blanks(const std::string& text) {
  std::string out;
  for (std::string line : lines_of(text)) {
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

std::string input_of(const std::string& args) {
  if (args.empty()) return "";
  std::string input;
  std::istringstream in(args);
  for (std::string line; std::getline(in, line, '|');) {
    input += trim(line) + "\n";
  }
  return input;
}

std::string program_of(const Block& block) {
  return block.args.substr(0, block.args.find(' '));
}

std::string input_after_program(const Block& block) {
  size_t blank = block.args.find(' ');
  return blank == std::string::npos ? "" : input_of(block.args.substr(blank));
}

// A session as the screen shows it, and the places in that text where the
// end-of-input key is typed, in order.
struct Screen {
  std::string text;
  std::vector<size_t> end_of_input;
};

Screen screen_of(const std::string& session) {
  Screen screen;
  for (const std::string& line : lines_of(session)) {
    if (line == "^D") {
      screen.end_of_input.push_back(screen.text.size());
    } else {
      screen.text += line + "\n";
    }
  }
  return screen;
}

// A terminal session: the program on a terminal, with each line the
// document shows after the point where the program waits typed there, and
// the end-of-input key where the document shows `^D`.
void check_session(const Block& block, bool man, const std::string& program) {
  SCOPED_TRACE(block.where);
  auto shown = [man](const std::string& screen) {
    return man ? without_trailing_blanks(lf(screen)) : lf(screen);
  };
  const Screen expected =
      screen_of(man ? without_trailing_blanks(block.text) : block.text);
  size_t ends_typed = 0;
  ProcessResult run =
      run_typing(program, [&](const std::string& so_far, std::string& keys) {
        std::string now = shown(so_far);
        if (expected.text.compare(0, now.size(), now) != 0) {
          ADD_FAILURE() << "the program shows\n"
                        << now << "where the document shows\n"
                        << expected.text;
          return false;
        }
        if (ends_typed < expected.end_of_input.size() &&
            expected.end_of_input[ends_typed] == now.size()) {
          ++ends_typed;
          keys = "\x04";
          return true;
        }
        size_t end = expected.text.find('\n', now.size());
        if (end == std::string::npos) {
          ADD_FAILURE() << "the document's session ends where the program "
                           "waits for input:\n"
                        << now;
          return false;
        }
        keys = expected.text.substr(now.size(), end + 1 - now.size());
        return true;
      });
  EXPECT_EQ(ends_typed, expected.end_of_input.size())
      << "the program ended before every end-of-input key was typed";
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(shown(run.out), expected.text);
}

// The five programs of the project, which the build makes; every other
// program of the documents is built against the installed package.
bool is_project_program(const std::string& name) {
  static const std::set<std::string> names = {
      "letterband", "rootiter", "squareband", "sumversus", "najveci"};
  return names.count(name) != 0;
}

// A C++ source less the comment lines that open it.
std::string without_opening_comments(std::string text) {
  while (text.rfind("//", 0) == 0) text.erase(0, text.find('\n') + 1);
  return text;
}

// A report: the bytes on standard error with the input given on a pipe.
void check_report(const Block& block, bool whole) {
  SCOPED_TRACE(block.where);
  ProcessOptions options;
  options.input = {input_after_program(block)};
  ProcessResult run = run_process(program_path(program_of(block)), options);
  EXPECT_EQ(run.exit_code, 1);
  ASSERT_EQ(run.err.rfind("\r\n", 0), 0u) << run.err;
  EXPECT_EQ(crlf(block.text), whole ? run.err : run.err.substr(2));
}

// A temporary folder, removed with everything in it at the end of the test.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (fs::temp_directory_path() / "listio-docs.XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    EXPECT_FALSE(path_.empty()) << "mkdtemp";
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  ASSERT_TRUE(out) << "cannot write " << path;
}

ProcessResult shell(const std::string& command,
                    const std::vector<std::string>& env = {},
                    const std::string& input = "") {
  ProcessOptions options;
  options.args = {"-c", command};
  options.env = env;
  options.input = {input};
  options.timeout_ms = 600000;
  return run_process("/bin/sh", options);
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

class Documents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const fs::path source = LISTIO_SOURCE_DIR;
    readme_ = new std::vector<Block>(markdown_blocks(source / "README.md"));
    man_ = new std::vector<Block>;
    for (const char* page :
         {"letterband.1", "najveci.1", "rootiter.1", "squareband.1",
          "sumversus.1", "listio.3", "listio-reports.7"}) {
      for (Block& block : roff_blocks(source / "man" / page)) {
        man_->push_back(block);
      }
    }
  }
  static void TearDownTestSuite() {
    delete readme_;
    delete man_;
    delete built_;
    delete builds_;
  }

  // The README's one block of a kind.
  static const Block& readme(const std::string& kind) {
    static const Block none;
    const Block* found = nullptr;
    for (const Block& block : *readme_) {
      if (block.kind != kind) continue;
      EXPECT_EQ(found, nullptr) << "two README blocks marked " << kind;
      found = &block;
    }
    EXPECT_NE(found, nullptr) << "no README block marked " << kind;
    return found ? *found : none;
  }

  static std::vector<Block> of_kind(const std::vector<Block>& blocks,
                                    const std::string& kind) {
    std::vector<Block> out;
    std::copy_if(blocks.begin(), blocks.end(), std::back_inserter(out),
                 [&](const Block& b) { return b.kind == kind; });
    return out;
  }

  // The installed tree of the installation test, as a user's system would
  // hold it.
  static fs::path installed_prefix() {
    return fs::path(LISTIO_INSTALLED_ROOT +
                    std::string(LISTIO_INSTALLED_PREFIX));
  }
  static std::string installed_libdir() {
    for (const auto& entry :
         fs::recursive_directory_iterator(installed_prefix())) {
      if (entry.path().filename() == "listio.pc") {
        return entry.path().parent_path().parent_path().string();
      }
    }
    ADD_FAILURE() << "no listio.pc under " << installed_prefix();
    return "";
  }

  // Configures and builds the CMake project in `source` in `build`, against
  // the installed package.
  static void build_installed(const fs::path& source, const fs::path& build) {
    ProcessResult configured =
        shell("cmake -S " + quoted(source) + " -B " + quoted(build) +
              " -DCMAKE_CXX_COMPILER=" LISTIO_CXX_COMPILER
              " -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_PREFIX_PATH=" +
              quoted(installed_prefix()));
    EXPECT_EQ(configured.exit_code, 0) << configured.out << configured.err;
    // The package must be the installed one under test.
    std::string cache = read_file(build / "CMakeCache.txt");
    EXPECT_NE(cache.find("listio_DIR:PATH=" + installed_prefix().string()),
              std::string::npos);
    ProcessResult built = shell("cmake --build " + quoted(build));
    EXPECT_EQ(built.exit_code, 0) << built.out << built.err;
  }

  // Builds the README's CMake project `cmake_kind` with `main_kind` as its
  // source against the installed package, and returns what it writes given
  // the README's program input.
  static std::string build_with_cmake(const std::string& cmake_kind,
                                      const std::string& main_name,
                                      const std::string& main_text) {
    ScratchFolder work;
    write_file(work.path() / "CMakeLists.txt", readme(cmake_kind).text);
    write_file(work.path() / main_name, main_text);
    build_installed(work.path(), work.path() / "build");
    return run_app(work.path() / "build" / "app");
  }

  // The program a session or pipe block names: one of the five programs, or
  // an example or a README program, built once against the installed
  // package.
  static std::string program(const std::string& name) {
    if (is_project_program(name)) return program_path(name);
    if (!built_) {
      built_ = new std::map<std::string, fs::path>;
      builds_ = new ScratchFolder;
    }
    auto found = built_->find(name);
    if (found != built_->end()) return found->second.string();
    const fs::path work = builds_->path() / name;
    fs::path app;
    std::vector<Block> listed;
    for (const char* kind : {"example", "program"}) {
      for (const Block& block : of_kind(*readme_, kind)) {
        if (block.args == name) listed.push_back(block);
      }
    }
    EXPECT_EQ(listed.size(), 1u)
        << name << ": not one README example or program block of that name";
    if (listed.empty()) return "";
    if (listed[0].kind == "example") {
      build_installed(fs::path(LISTIO_SOURCE_DIR) / "examples" / name,
                      work / "build");
      app = work / "build" / name;
    } else {
      fs::create_directories(work);
      write_file(work / "CMakeLists.txt", readme("cmake-cxx").text);
      write_file(work / "main.cpp", listed[0].text);
      build_installed(work, work / "build");
      app = work / "build" / "app";
    }
    (*built_)[name] = app;
    return app.string();
  }

  static std::string run_app(const fs::path& app) {
    ProcessOptions options;
    options.input = {input_of(readme("program-output").args)};
    options.env = {"LD_LIBRARY_PATH=" + installed_libdir()};
    ProcessResult run = run_process(app.string(), options);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
  }

  static std::vector<Block>* readme_;
  static std::vector<Block>* man_;
  static std::map<std::string, fs::path>* built_;
  static ScratchFolder* builds_;
};

std::vector<Block>* Documents::readme_ = nullptr;
std::vector<Block>* Documents::man_ = nullptr;
std::map<std::string, fs::path>* Documents::built_ = nullptr;
ScratchFolder* Documents::builds_ = nullptr;

TEST_F(Documents, EveryMarkedBlockIsOfAKnownKind) {
  const std::set<std::string> kinds = {"session",
                                       "report",
                                       "report-text",
                                       "quick-start",
                                       "quick-start-output",
                                       "cmake-cxx",
                                       "cmake-c",
                                       "pkg-config",
                                       "program-cxx",
                                       "program-c",
                                       "program-output",
                                       "cmake-lines",
                                       "example",
                                       "program",
                                       "file",
                                       "pipe"};
  for (const auto* blocks : {readme_, man_}) {
    for (const Block& block : *blocks) {
      EXPECT_TRUE(kinds.count(block.kind)) << block.where << ": " << block.kind;
      EXPECT_FALSE(block.text.empty()) << block.where << ": an empty block";
    }
  }
  // Each program's session is shown in the README and in its page.
  for (const char* name :
       {"letterband", "rootiter", "squareband", "sumversus", "najveci"}) {
    for (const auto* blocks : {readme_, man_}) {
      EXPECT_EQ(std::count_if(blocks->begin(), blocks->end(),
                              [&](const Block& b) {
                                return b.kind == "session" &&
                                       program_of(b) == name;
                              }),
                1)
          << name << (blocks == readme_ ? " in the README" : " in its page");
    }
  }
}

TEST_F(Documents, ReadmeSessionsOnATerminal) {
  for (const Block& block : of_kind(*readme_, "session")) {
    const std::string name = program_of(block);
    if (is_project_program(name)) check_session(block, false, program(name));
  }
}

TEST_F(Documents, ManualSessionsOnATerminal) {
  for (const Block& block : of_kind(*man_, "session")) {
    check_session(block, true, program_path(program_of(block)));
  }
}

// The examples and the README's programs, built against the installed
// package: their sessions on a terminal (the end of input typed among
// them) and their runs with a file on a pipe.
TEST_F(Documents, ExamplesOnATerminalAndOnAPipe) {
#ifdef LISTIO_DOCS_NO_INSTALLED_BUILDS
  GTEST_SKIP() << LISTIO_DOCS_NO_INSTALLED_BUILDS
               << "; the plain native builds build the documents' programs";
#endif
  for (const Block& block : of_kind(*readme_, "session")) {
    const std::string name = program_of(block);
    if (!is_project_program(name)) check_session(block, false, program(name));
  }
  std::vector<Block> pipes = of_kind(*readme_, "pipe");
  EXPECT_FALSE(pipes.empty());
  for (const Block& block : pipes) {
    SCOPED_TRACE(block.where);
    ProcessOptions options;
    const size_t blank = block.args.find(' ');
    if (blank != std::string::npos) {
      const std::string file = trim(block.args.substr(blank + 1));
      std::vector<Block> files;
      for (const Block& candidate : of_kind(*readme_, "file")) {
        if (candidate.args == file) files.push_back(candidate);
      }
      ASSERT_EQ(files.size(), 1u) << "not one file block named " << file;
      options.input = {files[0].text};
    }
    ProcessResult run = run_process(program(program_of(block)), options);
    EXPECT_FALSE(run.timed_out) << "it did not end at the end of input";
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, crlf(block.text));
  }
}

TEST_F(Documents, ReportsAsShown) {
  // The README gives the bytes too, as the last code span before the block.
  const Block& shown = readme("report");
  check_report(shown, true);
  size_t end = shown.before.rfind("\\r\\n`");
  ASSERT_NE(end, std::string::npos) << "no report bytes before the block";
  size_t begin = shown.before.rfind('`', end);
  std::string bytes = shown.before.substr(begin + 1, end + 4 - begin - 1);
  std::string unescaped;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes.compare(i, 2, "\\r") == 0) {
      unescaped += '\r';
      ++i;
    } else if (bytes.compare(i, 2, "\\n") == 0) {
      unescaped += '\n';
      ++i;
    } else {
      unescaped += bytes[i];
    }
  }
  EXPECT_EQ(unescaped, crlf(shown.text));

  for (const Block& block : of_kind(*man_, "report")) check_report(block, true);
  for (const Block& block : of_kind(*man_, "report-text")) {
    check_report(block, false);
  }
}

TEST_F(Documents, ProgramsAreTheExamples) {
  // The README's complete programs are examples/hello and examples/hello_c,
  // less their opening comments.
  const fs::path source = LISTIO_SOURCE_DIR;
  EXPECT_EQ(
      readme("program-cxx").text,
      without_opening_comments(read_file(source / "examples/hello/main.cpp")));
  std::string c = read_file(source / "examples/hello_c/main.c");
  ASSERT_EQ(c.rfind("/*", 0), 0u);
  c.erase(0, c.find("*/\n") + 3);
  EXPECT_EQ(readme("program-c").text, c);
  // Every example the README shows is its file as it stands.
  for (const Block& block : of_kind(*readme_, "example")) {
    EXPECT_EQ(block.text, without_opening_comments(read_file(
                              source / "examples" / block.args / "main.cpp")))
        << block.where;
  }
}

TEST_F(Documents, QuickStartBuildsAndRunsAProgram) {
  // The command as it stands, from the top of a copy of the source tree
  // without any build folder.
  ScratchFolder work;
  const fs::path source = LISTIO_SOURCE_DIR, copy = work.path() / "listio";
  fs::create_directory(copy);
  for (const auto& entry : fs::directory_iterator(source)) {
    std::string name = entry.path().filename().string();
    if (name == ".git" || name.rfind("build", 0) == 0) continue;
    fs::copy(entry.path(), copy / name, fs::copy_options::recursive);
  }
  std::string command = readme("quick-start").text;
  ProcessResult run = shell("cd " + quoted(copy) + " && " + command);
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  // CMake's messages come first; the program's lines end the output.
  std::string expected = crlf(readme("quick-start-output").text);
  ASSERT_GT(run.out.size(), expected.size());
  EXPECT_EQ(run.out.substr(run.out.size() - expected.size()), expected)
      << run.out;
  EXPECT_EQ(run.out[run.out.size() - expected.size() - 1], '\n');
}

TEST_F(Documents, CompleteProgramsThroughTheCMakePackage) {
#ifdef LISTIO_DOCS_NO_INSTALLED_BUILDS
  GTEST_SKIP() << LISTIO_DOCS_NO_INSTALLED_BUILDS
               << "; the plain native builds build the documents' projects";
#endif
  const std::string expected = crlf(readme("program-output").text);
  EXPECT_EQ(
      build_with_cmake("cmake-cxx", "main.cpp", readme("program-cxx").text),
      expected);
  EXPECT_EQ(build_with_cmake("cmake-c", "main.c", readme("program-c").text),
            expected);
  // The manual page's programs and their output, the same way.
  for (const Block& block : of_kind(*man_, "program-output")) {
    EXPECT_EQ(crlf(block.text), expected) << block.where;
    EXPECT_EQ(input_of(block.args), input_of(readme("program-output").args))
        << block.where;
  }
  for (const Block& block : of_kind(*man_, "program-cxx")) {
    EXPECT_EQ(build_with_cmake("cmake-cxx", "main.cpp", block.text), expected)
        << block.where;
  }
  for (const Block& block : of_kind(*man_, "program-c")) {
    EXPECT_EQ(build_with_cmake("cmake-c", "main.c", block.text), expected)
        << block.where;
  }
  // The page's linking lines are lines of the README's project.
  std::vector<std::string> project = lines_of(readme("cmake-cxx").text);
  for (const Block& block : of_kind(*man_, "cmake-lines")) {
    for (const std::string& line : lines_of(block.text)) {
      EXPECT_NE(std::find(project.begin(), project.end(), line), project.end())
          << block.where << ": " << line;
    }
  }
}

TEST_F(Documents, PkgConfigLineBuildsTheProgram) {
#ifdef LISTIO_DOCS_NO_INSTALLED_BUILDS
  GTEST_SKIP() << LISTIO_DOCS_NO_INSTALLED_BUILDS
               << "; the plain native builds build the documents' projects";
#endif
  ScratchFolder work;
  write_file(work.path() / "main.cpp", readme("program-cxx").text);
  const std::string libdir = installed_libdir();
  ProcessResult built =
      shell("cd " + quoted(work.path()) + " && " + readme("pkg-config").text,
            {"PKG_CONFIG_PATH=" + libdir + "/pkgconfig",
             "PKG_CONFIG_SYSROOT_DIR=" LISTIO_INSTALLED_ROOT});
  if (built.exit_code == 127 ||
      built.err.find("pkg-config: not found") != std::string::npos) {
    GTEST_SKIP() << "pkg-config is not installed";
  }
  ASSERT_EQ(built.exit_code, 0) << built.err;
  EXPECT_EQ(run_app(work.path() / "app"), crlf(readme("program-output").text));
}

}  // namespace
