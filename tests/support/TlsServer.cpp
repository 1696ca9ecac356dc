/*
 * Makes a throwaway certificate chain with the openssl tool and answers HTTPS requests with it.
 * `make` writes the files into the temporary directory and loads the server's certificate and key,
 * which `listen` puts on the socket server, so `make` must succeed first. Each connection gathers
 * bytes until a whole request is in, stores its body, sends the current `reply` and closes.
 */
#include "support/TlsServer.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <memory>

namespace testing_support {

bool TestAuthority::make() {
    const QString d = dir.path() + QLatin1Char('/');
    const auto run = [](const QStringList& arguments) {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"), arguments);
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    };
    QFile ext(d + QStringLiteral("ext.cnf"));
    if (!ext.open(QIODevice::WriteOnly)) return false;
    ext.write("subjectAltName=IP:127.0.0.1\n");
    ext.close();
    if (!run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
              "/CN=Test Authority", "-keyout", d + "ca.key", "-out", d + "ca.pem"}) ||
        !run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
              d + "server.key", "-out", d + "server.csr"}) ||
        !run({"x509", "-req", "-in", d + "server.csr", "-CA", d + "ca.pem", "-CAkey", d + "ca.key",
              "-CAcreateserial", "-days", "2", "-extfile", d + "ext.cnf", "-out",
              d + "server.pem"}))
        return false;
    // An unreadable file gives an empty list, and value(0) turns that into a null certificate for
    // the final check to catch.
    ca = QSslCertificate::fromPath(d + "ca.pem").value(0);
    server = QSslCertificate::fromPath(d + "server.pem").value(0);
    QFile keyFile(d + "server.key");
    if (!keyFile.open(QIODevice::ReadOnly)) return false;
    key = QSslKey(keyFile.readAll(), QSsl::Rsa);
    return !ca.isNull() && !server.isNull() && !key.isNull();
}

bool TlsServer::listen(const TestAuthority& authority) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(authority.server);
    configuration.setPrivateKey(authority.key);
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            // A request may arrive in pieces, so each connection has a buffer of its own, kept
            // alive by the lambda.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QIODevice::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0) return;
                const QByteArray head = buffer->left(end).toLower();
                const qsizetype at = head.indexOf("content-length:");
                const int length =
                    at < 0 ? 0
                           : head.mid(at + 15, head.indexOf('\r', at) - at - 15).trimmed().toInt();
                // With a head of 100 bytes and a length of 5 this waits for 109 bytes, the blank
                // line's four included.
                if (buffer->size() < end + 4 + length) return;
                bodies.append(buffer->mid(end + 4, length));
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                    "Content-Length: " +
                    QByteArray::number(reply.size()) + "\r\n\r\n" + reply);
                socket->disconnectFromHost();
            });
        }
    });
    // No port is given, so the system picks a free one; `port` has it from here on.
    return m_server.listen(QHostAddress::LocalHost);
}

} // namespace testing_support
