#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkRequest>

class QNetworkAccessManager;

/// The app's native HTTP client: one manager on the main thread, with the disk cache in
/// Library/Caches. Every request gets a time-out; certificate errors are never ignored.
namespace http {

/// The manager; created on first use, on the main thread.
QNetworkAccessManager& manager();

/// A request with the app's time-out.
QNetworkRequest request(const QUrl& url);

/// A request with the app's time-out that the disk cache neither answers nor keeps: for
/// exchanges whose address or answer carries tokens and secrets, and for bytes read only once.
QNetworkRequest uncachedRequest(const QUrl& url);

/// Every cookie of the manager's cookie store, which holds the pages' cookies as well.
QList<QNetworkCookie> allCookies();

/// Seconds after which a stalled request fails.
constexpr int kTimeoutSeconds = 60;

} // namespace http
