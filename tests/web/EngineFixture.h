#pragma once

#include "backends/webengine/Engine.h"
#include "base/Folders.h"
#include "platform/Reachability.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"

#include <QJsonValue>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

// Readable failures: GoogleTest finds these beside the Qt types.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl& url, std::ostream* out) {
    *out << url.toString().toStdString();
}
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}
inline void PrintTo(const QList<QUrl>& list, std::ostream* out) {
    for (const QUrl& url : list)
        *out << url.toString().toStdString() << ' ';
}
inline void PrintTo(const QVariant& value, std::ostream* out) {
    *out << QJsonValue::fromVariant(value).toVariant().toString().toStdString() << " ("
         << value.typeName() << ')';
}

namespace engine_test {

/// Runs a script in the top frame of `view` and waits for its value.
inline QVariant evaluate(platform::WebView* view, const QString& script) {
    QVariant result;
    bool answered = false;
    view->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    EXPECT_TRUE(testing_support::waitUntil([&] { return answered; })) << script.toStdString();
    return result;
}

/// A network state that the test sets.
class FakeReachability : public platform::Reachability {
public:
    platform::NetworkStatus current = platform::NetworkStatus::ViaWiFi;
    platform::NetworkStatus status() const override { return current; }
    QString radioAccessTechnology() const override { return {}; }
    void set(platform::NetworkStatus status) {
        current = status;
        Q_EMIT changed();
    }
};

/// What one web view has told, in order.
struct Seen {
    QStringList events; // "started", "finished", "failed <code>"
    QList<platform::LoadError> failures;
    int finished = 0;
    QList<double> progress;
    QList<QPair<QString, QVariant>> messages;
    QList<QUrl> newWindows;
    QList<QPointF> scrolls;

    int settled() const { return finished + int(failures.size()); }
};

/// One engine with its own data folder, a window with one web view, and a loopback server.
class EngineTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Chromium's sandbox cannot start as root; everywhere else it stays on.
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    QTemporaryDir data;
    FakeReachability reachability;
    std::unique_ptr<webengine::Engine> engine;
    testing_support::LoopbackServer server;
    QWidget window;
    std::unique_ptr<platform::WebView> view;
    Seen seen;

    void SetUp() override {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        engine = std::make_unique<webengine::Engine>(&reachability);
        window.resize(375, 667);
        makeView();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void TearDown() override {
        view.reset();
        engine.reset();
    }

    void makeView() {
        view = engine->createWebView(&window);
        auto* layout = qobject_cast<QVBoxLayout*>(window.layout());
        if (!layout) {
            layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->addWidget(view->widget());
        platform::WebView* v = view.get();
        QObject::connect(v, &platform::WebView::loadStarted, v,
                         [this] { seen.events.append(QStringLiteral("started")); });
        QObject::connect(v, &platform::WebView::loadFinished, v, [this] {
            seen.events.append(QStringLiteral("finished"));
            ++seen.finished;
        });
        QObject::connect(v, &platform::WebView::loadFailed, v,
                         [this](const platform::LoadError& error) {
                             seen.events.append(QStringLiteral("failed %1").arg(error.code));
                             seen.failures.append(error);
                         });
        QObject::connect(v, &platform::WebView::progressChanged, v,
                         [this](double progress) { seen.progress.append(progress); });
        QObject::connect(v, &platform::WebView::scriptMessage, v,
                         [this](const QString& handler, const QVariant& body) {
                             seen.messages.append({handler, body});
                         });
        QObject::connect(v, &platform::WebView::newWindowRequested, v,
                         [this](const QUrl& url) { seen.newWindows.append(url); });
        QObject::connect(v, &platform::WebView::scrollPositionChanged, v,
                         [this](const QPointF& position) { seen.scrolls.append(position); });
    }

    /// Loads and waits until this load finished or failed; whether it finished. Only an end
    /// after this load's start counts: a navigation refused just before may still report its
    /// own end late.
    bool loadAndWait(const QUrl& url) {
        const qsizetype from = seen.events.size();
        view->load(url);
        bool finished = false;
        EXPECT_TRUE(testing_support::waitUntil([&] {
            bool started = false;
            for (qsizetype i = from; i < seen.events.size(); ++i) {
                if (seen.events[i] == QLatin1String("started")) {
                    started = true;
                } else if (started) {
                    finished = seen.events[i] == QLatin1String("finished");
                    return true;
                }
            }
            return false;
        })) << url.toString().toStdString();
        return finished;
    }

    /// Runs a script in the top frame and waits for its value.
    QVariant evaluate(const QString& script) { return engine_test::evaluate(view.get(), script); }

    /// Waits until the page has drawn a few frames: before that, the engine drops input, and
    /// it sends touches only to the page regions whose listeners a frame has shown it.
    void waitForFrames() {
        view->runJavaScript(QStringLiteral(
            "window.framesDrawn = 0; (function count() { if (++window.framesDrawn < 4) "
            "requestAnimationFrame(count); })();"));
        EXPECT_TRUE(testing_support::waitUntil(
            [&] { return evaluate(QStringLiteral("window.framesDrawn")).toInt() >= 4; }));
    }

    /// The centre of an element of the page, in window coordinates.
    QPoint centreOf(const QString& id) {
        const QVariantMap box =
            evaluate(QStringLiteral("(() => { const r = document.getElementById('%1')"
                                    ".getBoundingClientRect(); return {x: r.x + r.width / 2, "
                                    "y: r.y + r.height / 2}; })()")
                         .arg(id))
                .toMap();
        return view->widget()->mapTo(&window,
                                     QPoint(box.value("x").toInt(), box.value("y").toInt()));
    }

    static testing_support::HttpResponse html(const QByteArray& body) {
        testing_support::HttpResponse response;
        response.body = body;
        return response;
    }
};

} // namespace engine_test
