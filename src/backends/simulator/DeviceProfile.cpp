#include "backends/simulator/DeviceProfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reads one optional member of the right JSON type, or records why it is wrong.
class Reader {
public:
    Reader(const QJsonObject& object, QString prefix, QString* error)
        : m_object(object), m_prefix(std::move(prefix)), m_error(error) {}

    bool ok() const { return m_error->isEmpty(); }

    void text(const char* key, QString* out) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        if (!value.isString()) return fail(key, "a text");
        *out = value.toString();
    }
    void number(const char* key, double* out, double min, double max) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        if (!value.isDouble() || value.toDouble() < min || value.toDouble() > max)
            return fail(key,
                        qPrintable(QStringLiteral("a number from %1 to %2").arg(min).arg(max)));
        *out = value.toDouble();
    }
    void boolean(const char* key, bool* out) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        if (!value.isBool()) return fail(key, "true or false");
        *out = value.toBool();
    }
    QJsonObject object(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isObject()) fail(key, "an object");
        return value.toObject();
    }
    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    void fail(const char* key, const char* what) {
        if (ok())
            *m_error = QStringLiteral("\"%1%2\" must be %3")
                           .arg(m_prefix, QLatin1String(key), QLatin1String(what));
    }

private:
    QJsonObject m_object;
    QString m_prefix;
    QString* m_error;
};

} // namespace

std::optional<DeviceProfile> DeviceProfile::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the device profile %1").arg(path);
        return std::nullopt;
    }
    auto profile = parse(file.readAll(), QFileInfo(path).absolutePath(), error);
    if (!profile) *error = QStringLiteral("device profile %1: %2").arg(path, *error);
    return profile;
}

std::optional<DeviceProfile> DeviceProfile::parse(const QByteArray& json, const QString& directory,
                                                  QString* error) {
    error->clear();
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("not JSON (%1 at offset %2)")
                           .arg(parseError.errorString())
                           .arg(parseError.offset)
                     : QStringLiteral("the profile must be a JSON object");
        return std::nullopt;
    }
    DeviceProfile profile;
    Reader root(document.object(), QString(), error);

    const QJsonObject screen = root.object("screen");
    Reader screenReader(screen, QStringLiteral("screen."), error);
    double width = profile.screen.width(), height = profile.screen.height();
    screenReader.number("width", &width, 200, 2000);
    screenReader.number("height", &height, 200, 2000);
    screenReader.number("scale", &profile.scale, 1, 4);
    profile.screen = QSize(int(width), int(height));

    root.text("machine", &profile.machine);
    root.text("systemVersion", &profile.systemVersion);
    root.text("name", &profile.name);
    if (root.has("carrier")) {
        QString carrier;
        root.text("carrier", &carrier);
        profile.carrier = carrier;
    }
    root.text("network", &profile.network);
    root.number("brightness", &profile.brightness, 0, 1);

    if (root.has("location")) {
        const QJsonObject location = root.object("location");
        Reader locationReader(location, QStringLiteral("location."), error);
        Location where;
        if (!location.contains(QLatin1String("latitude")) ||
            !location.contains(QLatin1String("longitude")))
            locationReader.fail("latitude", "given with longitude");
        locationReader.number("latitude", &where.latitude, -90, 90);
        locationReader.number("longitude", &where.longitude, -180, 180);
        locationReader.boolean("granted", &profile.locationGranted);
        profile.location = where;
    }
    if (root.has("camera")) {
        root.text("camera", &profile.camera);
        if (!profile.camera.isEmpty())
            profile.camera = QDir(directory).absoluteFilePath(profile.camera);
    }
    root.boolean("cameraGranted", &profile.cameraGranted);
    if (root.has("album")) {
        const QJsonObject album = root.object("album");
        Reader albumReader(album, QStringLiteral("album."), error);
        QString permission = QStringLiteral("granted");
        albumReader.text("permission", &permission);
        if (permission != QLatin1String("granted") && permission != QLatin1String("denied"))
            albumReader.fail("permission", "\"granted\" or \"denied\"");
        profile.albumGranted = permission == QLatin1String("granted");
    }
    if (root.has("apps")) {
        const QJsonValue apps = document.object().value(QLatin1String("apps"));
        if (!apps.isArray()) root.fail("apps", "a list of texts");
        for (const QJsonValue& app : apps.toArray()) {
            if (!app.isString()) root.fail("apps", "a list of texts");
            profile.apps.append(app.toString());
        }
    }
    if (!root.ok()) return std::nullopt;
    if (profile.network.isEmpty()) {
        *error = QStringLiteral("\"network\" must be wifi, none or a radio technology");
        return std::nullopt;
    }
    return profile;
}
