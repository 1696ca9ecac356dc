// A bare web view on one page, as the yardstick for the shell: the same engine, the same
// console message channel answered by runJavaScript, and nothing else.

#include <QApplication>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <unistd.h>

namespace {

class Page : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (!message.startsWith(QLatin1String("bare:"))) return;
        // Answer the way the shell does: a call of the page's callback with one string.
        runJavaScript(QStringLiteral("cb('1.0.0')"));
    }
};

} // namespace

int main(int argc, char** argv) {
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (app.arguments().size() < 2) return 2;
    QWebEngineProfile profile;
    Page page(&profile);
    QWebEngineScript bridge;
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(true);
    bridge.setSourceCode(
        QStringLiteral("function ZVTJSBridge(m){console.debug('bare:'+JSON.stringify(m));}"));
    page.scripts().insert(bridge);
    QWebEngineView view;
    view.setPage(&page);
    view.resize(375, 812);
    view.show();
    page.load(QUrl(app.arguments().at(1)));
    return app.exec();
}
