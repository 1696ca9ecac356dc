/*
 * Turns the pans that the window's gesture arbiter reports into one gesture at a time on a
 * container's top window. panBegan fixes the mode, grabs a snapshot of the page into a pane and
 * places it where the window lies; panMoved shifts the snapshot through follow; panEnded decides
 * whether the gesture takes effect, and animateTo slides the snapshot to its resting place. finish
 * then hides the pane and clears the mode, which lets the next pan in. A pull that reloads is the
 * exception: its mode and pane stay until endRefreshing has been told that the load is over.
 */
#include "web/PageGestures.h"

#include "base/Settings.h"
#include "platform/WebView.h"
#include "ui/GestureArbiter.h"
#include "ui/PhoneWindow.h"
#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"
#include "web/RefreshHeader.h"
#include "web/WebWindowStack.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>
#include <QWidget>
#include <cmath>

/// Paints the snapshot of the page at its offset; what it leaves uncovered shows the window
/// below for a close, a plain backdrop for a history swipe, and the header for a pull.
class PageGestures::Pane : public QWidget {
public:
    explicit Pane(QWidget* parent) : QWidget(parent) {
        // The pane covers the web view during the gesture, so it must let mouse events through to
        // what lies beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QPixmap snapshot;
    QPointF offset;
    // False leaves the uncovered part unpainted, so that the window below is seen through it.
    bool backdrop = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (backdrop) painter.fillRect(rect(), QColor(0xf2, 0xf2, 0xf2));
        const QRectF page(offset, QSizeF(size()));
        // Only a page moved to the right gets the shadow; forward swipes and pulls keep x at or
        // below zero. With the page at x = 100, the shadow runs from 92, fully clear, to 100, at
        // its darkest.
        if (offset.x() > 0) {
            // The edge of the page casts a short shadow on what it uncovers.
            QLinearGradient shadow(page.left() - 8, 0, page.left(), 0);
            shadow.setColorAt(0, QColor(0, 0, 0, 0));
            shadow.setColorAt(1, QColor(0, 0, 0, 60));
            painter.fillRect(QRectF(page.left() - 8, 0, 8, height()), shadow);
        }
        painter.drawPixmap(page.topLeft(), snapshot);
    }
};

// The arbiter may not exist yet when the container makes its gestures. In that case attach waits
// for the window's signal, once, so the pan signals are not connected twice. Without a current
// window no pan is ever connected.
PageGestures::PageGestures(PWKWebView* container, bool canRefresh)
    : QObject(container), m_container(container), m_canRefresh(canRefresh) {
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    if (ui::GestureArbiter* arbiter = window->gestureArbiter())
        attach(arbiter);
    else
        connect(window, &ui::PhoneWindow::gestureArbiterReady, this, &PageGestures::attach,
                Qt::SingleShotConnection);
}

PageGestures::~PageGestures() {
    // The animation's callbacks use this object and its pane. Stopping it midway does not emit
    // finished, so no closing step runs during destruction.
    if (m_animation) m_animation->stop();
}

void PageGestures::attach(ui::GestureArbiter* arbiter) {
    connect(arbiter, &ui::GestureArbiter::panBegan, this, &PageGestures::panBegan);
    connect(arbiter, &ui::GestureArbiter::panMoved, this, &PageGestures::panMoved);
    connect(arbiter, &ui::GestureArbiter::panEnded, this, &PageGestures::panEnded);
}

// The arbiter serves the whole window, so pans on other widgets arrive here too and have to be
// told apart by the top web view's widget.
bool PageGestures::isTop(QWidget* widget) const {
    platform::WebView* top = m_container->windowStack().top();
    return top && widget && top->widget() == widget;
}

// Which gesture a pan starts, from its first way past the slop.
PageGestures::Mode PageGestures::modeFor(QPointF t) const {
    WebWindowStack& windows = m_container->windowStack();
    platform::WebView* top = windows.top();
    if (!top || windows.isSliding() || m_refreshing) return Mode::None;
    // The larger part of the movement decides the axis, and a tie counts as vertical: (12, 5) is a
    // swipe, (8, 8) a pull if the page allows one.
    if (std::abs(t.x()) > std::abs(t.y())) {
        ChromeFlags* flags = ChromeFlags::current();
        if (!flags || flags->swipeMode() != 1) return Mode::None;
        // History comes before closing: a stacked window is dragged closed only when its page has
        // nothing to go back to, and the window at tag 0 is never closed this way.
        if (t.x() > 0 && top->canGoBack()) return Mode::Back;
        if (t.x() < 0 && top->canGoForward()) return Mode::Forward;
        if (t.x() >= 0 && !top->canGoBack() && windows.topTag() > 0) return Mode::Close;
        return Mode::None;
    }
    // A pull needs the page scrolled to its very top; otherwise the same drag is ordinary
    // scrolling.
    if (t.y() > 0 && m_canRefresh && top->scrollPosition().y() <= 0) return Mode::Pull;
    return Mode::None;
}

