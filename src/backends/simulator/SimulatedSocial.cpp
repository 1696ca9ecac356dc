/*
 * Plays the vendors' side of sign-in and sharing: a request goes to the journal and is then
 * answered from the JSON its client was constructed with. For WeChat, QQ and Weibo an answer is
 * mostly an address in the client's own scheme, queued by sendBack and decoded again once it is
 * handed to handleOpenUrl or handleShareResponse, which call the handler or delegate. Both halves
 * build the address prefix from the registered app id, so registerApp must come first and the id
 * must not change in between. Account sign-in and one-key login use no address and queue their
 * callback directly. Weibo's requestWithURL is different again: it sends a real HTTP request.
 */
#include "backends/simulator/SimulatedSocial.h"

#include "base/Http.h"
#include "base/Journal.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace simulated_social {

// Names go in as they stand, so callers must pass plain ones without "&" or "=". Values may hold
// anything: the field state with the value "a b&c" becomes "state=a%20b%26c", which parseQuery
// turns back into the same text.
QString query(const QList<QPair<QString, QString>>& fields) {
    QStringList pairs;
    for (const auto& [name, value] : fields)
        pairs.append(name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return pairs.join(QLatin1Char('&'));
}

// Only the first "=" of a pair separates name from value, so "a=b=c" gives a the value "b=c". A
// pair without "=" is kept with an empty value, and empty pairs, as in "a=1&&b=2", are skipped.
// Names are not decoded.
QMap<QString, QString> parseQuery(QStringView query) {
    QMap<QString, QString> fields;
    for (QStringView pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QStringView name = equals < 0 ? pair : pair.left(equals);
        const QStringView value = equals < 0 ? QStringView() : pair.mid(equals + 1);
        // Plus signs become spaces before the percent decoding. In the other order a "%2B", which
        // stands for a real plus, would end up as a space too.
        fields.insert(name.toString(),
                      QUrl::fromPercentEncoding(value.toString().toLatin1().replace('+', ' ')));
    }
    return fields;
}

} // namespace simulated_social

using simulated_social::parseQuery;
using simulated_social::query;

namespace {

// Runs the work on the application object's thread once its event loop gets control again. The
// request that caused an answer has therefore returned before the answer arrives, as with a real
// vendor's app, and without a running event loop no answer comes.
void later(std::function<void()> work) {
    QTimer::singleShot(0, QCoreApplication::instance(), std::move(work));
}

// Keeps a missing text apart from an empty one in the journal: the first is JSON null, the second
// "".
QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue();
}

// Decodes the whole picture to learn its size: one 120 wide and 90 high gives "120x90". Bytes that
// are empty or no readable picture give an empty text.
QString pixelSize(const QByteArray& bytes) {
    const QImage image = QImage::fromData(bytes);
    return image.isNull() ? QString()
                          : QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
}

/// The query of `address` when it begins with `prefix`.
std::optional<QMap<QString, QString>> fieldsAfter(const QString& address, const QString& prefix) {
    // The comparison is case-sensitive. An address that ends right after the prefix still matches
    // and yields an empty map, which callers must tell apart from nullopt, the sign that the
    // address is not theirs.
    if (!address.startsWith(prefix)) return std::nullopt;
    return parseQuery(QStringView(address).mid(prefix.size()));
}

// Tells a field that is absent (nullopt) from one that is there but empty, as in "uid=", which
// QMap::value would not.
std::optional<QString> fieldOf(const QMap<QString, QString>& fields, const QString& name) {
    const auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return *it;
}

} // namespace

// The installed flag, the outcomes and the return path are set here and not changed by the clients
// afterwards, so they are read without the lock; the mutex guards the app id alone.
SimulatedVendorApp::SimulatedVendorApp(QString name, bool installed, QJsonObject outcomes,
                                       simulated_social::ReturnPath back)
    : m_name(std::move(name))
    , m_installed(installed)
    , m_outcomes(std::move(outcomes))
    , m_back(std::move(back)) {}

// The copy is made while the lock is held, so the caller's text stays valid when another thread
// registers a new id.
QString SimulatedVendorApp::appId() const {
    QMutexLocker lock(&m_mutex);
    return m_appId;
}

