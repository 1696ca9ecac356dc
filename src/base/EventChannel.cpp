#include "base/EventChannel.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

EventChannel::EventChannel(QObject* parent) : QObject(parent), m_server(new QLocalServer(this)) {
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (!socket->canReadLine()) return;
                const QString line = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write(handle(line).toUtf8() + '\n');
                socket->disconnectFromServer();
            });
        }
    });
}

bool EventChannel::listen(const QString& socketPath) {
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (m_server->listen(socketPath)) return true;
    // A socket left behind by an app that is gone; the caller has checked that none answers.
    QLocalServer::removeServer(socketPath);
    return m_server->listen(socketPath);
}

QString EventChannel::handle(const QString& line) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString event = space < 0 ? line : line.left(space);
    const QString value = space < 0 ? QString() : line.mid(space + 1).trimmed();
    const auto need = [&value]() { return !value.isEmpty(); };
    const auto taken = [this](auto signal) {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    };

    if (event == QLatin1String("ping") && !need()) return QStringLiteral("ok");
    const QList<std::pair<QLatin1String, bool>> known = {
        {QLatin1String("open-url"), taken(&EventChannel::openUrl)},
        {QLatin1String("universal-link"), taken(&EventChannel::universalLink)},
        {QLatin1String("push"), taken(&EventChannel::push)},
        {QLatin1String("rotate"), taken(&EventChannel::rotate)},
        {QLatin1String("network"), taken(&EventChannel::network)},
        {QLatin1String("location"), taken(&EventChannel::location)},
        {QLatin1String("resign"), taken(&EventChannel::resign)},
        {QLatin1String("activate"), taken(&EventChannel::activate)},
        {QLatin1String("screenshot"), taken(&EventChannel::screenshot)},
        {QLatin1String("touch"), taken(&EventChannel::touch)},
    };
    for (const auto& [name, isTaken] : known)
        if (event == name && !isTaken)
            return QStringLiteral("error: this app does not take %1 events").arg(event);

    if (event == QLatin1String("universal-link") && need()) {
        Q_EMIT universalLink(value);
    } else if (event == QLatin1String("open-url") && need()) {
        Q_EMIT openUrl(value);
    } else if (event == QLatin1String("push") && need()) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(value.toUtf8(), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return QStringLiteral("error: push takes a JSON object");
        Q_EMIT push(document.object().toVariantMap());
    } else if (event == QLatin1String("rotate")) {
        if (value != QLatin1String("portrait") && value != QLatin1String("landscape-left") &&
            value != QLatin1String("landscape-right"))
            return QStringLiteral(
                "error: rotate takes portrait, landscape-left or landscape-right");
        Q_EMIT rotate(value);
    } else if (event == QLatin1String("network") && need()) {
        Q_EMIT network(value);
    } else if (event == QLatin1String("location") && need()) {
        const QStringList parts = value.split(QLatin1Char(','));
        bool okLat = false, okLon = false;
        const double lat = parts.value(0).trimmed().toDouble(&okLat);
        const double lon = parts.value(1).trimmed().toDouble(&okLon);
        // Written so that NaN fails too.
        if (parts.size() != 2 || !okLat || !okLon || !(qAbs(lat) <= 90) || !(qAbs(lon) <= 180))
            return QStringLiteral("error: location takes LATITUDE,LONGITUDE");
        Q_EMIT location(lat, lon);
    } else if (event == QLatin1String("resign") && !need()) {
        Q_EMIT resign();
    } else if (event == QLatin1String("activate") && !need()) {
        Q_EMIT activate();
    } else if (event == QLatin1String("screenshot") && !need()) {
        Q_EMIT screenshot();
    } else if (event == QLatin1String("touch") && need()) {
        QList<QPoint> path;
        for (const QString& point : value.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList xy = point.split(QLatin1Char(','));
            bool okX = false, okY = false;
            const int x = xy.value(0).toInt(&okX);
            const int y = xy.value(1).toInt(&okY);
            if (xy.size() != 2 || !okX || !okY) return QStringLiteral("error: touch takes X,Y …");
            path.append({x, y});
        }
        Q_EMIT touch(path);
    } else {
        return QStringLiteral("error: unknown event or missing value: %1").arg(event);
    }
    return QStringLiteral("ok");
}

bool EventChannel::isListening(const QString& socketPath) {
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const int made = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // A full backlog (EAGAIN) still means someone listens.
    const bool listening = made == 0 || errno == EAGAIN;
    ::close(fd);
    return listening;
}

void EventChannel::send(const QString& socketPath, const QString& event, const QString& value,
                        QObject* context, const std::function<void(bool, QString)>& done,
                        int timeoutMs) {
    auto* socket = new QLocalSocket(context);
    auto finished = std::make_shared<bool>(false);
    auto finish = [socket, done, finished](bool ok, const QString& answer) {
        if (*finished) return;
        *finished = true;
        socket->deleteLater();
        done(ok, answer);
    };
    QObject::connect(socket, &QLocalSocket::connected, socket, [socket, event, value] {
        QString line = event;
        if (!value.isEmpty()) line += QLatin1Char(' ') + value;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        socket->write(line.toUtf8() + '\n');
    });
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket, finish] {
        if (!socket->canReadLine()) return;
        const QString answer = QString::fromUtf8(socket->readLine()).trimmed();
        finish(answer == QLatin1String("ok"), answer);
    });
    QObject::connect(
        socket, &QLocalSocket::errorOccurred, socket,
        [socket, finish](QLocalSocket::LocalSocketError) { finish(false, socket->errorString()); });
    // A hung app must not keep the sender waiting for ever.
    QTimer::singleShot(timeoutMs, socket,
                       [finish] { finish(false, QStringLiteral("the app did not answer")); });
    socket->connectToServer(socketPath);
}
