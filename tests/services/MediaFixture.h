/*
 * Puts a temporary directory in place as the current Folders root and a FolderAlbum as the current
 * platform's album. Both are shared state, so the fixture has to be built before the code under
 * test runs, and after any other platform it is meant to save and restore.
 */
#pragma once

#include "backends/linux/FolderAlbum.h"
#include "base/Folders.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

/// A data folder of its own and a folder album, installed for the test's lifetime.
class MediaFixture {
public:
    explicit MediaFixture(bool albumGranted = true) {
        Folders::setCurrent(m_dir.path());
        m_album =
            std::make_unique<FolderAlbum>(Folders::current().device() + QStringLiteral("/album"),
                                          albumGranted ? platform::AlbumAuthorization::Authorized
                                                       : platform::AlbumAuthorization::Denied);
        // The copy is taken before the album is replaced, so the destructor brings back the
        // earlier album pointer before m_album is freed.
        m_saved = platform::Platform::current();
        platform::Platform::current().album = m_album.get();
    }
    ~MediaFixture() { platform::Platform::current() = m_saved; }
    MediaFixture(const MediaFixture&) = delete;
    MediaFixture& operator=(const MediaFixture&) = delete;

    QString albumFolder() const { return m_album->folder(); }
    QStringList albumFiles() const {
        return QDir(albumFolder()).entryList(QDir::Files, QDir::Name);
    }
    // Follows the name order of albumFiles; a file that can't be opened is left out, which makes
    // this list shorter than the list of names.
    QList<QByteArray> albumContents() const {
        QList<QByteArray> contents;
        for (const QString& name : albumFiles()) {
            QFile file(QDir(albumFolder()).filePath(name));
            if (file.open(QIODevice::ReadOnly)) contents.append(file.readAll());
        }
        return contents;
    }

    static QByteArray testData(const QString& name) {
        QFile file(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/") + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FolderAlbum> m_album;
    platform::Platform m_saved;
};
