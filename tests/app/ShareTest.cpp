// The device's share sheet, asked for by a real page.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace testing_support;

TEST(Share, TheSheetTakesWebAndDataPicturesButNoFileOfTheUser) {
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QTemporaryDir outside;
    const QString secret = outside.filePath(QStringLiteral("secret.png"));
    ASSERT_TRUE(image.save(secret));

    LoopbackServer server;
    const QByteArray script =
        "ZVTJSBridge({methodName:'systemShare', title:'web', targetUrl:'https://site.test/a', "
        "imageurl:'/pic.png'.replace(/^/, location.origin)});\n"
        "ZVTJSBridge({methodName:'systemShare', title:'file', targetUrl:'https://site.test/b', "
        "imageurl:'" +
        QUrl::fromLocalFile(secret).toEncoded() +
        "'});\n"
        "ZVTJSBridge({methodName:'systemShare', title:'data', imageurl:'data:image/png;base64," +
        png.toBase64() + "'});\n";
    server.route("/", [&script](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><body><script>" + script + "</script></body></html>";
        return response;
    });
    server.route("/pic.png", [&png](const HttpRequest&) {
        HttpResponse response;
        response.contentType = "image/png";
        response.body = png;
        return response;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    const auto share = [&app](const char* title) {
        return app.waitForJournal([title](const QJsonObject& line) {
            return line.value(QStringLiteral("call")) == QLatin1String("systemShare") &&
                   line.value(QStringLiteral("title")) == QLatin1String(title);
        });
    };
    const auto web = share("web");
    ASSERT_TRUE(web);
    EXPECT_EQ(web->value(QStringLiteral("url")), QStringLiteral("https://site.test/a"));
    EXPECT_EQ(web->value(QStringLiteral("imageBytes")).toInt(), png.size());
    const auto file = share("file");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->value(QStringLiteral("imageBytes")).toInt(), 0) << "the user's file stays";
    const auto data = share("data");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->value(QStringLiteral("imageBytes")).toInt(), png.size());
    EXPECT_EQ(data->value(QStringLiteral("url")), QString());

    // The sheet itself is the device's, with its copy button.
    const auto sheet = app.waitForJournal([](const QJsonObject& line) {
        return line.value(QStringLiteral("title")) == QLatin1String("web") &&
               line.value(QStringLiteral("call")) != QLatin1String("systemShare");
    });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->value(QStringLiteral("buttons")).toArray().contains(QStringLiteral("拷贝")));
    EXPECT_EQ(app.stop(), 0);
}
