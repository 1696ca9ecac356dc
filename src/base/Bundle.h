#pragma once

#include <QImage>
#include <QString>
#include <QVariantMap>

/// The app bundle: the customer's folder with Setting.txt, Info.plist, images and pages.
/// A resource the bundle lacks is taken from the shell's own resources.
class Bundle {
public:
    explicit Bundle(QString directory);

    /// The bundle of this process; set once at start-up.
    static const Bundle& main();
    static void setMain(const QString& directory);

    const QString& directory() const { return m_directory; }

    /// Path of `name` (such as "Setting.txt" or "LocalResource/replace.txt"): the bundle's
    /// file, else the shell's resource of that name, else empty.
    QString resourcePath(const QString& name) const;
    /// The picture at resourcePath(name); a null picture when there is none. (Reading an
    /// empty path would make the image reader load every format it knows to guess at it.)
    QImage image(const QString& name) const;
    /// The bundle's own file only; empty when the bundle has none of that name.
    QString bundleFilePath(const QString& name) const;

    /// Info.plist, parsed on first use and kept.
    const QVariantMap& infoDictionary() const;
    QString bundleIdentifier() const;
    QString shortVersion() const;
    /// The last icon file Info.plist names for the primary icon; empty when it names none.
    QString primaryIconFile() const;

private:
    QString m_directory;
    mutable std::optional<QVariantMap> m_info;
};
