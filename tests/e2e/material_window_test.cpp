// A teacher's materials in the window, under a real display with real
// mouse and key events: a UTF-8 file imported with 导入… is said to be
// converted and plays in readable Chinese; a material of 6.用户赛题 is
// renamed and deleted from the material box's menu. Screenshots of each
// step are kept beside the test (material_*.png) for people to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <filesystem>
#include <fstream>

#include "support/text_encoding.h"
#include "tests/e2e/display_session.h"
#include "tests/materials/material_lines.h"
#include "ui/control_model.h"
#include "ui/control_table.h"
#include "ui/main_window_layout.h"
#include "ui/window_setup.h"

namespace qiru::e2e {
namespace {

constexpr int kWindowWaitMs = 10000;
constexpr int kFileWaitMs = 10000;
// Between a click and what it opens being drawn.
constexpr int kDrawMs = 500;

// Where a control's middle is in the shown window: the window's own layout
// at its size, each control placed in its parent.
QPoint middleOf(ui::Control control, QSize client) {
  ui::ControlModel model;
  ui::setUpMainWindow(model);
  model.resizeWindow({client.width() + ui::kWindowFrameSize.width, client.height() + ui::kWindowFrameSize.height});
  ui::layOutMainWindow(model, MatchState::Idle, MatchMode::TimedRace);
  const ui::Rect own = model.geometry(control);
  QPoint at(own.left + own.width / 2, own.top + own.height / 2);
  for (auto parent = ui::specOf(control).parent; parent && *parent != ui::Control::QiruPK;
       parent = ui::specOf(*parent).parent) {
    at += QPoint(model.geometry(*parent).left, model.geometry(*parent).top);
  }
  return at;
}

bool waitForFile(const QString& file, bool present) {
  QElapsedTimer timer;
  timer.start();
  while (QFile::exists(file) != present && timer.elapsed() < kFileWaitMs) QThread::msleep(50);
  return QFile::exists(file) == present;
}

void writeFile(const QString& file, const std::string& bytes) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  std::ofstream(std::filesystem::path(file.toStdU16String()), std::ios::binary) << bytes;
}

class MaterialWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!displayToolsPresent()) GTEST_SKIP() << "Xvfb and xdotool are needed (scripts/setup-debian.sh)";
    ASSERT_TRUE(session.started()) << "Xvfb did not start";
    bank = session.homePath() + QStringLiteral("/题库");
    writeFile(bank + QStringLiteral("/1.基础/单音节.txt"), utf8ToGbk(kFiveWords));
  }
  void TearDown() override {
    if (HasFailure()) session.saveScreen(QStringLiteral("material_e2e_failure.png"));
  }
  bool start() {
    return session.startProgram({QStringLiteral("--bank"), bank, QStringLiteral("--history"), QStringLiteral("none"),
                                 QStringLiteral("--opponent"), QStringLiteral("cpm=30"), QStringLiteral("--mode"),
                                 QStringLiteral("1"), QStringLiteral("--entries"), QStringLiteral("20"),
                                 QStringLiteral("--print-results")});
  }
  void clickControl(ui::Control control, int button) {
    session.click(middleOf(control, session.windowSize()), button);
  }
  // The import button, then the file's path typed into the file dialog.
  bool importThroughDialog(const QString& file) {
    clickControl(ui::Control::按钮_选择, 1);
    if (!session.focusWindow(QStringLiteral("导入比赛素材"), kWindowWaitMs)) return false;
    QThread::msleep(kDrawMs);
    session.typeText(file);
    session.tapKey(QStringLiteral("Return"));
    return true;
  }
  DisplaySession session;
  QString bank;
};

