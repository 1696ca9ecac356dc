// The services' replies, as the app reads them: the form services' JSON (the splash feed, the
// version check and the store lookup, the red packet, the sign-in services' token and profile
// replies, the purchase order reply), the face cloud's and QQ's identity answer, and a
// transaction's old receipt text.
#include "FuzzInput.h"
#include "base/DataRequest.h"
#include "screens/BottomStrip.h"
#include "services/face/NetAccessModel.h"
#include "services/pay/IAPManager.h"
#include "services/social/SocialArithmetic.h"
#include "shell/launch/SplashAdvertisement.h"
#include "web/VersionCheck.h"

#include <QJsonObject>

namespace {

void formReply(const QVariant& reply) {
    using namespace launch::splash;
    bool otherCode = false;
    if (const auto datas = feedDatas(reply, &otherCode)) {
        for (const char* key : {"adv_type", "adv_img", "adv_url", "ad_delay_time", "is_video"})
            (void)member(*datas, QString::fromLatin1(key));
        (void)displaySeconds(*datas, member(*datas, QStringLiteral("adv_type")), 3);
        (void)dataTOjsonString(*datas);
    }

    for (bool checked : {false, true}) {
        const auto decision = version_check::decideReply(reply, QStringLiteral("12"), checked);
        // Code from a route that was not checked never reaches the stored inject dictionary.
        if (!checked && decision.inject) fuzz::require(!decision.inject->contains("jsurl"));
    }
    (void)version_check::decideReply(reply, std::nullopt, true);
    (void)version_check::decideStore(reply, QStringLiteral("1.2.3"));

    const QVariantMap map = reply.toMap();
    (void)BottomStrip::isCurrentPacket(map);
    (void)social::isWeChatError(reply);
    (void)social::wechatUser(map, QStringLiteral("token"));
    (void)social::weiboUser({QStringLiteral("1"), QStringLiteral("token"), std::nullopt}, map);
    (void)social::compactJson(reply);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    if (const auto reply = DataRequest::parseReply(input)) formReply(*reply);
    if (const auto identity = social::qqIdentity(input))
        (void)social::qqUser(identity->value("openid").toString(), QStringLiteral("token"),
                             *identity, identity->value("unionid").toString());
    (void)faceReplyObject(input).value(QLatin1String("access_token")).toString();
    (void)IAPManager::environmentForReceipt(QString::fromUtf8(input));
    return 0;
}
