// What the two share probes read of a real page: the container's (page title and description
// meta) and the page screens' (the page's marked elements first).

#include "backends/webengine/Engine.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "platform/Reachability.h"
#include "screens/PageShareProbe.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "support/Wait.h"
#include "web/PWKWebView.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Fixed answers, so that the engine is told the same network state whatever machine the tests run
// on.
class WiFi : public platform::Reachability {
public:
    platform::NetworkStatus status() const override { return platform::NetworkStatus::ViaWiFi; }
    QString radioAccessTechnology() const override { return {}; }
};

class ShareProbe : public testing::Test {
protected:
    // Chromium refuses to start as root with its sandbox on. The variable is read when the web
    // engine starts, so it has to be set before the first test makes an engine.
    static void SetUpTestSuite() {
        if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // The order matters: folders and bundle come first, then the engine, and the engine is
    // registered with PWKWebView before the container is made.
    void SetUp() override {
        ASSERT_TRUE(Folders::setCurrent(data.path()));
        ASSERT_TRUE(testing_support::installBundle(bundle.path(), {}));
        engine = std::make_unique<webengine::Engine>(&reachability);
        PWKWebView::setEngine(engine.get());
        container = std::make_unique<PWKWebView>();
        container->resize(375, 667);
        container->show();
    }
    // Undoes SetUp backwards. The container goes while its engine still lives, and the registered
    // pointer is cleared before the engine it names is destroyed.
    void TearDown() override {
        container.reset();
        PWKWebView::setEngine(nullptr);
        engine.reset();
        GetPlist::resetForTesting();
    }

    /// Loads a new page at a new address and waits for it.
    void load(const QByteArray& head, const QByteArray& body) {
        // The counter gives each page its own address, "/page1", then "/page2", so a page left
        // from an earlier load can't pass for the new one. The path is kept for the tests to
        // compare with the record's targetUrl.
        path = "/page" + QByteArray::number(++pages);
        // Head and body are captured by value because the handler runs later, when the browser's
        // request arrives.
        server.route(path, [head, body](const testing_support::HttpRequest&) {
            HttpResponse response;
            response.body = "<html><head><title>Page</title>" + head + "</head><body>" + body +
                            "</body></html>";
            return response;
        });
        const QUrl address = server.url(QString::fromLatin1(path));
        container->myWebView()->load(address);
        // Not loading is also true before the load has begun, so the address and title must match
        // too. The title is needed because the probes' fallbacks read it.
        ASSERT_TRUE(waitUntil(
            [&] {
                return !container->myWebView()->isLoading() &&
                       container->myWebView()->url() == address &&
                       container->myWebView()->title() == QLatin1String("Page");
            },
            20000));
    }

    // Turns a probe that answers through a callback into a plain call. The callback writes to
    // locals by reference, so it has to run before this returns. Without an answer the wait fails
    // and an empty record comes back.
    template <typename Probe>
    commands::ShareMsg probed(Probe probe) {
        std::optional<commands::ShareMsg> got;
        int calls = 0;
        probe([&](const commands::ShareMsg& record) {
            got = record;
            ++calls;
        });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        // One answer per request: a probe that reported each value it found separately would fail
        // here.
        EXPECT_EQ(calls, 1);
        return got.value_or(commands::ShareMsg{});
    }
    commands::ShareMsg containerProbe() {
        return probed([this](auto done) { commands::getshareMsg(*container, done); });
    }
    commands::ShareMsg screenProbe() {
        return probed([this](auto done) { gatherPageShareMsg(container.get(), done); });
    }

    QTemporaryDir data, bundle;
    WiFi reachability;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<PWKWebView> container;
    testing_support::LoopbackServer server;
    QByteArray path;
    int pages = 0;
};

} // namespace

TEST_F(ShareProbe, TheContainerTakesTheLastDescriptionElseTheTitle) {
    load("<meta name='description' content='first'><meta name='Description' content='second'>",
         "<p class='ZVTTitle'>marked</p>");
    const commands::ShareMsg both = containerProbe();
    EXPECT_EQ(both.title, QStringLiteral("Page")) << "the container reads no marked elements";
    // Two rules in one: the meta name matches in either case, and the later of two descriptions
    // wins.
    EXPECT_EQ(both.content, QStringLiteral("second"));
    EXPECT_EQ(both.targetUrl, server.url(QString::fromLatin1(path)).toString());
    EXPECT_FALSE(both.imageurl);
    EXPECT_FALSE(both.callbackMethod);

    // Without a description the content falls back to the document's title.
    load("", "<p>plain</p>");
    EXPECT_EQ(containerProbe().content, QStringLiteral("Page"));
}

TEST_F(ShareProbe, ThePageScreenReadsTheMarkedElementsFirst) {
    load("<meta name='description' content='meta text'>",
         "<h1 class='ZVTTitle'>A &amp; B</h1><img class='ZVTimg' src='/pic.png'>"
         "<div class='ZVTContent'></div>");
    const commands::ShareMsg marked = screenProbe();
    // The marked title is taken as markup and not as plain text, so the ampersand stays an entity.
    EXPECT_EQ(marked.title, QStringLiteral("A &amp; B"));
    // The element's src is relative, but the record holds the absolute address, which can be used
    // outside the page.
    EXPECT_EQ(marked.imageurl, server.url(QStringLiteral("/pic.png")).toString());
    EXPECT_EQ(marked.content, QStringLiteral("meta text")) << "an empty content falls back";
    EXPECT_EQ(marked.targetUrl, server.url(QString::fromLatin1(path)).toString());

    // Nothing but the content is marked here, so each field falls back on its own: the title comes
    // from the document while the content still comes from its element.
    load("", "<div class='ZVTContent'>body text</div>");
    const commands::ShareMsg bare = screenProbe();
    EXPECT_EQ(bare.title, QStringLiteral("Page"));
    EXPECT_FALSE(bare.imageurl) << "no image element leaves the address unset";
    EXPECT_EQ(bare.content, QStringLiteral("body text"));
}