void SimulatedVendorApp::setAppId(const QString& appId) {
    QMutexLocker lock(&m_mutex);
    m_appId = appId;
}

// A missing entry and one that is not an object both come out as an empty object, which callers
// take for silence. An entry written as {} is therefore silence as well, while {"errCode": 0} is
// an answer.
QJsonObject SimulatedVendorApp::outcome(const char* name) const {
    return m_outcomes.value(QLatin1String(name)).toObject();
}

void SimulatedVendorApp::sendBack(const QString& address) const {
    if (!m_back) return;
    // The path and the address are captured by copy, and `this` is not, so the queued call does
    // not depend on the client still being alive.
    later([back = m_back, address] { back(address); });
}

// --- WeChat -------------------------------------------------------------------------------

SimulatedWeChat::SimulatedWeChat(bool installed, QJsonObject outcomes,
                                 simulated_social::ReturnPath back)
    : SimulatedVendorApp(QStringLiteral("wechat"), installed, std::move(outcomes),
                         std::move(back)) {}

void SimulatedWeChat::enableDebugMode() {
    journal::call(QStringLiteral("wechat.debugMode"));
}

void SimulatedWeChat::registerApp(const QString& appId, const QString& universalLink) {
    setAppId(appId);
    // A null id is journalled as JSON null and an empty one as "", whereas a null link leaves its
    // field out altogether.
    QJsonObject fields{{QStringLiteral("appId"), appId.isNull() ? QJsonValue() : appId}};
    if (!universalLink.isNull()) fields.insert(QStringLiteral("universalLink"), universalLink);
    journal::call(QStringLiteral("wechat.registerApp"), fields);
}

bool SimulatedWeChat::handleOpenUrl(const QString& address) {
    const QString id = appId();
    // Before registration nothing is claimed; with an empty id the prefix would shrink to
    // "://oauth?".
    if (id.isEmpty()) return false;
    using Kind = platform::WeChatResponse::Kind;
    static const QList<QPair<QString, Kind>> kinds{
        {QStringLiteral("oauth"), Kind::Authorization},
        {QStringLiteral("share"), Kind::Share},
        {QStringLiteral("miniprogram"), Kind::LaunchMiniProgram}};
    for (const auto& [path, kind] : kinds) {
        const auto fields = fieldsAfter(address, id + QStringLiteral("://") + path + u'?');
        if (!fields) continue;
        platform::WeChatResponse response;
        response.kind = kind;
        // A missing or unreadable errCode gives 0, the same as an answer that says errCode=0.
        response.errCode = fields->value(QStringLiteral("errCode")).toInt();
        response.code = fields->value(QStringLiteral("code"));
        response.state = fields->value(QStringLiteral("state"));
        // The handler runs inside this call, before the address is reported as claimed.
        if (m_handler) m_handler(response);
        return true;
    }
    return false;
}

// The vendor's app is not there to take a link back; the journal shows that it was offered.
bool SimulatedWeChat::handleUniversalLink(const QString& address) {
    journal::call(QStringLiteral("wechat.universalLink"), {{QStringLiteral("url"), address}});
    return false;
}

void SimulatedWeChat::sendAuthRequest(const QString& scope, const QString& state) {
    journal::call(QStringLiteral("wechat.auth"),
                  {{QStringLiteral("scope"), scope}, {QStringLiteral("installed"), m_installed}});
    const QJsonObject answer = outcome("auth");
    // The request is journalled before this test, so the journal also shows requests that get no
    // answer.
    if (!m_installed || answer.isEmpty()) return;
    const int errCode = answer.value(QStringLiteral("errCode")).toInt();
    QList<QPair<QString, QString>> fields{{QStringLiteral("errCode"), QString::number(errCode)}};
    // The code goes along only with errCode 0: an outcome of {"errCode": -2, "code": "c"} sends
    // "errCode=-2" and the state, but no code.
    if (errCode == 0)
        fields.append({QStringLiteral("code"), answer.value(QStringLiteral("code")).toString()});
    // A profile may make the vendor's app answer with another state, as a forged answer would.
    fields.append({QStringLiteral("state"), answer.value(QStringLiteral("state")).toString(state)});
    sendBack(appId() + QStringLiteral("://oauth?") + query(fields));
}

