#include "services/ocr/TextReader.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QMutex>
#include <QThreadPool>
#include <leptonica/allheaders.h>
#include <memory>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

Q_LOGGING_CATEGORY(ocrLog, "appshell.services.ocr")

namespace {

// One engine a language set, loaded on first use; the mutex also keeps reads one at a time,
// since an engine is not to be shared between threads.
QMutex engineLock;

tesseract::TessBaseAPI* engineFor(const QByteArray& languages,
                                  tesseract::OcrEngineMode mode = tesseract::OEM_LSTM_ONLY) {
    static std::map<QByteArray, std::unique_ptr<tesseract::TessBaseAPI>> engines;
    auto found = engines.find(languages);
    if (found != engines.end()) return found->second.get();
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    if (engine->Init(nullptr, languages.constData(), mode) != 0) {
        qCWarning(ocrLog) << "text recognition could not load" << languages;
        return nullptr;
    }
    return engines.emplace(languages, std::move(engine)).first->second.get();
}

// The page turned so that its text stands upright, as Tesseract's orientation check sees it.
// The check needs an engine of its own on the orientation model: a reading engine answers it
// with a confident wrong turn.
QImage upright(const QImage& picture) {
    tesseract::TessBaseAPI* engine = engineFor("osd", tesseract::OEM_TESSERACT_ONLY);
    if (!engine) return picture;
    int degrees = 0;
    float confidence = 0;
    const char* scriptName = nullptr;
    float scriptConfidence = 0;
    engine->SetPageSegMode(tesseract::PSM_OSD_ONLY);
    engine->SetImage(picture.constBits(), picture.width(), picture.height(), 4,
                     int(picture.bytesPerLine()));
    const bool found =
        engine->DetectOrientationScript(&degrees, &confidence, &scriptName, &scriptConfidence);
    engine->Clear();
    // A weak guess leaves the page as it is. A clear page turned either way is told with a
    // confidence near 2, an unclear one well below.
    if (!found || degrees % 360 == 0 || confidence < 1.5) return picture;
    // Tesseract gives how far the page is turned clockwise; it is turned back.
    return picture.transformed(QTransform().rotate(360 - degrees));
}

} // namespace

TextReader& TextReader::shared() {
    static TextReader reader;
    return reader;
}

void TextReader::read(
    const QImage& image, const QMap<QString, QString>& options,
    std::function<void(std::optional<QJsonObject>, std::optional<Failure>)> done) {
    // The picture is copied with the task: the caller may change or drop its own.
    const QImage picture = image.copy();
    QThreadPool::globalInstance()->start([this, picture, options, done = std::move(done)] {
        auto [result, failure] = readNow(picture, options);
        done(std::move(result), std::move(failure));
    });
}

std::pair<std::optional<QJsonObject>, std::optional<TextReader::Failure>>
TextReader::readNow(const QImage& image, const QMap<QString, QString>& options) {
    if (image.isNull())
        return {std::nullopt, Failure{kNoPicture, QStringLiteral("no picture to read")}};
    const QByteArray languages =
        options.value(QStringLiteral("language_type")) == QLatin1String("ENG") ? "eng"
                                                                               : "chi_sim+eng";
    QMutexLocker locker(&engineLock);
    tesseract::TessBaseAPI* engine = engineFor(languages);
    if (!engine)
        return {std::nullopt,
                Failure{kEngineUnavailable, QStringLiteral("text recognition is not installed")}};

    QImage picture = image.convertToFormat(QImage::Format_RGBA8888);
    if (options.value(QStringLiteral("detect_direction")) == QLatin1String("true"))
        picture = upright(picture).convertToFormat(QImage::Format_RGBA8888);
    engine->SetPageSegMode(tesseract::PSM_AUTO);
    engine->SetImage(picture.constBits(), picture.width(), picture.height(), 4,
                     int(picture.bytesPerLine()));
    QJsonArray lines;
    if (engine->Recognize(nullptr) == 0) {
        std::unique_ptr<tesseract::ResultIterator> it(engine->GetIterator());
        if (it) {
            do {
                std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
                if (!text) continue;
                const QString line = QString::fromUtf8(text.get()).trimmed();
                if (!line.isEmpty()) lines.append(QJsonObject{{QStringLiteral("words"), line}});
            } while (it->Next(tesseract::RIL_TEXTLINE));
        }
    }
    engine->Clear();
    return {QJsonObject{{QStringLiteral("words_result"), lines},
                        {QStringLiteral("words_result_num"), lines.size()}},
            std::nullopt};
}
