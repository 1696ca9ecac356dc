#pragma once

#include <QString>

/// Checks, opens and routes in the map apps beside this one. Map types: 0 the system maps,
/// 1 Baidu Maps, 2 Amap, 3 Google Maps, 4 Tencent Maps; any other type answers false.
class MapTool {
public:
    /// Whether the type's app can be opened.
    static bool cheackMapInstalled(qint64 type);
    /// Opens the type's app (the system maps at the current position); whether it opened.
    static bool openMap(qint64 type);
    /// Opens a driving route from the start to the end; whether it opened. False unless all
    /// four coordinate texts are non-empty. A null name is written "(null)".
    static bool navgationMap(qint64 type, const QString& startlat, const QString& startlon,
                             const QString& endlat, const QString& endlon, const QString& from,
                             const QString& to);
};
