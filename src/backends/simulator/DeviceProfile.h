#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

/// A simulated device, read from the JSON profile named by --device. What a profile leaves
/// out is the machine's own where Linux has it, and otherwise absent.
struct DeviceProfile {
    struct Location {
        double latitude = 0;
        double longitude = 0;
    };

    QSize screen{375, 812};
    double scale = 3.0;
    QString machine = QStringLiteral("x86_64");
    QString systemVersion = QStringLiteral("13.0");
    QString name = QStringLiteral("iPhone");
    std::optional<QString> carrier;
    /// "wifi", "none" or a radio technology such as "LTE".
    QString network = QStringLiteral("wifi");
    std::optional<Location> location;
    bool locationGranted = true;
    /// A picture (relative to the profile) that the camera sees.
    QString camera;
    bool cameraGranted = true;
    /// Whether the app may save to the photo album.
    bool albumGranted = true;
    /// The URL schemes of the apps installed beside this one.
    QStringList apps;
    double brightness = 0.5;

    /// Reads a profile; on failure `error` says what is wrong in one line.
    static std::optional<DeviceProfile> load(const QString& path, QString* error);
    /// Parses profile JSON; relative paths resolve against `directory`.
    static std::optional<DeviceProfile> parse(const QByteArray& json, const QString& directory,
                                              QString* error);
};
