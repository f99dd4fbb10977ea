/*
 * Starts an Xvfb server on a free display number, runs the program under test on it, and drives
 * that program through short-lived xdotool processes whose DISPLAY points at the server. The
 * constructor must leave display_ non-empty before startProgram can work. startProgram stores the
 * main window's id in window_, and the key, size, click and close calls all aim at that id.
 * Standard output is gathered into output_ by output(), which waitForOutput and waitForExit call
 * so that text read once stays available. The destructor stops the program before the server.
 */
#include "tests/e2e/display_session.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace qiru::e2e {
namespace {

// Upper bound for Xvfb to write its display number after starting.
constexpr int kServerStartMs = 10000;
// Bound on one xdotool run, which includes a `search --sync` that blocks until a window appears.
constexpr int kWindowWaitMs = 20000;
// Bound on a process start, a terminate, a kill, or a screenshot.
constexpr int kToolMs = 10000;
constexpr int kPollMs = 50;
// Between the keys of a chord going down and coming up: as a hand holds it.
constexpr int kChordHoldMs = 60;

}  // namespace

// True only when both executables are found on PATH.
bool displayToolsPresent() {
  return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() &&
         !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

DisplaySession::DisplaySession() {
  // -displayfd: the server picks a free number and writes it to our pipe.
  server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                         QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                                         QStringLiteral("tcp")});
  QElapsedTimer timer;
  timer.start();
  QByteArray number;
  // Ends on a complete line, on the deadline, or when the server has exited (for example, it
  // failed to start), so the constructor never waits past kServerStartMs.
  while (!number.contains('\n') && timer.elapsed() < kServerStartMs && server_.state() != QProcess::NotRunning) {
    server_.waitForReadyRead(kPollMs);
    number += server_.readAllStandardOutput();
  }
  // For example, output "99\n" gives ":99". Without a newline, display_ stays empty and started()
  // reports false.
  if (number.contains('\n')) display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

DisplaySession::~DisplaySession() {
  // The program is stopped first, while its display still exists. Each process gets SIGTERM, then
  // a kill if it has not ended within kToolMs.
  for (QProcess* process : {&program_, &server_}) {
    if (process->state() == QProcess::NotRunning) continue;
    process->terminate();
    if (!process->waitForFinished(kToolMs)) {
      process->kill();
      process->waitForFinished(kToolMs);
    }
  }
}

bool DisplaySession::startProgram(const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Drops inherited platform choices so that Qt connects to our Xvfb through DISPLAY rather than
  // to a Wayland session or another forced platform.
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("DISPLAY"), display_);
  // Home, runtime, config and data all point into the temporary folder, so settings and files the
  // program writes never reach the user's own.
  environment.insert(QStringLiteral("HOME"), home_.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home_.path() + QStringLiteral("/data"));
  program_.setProcessEnvironment(environment);
  program_.setProcessChannelMode(QProcess::SeparateChannels);
  program_.start(QStringLiteral(QIRU_PK_PATH), arguments);
  if (!program_.waitForStarted(kToolMs)) return false;
  QString found;
  // With --sync, xdotool blocks until a visible window of that name exists. The wait is bounded
  // only by kWindowWaitMs inside xdotool().
  if (!xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                QStringLiteral("--name"), QStringLiteral("双机PK")},
               &found)) {
    return false;
  }
  // xdotool prints one window id per line; when several match, the first is taken.
  window_ = found.split('\n', Qt::SkipEmptyParts).value(0);
  // No window manager runs: the keyboard goes to the window we give it to.
  return !window_.isEmpty() && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_});
}

bool DisplaySession::xdotool(const QStringList& arguments, QString* out) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display_);
  tool.setProcessEnvironment(environment);
  tool.start(QStringLiteral("xdotool"), arguments);
  // Success needs both an end within kWindowWaitMs and exit code 0. A search that matches nothing
  // exits non-zero.
  const bool done = tool.waitForFinished(kWindowWaitMs) && tool.exitCode() == 0;
  // Output is read even on failure, so `out` is always overwritten.
  if (out != nullptr) *out = QString::fromUtf8(tool.readAllStandardOutput());
  return done;
}

void DisplaySession::tapKey(const QString& key) { strikeChord({key}); }

void DisplaySession::strikeChord(const QStringList& keys) {
  QStringList down{QStringLiteral("keydown")};
  QStringList up{QStringLiteral("keyup")};
  down += keys;
  up += keys;
  xdotool(down);
  // Holds the keys down together for the chord time before releasing them in the same order.
  QThread::msleep(kChordHoldMs);
  xdotool(up);
}

