/*
 * Finds bundle files that stand in for start pages and for the load-fail page, and turns addresses
 * and paths into URLs. readMap parses the replace map, and readFile puts the settings and network
 * check in front of it. Start pages go through readFile, while readLoadFail reads the map
 * directly. Nothing is cached, so the answer follows the current settings and network.
 */
#include "screens/LocalPages.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "web/PWKWebView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kMapName = QStringLiteral("LocalResource/replace.txt");
const QString kFolder = QStringLiteral("LocalResource/");
const QString kDefaultLoadFail = QStringLiteral("LoadFail/index.html");
} // namespace

QVariant LocalPages::jsonStringToKeyValues(const QString& text) {
    if (text.isNull()) return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return {};
    return document.toVariant();
}

std::optional<LocalPages::Map> LocalPages::readMap() {
    QFile file(Bundle::main().resourcePath(kMapName));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QVariant value = jsonStringToKeyValues(QString::fromUtf8(file.readAll()));
    // Valid JSON of another kind, such as an array, is turned down here.
    if (value.metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    Map map;
    // QVariantMap iterates in key order, not file order. Both lists are filled in the same pass,
    // which keeps their positions matched.
    const QVariantMap entries = value.toMap();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        map.keys.append(it.key());
        map.values.append(it.value().toString());
    }
    return map;
}

std::optional<LocalPages::Map> LocalPages::readFile() {
    // The network is asked about only when `isReadResource` is off and `isNoNetworkToReplace` is
    // on.
    const bool replace = settings::isOn(QStringLiteral("isReadResource")) ||
                         (settings::isOn(QStringLiteral("isNoNetworkToReplace")) &&
                          !PWKWebView::isExistenceNetwork());
    if (!replace) return std::nullopt;
    return readMap();
}

QString LocalPages::getHtmlPathWithLocalHtml(const QString& beginUrl) {
    const auto map = readFile();
    if (!map) return {};
    // The comparison is exact, so a trailing slash more or less is enough to miss the entry.
    const qsizetype index = map->keys.indexOf(beginUrl);
    if (index < 0) return {};
    // The bundle lookup refuses names that lead out of the bundle.
    return Bundle::main().resourcePath(kFolder + map->values.at(index));
}

bool LocalPages::getIsLocalHTML(const QString& beginUrl) {
    return !getHtmlPathWithLocalHtml(beginUrl).isEmpty();
}

QString LocalPages::readLoadFail() {
    if (const auto map = readMap()) {
        const qsizetype index = map->keys.indexOf(QStringLiteral("loadFail"));
        if (index >= 0) {
            QString path = Bundle::main().resourcePath(kFolder + map->values.at(index));
            // An entry whose file is not found falls through to the default page.
            if (!path.isEmpty()) return path;
        }
    }
    return Bundle::main().resourcePath(kDefaultLoadFail);
}

QUrl encodedStartUrl(const QString& address) {
    // Tolerant parsing keeps valid "%xx" escapes and encodes what is left; the encoded form
    // carries the host as ACE.
    const QUrl parsed(address.trimmed(), QUrl::TolerantMode);
    // The text is already encoded at this point, so strict parsing takes it unchanged: a space
    // that became "%20" is not encoded twice.
    return QUrl::fromEncoded(parsed.toEncoded(), QUrl::StrictMode);
}

QUrl urlForResourcePath(const QString& path) {
    // Resource paths need the qrc scheme to be loaded as a URL: ":/a.html" becomes "qrc:/a.html".
    if (path.startsWith(QLatin1String(":/"))) return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

QUrl startPageUrl(const QString& beginUrl, bool isLocalHTML) {
    if (isLocalHTML) {
        // Looked up again because the settings or the network may have changed since `isLocalHTML`
        // was determined.
        const QString path = LocalPages::getHtmlPathWithLocalHtml(beginUrl);
        if (!path.isEmpty()) return urlForResourcePath(path);
    }
    return encodedStartUrl(beginUrl);
}
