#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace platform {
class WebView;
}
namespace ui {
class NavigationStack;
}

/// Routes what enters the running app from outside: addresses other apps open in it (the
/// sign-in clients' callbacks, the app's own scheme, the web-payment return) and push
/// payloads. Pages it opens are secondary page screens on the root stack.
class UrlRouter : public QObject {
    Q_OBJECT
public:
    /// `rootStack` gives the stack to push on when a page opens (null: nothing opens).
    explicit UrlRouter(std::function<ui::NavigationStack*()> rootStack, QObject* parent = nullptr);

    /// An opened address; whether some part of the app took it.
    bool handleOpenURL(const QString& address);
    /// "APP://url=ADDRESS" opens ADDRESS, verbatim; the prefix alone is taken and opens nothing.
    bool zvtOpenUrl(const QString& text);
    /// "PAY://ADDRESS", the end of a web payment: `webview`, while it lives, loads ADDRESS
    /// (every "PAY://" removed) when it is a web address. Taken whenever the prefix matches.
    bool MYheCallbackULR(const QString& address);
    /// A universal link opened the app: the QQ client takes it when it can, else WeChat's.
    bool continueUserActivity(const QString& address);

    /// A remote notification: the push client gets it; in the background it opens at once, in
    /// the foreground a payload of type "2" asks first.
    void didReceiveRemoteNotification(const QVariantMap& payload);
    /// A payload of type "2" opens its "url" under the alert's title.
    void coustormAlertViewWithUserInfo(const QVariantMap& payload);

    /// The web view that started a web payment; dropped when it goes.
    QPointer<platform::WebView> webview;
    /// The app is in the foreground and active.
    bool active = true;

private:
    std::function<ui::NavigationStack*()> m_rootStack;
};

namespace url_router {

/// The alert of a push payload: aps.alert.title and aps.alert.body, empty where a member is
/// missing or not of its type.
struct PushAlert {
    QString title;
    QString body;
};
PushAlert pushAlert(const QVariantMap& payload);

} // namespace url_router
