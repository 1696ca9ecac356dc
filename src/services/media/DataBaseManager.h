#pragma once

#include "services/media/Download.h"

#include <QList>
#include <QString>

/// The download list: records in the SQLite file Documents/htt.sql, the files in the download
/// folder. Each call opens its own connection and closes it, so calls share nothing and may
/// come from any thread. Failures show only in the result.
class DataBaseManager {
public:
    /// Documents/Quorvalen/Download, made when missing.
    static QString downloadFolder();

    /// Creates the table when missing; once it exists the user default "downloadlist" is set.
    static bool dataBaseCreateDownloadList();
    static bool databaseCheckDownIfExistence(const Download& record);
    /// Adds a row (a second add of one address adds a second row).
    static bool dataBaseAddList(const Download& record);
    /// Removes every row of the record's address.
    static bool dataBaseDeleteData(const Download& record);
    static bool dataBaseChangeDownState(const Download& record);
    /// Every row; the progress comes from the file on disk unless the row is finished.
    static QList<Download> dataBaseGetAllData();

    /// The file's size in the download folder; 0 without one. `fileName` is one file name.
    static quint64 fileSizeForPath(const QString& fileName);
    static bool databaseCheckFileNameIfExistence(const QString& fileName);
    static bool databaseDeleteFile(const QString& fileName);
};
