/*
 * Keeps a pile of child screens and slides between two of them, with a shade widget drawn in
 * between. Pushes and pops change the list at once, then hand both screens to one shared move,
 * which stores its closing work in a closure. That closure runs once, either when the animation
 * ends or when a later call cuts it short, so each change of the list settles the running move
 * first. Appearance calls go to the screens only while the stack itself is on screen.
 */
#include "ui/NavigationStack.h"

#include "ui/Motion.h"

#include <QLinearGradient>
#include <QPainter>

namespace ui {

namespace {
// How far the lower screen drifts left while covered, as a share of the width.
constexpr qreal parallax = 0.3;
constexpr int dimAlpha = 26;
constexpr int shadowWidth = 10;
} // namespace

/// Drawn between the lower and the upper screen while they move: the dimming of the lower one
/// and the soft shadow along the upper one's left edge. It also holds back taps meanwhile.
class StackShade : public QWidget {
public:
    explicit StackShade(QWidget* parent) : QWidget(parent) { hide(); }

    // `covered` runs from 0 to 1 and scales both alphas: at 0.5 the dimming is 13 and the shadow's
    // dark end is 20. `edge` is the x of the upper screen's left side.
    void set(qreal covered, int edge) {
        m_covered = covered;
        m_edge = edge;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(QRect(0, 0, m_edge, height()), QColor(0, 0, 0, qRound(dimAlpha * m_covered)));
        QLinearGradient shadow(m_edge - shadowWidth, 0, m_edge, 0);
        shadow.setColorAt(0, QColor(0, 0, 0, 0));
        shadow.setColorAt(1, QColor(0, 0, 0, qRound(40 * m_covered)));
        p.fillRect(QRect(m_edge - shadowWidth, 0, shadowWidth, height()), shadow);
    }

private:
    qreal m_covered = 0;
    int m_edge = 0;
};

NavigationStack::NavigationStack(QWidget* parent) : Screen(parent), m_shade(new StackShade(this)) {}

NavigationStack::~NavigationStack() = default;

Screen* NavigationStack::top() const {
    // The entries are guarded pointers, so a screen deleted elsewhere leaves a null here, which is
    // passed over.
    for (auto it = m_screens.crbegin(); it != m_screens.crend(); ++it) {
        if (*it) return *it;
    }
    return nullptr;
}

Screen* NavigationStack::root() const {
    for (const auto& screen : m_screens) {
        if (screen) return screen;
    }
    return nullptr;
}

QList<Screen*> NavigationStack::screens() const {
    QList<Screen*> list;
    for (const auto& screen : m_screens) {
        if (screen) list.append(screen);
    }
    return list;
}

bool NavigationStack::isOnScreen() const {
    return m_appearance == Appearance::Appeared || m_appearance == Appearance::Appearing;
}

void NavigationStack::addOverlay(QWidget* widget) {
    if (!widget) return;
    // Reparenting hides a widget in Qt, hence the explicit show below.
    widget->setParent(this);
    m_overlays.append(widget);
    widget->show();
    raiseOverlays();
}

// Raising in list order leaves the overlay added last on top.
void NavigationStack::raiseOverlays() {
    for (const auto& overlay : m_overlays) {
        if (overlay) overlay->raise();
    }
}

void NavigationStack::setRoot(Screen* root) {
    if (!root) return;
    finishMove();
    Screen* old = top();
    QList<Screen*> leaving = screens();
    // `root` may already be on the stack; without this it would be deleted below along with the
    // others.
    leaving.removeAll(root);
    root->setParent(this);
    root->m_stack = this;
    root->setGeometry(rect());
    m_screens = {root};
    // When `root` is already the top screen nothing appears or disappears, so no appearance calls
    // are sent.
    const bool visible = isOnScreen() && old != root;
    if (visible) {
        if (old) old->beginAppearance(false, false);
        root->beginAppearance(true, false);
    }
    root->show();
    raiseOverlays();
    if (visible) {
        if (old) old->endAppearance();
        root->endAppearance();
    }
    for (Screen* screen : leaving) {
        screen->m_stack = nullptr;
        screen->hide();
        // Deletion waits for the event loop, so a leaving screen may itself have started this
        // call.
        screen->deleteLater();
    }
    Q_EMIT topChanged(root);
}

void NavigationStack::push(Screen* screen, bool animated) {
    if (!screen) return;
    if (screens().contains(screen)) {
        qWarning("ui::NavigationStack: the screen is already on the stack");
        return;
    }
    finishMove();
    Screen* from = top();
    // An empty stack has nothing to slide over, so the first screen becomes the root without
    // animation.
    if (!from) {
        setRoot(screen);
        return;
    }
    screen->setParent(this);
    screen->m_stack = this;
    m_screens.append(screen);
    move(from, screen, true, animated, {});
}

bool NavigationStack::pop(bool animated) {
    finishMove();
    const QList<Screen*> list = screens();
    if (list.size() < 2) return false;
    return popTo(list.at(list.size() - 2), animated);
}

bool NavigationStack::popToRoot(bool animated) {
    finishMove();
    return popTo(root(), animated);
}

bool NavigationStack::popTo(Screen* screen, bool animated) {
    finishMove();
    QList<Screen*> list = screens();
    // A null or unknown screen gives -1, which also covers a pop to the root of an empty stack.
    const qsizetype index = list.indexOf(screen);
    if (index < 0 || index == list.size() - 1) return false;
    Screen* from = list.last();
    // With A, B, C, D and a pop to B, the index is 1 and C and D leave. Only D is seen sliding
    // out; C stays hidden and is deleted with it.
    const QList<Screen*> leaving = list.mid(index + 1);
    m_screens.resize(index + 1);
    for (Screen* s : leaving)
        s->m_stack = nullptr;
    move(from, screen, false, animated, leaving);
    return true;
}

// The one move of the stack. Forward: `to` slides in from the right over `from`. Back: `from`
// slides out to the right and uncovers `to`. The leaving screens are deleted at the end.
void NavigationStack::move(Screen* from, Screen* to, bool forward, bool animated,
                           const QList<Screen*>& leaving) {
    // Kept for the closure as well, so that each begin call gets its end call even if the stack's
    // own state changes during the move.
    const bool visible = isOnScreen();
    const int width = this->width();
    QPointer<Screen> lower = forward ? from : to;
    QPointer<Screen> upper = forward ? to : from;
    if (visible) to->loadViewIfNeeded();
    lower->setGeometry(rect());
    upper->setGeometry(rect());
    lower->show();
    m_shade->setGeometry(rect());
    m_shade->show();
    // The stacking from the bottom is lower screen, shade, upper screen, overlays; the order of
    // these raises produces it.
    m_shade->raise();
    upper->show();
    upper->raise();
    raiseOverlays();
    if (visible) {
        from->beginAppearance(false, animated);
        to->beginAppearance(true, animated);
    }

    // `covered` is 1 when the upper screen lies fully over the lower one.
    auto place = [this, lower, upper, width](qreal covered) {
        // At width 375 and `covered` 0.5 the upper screen stands at x 188 and the lower one at
        // -56.
        const int upperX = qRound((1 - covered) * width);
        if (lower) lower->move(qRound(-parallax * width * covered), 0);
        if (upper) upper->move(upperX, 0);
        m_shade->set(covered, upperX);
    };
    // Guarded pointers, since a screen may be destroyed while the animation still runs.
    QList<QPointer<Screen>> gone;
    for (Screen* s : leaving)
        gone.append(s);
    QPointer<Screen> fromScreen = from;
    QPointer<Screen> toScreen = to;
    m_moveEnd = [this, place, forward, visible, gone, fromScreen, toScreen] {
        // Jumps to the final position, so a move that was cut short ends exactly like a full one.
        place(forward ? 1 : 0);
        m_shade->hide();
        if (fromScreen) {
            fromScreen->hide();
            // The hidden screen was left off to one side; it goes back to 0 so that it is in place
            // when shown again.
            fromScreen->move(0, 0);
        }
        if (toScreen) toScreen->move(0, 0);
        if (visible) {
            if (fromScreen) fromScreen->endAppearance();
            if (toScreen) toScreen->endAppearance();
        }
        for (const auto& s : gone) {
            if (s) {
                s->hide();
                s->deleteLater();
            }
        }
        Q_EMIT topChanged(top());
    };
    // Without an animation the closure just stored runs at once, and the caller returns with the
    // move complete.
    if (!animated || width <= 0) {
        finishMove();
        return;
    }
    // Sets the starting position before the animation's first step, so the upper screen is not
    // drawn in its final place on a push.
    place(forward ? 0 : 1);
    m_move = motion::run(
        this, motion::pushMs, QEasingCurve::OutCubic,
        [place, forward](qreal t) { place(forward ? t : 1 - t); },
        [this] {
            // Cleared first so that finishMove goes straight to the closure and does not stop an
            // animation that has already ended.
            m_move = nullptr;
            finishMove();
        });
}

void NavigationStack::finishMove() {
    if (m_move) {
        QVariantAnimation* running = m_move;
        m_move = nullptr;
        running->stop();
    }
    // The closure is taken out of the member before it runs. It emits topChanged, and a handler
    // may push or pop, which enters this method again; it must find nothing left to finish and be
    // free to store a new closure.
    auto end = std::move(m_moveEnd);
    m_moveEnd = nullptr;
    if (end) end();
}

void NavigationStack::resizeEvent(QResizeEvent* event) {
    Screen::resizeEvent(event);
    // The running move holds the old width, so it is settled before the screens get their new
    // geometry.
    finishMove();
    for (Screen* screen : screens())
        screen->setGeometry(rect());
    m_shade->setGeometry(rect());
}

} // namespace ui
