/*
 * Asks the version service whether a newer build exists, stores the style and script data that
 * comes with the reply, and shows an update alert or goes on to ask the store. The functions in
 * version_check decide from plain values only, while the class does the network, user defaults and
 * alerts around them. Control runs from checkVersionAndStoreVersion through checkVersion to
 * replied, and from there to showUpdateAlert or, by way of judgeAppVersion, to
 * connectionDidReceiveData and showStoreAlert. The user default under gateKey and m_inFlight
 * together keep repeated triggers from asking again.
 */
#include "web/VersionCheck.h"

#include "base/Bundle.h"
#include "base/DataRequest.h"
#include "base/Http.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "services/device/DeviceInfo.h"
#include "ui/Alerts.h"
#include "web/GetCSSManager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <memory>

Q_LOGGING_CATEGORY(lcVersion, "appshell.web.version")

namespace version_check {

namespace {

/// Leading digits of one component; anything after them is ignored ("3b" is 3).
qint64 componentValue(QStringView part) {
    qint64 value = 0;
    for (QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        value = value * 10 + (c.unicode() - '0');
        // Stopping here keeps a long run of digits from overflowing: the value never gets past
        // about ten times this bound. Components that agree up to that point count as equal.
        if (value > 1'000'000'000'000LL) break;
    }
    return value;
}

// Only a real string counts; a number or a missing key gives an empty text. A reply must therefore
// carry its `code` as "200" in quotes to pass decideReply.
QString text(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Nulls cannot be stored in the user defaults and mean nothing here.
QVariantMap withoutNulls(const QVariantMap& map) {
    QVariantMap kept;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->isValid() && !it->isNull()) kept.insert(it.key(), *it);
    return kept;
}

} // namespace

int compareVersions(const QString& left, const QString& right) {
    const QStringList a = left.trimmed().split(QLatin1Char('.'));
    const QStringList b = right.trimmed().split(QLatin1Char('.'));
    // Runs to the longer of the two lists, so "1.2" against "1.2.3" compares 0 with 3 at the end
    // and gives -1. An empty text splits into one empty component and counts as 0.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = i < a.size() ? componentValue(a[i]) : 0;
        const qint64 y = i < b.size() ? componentValue(b[i]) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

QVariantMap queryFields(const QueryInputs& inputs) {
    std::optional<QString> model = inputs.model;
    if (model) model->replace(QLatin1Char(' '), QLatin1Char('_')).replace(QLatin1Char('/'), '_');
    // The order of this table matters, since the loop below stops at the first gap. It points at
    // the local `model` because that copy has the replaced characters: "A 1/B" is sent as "A_1_B".
    const std::pair<const char*, const std::optional<QString>*> table[] = {
        {"version", &inputs.version}, {"mainurl", &inputs.mainurl}, {"jsno", &inputs.jsno},
        {"cssno", &inputs.cssno},     {"osver", &inputs.osver},     {"model", &model}};
    QVariantMap fields;
    for (const auto& [name, value] : table) {
        // Tests the optional, not its text: an empty string is still sent. Without `mainurl` only
        // `version` goes out, even when the later values are there.
        if (!*value) break;
        fields.insert(QString::fromLatin1(name), **value);
    }
    return fields;
}

std::optional<QString> mainUrl(bool bottomMenu, const QVariant& homePage, const QVariant& tabbar,
                               const QVariant& mainUrlSetting) {
    if (!bottomMenu) {
        if (mainUrlSetting.typeId() != QMetaType::QString) return std::nullopt;
        return mainUrlSetting.toString();
    }
    // A value that is no list converts to an empty one, so the range check below also covers a
    // missing or malformed tab bar.
    const QVariantList tabs = tabbar.toList();
    const qint64 index = setting::integer(homePage);
    if (index < 0 || index >= tabs.size()) return std::nullopt;
    const QVariant address = tabs.at(index).toMap().value(QStringLiteral("btn_url"));
    if (address.typeId() != QMetaType::QString) return std::nullopt;
    return address.toString();
}

// Works through the reply in steps, and a return on the way keeps what was decided so far. A reply
// that is no map or has another code leaves everything at its default: nothing stored, nothing
// shown. The inject part is settled before the build numbers, so it is kept whatever the update
// decision turns out to be.
ReplyDecision decideReply(const QVariant& reply, const std::optional<QString>& bundleVersion,
                          bool checkedRoute) {
    ReplyDecision decision;
    if (reply.typeId() != QMetaType::QVariantMap) return decision;
    const QVariantMap answer = reply.toMap();
    if (text(answer, "code") != QLatin1String("200")) return decision;
    const QVariant inject = answer.value(QStringLiteral("inject"));
    // An empty dictionary leaves `inject` unset and the stored one survives. One that becomes
    // empty only through the removals below is still set, and replaces the stored one.
    if (inject.typeId() == QMetaType::QVariantMap && !inject.toMap().isEmpty()) {
        QVariantMap kept = withoutNulls(inject.toMap());
        // The script's number goes together with its address and switch. As `jsno` is then not
        // stored, the next query sends "-1" for it and so does not claim a script that was never
        // taken.
        if (!checkedRoute) {
            kept.remove(QStringLiteral("jsno"));
            kept.remove(QStringLiteral("jsurl"));
            kept.remove(QStringLiteral("jsopen"));
        }
        decision.inject = kept;
    }
    const QVariantMap datas = answer.value(QStringLiteral("datas")).toMap();
    const qint64 offered = setting::integer(datas.value(QStringLiteral("v_no")));
    // A build number of 0 means the service has none on offer, and the question passes to the
    // store. This comes before the bundle version is needed, so the store is asked even when that
    // is missing.
    if (offered == 0) {
        decision.next = ReplyDecision::Next::StoreLookup;
        return decision;
    }
    if (!bundleVersion) return decision;
    const QString path = text(datas, "path");
    // Build 120 against an offered 121 gives the alert; 121 against 121 gives nothing, and so does
    // an offer without a path, which would leave the confirm button nowhere to go.
    if (setting::integer(*bundleVersion) < offered && !path.isEmpty()) {
        decision.next = ReplyDecision::Next::UpdateAlert;
        decision.offer = {text(datas, "title"), text(answer, "msg"), path,
                          text(datas, "force") == QLatin1String("1")};
    }
    return decision;
}

std::optional<StoreOffer> decideStore(const QVariant& lookup, const QString& shortVersion) {
    const QVariantList results = lookup.toMap().value(QStringLiteral("results")).toList();
    if (results.isEmpty()) return std::nullopt;
    const QVariantMap first = results.first().toMap();
    StoreOffer offer{text(first, "version"), text(first, "trackViewUrl"),
                     text(first, "trackCensoredName")};
    qCInfo(lcVersion) << "商店的版本是" << offer.version << "当前的版本是" << shortVersion;
    // An entry without a version has an empty text here, which counts as 0 and can never be newer,
    // so it yields no offer.
    if (compareVersions(shortVersion, offer.version) >= 0) return std::nullopt;
    return offer;
}

} // namespace version_check

namespace {

const QString gateKey = QStringLiteral("checkVersion");

// A setting of nothing but spaces also falls back, so no button or message ends up blank.
QString trimmedOr(const char* key, const QString& fallback) {
    const QString value = settings::text(QString::fromLatin1(key)).trimmed();
    return value.isEmpty() ? fallback : value;
}

// Keeps a missing key apart from an empty value, which queryFields and decideReply treat
// differently.
std::optional<QString> infoText(const char* key) {
    const QVariant value = Bundle::main().infoDictionary().value(QString::fromLatin1(key));
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

// The update's address goes to whichever app takes it: the browser, the store
// (`itms-apps:`) or the installer (`itms-services:`). It reaches the opener as written, since
// QUrl rewrites some of those forms; the opener refuses the schemes that never leave the app.
void openAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return;
    if (auto* opener = platform::Platform::current().opener) opener->openAddress(address);
}

// Returns "-1" where nothing is stored instead of an empty optional, which would end the form
// early and drop every field after it.
std::optional<QString> storedNumber(const QVariantMap& inject, const char* key) {
    const QVariant value = inject.value(QString::fromLatin1(key));
    if (!value.isValid()) return QStringLiteral("-1");
    return value.toString();
}

} // namespace

VersionCheck& VersionCheck::instance() {
    // Created on first use and owned by the application object, which must exist by then to become
    // the parent.
    static VersionCheck* check = new VersionCheck(QCoreApplication::instance());
    return *check;
}

void VersionCheck::checkVersionAndStoreVersion() {
    // Both tests sit here and not in checkVersion, so a direct call to that one asks regardless of
    // the gate or a running query.
    if (UserDefaults::standard().boolean(gateKey) || m_inFlight) return;
    checkVersion();
}

void VersionCheck::checkVersion() {
    using namespace version_check;
    const QString address = settings::text(QStringLiteral("CheckVersionURL"));
    // Leaves before m_inFlight is set, so without an address neither it nor the gate changes.
    if (address.isEmpty()) return;
    const QVariantMap inject = UserDefaults::standard().object(QStringLiteral("cssDic")).toMap();
    QueryInputs inputs;
    inputs.version = infoText("CFBundleVersion");
    inputs.mainurl = mainUrl(settings::isOn(QStringLiteral("is_bottom_menu")),
                             settings::value(QStringLiteral("HomePage")),
                             settings::value(QStringLiteral("Tabbar")),
                             settings::value(QStringLiteral("MainUrl")));
    inputs.jsno = storedNumber(inject, "jsno");
    inputs.cssno = storedNumber(inject, "cssno");
    // Without a device there is no system version or model to tell.
    if (platform::Platform::current().device) {
        inputs.osver = DeviceInfo::shareManager().getCurrentSystem();
        inputs.model = DeviceInfo::shareManager().getDeviceName();
    }

    // Set before the request starts and cleared in both callbacks. A path that left it set would
    // block later triggers for the rest of the run.
    m_inFlight = true;
    DataRequest request;
    // Shared by two callbacks: routeTaken writes the addresses the request went through, and the
    // reply handler judges them. Shared ownership keeps the list alive after this method has
    // returned.
    auto route = std::make_shared<QList<QUrl>>();
    request.routeTaken = [route](const QList<QUrl>& hops) { *route = hops; };
    request.PostForUrl(
        address, queryFields(inputs), this,
        [this, route](const QVariant& reply) {
            m_inFlight = false;
            replied(reply, GetCSSManager::isCheckedRoute(*route));
        },
        [this](const RequestError&) { m_inFlight = false; });
}

void VersionCheck::replied(const QVariant& reply, bool checkedRoute) {
    using namespace version_check;
    // Any reply closes the gate, even one whose code is refused. Only a failed request leaves it
    // open for another try.
    UserDefaults::standard().setObject(gateKey, true);
    const ReplyDecision decision = decideReply(reply, infoText("CFBundleVersion"), checkedRoute);
    if (decision.inject) {
        // Stored before the two calls below, so that they run with the new dictionary in place.
        UserDefaults::standard().setObject(QStringLiteral("cssDic"), *decision.inject);
        GetCSSManager::shareManager().getCSS();
        GetCSSManager::shareManager().getJS();
    }
    switch (decision.next) {
    case ReplyDecision::Next::Nothing:
        break;
    case ReplyDecision::Next::StoreLookup:
        checkAppStoreVersion();
        break;
    case ReplyDecision::Next::UpdateAlert:
        showUpdateAlert(decision.offer);
        break;
    }
}

void VersionCheck::checkAppStoreVersion() {
    judgeAppVersion();
}

void VersionCheck::judgeAppVersion() {
    const auto origin = services::address(QStringLiteral("appStore"), QStringLiteral("/lookup"));
    if (!origin) return;
    QUrl address = *origin;
    // The id is percent-encoded so that a character such as "&" in the setting stays part of the
    // value and does not start another parameter.
    address.setQuery(QStringLiteral("id=") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                 settings::text(QStringLiteral("AppleID")))));
    QNetworkReply* reply = http::manager().get(http::request(address));
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        // Scheduled before the early return, so the reply is freed on failure as well. It is
        // deferred because this runs inside the reply's own signal.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) return;
        connectionDidReceiveData(reply->readAll());
    });
}

