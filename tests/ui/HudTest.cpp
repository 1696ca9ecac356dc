/*
 * Checks that the HUD covers its widget, spins only while visible and leaves nothing behind. The
 * tests call the static functions of `ui::Hud` on a plain widget and follow the overlay through a
 * QPointer, which turns null once the overlay is deleted.
 */
#include "ui/Hud.h"
#include "support/Wait.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using testing_support::waitUntil;

TEST(Hud, SpinnerTurnsOnlyWhileShown) {
    QWidget screen;
    screen.resize(375, 812);
    screen.show();
    ui::Hud::showSpinner(&screen, "加载中");
    QPointer<QWidget> hud = ui::Hud::shown(&screen);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->geometry(), screen.rect());
    EXPECT_FALSE(hud->testAttribute(Qt::WA_TransparentForMouseEvents)); // holds back taps
    EXPECT_TRUE(ui::Hud::isSpinning(&screen));

    screen.resize(812, 375);
    // Checked straight after the resize: the overlay follows its widget without a turn of the
    // event loop.
    EXPECT_EQ(hud->geometry(), screen.rect());

    screen.hide();
    EXPECT_FALSE(ui::Hud::isSpinning(&screen));
    screen.show();
    EXPECT_TRUE(ui::Hud::isSpinning(&screen));

    ui::Hud::hide(&screen);
    // The HUD no longer counts as shown at once, though its widget may be deleted later.
    EXPECT_EQ(ui::Hud::shown(&screen), nullptr);
    ASSERT_TRUE(waitUntil([&] { return hud.isNull(); }));
    // Nothing keeps running once it is gone, so an idle app wakes no timer.
    EXPECT_TRUE(screen.findChildren<QAbstractAnimation*>().isEmpty());
}

TEST(Hud, TextFadesByItselfAndReplacesTheSpinner) {
    QWidget screen;
    screen.resize(375, 812);
    screen.show();
    ui::Hud::showSpinner(&screen);
    QWidget* spinner = ui::Hud::shown(&screen);
    ui::Hud::showText(&screen, "已复制", 50);
    EXPECT_EQ(ui::Hud::shown(&screen), spinner); // one per widget
    EXPECT_FALSE(ui::Hud::isSpinning(&screen));
    // Unlike the spinner, a text lets taps through to the screen below.
    EXPECT_TRUE(spinner->testAttribute(Qt::WA_TransparentForMouseEvents));
    QPointer<QWidget> toast = spinner;
    ASSERT_TRUE(waitUntil([&] { return toast.isNull(); }, 3000));
}
