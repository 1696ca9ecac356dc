/*
 * Pins down the order of lifecycle calls as screens are pushed, popped, presented and dismissed.
 * Recording screens append their calls to one shared log, and each test makes a move, then takes
 * the log and compares it whole, so an extra, missing or misplaced call fails. For animated moves
 * the log is taken twice: right after the call, and again once the move has ended. QPointers show
 * when the screens that were taken away are deleted.
 */
#include "support/FakeDevice.h"
#include "support/Wait.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"

#include <QPointer>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

/// Writes each lifecycle call as "name:call" to a shared log.
class Recording : public ui::Screen {
public:
    Recording(QString name, QStringList* log) : m_name(std::move(name)), m_log(log) {}

protected:
    void viewDidLoad() override { note("load"); }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const char* call) { m_log->append(m_name + ':' + call); }
    QString m_name;
    // Not owned; the list must outlive the screen.
    QStringList* m_log;
};

class Lifecycle : public testing::Test {
protected:
    FakeDevice device;
    // Declared before the window and so destroyed after it: screens that go with the window still
    // have a list to write to.
    QStringList log;
    ui::PhoneWindow window;
    ui::NavigationStack* stack = new ui::NavigationStack;
    Recording* a = new Recording("A", &log);

    void SetUp() override {
        stack->setRoot(a);
        window.setRootScreen(stack);
    }

    // Drops the calls that A gets when the window first shows, so that a test sees only those of
    // its own moves.
    void showWindow() {
        window.show();
        log.clear();
    }

    void waitForRest() {
        ASSERT_TRUE(waitUntil([&] { return !stack->isMoving(); }));
    }

    // Empties the log as it returns it, so each check covers just the calls since the one before.
    QStringList take() { return std::exchange(log, {}); }
};

} // namespace

TEST_F(Lifecycle, LoadsLazilyOnceAndAppearsWithTheWindow) {
    EXPECT_FALSE(a->isViewLoaded()); // a root set before the window shows waits for it
    window.show();
    EXPECT_EQ(take(), QStringList({"A:load", "A:willAppear", "A:didAppear"}));
    window.hide();
    window.show();
    // Hiding and showing the window repeats the appearance calls but not the load.
    EXPECT_EQ(take(),
              QStringList({"A:willDisappear", "A:didDisappear", "A:willAppear", "A:didAppear"}));
}

