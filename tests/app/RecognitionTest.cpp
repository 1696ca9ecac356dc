// General text recognition in the running app: the capture screen takes a printed picture and
// the page hears the words the shell really read from it.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

// The test draws a picture with two known lines, names it in the device settings as the one the
// capture screen takes, and lets the page ask for recognition as soon as it loads. The result
// comes back through the page's own request, so the check spans the way from bridge call to
// callback.
TEST(RecognitionApp, PrintedTextIsReadAndAnsweredAsOneJsonLine) {
    QTemporaryDir folder;
    QImage page(900, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // The painter has its own block so that it has finished with the image before the image is
        // saved.
        QPainter painter(&page);
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(48);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(40, 110, QStringLiteral("Delivery note 4711"));
        painter.drawText(40, 220, QStringLiteral("收货地址"));
    }
    const QString picture = folder.filePath(QStringLiteral("note.png"));
    ASSERT_TRUE(page.save(picture));

    LoopbackServer server;
    // /got has no route: the test reads the answer from the recorded request, and the page ignores
    // the reply.
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><body><h1>read</h1><script>"
                        "function cb(t) { fetch('/got?t=' + encodeURIComponent(t)); }"
                        "ZVTJSBridge({methodName:'jsAIRecognition', type:'ACCURATE_BASIC',"
                        " callbackMethod:'cb'});"
                        "</script></body></html>";
        return response;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("isBaiduAITextios"), QStringLiteral("1")}};
    config.device = QJsonObject{
        {QStringLiteral("network"), QStringLiteral("wifi")},
        {QStringLiteral("recognition"), QJsonObject{{QStringLiteral("picture"), picture}}}};
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    QString answer;
    ASSERT_TRUE(waitUntil(
        [&] {
            // An empty t counts as no answer yet, so a callback with an empty string runs into the
            // timeout.
            for (const HttpRequest& request : server.requests())
                if (request.path == "/got")
                    answer = QUrlQuery(QUrl(QString::fromUtf8(request.target)))
                                 .queryItemValue(QStringLiteral("t"), QUrl::FullyDecoded);
            return !answer.isEmpty();
        },
        90000));
    // The page sends a line break as %0A and FullyDecoded turns it back, so a multi-line answer
    // would show here.
    EXPECT_FALSE(answer.contains(QLatin1Char('\n')));
    const QJsonObject result = QJsonDocument::fromJson(answer.toUtf8()).object();
    QStringList words;
    for (const QJsonValue& line : result.value(QStringLiteral("words_result")).toArray())
        words << line.toObject().value(QStringLiteral("words")).toString();
    EXPECT_EQ(result.value(QStringLiteral("words_result_num")).toInt(), words.size());
    // The reads at 0 and 1 below need both entries, so a wrong count must end the test here.
    ASSERT_EQ(words.size(), 2) << answer.toStdString();
    EXPECT_EQ(words.at(0), QStringLiteral("Delivery note 4711"));
    // Spaces are dropped before comparing, so only the characters and their order count. The copy
    // is needed because remove() changes its string.
    EXPECT_EQ(QString(words.at(1)).remove(QLatin1Char(' ')), QStringLiteral("收货地址"));

    const auto read = app.waitForCall(QStringLiteral("recognition.read"));
    ASSERT_TRUE(read);
    // The page sent only a type, so these two options were added by the shell. Both are strings:
    // toString() on a JSON boolean would give an empty string and fail.
    EXPECT_EQ(read->value(QStringLiteral("language_type")).toString(), QStringLiteral("CHN_ENG"));
    EXPECT_EQ(read->value(QStringLiteral("detect_direction")).toString(), QStringLiteral("true"));
    EXPECT_TRUE(app.waitForCall(QStringLiteral("recognition.dismiss")));
    EXPECT_EQ(app.stop(), 0);
}
