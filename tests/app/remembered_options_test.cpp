// What the window keeps between runs, tried as a person meets it: the mode
// tab, material, counts and flash option set in the shown window come back
// at the next start (a material gone from the bank falls back to the first;
// the command line's match options win), and the import dialog opens in the
// home folder, then in the folder of the last import.

#include "app/remembered_options.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>

#include "support/text_encoding.h"
#include "tests/app/program_window.h"
#include "tests/materials/material_lines.h"

namespace qiru::app {
namespace {

using harness::ProgramWindow;
using harness::waitFor;
using ui::Control;

// A small bank of three materials, one entry each.
void writeBank(const std::filesystem::path& bank) {
  // The materials sit in a numbered folder inside the bank; the tests expect Alpha.txt at index 0
  // and Gamma.txt at index 2 of the material box, so three files give three entries.
  std::filesystem::create_directories(bank / "1.Basics");
  for (const char* name : {"Alpha.txt", "Beta.txt", "Gamma.txt"}) {
    std::ofstream(bank / "1.Basics" / name) << "\xB0\xCB\tBA:\r\n";  // 八, in GBK
  }
}

// Start-up and exit as the program runs them, around a shown window.
struct Session {
  // No machines are given, and the bank folder replaces the harness's empty one. The options are
  // set up before show(), so that the first drawing already holds what was restored; refused
  // collects the reason if setup fails.
  explicit Session(const std::filesystem::path& bank, const AppOptions& options = {}) : w({}, bank), options(options) {
    EXPECT_TRUE(setUpMatchOptions(w.model, w.program, options, refused)) << refused;
    w.show();
  }
  // Leaving a Session's scope stands for the program's exit: keepMatchOptions stores what the
  // window holds, and the next Session on the same settings reads it back.
  ~Session() { keepMatchOptions(w.model, options); }

  // The mode is a tab widget, and tab index N is MatchMode value N, so a mode is chosen by
  // clicking the centre of that tab in its QTabBar.
  QTabBar* modeTabs() { return w.widget(Control::选择夹_模式)->findChild<QTabBar*>(); }
  void chooseMode(MatchMode mode) {
    QTabBar* bar = modeTabs();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(static_cast<int>(mode)).center());
    w.settle();
  }
  // Selects the box's text and types over it.
  void typeInto(Control box, const QString& text) {
    auto* edit = w.widget<QLineEdit>(box);
    // Ctrl+A selects the box's whole text, so the keys replace the old value instead of being
    // added to it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    w.settle();
  }
  QString boxText(Control box) { return w.widget<QLineEdit>(box)->text(); }
  QComboBox* materials() { return w.widget<QComboBox>(Control::组合框_素材); }

