#include "ui/Screen.h"

#include "platform/Screen.h"
#include "ui/Motion.h"
#include "ui/NavigationStack.h"

#include <QEvent>
#include <QResizeEvent>

namespace ui {

Screen::Screen(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}

Screen::~Screen() {
    if (m_presenting && m_presenting->m_presented == this) m_presenting->m_presented = nullptr;
}

void Screen::setTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

NavigationStack* Screen::navigationStack() const {
    // A screen held inside another one (a tab, a pane) uses the stack of the one holding it.
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        if (const auto* screen = qobject_cast<const Screen*>(w); screen && screen->m_stack)
            return screen->m_stack;
    }
    return nullptr;
}

int Screen::supportedOrientations() const {
    return platform::MaskAllButUpsideDown;
}

void Screen::loadViewIfNeeded() {
    if (m_loaded) return;
    m_loaded = true;
    viewDidLoad();
    if (isVisible()) showLoadedChildren();
}

// Qt shows new children along with their parent's first show only. A screen that loads when it
// is already on screen (the root of a stack presented as a whole) shows what it built here.
void Screen::showLoadedChildren() {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

void Screen::beginAppearance(bool appearing, bool animated) {
    const Appearance target = appearing ? Appearance::Appearing : Appearance::Disappearing;
    const Appearance settled = appearing ? Appearance::Appeared : Appearance::Disappeared;
    if (m_appearance == target || m_appearance == settled) return;
    settleBeforeAppearanceChange();
    m_lastAnimated = animated;
    m_appearance = target;
    if (appearing) {
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    if (Screen* child = appearanceChild()) child->beginAppearance(appearing, animated);
}

void Screen::endAppearance() {
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_lastAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_lastAnimated);
    } else {
        return;
    }
    if (Screen* child = appearanceChild()) child->endAppearance();
}

// A presented screen is its own context; otherwise the context is the outermost screen,
// found through the plain widgets that hold screens (a tab's pane, the slide container's
// halves). A presentation from within one of them would otherwise cover that part alone and
// lie under whatever the outer screens keep on top, such as the floating button.
Screen* Screen::presentationContext() {
    Screen* screen = this;
    while (!screen->m_presenting) {
        Screen* outer = nullptr;
        for (QWidget* w = screen->parentWidget(); w && !outer; w = w->parentWidget())
            outer = qobject_cast<Screen*>(w);
        if (!outer) break;
        screen = outer;
    }
    return screen;
}

const Screen* Screen::presentationContext() const {
    return const_cast<Screen*>(this)->presentationContext();
}

// Presented screens are siblings of their context, so that hiding the covered screen does not
// hide them; a context without a parent holds them itself.
QWidget* Screen::presentationHost() {
    return parentWidget() ? parentWidget() : this;
}

Screen* Screen::presentedScreen() const {
    return presentationContext()->m_presented;
}

Screen* Screen::presentingScreen() const {
    return presentationContext()->m_presenting;
}

bool Screen::present(Screen* screen, bool animated, std::function<void()> done) {
    if (!screen) return false;
    Screen* context = presentationContext();
    if (context != this) return context->present(screen, animated, std::move(done));
    finishPresentationMove();
    if (m_presented) {
        qWarning("ui::Screen: already presenting a screen; the new one is not shown");
        // Its maker has handed it over: it goes, with whatever it was armed with.
        screen->deleteLater();
        return false;
    }
    QWidget* host = presentationHost();
    host->installEventFilter(this);
    m_presented = screen;
    screen->m_presenting = this;
    screen->setParent(host);
    screen->setGeometry(host->rect().translated(0, animated ? host->height() : 0));
    const bool visible = isAppeared() || m_appearance == Appearance::Appearing;
    if (visible) screen->loadViewIfNeeded();
    screen->show();
    screen->raise();
    if (visible) {
        beginAppearance(false, animated);
        screen->beginAppearance(true, animated);
    }
    QPointer<Screen> presented = screen;
    startPresentationMove(animated, true, [this, presented, visible, done = std::move(done)] {
        if (presentationHost() != this) hide();
        if (visible) {
            endAppearance();
            if (presented) presented->endAppearance();
        }
        if (done) done();
    });
    return true;
}

void Screen::dismiss(bool animated, std::function<void()> done) {
    Screen* context = presentationContext();
    Screen* presenter = context;
    if (!context->m_presented) {
        presenter = context->m_presenting;
        if (!presenter) {
            if (done) done();
            return;
        }
    }
    if (presenter != this) {
        presenter->dismiss(animated, std::move(done));
        return;
    }
    finishPresentationMove();
    Screen* target = m_presented;
    if (!target) {
        if (done) done();
        return;
    }
    // Only the topmost of the dismissed chain is on screen; the ones between it and this screen
    // go without appearance calls, as they are already covered.
    QList<QPointer<Screen>> chain;
    for (Screen* s = target; s; s = s->m_presented) {
        s->finishPresentationMove();
        chain.append(s);
    }
    Screen* top = chain.last();
    const bool visible = top->isAppeared() || top->m_appearance == Appearance::Appearing;
    show();
    if (visible) {
        top->beginAppearance(false, animated);
        beginAppearance(true, animated);
    }
    for (const auto& s : chain) {
        if (s != top) s->hide();
    }
    top->raise();
    m_presented = nullptr;
    for (const auto& s : chain)
        s->m_presenting = nullptr;
    // The move runs on this screen, keyed to the departing top.
    m_presentedLeaving = top;
    startPresentationMove(animated, false, [this, chain, visible, done = std::move(done)] {
        m_presentedLeaving = nullptr;
        if (visible) {
            if (Screen* last = chain.last()) last->endAppearance();
            endAppearance();
        }
        for (const auto& s : chain) {
            if (s) {
                s->hide();
                s->deleteLater();
            }
        }
        if (done) done();
    });
}

void Screen::startPresentationMove(bool animated, bool upward, std::function<void()> end) {
    QWidget* host = presentationHost();
    QPointer<Screen> moving = upward ? m_presented : m_presentedLeaving;
    m_presentationDone = std::move(end);
    auto place = [host, moving](qreal y) {
        if (moving) moving->setGeometry(host->rect().translated(0, qRound(y)));
    };
    if (!animated) {
        place(0);
        if (!upward) place(host->height());
        auto finish = std::move(m_presentationDone);
        m_presentationDone = nullptr;
        finish();
        return;
    }
    const qreal height = host->height();
    m_presentationMove = motion::run(
        this, motion::presentMs, upward ? QEasingCurve::OutCubic : QEasingCurve::InOutCubic,
        [place, upward, height](qreal t) { place(upward ? (1 - t) * height : t * height); },
        [this] {
            m_presentationMove = nullptr;
            auto finish = std::move(m_presentationDone);
            m_presentationDone = nullptr;
            if (finish) finish();
        });
}

void Screen::finishPresentationMove() {
    if (!m_presentationMove) return;
    QVariantAnimation* move = m_presentationMove;
    m_presentationMove = nullptr;
    move->setCurrentTime(move->duration());
    move->stop();
    auto finish = std::move(m_presentationDone);
    m_presentationDone = nullptr;
    if (finish) finish();
}

bool Screen::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == presentationHost() && m_presented &&
        !m_presentationMove && m_presented->parentWidget() == watched)
        m_presented->setGeometry(presentationHost()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
