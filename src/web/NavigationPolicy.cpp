#include "web/NavigationPolicy.h"

#include "base/Bundle.h"
#include "base/Confinement.h"
#include "base/ReadUrlScheme.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "web/PWKWebView.h"
#include "web/bridge/JsonText.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace navigation {

namespace {

QPointer<platform::WebView> thePayingWebView;
std::function<void(bool)> theInterceptionSwitch;

const QString kRedirectKey = QStringLiteral("redirect_url=");
const QString kReplaceTable = QStringLiteral("LocalResource/replace.txt");

// A text setting; nothing when it is missing or not text.
std::optional<QString> textSetting(const QString& key) {
    const QVariant value = settings::value(key);
    if (value.metaType().id() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

std::optional<QStringList> listSetting(const QString& key) {
    const QVariant value = settings::value(key);
    if (value.metaType().id() != QMetaType::QVariantList) return std::nullopt;
    QStringList texts;
    for (const QVariant& entry : value.toList())
        if (entry.metaType().id() == QMetaType::QString) texts.append(entry.toString());
    return texts;
}

std::optional<QMap<QString, QString>> replacementTable() {
    if (!settings::isOn(QStringLiteral("isReadResource"))) return std::nullopt;
    QFile file(Bundle::main().resourcePath(kReplaceTable));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) return std::nullopt;
    QMap<QString, QString> table;
    const QJsonObject entries = document.object();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        table.insert(it.key(), it.value().toString());
    return table;
}

Decision cancelled() {
    return {};
}

Decision allowed() {
    Decision decision;
    decision.allow = true;
    return decision;
}

Decision openedWithSystem(QStringList addresses) {
    Decision decision;
    decision.openWithSystem = std::move(addresses);
    return decision;
}

// The chat app's address for every "uin=" of a web-chat address.
QStringList chatAddresses(const QString& address) {
    QStringList opened;
    for (const QString& piece : address.split(QLatin1Char('&'))) {
        const qsizetype at = piece.indexOf(QLatin1String("uin="));
        if (at < 0) continue;
        opened << QStringLiteral("mqq://im/chat?chat_type=wpa&uin=%1&version=1&src_type=web")
                      .arg(piece.mid(at + 4));
    }
    return opened;
}

// The app-pay address with this app's return scheme put into its JSON.
QString appPayAddress(const QString& address, const QString& prefix, const QString& scheme) {
    QString rest = strings::URLDecodedString(address).value_or(address);
    rest.remove(prefix + QStringLiteral("/?"));
    QVariantMap object = json_text::dictionaryWithJsonString(rest).value_or(QVariantMap());
    if (!scheme.isEmpty()) object.insert(QStringLiteral("fromAppUrlScheme"), scheme);
    const QString json = json_text::dataTOjsonString(object).value_or(QStringLiteral("{}"));
    return prefix + QStringLiteral("/?") + strings::URLEncodedString(json);
}

} // namespace

QString pathAfterHost(const QString& address) {
    const qsizetype separator = address.indexOf(QLatin1String("://"));
    if (separator < 0) return address;
    const qsizetype authority = separator + 3;
    qsizetype end = authority;
    while (end < address.size() && !QStringLiteral("/?#").contains(address.at(end)))
        ++end;
    if (end == authority) return address;
    // The host follows any user information; an IPv6 host carries colons in brackets.
    qsizetype host = address.lastIndexOf(QLatin1Char('@'), end - 1);
    host = host >= authority ? host + 1 : authority;
    qsizetype hostEnd = host;
    if (hostEnd < end && address.at(hostEnd) == QLatin1Char('[')) {
        const qsizetype closing = address.indexOf(QLatin1Char(']'), hostEnd);
        hostEnd = closing >= 0 && closing < end ? closing + 1 : end;
    }
    while (hostEnd < end && address.at(hostEnd) != QLatin1Char(':'))
        ++hostEnd;
    return address.mid(hostEnd);
}

Decision decide(const QString& address, const platform::NavigationAction& action,
                const PolicyInputs& inputs) {
    using Type = platform::NavigationAction::Type;

    // A link the user clicks opens in a window of its own; the page that held it stays.
    if (action.type == Type::LinkActivated && inputs.openNewWindow) {
        Decision decision;
        decision.newWindow = address;
        return decision;
    }

    // A page shipped in the bundle stands in for its address, in place of the network's.
    if (action.mainFrame && inputs.replacements && inputs.localResource) {
        const QString path = pathAfterHost(address);
        const auto entry = inputs.replacements->constFind(path);
        if (entry != inputs.replacements->cend() && path.contains(QLatin1String(".html"))) {
            const QString file = inputs.localResource(entry.value());
            if (!file.isEmpty()) {
                Decision decision;
                decision.localFile = file;
                return decision;
            }
        }
    }

    // A host that does not decide lets everything load.
    if (!inputs.askHost) return allowed();
    const std::optional<bool> consent = inputs.askHost();
    if (!consent) return allowed();
    if (!*consent) return cancelled();

    // The pay service sends the user back to the address after "redirect_url=": it must
    // come back to this app, by its scheme, first. A value that starts with the scheme was
    // rewritten already (only the value counts: the scheme may end "https").
    if (inputs.payPrefix && !inputs.payPrefix->isEmpty() && address.startsWith(*inputs.payPrefix) &&
        !inputs.payScheme.isEmpty()) {
        if (address.contains(kRedirectKey + inputs.payScheme + QStringLiteral("%3A%2F%2F"),
                             Qt::CaseInsensitive))
            return allowed();
        const QStringList pieces = address.split(kRedirectKey);
        const QString tail = pieces.size() > 1 ? pieces.at(1) : QString();
        Decision decision;
        decision.payRedirect =
            QStringLiteral("%1&redirect_url=%2%3")
                .arg(pieces.at(0),
                     strings::URLEncodedString(inputs.payScheme + QStringLiteral("://")), tail);
        return decision;
    }

    if (inputs.otherAppFragments) {
        for (const QString& fragment : *inputs.otherAppFragments) {
            // An empty entry would take every address away from the web view.
            if (fragment.isEmpty() || !address.contains(fragment)) continue;
            if ((!inputs.chatHost.isEmpty() && address.contains(inputs.chatHost)) ||
                address.contains(QLatin1String("mqqwpa://")))
                return openedWithSystem(chatAddresses(address));
            if (address.contains(QLatin1String("tel:")))
                return openedWithSystem({QStringLiteral("telprompt://") +
                                         address.mid(address.lastIndexOf(QLatin1Char(':')) + 1)});
            if (inputs.appPayPrefix && !inputs.appPayPrefix->isEmpty() &&
                address.contains(*inputs.appPayPrefix))
                return openedWithSystem(
                    {appPayAddress(address, *inputs.appPayPrefix, inputs.bundleScheme)});
            return openedWithSystem({address});
        }
    }

    if (address.startsWith(QLatin1String("https://")) ||
        address.startsWith(QLatin1String("http://")))
        return allowed();
    // The bundle's files, and the shell's own resources that stand in for bundle files; a file
    // address elsewhere never reaches the rest of the disk.
    if (address.startsWith(QLatin1String("file:///")))
        return confinement::isInsideBundle(QUrl(address), inputs.bundleDirectory) ? allowed()
                                                                                  : cancelled();
    if (address.startsWith(QLatin1String("qrc:/"))) return allowed();
    return openedWithSystem({address});
}

PolicyInputs currentInputs() {
    PolicyInputs inputs;
    inputs.openNewWindow = settings::isOn(QStringLiteral("open_new_window"));
    inputs.payPrefix = textSetting(QStringLiteral("xxpw"));
    inputs.payScheme = ReadUrlScheme::getmyUrlScheme().value_or(QString());
    inputs.payScheme.remove(QLatin1Char(' '));
    inputs.otherAppFragments = listSetting(QStringLiteral("target_prefix_url_jump_to_Schemes"));
    inputs.appPayPrefix = textSetting(QStringLiteral("aapa"));
    inputs.bundleScheme = ReadUrlScheme::getBundleUrlScheme().value_or(QString());
    inputs.chatHost = services::value(QStringLiteral("qqWebChat")).value_or(QString());
    inputs.bundleDirectory = Bundle::main().directory();
    inputs.replacements = replacementTable();
    inputs.localResource = [](const QString& name) {
        return Bundle::main().bundleFilePath(QStringLiteral("LocalResource/") + name);
    };
    return inputs;
}

platform::WebView* payingWebView() {
    return thePayingWebView.data();
}

} // namespace navigation