void VersionCheck::connectionDidReceiveData(const QByteArray& body) {
    // A body that is not JSON becomes a null value, which decideStore reads as no results, so no
    // separate check is needed.
    const QVariant lookup = QJsonDocument::fromJson(body).toVariant();
    const QString shortVersion = Bundle::main().shortVersion();
    const auto offer = version_check::decideStore(lookup, shortVersion);
    if (!offer) return;
    qCInfo(lcVersion) << "有新版本";
    // After a version query the gate is already closed; this covers a call to checkAppStoreVersion
    // that did not come from there.
    UserDefaults::standard().setObject(gateKey, true);
    showStoreAlert(*offer);
}

void VersionCheck::showUpdateAlert(const version_check::UpdateOffer& offer) {
    ui::Alert alert{offer.title, offer.message, {}};
    // A forced update gets no cancel button, which leaves confirming as the only choice.
    if (!offer.force)
        alert.buttons.append({trimmedOr("update_version_cancel_ios", QStringLiteral("取消")),
                              ui::AlertButton::Style::Cancel,
                              {}});
    // Copied because the button may be pressed long after this call, when the caller's offer is
    // gone.
    const QString path = offer.path;
    alert.buttons.append({trimmedOr("update_version_sure_ios", QStringLiteral("确定")),
                          ui::AlertButton::Style::Default, [path] { openAddress(path); }});
    ui::showAlert(alert);
}

void VersionCheck::showStoreAlert(const version_check::StoreOffer& offer) {
    // A configured message replaces the whole default and is shown as written, without name or
    // version filled in. The default fills both markers in a single pass, so a "%2" within the
    // app's name is not replaced.
    const QString message =
        trimmedOr("update_version_message_ios",
                  QStringLiteral("%1有%2版本了").arg(offer.name, offer.version));
    const QString address = offer.address;
    ui::showAlert({QStringLiteral("提醒"),
                   message,
                   {{trimmedOr("update_version_cancel_ios", QStringLiteral("取消")),
                     ui::AlertButton::Style::Cancel,
                     {}},
                    {trimmedOr("update_version_sure_ios", QStringLiteral("确定")),
                     ui::AlertButton::Style::Default, [address] { openAddress(address); }}}});
}
