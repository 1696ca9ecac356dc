#pragma once

#include "platform/WebView.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class QWidget;

/// The local page that lies behind a page screen's container and shows through when a load
/// fails: it says why and offers a retry. Its web view is made at the first failure.
class LoadFailPage : public QObject {
    Q_OBJECT
public:
    /// The name under which the page posts its retry, {"methodName": "localReload"}.
    static const QString kHandler;

    /// The page's web view becomes a child of `host`.
    explicit LoadFailPage(QWidget* host);
    ~LoadFailPage() override;

    /// The page's web view, or null before the first failure.
    platform::WebView* errorWebView() const { return m_view.get(); }
    /// Makes the web view and loads the page once; the caller places its widget.
    platform::WebView* ensure();
    /// Tells the page why the load failed; the calls wait until the page has loaded.
    void showError(const platform::LoadError& error);

Q_SIGNALS:
    void retryRequested();

private:
    void run(const QString& script);

    QPointer<QWidget> m_host;
    std::unique_ptr<platform::WebView> m_view;
    bool m_loaded = false;
    QStringList m_waiting;
};

/// A call of the page function `name` with `argument` as a script string literal.
QString pageFunctionCall(const QString& name, const QString& argument);
/// The calls that tell the fail page about an error, in order: the reason, then the code.
QStringList failPageScripts(int code, const QString& description);
