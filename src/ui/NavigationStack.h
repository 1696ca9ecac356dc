#pragma once

#include "ui/Screen.h"

#include <QList>
#include <QPointer>

namespace ui {

class StackShade;

/// A stack of screens: the top one fills the stack, a pushed screen slides in from the right
/// over the one below. The stack owns its screens and deletes those it pops. It draws no bar;
/// each page draws its own.
class NavigationStack : public Screen {
    Q_OBJECT
public:
    explicit NavigationStack(QWidget* parent = nullptr);
    ~NavigationStack() override;

    /// Puts `screen` on top. A screen already on the stack is not pushed again.
    void push(Screen* screen, bool animated);
    /// Takes the top screen away; false when only the root is left.
    bool pop(bool animated);
    /// Takes away every screen above `screen`; false when it is not on the stack or on top.
    bool popTo(Screen* screen, bool animated = true);
    bool popToRoot(bool animated);
    /// Replaces every screen with `root`, without a move.
    void setRoot(Screen* root);

    Screen* top() const;
    Screen* root() const;
    /// Bottom first.
    QList<Screen*> screens() const;
    /// Whether a push or pop is moving; input to the stack waits for it.
    bool isMoving() const { return m_move != nullptr; }

    /// Keeps `widget` above every screen the stack shows, now and after later pushes. The stack
    /// takes ownership and leaves its geometry to the caller.
    void addOverlay(QWidget* widget);

Q_SIGNALS:
    /// The top screen changed; sent when a move ends.
    void topChanged(ui::Screen* top);

protected:
    Screen* appearanceChild() const override { return top(); }
    void settleBeforeAppearanceChange() override { finishMove(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void move(Screen* from, Screen* to, bool forward, bool animated, const QList<Screen*>& leaving);
    void finishMove();
    void raiseOverlays();
    bool isOnScreen() const;

    QList<QPointer<Screen>> m_screens;
    QList<QPointer<QWidget>> m_overlays;
    StackShade* m_shade = nullptr;
    QPointer<QVariantAnimation> m_move;
    std::function<void()> m_moveEnd;
};

} // namespace ui
