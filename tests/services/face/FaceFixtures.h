#pragma once

#include "backends/simulator/SimulatedFaceKit.h"
#include "base/BaseFixtures.h"
#include "base/Journal.h"
#include "base/SettingsCipher.h"
#include "platform/Camera.h"
#include "platform/Platform.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/Wait.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QThread>
#include <memory>
#include <ostream>

namespace face_testing {

/// A camera whose frames the test hands in, from a thread of their own as a camera's come.
class FakeCamera : public platform::Camera {
public:
    platform::CameraAuthorization authorization = platform::CameraAuthorization::Authorized;
    bool available = true;
    int starts = 0;
    std::atomic<bool> running{false};

    bool isAvailable(platform::CameraPosition) const override { return available; }
    platform::CameraAuthorization authorizationStatus() const override { return authorization; }
    void requestAccess(std::function<void(bool)> done) override { done(false); }
    void start(platform::CameraPosition position) override {
        ++starts;
        m_position = position;
        running = true;
    }
    void stop() override { running = false; }
    bool isRunning() const override { return running; }
    platform::CameraPosition position() const override { return m_position; }
    bool hasTorch() const override { return false; }
    bool isTorchOn() const override { return false; }
    void setTorchOn(bool) override {}
    platform::FlashMode flashMode() const override { return platform::FlashMode::Off; }
    void setFlashMode(platform::FlashMode) override {}

    /// One frame from the frame thread; returns once it has been delivered.
    void deliver(const QImage& frame) {
        std::unique_ptr<QThread> thread(QThread::create([this, frame] {
            if (running) Q_EMIT frameCaptured(frame);
        }));
        thread->start();
        thread->wait();
    }

private:
    platform::CameraPosition m_position = platform::CameraPosition::Front;
};

/// A face picture: a plain frame with something drawn in the middle.
inline QImage testFrame(int width = 480, int height = 640) {
    QImage frame(width, height, QImage::Format_RGB32);
    frame.fill(QColor(90, 120, 160));
    QPainter painter(&frame);
    painter.setBrush(QColor(230, 190, 160));
    painter.drawEllipse(QPoint(width / 2, height / 2), width / 4, height / 5);
    return frame;
}

/// A screen whose brightness the app may change.
class LitScreen : public FakeScreen {
public:
    double light = 0.4;
    double brightness() const override { return light; }
    void setBrightness(double value) override { light = value; }
};

/// A throw-away app on a 375 × 667 phone with a journal, a window, a fake camera and the
/// simulated face kit; the face cloud is a loopback server.
class FaceApp : public base_testing::TempApp {
public:
    FakeDevice device;
    LitScreen screen;
    FakeCamera camera;
    testing_support::LoopbackServer cloud;
    std::unique_ptr<SimulatedFaceKit> kit;
    std::unique_ptr<ui::PhoneWindow> window;
    ui::Screen* root = nullptr;
    platform::Platform saved;

    FaceApp() : saved(platform::Platform::current()) {
        EXPECT_TRUE(journal::open(this->root_() + QStringLiteral("/journal.jsonl")));
        screen.size = {375, 667};
        screen.mode = {750, 1334};
        platform::Platform::current().screen = &screen;
        writeSettings({{QStringLiteral("isFaceLiveness"), QStringLiteral("1")},
                       {QStringLiteral("baidu_face_group_id"), QStringLiteral("group1")}});
        writeInfo({{QStringLiteral("Services"),
                    QVariantMap{{QStringLiteral("faceCloud"),
                                 cloud.url(QString()).toString(QUrl::StripTrailingSlash)}}}});
        platform::Platform::current().camera = &camera;
        script({}, {});
    }
    ~FaceApp() {
        window.reset();
        platform::Platform::current() = saved;
    }

    QString root_() const { return TempApp::root(); }

    void writeSettings(const QVariantMap& values) const {
        writeBundleFile(QStringLiteral("Setting.txt"),
                        settings_cipher::encrypt(plist::toXml(values)));
    }
    /// The kit's statuses frame by frame.
    void script(const QList<int>& detection, const QList<int>& liveness, int landmarks = 0) {
        kit = std::make_unique<SimulatedFaceKit>(detection, liveness, 1, landmarks);
        platform::Platform::current().faceKit = kit.get();
    }
    void showWindow() {
        window = std::make_unique<ui::PhoneWindow>();
        root = new ui::Screen;
        window->setRootScreen(root);
        window->show();
    }
    template <typename T>
    T* presented() const {
        ui::Screen* shown = root ? root->presentedScreen() : nullptr;
        if (auto* screen = qobject_cast<T*>(shown)) return screen;
        if (auto* stack = qobject_cast<ui::NavigationStack*>(shown))
            return qobject_cast<T*>(stack->top());
        return nullptr;
    }

    QList<QJsonObject> journalCalls(const QString& call) const {
        QFile file(root_() + QStringLiteral("/journal.jsonl"));
        QList<QJsonObject> found;
        if (!file.open(QIODevice::ReadOnly)) return found;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.value(QStringLiteral("call")).toString() == call) found.append(entry);
        }
        return found;
    }
};

/// A JSON reply of the face cloud.
inline testing_support::HttpResponse jsonReply(const QJsonObject& body) {
    testing_support::HttpResponse response;
    response.contentType = "application/json";
    response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return response;
}

/// A search reply whose best match scores `score`.
inline QJsonObject matchReply(double score) {
    return {{QStringLiteral("error_code"), 0},
            {QStringLiteral("error_msg"), QStringLiteral("SUCCESS")},
            {QStringLiteral("result"),
             QJsonObject{{QStringLiteral("user_list"),
                          QJsonArray{QJsonObject{
                              {QStringLiteral("score"), score},
                              {QStringLiteral("user_info"), QStringLiteral("alice")}}}}}}};
}

} // namespace face_testing
