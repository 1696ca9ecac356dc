#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

class QObject;
class WebWindowStack;
class PWKJSDelegate;

namespace platform {
class WebView;
}
namespace ui {
class Screen;
}

namespace commands {

struct CommandState;

/// What a command handler may use of the web container that received the message.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    /// The web view that answers go to: the top window at the moment of the answer.
    virtual platform::WebView* currentWebView() const = 0;
    /// Lives exactly as long as this host; the context for answers that come later.
    virtual QObject* lifetime() const = 0;
    /// The page screen that shows this host's pages; screens a command presents go over it.
    virtual ui::Screen* hostScreen() const = 0;
    /// What commands keep on this host between a command and its later answers.
    virtual CommandState& commandState() = 0;
    /// The host's stacked web windows; none for a host without them.
    virtual WebWindowStack* windows() const { return nullptr; }
    /// The page screen whose chrome page commands change; none for a host without chrome.
    virtual PWKJSDelegate* jsDelegate() const { return nullptr; }
    /// The alpha that goes with every navigation-bar colour handed to the screen.
    virtual double navigationBarAlpha() const { return 1; }
    virtual void setNavigationBarAlpha(double alpha) { Q_UNUSED(alpha) }
    /// Whether the page may be pulled to refresh now.
    virtual void setCanRefresh(bool on) { Q_UNUSED(on) }

    /// Calls the page function `callback` in the current web view with `text`, through the
    /// one page callback. No callback name, no delivery; a missing text arrives as "(null)".
    /// Main thread only.
    void answer(const std::optional<QString>& callback, const std::optional<QString>& text);

    /// A result block for a service that answers later, from any thread: each call answers
    /// `callback` while this host lives and is dropped once it has gone.
    std::function<void(const std::optional<QString>&)>
    answerLater(const std::optional<QString>& callback);
};

} // namespace commands