void SimulatedWeChat::sendMessage(const platform::WeChatMessage& message) {
    // Indexed by the numeric value of message.kind, so the order must follow that enum. A kind
    // added there needs an entry here, or the lookup runs past the end.
    static const char* const kinds[] = {"webpage", "image", "music", "video", "miniProgram"};
    journal::call(QStringLiteral("wechat.send"),
                  {{QStringLiteral("kind"), QLatin1String(kinds[int(message.kind)])},
                   {QStringLiteral("scene"), message.scene},
                   {QStringLiteral("title"), optionalText(message.title)},
                   {QStringLiteral("description"), optionalText(message.description)},
                   {QStringLiteral("url"), message.url},
                   {QStringLiteral("dataUrl"), message.dataUrl},
                   {QStringLiteral("thumbnailBytes"), int(message.thumbnail.size())},
                   {QStringLiteral("thumbnailSize"), pixelSize(message.thumbnail)},
                   {QStringLiteral("imageBytes"), int(message.imageData.size())},
                   {QStringLiteral("userName"), message.userName},
                   {QStringLiteral("path"), message.path},
                   {QStringLiteral("programType"), message.programType},
                   {QStringLiteral("installed"), m_installed}});
    const QJsonObject answer = outcome("share");
    if (!m_installed || answer.isEmpty()) return;
    sendBack(appId() + QStringLiteral("://share?") +
             query({{QStringLiteral("errCode"),
                     QString::number(answer.value(QStringLiteral("errCode")).toInt())}}));
}

void SimulatedWeChat::launchMiniProgram(const QString& userName, const QString& path, int type) {
    journal::call(QStringLiteral("wechat.launchMiniProgram"),
                  {{QStringLiteral("userName"), userName},
                   {QStringLiteral("path"), path},
                   {QStringLiteral("type"), type},
                   {QStringLiteral("installed"), m_installed}});
    // The outcome is named "miniProgram" but the address path is "miniprogram". handleOpenUrl
    // compares case-sensitively, so the two spellings must stay as they are.
    const QJsonObject answer = outcome("miniProgram");
    if (!m_installed || answer.isEmpty()) return;
    sendBack(appId() + QStringLiteral("://miniprogram?") +
             query({{QStringLiteral("errCode"),
                     QString::number(answer.value(QStringLiteral("errCode")).toInt())}}));
}

// --- QQ -----------------------------------------------------------------------------------

SimulatedQQ::SimulatedQQ(bool installed, QJsonObject outcomes, simulated_social::ReturnPath back)
    : SimulatedVendorApp(QStringLiteral("qq"), installed, std::move(outcomes), std::move(back)) {}

// The id "101" gives "tencent101". Before registration the result is empty rather than a bare
// "tencent", which lets callers test the scheme itself to see whether there is an app to answer.
QString SimulatedQQ::scheme() const {
    const QString id = appId();
    return id.isEmpty() ? QString() : QStringLiteral("tencent") + id;
}

void SimulatedQQ::enableDebugMode() {
    journal::call(QStringLiteral("qq.debugMode"));
}

void SimulatedQQ::registerApp(const QString& appId, const QString& universalLink) {
    // This also changes the scheme, so an address built with an earlier id is no longer
    // recognised.
    setAppId(appId);
    QJsonObject fields{{QStringLiteral("appId"), appId.isNull() ? QJsonValue() : appId}};
    if (!universalLink.isNull()) fields.insert(QStringLiteral("universalLink"), universalLink);
    journal::call(QStringLiteral("qq.registerApp"), fields);
}

bool SimulatedQQ::canHandleOpenUrl(const QString& address) const {
    const QString own = scheme();
    // The path and the question mark belong to the test: a share answer has the same scheme and
    // must fall through to handleShareResponse.
    return !own.isEmpty() && address.startsWith(own + QStringLiteral("://qzapp/auth?"));
}

