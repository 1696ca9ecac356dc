#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTemporaryDir>

namespace testing_support {

/// A certificate authority of the test's own and a server certificate for 127.0.0.1 that it
/// signed, made with the openssl tool.
struct TestAuthority {
    QTemporaryDir dir;
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey key;

    /// False when the tool failed.
    bool make();
    /// The authority's certificate as a PEM file, for a device profile to trust.
    QString caPath() const { return dir.filePath(QStringLiteral("ca.pem")); }
};

/// One HTTPS endpoint on 127.0.0.1 that answers every request with `reply`, as JSON.
class TlsServer : public QObject {
public:
    /// The body of every request, in order.
    QList<QByteArray> bodies;
    QByteArray reply;

    bool listen(const TestAuthority& authority);
    quint16 port() const { return m_server.serverPort(); }

private:
    QSslServer m_server;
};

} // namespace testing_support
