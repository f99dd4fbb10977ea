// The material box's menu in the shown window, used as a teacher uses it:
// a right click, a click on 改名… or 删除…, the name typed into the dialog;
// only materials in 6.用户赛题 can be renamed or deleted, and the box
// follows. And a UTF-8 material imported through the dialog plays in
// readable Chinese.

#include "app/material_menu.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QInputMethodEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <fstream>

#include "materials/utf8_path.h"
#include "support/text_encoding.h"
#include "tests/app/program_window.h"
#include "tests/materials/material_lines.h"

namespace qiru::app {
namespace {

using harness::ModalStep;
using harness::ProgramWindow;
using harness::waitFor;
using harness::whileModal;
using ui::Control;

const QString kMenu = QString::fromLatin1(kMaterialMenuName);
const QString kRenameDialog = QString::fromLatin1(kRenameDialogName);

// A bank with a shipped material and two in the user folder: the box lists
// 1.基础-单音节, 6.用户赛题-lesson1, 6.用户赛题-lesson2.
struct MenuScene {
  QTemporaryDir folder;
  std::filesystem::path bank = std::filesystem::path(folder.path().toStdString()) / pathFromUtf8("比赛题库");
  std::unique_ptr<ProgramWindow> w;

  MenuScene() {
    for (const char* file : {"1.基础/单音节.txt", "6.用户赛题/Lesson1.txt", "6.用户赛题/Lesson2.txt"}) {
      const std::filesystem::path path = bank / pathFromUtf8(file);
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << utf8ToGbk(kFiveWords);
    }
    w = std::make_unique<ProgramWindow>(MachineBackend{}, bank);
    w->show();
  }
  QComboBox* box() { return w->widget<QComboBox>(Control::组合框_素材); }
  QStringList items() {
    QStringList texts;
    for (int i = 0; i < box()->count(); ++i) texts << box()->itemText(i);
    return texts;
  }
  // Chooses an item as a person does: the box has the focus, arrow keys move.
  void choose(int index) {
    box()->setFocus();
    while (box()->currentIndex() < index) QTest::keyClick(box(), Qt::Key_Down);
    while (box()->currentIndex() > index) QTest::keyClick(box(), Qt::Key_Up);
    w->settle();
  }
  // A right click on the box, then the steps on the menu and what follows.
  // The click goes to the window, as the windowing system delivers it,
  // which turns a right button into a context menu request.
  std::size_t rightClickThen(const std::vector<ModalStep>& steps) {
    const QPoint at = box()->mapTo(&w->window, box()->rect().center());
    return whileModal([&] { QTest::mouseClick(w->window.windowHandle(), Qt::RightButton, {}, at); }, steps);
  }
  std::filesystem::path user(std::string_view name) const { return bank / pathFromUtf8("6.用户赛题") / pathFromUtf8(name); }
};

QAction* actionNamed(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

// Clicks the menu's item of that text.
ModalStep clickMenuItem(const QString& text) {
  return {kMenu, [text](QWidget* shown) {
            auto* menu = static_cast<QMenu*>(shown);
            QAction* action = actionNamed(menu, text);
            ASSERT_NE(action, nullptr) << text.toStdString();
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
          }};
}

// Types into a line edit as a person does: Chinese arrives from the input
// method as a committed string, other keys one by one.
void typeText(QLineEdit* edit, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(edit, c.toLatin1());
    } else {
      QInputMethodEvent committed;
      committed.setCommitString(QString(c));
      QApplication::sendEvent(edit, &committed);
    }
  }
}

// Types the name over what the rename dialog proposes, then Enter.
ModalStep typeNewName(const QString& name, QString* proposed = nullptr) {
  return {kRenameDialog, [name, proposed](QWidget* shown) {
            auto* edit = shown->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            if (proposed != nullptr) *proposed = edit->text();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            typeText(edit, name);
            QTest::keyClick(edit, Qt::Key_Return);
          }};
}

TEST(MaterialMenu, AUserMaterialIsRenamedAndTheBoxFollows) {
  MenuScene scene;
  ASSERT_EQ(scene.items(), (QStringList{"1.基础-单音节", "6.用户赛题-lesson1", "6.用户赛题-lesson2"}));
  scene.choose(1);
  QString proposed;
  EXPECT_EQ(scene.rightClickThen({clickMenuItem(QStringLiteral("改名…")), typeNewName(QStringLiteral("第一课"), &proposed)}), 2u);
  EXPECT_EQ(proposed, QStringLiteral("Lesson1")) << "the dialog proposes the file's name";
  EXPECT_TRUE(std::filesystem::exists(scene.user("第一课.txt")));
  EXPECT_FALSE(std::filesystem::exists(scene.user("Lesson1.txt")));
  EXPECT_TRUE(waitFor([&] { return scene.box()->currentText() == QStringLiteral("6.用户赛题-第一课"); }))
      << scene.box()->currentText().toStdString();
  EXPECT_EQ(scene.w->program.selectedMaterial(), scene.user("第一课.txt"));

  // A name taken by the other material is refused with a box, and nothing changes.
  EXPECT_EQ(scene.rightClickThen({clickMenuItem(QStringLiteral("改名…")), typeNewName(QStringLiteral("Lesson2"))}), 2u);
  ASSERT_FALSE(scene.w->messages.records().empty());
  EXPECT_EQ(scene.w->messages.records().back().request.text, "已有名为“Lesson2.txt”的比赛素材，请换一个名字。");
  EXPECT_TRUE(std::filesystem::exists(scene.user("第一课.txt")));
  EXPECT_EQ(scene.items(), (QStringList{"1.基础-单音节", "6.用户赛题-第一课", "6.用户赛题-lesson2"}));
}

TEST(MaterialMenu, AUserMaterialIsDeletedOnlyAfterYes) {
  MenuScene scene;
  scene.choose(1);
  scene.w->messages.setPolicy(answerAlways(AnswerNo));
  EXPECT_EQ(scene.rightClickThen({clickMenuItem(QStringLiteral("删除…"))}), 1u);
  ASSERT_EQ(scene.w->messages.records().size(), 1u);
  const MessageRequest asked = scene.w->messages.records()[0].request;
  EXPECT_EQ(asked.caption, "删除比赛素材");
  EXPECT_EQ(asked.buttons, MessageButtons::YesNo);
  EXPECT_EQ(asked.text, "删除比赛素材“6.用户赛题-lesson1”？\r\n文件Lesson1.txt会从题库里删掉，不能恢复。");
  EXPECT_TRUE(std::filesystem::exists(scene.user("Lesson1.txt"))) << "No keeps it";

  scene.w->messages.setPolicy(answerAlways(AnswerYes));
  EXPECT_EQ(scene.rightClickThen({clickMenuItem(QStringLiteral("删除…"))}), 1u);
  EXPECT_FALSE(std::filesystem::exists(scene.user("Lesson1.txt")));
  EXPECT_TRUE(waitFor([&] { return scene.items() == QStringList({"1.基础-单音节", "6.用户赛题-lesson2"}); }))
      << scene.items().join(',').toStdString();
  EXPECT_EQ(scene.box()->currentText(), QStringLiteral("6.用户赛题-lesson2")) << "the next material takes its place";
  EXPECT_EQ(scene.w->program.selectedMaterial(), scene.user("Lesson2.txt"));
}

TEST(MaterialMenu, MaterialsElsewhereAreNeitherRenamedNorDeleted) {
  MenuScene scene;
  scene.choose(0);
  bool greyed = false;
  EXPECT_EQ(scene.rightClickThen({{kMenu, [&](QWidget* shown) {
                                     auto* menu = static_cast<QMenu*>(shown);
                                     greyed = !actionNamed(menu, QStringLiteral("改名…"))->isEnabled() &&
                                              !actionNamed(menu, QStringLiteral("删除…"))->isEnabled() &&
                                              actionNamed(menu, QStringLiteral("只能改名或删除“6.用户赛题”里的比赛素材。"));
                                     // A click on the greyed item does nothing; Esc closes the menu.
                                     QAction* rename = actionNamed(menu, QStringLiteral("改名…"));
                                     QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rename).center());
                                     QTest::keyClick(menu, Qt::Key_Escape);
                                   }}}),
            1u);
  EXPECT_TRUE(greyed) << "改名… and 删除… are greyed, and the menu says why";
  EXPECT_TRUE(std::filesystem::exists(scene.bank / pathFromUtf8("1.基础/单音节.txt")));
  EXPECT_EQ(scene.items(), (QStringList{"1.基础-单音节", "6.用户赛题-lesson1", "6.用户赛题-lesson2"}));
  EXPECT_TRUE(scene.w->messages.records().empty());
}

