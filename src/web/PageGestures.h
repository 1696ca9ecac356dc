#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>

class MyDIYHeader;
class PWKWebView;
class QVariantAnimation;
class QWidget;

namespace ui {
class GestureArbiter;
}

/// The finger on a container's top window: a rightward swipe goes back in its history or,
/// with none, drags a stacked window closed; a leftward one goes forward; a pull at the top
/// of the page reloads it. While a gesture runs, a snapshot of the page follows the finger:
/// the web view itself is never resized or reparented for it.
class PageGestures : public QObject {
    Q_OBJECT
public:
    /// A drag faster than this (points a second) to the right closes the window at any length.
    static constexpr double kCloseSpeed = 60;

    enum class Mode { None, Close, Back, Forward, Pull };

    /// `canRefresh`: the page may be pulled down to reload (`is_Refresh`).
    PageGestures(PWKWebView* container, bool canRefresh);
    ~PageGestures() override;

    /// The pull-to-refresh header; made with the first pull.
    MyDIYHeader* header() const { return m_header; }
    Mode mode() const { return m_mode; }
    /// A pull let go past the header: its page reloads under the header.
    bool isRefreshing() const { return m_refreshing; }
    void setCanRefresh(bool on) { m_canRefresh = on; }

    // The pan of the top window, as the window's gesture arbiter tells it.
    void panBegan(QWidget* widget, QPointF translation);
    void panMoved(QWidget* widget, QPointF translation);
    void panEnded(QWidget* widget, QPointF translation, QPointF velocity, bool cancelled);

private:
    class Pane;

    void attach(ui::GestureArbiter* arbiter);
    bool isTop(QWidget* widget) const;
    Mode modeFor(QPointF translation) const;
    void follow(QPointF translation);
    void animateTo(QPointF offset, int milliseconds, std::function<void()> done);
    void finish();
    void endRefreshing();

    PWKWebView* m_container;
    bool m_canRefresh;
    Mode m_mode = Mode::None;
    Pane* m_pane = nullptr;
    MyDIYHeader* m_header = nullptr;
    QPointer<QWidget> m_moved;
    QPointer<QVariantAnimation> m_animation;
    bool m_refreshing = false;
};
