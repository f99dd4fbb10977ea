// How the programs open their diagnostics log: the levels that --verbose and
// QIRU_LOG choose, --verbose taken from anywhere among a command's
// arguments, and qiru-steno itself run as a maintainer runs it: the log file
// in the data folder, standard error with --verbose, and a data folder that
// cannot take the file costing the file only.

#include "app/diagnostics_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tests/materials/temp_folder.h"

namespace qiru::app {
namespace {

namespace fs = std::filesystem;

// Each case gives the verbose flag, the QIRU_LOG value (nullptr meaning unset) and the expected
// levels, where nullopt means that output is off. The cases show that an empty value acts like an
// unset one. --verbose beats any value: with "error" both levels stay Debug. "off" turns both
// outputs off. An unknown value such as "loud" falls back to the default, Warning to the file
// only, and also yields a complaint.
TEST(ChooseDiagnostics, VerboseAndTheVariableChooseTheLevels) {
  const struct {
    bool verbose;
    const char* variable;
    std::optional<LogLevel> fileLevel;
    std::optional<LogLevel> standardErrorLevel;
    bool complaint;
  } cases[] = {
      {false, nullptr, LogLevel::Warning, std::nullopt, false},  // the default
      {false, "", LogLevel::Warning, std::nullopt, false},
      {true, nullptr, LogLevel::Debug, LogLevel::Debug, false},
      {true, "error", LogLevel::Debug, LogLevel::Debug, false},  // --verbose wins
      {false, "info", LogLevel::Info, LogLevel::Info, false},
      {false, "error", LogLevel::Error, LogLevel::Error, false},
      {false, "off", std::nullopt, std::nullopt, false},
      {false, "loud", LogLevel::Warning, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const std::string given = c.variable ? c.variable : "(unset)";
    // The file path comes back unchanged in every case, even when "off" leaves the file no level.
    const DiagnosticsChoice choice = chooseDiagnostics(c.verbose, c.variable, "/data/qiru-pk.log");
    EXPECT_EQ(choice.settings.fileLevel, c.fileLevel) << c.verbose << " " << given;
    EXPECT_EQ(choice.settings.standardErrorLevel, c.standardErrorLevel) << c.verbose << " " << given;
    EXPECT_EQ(choice.settings.file, fs::path("/data/qiru-pk.log"));
    EXPECT_EQ(!choice.complaint.empty(), c.complaint) << choice.complaint;
  }
}

// takeVerboseOption removes --verbose wherever it stands before a "--" and reports whether it
// found one. After "--", the argument is left as an operand and the result is false. An empty list
// stays empty.
TEST(TakeVerboseOption, FromBeforeOrAfterTheCommandButNotAfterTheEndOfOptions) {
  using Args = std::vector<std::string>;
  const struct {
    Args given;
    Args left;
    bool verbose;
  } cases[] = {
      {{"--verbose", "decode", "BA:FL"}, {"decode", "BA:FL"}, true},
      {{"decode", "--verbose", ":I"}, {"decode", ":I"}, true},
      {{"import", "--", "--verbose"}, {"import", "--", "--verbose"}, false},
      {{"check", "a.txt"}, {"check", "a.txt"}, false},
      {{}, {}, false},
  };
  for (const auto& c : cases) {
    Args args = c.given;
    EXPECT_EQ(takeVerboseOption(args), c.verbose);
    EXPECT_EQ(args, c.left);
  }
}

// The first check looks only at the parent folder's name, qiru-pk, which is the data-folder
// layout. Once a 比赛题库 folder exists in the given folder (the portable layout), the log sits
// directly beside it, named after the program.
TEST(DefaultDiagnosticsFile, BesideTheProgramInThePortableLayoutElseInTheDataFolder) {
  TempFolder folder;
  EXPECT_EQ(defaultDiagnosticsFile(folder.path(), "qiru-steno").parent_path().filename(), "qiru-pk");
  fs::create_directories(folder.path() / pathFromUtf8("比赛题库"));
  EXPECT_EQ(defaultDiagnosticsFile(folder.path(), "qiru-steno"), folder.path() / "qiru-steno.log");
}

#if !defined(_WIN32)

}  // namespace
}  // namespace qiru::app

#include <sys/wait.h>

namespace qiru::app {
namespace {

// The exit status is -1 when the program did not exit normally, followed by its captured standard
// output and standard error.
struct Finished {
  int status;
  std::string out, err;
};

// qiru-steno as a maintainer runs it, with its data folder in `data`.
class QiruStenoLog : public ::testing::Test {
 protected:
  // `env -u QIRU_LOG` drops any inherited value, so only `environment` can set it. XDG_DATA_HOME
  // points into the temp folder, so the log lands at logFile(). `arguments` is pasted unquoted
  // into the shell line, so callers quote paths themselves, as simulate does.
  Finished run(const std::string& environment, const std::string& arguments) {
    const std::string command = "env -u QIRU_LOG XDG_DATA_HOME='" + folder.path().string() + "/data' " + environment +
                                " '" QIRU_STENO_PATH "' " + arguments + " >'" + folder.path().string() +
                                "/out.txt' 2>'" + folder.path().string() + "/err.txt'";
    // std::system returns a wait status; WIFEXITED and WEXITSTATUS turn it into the exit code.
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(folder.path() / "out.txt"),
            readBytes(folder.path() / "err.txt")};
  }
  // A two-entry race kept in a history that is not one: the history's
  // problem is an error line, the machines' link checks are info lines.
  Finished simulate(const std::string& environment, const std::string& options = "") {
    // 4096 'x' bytes are not an SQLite database, so opening this file as the history yields the
    // error line the tests look for. Each call rewrites the file.
    const fs::path damaged = folder.write("damaged.sqlite3", std::string(4096, 'x'));
    return run(environment, options + " simulate --mode 1 --entries 2 --material '" QIRU_SOURCE_DIR
                                      "/data/比赛题库/1.基础/单音节.txt' --history '" +
                                damaged.string() + "'");
  }
  fs::path logFile() const { return folder.path() / "data" / "qiru-pk" / "qiru-steno.log"; }
  // "(no file)" makes a failing expectation show that the log was never created, rather than an
  // empty text.
  std::string logText() const { return fs::exists(logFile()) ? readBytes(logFile()) : "(no file)"; }