bool SimulatedQQ::handleOpenUrl(const QString& address) {
    if (!canHandleOpenUrl(address)) return false;
    // canHandleOpenUrl has just tested this same prefix, which is why the optional is read without
    // a check. The two prefixes must be changed together.
    const auto fields = fieldsAfter(address, scheme() + QStringLiteral("://qzapp/auth?"));
    const QString result = fields->value(QStringLiteral("result"));
    if (result == QLatin1String("success")) {
        // The id and token are stored before the delegate is told, so it can read openId() and
        // accessToken() from within tencentDidLogin.
        m_openId = fields->value(QStringLiteral("openid"));
        m_accessToken = fields->value(QStringLiteral("access_token"));
        if (m_delegate) m_delegate->tencentDidLogin();
    } else if (m_delegate) {
        // The argument is true for "cancel" and false for any other result, a missing one
        // included. The id and token of an earlier login are left in place.
        m_delegate->tencentDidNotLogin(result == QLatin1String("cancel"));
    }
    return true;
}

bool SimulatedQQ::handleUniversalLink(const QString& address) {
    journal::call(QStringLiteral("qq.universalLink"), {{QStringLiteral("url"), address}});
    return false;
}

void SimulatedQQ::authorize(const QStringList& permissions, bool inSafari) {
    journal::call(QStringLiteral("qq.authorize"),
                  {{QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)},
                   {QStringLiteral("inSafari"), inSafari},
                   {QStringLiteral("installed"), m_installed}});
    const QJsonObject answer = outcome("auth");
    // The id is required even for "noNetwork", which sends no address.
    if (!m_installed || answer.isEmpty() || scheme().isEmpty()) return;
    const QString result = answer.value(QStringLiteral("result")).toString();
    if (result == QLatin1String("noNetwork")) {
        // This answer bypasses the address and goes straight to the delegate. The delegate is
        // looked up when the work runs, so one set in the meantime gets the call; the client
        // itself is captured by pointer and must live until then.
        later([this] {
            if (m_delegate) m_delegate->tencentDidNotNetWork();
        });
        return;
    }
    QList<QPair<QString, QString>> fields{{QStringLiteral("result"), result}};
    if (result == QLatin1String("success")) {
        fields.append(
            {QStringLiteral("openid"), answer.value(QStringLiteral("openid")).toString()});
        fields.append({QStringLiteral("access_token"),
                       answer.value(QStringLiteral("accessToken")).toString()});
    }
    sendBack(scheme() + QStringLiteral("://qzapp/auth?") + query(fields));
}

void SimulatedQQ::incrementalAuthorize(const QStringList& permissions) {
    // No outcome is looked up here, so the delegate hears nothing of this request.
    journal::call(QStringLiteral("qq.incrementalAuthorize"),
                  {{QStringLiteral("permissions"), QJsonArray::fromStringList(permissions)}});
}

// Unlike authorize, this needs neither the installed app nor a registered id, only a non-empty
// "profile" outcome. That object reaches the delegate unchanged as a variant map, and the client
// must still exist when the queued work runs.
void SimulatedQQ::getUserInfo() {
    journal::call(QStringLiteral("qq.getUserInfo"));
    const QJsonObject profile = outcome("profile");
    if (profile.isEmpty()) return;
    later([this, profile] {
        if (m_delegate) m_delegate->getUserInfoResponse(profile.toVariantMap());
    });
}

// Both ways of sending share this; they differ only in `call`, the name under which the journal
// lists them. The answer comes from the same "share" outcome for both.
void SimulatedQQ::send(const char* call, const platform::QQMessage& message) {
    // As with WeChat, the order must match the numeric values of message.kind.
    static const char* const kinds[] = {"news", "image", "imageArrayForQZone"};
    QJsonArray images;
    for (const QByteArray& image : message.images)
        images.append(int(image.size()));
    journal::call(QLatin1String(call),
                  {{QStringLiteral("kind"), QLatin1String(kinds[int(message.kind)])},
                   {QStringLiteral("url"), QString::fromUtf8(message.url.toEncoded())},
                   {QStringLiteral("title"), optionalText(message.title)},
                   {QStringLiteral("description"), optionalText(message.description)},
                   {QStringLiteral("previewBytes"), int(message.previewImageData.size())},
                   {QStringLiteral("images"), images},
                   {QStringLiteral("qzoneFlag"), message.qzoneFlag},
                   {QStringLiteral("destination"), message.shareDestinationType},
                   {QStringLiteral("installed"), m_installed}});
    const QJsonObject answer = outcome("share");
    if (!m_installed || answer.isEmpty() || scheme().isEmpty()) return;
    // The result must be text in the profile, since toString() gives an empty text for a JSON
    // number: {"result": "0"} ends in "type=2&result=0", but {"result": 0} in "type=2&result=".
    sendBack(
        scheme() + QStringLiteral("://response_from_qq?") +
        query({{QStringLiteral("type"), QStringLiteral("2")},
               {QStringLiteral("result"), answer.value(QStringLiteral("result")).toString()}}));
}

