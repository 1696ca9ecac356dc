#include "base/UserDefaults.h"

#include "base/Bundle.h"
#include "base/Folders.h"
#include "base/Plist.h"
#include "base/Settings.h"

#include <QFile>
#include <QSaveFile>
#include <memory>

UserDefaults& UserDefaults::standard() {
    static std::unique_ptr<UserDefaults> defaults;
    static std::once_flag once;
    std::call_once(once, [] {
        QString name = Bundle::main().bundleIdentifier();
        if (name.isEmpty()) name = QStringLiteral("app");
        defaults = std::make_unique<UserDefaults>(
            Folders::current().preferences() + QLatin1Char('/') +
            name.replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".plist"));
    });
    return *defaults;
}

UserDefaults::UserDefaults(QString path) : m_path(std::move(path)) {
    load();
}

void UserDefaults::load() {
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly))
        m_values = plist::parseDictionary(file.readAll()).value_or(QVariantMap());
}

void UserDefaults::save() {
    QSaveFile file(m_path);
    m_unsaved = !file.open(QIODevice::WriteOnly) || file.write(plist::toXml(m_values)) < 0 ||
                !file.commit();
}

QVariant UserDefaults::object(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

std::optional<QString> UserDefaults::string(const QString& key) const {
    const QVariant value = object(key);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

qint64 UserDefaults::integer(const QString& key) const {
    return setting::integer(object(key));
}

bool UserDefaults::boolean(const QString& key) const {
    return setting::isOn(object(key));
}

void UserDefaults::setObject(const QString& key, const QVariant& value) {
    std::lock_guard lock(m_mutex);
    const auto found = m_values.constFind(key);
    if (!value.isValid()) {
        if (found == m_values.constEnd() && !m_unsaved) return;
        m_values.remove(key);
    } else {
        // Every launch sets some keys to what they already hold: the file is written (and
        // synced) only for a change.
        if (!m_unsaved && found != m_values.constEnd() && found->typeId() == value.typeId() &&
            *found == value)
            return;
        m_values.insert(key, value);
    }
    save();
}

void UserDefaults::remove(const QString& key) {
    setObject(key, QVariant());
}
