/*
 * Turns cookies into newline-separated text for the keychain and back. Saving and loading share
 * one key, and a load passes the decoded list to its callback without touching the cookie store.
 */
#include "screens/SavedCookies.h"

#include "base/DeviceIdentity.h"
#include "base/Http.h"
#include "platform/Platform.h"

namespace saved_cookies {

QByteArray encode(const QList<QNetworkCookie>& cookies) {
    QByteArray data;
    for (const QNetworkCookie& cookie : cookies) {
        data += cookie.toRawForm(QNetworkCookie::Full);
        data += '\n';
    }
    return data;
}

QList<QNetworkCookie> decode(const QByteArray& data) {
    QList<QNetworkCookie> cookies;
    // The newline after the last cookie leaves an empty final piece, which is skipped here; empty
    // data yields an empty list.
    for (const QByteArray& line : data.split('\n'))
        if (!line.trimmed().isEmpty()) cookies += QNetworkCookie::parseCookies(line);
    return cookies;
}

void saveCookies(const std::function<void(bool)>& done) {
    // A device without a keychain keeps nothing.
    if (!platform::Platform::current().keychain) return;
    KeyChainStore::save(QString::fromLatin1(kKey), encode(http::allCookies()), done);
}

void loadSavedCookies(std::function<void(QList<QNetworkCookie>)> done) {
    if (!platform::Platform::current().keychain) return;
    KeyChainStore::load(QString::fromLatin1(kKey),
                        [done = std::move(done)](const std::optional<QByteArray>& data, bool) {
                            // A missing entry decodes like empty data, so the callback gets an
                            // empty list.
                            if (done) done(decode(data.value_or(QByteArray())));
                        });
}

} // namespace saved_cookies
