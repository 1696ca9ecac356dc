// The vendors' answers, opened in the app, find their way past the other clients.

#include "backends/simulator/SimulatedSocial.h"
#include "platform/Platform.h"
#include "services/social/QQLoginAndShare.h"
#include "shell/UrlRouter.h"

#include <gtest/gtest.h>

TEST(VendorRoutes, QQsShareAnswerPassesItsSignInClientAndReachesTheShareBlock) {
    SimulatedQQ qq(true, {}, {});
    SimulatedWeChat wechat(true, {}, {});
    SimulatedWeibo weibo(true, {}, {});
    platform::Platform& device = platform::Platform::current();
    device.qq = &qq;
    // Made with the QQ client, it registers the app's id, which this test has no bundle for.
    QQLoginAndShare& service = QQLoginAndShare::loginAndShare();
    qq.registerApp(QStringLiteral("1001"), {});
    wechat.registerApp(QStringLiteral("wxAPP"), {});
    weibo.registerApp(QStringLiteral("2002"), {});
    device.wechat = &wechat;
    device.weibo = &weibo;

    std::optional<bool> shared;
    std::optional<bool> signedIn;
    service.setShareFinishi([&shared](bool ok) { shared = ok; });
    service.setLonginFinishi(
        [&signedIn](bool ok, const std::optional<QVariantMap>&) { signedIn = ok; });
    UrlRouter router({});

    EXPECT_FALSE(
        qq.canHandleOpenUrl(QStringLiteral("tencent1001://response_from_qq?type=2&result=0")));
    EXPECT_TRUE(
        router.handleOpenURL(QStringLiteral("tencent1001://response_from_qq?type=2&result=0")));
    EXPECT_EQ(shared, true);
    EXPECT_EQ(signedIn, std::nullopt);
    EXPECT_TRUE(
        router.handleOpenURL(QStringLiteral("tencent1001://response_from_qq?type=2&result=-4")));
    EXPECT_EQ(shared, false);

    EXPECT_TRUE(router.handleOpenURL(QStringLiteral("tencent1001://qzapp/auth?result=cancel")));
    EXPECT_EQ(signedIn, false);

    // Another app's scheme is no vendor's answer.
    shared.reset();
    EXPECT_FALSE(
        router.handleOpenURL(QStringLiteral("tencent9999://response_from_qq?type=2&result=0")));
    EXPECT_EQ(shared, std::nullopt);
    device = platform::Platform();
}
