#include "base/Journal.h"

#include <QFile>
#include <QJsonDocument>
#include <memory>
#include <mutex>

namespace journal {
namespace {
std::mutex mutex;
std::unique_ptr<QFile> file;
} // namespace

bool open(const QString& path) {
    std::lock_guard lock(mutex);
    file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        file.reset();
        return false;
    }
    return true;
}

void write(const QJsonObject& entry) {
    std::lock_guard lock(mutex);
    if (!file) return;
    file->write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    file->flush();
}

void call(const QString& name, QJsonObject fields) {
    // "call" leads the line, so that a person reading the journal sees it first.
    fields.remove(QStringLiteral("call"));
    QByteArray line =
        QJsonDocument(QJsonObject{{QStringLiteral("call"), name}}).toJson(QJsonDocument::Compact);
    const QByteArray rest = QJsonDocument(fields).toJson(QJsonDocument::Compact);
    if (rest.size() > 2) line = line.chopped(1) + ',' + rest.mid(1);
    std::lock_guard lock(mutex);
    if (!file) return;
    file->write(line + '\n');
    file->flush();
}

} // namespace journal
