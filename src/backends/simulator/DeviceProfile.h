#pragma once

#include "platform/CellularData.h"
#include "platform/Contacts.h"

#include <QJsonObject>
#include <QList>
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

    /// The contacts' permission, and how the store behaves.
    struct Contacts {
        platform::ContactsAuthorization permission = platform::ContactsAuthorization::NotDetermined;
        /// The user's answer when the app asks while the permission is not determined.
        bool grantOnRequest = true;
        bool saveFails = false;
    };
    /// A motion sensor the device has: the sample it reads at every interval and, when it
    /// breaks, after how many samples.
    struct MotionSensor {
        double x = 0;
        double y = 0;
        double z = 0;
        std::optional<int> failsAfter;
    };

    /// The face kit's script: the status it reports for each analysed frame, in turn.
    struct Face {
        QList<int> detection;
        QList<int> liveness;
        /// How many frames each scripted status lasts.
        int framesPerStatus = 1;
        /// How many landmark points a successful detection reports.
        int landmarks = 0;
    };
    /// The text recognition kit: the picture its capture screen takes, and the answers of its
    /// card calls by type name ("BANK_CARD", ...), each {"result": {...}} or
    /// {"error": {"code", "message"}}.
    struct Recognition {
        /// A picture, relative to the profile; none cancels every capture.
        QString picture;
        QJsonObject answers;
    };
    /// The device's store and the account signed in to it.
    struct Store {
        /// What becomes of every payment the app adds.
        enum class Outcome { Purchased, Failed, Deferred };
        bool payments = false;
        /// The identifiers of the products it sells.
        QStringList products;
        Outcome outcome = Outcome::Failed;
        /// A test account: the store's receipts say so.
        bool sandbox = false;
        /// Products the account bought before, which restoring reports.
        QStringList owned;
        /// Seconds the buyer spends on the payment sheet before the payment settles.
        double settleAfter = 0;
    };
    /// The owner check: which biometrics the device has enrolled, and how every check ends.
    struct Biometrics {
        enum class Kind { None, TouchID, FaceID };
        enum class Outcome { Success, Failure, Cancel };
        Kind kind = Kind::None;
        Outcome outcome = Outcome::Failure;
    };
    /// How the advertising network serves every advertisement the app loads.
    enum class AdFill { Fails, Renders, RenderFails };

    QSize screen{375, 812};
    double scale = 3.0;
    QString machine = QStringLiteral("x86_64");
    QString systemVersion = QStringLiteral("13.0");
    QString name = QStringLiteral("iPhone");
    std::optional<QString> carrier;
    /// The identifier for advertising; none unless the profile gives one.
    std::optional<QString> advertisingIdentifier;
    /// "wifi", "none" or a radio technology such as "LTE".
    QString network = QStringLiteral("wifi");
    /// Whether the user let the app use cellular data.
    platform::CellularRestriction cellularData = platform::CellularRestriction::NotDetermined;
    /// The name of the joined Wi-Fi network; none when the device shows none.
    std::optional<QString> wifiName;
    std::optional<Location> location;
    bool locationGranted = true;
    /// A picture (relative to the profile) that the camera sees.
    QString camera;
    /// Every picture the camera sees, in turn; `camera` is the first.
    QStringList cameraPictures;
    bool cameraGranted = true;
    /// Whether the app may save to the photo album.
    bool albumGranted = true;
    /// The URL schemes of the apps installed beside this one.
    QStringList apps;
    /// Root certificates the user installed on the device (PEM files, relative to the
    /// profile); the app's own requests trust them beside the system's.
    QStringList certificates;
    double brightness = 0.5;
    Contacts contacts;
    /// Rotation rate in radians per second; none when the device has no gyroscope.
    std::optional<MotionSensor> gyro;
    /// Acceleration in units of gravity; none when the device has no accelerometer.
    std::optional<MotionSensor> accelerometer;
    /// What the vendors' sign-in and sharing clients answer, by vendor ("wechat", "qq",
    /// "weibo", "apple", "oneKey"); a vendor or an answer left out never answers.
    QJsonObject vendors;
    Face face;
    Recognition recognition;
    Store store;
    /// The steps the step counter has for today; none when the device counts none.
    std::optional<qint64> steps;
    Biometrics biometrics;
    AdFill adFill = AdFill::Fails;

    /// Reads a profile; on failure `error` says what is wrong in one line.
    static std::optional<DeviceProfile> load(const QString& path, QString* error);
    /// Parses profile JSON; relative paths resolve against `directory`.
    static std::optional<DeviceProfile> parse(const QByteArray& json, const QString& directory,
                                              QString* error);
};
