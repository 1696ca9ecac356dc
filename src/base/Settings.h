#pragma once

#include <QColor>
#include <QVariant>

/// The app's settings: the bundle's encrypted Setting.txt, decrypted in memory at the first
/// read of each launch and kept for the process. The decrypted text is never written to a file.
class GetPlist {
public:
    /// The value of one key: a string, a list, a dictionary, or the boolean false that stands
    /// for `is_bottom_menu` without tabs. Invalid for a missing key. Safe from any thread.
    static QVariant getObjectFormKey(const QString& key);

    /// The whole dictionary; empty when neither the bundle's file nor an earlier version's
    /// Documents/setting.plist could be read (every later read then tries again).
    static QVariantMap getDicWithPlist();

    /// The plain property-list text of a Setting.txt; nothing when it does not decrypt.
    static std::optional<QByteArray> decryptWithText(const QByteArray& base64Text);

    /// Forgets the cached dictionary, for tests that change the bundle.
    static void resetForTesting();
};

/// How readers type the values they take from the settings.
namespace setting {

/// A switch: on when the text, past leading white space, a sign and zeros, starts with
/// Y, y, T, t or a digit 1 to 9. A boolean value is itself.
bool isOn(const QVariant& value);
/// The leading decimal integer of the text; 0 when missing or not a number ("true" is 0).
qint64 integer(const QVariant& value);
/// The leading floating-point number of the text; 0 when missing.
double number(const QVariant& value);
/// The text, or empty for a missing or non-text value.
QString text(const QVariant& value);
/// Six hex digits read directly as one number up to the first non-hex character; empty and
/// missing give the clear colour, and a leading "#" gives black.
QColor directColour(const QVariant& value, double alpha = 1.0);

} // namespace setting

/// Short forms of the readers for one key.
namespace settings {
inline QVariant value(const QString& key) {
    return GetPlist::getObjectFormKey(key);
}
inline bool isOn(const QString& key) {
    return setting::isOn(value(key));
}
inline qint64 integer(const QString& key) {
    return setting::integer(value(key));
}
inline double number(const QString& key) {
    return setting::number(value(key));
}
inline QString text(const QString& key) {
    return setting::text(value(key));
}
inline QVariantList list(const QString& key) {
    return value(key).toList();
}
inline QVariantMap dictionary(const QString& key) {
    return value(key).toMap();
}
} // namespace settings
