/*
 * Takes one recognition from a type name to an answer: the name picks a route from a fixed table,
 * the capture screen supplies a picture, and TextReader or the kit's recognize call turns it into
 * JSON or an error text. Both outcomes end in finishWith on the singleton's thread. The instance
 * stores just the answer block, so an answer carries no mark of the start it belongs to. The kit
 * may be null and is tested before use.
 */
#include "services/ocr/BaiduAIRecognition.h"

#include "base/Journal.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "services/ocr/TextReader.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <QPointer>

namespace {

platform::TextRecognitionKit* kit() {
    return platform::Platform::current().textRecognition;
}

} // namespace

// Made on the first call and never deleted. The thread of that call becomes the object's thread,
// where answers are delivered, so the first call belongs on the main thread.
BaiduAIRecognition& BaiduAIRecognition::AIRecognition() {
    static BaiduAIRecognition* recognition = new BaiduAIRecognition;
    return *recognition;
}

BaiduAIRecognition::BaiduAIRecognition() {
    if (kit())
        kit()->authorize(settings::text(QStringLiteral("BaiduAITextAK")),
                         settings::text(QStringLiteral("BaiduAITextSK")));
}

std::optional<BaiduAIRecognition::Route> BaiduAIRecognition::routeFor(const QString& type) {
    using platform::RecognitionCall;
    struct Row {
        const char* type = nullptr;
        Route route;
    };
    // Rows that leave out the third value get generalText false and go to the kit. A card kind of
    // 0 is a real value, distinct from none.
    static const Row rows[] = {
        {"ACCURATE_BASIC", {RecognitionCall::AccurateBasic, std::nullopt, true}},
        {"BANK_CARD", {RecognitionCall::BankCard, 2}},
        {"VEHICLE_LICENSE", {RecognitionCall::VehicleLicense, std::nullopt}},
        {"DRIVING_LICENSE", {RecognitionCall::DrivingLicense, std::nullopt}},
        {"LICENSE_PLATE", {RecognitionCall::LicensePlate, std::nullopt}},
        {"BUSINESS_LICENSE", {RecognitionCall::BusinessLicense, std::nullopt}},
        {"RECEIPT", {RecognitionCall::Receipt, std::nullopt, true}},
        {"ID_CARD_FRONT", {RecognitionCall::IdCardFront, 0}},
        {"ID_CARD_BACK", {RecognitionCall::IdCardBack, 1}},
    };
    for (const Row& row : rows) {
        if (type == QLatin1String(row.type)) return row.route;
    }
    return std::nullopt;
}

QString BaiduAIRecognition::errorText(int code, const QString& description) {
    // The code is filled in first, so a description that itself contains "%1" is inserted last and
    // stays intact.
    return QStringLiteral("error%1:%2").arg(code).arg(description);
}

void BaiduAIRecognition::startAiWithType(const QString& type) {
    const std::optional<Route> route = routeFor(type);
    if (!route || !kit()) return;
    QMap<QString, QString> options;
    // Receipts also go to TextReader but with empty options, so it reads Chinese and English and
    // does not turn the page.
    if (route->call == platform::RecognitionCall::AccurateBasic)
        options = {{QStringLiteral("language_type"), QStringLiteral("CHN_ENG")},
                   {QStringLiteral("detect_direction"), QStringLiteral("true")}};

    QPointer<BaiduAIRecognition> self(this);
    // Either handler may run on any thread; the answer is always given on the main thread.
    const auto succeed = [self](const QJsonObject& result) {
        const QString text =
            QString::fromUtf8(QJsonDocument(result).toJson(QJsonDocument::Compact));
        // Runs at once when already on the singleton's thread, otherwise waits for that thread's
        // event loop.
        QMetaObject::invokeMethod(&AIRecognition(), [self, text] {
            if (self) self->finishWith(text);
        });
    };
    const auto fail = [self](int code, const QString& description) {
        const QString text = errorText(code, description);
        QMetaObject::invokeMethod(&AIRecognition(), [self, text] {
            if (self) self->finishWith(text);
        });
    };
    const Route chosen = *route;
    const QString& name = type;
    // The handler may outlive this call, so it holds copies; capturing name by value copies the
    // string behind the reference.
    kit()->capture(route->cardKind, [chosen, options, name, succeed,
                                     fail](std::optional<QImage> picture) {
        // A capture that hands back no picture makes no call and gets no answer.
        if (!picture || !kit()) return;
        if (chosen.generalText) {
            journal::call(
                QStringLiteral("recognition.read"),
                {{QStringLiteral("type"), name},
                 {QStringLiteral("language_type"), options.value(QStringLiteral("language_type"))},
                 {QStringLiteral("detect_direction"),
                  options.value(QStringLiteral("detect_direction"))}});
            TextReader::shared().read(*picture, options,
                                      [succeed, fail](std::optional<QJsonObject> result,
                                                      std::optional<TextReader::Failure> failure) {
                                          // The reader sets exactly one of the two, so without a
                                          // result failure can be dereferenced.
                                          if (result)
                                              succeed(*result);
                                          else
                                              fail(failure->code, failure->description);
                                      });
            return;
        }
        kit()->recognize(chosen.call, *picture, options, succeed,
                         [fail](const platform::RecognitionError& error) {
                             fail(error.code, error.description);
                         });
    });
}

void BaiduAIRecognition::finishWith(const QString& text) {
    // Closed before the block runs, so a block that starts another capture does not have its new
    // screen dismissed.
    if (kit()) kit()->dismissCapture();
    if (m_finish) m_finish(text);
}
