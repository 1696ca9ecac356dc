#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class PWKWebView;
class QPropertyAnimation;

namespace platform {
class WebView;
}

/// The web windows of one container, bottom first. The first one never closes.
///
/// A new window slides in from the right over the one below, which keeps its page, scroll
/// position and history while covered. Closing slides the top one out again; the stack changes
/// only when that slide ends, and a close, back or home asked for meanwhile is ignored.
class WebWindowStack : public QObject {
    Q_OBJECT
public:
    /// Keeps every window this far inside the container's left and right edges.
    void setHorizontalInset(int inset);
    /// Slides last this long (ms).
    static constexpr int kSlideMs = 300;

    explicit WebWindowStack(PWKWebView* container);
    ~WebWindowStack() override;

    /// The container's first web view, made with it.
    void setFirst(std::unique_ptr<platform::WebView> webView);

    bool empty() const { return m_windows.empty(); }
    /// The window on top (the container's `myWebView`); none before the first is made.
    platform::WebView* top() const;
    platform::WebView* first() const;
    /// The window below the top, uncovered when the top closes; none for the first alone.
    platform::WebView* below() const;
    /// The top window's tag: the number of stacked windows above the first.
    int topTag() const { return m_windows.empty() ? 0 : int(m_windows.size()) - 1; }
    /// The tag of `webView`, or -1 when it is none of these windows.
    int tagOf(const platform::WebView* webView) const;
    /// A close or home slide is under way.
    bool isSliding() const;

    void openNewWindowWithUrl(const QString& address);
    /// Slides the top window out; `refresh` reloads the one uncovered.
    void closeWindowWithRefresh(bool refresh);
    /// History back in the top window, else closes it without reload.
    void webviewBack();
    /// The top window returns to the start of its own history; no window closes.
    void webViewGoBackHome();
    /// Closes every stacked window and loads `address` in the first.
    void backtToHome(const QString& address);

    /// Closes the top window at once, for a swipe that has already drawn it out.
    void closeSwipedWindow(bool refresh);

    /// Every window in its place, after the container changed size.
    void layoutWindows();
    QRect windowPlace() const;

Q_SIGNALS:
    /// The top window changed: a window opened, or the one below is uncovered.
    void topChanged(platform::WebView* top);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window {
        std::unique_ptr<platform::WebView> webView;
        /// The host's title when this window was covered; empty while on top.
        QString title;
    };

    void uncoverBelow();
    void slideOut(bool hideIndicators, std::function<void()> done);
    void finishSlide();
    void release(std::unique_ptr<platform::WebView> webView);
    void removeTop();

    PWKWebView* m_container;
    std::vector<Window> m_windows;
    /// The close or home slide under way.
    QPointer<QPropertyAnimation> m_slide;
    /// The newest window's slide in, while it runs.
    QPointer<QPropertyAnimation> m_slideIn;
    std::function<void()> m_slideDone;
    int m_horizontalInset = 0;
};