void PageGestures::panBegan(QWidget* widget, QPointF translation) {
    // A running animation still owns the pane, so a new pan is ignored until it has ended. The
    // mode chosen below holds for the whole drag, even if the finger changes direction.
    if (m_mode != Mode::None || !isTop(widget) || m_animation) return;
    m_mode = modeFor(translation);
    if (m_mode == Mode::None) return;
    if (!m_pane) m_pane = new Pane(m_container);
    // The snapshot has to be taken before the widget is moved aside for a close.
    m_pane->snapshot = widget->grab();
    m_pane->backdrop = m_mode != Mode::Close;
    m_pane->offset = {};
    // The snapshot lies where the window does: inside the side insets of a turned notched
    // screen, not on the container's edges.
    const QRect place = m_container->windowStack().windowPlace();
    m_pane->setGeometry(place);
    m_pane->show();
    m_pane->raise();
    if (m_mode == Mode::Close) {
        // The window below shows through while the snapshot is drawn out: the top window steps
        // aside, keeping its size and parent.
        m_moved = widget;
        widget->move(place.topLeft() + QPoint(m_container->width(), 0));
    }
    if (m_mode == Mode::Pull) {
        if (!m_header) m_header = new MyDIYHeader(m_container);
        // The header starts just above the container's top edge, out of sight, and follow brings
        // it down with the finger.
        m_header->setGeometry(0, -MyDIYHeader::kHeight, m_container->width(), MyDIYHeader::kHeight);
        m_header->setState(MyDIYHeader::State::Idle);
        m_header->show();
        m_header->raise();
    }
    // The pan has already travelled past the slop when it is reported, so the snapshot catches up
    // at once.
    follow(translation);
}

void PageGestures::panMoved(QWidget* widget, QPointF translation) {
    if (m_mode == Mode::None || m_animation || !isTop(widget)) return;
    follow(translation);
}

// Clamps the finger's way to the direction of the mode, so that dragging back past the start
// leaves the page at rest. A back swipe at (-20, 5) gives an offset of (0, 0), one at (60, 5)
// gives (60, 0).
void PageGestures::follow(QPointF t) {
    QPointF offset;
    switch (m_mode) {
    case Mode::Close:
    case Mode::Back:
        offset = {std::max(0.0, t.x()), 0};
        break;
    case Mode::Forward:
        offset = {std::min(0.0, t.x()), 0};
        break;
    case Mode::Pull:
        offset = {0, std::max(0.0, t.y())};
        // The header turns to Pulling only once it is drawn out beyond its full height, and back
        // to Idle if the finger returns. During a reload its state is left alone.
        if (m_header && !m_refreshing)
            m_header->setState(offset.y() > MyDIYHeader::kHeight ? MyDIYHeader::State::Pulling
                                                                 : MyDIYHeader::State::Idle);
        break;
    case Mode::None:
        return;
    }
    m_pane->offset = offset;
    m_pane->update();
    // At an offset equal to the header's height its top sits at 0, so it is just fully visible.
    if (m_header && m_mode == Mode::Pull) m_header->move(0, int(offset.y()) - MyDIYHeader::kHeight);
}

