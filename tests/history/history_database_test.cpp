// The match history file: rounds written and listed, the schema migrated
// forward, and files that must not be changed left as they are.

#include "history/history_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "history/history_schema.h"
#include "history/history_writer.h"
#include "support/headless_messages.h"
#include "tests/history/round_builder.h"
#include "tests/materials/temp_folder.h"
#include "tests/support/captured_diagnostics.h"

namespace qiru {
namespace {

using testing::RoundBuilder;

// One member's round of a TeamRelay match, offset startMs from RoundBuilder::kStartMs. A positive
// red or blue score gives that side one answered chord taking "一". For example, relayRound(1,
// 100'000, 1, 0) starts a new match and red wins.
PlayedRound relayRound(std::int32_t member, std::int64_t startMs, std::int32_t red, std::int32_t blue) {
  RoundBuilder built(MatchMode::TeamRelay, 1);
  built.round.start.settings.memberNumber = member;
  // Only member 1 opens a new match, so members 1 and 2 written in order share one match number,
  // as the first test checks.
  built.round.start.newMatch = member == 1;
  built.round.start.startedAtMs += startMs;
  built.round.result.endedAtMs += startMs;
  if (red > 0) built.chord(1, startMs + 1000, ChordOutcome::Answered).taken(1, 1, "一", 1, startMs, startMs + 1000);
  if (blue > 0) built.chord(2, startMs + 1000, ChordOutcome::Answered).taken(2, 1, "一", 1, startMs, startMs + 1000);
  built.round.result.scores = {red, blue};
  // 0 on a tie, otherwise 1 for red and 2 for blue. For example, scores (0, 1) give winner 2.
  built.round.result.winner = red == blue ? 0 : (red > blue ? 1 : 2);
  // Set from kStartMs directly, replacing the shifted end from above, so the round ends 2000 ms
  // after its own start.
  built.round.result.endedAtMs = RoundBuilder::kStartMs + startMs + 2000;
  return built.round;
}

// Red makes three chords: the one at 2000 ms is not answered, and the two at 5000 and 7000 ms take
// 你好 and 世界. Blue answers once at 6000 ms with 你好. The round ends with scores 2 and 1.
PlayedRound timedRound() {
  return RoundBuilder(MatchMode::TimedRace, 300, 60'000)
      .chord(1, 2000).chord(1, 5000, ChordOutcome::Answered).taken(1, 1, "你好", 1, 0, 5000)
      .chord(2, 6000, ChordOutcome::Answered).taken(2, 1, "你好", 1, 0, 6000)
      .chord(1, 7000, ChordOutcome::Answered).taken(1, 2, "世界", 1, 5000, 7000)
      .ended(60'100, 2, 1)
      .round;
}

// Each test gets a fresh temporary folder and a history path in it that does not exist yet.
struct Fixture : ::testing::Test {
  TempFolder folder;
  std::filesystem::path file = folder.path() / "history.sqlite3";
};

using HistoryDatabaseTest = Fixture;

TEST_F(HistoryDatabaseTest, RoundsAreListedOneRowPerSideWithTheirMeasures) {
  HistoryDatabase db;
  ASSERT_EQ(db.open(file, HistoryDatabase::Access::Write), HistoryProblem::None);
  ASSERT_EQ(db.writeRound(timedRound(), "MD5"), HistoryProblem::None);
  ASSERT_EQ(db.writeRound(relayRound(1, 100'000, 1, 0), "MD5"), HistoryProblem::None);
  ASSERT_EQ(db.writeRound(relayRound(2, 200'000, 0, 1), "MD5"), HistoryProblem::None);

  HistoryDatabase reader;
  ASSERT_EQ(reader.open(file, HistoryDatabase::Access::Read), HistoryProblem::None);
  const std::vector<HistoryRow> rows = reader.rows();
  // Three rounds, each listed as one row per side, give 6 rows.
  ASSERT_EQ(rows.size(), 6u);
  const HistoryRow& red = rows[0];
  EXPECT_EQ(red.match, 1);
  EXPECT_EQ(red.round, 1);
  EXPECT_EQ(red.side, 1);
  EXPECT_EQ(red.machine, 10001);
  EXPECT_EQ(red.material, "词语.txt");
  EXPECT_EQ(red.score, 2);
  // Red's three chords include the unanswered one at 2000 ms, hence one wrong. The characters are
  // 你好 plus 世界, which makes 4. The accuracy is 2 of 3, or 66.667 percent.
  EXPECT_EQ(red.chords, 3);
  EXPECT_EQ(red.wrongChords, 1);
  EXPECT_EQ(red.characters, 4);
  EXPECT_EQ(red.playingMs, 60'000);
  EXPECT_NEAR(red.accuracyPercent, 66.667, 0.001);
  EXPECT_EQ(red.result, SideResult::Win);
  EXPECT_EQ(rows[1].result, SideResult::Loss);
  // The relay's two members are rounds 1 and 2 of one match.
  EXPECT_EQ(rows[2].match, 2);
  EXPECT_EQ(rows[4].match, 2);
  EXPECT_EQ(rows[4].round, 2);
  EXPECT_EQ(rows[5].result, SideResult::Win);

  // Machine 10002 has one row in each of the three rounds. No side has machine 4.
  EXPECT_EQ(reader.rows({.machine = 10002}).size(), 3u);
  EXPECT_EQ(reader.rows({.machine = 4}).size(), 0u);
  const std::int64_t relayStart = RoundBuilder::kStartMs + 100'000;
  // Starting at the relay keeps only its two rounds' four rows. A window of 1 ms at that start
  // keeps only member 1's two rows.
  EXPECT_EQ(reader.rows({.fromMs = relayStart}).size(), 4u);
  EXPECT_EQ(reader.rows({.fromMs = relayStart, .untilMs = relayStart + 1}).size(), 2u);
}

TEST_F(HistoryDatabaseTest, KeyRecordsAndEntriesAreStoredLineByLine) {
  const PlayedRound round = timedRound();
  // The third field is 0 for the chord at 2000 ms, which was not answered, and 1 for the two
  // answered chords.
  EXPECT_EQ(keyRecordOf(round, 1), "2000\t1\t0\tA:\ta\n5000\t2\t1\tA:\ta\n7000\t3\t1\tA:\ta\n");
  EXPECT_EQ(entryRecordOf(round), "1\t1\t0\t0\t5000\t1\t你好\tR:I\n1\t2\t0\t0\t6000\t1\t你好\tR:I\n"
                                  "2\t1\t0\t5000\t7000\t1\t世界\tH:I\n");
}

TEST_F(HistoryDatabaseTest, AnOlderFileIsMigratedForwardAndKeepsItsRounds) {
  {
    // Builds a version 1 file by hand from the first schema step, holding one match, one round and
    // one side, so that opening it must migrate.
    SqliteConnection old;
    ASSERT_EQ(old.open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
    ASSERT_EQ(old.execute(kHistorySchemaSteps[0]), SQLITE_OK);
    ASSERT_EQ(old.execute("PRAGMA user_version = 1"), SQLITE_OK);
    ASSERT_EQ(old.execute("INSERT INTO matches VALUES(1, 5, 2, 'a.txt', '', 0, 20, 0, 1);"
                          "INSERT INTO rounds VALUES(1, 1, 1, 5, 9, 0, 20, 3, 4);"
                          "INSERT INTO sides VALUES(1, 1, 10001, 3, 0, 3, 3, 3, 0, 0, 4, 1.0, 1.0, 100.0, 0);"),
              SQLITE_OK);
  }
  HistoryDatabase db;
  ASSERT_EQ(db.open(file, HistoryDatabase::Access::Write), HistoryProblem::None);
  // Opening for writing brings the file up to the current schema version.
  EXPECT_EQ(db.schemaVersion(), kHistorySchemaVersion);
  ASSERT_EQ(db.rows().size(), 1u);
  // The row written under the old schema still reads back, with its score of 3.
  EXPECT_EQ(db.rows()[0].score, 3);
  ASSERT_EQ(db.setMachineName(10001, "张三"), HistoryProblem::None);
  EXPECT_EQ(db.machineNames().at(10001), "张三");
  // An empty name removes the machine's entry instead of storing an empty string.
  ASSERT_EQ(db.setMachineName(10001, ""), HistoryProblem::None);
  EXPECT_TRUE(db.machineNames().empty());
}

// Files the program must not change, each made by a recipe.
struct UntouchableCase {
  const char* name;
  HistoryProblem expected;
  void (*make)(const std::filesystem::path& file);
};

void sqliteWith(const std::filesystem::path& file, const char* sql) {
  SqliteConnection db;
  ASSERT_EQ(db.open(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), SQLITE_OK);
  ASSERT_EQ(db.execute(sql), SQLITE_OK) << db.lastError();
}

// Each recipe makes a file and names the problem that opening it for writing must report.
const UntouchableCase kUntouchable[] = {
    {"not SQLite", HistoryProblem::Damaged,
     [](const std::filesystem::path& f) {
       std::ofstream(f, std::ios::binary) << std::string(4096, 'x');
     }},
    {"broken header", HistoryProblem::Damaged,
     [](const std::filesystem::path& f) {
       sqliteWith(f, "CREATE TABLE t(x); PRAGMA user_version = 2;");
       std::string bytes = readBytes(f);
       // Bytes 16 and 17 of an SQLite header hold the page size, and 0x0300 (768) is not a power
       // of two.
       bytes.replace(16, 2, "\x03\x00", 2);  // a page size SQLite does not know
       std::ofstream(f, std::ios::binary) << bytes;
     }},
    {"newer version", HistoryProblem::Newer,
     [](const std::filesystem::path& f) { sqliteWith(f, "CREATE TABLE future(x); PRAGMA user_version = 99;"); }},
    {"another program's", HistoryProblem::NotHistory,
     [](const std::filesystem::path& f) { sqliteWith(f, "CREATE TABLE addresses(name, street);"); }},
};

TEST_F(HistoryDatabaseTest, DamagedNewerAndForeignFilesAreNeverChanged) {
  for (const UntouchableCase& c : kUntouchable) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path f = folder.path() / (std::string(c.name) + ".sqlite3");
    c.make(f);
    const std::string before = readBytes(f);
    HistoryDatabase db;
    EXPECT_EQ(db.open(f, HistoryDatabase::Access::Write), c.expected);
    EXPECT_FALSE(db.isOpen());
    // With the open refused, a write fails with WriteFailed and does not create or repair the
    // file.
    EXPECT_EQ(db.writeRound(timedRound(), ""), HistoryProblem::WriteFailed);
    EXPECT_EQ(readBytes(f), before);
    // No journal, WAL or shared-memory file is left beside it, so SQLite never began a write.
    for (const char* beside : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(std::filesystem::exists(f.string() + beside));
    EXPECT_FALSE(historyProblemText(c.expected, f).empty());
  }
}

// Opens the file for writing as a user who may read it but not write it:
// as root, in a child that has given up root.
HistoryProblem openAsReader(const std::filesystem::path& file) {
  // Root ignores file permission bits, so chmod alone would not stop a root process from writing.
  // Only non-root runs take this short path.
  if (getuid() != 0) {
    chmod(file.c_str(), 0444);
    HistoryDatabase db;
    return db.open(file, HistoryDatabase::Access::Write);
  }
  // The folder and file stay readable for the unprivileged user but are not writable by it.
  chmod(file.parent_path().c_str(), 0755);
  chmod(file.c_str(), 0644);
  const pid_t child = fork();
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    // Exit code 100 means privileges could not be dropped. Otherwise the child's exit status
    // carries the HistoryProblem value, which must therefore fit in 0 to 255.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
    HistoryDatabase db;
    _exit(static_cast<int>(db.open(file, HistoryDatabase::Access::Write)));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return static_cast<HistoryProblem>(WEXITSTATUS(status));
}

TEST_F(HistoryDatabaseTest, AReadOnlyFileIsReportedAndLeftAlone) {
  {
    HistoryDatabase db;
    ASSERT_EQ(db.open(file, HistoryDatabase::Access::Write), HistoryProblem::None);
    ASSERT_EQ(db.writeRound(timedRound(), ""), HistoryProblem::None);
  }
  const std::string before = readBytes(file);
  EXPECT_EQ(openAsReader(file), HistoryProblem::ReadOnly);
  EXPECT_EQ(readBytes(file), before);
}

TEST_F(HistoryDatabaseTest, ReadingAMissingHistoryCreatesNothing) {
  HistoryDatabase db;
  // Opening a missing file for reading reports Missing and must not create it.
  EXPECT_EQ(db.open(file, HistoryDatabase::Access::Read), HistoryProblem::Missing);
  EXPECT_FALSE(std::filesystem::exists(file));
}

using HistoryWriterTest = Fixture;

TEST_F(HistoryWriterTest, WritesHandedOverRoundsOnItsOwnThread) {
  {
    HistoryWriter writer(file, nullptr);
    // Feeds the writer's observer a round's events in the order a match produces them: start,
    // chords, entries, end.
    RoundCollector& collector = static_cast<RoundCollector&>(writer.observer());
    const PlayedRound round = timedRound();
    collector.onRoundStarted(round.start);
    for (const ChordJudged& chord : round.chords) collector.onChordJudged(chord);
    for (const EntryEnded& entry : round.entries) collector.onEntryEnded(entry);
    collector.onRoundEnded(round.result);
    writer.flush();
    EXPECT_EQ(writer.problem(), HistoryProblem::None);
  }
  HistoryDatabase db;
  ASSERT_EQ(db.open(file, HistoryDatabase::Access::Read), HistoryProblem::None);
  // The single round gives one row per side.
  EXPECT_EQ(db.rows().size(), 2u);
}

TEST_F(HistoryWriterTest, ADamagedFileIsToldOnceAndTheRoundsAreDropped) {
  // Reuses the "not SQLite" recipe, so the file is 4096 bytes of 'x'.
  kUntouchable[0].make(file);
  const std::string before = readBytes(file);
  HeadlessMessages messages;
  {
    HistoryWriter writer(file, &messages);
    writer.submit(timedRound());
    writer.submit(timedRound());
    writer.flush();
    EXPECT_EQ(writer.problem(), HistoryProblem::Damaged);
  }
  // Two rounds were submitted, but the player is told only once.
  ASSERT_EQ(messages.records().size(), 1u);
  EXPECT_NE(messages.records()[0].request.text.find("已损坏"), std::string::npos);
  EXPECT_NE(messages.records()[0].request.text.find(file.string()), std::string::npos);
  EXPECT_EQ(readBytes(file), before);
}

// A maintainer reads in the diagnostics log what the player's box said, in
// SQLite's own words, and that the rounds after it were not kept.
TEST_F(HistoryWriterTest, ItsProblemsReachTheDiagnosticsLogInSQLitesWords) {
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path& file);
    const char* problem;
    const char* why;
  } cases[] = {
      {"not SQLite",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directories(f.parent_path());
         kUntouchable[0].make(f);
       },
       "damaged", "file is not a database"},
      {"a newer version's",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directories(f.parent_path());
         sqliteWith(f, "PRAGMA user_version = 99;");
       },
       "written by a newer version", "schema version 99, this program writes 2"},
      {"a folder of its name", [](const std::filesystem::path& f) { std::filesystem::create_directories(f); },
       "cannot open", "unable to open database file"},
      {"a file where its folder should be",
       [](const std::filesystem::path& f) { std::ofstream(f.parent_path()) << "x"; }, "cannot create",
       "unable to open database file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh folder for each case keeps one recipe's leftovers out of the next case.
    const TempFolder place;
    // In a folder that the last case makes a file.
    const std::filesystem::path history = place.path() / "data" / "history.sqlite3";
    c.make(history);
    testing::CapturedDiagnostics diagnostics(LogLevel::Info);
    {
      HistoryWriter writer(history, nullptr);
      writer.submit(timedRound());
      writer.flush();
    }
    // Exactly two lines are expected: the error once, with SQLite's reason, then an info line for
    // the dropped round that names the same earlier problem.
    EXPECT_EQ(diagnostics.linesOf("history"),
              (std::vector<std::string>{"error history: " + history.string() + ": " + c.problem + " (SQLite: " +
                                            c.why + "); no more rounds are kept",
                                        "info history: a round was not kept, for the earlier problem with " +
                                            history.string() + ": " + c.problem}));
  }
}

}  // namespace
}  // namespace qiru
