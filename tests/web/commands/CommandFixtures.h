#pragma once

#include "base/BaseFixtures.h"
#include "base/Journal.h"
#include "base/Plist.h"
#include "base/SettingsCipher.h"
#include "platform/Keychain.h"
#include "platform/Platform.h"
#include "platform/WebView.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandState.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <memory>
#include <ostream>

/// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace commands_testing {

/// A web view that keeps the scripts it is asked to run and runs none.
class FakeWebView : public platform::WebView {
public:
    QStringList scripts;
    QList<platform::UserScript> userScripts;
    QStringList messageHandlers;
    /// The thread each script was run on.
    QList<QThread*> threads;

    QWidget* widget() override { return nullptr; }
    void addUserScript(const platform::UserScript& script) override { userScripts.append(script); }
    void addMessageHandler(const QString& name) override { messageHandlers.append(name); }
    void setNavigationDecider(std::function<bool(const platform::NavigationAction&)>) override {}
    void setMediaPlaybackRequiresUserAction(bool) override {}
    void load(const QUrl&) override {}
    void loadHtml(const QString&, const QUrl&) override {}
    void reload() override {}
    void stop() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    void goBackToFirst() override {}
    QUrl url() const override { return {}; }
    QUrl requestedUrl() const override { return {}; }
    QString title() const override { return {}; }
    double estimatedProgress() const override { return 1; }
    bool isLoading() const override { return false; }
    // The result callback is dropped and never called, so code that waits for a script's result
    // gets none from this view. scripts and threads grow together, and the same index in both
    // describes the same run.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)>) override {
        scripts.append(script);
        threads.append(QThread::currentThread());
    }
    QPointF scrollPosition() const override { return {}; }
    QSizeF contentsSize() const override { return {}; }
};

/// A container with one web view that can be swapped or closed.
class FakeHost : public commands::CommandHost {
public:
    FakeHost() : view(std::make_unique<FakeWebView>()), m_lifetime(std::make_unique<QObject>()) {}

    platform::WebView* currentWebView() const override { return view.get(); }
    // Returns null once close() has been called. The web view is not affected by that and has to
    // be reset separately.
    QObject* lifetime() const override { return m_lifetime.get(); }
    ui::Screen* hostScreen() const override { return nullptr; }
    commands::CommandState& commandState() override { return m_state; }
    commands::CommandState m_state;
    /// Ends the host's life as far as late answers can tell.
    void close() { m_lifetime.reset(); }

    // Public so that a test can replace or reset it; after a reset currentWebView() returns null.
    std::unique_ptr<FakeWebView> view;

private:
    std::unique_ptr<QObject> m_lifetime;
};

/// A keychain in memory that answers through the event loop.
class MemoryKeychain : public platform::Keychain {
public:
    QMap<QString, QByteArray> entries;

    // Installs itself as the platform's keychain and remembers the one before it. Nested instances
    // must therefore be destroyed in reverse order, or the wrong one is put back.
    MemoryKeychain() : m_previous(platform::Platform::current().keychain) {
        platform::Platform::current().keychain = this;
    }
    ~MemoryKeychain() override { platform::Platform::current().keychain = m_previous; }

    void read(const QString& key, std::function<void(platform::KeychainItem)> done) override {
        platform::KeychainItem item;
        // An unknown key leaves the item as it was default-constructed.
        if (entries.contains(key))
            item = {platform::KeychainItem::Status::Found, entries.value(key)};
        // The item is looked up now and only the answer is delayed, so a write made before the
        // callback runs does not change what this read reports.
        QTimer::singleShot(0, QCoreApplication::instance(), [done, item] { done(item); });
    }
    void write(const QString& key, const QByteArray& data,
               std::function<void(bool)> done) override {
        // The entry is visible in entries at once; only the confirmation waits for the event loop.
        entries.insert(key, data);
        QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(true); });
    }
    void remove(const QString& key, std::function<void(bool)> done) override {
        entries.remove(key);
        QTimer::singleShot(0, QCoreApplication::instance(), [done] { done(true); });
    }

private:
    platform::Keychain* m_previous;
};

/// A throw-away app with a journal: settings and Info.plist as the test writes them.
class CommandApp : public base_testing::TempApp {
public:
    // EXPECT is used because the fatal ASSERT macros return from the function and cannot be used
    // in a constructor.
    CommandApp() { EXPECT_TRUE(journal::open(root() + QStringLiteral("/journal.jsonl"))); }

    // The values pass through plist XML and the settings cipher on their way to the file. Call it
    // before the command whose behaviour should depend on them.
    void writeSettings(const QVariantMap& values) const {
        writeBundleFile(QStringLiteral("Setting.txt"),
                        settings_cipher::encrypt(plist::toXml(values)));
    }

    /// The alerts the app asked for so far, in order.
    QList<QJsonObject> alerts() const {
        QFile file(root() + QStringLiteral("/journal.jsonl"));
        QList<QJsonObject> found;
        if (!file.open(QIODevice::ReadOnly)) return found;
        // The whole journal is read again on each call. The empty piece after the last line break
        // parses to an empty object, which has no "call" and is skipped.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("call")).toString() == QStringLiteral("alert"))
                found.append(entry);
        }
        return found;
    }
};

/// A page message: methodName, the callback "cb" and further keys.
inline QVariantMap pageMessage(const QString& name, QVariantMap keys = {}) {
    // Replaces any methodName already in the keys, whereas a callbackMethod given by the test is
    // kept.
    keys.insert(QStringLiteral("methodName"), name);
    if (!keys.contains(QStringLiteral("callbackMethod")))
        keys.insert(QStringLiteral("callbackMethod"), QStringLiteral("cb"));
    return keys;
}

} // namespace commands_testing
