#include "web/GetCSSManager.h"

#include "base/Bundle.h"
#include "base/Folders.h"
#include "base/Http.h"
#include "base/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStringDecoder>
#include <memory>

Q_LOGGING_CATEGORY(lcInject, "appshell.web.inject")

namespace {

const QString cssDicKey = QStringLiteral("cssDic");

QVariantMap injectDictionary() {
    return UserDefaults::standard().object(cssDicKey).toMap();
}

QString memberText(const QVariantMap& dictionary, const char* key) {
    const QVariant value = dictionary.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString readResource(const QString& name) {
    QFile file(Bundle::main().resourcePath(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

GetCSSManager& GetCSSManager::shareManager() {
    static GetCSSManager* manager = new GetCSSManager(QCoreApplication::instance());
    return *manager;
}

QString GetCSSManager::cssPath() {
    return Folders::current().tmp() + QStringLiteral("/style.css");
}

QString GetCSSManager::jsPath() {
    return Folders::current().tmp() + QStringLiteral("/zvtJS.js");
}

GetCSSManager::Kind GetCSSManager::css() {
    return {"cssno", "cssurl", cssPath(), false};
}

GetCSSManager::Kind GetCSSManager::js() {
    return {"jsno", "jsurl", jsPath(), true};
}

std::optional<QString> GetCSSManager::getCSS() {
    const auto text = cachedText(css());
    return text ? styleSheetText(*text) : std::nullopt;
}

std::optional<QString> GetCSSManager::getJS() {
    const auto text = cachedText(js());
    return text ? dencode(*text) : std::nullopt;
}

// The file of an announced address is no longer current, but it stays until the new one
// replaces it whole: a fetch in flight is never restarted under a get.
std::optional<QString> GetCSSManager::cachedText(const Kind& kind) {
    const QVariantMap dictionary = injectDictionary();
    if (!dictionary.contains(QString::fromLatin1(kind.number))) return std::nullopt;
    if (!memberText(dictionary, kind.address).isEmpty()) {
        download(kind);
        return std::nullopt;
    }
    QFile file(kind.path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void GetCSSManager::downloadCSS() {
    download(css());
}

void GetCSSManager::downloadJS() {
    download(js());
}

void GetCSSManager::download(const Kind& kind) {
    const QString address = memberText(injectDictionary(), kind.address);
    if (address.isEmpty() || m_fetching.contains(kind.path)) return;
    const QUrl url(address, QUrl::StrictMode);
    if (kind.needsCheckedRoute && !isCheckedTransport(url)) {
        qCInfo(lcInject) << "an announced script over an unchecked transport is not fetched";
        return;
    }
    m_fetching.append(kind.path);
    const QString addressKey = QString::fromLatin1(kind.address);
    const QString path = kind.path;
    downloadFileWithOption(
        url, path, kind.needsCheckedRoute, [this, path, addressKey, address](bool ok) {
            m_fetching.removeAll(path);
            if (!ok) return;
            // The version check may have announced another file meanwhile.
            QVariantMap dictionary = injectDictionary();
            if (memberText(dictionary, addressKey.toLatin1().constData()) != address) return;
            dictionary.insert(addressKey, QString());
            UserDefaults::standard().setObject(cssDicKey, dictionary);
        });
}

void GetCSSManager::downloadFileWithOption(const QUrl& address, const QString& path,
                                           bool needsCheckedRoute,
                                           const std::function<void(bool ok)>& done) {
    if (!address.isValid() ||
        (address.scheme() != QLatin1String("http") && address.scheme() != QLatin1String("https"))) {
        QMetaObject::invokeMethod(
            this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly)) {
        QMetaObject::invokeMethod(
            this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request = http::request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = http::manager().post(request, QByteArray());
    auto route = std::make_shared<QList<QUrl>>(QList<QUrl>{address});
    connect(reply, &QNetworkReply::redirected, this,
            [route](const QUrl& next) { route->append(next); });
    connect(reply, &QNetworkReply::readyRead, this, [reply, file] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status >= 200 && status <= 299)
            file->write(reply->readAll());
        else
            reply->readAll();
    });
    connect(reply, &QNetworkReply::downloadProgress, this, [](qint64 received, qint64 total) {
        if (total > 0) qCDebug(lcInject, "download：%f", double(received) / double(total));
    });
    connect(reply, &QNetworkReply::finished, this, [reply, file, route, needsCheckedRoute, done] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299 &&
                  (!needsCheckedRoute || isCheckedRoute(*route));
        if (ok) {
            file->write(reply->readAll());
            ok = file->commit();
        } else {
            file->cancelWriting();
        }
        qCInfo(lcInject) << (ok ? "下载成功" : "下载失败");
        done(ok);
    });
}

std::optional<QString> GetCSSManager::dencode(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    const QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return decoded;
}

std::optional<QString> GetCSSManager::styleSheetText(const QString& fileText) {
    const auto decoded = dencode(fileText);
    if (!decoded) return std::nullopt;
    return decoded->trimmed();
}

QString GetCSSManager::getResourcesStr() const {
    return readResource(QStringLiteral("zvt.jquery.js")) +
           readResource(QStringLiteral("zvt.Axios.js"));
}

bool GetCSSManager::isCheckedTransport(const QUrl& url) {
    if (!url.isValid()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    if (url.scheme() != QLatin1String("http")) return false;
    const QString host = url.host();
    if (host == QLatin1String("localhost")) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool GetCSSManager::isCheckedRoute(const QList<QUrl>& route) {
    if (route.isEmpty()) return false;
    for (const QUrl& hop : route)
        if (!isCheckedTransport(hop)) return false;
    return true;
}
