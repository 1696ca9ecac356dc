/*
 * Turns a JSON device profile into a DeviceProfile, or into one line saying what is wrong with it.
 * load reads the file and hands its bytes and folder to parse, which starts from the struct's
 * defaults and overwrites what the profile gives. A Reader for a JSON object checks types and
 * ranges, and the Readers of one parse share one error string, where the first complaint stays.
 * Parsing therefore runs on after a bad member, and the half-filled profile is dropped at the end
 * if that string is not empty. The error pointer must be valid, since it is written without a
 * check.
 */
#include "backends/simulator/DeviceProfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Reads one optional member of the right JSON type, or records why it is wrong.
class Reader {
public:
    // Copies the object, so a temporary may be passed, but keeps only a pointer to the error
    // string, which must outlive the Reader.
    Reader(const QJsonObject& object, QString prefix, QString* error)
        : m_object(object), m_prefix(std::move(prefix)), m_error(error) {}

    // An empty string means no failure so far, in this Reader or in another one that shares the
    // string.
    bool ok() const { return m_error->isEmpty(); }

    // An absent key leaves *out as it was, so the caller's default survives. A JSON null is not
    // absent and fails as a wrong type.
    void text(const char* key, QString* out) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        if (!value.isString()) return fail(key, "a text");
        *out = value.toString();
    }
    void number(const char* key, double* out, double min, double max) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        // Both bounds are allowed: with 200 to 2000, 200 passes and 199.9 fails without touching
        // *out.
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
    // A missing or wrong member gives an empty object, so the caller can read on and find the
    // nested members absent. Only the wrong type is recorded.
    QJsonObject object(const char* key) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isObject()) fail(key, "an object");
        return value.toObject();
    }
    /// Reads a name out of `names` into the value at the same place in `values`.
    template <typename T, std::size_t N>
    void choice(const char* key, const char* const (&names)[N], const T (&values)[N], T* out) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        // Both arrays share N, so lists of different lengths do not compile. The match is
        // case-sensitive, and a value that is not a string matches no name and ends in the failure
        // below.
        for (std::size_t i = 0; i < N; ++i) {
            if (value == QLatin1String(names[i])) {
                *out = values[i];
                return;
            }
        }
        QStringList quoted;
        for (const char* name : names)
            quoted.append(QStringLiteral("\"%1\"").arg(QLatin1String(name)));
        fail(key, qPrintable(QStringLiteral("one of ") + quoted.join(QStringLiteral(", "))));
    }
    /// A list of three numbers, as a sensor reads them.
    bool triple(const char* key, double* x, double* y, double* z) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        // False means that no sample was read, whether the key is absent or malformed; only a
        // malformed one records an error.
        if (value.isUndefined()) return false;
        const QJsonArray list = value.toArray();
        if (!value.isArray() || list.size() != 3 || !list[0].isDouble() || !list[1].isDouble() ||
            !list[2].isDouble()) {
            fail(key, "a list of three numbers");
            return false;
        }
        *x = list[0].toDouble();
        *y = list[1].toDouble();
        *z = list[2].toDouble();
        return true;
    }
    void texts(const char* key, QStringList* out) {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        const QJsonArray list = value.toArray();
        // toArray gives an empty list for any other type, so the type has to be checked on the
        // value itself.
        if (!value.isArray()) return fail(key, "a list of texts");
        for (const QJsonValue item : list) {
            if (!item.isString()) return fail(key, "a list of texts");
            out->append(item.toString());
        }
    }
    // True for a null member too, which the typed readers then reject.
    bool has(const char* key) const { return m_object.contains(QLatin1String(key)); }
    // Later failures find the string filled and change nothing. With prefix "screen." and key
    // "width" the message begins with "screen.width" in quotes, so the user sees the full path of
    // the member.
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

