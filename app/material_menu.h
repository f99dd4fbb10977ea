#pragma once
// The menu of the material box: a right click on the box or on 导入… offers
// 导入…, and for a material in 6.用户赛题 改名… and 删除…; for any other
// material it says why those two are not offered. The box sits on the
// option tab, which is disabled while a match runs, and so is its menu.

#include <QObject>
#include <optional>
#include <string>

class QPoint;
class QWidget;

namespace qiru::app {

class Program;

inline constexpr const char* kMaterialMenuName = "materialMenu";
inline constexpr const char* kRenameDialogName = "renameMaterialDialog";

class MaterialMenu final : public QObject {
 public:
  MaterialMenu(Program& program, QWidget& window);

 private:
  void popUp(QWidget& from, const QPoint& at);
  std::optional<std::string> askNewName();

  Program& program_;
  QWidget& window_;
};

}  // namespace qiru::app
