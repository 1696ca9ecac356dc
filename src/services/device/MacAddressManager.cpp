#include "services/device/MacAddressManager.h"

#include "services/device/Address.h"
#include "services/device/DnsMessage.h"

#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>

namespace {

const dns::Labels& serviceLabels() {
    static const dns::Labels labels = {"_apple-mobdev2", "_tcp", "local"};
    return labels;
}

/// One query in flight: a private socket, a time-out, one answer. The answer always comes
/// through the event loop; the query then deletes itself. It goes with its context when that
/// goes first, and then never answers.
class HardwareAddressQuery final : public QObject {
public:
    HardwareAddressQuery(QObject* context, MacAddressManager::Done done)
        : QObject(context), m_done(std::move(done)) {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { fail(QStringLiteral("timed out")); });
        connect(&m_socket, &QUdpSocket::readyRead, this, &HardwareAddressQuery::read);
        connect(&m_socket, &QUdpSocket::errorOccurred, this,
                [this] { fail(m_socket.errorString()); });
    }

    void start(const QHostAddress& address, quint16 port, std::chrono::milliseconds timeout) {
        m_id = quint16(QRandomGenerator::global()->bounded(0x10000));
        const QByteArray message =
            dns::query(m_id, QString::fromLatin1(MacAddressManager::kServiceName), dns::kTypePTR);
        m_timer.start(timeout);
        if (m_socket.writeDatagram(message, address, port) != message.size())
            fail(m_socket.errorString());
    }

    /// Answers none without asking.
    void giveUp() { finish(std::nullopt); }

private:
    void read() {
        while (m_socket.hasPendingDatagrams()) {
            const QByteArray datagram = m_socket.receiveDatagram().data();
            // Only the answer to this query counts; anything else is not for us.
            if (datagram.size() >= 2 && (quint8(datagram[0]) << 8 | quint8(datagram[1])) == m_id) {
                finish(MacAddressManager::hardwareAddressFromAnswer(datagram));
                return;
            }
        }
    }

    void fail(const QString& reason) {
        if (m_finished) return;
        qWarning("res_search(): %s", qPrintable(reason));
        finish(std::nullopt);
    }

    void finish(std::optional<QString> address) {
        if (m_finished) return;
        m_finished = true;
        m_timer.stop();
        m_socket.close();
        QMetaObject::invokeMethod(
            this,
            [this, address = std::move(address)] {
                const MacAddressManager::Done done = std::move(m_done);
                deleteLater();
                if (done) done(address);
            },
            Qt::QueuedConnection);
    }

    MacAddressManager::Done m_done;
    QUdpSocket m_socket{this};
    QTimer m_timer{this};
    quint16 m_id = 0;
    bool m_finished = false;
};

} // namespace

void MacAddressManager::getMacAddressFromMDNS(QObject* context, Done done) {
    const std::optional<QString> own = Address::currentIPAddressOf(QStringLiteral("en0"));
    if (!own) {
        qWarning("could not get current IP address of en0");
        (new HardwareAddressQuery(context, std::move(done)))->giveUp();
        return;
    }
    queryHardwareAddress(QHostAddress(*own), kMdnsPort, context, std::move(done));
}

void MacAddressManager::queryHardwareAddress(const QHostAddress& address, quint16 port,
                                             QObject* context, Done done,
                                             std::chrono::milliseconds timeout) {
    auto* query = new HardwareAddressQuery(context, std::move(done));
    query->start(address, port, timeout);
}

std::optional<QString> MacAddressManager::hardwareAddressFromAnswer(const QByteArray& answer) {
    QString error;
    const std::optional<dns::Response> response = dns::parseResponse(answer, &error);
    if (!response) {
        qWarning("ns_initparse(): %s", qPrintable(error));
        return std::nullopt;
    }
    if (response->rcode != 0) {
        qWarning("res_search(): the responder answered with code %d", response->rcode);
        return std::nullopt;
    }
    if (response->answerCount == 0) return std::nullopt;
    if (response->recordClass != dns::kClassIN || response->type != dns::kTypePTR ||
        !dns::sameName(response->owner, serviceLabels()) || response->ptrTarget.isEmpty())
        return std::nullopt;
    const QByteArray& label = response->ptrTarget.first();
    const qsizetype at = label.indexOf('@');
    return QString::fromUtf8(at < 0 ? label : label.left(at));
}
