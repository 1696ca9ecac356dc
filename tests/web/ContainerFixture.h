#pragma once

#include "web/ChromeFlags.h"
#include "web/PWKWebView.h"

#include <QString>
#include <functional>
#include <optional>

namespace engine_test {

/// A container's host that counts finished loads and keeps the title the way a page screen
/// does.
class ContainerHost : public PWKWebViewDelegate {
public:
    int finished = 0;
    QString title;
    void webViewDidFinishLoad(PWKWebView*) override { ++finished; }
    void webViewDidFailLoad(PWKWebView*, const platform::LoadError&) override { ++finished; }
    void webViewLoading(PWKWebView*) override {}
    QString webViewTitle() override { return title; }
    void setVCTitle(const QString& saved) override { title = saved; }
};

/// Chrome with both bars shown, the status bar visible and the launch image already gone;
/// `swipe` is the swipe mode.
class ContainerFlags : public ChromeFlags {
public:
    int swipe = 1;
    bool showNavBarFlag() const override { return true; }
    bool showTabBarFlag() const override { return true; }
    bool statusBarHiddenForever() const override { return false; }
    bool statusBarHiddenNow() const override { return false; }
    void setStatusBarHiddenNow(bool) override {}
    std::optional<QString> foreverOrientationCode() const override { return std::nullopt; }
    void setScreenOrientation(int) override {}
    void hiddenLunchImageWithResult(std::function<void(bool)> done) override { done(true); }
    int swipeMode() const override { return swipe; }
};

} // namespace engine_test
