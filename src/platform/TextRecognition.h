#pragma once

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace platform {

/// What the recognition service reads from a picture.
enum class RecognitionCall {
    AccurateBasic,
    BankCard,
    VehicleLicense,
    DrivingLicense,
    LicensePlate,
    BusinessLicense,
    Receipt,
    IdCardFront,
    IdCardBack,
};

/// A failed recognition, as the service reports it.
struct RecognitionError {
    int code = 0;
    QString description;
};

/// The text recognition kit: its capture screens and its recognition service.
class TextRecognitionKit {
public:
    virtual ~TextRecognitionKit() = default;

    /// Hands the kit the app's key pair; the outcome is the kit's affair.
    virtual void authorize(const QString& apiKey, const QString& secretKey) = 0;
    /// Shows a capture screen: the general one without a card kind, else the card one (0 identity
    /// card front, 1 its back, 2 bank card). `captured` gets the picture the user took, or
    /// nothing when the user cancelled; it runs on the main thread, through the event loop.
    virtual void capture(std::optional<int> cardKind,
                         std::function<void(std::optional<QImage>)> captured) = 0;
    /// Takes the capture screen away, if one is shown.
    virtual void dismissCapture() = 0;
    /// Reads `image`. Exactly one of the two handlers runs, on any thread.
    virtual void recognize(RecognitionCall call, const QImage& image,
                           const QMap<QString, QString>& options,
                           std::function<void(const QJsonObject& result)> success,
                           std::function<void(const RecognitionError& error)> failure) = 0;
};

} // namespace platform