TEST_F(Lifecycle, AnimatedPushAndPop) {
    showWindow();
    QPointer<Recording> b = new Recording("B", &log);
    stack->push(b, true);
    EXPECT_TRUE(stack->isMoving());
    // The load and both "will" calls come before `push` returns; the "did" calls wait for the end
    // of the animation.
    EXPECT_EQ(take(), QStringList({"B:load", "A:willDisappear", "B:willAppear"}));
    waitForRest();
    EXPECT_EQ(take(), QStringList({"A:didDisappear", "B:didAppear"}));
    EXPECT_EQ(stack->top(), b);
    EXPECT_EQ(b->geometry(), stack->rect());
    // The covered screen is hidden, not just painted over.
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(b->navigationStack(), stack);

    EXPECT_TRUE(stack->pop(true));
    EXPECT_EQ(take(), QStringList({"B:willDisappear", "A:willAppear"}));
    waitForRest();
    EXPECT_EQ(take(), QStringList({"B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(a->pos(), QPoint(0, 0));
    EXPECT_TRUE(waitUntil([&] { return b.isNull(); })); // the stack deletes what it pops
    EXPECT_FALSE(stack->pop(true));                     // the root stays
}

TEST_F(Lifecycle, PopToRootSkipsTheCoveredScreens) {
    showWindow();
    QPointer<Recording> b = new Recording("B", &log);
    QPointer<Recording> c = new Recording("C", &log);
    stack->push(b, false);
    stack->push(c, false);
    // Clears the calls of the two pushes, B's disappearance under C among them.
    take();
    EXPECT_TRUE(stack->popToRoot(false));
    // B was already covered, so it gets no calls although it is removed too. Without animation all
    // four calls are made before `popToRoot` returns.
    EXPECT_EQ(take(),
              QStringList({"C:willDisappear", "A:willAppear", "C:didDisappear", "A:didAppear"}));
    EXPECT_EQ(stack->screens(), QList<ui::Screen*>({a}));
    EXPECT_TRUE(waitUntil([&] { return b.isNull() && c.isNull(); }));
    EXPECT_FALSE(stack->popTo(a)); // already on top
}

TEST_F(Lifecycle, APushDuringAMoveEndsTheMoveFirst) {
    showWindow();
    auto* b = new Recording("B", &log);
    auto* c = new Recording("C", &log);
    stack->push(b, true);
    stack->push(c, true);
    waitForRest();
    // A:didDisappear and B:didAppear come before C:load: the first push is completed before the
    // second begins, so every "will" gets its "did" and B is never left half shown.
    EXPECT_EQ(take(), QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear",
                                   "B:didAppear", "C:load", "B:willDisappear", "C:willAppear",
                                   "B:didDisappear", "C:didAppear"}));
    EXPECT_EQ(stack->screens(), QList<ui::Screen*>({a, b, c}));
    EXPECT_TRUE(c->isAppeared());
}

TEST_F(Lifecycle, PresentAndDismiss) {
    showWindow();
    QPointer<Recording> sheet = new Recording("P", &log);
    bool presented = false;
    // Called on the page inside the stack, yet the stack becomes the presenter. Both report the
    // same presented screen.
    a->present(sheet, true, [&] { presented = true; });
    // The stack presents, so its page goes with it.
    EXPECT_EQ(stack->presentedScreen(), sheet);
    EXPECT_EQ(a->presentedScreen(), sheet);
    EXPECT_EQ(sheet->presentingScreen(), stack);
    EXPECT_EQ(take(), QStringList({"P:load", "A:willDisappear", "P:willAppear"}));
    EXPECT_GT(sheet->y(), 0); // starts below and slides up
    ASSERT_TRUE(waitUntil([&] { return presented; }));
    EXPECT_EQ(take(), QStringList({"A:didDisappear", "P:didAppear"}));
    // The slide ends with the sheet covering the whole window.
    EXPECT_EQ(sheet->geometry(), window.rect());
    EXPECT_EQ(window.visibleScreen(), sheet);

    // A second presentation while one is shown is refused, leaves the first alone and takes
    // the refused screen away.
    QPointer<Recording> other = new Recording("Q", &log);
    // The refused screen is deleted later, not within the call, hence the wait.
    EXPECT_FALSE(stack->present(other, false));
    EXPECT_EQ(stack->presentedScreen(), sheet);
    EXPECT_TRUE(waitUntil([&] { return other.isNull(); }));
    take();

    bool dismissed = false;
    // The presented screen can dismiss itself; the call need not go to its presenter.
    sheet->dismiss(true, [&] { dismissed = true; });
    EXPECT_EQ(take(), QStringList({"P:willDisappear", "A:willAppear"}));
    ASSERT_TRUE(waitUntil([&] { return dismissed; }));
    EXPECT_EQ(take(), QStringList({"P:didDisappear", "A:didAppear"}));
    EXPECT_EQ(stack->presentedScreen(), nullptr);
    EXPECT_TRUE(stack->isVisible());
    EXPECT_TRUE(waitUntil([&] { return sheet.isNull(); }));
}

namespace {

/// Builds its parts when it loads: one left to show, one hidden on purpose.
class Built : public ui::Screen {
public:
    // Null until the view loads, so a test must check `isViewLoaded` before it uses them.
    QWidget* shown = nullptr;
    QWidget* hidden = nullptr;

protected:
    void viewDidLoad() override {
        shown = new QWidget(this);
        hidden = new QWidget(this);
        // Qt remembers an explicit hide and leaves such a child hidden when its parent is shown. A
        // child made under a parent that is already visible also stays hidden until something
        // shows it, so the screen has to tell the two cases apart.
        hidden->hide();
    }
};

} // namespace

// A stack presented with its root in place loads that root only once it is on screen.
TEST_F(Lifecycle, AScreenThatLoadsOnScreenShowsWhatItBuilt) {
    showWindow();
    auto* built = new Built;
    auto* sheet = new ui::NavigationStack;
    sheet->setRoot(built);
    // Not animated, so the root is loaded and visible by the time this returns and can be checked
    // without waiting.
    a->present(sheet, false);
    ASSERT_TRUE(built->isViewLoaded());
    ASSERT_TRUE(built->isVisible());
    EXPECT_TRUE(built->shown->isVisible());
    EXPECT_FALSE(built->hidden->isVisible());
}

// Builds a chain in which the stack presents P and P presents Q, then dismisses from the stack.
TEST_F(Lifecycle, DismissingTheBottomOfAChainTakesItAll) {
    showWindow();
    QPointer<Recording> first = new Recording("P", &log);
    QPointer<Recording> second = new Recording("Q", &log);
    stack->present(first, false);
    first->present(second, false);
    take();
    bool done = false;
    stack->dismiss(false, [&] { done = true; });
    // Without animation the completion runs before `dismiss` returns.
    EXPECT_TRUE(done);
    // Only the one on top was on screen, so only it disappears.
    EXPECT_EQ(take(),
              QStringList({"Q:willDisappear", "A:willAppear", "Q:didDisappear", "A:didAppear"}));
    // P is deleted along with Q, though it got no calls in the dismissal.
    EXPECT_TRUE(waitUntil([&] { return first.isNull() && second.isNull(); }));
}
