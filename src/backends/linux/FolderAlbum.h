#pragma once

#include "platform/Album.h"

#include <QObject>

/// The photo album as a folder of files, with the permission the device gives the app. Files
/// are written and copied on a worker thread; answers come back on the main thread.
class FolderAlbum : public QObject, public platform::Album {
    Q_OBJECT
public:
    FolderAlbum(QString folder, platform::AlbumAuthorization authorization,
                QObject* parent = nullptr);

    platform::AlbumAuthorization authorizationStatus() const override { return m_authorization; }
    void saveImage(const QByteArray& encoded, Done done) override;
    void saveVideo(const QString& path, Done done) override;
    void imageFiles(std::function<void(const QStringList& files)> done) override;

    const QString& folder() const { return m_folder; }

private:
    /// Runs `work` on the thread pool and hands its outcome to `done` on this object's thread.
    void runThenAnswer(std::function<QString()> work, Done done);

    QString m_folder;
    platform::AlbumAuthorization m_authorization;
};