QString DisplaySession::awaitWindow(const QString& title, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  QString found;
  // Each search here has no --sync and returns at once, so the loop retries every kPollMs until a
  // match or the deadline.
  while (found.trimmed().isEmpty() && timer.elapsed() < timeoutMs) {
    xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
             QStringLiteral("^") + title + QStringLiteral("$")},
            &found);
    if (found.trimmed().isEmpty()) QThread::msleep(kPollMs);
  }
  // Empty when nothing matched in time.
  return found.split('\n', Qt::SkipEmptyParts).value(0);
}

bool DisplaySession::focusWindow(const QString& title, int timeoutMs) {
  const QString window = awaitWindow(title, timeoutMs);
  return !window.isEmpty() && xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
}

void DisplaySession::typeText(const QString& text) {
  xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

QSize DisplaySession::windowSize() {
  QString shape;
  xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window_}, &shape);
  QSize size;
  for (const QString& line : shape.split('\n', Qt::SkipEmptyParts)) {
    // --shell prints lines such as "WIDTH=800". mid(6) skips "WIDTH=", giving 800. If the call
    // fails, the QSize stays invalid at -1 by -1.
    if (line.startsWith(QStringLiteral("WIDTH="))) size.setWidth(line.mid(6).toInt());
    if (line.startsWith(QStringLiteral("HEIGHT="))) size.setHeight(line.mid(7).toInt());
  }
  return size;
}

void DisplaySession::click(const QPoint& at, int button) {
  // Coordinates are relative to window_, so callers pass points inside the main window.
  xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window_, QString::number(at.x()),
           QString::number(at.y()), QStringLiteral("click"), QString::number(button)});
}

bool DisplaySession::answerBox(const QString& caption, const QString& key, int timeoutMs) {
  const QString box = awaitWindow(caption, timeoutMs);
  if (box.isEmpty()) return false;
  // The comma operator runs tapKey only when focusing succeeded. `answered` therefore reflects
  // only whether the box took focus, not whether the key did anything.
  const bool answered = xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box}) && (tapKey(key), true);
  // The main window has the keyboard again, as a window manager would give it.
  xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_});
  return answered;
}

bool DisplaySession::requestClose() {
  // Opens a separate X connection to the same display so it can send a raw client message, which
  // xdotool does not do here.
  xcb_connection_t* connection = xcb_connect(display_.toLatin1().constData(), nullptr);
  const auto atom = [connection](const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A missing reply yields XCB_ATOM_NONE instead of dereferencing null. Freeing a null reply is
    // harmless.
    const xcb_atom_t found = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(reply);
    return found;
  };
  bool sent = false;
  if (xcb_connection_has_error(connection) == 0 && !window_.isEmpty()) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // window_ holds the decimal id printed by xdotool. toUInt parses it, and an unparsable id
    // gives 0.
    message.window = window_.toUInt();
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Checked: the server has taken the message before the connection goes.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char*>(&message));
    xcb_generic_error_t* error = xcb_request_check(connection, cookie);
    // Sent only when the server reported no error for the checked request.
    sent = error == nullptr;
    std::free(error);
  }
  // Runs even when connecting failed, since xcb hands back a connection object to release either
  // way.
  xcb_disconnect(connection);
  return sent;
}

bool DisplaySession::waitForExit(int timeoutMs) {
  // A program that has already ended counts as ended without waiting.
  const bool ended = program_.state() == QProcess::NotRunning || program_.waitForFinished(timeoutMs);
  // Drains what is left of standard output so that output() after the exit holds everything
  // printed.
  output();
  return ended;
}

QString DisplaySession::output() {
  output_ += QString::fromUtf8(program_.readAllStandardOutput());
  return output_;
}

bool DisplaySession::waitForOutput(const QString& text, int times, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  // Counts non-overlapping occurrences across all output so far. With times 2, the text must have
  // been printed twice in total.
  while (output().count(text) < times) {
    // Fails early once the program has ended, since no more output can come.
    if (timer.elapsed() >= timeoutMs || program_.state() == QProcess::NotRunning) return false;
    program_.waitForReadyRead(kPollMs);
  }
  return true;
}

void DisplaySession::saveScreen(const QString& file) {
  QProcess grab;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display_);
  grab.setProcessEnvironment(environment);
  // ImageMagick's import grabs the root window of our display, which is the whole virtual screen.
  grab.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
  grab.waitForFinished(kToolMs);
}

}  // namespace qiru::e2e
