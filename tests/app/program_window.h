#pragma once
// The program in its real window (offscreen, shown), as main() puts it
// together, for the tests that drive the window with Qt's key and mouse
// events: the control model, the main window, the program on a question
// bank (a fresh empty one unless given), and the machines.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "app/program.h"
#include "support/headless_messages.h"
#include "ui/control_table.h"
#include "ui/qt/main_window.h"

namespace qiru::app::harness {

// Lets the window run until `ready` holds; false when it did not within a while.
inline bool waitFor(const std::function<bool()>& ready) {
  QElapsedTimer timer;
  timer.start();
  while (!ready() && timer.elapsed() < 5000) QTest::qWait(20);
  return ready();
}

// One step on a window that shows while the code that opened it waits for
// it (a menu, a dialog): the window's object name, and what to do with it.
struct ModalStep {
  QString name;
  std::function<void(QWidget*)> act;
};

// How long a step waits for its window before the rest are given up.
constexpr int kModalPatienceMs = 10000;

// Runs `open` (a click that opens a menu, say) and takes each step as its
// window shows, in order, while `open` waits in the window's event loop.
// A window that never shows is given up after a while, so that a fault
// fails rather than hangs: the steps not taken are counted, and the window
// still up is closed. Returns the number of steps taken.
inline std::size_t whileModal(const std::function<void()>& open, const std::vector<ModalStep>& steps) {
  std::size_t taken = 0;
  QElapsedTimer waited;
  waited.start();
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, &look, [&] {
    if (taken == steps.size()) return;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!top->isVisible() || top->objectName() != steps[taken].name) continue;
      waited.restart();
      steps[taken++].act(top);
      return;
    }
    if (waited.elapsed() > kModalPatienceMs) {
      if (QWidget* up = QApplication::activeModalWidget()) up->close();
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    }
  });
  look.start(20);
  open();
  return taken;
}

struct ProgramWindow {
  explicit ProgramWindow(MachineBackend machines = {}, const std::filesystem::path& bankFolder = {})
      : program(model, window, messages, AppOptions{}, bankFolder.empty() ? std::filesystem::path(emptyBank.path().toStdString()) : bankFolder,
                std::move(machines)) {}
  // The widget of that control (its object name is the control's name).
  template <typename Widget = QWidget>
  Widget* widget(ui::Control control) {
    return window.findChild<Widget*>(QString::fromUtf8(std::string(ui::controlName(control)).c_str()));
  }
  // Shows the window with the model's state drawn, as a person sees it.
  void show() {
    window.applyPendingChanges();
    window.show();
    QApplication::setActiveWindow(&window);
    settle();
  }
  void settle() {
    QCoreApplication::processEvents();
    window.applyPendingChanges();
  }

  // Opens the import dialog with the window's button, notes the folder it
  // shows, and picks `file` in it (or cancels when empty). The dialog reads
  // its folder on a thread of its own: the pick is tried again until taken,
  // and given up (cancelled) after a while, so that a fault fails, not hangs.
  QString importThroughDialog(const QString& file) {
    QString shown;
    QElapsedTimer waited;
    waited.start();
    auto* look = new QTimer(&window);
    QObject::connect(look, &QTimer::timeout, look, [&] {
      QFileDialog* dialog = nullptr;
      for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<QFileDialog*>(top); found != nullptr && found->isVisible()) dialog = found;
      }
      if (dialog == nullptr) return;
      if (shown.isEmpty()) shown = QDir(dialog->directory()).absolutePath();
      if (file.isEmpty() || waited.elapsed() > kModalPatienceMs) {
        dialog->reject();
      } else {
        // The file's whole path typed into the name box, then Open.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file);
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    look->start(20);
    QTest::mouseClick(widget<QPushButton>(ui::Control::按钮_选择), Qt::LeftButton);
    delete look;
    return shown;
  }

  QTemporaryDir emptyBank;
  ui::ControlModel model;
  ui::qt::MainWindow window{model};
  HeadlessMessages messages;
  Program program;
};

}  // namespace qiru::app::harness
