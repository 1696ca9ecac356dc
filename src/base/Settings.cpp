/*
 * Loads the app's settings once, keeps them in a process-wide cache and turns their loosely typed
 * values into switches, numbers, text and colours. A lookup goes through current(), which calls
 * load() when the cache is empty; that tries the shipped encrypted file first, then a plain file
 * in Documents, and reports a failure of the first on stderr. The readers in the namespace setting
 * hold no state and take any QVariant, so a missing key, which arrives as an invalid value, gets a
 * default instead of an error.
 */
#include "base/Settings.h"

#include "base/Bundle.h"
#include "base/Folders.h"
#include "base/Plist.h"
#include "base/SettingsCipher.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

namespace {

// The mutex guards the pointer, not the map. The map is const and shared, so a reader can go on
// using it after the lock is released, even if resetForTesting drops the cache meanwhile.
struct Cache {
    std::mutex mutex;
    std::shared_ptr<const QVariantMap> dictionary;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

// What was wrong with the shipped settings, for the one line the launch prints about them.
struct ShippedRead {
    std::optional<QVariantMap> dictionary;
    QString path;
    // Null exactly when readShipped succeeded. reportOnce prints it with %s, so it must be called
    // for a failed read alone.
    const char* problem = nullptr;
};

ShippedRead readShipped() {
    const Bundle& bundle = Bundle::main();
    ShippedRead read;
    read.path = bundle.bundleFilePath(QStringLiteral("Setting.txt"));
    if (read.path.isEmpty()) {
        read.path = bundle.directory() + QStringLiteral("/Setting.txt");
        read.problem = "is missing";
        return read;
    }
    QFile file(read.path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.problem = "cannot be read";
        return read;
    }
    const QByteArray text = file.readAll();
    // Decoded here just to tell bad Base64 from a wrong key in the report; decryptWithText decodes
    // the text again.
    if (!settings_cipher::decodeBase64(text)) {
        read.problem = "is not Base64 text";
        return read;
    }
    const auto plain = GetPlist::decryptWithText(text);
    if (!plain) {
        read.problem = "does not decrypt under this build's key (a wrong key, or packed by another "
                       "build)";
        return read;
    }
    read.dictionary = plist::parseDictionary(*plain);
    if (!read.dictionary) read.problem = "decrypts to no property list dictionary";
    return read;
}

// An earlier version of the app left its plain settings here; they serve only when the
// shipped file cannot be read.
std::optional<QVariantMap> readLeftBehind() {
    if (Folders::current().data().isEmpty()) return std::nullopt;
    QFile file(Folders::current().documents() + QStringLiteral("/setting.plist"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    return plist::parseDictionary(file.readAll());
}

// The app shows nothing about its settings, and each lookup tries again; the person who
// starts it hears once, on stderr, which file is wrong and how. Never a byte of its content.
void reportOnce(const ShippedRead& shipped, bool leftBehind) {
    static std::atomic_bool reported = false;
    // The order matters: without a bundle directory the flag stays unset, so a later failure can
    // still be reported. exchange returns the old value, so a single thread gets past it.
    if (Bundle::main().directory().isEmpty() || reported.exchange(true)) return;
    const QString outcome =
        leftBehind ? QStringLiteral("the app runs with the settings an earlier version left in "
                                    "Documents/setting.plist")
                   : QStringLiteral("the app runs with no settings");
    std::fprintf(stderr, "appshell: the settings file %s %s; %s\n",
                 qPrintable(QDir::toNativeSeparators(shipped.path)), shipped.problem,
                 qPrintable(outcome));
}

std::shared_ptr<const QVariantMap> load() {
    ShippedRead shipped = readShipped();
    // Moves out the dictionary alone; path and problem stay usable for reportOnce.
    auto dictionary = std::move(shipped.dictionary);
    if (!dictionary) {
        dictionary = readLeftBehind();
        reportOnce(shipped, dictionary.has_value());
    }
    if (!dictionary) return nullptr;
    // A bottom menu needs at least one tab. When "Tabbar" is missing, is no list or is empty, the
    // flag is overwritten whatever the file says, for both sources of settings.
    const QVariant tabs = dictionary->value(QStringLiteral("Tabbar"));
    if (tabs.typeId() != QMetaType::QVariantList || tabs.toList().isEmpty())
        dictionary->insert(QStringLiteral("is_bottom_menu"), false);
    return std::make_shared<const QVariantMap>(std::move(*dictionary));
}

std::shared_ptr<const QVariantMap> current() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Loading under the lock makes other first readers wait for the result instead of repeating
    // the work. Nothing that load() calls may come back to current(), as std::mutex is not
    // recursive. A failed load leaves the pointer null, so the next lookup tries again.
    if (!c.dictionary) c.dictionary = load();
    return c.dictionary;
}

// Skips white space, then a sign, then zeros; returns the position after them.
qsizetype skipNumberPrefix(const QString& text, bool zeros) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // At most one sign is skipped: "+-1" stops at the "-", which isOn then reads as off.
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    while (zeros && i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    return i;
}

} // namespace

QVariant GetPlist::getObjectFormKey(const QString& key) {
    const auto dictionary = current();
    return dictionary ? dictionary->value(key) : QVariant();
}

QVariantMap GetPlist::getDicWithPlist() {
    const auto dictionary = current();
    return dictionary ? *dictionary : QVariantMap();
}

std::optional<QByteArray> GetPlist::decryptWithText(const QByteArray& base64Text) {
    auto plain = settings_cipher::decrypt(base64Text);
    if (!plain) return std::nullopt;
    // The text must be UTF-8. Stateless: a sequence cut off at the end is an error, not held
    // back for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(*plain));
    // The decoder does its work when its result is converted to a QString, so the discarded
    // conversion above has to stay ahead of this test. The test also turns away most output of a
    // wrong key that happens to end in valid padding.
    if (decoder.hasError()) return std::nullopt;
    return plain;
}

void GetPlist::resetForTesting() {
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.dictionary.reset();
}

namespace setting {

bool isOn(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    // Among values that are not text, a nonzero integer is on, while a list or dictionary has no
    // conversion to qint64 and is off.
    if (value.typeId() != QMetaType::QString)
        return value.isValid() && value.canConvert<qint64>() && value.toLongLong() != 0;
    const QString text = value.toString();
    const qsizetype i = skipNumberPrefix(text, true);
    // Text used up by the prefix, such as "0" or "-", is off. "-007" stops at the "7" and is on;
    // "0.5" stops at the "." and is off.
    if (i >= text.size()) return false;
    const QChar c = text[i];
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') ||
           c == QLatin1Char('t') || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

qint64 integer(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
    if (value.typeId() != QMetaType::QString)
        return value.canConvert<qint64>() ? value.toLongLong() : 0;
    const QString text = value.toString();
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // Set before the sign so that the sign is parsed too: in "  -42px" start is 2 and i ends at 5,
    // which gives -42. Text without digits, or a number beyond the range of qint64, fails the
    // conversion and gives 0.
    const qsizetype start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    bool ok = false;
    const qint64 result = text.mid(start, i - start).toLongLong(&ok);
    return ok ? result : 0;
}

double number(const QVariant& value) {
    if (value.typeId() != QMetaType::QString)
        return value.canConvert<double>() ? value.toDouble() : 0.0;
    const QByteArray text = value.toString().toLatin1();
    // strtod follows the C locale's decimal point; settings always use ".".
    std::string digits;
    qsizetype i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // Gathers characters that can occur in a number without checking their order, and leaves that
    // to the trimming below. "1.5em" gathers "1.5e", which does not parse, and one character less
    // gives 1.5.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
              c == 'e' || c == 'E'))
            break;
        digits.push_back(c);
    }
    // Take the longest prefix that parses.
    while (!digits.empty()) {
        bool ok = false;
        const double result = QString::fromStdString(digits).toDouble(&ok);
        if (ok) return result;
        digits.pop_back();
    }
    return 0.0;
}

QString text(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QColor directColour(const QVariant& value, double alpha) {
    const QString digits = text(value);
    // Fully transparent whatever alpha was passed.
    if (digits.isEmpty()) return QColor(0, 0, 0, 0);
    quint32 rgb = 0;
    for (QChar c : digits) {
        const int nibble = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (nibble < 0) break;
        rgb = (rgb << 4) | quint32(nibble);
    }
    // The digits count from the right, with no short form: "ff8000" gives 255, 128, 0, but "f00"
    // is 0x000f00 and gives 0, 15, 0. Of more than six digits the last six count, as the masks
    // drop the rest.
    QColor colour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace setting
