#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

namespace testing_support {

/// A person's hand on the running app's window on the X display: the pointer moves, presses
/// and lifts through xdotool, at a hand's pace, and the window's pixels are read back from the
/// X server. Points are in the window's own coordinates (the device's points). The display has
/// one pointer: a test program that uses this is marked HAND (tests/CMakeLists.txt), so that
/// one such test runs at a time.
class XHand {
public:
    /// Why the display cannot be driven (no DISPLAY, xdotool or ImageMagick's import); empty
    /// when it can. Tests skip with this text.
    static QString unavailable();

    /// Waits for the visible window of process `processId`; none when it never showed.
    static std::optional<XHand> find(qint64 processId, int milliseconds = 30000);

    QString windowId() const { return m_window; }
    /// The window's size on the display.
    QSize size() const;

    /// A quick tap.
    bool tap(QPoint point) const;
    /// Down at `point`, resting there `holdMs`, then up.
    bool longPress(QPoint point, int holdMs = 1300) const;
    /// Down at the first point, through the others in `durationMs` (moves spread evenly,
    /// `steps` of them between two points), up at the last. A flick is a short, quick drag;
    /// a slow drag has a long duration.
    bool drag(const QList<QPoint>& path, int durationMs, int steps = 12) const;
    /// As `drag`, but the finger rests at the last point `holdMs` before it lifts, so that it
    /// leaves no speed behind.
    bool dragAndHold(const QList<QPoint>& path, int durationMs, int holdMs, int steps = 12) const;

    /// Only the finger's parts, for tests that look between them.
    bool press(QPoint point) const;
    bool moveTo(QPoint point) const;
    bool release() const;

    /// The window's pixels as the X server shows them; a null image when they cannot be read.
    QImage grab() const;

private:
    explicit XHand(QString window) : m_window(std::move(window)) {}
    bool run(QStringList arguments) const;

    QString m_window;
};

/// xdotool's output for `arguments`, or none when it failed.
std::optional<QByteArray> xdotool(const QStringList& arguments, int milliseconds = 20000);

} // namespace testing_support
