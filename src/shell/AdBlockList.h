#pragma once

#include <QObject>

/// The ad-block list of the shell provider's service, kept in Documents. Nothing filters pages
/// with it; it is fetched again only when the service names a new version.
class AdBlockList : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Asks the service for the list's version and fetches the list when it changed.
    void getADHost();

Q_SIGNALS:
    /// The list was stored under a new version.
    void updated(const QString& version);
    /// The service named the version already stored.
    void upToDate();

private:
    void download(const QUrl& address, const QString& version);
};
