#pragma once

#include <QString>

/// One file of the download list, with how far it has come.
struct Download {
    /// The address; the key of the record in the list.
    QString downloadUrl;
    /// The file's name inside the download folder.
    QString fileName;
    qint64 totalLength = 0;
    /// Bytes on disk.
    qint64 recvLength = 0;
    QString fileType;
    /// 4 is finished.
    int loadState = 0;
    /// 0 to 1.
    double progress = 0;
    QString fileFormat;
};
