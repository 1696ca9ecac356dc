#include "backends/simulator/SimulatedTextRecognition.h"

#include "base/Journal.h"

#include <QCoreApplication>
#include <QTimer>

SimulatedTextRecognition::SimulatedTextRecognition(QString picture, QJsonObject answers)
    : m_picture(std::move(picture)), m_answers(std::move(answers)) {}

QString SimulatedTextRecognition::typeName(platform::RecognitionCall call) {
    using platform::RecognitionCall;
    switch (call) {
    case RecognitionCall::AccurateBasic:
        return QStringLiteral("ACCURATE_BASIC");
    case RecognitionCall::BankCard:
        return QStringLiteral("BANK_CARD");
    case RecognitionCall::VehicleLicense:
        return QStringLiteral("VEHICLE_LICENSE");
    case RecognitionCall::DrivingLicense:
        return QStringLiteral("DRIVING_LICENSE");
    case RecognitionCall::LicensePlate:
        return QStringLiteral("LICENSE_PLATE");
    case RecognitionCall::BusinessLicense:
        return QStringLiteral("BUSINESS_LICENSE");
    case RecognitionCall::Receipt:
        return QStringLiteral("RECEIPT");
    case RecognitionCall::IdCardFront:
        return QStringLiteral("ID_CARD_FRONT");
    case RecognitionCall::IdCardBack:
        return QStringLiteral("ID_CARD_BACK");
    }
    return {};
}

void SimulatedTextRecognition::authorize(const QString& apiKey, const QString& secretKey) {
    // The keys stay out of the journal; only whether they were given goes in.
    journal::call(QStringLiteral("recognition.authorize"),
                  {{QStringLiteral("keys"), !apiKey.isEmpty() && !secretKey.isEmpty()}});
}

void SimulatedTextRecognition::capture(std::optional<int> cardKind,
                                       std::function<void(std::optional<QImage>)> captured) {
    journal::call(
        QStringLiteral("recognition.capture"),
        {{QStringLiteral("screen"), cardKind ? QStringLiteral("card") : QStringLiteral("general")},
         {QStringLiteral("cardKind"), cardKind ? QJsonValue(*cardKind) : QJsonValue()}});
    std::optional<QImage> picture;
    if (!m_picture.isEmpty()) {
        QImage image(m_picture);
        if (!image.isNull()) picture = image;
    }
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [captured = std::move(captured), picture] { captured(picture); });
}

void SimulatedTextRecognition::dismissCapture() {
    journal::call(QStringLiteral("recognition.dismiss"));
}

void SimulatedTextRecognition::recognize(
    platform::RecognitionCall call, const QImage& image, const QMap<QString, QString>& options,
    std::function<void(const QJsonObject&)> success,
    std::function<void(const platform::RecognitionError&)> failure) {
    Q_UNUSED(image)
    const QString type = typeName(call);
    QJsonObject given;
    for (auto it = options.begin(); it != options.end(); ++it)
        given.insert(it.key(), it.value());
    journal::call(QStringLiteral("recognition.recognize"),
                  {{QStringLiteral("type"), type}, {QStringLiteral("options"), given}});
    const QJsonObject answer = m_answers.value(type).toObject();
    QTimer::singleShot(0, QCoreApplication::instance(), [answer, success, failure] {
        if (answer.value(QLatin1String("result")).isObject()) {
            success(answer.value(QLatin1String("result")).toObject());
            return;
        }
        const QJsonObject error = answer.value(QLatin1String("error")).toObject();
        if (!error.isEmpty()) {
            failure({error.value(QLatin1String("code")).toInt(),
                     error.value(QLatin1String("message")).toString()});
            return;
        }
        failure({kNotScripted, QStringLiteral("no answer on this simulated device")});
    });
}