void SimulatedQQ::sendMessage(const platform::QQMessage& message) {
    send("qq.send", message);
}

void SimulatedQQ::sendMessageToQZone(const platform::QQMessage& message) {
    send("qq.sendToQZone", message);
}

// The handler belongs to this one call and is not stored. It gets the type as a number, 0 if that
// is missing, and the result as text. The address counts as claimed even when the handler is
// empty.
bool SimulatedQQ::handleShareResponse(
    const QString& address, const std::function<void(int type, const QString& result)>& handler) {
    const QString own = scheme();
    if (own.isEmpty()) return false;
    const auto fields = fieldsAfter(address, own + QStringLiteral("://response_from_qq?"));
    if (!fields) return false;
    if (handler)
        handler(fields->value(QStringLiteral("type")).toInt(),
                fields->value(QStringLiteral("result")));
    return true;
}

// --- Weibo --------------------------------------------------------------------------------

SimulatedWeibo::SimulatedWeibo(bool installed, QJsonObject outcomes,
                               simulated_social::ReturnPath back)
    : SimulatedVendorApp(QStringLiteral("weibo"), installed, std::move(outcomes), std::move(back)) {
}

void SimulatedWeibo::enableDebugMode() {
    journal::call(QStringLiteral("weibo.debugMode"));
}

void SimulatedWeibo::registerApp(const QString& appId, const QString& universalLink) {
    setAppId(appId);
    QJsonObject fields{{QStringLiteral("appId"), appId.isNull() ? QJsonValue() : appId}};
    if (!universalLink.isNull()) fields.insert(QStringLiteral("universalLink"), universalLink);
    journal::call(QStringLiteral("weibo.registerApp"), fields);
}

bool SimulatedWeibo::handleOpenUrl(const QString& address) {
    const QString id = appId();
    if (id.isEmpty()) return false;
    const auto fields =
        fieldsAfter(address, QStringLiteral("wb") + id + QStringLiteral("://response?"));
    if (!fields) return false;
    platform::WeiboResponse response;
    const QString kind = fields->value(QStringLiteral("kind"));
    response.kind = kind == QLatin1String("auth")    ? platform::WeiboResponse::Kind::Authorization
                    : kind == QLatin1String("share") ? platform::WeiboResponse::Kind::Share
                                                     : platform::WeiboResponse::Kind::Other;
    response.statusCode = fields->value(QStringLiteral("status")).toInt();
    // These three stay unset when the address lacks them, so the handler can tell "not given" from
    // "empty".
    response.accessToken = fieldOf(*fields, QStringLiteral("access_token"));
    response.userId = fieldOf(*fields, QStringLiteral("uid"));
    response.refreshToken = fieldOf(*fields, QStringLiteral("refresh_token"));
    if (m_handler) m_handler(response);
    return true;
}

bool SimulatedWeibo::handleUniversalLink(const QString& address) {
    journal::call(QStringLiteral("weibo.universalLink"), {{QStringLiteral("url"), address}});
    return false;
}

namespace {

/// The answer's fields: its status, then the authorisation members the profile gives.
QString weiboAnswer(const QString& kind, const QJsonObject& answer) {
    QList<QPair<QString, QString>> fields{
        {QStringLiteral("kind"), kind},
        {QStringLiteral("status"),
         QString::number(answer.value(QStringLiteral("status")).toInt())}};
    // On the left the names used in the profile, on the right those in the address; the right-hand
    // ones must match what handleOpenUrl looks up.
    const QPair<const char*, const char*> members[] = {
        {"accessToken", "access_token"}, {"userId", "uid"}, {"refreshToken", "refresh_token"}};
    // A member missing from the profile is left out rather than sent empty, so it arrives as
    // unset. The status plays no part in this: {"status": 0, "userId": "5"} gives
    // "kind=auth&status=0&uid=5", and a failing status would carry the uid just the same.
    for (const auto& [member, field] : members)
        if (answer.contains(QLatin1String(member)))
            fields.append({QLatin1String(field), answer.value(QLatin1String(member)).toString()});
    return query(fields);
}

} // namespace

