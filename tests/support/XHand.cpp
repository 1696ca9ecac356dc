/*
 * Drives a window on the X display by running xdotool, and reads its pixels with ImageMagick's
 * import. `find` turns a process id into a window id, which the pointer moves and the size and
 * pixel queries then name. Taps, long presses and drags all end in `dragAndHold`, which builds one
 * xdotool command line for the whole gesture, while `press`, `moveTo` and `release` are separate
 * runs between which the button stays down on the X server.
 */
#include "support/XHand.h"

#include "support/Wait.h"

#include <QProcess>
#include <QStandardPaths>

namespace testing_support {

namespace {

// xdotool's sleep takes seconds: 60 ms becomes "0.060", and a negative time becomes "0.000".
QString seconds(int milliseconds) {
    return QString::number(std::max(milliseconds, 0) / 1000.0, 'f', 3);
}

} // namespace

// An empty result means success without output; none means a failed start, a timeout, a crash or a
// nonzero exit code.
std::optional<QByteArray> xdotool(const QStringList& arguments, int milliseconds) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(milliseconds)) {
        process.kill();
        // Waits for the killed process to end, so that none is still running when `process` is
        // destroyed.
        process.waitForFinished();
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput().trimmed();
}

QString XHand::unavailable() {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("no X display (DISPLAY unset)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        return QStringLiteral("ImageMagick's import is not installed");
    return {};
}

std::optional<XHand> XHand::find(qint64 processId, int milliseconds) {
    QString window;
    waitUntil(
        [&] {
            // A search that fails counts as not found yet, so the wait goes on. When several
            // windows match, the first one listed is taken.
            const auto found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(processId)});
            if (found && !found->isEmpty())
                window = QString::fromLatin1(found->split('\n').first());
            return !window.isEmpty();
        },
        milliseconds);
    if (window.isEmpty()) return std::nullopt;
    return XHand(window);
}

// Reads lines such as "WIDTH=375". A failed query gives an invalid size, as QSize starts at -1 by
// -1.
QSize XHand::size() const {
    const auto shell =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window});
    if (!shell) return {};
    QSize size;
    for (const QByteArray& line : shell->split('\n')) {
        if (line.startsWith("WIDTH=")) size.setWidth(line.mid(6).toInt());
        if (line.startsWith("HEIGHT=")) size.setHeight(line.mid(7).toInt());
    }
    return size;
}

bool XHand::run(QStringList arguments) const {
    // The limit covers the sleeps inside a gesture too, so path, duration and hold together must
    // stay well below 60 s.
    return xdotool(arguments, 60000).has_value();
}

bool XHand::press(QPoint point) const {
    return run({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                QString::number(point.x()), QString::number(point.y()), QStringLiteral("mousedown"),
                QStringLiteral("1")});
}

bool XHand::moveTo(QPoint point) const {
    return run({QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                QString::number(point.x()), QString::number(point.y())});
}

bool XHand::release() const {
    // No position is given: the button lifts wherever the pointer was last moved.
    return run({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool XHand::tap(QPoint point) const {
    // A single point makes no legs, so this is down, 60 ms of rest, then up.
    return dragAndHold({point}, 0, 60);
}

bool XHand::longPress(QPoint point, int holdMs) const {
    return dragAndHold({point}, 0, holdMs);
}

bool XHand::drag(const QList<QPoint>& path, int durationMs, int steps) const {
    return dragAndHold(path, durationMs, 0, steps);
}

bool XHand::dragAndHold(const QList<QPoint>& path, int durationMs, int holdMs, int steps) const {
    if (path.isEmpty()) return false;
    auto moveArgs = [this](QPointF point) {
        return QStringList{QStringLiteral("mousemove"), QStringLiteral("--window"), m_window,
                           QString::number(qRound(point.x())), QString::number(qRound(point.y()))};
    };
    QStringList arguments = moveArgs(path.first());
    arguments << QStringLiteral("mousedown") << QStringLiteral("1");
    // Three points with 12 steps make 24 moves; over 480 ms each waits 20 ms. The division drops
    // the remainder, so 500 ms also gives 20, and a duration shorter than the number of moves
    // gives no pause at all.
    const int moves = std::max(1, steps) * (int(path.size()) - 1);
    const QString pause = seconds(moves > 0 ? durationMs / moves : 0);
    for (int leg = 1; leg < path.size(); ++leg) {
        const QPointF from = path[leg - 1];
        const QPointF to = path[leg];
        for (int step = 1; step <= std::max(1, steps); ++step) {
            arguments << QStringLiteral("sleep") << pause;
            // Each point is computed from the leg's start and rounded only in `moveArgs`, so
            // rounding errors don't add up and the last step lands on `to`.
            arguments << moveArgs(from + (to - from) * step / std::max(1, steps));
        }
    }
    if (holdMs > 0) arguments << QStringLiteral("sleep") << seconds(holdMs);
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    return run(arguments);
}

QImage XHand::grab() const {
    QProcess process;
    process.start(QStringLiteral("import"),
                  {QStringLiteral("-window"), m_window, QStringLiteral("png:-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // Bytes that are no PNG give a null image, which stays null through the conversion. The fixed
    // format lets tests compare pixels alike.
    return QImage::fromData(process.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace testing_support
