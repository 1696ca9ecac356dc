#include "services/face/NetAccessModel.h"

#include "base/Services.h"
#include "base/Settings.h"
#include "base/Strings.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrlQuery>

Q_DECLARE_LOGGING_CATEGORY(faceNetLog)

namespace {

const QString kService = QStringLiteral("faceCloud");

std::optional<QString> readGroup() {
    const QVariant group = settings::value(QStringLiteral("baidu_face_group_id"));
    if (!group.isValid() || group.isNull()) return std::nullopt;
    return strings::md5String(setting::text(group));
}

} // namespace

QJsonObject faceReplyObject(const QByteArray& body) {
    return QJsonDocument::fromJson(body).object();
}

NetAccessModel& NetAccessModel::sharedInstance() {
    static NetAccessModel model;
    return model;
}

NetAccessModel::NetAccessModel() : m_groupID(readGroup()) {}

void NetAccessModel::resetForTesting() {
    m_accessToken.clear();
    m_groupID = readGroup();
}

std::optional<QUrl> NetAccessModel::faceAddress(const QString& path) const {
    std::optional<QUrl> address = services::address(kService, path);
    if (!address) return std::nullopt;
    // The peer takes the token in the query; a request before the token goes out without one
    // and is refused by the service.
    address->setQuery(QStringLiteral("access_token=") +
                      QString::fromLatin1(QUrl::toPercentEncoding(m_accessToken)));
    return address;
}

void NetAccessModel::getAccessTokenWithAK(const QString& apiKey, const QString& secretKey) {
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    qCInfo(faceNetLog) << "token request start =" << start / 1000.0;
    const std::optional<QUrl> address =
        services::address(kService, QStringLiteral("/oauth/2.0/token"));
    const NetParameters form = {
        {QStringLiteral("grant_type"), QStringLiteral("client_credentials")},
        {QStringLiteral("client_id"), apiKey},
        {QStringLiteral("client_secret"), secretKey}};
    NetManager::sharedInstance().postDataWithPath(
        address.value_or(QUrl()), form,
        [this, start](const std::optional<NetError>& error, const QByteArray& body) {
            if (error) {
                qCInfo(faceNetLog) << "token request failed, kind" << int(error->kind);
                return;
            }
            const qint64 end = QDateTime::currentMSecsSinceEpoch();
            qCInfo(faceNetLog) << "token request end =" << end / 1000.0 << "took"
                               << (end - start) / 1000.0 << "s";
            // The token itself never goes to the log.
            m_accessToken = faceReplyObject(body).value(QLatin1String("access_token")).toString();
        });
}

void NetAccessModel::registerFaceWithImageBaseString(const QString& image, const QString& userName,
                                                     NetCompletion completion) {
    const QVariantMap body = {
        {QStringLiteral("user_id"), strings::md5String(userName)},
        {QStringLiteral("user_info"), userName},
        {QStringLiteral("group_id"), m_groupID.value_or(QString())},
        {QStringLiteral("image_type"), QStringLiteral("BASE64")},
        {QStringLiteral("liveness_control"), QStringLiteral("NORMAL")},
        {QStringLiteral("quality_control"), QStringLiteral("NORMAL")},
        {QStringLiteral("image"), image},
    };
    const auto address = faceAddress(QStringLiteral("/rest/2.0/face/v3/faceset/user/add"));
    NetManager::sharedInstance().postJsonWithPath(address.value_or(QUrl()), body,
                                                  std::move(completion));
}

void NetAccessModel::searchFaceWithImageBaseString(const QString& image,
                                                   const std::optional<QString>& userName,
                                                   NetCompletion completion) {
    QVariantMap body = {
        {QStringLiteral("image"), image},
        {QStringLiteral("image_type"), QStringLiteral("BASE64")},
        {QStringLiteral("liveness_control"), QStringLiteral("NORMAL")},
        {QStringLiteral("quality_control"), QStringLiteral("NORMAL")},
        {QStringLiteral("group_id_list"), m_groupID.value_or(QString())},
    };
    if (userName) body.insert(QStringLiteral("user_id"), strings::md5String(*userName));
    const auto address = faceAddress(QStringLiteral("/rest/2.0/face/v3/search"));
    NetManager::sharedInstance().postJsonWithPath(address.value_or(QUrl()), body,
                                                  std::move(completion));
}
