#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

/// The style sheet and the script that the version service hands out for every page, kept
/// as Base64 files in the temporary folder, and the two page libraries of the bundle.
///
/// Both files follow the inject dictionary ("cssDic"): a present `cssno`/`jsno` puts the file
/// in use, a non-empty `cssurl`/`jsurl` announces a new one to fetch. A fetch writes beside
/// the file and renames into place when whole, so a get never sees a partial text.
class GetCSSManager : public QObject {
    Q_OBJECT
public:
    /// The one manager of the process, made on first use (main thread).
    static GetCSSManager& shareManager();

    /// The style sheet for `addNewStyle`, or nothing; starts the fetch of an announced one.
    std::optional<QString> getCSS();
    /// The script as decoded, or nothing; starts the fetch of an announced one. A script is
    /// only ever fetched from a route that `isCheckedRoute` accepts.
    std::optional<QString> getJS();
    /// The bundle's two page libraries, jQuery then Axios; a missing one adds nothing.
    QString getResourcesStr() const;

    void downloadCSS();
    void downloadJS();

    /// Base64 text (other characters skipped) to UTF-8 text; nothing for empty input or bytes
    /// that are not UTF-8.
    static std::optional<QString> dencode(const QString& text);
    /// The style sheet as it goes to the page: decoded, trimmed at both ends, white space
    /// inside kept (".a .b" is not ".a.b").
    static std::optional<QString> styleSheetText(const QString& fileText);

    /// Whether an answer that came through these addresses (the request's, then each
    /// redirect's) can carry code: every hop certificate-checked HTTPS, or on this machine.
    static bool isCheckedRoute(const QList<QUrl>& route);
    static bool isCheckedTransport(const QUrl& url);

    /// Where the two files live.
    static QString cssPath();
    static QString jsPath();

private:
    using QObject::QObject;

    struct Kind {
        const char* number;
        const char* address;
        QString path;
        bool needsCheckedRoute;
    };
    static Kind css();
    static Kind js();

    std::optional<QString> cachedText(const Kind& kind);
    void download(const Kind& kind);
    /// One POST of `address` into `path`, whole or not at all; `done` gets the outcome.
    void downloadFileWithOption(const QUrl& address, const QString& path, bool needsCheckedRoute,
                                const std::function<void(bool ok)>& done);

    /// The addresses being fetched now, one per file.
    QStringList m_fetching;
};
