#pragma once

#include "base/Bundle.h"
#include "base/Plist.h"
#include "base/Settings.h"
#include "base/SettingsCipher.h"

#include <QFile>
#include <QVariantMap>
#include <optional>

namespace testing_support {

/// Makes `directory` the app bundle of this process: its Setting.txt encrypted under the
/// build's key, and an Info.plist when one is given. The settings are read afresh.
inline bool installBundle(const QString& directory, const QVariantMap& settings,
                          const std::optional<QVariantMap>& info = std::nullopt) {
    QFile setting(directory + QStringLiteral("/Setting.txt"));
    if (!setting.open(QIODevice::WriteOnly)) return false;
    setting.write(settings_cipher::encrypt(plist::toXml(settings)));
    setting.close();
    if (info) {
        QFile plistFile(directory + QStringLiteral("/Info.plist"));
        if (!plistFile.open(QIODevice::WriteOnly)) return false;
        plistFile.write(plist::toXml(*info));
    }
    Bundle::setMain(directory);
    GetPlist::resetForTesting();
    return true;
}

} // namespace testing_support
