#pragma once

#include <QVariant>
#include <mutex>
#include <optional>

/// The app's user defaults: small typed values kept in Library/Preferences as a property
/// list, written whole after every change. Safe from any thread.
class UserDefaults {
public:
    /// The defaults of this process, in the current data folder.
    static UserDefaults& standard();

    explicit UserDefaults(QString path);

    QVariant object(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    /// Integer reading of a number or of a text's leading digits; 0 when missing.
    qint64 integer(const QString& key) const;
    bool boolean(const QString& key) const;

    void setObject(const QString& key, const QVariant& value);
    void remove(const QString& key);

private:
    void load();
    /// Writes the file; remembers whether it is behind what is held.
    void save();

    QString m_path;
    mutable std::mutex m_mutex;
    QVariantMap m_values;
    bool m_unsaved = false;
};