TEST_F(MaterialWindowTest, AUtf8FileImportedWithTheButtonPlaysInReadableChinese) {
  const QString file = session.homePath() + QStringLiteral("/downloads/lesson.txt");
  writeFile(file, kFiveWords);  // as an editor saves it today: UTF-8
  const QString empty = session.homePath() + QStringLiteral("/downloads/empty.txt");
  writeFile(empty, "");
  ASSERT_TRUE(start()) << "no window";

  // An empty file is refused, and the box says why.
  ASSERT_TRUE(importThroughDialog(empty)) << "no file dialog";
  ASSERT_TRUE(session.focusWindow(QStringLiteral("错误："), kWindowWaitMs)) << "no refusal";
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_empty_refused.png"));
  ASSERT_TRUE(session.answerBox(QStringLiteral("错误："), QStringLiteral("Return"), kWindowWaitMs));
  EXPECT_FALSE(QFile::exists(bank + QStringLiteral("/6.用户赛题/empty.txt")));

  ASSERT_TRUE(importThroughDialog(file)) << "no file dialog";
  const QString imported = bank + QStringLiteral("/6.用户赛题/lesson.txt");
  ASSERT_TRUE(waitForFile(imported, true)) << "not imported";
  QFile kept(imported);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll().toStdString(), utf8ToGbk(kFiveWords)) << "the bank keeps GBK";
  ASSERT_TRUE(session.focusWindow(QStringLiteral("提示"), kWindowWaitMs)) << "the import did not say it converted";
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_utf8_imported.png"));
  ASSERT_TRUE(session.answerBox(QStringLiteral("提示"), QStringLiteral("Return"), kWindowWaitMs));

  // The imported material is chosen: report in, start, and look at the entry.
  session.tapKey(QStringLiteral("a"));
  QElapsedTimer started;
  started.start();
  while (!session.waitForOutput(QStringLiteral("2\t1 "), 1, 2000) && started.elapsed() < 20000) {
    session.tapKey(QStringLiteral("comma"));
  }
  ASSERT_TRUE(session.output().contains(QStringLiteral("2\t1 "))) << session.output().toStdString();
  session.saveScreen(QStringLiteral("material_utf8_playing.png"));
}

TEST_F(MaterialWindowTest, AUserMaterialIsRenamedAndDeletedFromTheBoxsMenu) {
  writeFile(bank + QStringLiteral("/6.用户赛题/lesson1.txt"), utf8ToGbk(kFiveWords));
  ASSERT_TRUE(start()) << "no window";
  // A shipped material: the menu offers no rename or delete, and says why.
  clickControl(ui::Control::组合框_素材, 3);
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_menu_shipped.png"));
  session.tapKey(QStringLiteral("Escape"));
  // The box lists 1.基础-单音节, then 6.用户赛题-lesson1: choose the second.
  clickControl(ui::Control::组合框_素材, 1);
  QThread::msleep(kDrawMs);
  session.tapKey(QStringLiteral("Down"));
  session.tapKey(QStringLiteral("Return"));

  // Right click, the menu's second item (改名…), the new name.
  clickControl(ui::Control::组合框_素材, 3);
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_menu.png"));
  session.tapKey(QStringLiteral("Down"));
  session.tapKey(QStringLiteral("Down"));
  session.tapKey(QStringLiteral("Return"));
  ASSERT_TRUE(session.focusWindow(QStringLiteral("比赛素材改名"), kWindowWaitMs)) << "no rename dialog";
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_rename_dialog.png"));
  session.strikeChord({QStringLiteral("ctrl"), QStringLiteral("a")});
  session.typeText(QStringLiteral("lesson2"));
  session.tapKey(QStringLiteral("Return"));
  ASSERT_TRUE(waitForFile(bank + QStringLiteral("/6.用户赛题/lesson2.txt"), true)) << "not renamed";
  EXPECT_FALSE(QFile::exists(bank + QStringLiteral("/6.用户赛题/lesson1.txt")));

  // Right click, the third item (删除…), Yes to the question.
  clickControl(ui::Control::组合框_素材, 3);
  QThread::msleep(kDrawMs);
  for (int i = 0; i < 3; ++i) session.tapKey(QStringLiteral("Down"));
  session.tapKey(QStringLiteral("Return"));
  ASSERT_TRUE(session.focusWindow(QStringLiteral("删除比赛素材"), kWindowWaitMs)) << "deleted without asking";
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_delete_question.png"));
  ASSERT_TRUE(session.answerBox(QStringLiteral("删除比赛素材"), QStringLiteral("Return"), kWindowWaitMs));
  EXPECT_TRUE(waitForFile(bank + QStringLiteral("/6.用户赛题/lesson2.txt"), false)) << "not deleted";
  QThread::msleep(kDrawMs);
  session.saveScreen(QStringLiteral("material_deleted.png"));
  EXPECT_TRUE(QFile::exists(bank + QStringLiteral("/1.基础/单音节.txt")));
}

}  // namespace
}  // namespace qiru::e2e
