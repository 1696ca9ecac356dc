#pragma once

#include "services/face/NetManager.h"

#include <QString>
#include <optional>

/// The app's client of the face cloud (the "faceCloud" origin of the build's services): the
/// access token, adding a face to the app's group, and searching the group.
class NetAccessModel {
public:
    static NetAccessModel& sharedInstance();

    /// Asks for the access token; a later success replaces the one held. Nothing is reported.
    void getAccessTokenWithAK(const QString& apiKey, const QString& secretKey);
    /// Adds the face under `userName` to the group; `completion` gets what the HTTP layer gave.
    void registerFaceWithImageBaseString(const QString& image, const QString& userName,
                                         NetCompletion completion);
    /// Searches the group for the face, under `userName` when one is given.
    void searchFaceWithImageBaseString(const QString& image, const std::optional<QString>& userName,
                                       NetCompletion completion);

    /// The token held; empty until one came. Main thread.
    QString accessToken() const { return m_accessToken; }
    /// MD5 of the "baidu_face_group_id" setting; none without the setting.
    std::optional<QString> groupID() const { return m_groupID; }

    /// Forgets the token and reads the group again, for tests that change the settings.
    void resetForTesting();

private:
    NetAccessModel();
    std::optional<QUrl> faceAddress(const QString& path) const;

    QString m_accessToken;
    std::optional<QString> m_groupID;
};

/// A face cloud reply as a JSON object; a reply that is not an object has no keys.
QJsonObject faceReplyObject(const QByteArray& body);
