#include "services/ocr/TextReader.h"

#include <QJsonArray>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMutex>
#include <QThreadPool>
#include <map>
#include <tesseract/capi.h>

Q_LOGGING_CATEGORY(ocrLog, "appshell.services.ocr")

namespace {

// Tesseract and the libraries it draws in (image formats, archives, a network client) are
// many; linked into the program they would be bound at every start for a reader that most
// apps never use. They are loaded at the first read instead, through the library's C calls.
struct Tesseract {
    decltype(&TessBaseAPICreate) create = nullptr;
    decltype(&TessBaseAPIDelete) destroy = nullptr;
    decltype(&TessBaseAPIInit2) init = nullptr;
    decltype(&TessBaseAPISetPageSegMode) setPageSegMode = nullptr;
    decltype(&TessBaseAPISetImage) setImage = nullptr;
    decltype(&TessBaseAPIDetectOrientationScript) detectOrientationScript = nullptr;
    decltype(&TessBaseAPIRecognize) recognize = nullptr;
    decltype(&TessBaseAPIGetIterator) iterator = nullptr;
    decltype(&TessResultIteratorGetUTF8Text) lineText = nullptr;
    decltype(&TessResultIteratorNext) next = nullptr;
    decltype(&TessResultIteratorDelete) deleteIterator = nullptr;
    decltype(&TessDeleteText) deleteText = nullptr;
    decltype(&TessBaseAPIClear) clear = nullptr;
};

// The calls, or nothing when the library is not installed; looked up once.
const Tesseract* tesseractLibrary() {
    static const std::optional<Tesseract> loaded = []() -> std::optional<Tesseract> {
        static QLibrary library(QStringLiteral("tesseract"), 5);
        if (!library.load()) {
            qCWarning(ocrLog) << "text recognition is not installed:" << library.errorString();
            return std::nullopt;
        }
        Tesseract calls;
        bool complete = true;
        auto find = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            complete = complete && call;
        };
        find(calls.create, "TessBaseAPICreate");
        find(calls.destroy, "TessBaseAPIDelete");
        find(calls.init, "TessBaseAPIInit2");
        find(calls.setPageSegMode, "TessBaseAPISetPageSegMode");
        find(calls.setImage, "TessBaseAPISetImage");
        find(calls.detectOrientationScript, "TessBaseAPIDetectOrientationScript");
        find(calls.recognize, "TessBaseAPIRecognize");
        find(calls.iterator, "TessBaseAPIGetIterator");
        find(calls.lineText, "TessResultIteratorGetUTF8Text");
        find(calls.next, "TessResultIteratorNext");
        find(calls.deleteIterator, "TessResultIteratorDelete");
        find(calls.deleteText, "TessDeleteText");
        find(calls.clear, "TessBaseAPIClear");
        if (!complete) {
            qCWarning(ocrLog) << "text recognition library lacks calls it should have";
            return std::nullopt;
        }
        return calls;
    }();
    return loaded ? &*loaded : nullptr;
}

// One engine a language set, loaded on first use; the mutex also keeps reads one at a time,
// since an engine is not to be shared between threads.
QMutex engineLock;

TessBaseAPI* engineFor(const Tesseract& tess, const QByteArray& languages,
                       TessOcrEngineMode mode = tesseract::OEM_LSTM_ONLY) {
    struct Delete {
        const Tesseract* tess;
        void operator()(TessBaseAPI* engine) const { tess->destroy(engine); }
    };
    static std::map<QByteArray, std::unique_ptr<TessBaseAPI, Delete>> engines;
    auto found = engines.find(languages);
    if (found != engines.end()) return found->second.get();
    std::unique_ptr<TessBaseAPI, Delete> engine(tess.create(), Delete{&tess});
    if (tess.init(engine.get(), nullptr, languages.constData(), mode) != 0) {
        qCWarning(ocrLog) << "text recognition could not load" << languages;
        return nullptr;
    }
    return engines.emplace(languages, std::move(engine)).first->second.get();
}

// The page turned so that its text stands upright, as Tesseract's orientation check sees it.
// The check needs an engine of its own on the orientation model: a reading engine answers it
// with a confident wrong turn.
QImage upright(const Tesseract& tess, const QImage& picture) {
    TessBaseAPI* engine = engineFor(tess, "osd", tesseract::OEM_TESSERACT_ONLY);
    if (!engine) return picture;
    int degrees = 0;
    float confidence = 0;
    const char* scriptName = nullptr;
    float scriptConfidence = 0;
    tess.setPageSegMode(engine, tesseract::PSM_OSD_ONLY);
    tess.setImage(engine, picture.constBits(), picture.width(), picture.height(), 4,
                  int(picture.bytesPerLine()));
    const bool found = tess.detectOrientationScript(engine, &degrees, &confidence, &scriptName,
                                                    &scriptConfidence) != 0;
    tess.clear(engine);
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
    const Tesseract* tess = tesseractLibrary();
    TessBaseAPI* engine = tess ? engineFor(*tess, languages) : nullptr;
    if (!engine)
        return {std::nullopt,
                Failure{kEngineUnavailable, QStringLiteral("text recognition is not installed")}};

    QImage picture = image.convertToFormat(QImage::Format_RGBA8888);
    if (options.value(QStringLiteral("detect_direction")) == QLatin1String("true"))
        picture = upright(*tess, picture).convertToFormat(QImage::Format_RGBA8888);
    tess->setPageSegMode(engine, tesseract::PSM_AUTO);
    tess->setImage(engine, picture.constBits(), picture.width(), picture.height(), 4,
                   int(picture.bytesPerLine()));
    QJsonArray lines;
    if (tess->recognize(engine, nullptr) == 0) {
        if (TessResultIterator* it = tess->iterator(engine)) {
            do {
                char* text = tess->lineText(it, tesseract::RIL_TEXTLINE);
                if (!text) continue;
                const QString line = QString::fromUtf8(text).trimmed();
                tess->deleteText(text);
                if (!line.isEmpty()) lines.append(QJsonObject{{QStringLiteral("words"), line}});
            } while (tess->next(it, tesseract::RIL_TEXTLINE));
            tess->deleteIterator(it);
        }
    }
    tess->clear(engine);
    return {QJsonObject{{QStringLiteral("words_result"), lines},
                        {QStringLiteral("words_result_num"), lines.size()}},
            std::nullopt};
}
