/*
 * Lets screen tests run without a browser engine or an installed app. FakeEngine registers itself
 * with PWKWebView, so the views made through it are FakeWebViews, which record calls and answer
 * from fields the test sets. TempApp writes settings and files into a temporary bundle and makes
 * that bundle the current one. Create both before the screen under test. Use one FakeEngine at a
 * time, as its destructor clears the shared engine pointer.
 */
#pragma once

#include "base/Bundle.h"
#include "base/Folders.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"
#include "platform/WebView.h"
#include "web/PWKWebView.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace screens_testing {

/// The widget of a fake web view: it counts the presses that reach it.
class PageWidget : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;

protected:
    // Accepting the press stops Qt from passing it on to the parent, so a press counted here does
    // not also reach the widgets behind.
    void mousePressEvent(QMouseEvent* event) override {
        ++presses;
        event->accept();
    }
};

/// A web view that records what it is asked to do; tests drive its events by hand.
class FakeWebView : public platform::WebView {
public:
    explicit FakeWebView(QWidget* parent) : m_widget(new PageWidget(parent)) {}
    // A parent widget may already have deleted the page. The QPointer is null by then, and
    // deleting null does nothing.
    ~FakeWebView() override { delete m_widget.data(); }

    QList<QUrl> loads;
    QStringList scripts;
    QStringList handlers;
    int reloads = 0;
    int forwards = 0;
    bool back = false;
    QUrl current;
    QString pageTitle;
    QPointF position;
    QSizeF contents;

    PageWidget* page() const { return m_widget; }

    QWidget* widget() override { return m_widget; }
    void addUserScript(const platform::UserScript&) override {}
    void addMessageHandler(const QString& name) override { handlers.append(name); }
    void setNavigationDecider(std::function<bool(const platform::NavigationAction&)>) override {}
    void setMediaPlaybackRequiresUserAction(bool) override {}
    // The address becomes current at once, but no loading takes place and no event is raised.
    void load(const QUrl& url) override {
        loads.append(url);
        current = url;
    }
    void loadHtml(const QString&, const QUrl&) override {}
    void reload() override { ++reloads; }
    void stop() override {}
    bool canGoBack() const override { return back; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override { ++forwards; }
    void goBackToFirst() override {}
    QUrl url() const override { return current; }
    QUrl requestedUrl() const override { return current; }
    QString title() const override { return pageTitle; }
    double estimatedProgress() const override { return 0; }
    bool isLoading() const override { return false; }
    // The callback is dropped, so code that waits for a script's result gets no answer from this
    // fake.
    void runJavaScript(const QString& script, std::function<void(const QVariant&)>) override {
        scripts.append(script);
    }
    QPointF scrollPosition() const override { return position; }
    QSizeF contentsSize() const override { return contents; }

private:
    QPointer<PageWidget> m_widget;
};

/// Hands out fake web views and keeps a list of them, first made first.
class FakeEngine : public platform::WebEngine {
public:
    FakeEngine() { PWKWebView::setEngine(this); }
    ~FakeEngine() override { PWKWebView::setEngine(nullptr); }

    // The caller owns the views, so an entry is valid only as long as the caller keeps that view.
    QList<FakeWebView*> views;

    std::unique_ptr<platform::WebView> createWebView(QWidget* parent) override {
        auto view = std::make_unique<FakeWebView>(parent);
        views.append(view.get());
        return view;
    }
    QString defaultUserAgent() const override { return QStringLiteral("Fake"); }
    void setUserAgent(const QString&) override {}
};

/// A throw-away app: a bundle with these settings and a data folder, installed as this
/// process's own.
class TempApp {
public:
    // The folders are made before the first write, since QFile does not create them. Checks here
    // are EXPECTs because gtest's ASSERT macros cannot be used in a constructor.
    explicit TempApp(const QVariantMap& settings = {}) {
        EXPECT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("bundle/LocalResource"));
        EXPECT_TRUE(Folders::setCurrent(m_root.filePath(QStringLiteral("data"))));
        setSettings(settings);
    }
    // Forgets the settings read from this bundle, so the next test does not see them. The folder
    // itself is removed afterwards, with m_root.
    ~TempApp() { GetPlist::resetForTesting(); }

    QString bundleDir() const { return m_root.filePath(QStringLiteral("bundle")); }

    // Replaces all settings: a key left out of the new map is gone, not kept from before.
    void setSettings(const QVariantMap& settings) {
        writeFile(QStringLiteral("Setting.txt"), settings_cipher::encrypt(plist::toXml(settings)));
    }
    // The name is relative to the bundle, and a subfolder in it must already exist, as
    // LocalResource does.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile file(bundleDir() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        // Closing flushes the bytes to disk before the settings are reset, so a later read finds
        // the whole file.
        file.close();
        Bundle::setMain(bundleDir());
        GetPlist::resetForTesting();
    }

private:
    QTemporaryDir m_root;
};

} // namespace screens_testing
