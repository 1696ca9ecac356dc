#pragma once

#include <QString>
#include <optional>

/// The URL schemes the app's Info.plist declares, found by the name of their URL type. A
/// placeholder value marks a service this build does not use.
class ReadUrlScheme {
public:
    /// The first scheme of the first type of that name that has one.
    static std::optional<QString> ReadUrlSchemeWithName(const QString& name);

    static std::optional<QString> getQQID();
    static std::optional<QString> getWBID();
    static std::optional<QString> getWXID();
    static std::optional<QString> getZVTUrlScheme();
    static std::optional<QString> getBundleUrlScheme();
    /// The web-payment return scheme: empty when the type holds its placeholder.
    static std::optional<QString> getmyUrlScheme();
};