// "face": the kit's scripted statuses.
void readFace(const QJsonObject& object, DeviceProfile::Face* face, QString* error) {
    Reader reader(object, QStringLiteral("face."), error);
    // Codes must be whole and not negative: 3 passes, while 2.5 becomes 2 as an int, no longer
    // equals itself and fails. The Reader serves only to report under the "face." prefix.
    const auto statuses = [&](const char* key, QList<int>* out) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (value.isUndefined()) return;
        for (const QJsonValue status : value.toArray()) {
            if (!status.isDouble() || status.toDouble() < 0 ||
                status.toDouble() != double(int(status.toDouble())))
                return reader.fail(key, "a list of status codes");
            out->append(status.toInt());
        }
        // Anything but an array passes the loop above as an empty list, so it is reported here.
        if (!value.isArray()) reader.fail(key, "a list of status codes");
    };
    statuses("detection", &face->detection);
    statuses("liveness", &face->liveness);
    // The doubles start from the defaults, so an absent member comes back unchanged. A fraction is
    // cut off, 2.7 to 2, and the lower bound of 1 keeps framesPerStatus from becoming 0.
    double frames = face->framesPerStatus, landmarks = face->landmarks;
    reader.number("framesPerStatus", &frames, 1, 1000);
    reader.number("landmarks", &landmarks, 0, 1000);
    face->framesPerStatus = int(frames);
    face->landmarks = int(landmarks);
}

// "recognition": the capture's picture and the card answers.
void readRecognition(const QJsonObject& object, const QString& directory,
                     DeviceProfile::Recognition* recognition, QString* error) {
    Reader reader(object, QStringLiteral("recognition."), error);
    reader.text("picture", &recognition->picture);
    // An empty name must stay empty, because resolving it would give the path of the directory and
    // look like a picture.
    if (!recognition->picture.isEmpty())
        recognition->picture = QDir(directory).absoluteFilePath(recognition->picture);
    recognition->answers = reader.object("answers");
}

} // namespace

std::optional<DeviceProfile> DeviceProfile::load(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the device profile %1").arg(path);
        return std::nullopt;
    }
    // Relative names resolve against the profile's own folder, not the working directory, so a
    // profile can be moved together with its pictures.
    auto profile = parse(file.readAll(), QFileInfo(path).absolutePath(), error);
    // parse leaves the bare reason in *error; the path is put in front of it here, for callers
    // that start from a file.
    if (!profile) *error = QStringLiteral("device profile %1: %2").arg(path, *error);
    return profile;
}

