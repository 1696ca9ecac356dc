// What only a phone has, as the device profile describes it: the step counter, biometrics and
// the contact picker, asked for by a real page.

#include "support/LoopbackServer.h"
#include "support/PageAnswers.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// A page that runs `script` and reports every answer of `report(name)` to /answer.
void servePage(LoopbackServer& server, const QByteArray& script) {
    server.route("/", [script](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><body><script>function report(n){return function(v){new "
                        "Image().src='/answer?name='+n+'&value='+encodeURIComponent(v);};}\n" +
                        script + "</script></body></html>";
        return response;
    });
    server.route("/answer", [](const HttpRequest&) { return HttpResponse{}; });
}

} // namespace

// Each profile's biometrics and step counter take their own path through the commands; a
// profile without them has neither, and nothing succeeds unless the profile says so.
TEST(SimulatedPhone, StepsAndBiometricsAreTheProfilesOwn) {
    struct Case {
        const char* name;
        QJsonObject device;
        const char* kind;      // CheckBiometrics
        const char* confirmed; // fingerprint; null: no answer
        const char* reason;    // shown to the owner; null: nobody is asked
        const char* steps;
    };
    const auto biometrics = [](const char* kind, const char* outcome) {
        QJsonObject object{{QStringLiteral("kind"), QLatin1String(kind)}};
        if (outcome) object.insert(QStringLiteral("outcome"), QLatin1String(outcome));
        return object;
    };
    const Case cases[] = {
        {"nothing described", {}, "0", nullptr, nullptr, "(null)"},
        {"a face that passes",
         {{QStringLiteral("biometrics"), biometrics("faceID", "success")},
          {QStringLiteral("steps"), 3521}},
         "2",
         "1",
         "验证Face ID",
         "3521"},
        {"a fingerprint that fails",
         {{QStringLiteral("biometrics"), biometrics("touchID", "failure")}},
         "1",
         "0",
         "按指纹",
         "(null)"},
        {"a face check the owner cancels",
         {{QStringLiteral("biometrics"), biometrics("faceID", "cancel")},
          {QStringLiteral("steps"), 0}},
         "2",
         "0",
         "验证Face ID",
         "0"},
        {"enrolled, no outcome given",
         {{QStringLiteral("biometrics"), biometrics("touchID", nullptr)}},
         "1",
         "0",
         "按指纹",
         "(null)"},
        {"a face on a system before 11",
         {{QStringLiteral("biometrics"), biometrics("faceID", "success")},
          {QStringLiteral("systemVersion"), QStringLiteral("10.3")}},
         "1",
         "1",
         "按指纹",
         "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        servePage(server, "ZVTJSBridge({methodName:'CheckBiometrics', callbackMethod:'onKind'});\n"
                          "window.onKind=report('kind');window.onSteps=report('steps');"
                          "window.onConfirm=report('confirm');\n"
                          "ZVTJSBridge({methodName:'fingerprint', callbackMethod:'onConfirm'});\n"
                          "ZVTJSBridge({methodName:'GetStepCount', callbackMethod:'onSteps'});\n");
        RunningApp::Config config;
        config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                           {QStringLiteral("is_fingerprint"), QStringLiteral("1")},
                           {QStringLiteral("isStepCount"), QStringLiteral("1")}};
        QJsonObject device = c.device;
        device.insert(QStringLiteral("network"), QStringLiteral("wifi"));
        config.device = device;
        RunningApp app(config);
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        EXPECT_EQ(waitForAnswer(server, QStringLiteral("kind")), QString::fromUtf8(c.kind));
        EXPECT_EQ(waitForAnswer(server, QStringLiteral("steps")), QString::fromUtf8(c.steps));
        if (c.reason) {
            const auto asked = app.waitForCall(QStringLiteral("biometrics.evaluate"));
            ASSERT_TRUE(asked);
            EXPECT_EQ(asked->value(QStringLiteral("reason")).toString(),
                      QString::fromUtf8(c.reason));
            EXPECT_EQ(waitForAnswer(server, QStringLiteral("confirm")),
                      QString::fromUtf8(c.confirmed));
        } else {
            EXPECT_FALSE(app.waitForCall(QStringLiteral("biometrics.evaluate"), 0));
            EXPECT_FALSE(answer(server, QStringLiteral("confirm")));
            EXPECT_TRUE(app.standardError().contains("TouchID设备不可用"))
                << app.standardError().constData();
        }
        EXPECT_EQ(app.stop(), 0);
    }
}

