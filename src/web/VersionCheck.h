#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

/// The decisions of the version check, as plain functions.
namespace version_check {

/// Compares dotted versions component by component as numbers, a missing component counting
/// as 0 ("1.10" > "1.9", "2.0" > "1.9.1", "1.0" == "1"): negative, zero or positive.
int compareVersions(const QString& left, const QString& right);

/// What the query is built from; a missing value ends the form there.
struct QueryInputs {
    std::optional<QString> version;
    std::optional<QString> mainurl;
    std::optional<QString> jsno;
    std::optional<QString> cssno;
    std::optional<QString> osver;
    std::optional<QString> model;
};
/// The form fields: in table order up to the first missing value. The model's spaces and
/// slashes become "_".
QVariantMap queryFields(const QueryInputs& inputs);

/// The page the query names: the home tab's `btn_url` with a tab bar (none for a `HomePage`
/// outside the list), else `MainUrl`.
std::optional<QString> mainUrl(bool bottomMenu, const QVariant& homePage, const QVariant& tabbar,
                               const QVariant& mainUrlSetting);

/// The update alert a reply asks for.
struct UpdateOffer {
    QString title;
    QString message;
    QString path;
    bool force = false;
};

/// What the app does with a reply of the version service.
struct ReplyDecision {
    /// The inject dictionary to store, nulls dropped; none to keep the stored one.
    std::optional<QVariantMap> inject;
    enum class Next { Nothing, UpdateAlert, StoreLookup } next = Next::Nothing;
    UpdateOffer offer;
};
/// `bundleVersion` is the bundle's "CFBundleVersion"; `checkedRoute` tells whether the reply
/// came over a route that may carry code. Without it the announced script is dropped from the
/// inject dictionary; the style sheet and the update alert still count.
ReplyDecision decideReply(const QVariant& reply, const std::optional<QString>& bundleVersion,
                          bool checkedRoute);

/// The store's offer of a newer version.
struct StoreOffer {
    QString version;
    QString address;
    QString name;
};
/// The store's lookup reply against the app's "CFBundleShortVersionString": an offer only when
/// the store's version is newer.
std::optional<StoreOffer> decideStore(const QVariant& lookup, const QString& shortVersion);

} // namespace version_check

/// The once-per-launch question to the version service (and, without a build on offer, to the
/// store) and its alerts. The gate is the user default "checkVersion", which start-up clears;
/// one query is in flight at a time, and a failed one lets the next trigger ask again.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    static VersionCheck& instance();

    /// The entry of the container's load events; any number of calls.
    void checkVersionAndStoreVersion();
    void checkVersion();
    void checkAppStoreVersion();

private:
    using QObject::QObject;
    void judgeAppVersion();
    void connectionDidReceiveData(const QByteArray& body);
    void replied(const QVariant& reply, bool checkedRoute);
    static void showUpdateAlert(const version_check::UpdateOffer& offer);
    static void showStoreAlert(const version_check::StoreOffer& offer);

    bool m_inFlight = false;
};