  ProgramWindow w;
  AppOptions options;
  std::string refused;
};

class RememberedOptions : public ::testing::Test {
 protected:
  // Each Session reads and writes the default QSettings, so the file is moved into this test's
  // temporary folder and cleared, and no other run's values leak in.
  void SetUp() override {
    // The settings file of this test alone.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    QSettings().clear();
    writeBank(bank);
  }
  QTemporaryDir settingsFolder;
  QTemporaryDir bankFolder;
  // Declared after bankFolder so that bankFolder exists before this path is taken from it.
  const std::filesystem::path bank = bankFolder.path().toStdString();
};

TEST_F(RememberedOptions, WhatThePersonSetComesBackAtTheNextStart) {
  QString thirdMaterial;
  {
    Session first(bank);
    ASSERT_EQ(first.materials()->count(), 3);
    // Each box lies on its mode's tab, so the tab is chosen before the typing. QuickAnswer comes
    // last, so it is the tab the next start must show.
    const std::pair<MatchMode, std::pair<Control, QString>> typed[] = {
        {MatchMode::TimedRace, {Control::编辑框_限时, QStringLiteral("7")}},
        {MatchMode::RaceToFinish, {Control::编辑框_争先, QStringLiteral("120")}},
        {MatchMode::TeamRelay, {Control::编辑框_团队人数, QStringLiteral("4")}},
        {MatchMode::TeamRelay, {Control::编辑框_团队条数, QStringLiteral("30")}},
        {MatchMode::QuickAnswer, {Control::编辑框_抢答, QStringLiteral("35")}},
    };
    for (const auto& [mode, box] : typed) {
      first.chooseMode(mode);
      first.typeInto(box.first, box.second);
    }
    QTest::mouseClick(first.w.widget<QCheckBox>(Control::选择框_闪灭), Qt::LeftButton);
    first.typeInto(Control::编辑框_闪灭, QStringLiteral("3"));
    QComboBox* materials = first.materials();
    // Focus plus two Down keys moves the box from index 0 to index 2, as a person would step
    // through it.
    materials->setFocus();
    QTest::keyClick(materials, Qt::Key_Down);
    QTest::keyClick(materials, Qt::Key_Down);
    first.w.settle();
    ASSERT_EQ(materials->currentIndex(), 2);
    thirdMaterial = materials->currentText();
  }

  Session next(bank);
  EXPECT_EQ(next.modeTabs()->currentIndex(), static_cast<int>(MatchMode::QuickAnswer));
  EXPECT_EQ(next.boxText(Control::编辑框_限时), QStringLiteral("7"));
  EXPECT_EQ(next.boxText(Control::编辑框_争先), QStringLiteral("120"));
  EXPECT_EQ(next.boxText(Control::编辑框_抢答), QStringLiteral("35"));
  EXPECT_EQ(next.boxText(Control::编辑框_团队人数), QStringLiteral("4"));
  EXPECT_EQ(next.boxText(Control::编辑框_团队条数), QStringLiteral("30"));
  EXPECT_EQ(next.boxText(Control::编辑框_闪灭), QStringLiteral("3"));
  EXPECT_TRUE(next.w.widget<QCheckBox>(Control::选择框_闪灭)->isChecked());
  EXPECT_EQ(next.materials()->currentText(), thirdMaterial);
  // Besides the box, the program's own choice is checked, so the match would not play a different
  // material than the one shown.
  EXPECT_EQ(next.w.program.selectedMaterial().filename(), "Gamma.txt") << "the match plays what the box shows";
}

TEST_F(RememberedOptions, AMaterialGoneFromTheBankFallsBackToTheFirst) {
  {
    Session first(bank);
    first.materials()->setFocus();
    // End jumps to the last material, Gamma.txt, which is then remembered.
    QTest::keyClick(first.materials(), Qt::Key_End);
    first.w.settle();
    ASSERT_EQ(first.w.program.selectedMaterial().filename(), "Gamma.txt");
  }
  // The remembered name is no longer in the bank when the next start reads it.
  std::filesystem::remove(bank / "1.Basics" / "Gamma.txt");
  Session next(bank);
  EXPECT_EQ(next.materials()->currentIndex(), 0);
  EXPECT_EQ(next.w.program.selectedMaterial().filename(), "Alpha.txt");
}

TEST_F(RememberedOptions, TheCommandLinesMatchOptionsWin) {
  {
    Session first(bank);
    first.chooseMode(MatchMode::RaceToFinish);
    first.typeInto(Control::编辑框_争先, QStringLiteral("120"));
    first.typeInto(Control::编辑框_限时, QStringLiteral("9"));
  }
  {
    // --entries without --mode: the entries of the mode the window shows.
    AppOptions entriesOnly;
    // The remembered mode is RaceToFinish, so 25 goes into its box, replacing the 120 typed
    // before.
    entriesOnly.entries = "25";
    Session next(bank, entriesOnly);
    EXPECT_EQ(next.modeTabs()->currentIndex(), static_cast<int>(MatchMode::RaceToFinish));
    EXPECT_EQ(next.boxText(Control::编辑框_争先), QStringLiteral("25"));
  }
  // Every option given wins over what is remembered: QuickAnswer over RaceToFinish, 3 minutes over
  // 9, Beta.txt over the first material.
  AppOptions given;
  given.mode = MatchMode::QuickAnswer;
  given.entries = "40";
  given.minutes = "3";
  given.material = bank / "1.Basics" / "Beta.txt";
  Session last(bank, given);
  EXPECT_EQ(last.modeTabs()->currentIndex(), static_cast<int>(MatchMode::QuickAnswer));
  EXPECT_EQ(last.boxText(Control::编辑框_抢答), QStringLiteral("40"));
  EXPECT_EQ(last.boxText(Control::编辑框_限时), QStringLiteral("3"));
  EXPECT_EQ(last.w.program.selectedMaterial().filename(), "Beta.txt");
}

TEST_F(RememberedOptions, TheImportDialogOpensAtHomeThenWhereTheLastImportCameFrom) {
  QTemporaryDir home;
  const QByteArray realHome = qgetenv("HOME");
  // The dialog's first folder is the home folder, so HOME points at a temporary one for this test
  // and is put back at the end.
  qputenv("HOME", home.path().toLocal8Bit());
  const QString source = home.path() + QStringLiteral("/lessons");
  QDir().mkpath(source);
  const QString lesson = source + QStringLiteral("/Lesson1.txt");
  // The lesson is written in GBK, as the bank's files are.
  std::ofstream(lesson.toStdString()) << utf8ToGbk(kFiveWords);

  Session run(bank);
  EXPECT_EQ(run.w.importThroughDialog(lesson), QDir(home.path()).absolutePath()) << "the home folder first";
  // The material box may change only after the dialog has returned, so it is polled until it shows
  // the imported lesson.
  EXPECT_TRUE(waitFor([&] { return run.materials()->currentText().endsWith(QStringLiteral("Lesson1")); }))
      << run.materials()->currentText().toStdString();
  // An empty file name cancels the dialog; only the folder it opened in is checked.
  EXPECT_EQ(run.w.importThroughDialog({}), source) << "the folder of the last import";
  // With the remembered folder gone, the dialog falls back to the home folder.
  QDir(source).removeRecursively();
  EXPECT_EQ(run.w.importThroughDialog({}), QDir(home.path()).absolutePath()) << "that folder is gone: home again";
  qputenv("HOME", realHome);
}

}  // namespace
}  // namespace qiru::app
