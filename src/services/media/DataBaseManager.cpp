#include "services/media/DataBaseManager.h"

#include "base/Folders.h"
#include "base/UserDefaults.h"
#include "services/media/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <functional>

namespace {

const QString kListDefault = QStringLiteral("downloadlist");

// The table's columns keep the order old lists were made with; statements name them.
const QString kCreate = QStringLiteral(
    "create table if not exists downloadlist (downloadUrl varchar, fileName text, "
    "totalLength unsigned long long, loadState integer, fileType varchar, fileFormat varchar)");

QString databasePath() {
    return QDir(Folders::current().documents()).filePath(QStringLiteral("htt.sql"));
}

/// Runs `work` on a connection of its own to the list's file; false when it does not open.
bool withDatabase(const std::function<bool(QSqlDatabase&)>& work) {
    const QString name = QStringLiteral("downloadlist-") + QUuid::createUuid().toString();
    bool result = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(databasePath());
        if (database.open()) {
            result = work(database);
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool createTable(QSqlDatabase& database) {
    database.transaction();
    QSqlQuery query(database);
    const bool created = query.exec(kCreate);
    if (created) UserDefaults::standard().setObject(kListDefault, true);
    database.commit();
    return created;
}

bool run(const QString& statement, const QVariantList& values) {
    return withDatabase([&](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (!query.prepare(statement)) return false;
        for (const QVariant& value : values)
            query.addBindValue(value);
        return query.exec();
    });
}

QString filePath(const QString& fileName) {
    return media::isOneFileName(fileName)
               ? QDir(DataBaseManager::downloadFolder()).filePath(fileName)
               : QString();
}

} // namespace

QString DataBaseManager::downloadFolder() {
    QString folder =
        QDir(Folders::current().documents()).filePath(QStringLiteral("Quorvalen/Download"));
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
    return folder;
}

bool DataBaseManager::dataBaseCreateDownloadList() {
    return withDatabase(createTable);
}

bool DataBaseManager::databaseCheckDownIfExistence(const Download& record) {
    return withDatabase([&](QSqlDatabase& database) {
        QSqlQuery query(database);
        query.prepare(QStringLiteral("select * from downloadlist where downloadUrl = ?"));
        query.addBindValue(record.downloadUrl);
        return query.exec() && query.next();
    });
}

bool DataBaseManager::dataBaseAddList(const Download& record) {
    return withDatabase([&](QSqlDatabase& database) {
        // The table is made whenever it is missing, also when the default says it was made
        // once: the file may have gone since.
        if (!createTable(database)) return false;
        QSqlQuery query(database);
        query.prepare(QStringLiteral(
            "insert into downloadlist (downloadUrl, fileName, totalLength, loadState, fileFormat, "
            "fileType) values (?, ?, ?, ?, ?, ?)"));
        query.addBindValue(record.downloadUrl);
        query.addBindValue(record.fileName);
        query.addBindValue(record.totalLength);
        query.addBindValue(record.loadState);
        query.addBindValue(record.fileFormat);
        query.addBindValue(record.fileType);
        return query.exec();
    });
}

bool DataBaseManager::dataBaseDeleteData(const Download& record) {
    return run(QStringLiteral("delete from downloadlist where downloadUrl = ?"),
               {record.downloadUrl});
}

bool DataBaseManager::dataBaseChangeDownState(const Download& record) {
    return run(QStringLiteral("update downloadlist set loadState = ? where downloadUrl = ?"),
               {record.loadState, record.downloadUrl});
}

QList<Download> DataBaseManager::dataBaseGetAllData() {
    QList<Download> records;
    withDatabase([&](QSqlDatabase& database) {
        QSqlQuery query(database);
        if (!query.exec(QStringLiteral("select * from downloadlist"))) return false;
        while (query.next()) {
            Download record;
            record.downloadUrl = query.value(QStringLiteral("downloadUrl")).toString();
            record.fileName = query.value(QStringLiteral("fileName")).toString();
            record.fileFormat = query.value(QStringLiteral("fileFormat")).toString();
            record.fileType = query.value(QStringLiteral("fileType")).toString();
            record.totalLength = query.value(QStringLiteral("totalLength")).toLongLong();
            record.loadState = query.value(QStringLiteral("loadState")).toInt();
            if (record.loadState == 4) {
                record.recvLength = record.totalLength;
                record.progress = 1;
            } else {
                record.recvLength = qint64(fileSizeForPath(record.fileName));
                if (record.totalLength != 0)
                    record.progress = double(record.recvLength) / double(record.totalLength);
            }
            records.append(record);
        }
        return true;
    });
    return records;
}

quint64 DataBaseManager::fileSizeForPath(const QString& fileName) {
    const QString path = filePath(fileName);
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() ? quint64(info.size()) : 0;
}

bool DataBaseManager::databaseCheckFileNameIfExistence(const QString& fileName) {
    const QString path = filePath(fileName);
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool DataBaseManager::databaseDeleteFile(const QString& fileName) {
    const QString path = filePath(fileName);
    // Only files: a name that is a folder in there is left alone.
    return !path.isEmpty() && QFileInfo(path).isFile() && QFile::remove(path);
}