void SimulatedWeibo::sendAuthRequest(const platform::WeiboAuthRequest& request) {
    journal::call(QStringLiteral("weibo.auth"),
                  {{QStringLiteral("redirectUri"), request.redirectUri},
                   {QStringLiteral("scope"), request.scope},
                   {QStringLiteral("allowWebView"), request.allowWebView},
                   {QStringLiteral("installed"), m_installed}});
    const QJsonObject answer = outcome("auth");
    if (!m_installed || answer.isEmpty() || appId().isEmpty()) return;
    sendBack(QStringLiteral("wb") + appId() + QStringLiteral("://response?") +
             weiboAnswer(QStringLiteral("auth"), answer));
}

void SimulatedWeibo::sendShareRequest(const platform::WeiboShareRequest& request) {
    // The token is the user's: the journal says only whether one went along.
    journal::call(QStringLiteral("weibo.share"),
                  {{QStringLiteral("text"), request.text},
                   {QStringLiteral("imageBytes"), int(request.imageData.size())},
                   {QStringLiteral("redirectUri"), request.authorization.redirectUri},
                   {QStringLiteral("scope"), request.authorization.scope},
                   {QStringLiteral("withToken"), !request.accessToken.isEmpty()},
                   {QStringLiteral("installed"), m_installed}});
    // The same builder serves both kinds of answer, so token members given under "share" reach the
    // response as well.
    const QJsonObject answer = outcome("share");
    if (!m_installed || answer.isEmpty() || appId().isEmpty()) return;
    sendBack(QStringLiteral("wb") + appId() + QStringLiteral("://response?") +
             weiboAnswer(QStringLiteral("share"), answer));
}

// The parameters replace whatever query `url` already had. They follow the map's key order, and
// here names are encoded as well as values: uid "5" and access_token "t" give
// "access_token=t&uid=5".
void SimulatedWeibo::requestWithURL(
    const QUrl& url, const QVariantMap& parameters, const QString& tag, QObject* context,
    std::function<void(const QString& tag, const std::optional<QByteArray>& result)> done) {
    QUrl address = url;
    QStringList pairs;
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' +
                                         QUrl::toPercentEncoding(it.value().toString())));
    // The pairs are already percent-encoded, so strict mode takes them as they are and does not
    // try to repair them.
    address.setQuery(pairs.join(QLatin1Char('&')), QUrl::StrictMode);
    // The path alone: the query carries the user's token.
    journal::call(QStringLiteral("weibo.request"),
                  {{QStringLiteral("path"), url.path()}, {QStringLiteral("tag"), tag}});
    // Not cached: the query carries the user's token.
    QNetworkReply* reply = http::manager().get(http::uncachedRequest(address));
    // Tells the callback whether its owner still exists. A null context looks the same as a
    // destroyed one: the request is sent, but `done` is not called.
    QPointer<QObject> receiver(context);
    // The reply is the connection's context, not the receiver. Were it the receiver, its
    // destruction would drop the connection and the reply would not be deleted.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, receiver, tag, done] {
        // This stands before the early return so that the reply is released on every path. The
        // deletion waits for the event loop, so the reads below still work.
        reply->deleteLater();
        if (!receiver || !done) return;
        // Without an HTTP status, as when no connection was made, this is 0 and counts as a
        // failure. A 404 gives nullopt too, while a 200 with no body gives an empty array.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
            done(tag, std::nullopt);
        else
            done(tag, reply->readAll());
    });
}

// --- Account sign-in ----------------------------------------------------------------------