// The entry on the question pane, as text.
std::string paneText(ProgramWindow& w) {
  std::string text;
  for (const ui::TextRun& run : w.model.state(Control::超级编辑框_题目1).richText) text += run.text;
  return text;
}

// A UTF-8 file chosen in the import dialog: the window says it was
// converted, and a match on it shows its entries in Chinese, not as the
// GBK reading of UTF-8 bytes ("鍖椾含" for 北京).
TEST(MaterialMenu, AUtf8MaterialImportedThroughTheDialogPlaysInReadableChinese) {
  MenuScene scene;
  QTemporaryDir downloads;
  const QString file = downloads.path() + QStringLiteral("/课文.txt");
  std::ofstream(pathFromUtf8(file.toStdString()), std::ios::binary) << kFiveWords;
  scene.w->importThroughDialog(file);
  ASSERT_TRUE(waitFor([&] { return scene.box()->currentText() == QStringLiteral("6.用户赛题-课文"); }))
      << scene.box()->currentText().toStdString();
  ASSERT_EQ(scene.w->messages.records().size(), 1u);
  EXPECT_EQ(scene.w->messages.records()[0].request.text, "已导入“课文.txt”。已从UTF-8转换为GBK。");

  // Any chord reports the keyboard in, "," (right I) starts; the entry shows after the countdown.
  QTest::keyClick(&scene.w->window, Qt::Key_A);
  QTest::keyClick(&scene.w->window, Qt::Key_Comma);
  const std::vector<std::string> texts = {"北京", "上海", "中国", "时间", "改革开放"};
  const auto showsAnEntry = [&] {
    const std::string shown = paneText(*scene.w);
    return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return shown.starts_with(t); });
  };
  EXPECT_TRUE(waitFor(showsAnEntry)) << paneText(*scene.w);
  scene.w->program.stop();
}

}  // namespace
}  // namespace qiru::app
