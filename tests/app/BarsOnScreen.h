#pragma once

// What the tests of the running app read of its bars in a picture of the window. The pages
// that they load are plain green down their left edge, the bar red and the tab bar blue, so
// that a column of pixels near the left edge tells where each bar ends.

#include "support/LoopbackServer.h"

#include <QColor>
#include <QImage>
#include <QUrlQuery>
#include <QVariantMap>
#include <cstdlib>
#include <optional>

namespace testing_support {

inline const QColor kPageGreen(0x00, 0xc0, 0x00);
inline const QColor kBarRed(0xff, 0x00, 0x00);
inline const QColor kTabBlue(0x00, 0x00, 0xff);

inline bool looksLike(QRgb pixel, const QColor& colour, int tolerance = 40) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance &&
           std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

/// Where the page begins below the bar: the first green row from the top at `x`.
inline int pageTop(const QImage& shot, int x = 10) {
    for (int y = 0; y < shot.height(); ++y)
        if (looksLike(shot.pixel(x, y), kPageGreen)) return y;
    return shot.height();
}

/// Where the page ends above the tab bar: one below the last green row from the bottom.
inline int pageBottom(const QImage& shot, int x = 10) {
    for (int y = shot.height() - 1; y >= 0; --y)
        if (looksLike(shot.pixel(x, y), kPageGreen)) return y + 1;
    return 0;
}

/// A page far taller than the window, green behind its rows, the rows' text kept clear of
/// the left edge. It reports to the server once it has been drawn ("/ready"), and its
/// scroll position as it scrolls ("/scrolled?y=").
inline HttpResponse longGreenPage(const QByteArray& extraScript = {}) {
    QByteArray rows;
    for (int i = 0; i < 120; ++i)
        rows += "<p style='height:60px;margin:0 0 0 60px;background:#fff'>行 " +
                QByteArray::number(i) + "</p>";
    HttpResponse response;
    response.body = "<html><head><meta name='viewport' content='width=device-width'>"
                    "<title>long</title></head><body style='margin:0;background:#00c000'>" +
                    rows +
                    "<p id=last style='height:30px;margin:0;background:#ff00ff'></p>"
                    "<script>function report(p){new Image().src=p;}"
                    "addEventListener('scroll',()=>report('/scrolled?y='+Math.round(scrollY)));"
                    "addEventListener('load',()=>requestAnimationFrame(()=>"
                    "requestAnimationFrame(()=>report('/ready'))));" +
                    extraScript + "</script></body></html>";
    return response;
}

/// The routes of such a page's reports.
inline void routeReports(LoopbackServer& server, std::initializer_list<const char*> paths) {
    for (const char* path : paths)
        server.route(path, [](const HttpRequest&) { return HttpResponse{}; });
}

/// The last value of `key` that the page reported on `path`.
inline std::optional<int> lastReport(const LoopbackServer& server, const QByteArray& path,
                                     const QString& key) {
    std::optional<int> last;
    for (const HttpRequest& request : server.requests()) {
        if (request.path != path) continue;
        const QUrlQuery query(QUrl(QString::fromLatin1(request.target)).query());
        last = query.queryItemValue(key).toInt();
    }
    return last;
}

/// A red bar over the page, opaque, with the configured background colour.
inline QVariantMap redBarSettings() {
    return {{QStringLiteral("is_nav_menu"), QStringLiteral("1")},
            {QStringLiteral("controlHidenNavBar"), QStringLiteral("1")},
            {QStringLiteral("controlHidenTabBar"), QStringLiteral("1")},
            {QStringLiteral("navBackgroundType"), QStringLiteral("0")},
            {QStringLiteral("NavBarBgColor"), QStringLiteral("ff0000")},
            {QStringLiteral("NavBarAlpha"), QStringLiteral("1")},
            {QStringLiteral("StatusBarColor"), QStringLiteral("ff0000")}};
}

} // namespace testing_support
