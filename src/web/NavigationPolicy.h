#pragma once

#include "platform/WebView.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class PWKWebView;

namespace navigation {

/// What the decision reads besides the action: the settings of the moment and the app's schemes.
struct PolicyInputs {
    /// `open_new_window`, and whether this container can stack a window at all.
    bool openNewWindow = false;
    /// `xxpw`: the H5 pay service's address prefix; nothing switches the rewrite off.
    std::optional<QString> payPrefix;
    /// The app's H5 pay return scheme; empty when the app has none.
    QString payScheme;
    /// `target_prefix_url_jump_to_Schemes`.
    std::optional<QStringList> otherAppFragments;
    /// `aapa`: the app-pay address prefix.
    std::optional<QString> appPayPrefix;
    /// The app's own scheme for app-pay returns; empty when it declares none.
    QString bundleScheme;
    /// The web-chat host whose addresses open the chat app; empty matches nothing.
    QString chatHost;
    /// The bundle's folder: file addresses load only from inside it.
    QString bundleDirectory;
    /// The local page table (key, file name); nothing when pages are not replaced.
    std::optional<QMap<QString, QString>> replacements;
    /// The path of a bundle file under LocalResource/, or empty when there is none.
    std::function<QString(const QString& name)> localResource;
    /// The host screen's consent; nothing when the host does not decide.
    std::function<std::optional<bool>()> askHost;
};

/// The outcome of one navigation decision.
struct Decision {
    bool allow = false;
    /// Addresses handed to other apps, in order.
    QStringList openWithSystem;
    /// The address to open as a new stacked window.
    QString newWindow;
    /// A bundle file that stands in for the page: loaded instead, in the web view that asked.
    QString localFile;
    /// The rewritten pay address, loaded instead in the web view that asked, with the page
    /// that asked as its referrer; that web view is then the one paying.
    QString payRedirect;

    bool operator==(const Decision&) const = default;
};

/// The decision for one navigation, in a fixed order of rules: new window for a link, local
/// page, host consent, pay redirect, other apps, and the final scheme rule. `address` is the
/// fully encoded address.
Decision decide(const QString& address, const platform::NavigationAction& action,
                const PolicyInputs& inputs);

/// The part of an address after its host: the path with query and fragment, and a ":port"
/// before them. The whole address when it has no host.
QString pathAfterHost(const QString& address);

/// The inputs from the settings and the bundle, read fresh for every decision.
PolicyInputs currentInputs();

/// The web view that started the last H5 payment, where the pay return is loaded.
platform::WebView* payingWebView();

} // namespace navigation

/// The navigation delegate and the script panels of one container: decides every navigation of
/// each of its web views, answers their new-window requests and shows their alert, confirm and
/// prompt panels in the app's own look.
class NavigationPolicy : public QObject {
public:
    explicit NavigationPolicy(PWKWebView& container);

    /// Decides the web view's navigations and shows its panels from now on.
    void attach(platform::WebView* webView);

    /// Opens an address as a new stacked window; without one, links load in place.
    void setWindowOpener(std::function<void(const QString& address)> opener) {
        m_windowOpener = std::move(opener);
    }
    /// The process-wide switch of local-resource interception, turned on at every decision.
    static void setInterceptionSwitch(std::function<void(bool on)> turn);

    bool decidePolicyForNavigationAction(platform::WebView* webView,
                                         const platform::NavigationAction& action);
    /// A window was asked for an address that no web view shows (`tel:`, another app's
    /// scheme): the address takes the decision its load would have taken in that window, so
    /// that what goes to another app goes there. Nothing loads and no window opens.
    void decideOutsideWindow(const QString& address);
    /// A page asked for a new window: it never gets one; the web view loads the address
    /// itself, unless the user's click on a link stacks it as a window.
    void createWebViewWithConfiguration(platform::WebView* webView, const QUrl& url,
                                        bool userActivated);
    void runJavaScriptPanel(const platform::ScriptPanel& panel,
                            const platform::ScriptPanelAnswer& answer);

    /// The titles of the panels' buttons.
    static QString sureTitle();
    static QString cancelTitle();

private:
    PWKWebView& m_container;
    std::function<void(const QString&)> m_windowOpener;
};