void SimulatedAppleSignIn::performRequests(
    const QStringList& scopes, std::function<void(const platform::AppleAuthorization&)> done) {
    journal::call(QStringLiteral("apple.authorize"),
                  {{QStringLiteral("scopes"), QJsonArray::fromStringList(scopes)}});
    // An empty outcome means the sheet is never answered, though the request is in the journal.
    if (m_outcome.isEmpty() || !done) return;
    platform::AppleAuthorization answer;
    const QString result = m_outcome.value(QStringLiteral("result")).toString();
    // An error wins over a result: {"error": 7, "result": "success"} gives kind Error with code 7
    // and no user or token.
    if (m_outcome.contains(QStringLiteral("error"))) {
        answer.kind = platform::AppleAuthorization::Kind::Error;
        answer.errorCode = m_outcome.value(QStringLiteral("error")).toInt();
    } else if (result == QLatin1String("success")) {
        answer.kind = platform::AppleAuthorization::Kind::AppleId;
        answer.user = m_outcome.value(QStringLiteral("user")).toString();
        answer.identityToken = m_outcome.value(QStringLiteral("identityToken")).toString().toUtf8();
        answer.authorizationCode =
            m_outcome.value(QStringLiteral("authorizationCode")).toString().toUtf8();
    } else if (result == QLatin1String("password")) {
        answer.kind = platform::AppleAuthorization::Kind::Password;
    } else if (result == QLatin1String("other")) {
        answer.kind = platform::AppleAuthorization::Kind::Other;
    } else {
        // With an unknown or missing result the callback is not called at all.
        return;
    }
    // Callback and answer are captured by copy, so this object may be gone by the time they are
    // used.
    later([done, answer] { done(answer); });
}

// --- One-key login ------------------------------------------------------------------------

void SimulatedOneKeyLogin::initialise(const QString& appId, const QString&) {
    // The app's identifier is one of the customer's credentials: only whether it was given.
    journal::call(QStringLiteral("oneKey.initialise"),
                  {{QStringLiteral("appId"), !appId.isEmpty()}});
}

QString SimulatedOneKeyLogin::networkType() const {
    // A type given in the profile wins over the simulated network, even an empty one. It must be
    // text, as a JSON number would come out empty.
    if (m_outcome.contains(QStringLiteral("networkType")))
        return m_outcome.value(QStringLiteral("networkType")).toString();
    const platform::Reachability* reachability = platform::Platform::current().reachability;
    if (!reachability) return QStringLiteral("0");
    // The status is read at each call, so the type follows network changes during a run: cellular
    // "1", Wi-Fi "2", anything else "0".
    switch (reachability->status()) {
    case platform::NetworkStatus::ViaWWAN:
        return QStringLiteral("1");
    case platform::NetworkStatus::ViaWiFi:
        return QStringLiteral("2");
    default:
        return QStringLiteral("0");
    }
}

// The model is only kept. performAction journals its logo and its agreement flag, so it must be
// set before the login page is requested to show up there.
void SimulatedOneKeyLogin::setCustomUi(const platform::OneKeyUiModel& model) {
    m_ui = model;
}

void SimulatedOneKeyLogin::performAction(int actionType,
                                         std::function<void(const QVariantMap&)> done) {
    journal::call(QStringLiteral("oneKey.loginPage"),
                  {{QStringLiteral("action"), actionType},
                   {QStringLiteral("logo"), m_ui.logoImageName},
                   {QStringLiteral("agreementChecked"), m_ui.agreementChecked}});
    const QJsonObject answer = m_outcome.value(QStringLiteral("result")).toObject();
    if (answer.isEmpty() || !done) return;
    // The code keeps the type the profile gives it, number or text.
    QVariantMap result{{QStringLiteral("code"), answer.value(QStringLiteral("code")).toVariant()}};
    if (answer.contains(QStringLiteral("accessToken")))
        result.insert(QStringLiteral("access_token"),
                      answer.value(QStringLiteral("accessToken")).toString());
    // The profile's actionType replaces the caller's when it is given. With actionType 1, {"code":
    // 7, "accessToken": "t"} becomes action_type 1 and a result of code 7 and access_token "t";
    // adding "actionType": 2 to the profile changes the first to 2.
    const QVariantMap action{{QStringLiteral("action_type"),
                              answer.value(QStringLiteral("actionType")).toInt(actionType)},
                             {QStringLiteral("result"), result}};
    later([done, action] { done(action); });
}

// This cancels nothing: a login result already queued by performAction still arrives.
void SimulatedOneKeyLogin::dismissLoginPage() {
    journal::call(QStringLiteral("oneKey.dismiss"));
}