  TempFolder folder;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// These markers are matched as substrings anywhere in a line; the leading space keeps the level
// word apart from whatever comes before it on the line.
constexpr const char* kHistoryError = " error history: ";
constexpr const char* kStartLine = " info program: qiru-steno 0.1 started simulate --mode 1";
constexpr const char* kDebugLine = " debug link: device 0: link test: the machine answers";

TEST_F(QiruStenoLog, TheFileKeepsWarningsAndErrorsAndStandardErrorStaysQuiet) {
  const Finished result = simulate("");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(has(result.out, "标签_结果=")) << "the simulation ran: " << result.out;
  std::istringstream lines(logText());
  std::string line;
  // ASSERT stops the test here when the file has no line at all, so the later checks don't read a
  // missing line.
  ASSERT_TRUE(std::getline(lines, line)) << logText();
  EXPECT_TRUE(has(line, kHistoryError) && has(line, "damaged (SQLite: file is not a database)")) << line;
  // A second line would be below warning level, which the default file level keeps out.
  EXPECT_FALSE(std::getline(lines, line)) << "nothing below a warning: " << line;
  EXPECT_FALSE(has(result.err, kHistoryError)) << result.err;
}

TEST_F(QiruStenoLog, VerboseWritesEveryLineToStandardErrorAndTheFile) {
  // Both positions of --verbose must give the same result, and standard output must carry only the
  // decoded chord.
  for (const std::string arguments : {"--verbose decode BA:FL", "decode --verbose BA:FL"}) {
    const Finished result = run("", arguments);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "AB:FL\tba':是\n") << "standard output is the command's own";
    EXPECT_TRUE(has(result.err, " info program: qiru-steno 0.1 started decode")) << result.err;
    EXPECT_TRUE(has(result.err, " info program: qiru-steno ended with status 0")) << result.err;
  }
  // simulate reaches the link checks, which log debug lines; decode does not.
  const Finished result = simulate("", "--verbose");
  EXPECT_TRUE(has(result.err, kStartLine)) << result.err;
  EXPECT_TRUE(has(result.err, kDebugLine)) << result.err;
  EXPECT_TRUE(has(result.err, kHistoryError)) << result.err;
  EXPECT_TRUE(has(logText(), kDebugLine)) << logText();
}

// QIRU_LOG=info lets info lines through to both outputs but still holds back debug lines.
TEST_F(QiruStenoLog, TheVariableChoosesTheLevelOrTurnsTheLogOff) {
  Finished result = simulate("QIRU_LOG=info");
  EXPECT_TRUE(has(result.err, kStartLine)) << result.err;
  EXPECT_FALSE(has(result.err, kDebugLine)) << result.err;
  EXPECT_TRUE(has(logText(), kStartLine));

  // The data folder is removed so that the file left by the info run cannot make the "off" check
  // below pass wrongly.
  fs::remove_all(folder.path() / "data");
  result = simulate("QIRU_LOG=off");
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(fs::exists(logFile())) << logText();
  EXPECT_FALSE(has(result.err, kHistoryError)) << result.err;

  // An unknown value is reported on standard error, yet the command still runs with status 0.
  result = run("QIRU_LOG=loud", "decode :I");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(has(result.err, "qiru-steno: QIRU_LOG takes debug, info, warning, error or off, not \"loud\""))
      << result.err;
}

// A data folder that cannot take the log (a file in its place; the disk
// full) costs the file, never the command; standard error says why once.
TEST_F(QiruStenoLog, ADataFolderThatCannotTakeTheFileCostsTheFileOnly) {
  // Each case names an obstruction, a function that sets it up at the log file's place, and the
  // start of the reason expected on standard error.
  const struct {
    const char* name;
    void (*block)(const fs::path& logFile);
    const char* why;
  } cases[] = {
      {"a file where the folder should be", [](const fs::path& f) { std::ofstream(f.parent_path()) << "x"; },
       "its folder cannot be made"},
      {"a full disk",
       [](const fs::path& f) {
         fs::create_directories(f.parent_path());
         // Every write to /dev/full fails with ENOSPC, which stands in for a full disk.
         fs::create_symlink("/dev/full", f);
       },
       "writing failed: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The data folder is rebuilt for each case, so the previous obstruction does not carry over.
    fs::remove_all(folder.path() / "data");
    fs::create_directories(folder.path() / "data");
    c.block(logFile());
    // --verbose is passed so the lines must still reach standard error after the file is lost.
    const Finished result = simulate("", "--verbose");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(has(result.out, "标签_结果=")) << result.out;
    EXPECT_TRUE(has(result.err, " warning log: the log file " + logFile().string() + " cannot be written (" + c.why))
        << result.err;
    EXPECT_TRUE(has(result.err, kHistoryError)) << "the lines go on to standard error";
  }
}

#endif

}  // namespace
}  // namespace qiru::app