std::optional<DeviceProfile> DeviceProfile::parse(const QByteArray& json, const QString& directory,
                                                  QString* error) {
    // Has to come before the first Reader, since ok() would take text left from an earlier call
    // for a failure.
    error->clear();
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Valid JSON can still be the wrong kind: "[]" parses, but it is an array and gets the second
    // message.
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
    // Starting from the default 375 by 812 lets a profile give just one side. The cast below cuts
    // fractions, 390.9 to 390.
    double width = profile.screen.width(), height = profile.screen.height();
    screenReader.number("width", &width, 200, 2000);
    screenReader.number("height", &height, 200, 2000);
    screenReader.number("scale", &profile.scale, 1, 4);
    profile.screen = QSize(int(width), int(height));

    root.text("machine", &profile.machine);
    root.text("systemVersion", &profile.systemVersion);
    root.text("name", &profile.name);
    // The has() test keeps an absent carrier, which stays nullopt, apart from an empty text, which
    // is a set value. The other optional texts below work the same way.
    if (root.has("carrier")) {
        QString carrier;
        root.text("carrier", &carrier);
        profile.carrier = carrier;
    }
    root.text("network", &profile.network);
    {
        using platform::CellularRestriction;
        static const char* const names[] = {"notDetermined", "restricted", "notRestricted"};
        static const CellularRestriction values[] = {CellularRestriction::NotDetermined,
                                                     CellularRestriction::Restricted,
                                                     CellularRestriction::NotRestricted};
        root.choice("cellularData", names, values, &profile.cellularData);
    }
    if (root.has("wifiName")) {
        QString name;
        root.text("wifiName", &name);
        profile.wifiName = name;
    }
    if (root.has("advertisingIdentifier")) {
        QString id;
        root.text("advertisingIdentifier", &id);
        profile.advertisingIdentifier = id;
    }
    root.number("brightness", &profile.brightness, 0, 1);

    if (root.has("location")) {
        const QJsonObject location = root.object("location");
        Reader locationReader(location, QStringLiteral("location."), error);
        Location where;
        // One coordinate without the other would silently put the device at 0 for the missing one,
        // so the pair is required. If "location" is not an object at all, that error was recorded
        // first and stays.
        if (!location.contains(QLatin1String("latitude")) ||
            !location.contains(QLatin1String("longitude")))
            locationReader.fail("latitude", "given with longitude");
        locationReader.number("latitude", &where.latitude, -90, 90);
        locationReader.number("longitude", &where.longitude, -180, 180);
        locationReader.boolean("granted", &profile.locationGranted);
        profile.location = where;
    }
    if (root.has("camera")) {
        // One picture, or a list of them that the camera sees one after the other.
        const QJsonValue camera = document.object().value(QLatin1String("camera"));
        // A single value is wrapped in a list so that both forms go through the same loop and the
        // same checks.
        const QJsonArray pictures = camera.isArray() ? camera.toArray() : QJsonArray{camera};
        for (const QJsonValue picture : pictures) {
            if (!picture.isString()) root.fail("camera", "a picture or a list of pictures");
            // Skips empty names, which would resolve to the directory. An item of the wrong type
            // also reads as empty here, after its failure was recorded.
            if (!picture.toString().isEmpty())
                profile.cameraPictures.append(QDir(directory).absoluteFilePath(picture.toString()));
        }
        if (!profile.cameraPictures.isEmpty()) profile.camera = profile.cameraPictures.first();
    }
    root.boolean("cameraGranted", &profile.cameraGranted);
    if (root.has("album")) {
        const QJsonObject album = root.object("album");
        Reader albumReader(album, QStringLiteral("album."), error);
        // An "album" object without "permission" counts as granted, like a profile without
        // "album".
        QString permission = QStringLiteral("granted");
        albumReader.text("permission", &permission);
        if (permission != QLatin1String("granted") && permission != QLatin1String("denied"))
            albumReader.fail("permission", "\"granted\" or \"denied\"");
        profile.albumGranted = permission == QLatin1String("granted");
    }
    if (root.has("apps")) {
        const QJsonValue apps = document.object().value(QLatin1String("apps"));
        // The list is read by hand, with the failure recorded and the loop carrying on; the extra
        // empty entries vanish with the rejected profile.
        if (!apps.isArray()) root.fail("apps", "a list of texts");
        for (const QJsonValue app : apps.toArray()) {
            if (!app.isString()) root.fail("apps", "a list of texts");
            profile.apps.append(app.toString());
        }
    }
    if (root.has("certificates")) {
        const QJsonValue certificates = document.object().value(QLatin1String("certificates"));
        if (!certificates.isArray()) root.fail("certificates", "a list of PEM files");
        for (const QJsonValue file : certificates.toArray()) {
            const QString path = QDir(directory).absoluteFilePath(file.toString());
            // A missing file fails the whole profile at load time. Only its existence is tested
            // here, not whether it holds a certificate. An empty name resolves to the directory,
            // which isFile() turns down.
            if (!file.isString() || !QFileInfo(path).isFile())
                root.fail("certificates", "a list of PEM files");
            profile.certificates.append(path);
        }
    }
    if (root.has("contacts")) {
        using platform::ContactsAuthorization;
        Reader contacts(root.object("contacts"), QStringLiteral("contacts."), error);
        static const char* const names[] = {"granted", "denied", "restricted", "notDetermined"};
        static const ContactsAuthorization values[] = {
            ContactsAuthorization::Authorized, ContactsAuthorization::Denied,
            ContactsAuthorization::Restricted, ContactsAuthorization::NotDetermined};
        contacts.choice("permission", names, values, &profile.contacts.permission);
        contacts.boolean("grantOnRequest", &profile.contacts.grantOnRequest);
        contacts.boolean("saveFails", &profile.contacts.saveFails);
    }
    if (root.has("motion")) {
        Reader motion(root.object("motion"), QStringLiteral("motion."), error);
        // Builds one sensor from its sample and its failure key. Without a sample the result is
        // nullopt, meaning that the device lacks the sensor, even if the failure key is given.
        const auto sensor = [&](const char* key, const char* failsKey) {
            std::optional<MotionSensor> sensor;
            MotionSensor read;
            if (motion.triple(key, &read.x, &read.y, &read.z)) sensor = read;
            if (motion.has(failsKey)) {
                double failsAfter = 0;
                motion.number(failsKey, &failsAfter, 0, 1e6);
                // The limit of 1e6 keeps the value within int, and comparing it with its own cast
                // rejects fractions such as 2.5.
                if (failsAfter != double(int(failsAfter))) motion.fail(failsKey, "a whole number");
                // Zero is a set value here and differs from an absent key, which leaves failsAfter
                // empty.
                if (sensor) sensor->failsAfter = int(failsAfter);
            }
            return sensor;
        };
        profile.gyro = sensor("gyro", "gyroFailsAfter");
        profile.accelerometer = sensor("accelerometer", "accelerometerFailsAfter");
    }
    if (root.has("vendors")) {
        profile.vendors = root.object("vendors");
        Reader vendors(profile.vendors, QStringLiteral("vendors."), error);
        // The object is stored as it came. These calls only check that each known vendor is an
        // object and drop the result; a vendor under another name is kept unchecked.
        for (const char* vendor : {"wechat", "qq", "weibo", "apple", "oneKey"})
            vendors.object(vendor);
    }
    if (root.has("face")) readFace(root.object("face"), &profile.face, error);
    if (root.has("recognition"))
        readRecognition(root.object("recognition"), directory, &profile.recognition, error);
    if (root.has("store")) {
        const QJsonObject store = root.object("store");
        Reader reader(store, QStringLiteral("store."), error);
        reader.boolean("payments", &profile.store.payments);
        reader.boolean("sandbox", &profile.store.sandbox);
        using Outcome = Store::Outcome;
        static const char* const names[] = {"purchased", "failed", "deferred"};
        static const Outcome values[] = {Outcome::Purchased, Outcome::Failed, Outcome::Deferred};
        reader.choice("outcome", names, values, &profile.store.outcome);
        reader.texts("products", &profile.store.products);
        reader.texts("owned", &profile.store.owned);
        reader.number("settleAfter", &profile.store.settleAfter, 0, 600);
    }
    if (root.has("steps")) {
        double steps = 0;
        root.number("steps", &steps, 0, 1e9);
        // Rejects fractions, such as 1000.5. A count of 0 is kept as a count, while a missing key
        // leaves steps unset.
        if (steps != double(qint64(steps))) root.fail("steps", "a whole number");
        profile.steps = qint64(steps);
    }
    if (root.has("biometrics")) {
        Reader biometrics(root.object("biometrics"), QStringLiteral("biometrics."), error);
        using Kind = Biometrics::Kind;
        using Outcome = Biometrics::Outcome;
        // Names and values pair up by position, so a new kind goes to the same place in both
        // lists.
        static const char* const kinds[] = {"none", "touchID", "faceID"};
        static const Kind kindValues[] = {Kind::None, Kind::TouchID, Kind::FaceID};
        biometrics.choice("kind", kinds, kindValues, &profile.biometrics.kind);
        static const char* const outcomes[] = {"success", "failure", "cancel"};
        static const Outcome outcomeValues[] = {Outcome::Success, Outcome::Failure,
                                                Outcome::Cancel};
        biometrics.choice("outcome", outcomes, outcomeValues, &profile.biometrics.outcome);
    }
    if (root.has("ads")) {
        Reader ads(root.object("ads"), QStringLiteral("ads."), error);
        static const char* const names[] = {"fails", "renders", "renderFails"};
        static const AdFill values[] = {AdFill::Fails, AdFill::Renders, AdFill::RenderFails};
        ads.choice("load", names, values, &profile.adFill);
    }
    // Covers the nested Readers as well, since they wrote to the same string. The member reported
    // is the first one in the order of this code, not of the JSON text.
    if (!root.ok()) return std::nullopt;
    // Only an empty text is refused; any other is taken as the network's name without a check.
    if (profile.network.isEmpty()) {
        *error = QStringLiteral("\"network\" must be wifi, none or a radio technology");
        return std::nullopt;
    }
    return profile;
}