namespace {

// Outside addresses become URLs only in their strict form; text that is none opens nothing.
void openWithSystem(const QString& address) {
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    platform::UrlOpener* opener = platform::Platform::current().opener;
    if (!url.isValid() || url.scheme().isEmpty() || !opener) return;
    // As written: QUrl would read "telprompt://123" as the host 0.0.0.123.
    opener->openAddress(address);
}

QString trimmedSetting(const QString& key, const QString& fallback) {
    const QString text = settings::text(key).trimmed();
    return text.isEmpty() ? fallback : text;
}

} // namespace

NavigationPolicy::NavigationPolicy(PWKWebView& container)
    : QObject(&container), m_container(container) {}

void NavigationPolicy::setInterceptionSwitch(std::function<void(bool)> turn) {
    navigation::theInterceptionSwitch = std::move(turn);
}

void NavigationPolicy::attach(platform::WebView* webView) {
    QPointer<platform::WebView> view(webView);
    webView->setNavigationDecider([this, view](const platform::NavigationAction& action) {
        return view && decidePolicyForNavigationAction(view, action);
    });
    connect(webView, &platform::WebView::newWindowRequested, this,
            [this, view](const QUrl& url, bool userActivated) {
                if (view) createWebViewWithConfiguration(view, url, userActivated);
            });
    webView->setScriptPanelHandler(
        [this](const platform::ScriptPanel& panel, const platform::ScriptPanelAnswer& answer) {
            runJavaScriptPanel(panel, answer);
        });
}

