#pragma once

#include "platform/TextRecognition.h"

#include <QJsonObject>
#include <QString>

/// The text recognition kit of a simulated device. Its capture screen "takes" the profile's
/// picture (none cancels); a recognition call answers what the profile's "answers" script for
/// its type, and otherwise fails. Nothing is recognised that the profile does not say.
class SimulatedTextRecognition : public platform::TextRecognitionKit {
public:
    SimulatedTextRecognition(QString picture, QJsonObject answers);

    void authorize(const QString& apiKey, const QString& secretKey) override;
    void capture(std::optional<int> cardKind,
                 std::function<void(std::optional<QImage>)> captured) override;
    void dismissCapture() override;
    void recognize(platform::RecognitionCall call, const QImage& image,
                   const QMap<QString, QString>& options,
                   std::function<void(const QJsonObject&)> success,
                   std::function<void(const platform::RecognitionError&)> failure) override;

    /// The type name of a call, as pages and the profile spell it.
    static QString typeName(platform::RecognitionCall call);
    /// The code of the failure for a call that the profile does not script.
    static constexpr int kNotScripted = 900;

private:
    QString m_picture;
    QJsonObject m_answers;
};
