#pragma once

#include <QList>
#include <QNetworkCookie>
#include <functional>

/// The sign-in cookies kept beside the engine's own store, under "org.velkar.cookiesave". They
/// hold sessions, so they live in the keychain, never in the user defaults.
namespace saved_cookies {

/// The key the list is kept under.
inline constexpr char kKey[] = "org.velkar.cookiesave";

/// Keeps every cookie of the app's cookie store, replacing the list kept before.
void saveCookies(const std::function<void(bool)>& done = {});
/// Reads the kept list. Nothing applies it to the store: that would bring back cookies a
/// site deleted since.
void loadSavedCookies(std::function<void(QList<QNetworkCookie>)> done = {});

/// The list as it is kept: one cookie a line in its header form.
QByteArray encode(const QList<QNetworkCookie>& cookies);
QList<QNetworkCookie> decode(const QByteArray& data);

} // namespace saved_cookies