bool NavigationPolicy::decidePolicyForNavigationAction(platform::WebView* webView,
                                                       const platform::NavigationAction& action) {
    if (navigation::theInterceptionSwitch) navigation::theInterceptionSwitch(true);

    navigation::PolicyInputs inputs = navigation::currentInputs();
    inputs.openNewWindow = inputs.openNewWindow && m_windowOpener;
    QPointer<PWKWebView> container(&m_container);
    inputs.askHost = [container, action]() -> std::optional<bool> {
        if (!container || !container->delegate()) return std::nullopt;
        return container->delegate()->webView(container, action);
    };
    const QString address =
        action.rawUrl.isEmpty() ? action.url.toString(QUrl::FullyEncoded) : action.rawUrl;
    const navigation::Decision decision = navigation::decide(address, action, inputs);

    for (const QString& opened : decision.openWithSystem)
        openWithSystem(opened);
    // Loads and windows start after the engine has its answer, never inside its call.
    QPointer<platform::WebView> view(webView);
    if (!decision.newWindow.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [this, opened = decision.newWindow] {
                if (m_windowOpener) m_windowOpener(opened);
            },
            Qt::QueuedConnection);
    } else if (!decision.localFile.isEmpty()) {
        QMetaObject::invokeMethod(
            this,
            [view, file = QUrl::fromLocalFile(decision.localFile)] {
                if (view) view->load(file);
            },
            Qt::QueuedConnection);
    } else if (!decision.payRedirect.isEmpty()) {
        navigation::thePayingWebView = m_container.currentWebView();
        const QUrl target = QUrl::fromEncoded(decision.payRedirect.toUtf8());
        const QUrl referrer = webView->url();
        QMetaObject::invokeMethod(
            this,
            [view, target, referrer] {
                if (view) view->loadWithReferrer(target, referrer);
            },
            Qt::QueuedConnection);
    }
    return decision.allow;
}

void NavigationPolicy::decideOutsideWindow(const QString& address) {
    platform::WebView* webView = m_container.currentWebView();
    if (!webView) return;
    platform::NavigationAction action;
    action.url = QUrl(address);
    action.rawUrl = address;
    decidePolicyForNavigationAction(webView, action);
}

void NavigationPolicy::createWebViewWithConfiguration(platform::WebView* webView, const QUrl& url,
                                                      bool userActivated) {
    // A link with a target is still the user's click on a link; a script's window is not.
    if (userActivated && m_windowOpener && settings::isOn(QStringLiteral("open_new_window"))) {
        m_windowOpener(url.toString(QUrl::FullyEncoded));
        return;
    }
    webView->load(url);
}

QString NavigationPolicy::sureTitle() {
    return trimmedSetting(QStringLiteral("alert_sure_ios"), QStringLiteral("确定"));
}

QString NavigationPolicy::cancelTitle() {
    return trimmedSetting(QStringLiteral("alert_cancel_ios"), QStringLiteral("取消"));
}

void NavigationPolicy::runJavaScriptPanel(const platform::ScriptPanel& panel,
                                          const platform::ScriptPanelAnswer& answer) {
    using Kind = platform::ScriptPanel::Kind;
    // A host that cannot show the panel still owes the script its answer: no, and no text.
    if (!m_container.delegate() || !m_container.isVisible() || !ui::PhoneWindow::current()) {
        answer(panel.kind == Kind::Alert, QString());
        return;
    }
    ui::Alert alert;
    alert.title = panel.text;
    switch (panel.kind) {
    case Kind::Alert:
        alert.buttons = {
            {sureTitle(), ui::AlertButton::Style::Cancel, [answer] { answer(true, {}); }}};
        break;
    case Kind::Confirm:
        alert.buttons = {
            {cancelTitle(), ui::AlertButton::Style::Cancel, [answer] { answer(false, {}); }},
            {sureTitle(), ui::AlertButton::Style::Default, [answer] { answer(true, {}); }}};
        break;
    case Kind::Prompt: {
        // The page's default text is only the field's placeholder: untouched, it answers "".
        auto typed = std::make_shared<QString>();
        alert.buttons = {{sureTitle(), ui::AlertButton::Style::Default,
                          [answer, typed] { answer(true, *typed); }}};
        ui::showPrompt(std::move(alert),
                       {panel.defaultText, [typed](const QString& text) { *typed = text; }});
        return;
    }
    }
    ui::showAlert(std::move(alert));
}
