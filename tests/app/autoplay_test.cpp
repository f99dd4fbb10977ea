// A whole short match in the window, played by two bots in real time: the
// program ends by itself with status 0 after printing the result; when the
// match cannot start it says why and ends with status 1.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// What one run left behind; status and output are the program's own result only when ended is
// true, because otherwise the process was killed.
struct Finished {
  bool ended;
  int status;
  QString out, err;
};

// Runs qiru-pk --autoplay with `arguments`, its runtime and settings folders
// in `home`, offscreen.
Finished autoplay(const QTemporaryDir& home, const QStringList& arguments, int waitMs) {
  // The system environment is kept and only the runtime and settings folders are moved into the
  // temporary folder, so a run never touches the user's own settings; the offscreen platform lets
  // the window run without a display.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(QIRU_PK_PATH), QStringList{QStringLiteral("--autoplay")} + arguments);
  const bool ended = program.waitForFinished(waitMs);
  // A run past the wait is killed and then waited for again, so the process has stopped before its
  // output is read.
  if (!ended) {
    program.kill();
    program.waitForFinished();
  }
  return {ended, program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
          QString::fromUtf8(program.readAllStandardError())};
}

// The material's path comes from the source tree and holds Chinese names, so it is read as UTF-8.
const QString kSingleSyllables = QString::fromUtf8(QIRU_SOURCE_DIR "/data/比赛题库/1.基础/单音节.txt");

TEST(AutoplayTest, TwoBotsPlayARaceToTheResult) {
  QTemporaryDir home;
  const QString screenshot = home.path() + QStringLiteral("/result.png");
  // Red keys at 900 chords a minute without errors and blue at 300 with errors 0.1, so red is
  // expected to win and to finish all 20 entries of mode 1; the bank sits in a fresh folder inside
  // home.
  const Finished run = autoplay(home,
                                {QStringLiteral("--bank"), home.path() + QStringLiteral("/bank"), QStringLiteral("--material"),
                                 kSingleSyllables, QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--entries"),
                                 QStringLiteral("20"), QStringLiteral("--red"), QStringLiteral("cpm=900"),
                                 QStringLiteral("--blue"), QStringLiteral("cpm=300,errors=0.1"),
                                 QStringLiteral("--screenshot"), screenshot},
                                60000);
  ASSERT_TRUE(run.ended) << "the match did not end within a minute";
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("标签_结果=本局红方获胜！"))) << run.out.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral("标签_红方成绩=20"))) << "the faster bot keys all 20 entries";
  EXPECT_TRUE(QFile::exists(screenshot));
  EXPECT_FALSE(run.err.contains(QStringLiteral(" info program: "))) << "the log stays off standard error";
}

// --verbose: the diagnostics log's lines on standard error, from the start
// line to the end line, with the machines' and the history's between.
TEST(AutoplayTest, VerboseWritesTheDiagnosticsLogToStandardError) {
  QTemporaryDir home;
  // 4096 bytes of 'x' are not an SQLite database, so passing this file as --history must produce
  // an error line in the log, while the match still ends with status 0.
  QFile damaged(home.path() + QStringLiteral("/damaged.sqlite3"));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write(QByteArray(4096, 'x'));
  damaged.close();
  const Finished run = autoplay(home,
                                {QStringLiteral("--verbose"), QStringLiteral("--bank"), home.path() + QStringLiteral("/bank"),
                                 QStringLiteral("--material"), kSingleSyllables, QStringLiteral("--mode"),
                                 QStringLiteral("1"), QStringLiteral("--entries"), QStringLiteral("2"),
                                 QStringLiteral("--red"), QStringLiteral("cpm=900"), QStringLiteral("--history"),
                                 damaged.fileName()},
                                60000);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // Each expected line is matched as a substring, because the log adds its own text before " info"
  // and " error".
  for (const QString& line : {QStringLiteral(" info program: qiru-pk 0.1 started --autoplay --verbose"),
                              QStringLiteral(" info machine: machine 1: connected"),
                              QStringLiteral(" error history: ") + damaged.fileName() +
                                  QStringLiteral(": damaged (SQLite: file is not a database)"),
                              QStringLiteral(" info program: qiru-pk ended with status 0")}) {
    EXPECT_TRUE(run.err.contains(line)) << line.toStdString() << "\n" << run.err.toStdString();
  }
}

// Each case must end by itself with status 1 and explain why on standard error: an empty folder, a
// missing folder, a plain file given as the bank, a bank whose only material is broken, and a
// material that is missing or is a folder.
TEST(AutoplayTest, AMatchThatCannotStartIsExplained) {
  QTemporaryDir home;
  const QString root = home.path();
  QDir().mkpath(root + QStringLiteral("/empty"));
  QDir().mkpath(root + QStringLiteral("/broken"));
  // A folder whose name ends in .txt, so that reading it as a material file fails.
  QDir().mkpath(root + QStringLiteral("/folder.txt"));
  QFile broken(root + QStringLiteral("/broken/坏.txt"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // Only two tab-separated lines with CRLF endings, which is fewer than the five entries the error
  // message asks for.
  broken.write("one\tA:\r\ntwo\tH:\r\n");
  broken.close();
  QFile notAFolder(root + QStringLiteral("/bank-file"));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  const struct {
    QStringList arguments;
    QString saying;
  } cases[] = {
      {{QStringLiteral("--bank"), root + QStringLiteral("/empty")}, QStringLiteral("holds no material")},
      {{QStringLiteral("--bank"), root + QStringLiteral("/nothing-here")}, QStringLiteral("holds no material")},
      {{QStringLiteral("--bank"), root + QStringLiteral("/bank-file")}, QStringLiteral("is no folder")},
      {{QStringLiteral("--bank"), root + QStringLiteral("/broken")}, QStringLiteral("指定比赛素材合法条目低于5条！")},
      {{QStringLiteral("--bank"), root + QStringLiteral("/empty"), QStringLiteral("--material"),
        root + QStringLiteral("/missing.txt")},
       QStringLiteral("无法读取比赛素材文件")},
      {{QStringLiteral("--bank"), root + QStringLiteral("/empty"), QStringLiteral("--material"),
        root + QStringLiteral("/folder.txt")},
       QStringLiteral("无法读取比赛素材文件")},
  };
  for (const auto& c : cases) {
    // A shorter wait than the matches above, since none of these runs should get as far as a
    // match.
    const Finished run = autoplay(home, c.arguments, 20000);
    ASSERT_TRUE(run.ended) << "waited for ever: " << c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.status, 1) << c.arguments.join(' ').toStdString();
    EXPECT_TRUE(run.err.contains(c.saying)) << run.err.toStdString();
  }
}

}  // namespace
