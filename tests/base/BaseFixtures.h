#pragma once

#include "base/Bundle.h"
#include "base/Folders.h"
#include "base/Plist.h"
#include "base/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace base_testing {

/// A throw-away app: a bundle folder and a data folder, installed as this process's own.
class TempApp {
public:
    TempApp() {
        EXPECT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("bundle"));
        EXPECT_TRUE(Folders::setCurrent(dataDir()));
        Bundle::setMain(bundleDir());
        GetPlist::resetForTesting();
    }
    ~TempApp() { GetPlist::resetForTesting(); }

    QString root() const { return m_root.path(); }
    QString bundleDir() const { return m_root.filePath(QStringLiteral("bundle")); }
    QString dataDir() const { return m_root.filePath(QStringLiteral("data")); }

    /// Writes a bundle file and makes the bundle read afresh (Info.plist is parsed once).
    void writeBundleFile(const QString& name, const QByteArray& bytes) const {
        writeFile(bundleDir() + QLatin1Char('/') + name, bytes);
        Bundle::setMain(bundleDir());
        GetPlist::resetForTesting();
    }
    void writeInfo(const QVariantMap& info) const {
        writeBundleFile(QStringLiteral("Info.plist"), plist::toXml(info));
    }

    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

private:
    QTemporaryDir m_root;
};

} // namespace base_testing
