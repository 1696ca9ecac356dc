// Saves a 500 MB video through the app's own download path (download to disk, caches folder,
// video probe, album) from a loopback server, and fails when the process grew by more than
// 50 MB on the way: a video must stream to disk, never sit in memory.

#include "backends/linux/FolderAlbum.h"
#include "base/Folders.h"
#include "platform/Platform.h"
#include "services/media/DownLoaderManager.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

constexpr qint64 kVideoBytes = qint64(500) << 20;
constexpr double kBudgetMb = 50;

// The resident set of this process, in megabytes.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// A short real clip followed by one MP4 "free" box that pads the file to `total` bytes:
// decoders see a video and skip the padding.
class VideoBody {
public:
    VideoBody(QByteArray clip, qint64 total) : m_clip(std::move(clip)), m_total(total) {
        const qint64 box = total - m_clip.size();
        m_boxHeader.resize(8);
        for (int i = 0; i < 4; ++i)
            m_boxHeader[i] = char((box >> (24 - 8 * i)) & 0xff);
        m_boxHeader.replace(4, 4, "free");
    }
    qint64 size() const { return m_total; }
    // Bytes from `offset`, at most `count` of them.
    QByteArray read(qint64 offset, qint64 count) const {
        QByteArray chunk;
        const qint64 end = qMin(m_total, offset + count);
        while (offset < end) {
            if (offset < m_clip.size()) {
                const qint64 n = qMin(end, qint64(m_clip.size())) - offset;
                chunk += m_clip.mid(offset, n);
                offset += n;
            } else if (offset < m_clip.size() + 8) {
                const qint64 at = offset - m_clip.size();
                const qint64 n = qMin<qint64>(end - offset, 8 - at);
                chunk += m_boxHeader.mid(at, n);
                offset += n;
            } else {
                chunk += QByteArray(end - offset, '\0');
                offset = end;
            }
        }
        return chunk;
    }

private:
    QByteArray m_clip;
    QByteArray m_boxHeader;
    qint64 m_total;
};

// Serves the body on 127.0.0.1 from a thread of its own, writing only as fast as the client
// reads, so that the server holds no more than a few chunks.
class StreamingServer : public QObject {
public:
    explicit StreamingServer(const VideoBody& body) : m_body(body) {}
    quint16 start() {
        m_server = new QTcpServer(this);
        m_server->listen(QHostAddress::LocalHost);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket);
        });
        return m_server->serverPort();
    }

private:
    void serve(QTcpSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        auto sent = std::make_shared<qint64>(-1);
        auto pump = [this, socket, sent] {
            while (*sent >= 0 && *sent < m_body.size() && socket->bytesToWrite() < (1 << 20)) {
                const QByteArray chunk = m_body.read(*sent, 256 << 10);
                socket->write(chunk);
                *sent += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, request, sent, pump, this] {
            *request += socket->readAll();
            if (*sent >= 0 || !request->contains("\r\n\r\n")) return;
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: " +
                          QByteArray::number(m_body.size()) +
                          "\r\nContent-Disposition: attachment; filename=\"big.mp4\"\r\n\r\n");
            *sent = 0;
            pump();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    const VideoBody& m_body;
    QTcpServer* m_server = nullptr;
};

// Saves one video and waits for the answer; whether the album took it.
bool saveVideo(const QString& address, int milliseconds) {
    QObject context;
    bool saved = false;
    DownLoaderManager::shareDownLoaderManager().startDownLoadVedioWithUrl(
        address, &context, [&](bool ok) { saved = ok; });
    testing_support::waitUntil([&] { return saved; }, milliseconds);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    Folders::setCurrent(data.path());
    FolderAlbum album(Folders::current().device() + QStringLiteral("/album"),
                      platform::AlbumAuthorization::Authorized);
    platform::Platform::current().album = &album;

    QFile clipFile(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"));
    if (!clipFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "video_save: cannot read the test clip\n");
        return 1;
    }
    const QByteArray clip = clipFile.readAll();
    const VideoBody small(clip, clip.size() + 8 + 4096);
    const VideoBody big(clip, kVideoBytes);

    QThread serverThread;
    serverThread.start();
    auto makeServer = [&](const VideoBody& body) {
        auto* server = new StreamingServer(body);
        server->moveToThread(&serverThread);
        quint16 port = 0;
        QMetaObject::invokeMethod(
            server, [server] { return server->start(); }, Qt::BlockingQueuedConnection, &port);
        return std::make_pair(server, port);
    };
    auto [smallServer, smallPort] = makeServer(small);
    auto [bigServer, bigPort] = makeServer(big);

    // A first small save loads the network, the decoder and the threads; the growth is
    // counted from after it.
    if (!saveVideo(QStringLiteral("http://127.0.0.1:%1/small.mp4").arg(smallPort), 60000)) {
        std::fprintf(stderr, "video_save: the small video was not saved\n");
        return 1;
    }
    const double before = residentMb();
    double peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = qMax(peak, residentMb()); });
    sampler.start(20);
    QElapsedTimer clock;
    clock.start();
    const bool saved =
        saveVideo(QStringLiteral("http://127.0.0.1:%1/big.mp4").arg(bigPort), 10 * 60 * 1000);
    sampler.stop();
    peak = qMax(peak, residentMb());

    qint64 albumBytes = 0;
    for (const QFileInfo& file : QDir(album.folder()).entryInfoList(QDir::Files))
        albumBytes = qMax(albumBytes, file.size());
    const double growth = peak - before;
    std::printf("video_save: %s %lld bytes in %.1f s; resident %.1f MB before, peak %.1f MB, "
                "growth %.1f MB (budget %.0f MB)\n",
                saved ? "saved" : "FAILED to save", static_cast<long long>(albumBytes),
                clock.elapsed() / 1000.0, before, peak, growth, kBudgetMb);

    QMetaObject::invokeMethod(smallServer, &QObject::deleteLater);
    QMetaObject::invokeMethod(bigServer, &QObject::deleteLater);
    serverThread.quit();
    serverThread.wait();
    return saved && albumBytes == kVideoBytes && growth <= kBudgetMb ? 0 : 1;
}
