/*
 * Explains a failed load on a local page and passes the page's retry on as a signal. showError
 * makes the web view on first use through ensure, turns the error into two script calls and hands
 * them to run. Until the page has loaded, run queues the calls in m_waiting, and loadFinished then
 * sends them in order.
 */
#include "screens/LoadFailPage.h"

#include "base/Settings.h"
#include "screens/LocalPages.h"
#include "ui/Alerts.h"
#include "web/PWKWebView.h"
#include "web/bridge/ScriptText.h"

#include <QWidget>

const QString LoadFailPage::kHandler = QStringLiteral("local_tarvix_obj");

LoadFailPage::LoadFailPage(QWidget* host) : QObject(host), m_host(host) {}

LoadFailPage::~LoadFailPage() = default;

platform::WebView* LoadFailPage::ensure() {
    // An existing view is returned as it is, so the handlers are attached once. Without a host or
    // an engine the result is null, and a later call tries again.
    if (m_view || !m_host || !PWKWebView::engine()) return m_view.get();
    m_view = PWKWebView::engine()->createWebView(m_host);
    m_view->addMessageHandler(kHandler);
    connect(m_view.get(), &platform::WebView::scriptMessage, this,
            [this](const QString& handler, const QVariant& body) {
                if (handler != kHandler) return;
                // A body that is not a map converts to an empty one and is ignored.
                if (body.toMap().value(QStringLiteral("methodName")).toString() ==
                    QLatin1String("localReload"))
                    Q_EMIT retryRequested();
            });
    // Its alerts are the app's own: titled with the text, one button to go on. Confirms and
    // prompts are not the page's to ask.
    m_view->setScriptPanelHandler(
        [](const platform::ScriptPanel& panel, const platform::ScriptPanelAnswer& answer) {
            // Other panels are answered at once with a refusal, so the page's script is not left
            // waiting.
            if (panel.kind != platform::ScriptPanel::Kind::Alert) {
                answer(false, {});
                return;
            }
            QString button = settings::text(QStringLiteral("alert_sure_ios")).trimmed();
            if (button.isEmpty()) button = QStringLiteral("确定");
            ui::showAlert({panel.text, {}, {{button, ui::AlertButton::Style::Cancel, [answer] {
                                                 answer(true, {});
                                             }}}});
        });
    connect(m_view.get(), &platform::WebView::loadFinished, this, [this] {
        m_loaded = true;
        // The queue is emptied before the scripts run, so a later loadFinished does not repeat
        // them.
        const QStringList waiting = std::exchange(m_waiting, {});
        for (const QString& script : waiting)
            m_view->runJavaScript(script);
    });
    // Loading starts after the handlers and connections are in place, so no early message or
    // finish is missed.
    m_view->load(urlForResourcePath(LocalPages::readLoadFail()));
    return m_view.get();
}

void LoadFailPage::showError(const platform::LoadError& error) {
    ensure();
    for (const QString& script : failPageScripts(error.code, error.description))
        run(script);
}

void LoadFailPage::run(const QString& script) {
    // With no view to run in, the script is dropped, not queued.
    if (!m_view) return;
    if (m_loaded) {
        m_view->runJavaScript(script);
    } else {
        m_waiting.append(script);
    }
}

QString pageFunctionCall(const QString& name, const QString& argument) {
    return name + QLatin1Char('(') + script_text::jsStringLiteral(argument) + QLatin1Char(')');
}

// For -1001 the title is 网络请求超时 and the code line 错误码：-1001. `description` is used just for codes
// not listed here, and a fixed text replaces it when empty.
QStringList failPageScripts(int code, const QString& description) {
    QString reason;
    switch (code) {
    case -1009:
    case -1005:
        reason = QStringLiteral("网络已断开");
        break;
    case -1001:
        reason = QStringLiteral("网络请求超时");
        break;
    default:
        reason = description.isEmpty() ? QStringLiteral("网络请求失败") : description;
        break;
    }
    return {
        pageFunctionCall(QStringLiteral("setErrorTitle"), reason),
        pageFunctionCall(QStringLiteral("setErrorCode"), QStringLiteral("错误码：%1").arg(code))};
}
