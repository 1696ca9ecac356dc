#include "platform/CodeReading.h"

#include "platform/Modules.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(codeLog, "appshell.platform.codes")

namespace platform {

std::optional<FoundCode> readCode(const QImage& image, int formats) {
    static const ReadCodeEntry entry = [] {
        QString error;
        const auto function = reinterpret_cast<ReadCodeEntry>(
            moduleEntry(QStringLiteral("appshell_codes"), kReadCodeEntry, &error));
        if (!function) qCWarning(codeLog) << "codes cannot be read:" << error;
        return function;
    }();
    if (!entry || image.isNull()) return std::nullopt;
    FoundCode found;
    if (!entry(image, formats, &found)) return std::nullopt;
    return found;
}

} // namespace platform