namespace {

// The rows of `image` between `top` and `bottom` that hold dark ink, as bands of adjacent rows.
int inkBands(const QImage& image, int top, int bottom) {
    int bands = 0;
    bool inBand = false;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = 12; x < image.width() - 12 && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 110;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

// The first row under `from` drawn in the list's hairline grey across most of the width.
int hairlineBelow(const QImage& image, int from) {
    for (int y = from; y < image.height(); ++y) {
        int grey = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (qAbs(pixel.red() - 0xe5) < 6 && qAbs(pixel.blue() - 0xea) < 6) ++grey;
        }
        if (grey > image.width() * 3 / 4) return y;
    }
    return -1;
}

} // namespace

// The picker shows a contact's birthday, and an empty number takes no line of its own.
TEST(SimulatedPhone, TheContactPickerShowsTheBirthdayAndNoEmptyNumber) {
    LoopbackServer server;
    servePage(server, "ZVTJSBridge({methodName:'getContact', callbackMethod:'onPick'});\n"
                      "window.onPick=report('pick');\n");
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("isContacts"), QStringLiteral("1")}};
    config.device =
        QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")},
                    {QStringLiteral("screen"), QJsonObject{{QStringLiteral("width"), 375},
                                                           {QStringLiteral("height"), 667},
                                                           {QStringLiteral("scale"), 2}}},
                    {QStringLiteral("contacts"),
                     QJsonObject{{QStringLiteral("permission"), QStringLiteral("granted")}}}};
    RunningApp app(config);
    const QJsonArray contacts{QJsonObject{
        {QStringLiteral("givenName"), QStringLiteral("三")},
        {QStringLiteral("familyName"), QStringLiteral("张")},
        {QStringLiteral("phoneNumbers"),
         QJsonArray{QJsonObject{{QStringLiteral("label"), QStringLiteral("mobile")},
                                {QStringLiteral("value"), QString()}},
                    QJsonObject{{QStringLiteral("label"), QStringLiteral("mobile")},
                                {QStringLiteral("value"), QStringLiteral("13800000000")}}}},
        {QStringLiteral("birthday"), QStringLiteral("1990-05-17")}}};
    ASSERT_TRUE(QDir().mkpath(app.dataDirectory() + QStringLiteral("/device")));
    QFile store(app.dataDirectory() + QStringLiteral("/device/contacts.json"));
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(QJsonDocument(contacts).toJson());
    store.close();
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    // Three lines of ink in the contact's row: the name, the one number and the birthday. The
    // same two screenshots in a row: the picker has stopped moving.
    int bands = -1;
    int rowBottom = -1;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage shot = app.screenshot();
            if (shot.isNull()) return false;
            // Under the status bar and the picker's own bar with its hairline.
            const int barLine = hairlineBelow(shot, 20);
            const int row = barLine < 0 ? -1 : hairlineBelow(shot, barLine + 4);
            const int found = row < 0 ? -1 : inkBands(shot, barLine + 2, row);
            const bool settled = found == bands && row == rowBottom && found > 0;
            bands = found;
            rowBottom = row;
            return settled;
        },
        30000));
    EXPECT_EQ(bands, 3);

    EXPECT_EQ(
        app.send(QStringLiteral("touch"), QStringLiteral("187,%1 187,%1").arg(rowBottom - 20)),
        QStringLiteral("ok"));
    const auto picked = waitForAnswer(server, QStringLiteral("pick"));
    ASSERT_TRUE(picked);
    const QJsonObject contact = QJsonDocument::fromJson(picked->toUtf8()).object();
    EXPECT_EQ(contact.value(QStringLiteral("telNums")).toArray(),
              QJsonArray{QStringLiteral("13800000000")});
    EXPECT_EQ(app.stop(), 0);
}
