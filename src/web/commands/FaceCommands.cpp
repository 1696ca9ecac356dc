#include "web/commands/FaceCommands.h"

#include "services/face/LivingConfigModel.h"
#include "services/face/NetAccessModel.h"
#include "services/media/ImageIOSave.h"
#include "ui/NavigationStack.h"
#include "ui/PhoneWindow.h"
#include "ui/face/DetectionViewController.h"
#include "ui/face/LivenessViewController.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(faceCommandsLog, "appshell.commands.face")

namespace commands {

namespace {

using Answer = std::function<void(const std::optional<QString>&)>;

// A reply value as text, as the page has always read it; a missing one is "(null)".
QString describe(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double number = value.toDouble();
        return number == double(qint64(number)) ? QString::number(qint64(number))
                                                : QString::number(number, 'g', 15);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("(null)");
}

QString codeAndMessage(const QJsonObject& reply) {
    return describe(reply.value(QLatin1String("error_code"))) + QLatin1Char(',') +
           describe(reply.value(QLatin1String("error_msg")));
}

bool succeeded(const QJsonObject& reply) {
    const QJsonValue code = reply.value(QLatin1String("error_code"));
    return (code.isDouble() && code.toDouble() == 0) ||
           (code.isString() && code.toString() == QLatin1String("0"));
}

std::optional<QString> account(const CommandMessage& message) {
    QString text = message.text(QStringLiteral("account")).value_or(QString());
    text.remove(QLatin1Char(' '));
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// Face screens go over everything, from the window's root. When the root already shows a
// screen the presentation is refused, and the refused screen goes with it.
void presentFaceScreen(CommandHost& host, ui::Screen* screen) {
    ui::Screen* from =
        ui::PhoneWindow::current() ? ui::PhoneWindow::current()->rootScreen() : nullptr;
    if (!from) from = host.hostScreen();
    if (from)
        from->present(screen, true);
    else
        delete screen;
}

/// Opens the detection screen; `captured` gets the kit's last best picture and the frame.
void detectFace(CommandHost& host,
                std::function<void(const QString& picture, const platform::FaceImages& images,
                                   const QImage& frame)>
                    captured) {
    auto* screen = new DetectionViewController;
    screen->setCompletion(
        [captured = std::move(captured)](const platform::FaceImages& images, const QImage& frame) {
            // A capture without a best picture ends the command without a word.
            if (images.bestImages.isEmpty()) return;
            const QString picture = images.bestImages.last();
            qCInfo(faceCommandsLog) << "face captured," << pictureSizeForLog(picture);
            captured(picture, images, frame);
        });
    presentFaceScreen(host, screen);
}

} // namespace

QString faceImageName(const QString& account) {
    // "/" and "%" are escaped, so that distinct accounts keep distinct files; a name of dots
    // alone would mean a folder.
    QString name = account;
    name.replace(QLatin1Char('%'), QStringLiteral("%25"));
    name.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    name.replace(QChar(0), QStringLiteral("%00"));
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        name.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return name;
}

std::optional<QString> searchAnswer(const std::optional<NetError>& error, const QByteArray& body,
                                    bool silentWithoutMatch) {
    const QJsonObject reply = faceReplyObject(body);
    if (error || !succeeded(reply)) return codeAndMessage(reply);
    const QJsonArray users =
        reply.value(QLatin1String("result")).toObject().value(QLatin1String("user_list")).toArray();
    if (users.isEmpty() && silentWithoutMatch) return std::nullopt;
    const double score =
        users.isEmpty() ? 0 : users.first().toObject().value(QLatin1String("score")).toDouble(0);
    // Only a close match is the person; anything weaker must not sign anyone in.
    if (score > 80) return codeAndMessage(reply);
    return QStringLiteral("-1,识别失败，请重试(%1)").arg(QString::number(score, 'f', 1));
}

void faceRegister(CommandHost& host, const CommandMessage& message) {
    const std::optional<QString> name = account(message);
    if (!name) return;
    const Answer answer = host.answerLater(message.callbackMethod());
    detectFace(host, [answer, name = *name](const QString& picture, const platform::FaceImages&,
                                            const QImage& frame) {
        NetAccessModel::sharedInstance().registerFaceWithImageBaseString(
            picture, name,
            [answer, name, frame](const std::optional<NetError>& error, const QByteArray& body) {
                const QJsonObject reply = faceReplyObject(body);
                if (error || !succeeded(reply)) {
                    answer(codeAndMessage(reply));
                    return;
                }
                answer(describe(reply.value(QLatin1String("error_code"))) +
                       QStringLiteral(",注册完毕!"));
                ImageIOSave::writeImage(frame, faceImageName(name));
            });
    });
}

void faceAccountVerify(CommandHost& host, const CommandMessage& message) {
    const std::optional<QString> name = account(message);
    if (!name) return;
    const Answer answer = host.answerLater(message.callbackMethod());
    detectFace(host, [answer, name = *name](const QString& picture, const platform::FaceImages&,
                                            const QImage&) {
        NetAccessModel::sharedInstance().searchFaceWithImageBaseString(
            picture, name, [answer](const std::optional<NetError>& error, const QByteArray& body) {
                if (auto text = searchAnswer(error, body, false)) answer(*text);
            });
    });
}

void faceDetectLogin(CommandHost& host, const CommandMessage& message) {
    const Answer answer = host.answerLater(message.callbackMethod());
    detectFace(host, [answer](const QString& picture, const platform::FaceImages&, const QImage&) {
        NetAccessModel::sharedInstance().searchFaceWithImageBaseString(
            picture, std::nullopt,
            [answer](const std::optional<NetError>& error, const QByteArray& body) {
                if (auto text = searchAnswer(error, body, true)) answer(*text);
            });
    });
}

void faceLiveness(CommandHost& host, const CommandMessage& message) {
    const LivingConfigModel& config = LivingConfigModel::sharedInstance();
    auto* screen = new LivenessViewController;
    screen->livenesswithList(config.liveActionArray, config.isByOrder, config.numOfLiveness);
    auto* stack = new ui::NavigationStack;
    stack->setRoot(screen);
    const Answer answer = host.answerLater(message.callbackMethod());
    screen->setMysecondblock([answer](const QString& code, const QString& text) {
        answer(code + QLatin1Char(',') + text);
    });
    presentFaceScreen(host, stack);
}

} // namespace commands
