// The navigation decision as a plain function: its rules in order, by table.

#include "web/NavigationPolicy.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using navigation::Decision;
using navigation::PolicyInputs;
using Type = platform::NavigationAction::Type;

namespace {

platform::NavigationAction action(Type type = Type::Other, bool mainFrame = true) {
    platform::NavigationAction a;
    a.type = type;
    a.mainFrame = mainFrame;
    return a;
}

Decision allow() {
    Decision d;
    d.allow = true;
    return d;
}
Decision opens(QStringList addresses) {
    Decision d;
    d.openWithSystem = std::move(addresses);
    return d;
}

// A host that consents, the pay scheme "s", and the settings that switch every rule on.
PolicyInputs consenting() {
    PolicyInputs in;
    in.askHost = [] { return std::optional<bool>(true); };
    in.payPrefix = QStringLiteral("http://pay.test/h5");
    in.payScheme = QStringLiteral("s");
    in.appPayPrefix = QStringLiteral("apppay://pay");
    in.bundleScheme = QStringLiteral("demo");
    in.chatHost = QStringLiteral("chat.test");
    return in;
}

} // namespace

TEST(NavigationDecision, PathAfterTheRealHost) {
    const QList<std::pair<QString, QString>> cases{
        {"http://a.test/index.html?x=a.test", "/index.html?x=a.test"},
        {"http://a.test/a.test/b.html", "/a.test/b.html"},
        {"http://127.0.0.1:8080/p.html#f", ":8080/p.html#f"},
        {"http://u:p@a.test/p", "/p"},
        {"http://[::1]:80/p", ":80/p"},
        {"http://a.test", ""},
        {"tel:123", "tel:123"},
        {"file:///x/y.html", "file:///x/y.html"},
    };
    for (const auto& [address, path] : cases)
        EXPECT_EQ(navigation::pathAfterHost(address), path) << address.toStdString();
}

TEST(NavigationDecision, PayAddressGetsTheReturnSchemeOnceThenLoads) {
    const PolicyInputs in = consenting();
    Decision first =
        navigation::decide("http://pay.test/h5?x=1&redirect_url=https%3A%2F%2Fshop", action(), in);
    EXPECT_FALSE(first.allow);
    // The head keeps its own "&"; "https%3A%2F%2F" ending in "s%3A%2F%2F" is no rewrite yet.
    EXPECT_EQ(first.payRedirect,
              "http://pay.test/h5?x=1&&redirect_url=s%3A%2F%2Fhttps%3A%2F%2Fshop");
    EXPECT_EQ(navigation::decide(first.payRedirect, action(), in), allow());

    EXPECT_EQ(navigation::decide("http://pay.test/h5?x=1", action(), in).payRedirect,
              "http://pay.test/h5?x=1&redirect_url=s%3A%2F%2F");

    PolicyInputs noScheme = in;
    noScheme.payScheme.clear();
    EXPECT_EQ(navigation::decide("http://pay.test/h5?x=1", action(), noScheme), allow());
    PolicyInputs emptyPrefix = in;
    emptyPrefix.payPrefix = QString();
    EXPECT_EQ(navigation::decide("http://pay.test/h5?x=1", action(), emptyPrefix), allow());
}

TEST(NavigationDecision, OtherAppsAndTheFinalSchemeRule) {
    PolicyInputs in = consenting();
    in.otherAppFragments = QStringList{"", "tel:", "chat.test", "apppay://", "weixin://"};
    const QList<std::pair<QString, Decision>> cases{
        {"tel:123", opens({"telprompt://123"})},
        // The number is the text after "uin=", also for the first parameter.
        {"http://chat.test/msg?uin=42&site=x",
         opens({"mqq://im/chat?chat_type=wpa&uin=42&version=1&src_type=web"})},
        {"http://chat.test/msg?a=1&uin=7&uin=8",
         opens({"mqq://im/chat?chat_type=wpa&uin=7&version=1&src_type=web",
                "mqq://im/chat?chat_type=wpa&uin=8&version=1&src_type=web"})},
        {"http://chat.test/msg", opens({})},
        {"apppay://pay/?%7B%22a%22%3A1%7D",
         opens({"apppay://pay/?%7B%0A%20%20%20%20%22a%22%3A%201%2C%0A%20%20%20%20%22"
                "fromAppUrlScheme%22%3A%20%22demo%22%0A%7D"})},
        {"weixin://pay", opens({"weixin://pay"})},
        {"https://a.test/", allow()},
        {"about:blank", opens({"about:blank"})},
        {"mailto:a@b.test", opens({"mailto:a@b.test"})},
        // Outside the bundle, a file address loads nothing and goes nowhere.
        {"file:///etc/passwd", Decision{}},
    };
    for (const auto& [address, expected] : cases) {
        const Decision got = navigation::decide(address, action(), in);
        EXPECT_EQ(got.allow, expected.allow) << address.toStdString();
        EXPECT_EQ(got.openWithSystem, expected.openWithSystem) << address.toStdString();
    }

    // Unlisted, a telephone address goes on unchanged.
    in.otherAppFragments.reset();
    EXPECT_EQ(navigation::decide("tel:123", action(), in), opens({"tel:123"}));
}

TEST(NavigationDecision, HostConsentNewWindowsAndLocalPages) {
    QTemporaryDir bundle;
    PolicyInputs in = consenting();
    in.bundleDirectory = bundle.path();
    in.openNewWindow = true;
    in.replacements = QMap<QString, QString>{{"/a.html?x=1", "a.html"}, {"/b.js", "b.js"}};
    in.localResource = [](const QString& name) { return "/bundle/LocalResource/" + name; };

    Decision window = navigation::decide("http://a.test/p", action(Type::LinkActivated), in);
    EXPECT_FALSE(window.allow);
    EXPECT_EQ(window.newWindow, "http://a.test/p");
    // A link that opens a window is never replaced below it.
    EXPECT_EQ(
        navigation::decide("http://a.test/a.html?x=1", action(Type::LinkActivated), in).localFile,
        QString());

    Decision local = navigation::decide("http://a.test/a.html?x=1", action(), in);
    EXPECT_FALSE(local.allow);
    EXPECT_EQ(local.localFile, "/bundle/LocalResource/a.html");
    // A frame, a key that is no page, and a key that is not exact load from the network.
    EXPECT_EQ(navigation::decide("http://a.test/a.html?x=1", action(Type::Other, false), in),
              allow());
    EXPECT_EQ(navigation::decide("http://a.test/b.js", action(), in), allow());
    EXPECT_EQ(navigation::decide("http://a.test/a.html?x=2", action(), in), allow());

    PolicyInputs refusing = in;
    refusing.askHost = [] { return std::optional<bool>(false); };
    EXPECT_EQ(navigation::decide("https://a.test/", action(), refusing), Decision{});
    // A host that does not decide lets everything load, other apps' addresses too.
    PolicyInputs silent = in;
    silent.askHost = nullptr;
    EXPECT_EQ(navigation::decide("tel:1", action(), silent), allow());
    silent.askHost = [] { return std::optional<bool>(); };
    EXPECT_EQ(navigation::decide("weixin://x", action(), silent), allow());
}
