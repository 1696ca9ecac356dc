#pragma once

#include "platform/TextRecognition.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

/// Photographs a document for a page and hands back what was read as one JSON text: the kit's
/// capture screen, then the kit's card recognition or, for general text and receipts, the
/// shell's own reader.
class BaiduAIRecognition : public QObject {
    Q_OBJECT
public:
    /// The one instance; the first use authorises the kit with the app's key pair.
    static BaiduAIRecognition& AIRecognition();

    /// Starts one recognition of a type ("ACCURATE_BASIC", "BANK_CARD", ...; exact case). Any
    /// other text does nothing. Main thread.
    void startAiWithType(const QString& type);
    /// The block that gets each answer, on the main thread: the result's JSON on one line, or
    /// "error" + code + ":" + description. The block in force when the answer comes gets it.
    void setBaiduAIFinish(std::function<void(const QString&)> finish) {
        m_finish = std::move(finish);
    }

    /// The recognition a type asks for and the card kind of its capture screen (none for the
    /// general one); nothing for an unknown type.
    struct Route {
        platform::RecognitionCall call{};
        std::optional<int> cardKind;
        bool generalText = false;
    };
    static std::optional<Route> routeFor(const QString& type);
    /// "error17:limit".
    static QString errorText(int code, const QString& description);

private:
    BaiduAIRecognition();
    void finishWith(const QString& text);

    std::function<void(const QString&)> m_finish;
};
