#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <optional>

/// The bundle's replace map as the page screens read it: a start page shipped as a bundle
/// file instead of its address, and the page shown when a load fails.
class LocalPages {
public:
    /// The map's keys and, at the same positions, the file names under LocalResource/.
    struct Map {
        QStringList keys;
        QStringList values;
    };

    /// The JSON value of `text`; invalid for text that is not JSON.
    static QVariant jsonStringToKeyValues(const QString& text);
    /// The map, when the settings let it stand in for the network now: always with
    /// `isReadResource`, and with `isNoNetworkToReplace` while there is no network. None for a
    /// missing map or one that is not a JSON object.
    static std::optional<Map> readFile();
    /// The bundle file that stands in for `beginUrl` (the key matches exactly), or empty.
    static QString getHtmlPathWithLocalHtml(const QString& beginUrl);
    static bool getIsLocalHTML(const QString& beginUrl);
    /// The load-fail page: the map's "loadFail" file whatever the settings say, else the
    /// default LoadFail/index.html.
    static QString readLoadFail();

private:
    static std::optional<Map> readMap();
};

/// A start address in the form the network takes: the host in its ASCII form, everything
/// else percent-encoded, with "%xx" escapes and the "#" of a fragment left as they are. Every
/// load of a start address goes through here.
QUrl encodedStartUrl(const QString& address);
/// The address of a file found by `Bundle::resourcePath` (a bundle file or one of the shell's
/// own resources).
QUrl urlForResourcePath(const QString& path);
/// The start page to load again: the local file while it still stands in, else the address.
QUrl startPageUrl(const QString& beginUrl, bool isLocalHTML);
