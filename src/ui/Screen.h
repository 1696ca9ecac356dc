#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace ui {

class NavigationStack;

/// One phone screen: a widget with the appearance lifecycle that pages rely on.
///
/// Containers (the window, a navigation stack, a presentation) drive the lifecycle; a screen
/// never infers it from show and hide events. `viewDidLoad` runs once, before the first
/// `viewWillAppear`. Appearance calls come in pairs and never repeat: will, then did, and a
/// screen that has appeared disappears before it appears again. A container passes each call to
/// the screen it shows (the stack's top) right after its own.
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    ~Screen() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);

    /// The stack this screen, or the screen holding it, was pushed on, or null.
    NavigationStack* navigationStack() const;

    /// Covers the window with `screen`, full size, sliding it up from the bottom. The
    /// presentation is made by the outermost screen holding this one, through any plain
    /// widgets between them (a stack presents, not its page; the window's root, not a tab's
    /// page or the left menu), so that it lies over everything the root holds. It takes
    /// ownership of `screen` and deletes it once dismissed. `done` runs when the new screen is
    /// in place. A screen presents one at a time: a second call while one is shown is refused
    /// with a warning and false, and the refused `screen` is deleted once control returns to
    /// the event loop.
    bool present(Screen* screen, bool animated, std::function<void()> done = {});
    /// Takes away what this screen presented, or, when it presents nothing, this screen itself
    /// from the one that presented it. Anything the dismissed screen presented goes with it.
    void dismiss(bool animated, std::function<void()> done = {});
    /// The screen shown over this one, or null.
    Screen* presentedScreen() const;
    /// The screen this one (or the stack holding it) was presented over, or null.
    Screen* presentingScreen() const;

    /// Orientations the screen can be shown in, as `platform::OrientationMask` bits.
    virtual int supportedOrientations() const;

    /// Runs `viewDidLoad` when it has not run yet.
    void loadViewIfNeeded();
    bool isViewLoaded() const { return m_loaded; }
    /// Whether the screen is between `viewDidAppear` and `viewWillDisappear`.
    bool isAppeared() const { return m_appearance == Appearance::Appeared; }

    /// Lifecycle steps, for containers. Each one is a no-op when the screen already is in that
    /// state, so a container can send them without tracking its children.
    void beginAppearance(bool appearing, bool animated);
    void endAppearance();

Q_SIGNALS:
    void titleChanged(const QString& title);

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated); }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated); }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated); }

    /// The screen that gets this one's appearance calls after it, if any.
    virtual Screen* appearanceChild() const { return nullptr; }
    /// Called before an appearance change reaches this screen: a container ends its running
    /// move here, so that the change finds its children at rest.
    virtual void settleBeforeAppearanceChange() {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class NavigationStack;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    void showLoadedChildren();
    Screen* presentationContext();
    const Screen* presentationContext() const;
    QWidget* presentationHost();
    void finishPresentationMove();
    void startPresentationMove(bool animated, bool upward, std::function<void()> end);

    QString m_title;
    bool m_loaded = false;
    Appearance m_appearance = Appearance::Disappeared;
    bool m_lastAnimated = false;
    NavigationStack* m_stack = nullptr;
    QPointer<Screen> m_presented;
    QPointer<Screen> m_presenting;
    QPointer<Screen> m_presentedLeaving;
    QPointer<QVariantAnimation> m_presentationMove;
    std::function<void()> m_presentationDone;
};

} // namespace ui
