/*
 * Adds a right-click menu to two widgets of the window, found by object name, offering import,
 * rename and delete, and hands the chosen action to Program. The menu is built anew on each
 * request. Rename and delete are enabled only when the bank reports the selected item as user
 * material. Renaming first asks for the new name in a dialog.
 */
#include "app/material_menu.h"

#include <QInputDialog>
#include <QMenu>
#include <QWidget>

#include "app/program.h"
#include "materials/bank_edits.h"
#include "materials/utf8_path.h"

namespace qiru::app {
namespace {

QString fromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// Parented to the window, so Qt deletes it with the window.
MaterialMenu::MaterialMenu(Program& program, QWidget& window) : QObject(&window), program_(program), window_(window) {
  for (const char* name : {"组合框_素材", "按钮_选择"}) {
    QWidget* widget = window_.findChild<QWidget*>(QString::fromUtf8(name));
    // A widget that is not found simply gets no menu.
    if (widget == nullptr) continue;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget](const QPoint& at) { popUp(*widget, at); });
    widget->setToolTip(QStringLiteral("右键点击：导入、改名或删除比赛素材"));
  }
}

void MaterialMenu::popUp(QWidget& from, const QPoint& at) {
  QMenu menu(&window_);
  menu.setObjectName(QString::fromLatin1(kMaterialMenuName));
  QAction* importing = menu.addAction(QStringLiteral("导入…"));
  menu.addSeparator();
  QAction* renaming = menu.addAction(QStringLiteral("改名…"));
  QAction* removing = menu.addAction(QStringLiteral("删除…"));
  // Decided on each pop-up, so it follows the box's current selection.
  const bool editable = program_.bank().isUserMaterial(program_.selectedItemValue());
  renaming->setEnabled(editable);
  removing->setEnabled(editable);
  if (!editable) menu.addAction(fromUtf8(kOnlyUserMaterials))->setEnabled(false);
  // exec blocks until the menu closes; dismissing it returns null, which matches none of the
  // actions.
  QAction* chosen = menu.exec(from.mapToGlobal(at));
  if (chosen == importing) {
    program_.chooseAndImport();
  } else if (chosen == renaming) {
    if (const std::optional<std::string> name = askNewName()) program_.renameSelectedMaterial(*name);
  } else if (chosen == removing) {
    program_.deleteSelectedMaterial();
  }
}

std::optional<std::string> MaterialMenu::askNewName() {
  const std::int32_t itemValue = program_.selectedItemValue();
  // Item values count from 1: value 3 reads materials()[2].
  const BankMaterial& material = program_.bank().materials()[static_cast<std::size_t>(itemValue - 1)];
  QInputDialog dialog(&window_);
  dialog.setObjectName(QString::fromLatin1(kRenameDialogName));
  dialog.setWindowTitle(QStringLiteral("比赛素材改名"));
  dialog.setLabelText(QStringLiteral("“%1”的新名字（不用写.txt）：").arg(fromUtf8(material.displayName)));
  // Offers the file's stem, so "a.txt" is offered as "a".
  dialog.setTextValue(fromUtf8(utf8Of(material.path.stem())));
  dialog.setOkButtonText(QStringLiteral("改名"));
  dialog.setCancelButtonText(QStringLiteral("取消"));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

}  // namespace qiru::app