void PageGestures::panEnded(QWidget* widget, QPointF translation, QPointF velocity,
                            bool cancelled) {
    Q_UNUSED(widget)
    if (m_mode == Mode::None || m_animation) return;
    // Takes in the last bit of movement first, since the decisions below read the pane's clamped
    // offset and not the raw translation.
    follow(translation);
    const double width = m_container->width();
    const QPointF at = m_pane->offset;
    switch (m_mode) {
    case Mode::Close: {
        // A cancelled touch puts the window back where it was.
        const bool close =
            !cancelled && (velocity.x() > kCloseSpeed || at.x() + width / 2 >= width);
        if (!close) {
            animateTo({0, 0}, 100, [this] { finish(); });
            return;
        }
        const bool refresh = settings::integer(QStringLiteral("isCloseNewWindowRefresh")) != 0;
        // finish moves m_moved back into place; clearing it here keeps the closed window out of
        // that, while a close that is given up still gets its window back.
        m_moved = nullptr;
        m_container->windowStack().closeSwipedWindow(refresh);
        m_pane->backdrop = false;
        animateTo({width, 0}, 150, [this] { finish(); });
        return;
    }
    case Mode::Back:
    case Mode::Forward: {
        const double way = std::abs(at.x());
        const double speed = m_mode == Mode::Back ? velocity.x() : -velocity.x();
        // A history swipe counts from half the width or from more than 300 points a second, five
        // times the speed for a close. At a width of 400, a slow drag of 200 goes through and one
        // of 199 slides back.
        const bool go = !cancelled && (speed > kCloseSpeed * 5 || way >= width / 2);
        if (!go) {
            animateTo({0, 0}, 100, [this] { finish(); });
            return;
        }
        // The navigation starts before the slide, so the page is already on its way while the
        // snapshot still covers it.
        platform::WebView* top = m_container->windowStack().top();
        if (m_mode == Mode::Back)
            top->goBack();
        else
            top->goForward();
        animateTo({m_mode == Mode::Back ? width : -width, 0}, 150, [this] { finish(); });
        return;
    }
    case Mode::Pull: {
        if (cancelled || !m_header || m_header->state() != MyDIYHeader::State::Pulling) {
            animateTo({0, 0}, 150, [this] { finish(); });
            return;
        }
        m_refreshing = true;
        m_header->setState(MyDIYHeader::State::Refreshing);
        // No closing step is given: the snapshot rests one header height down, and the mode stays
        // Pull until endRefreshing.
        animateTo({0, double(MyDIYHeader::kHeight)}, 150, {});
        platform::WebView* top = m_container->windowStack().top();
        // The header stays until the reload has ended, one way or the other.
        connect(top, &platform::WebView::loadFinished, this, &PageGestures::endRefreshing,
                Qt::SingleShotConnection);
        connect(top, &platform::WebView::loadFailed, this, &PageGestures::endRefreshing,
                Qt::SingleShotConnection);
        // Called after both connections are made, so that even an immediate end of the load
        // reaches endRefreshing.
        m_container->reload();
        return;
    }
    case Mode::None:
        return;
    }
}

void PageGestures::endRefreshing() {
    if (!m_refreshing) return;
    m_refreshing = false;
    // Only one of the two single-shot connections has fired; the other would otherwise remain and
    // answer a later load.
    if (platform::WebView* top = m_container->windowStack().top()) top->disconnect(this);
    auto settle = [this] {
        animateTo({0, 0}, 150, [this] {
            if (m_header) m_header->setState(MyDIYHeader::State::Idle);
            finish();
        });
    };
    // A load may end while the snapshot is still moving to its resting place. Settling then waits
    // for that animation, and the queued call lets it finish its own signal before the next one is
    // started.
    if (m_animation) {
        connect(m_animation, &QVariantAnimation::finished, this, settle, Qt::QueuedConnection);
    } else {
        settle();
    }
}

// Starts from wherever the pane is now, so a released drag continues without a jump. While it
// runs, m_animation holds off new pans; the pointer clears itself when the stopped animation is
// deleted.
void PageGestures::animateTo(QPointF offset, int milliseconds, std::function<void()> done) {
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(m_pane->offset);
    animation->setEndValue(offset);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_pane->offset = value.toPointF();
        m_pane->update();
        if (m_header && m_mode == Mode::Pull)
            m_header->move(0, int(m_pane->offset.y()) - MyDIYHeader::kHeight);
    });
    // Calling an empty std::function throws, so it is not connected.
    if (done) connect(animation, &QVariantAnimation::finished, this, std::move(done));
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The gesture is over: the page is itself again.
void PageGestures::finish() {
    // The place is asked for again, as it may have changed since the gesture began.
    if (m_moved) m_moved->move(m_container->windowStack().windowPlace().topLeft());
    m_moved = nullptr;
    if (m_pane) {
        m_pane->hide();
        // Lets go of the page-sized image, which is not needed between gestures.
        m_pane->snapshot = QPixmap();
    }
    if (m_header) m_header->hide();
    m_mode = Mode::None;
}
