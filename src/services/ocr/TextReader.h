#pragma once

#include <QImage>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

/// The shell's own reader of general text: Tesseract with Chinese and English, loaded on the
/// first read and kept for the process. Reads run on the thread pool, one at a time.
class TextReader {
public:
    static TextReader& shared();

    /// Why a read gave no text.
    struct Failure {
        int code = 0;
        QString description;
    };
    /// Codes of the reader's failures.
    static constexpr int kEngineUnavailable = 1;
    static constexpr int kNoPicture = 2;

    /// Reads the picture's lines into {"words_result": [{"words": line}], "words_result_num": n}.
    /// Options as the recognition service takes them: "language_type" ("CHN_ENG", the default,
    /// or "ENG"), "detect_direction" ("true" turns an upside-down or sideways page first).
    /// `done` runs once, on the thread pool; exactly one of the two is set.
    void read(const QImage& image, const QMap<QString, QString>& options,
              std::function<void(std::optional<QJsonObject> result, std::optional<Failure> failure)>
                  done);

    /// The same, on the calling thread: for the pool and for tests.
    std::pair<std::optional<QJsonObject>, std::optional<Failure>>
    readNow(const QImage& image, const QMap<QString, QString>& options);

private:
    TextReader() = default;
};
