#include "services/device/MapTool.h"

#include "base/Strings.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"

#include <QStringList>
#include <QUrl>

namespace {

// The system maps have no scheme of their own here; their web address stands for them.
const QString systemMaps = QStringLiteral("https://maps.apple.com/");

QString testAddress(qint64 type) {
    switch (type) {
    case 0:
        return systemMaps;
    case 1:
        return QStringLiteral("baidumap://");
    case 2:
        return QStringLiteral("iosamap://");
    case 3:
        return QStringLiteral("comgooglemaps://");
    case 4:
        return QStringLiteral("qqmap://");
    default:
        return {};
    }
}

QString openAddress(qint64 type) {
    return type == 1 ? QStringLiteral("baidumap://map/") : testAddress(type);
}

bool open(const QString& address) {
    platform::UrlOpener* opener = platform::Platform::current().opener;
    const QUrl url = QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
    return opener && url.isValid() && opener->open(url);
}

// Fills the "%@" of a route template in order. Each value is percent-encoded by itself, so a
// name with "&" or "=" stays one value; the template's own text keeps its delimiters but "|".
QString fillRoute(const QString& route, const QStringList& values) {
    const QStringList pieces = route.split(QStringLiteral("%@"));
    Q_ASSERT(pieces.size() == values.size() + 1);
    QString address;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        address += QString::fromLatin1(
            QUrl::toPercentEncoding(pieces[i], QByteArrayLiteral("!#$&'()*+,/:;=?@")));
        if (i < values.size()) address += strings::URLEncodedString(values[i]);
    }
    return address;
}

// The system maps' directions by car between two points, as single-precision numbers.
QString systemRoute(const QString& startlat, const QString& startlon, const QString& endlat,
                    const QString& endlon) {
    auto point = [](const QString& lat, const QString& lon) {
        return QString::number(lat.toFloat(), 'g', 7) + QLatin1Char(',') +
               QString::number(lon.toFloat(), 'g', 7);
    };
    return systemMaps + QStringLiteral("?saddr=") + point(startlat, startlon) +
           QStringLiteral("&daddr=") + point(endlat, endlon) + QStringLiteral("&dirflg=d&t=m");
}

} // namespace

bool MapTool::cheackMapInstalled(qint64 type) {
    const QString address = testAddress(type);
    platform::UrlOpener* opener = platform::Platform::current().opener;
    return !address.isEmpty() && opener && opener->canOpen(QUrl(address));
}

bool MapTool::openMap(qint64 type) {
    const QString address = openAddress(type);
    return !address.isEmpty() && open(address);
}

bool MapTool::navgationMap(qint64 type, const QString& startlat, const QString& startlon,
                           const QString& endlat, const QString& endlon, const QString& from,
                           const QString& to) {
    for (const QString* coordinate : {&startlat, &startlon, &endlat, &endlon}) {
        if (coordinate->isEmpty()) return false;
    }
    const QString fromName = from.isNull() ? QStringLiteral("(null)") : from;
    const QString toName = to.isNull() ? QStringLiteral("(null)") : to;
    switch (type) {
    case 0:
        return open(systemRoute(startlat, startlon, endlat, endlon));
    case 1:
        return open(fillRoute(QStringLiteral("baidumap://map/direction?origin=latlng:%@,%@|name:%@"
                                             "&destination=latlng:%@,%@|name:%@&mode=driving"
                                             "&coord_type=gcj02"),
                              {startlat, startlon, fromName, endlat, endlon, toName}));
    case 2:
        // "applicationName" is sent as it stands; the app has always done so.
        return open(fillRoute(
            QStringLiteral("iosamap://path?sourceApplication=applicationName&sid=BGVIS1&slat=%@"
                           "&slon=%@&sname=%@&did=BGVIS2&dlat=%@&dlon=%@&dname=%@&dev=0&m=0&t=0"),
            {startlat, startlon, fromName, endlat, endlon, toName}));
    case 3:
        return open(fillRoute(
            QStringLiteral("comgooglemaps://?saddr=%@,%@&daddr=%@,%@&directionsmode=drive"),
            {startlat, startlon, endlat, endlon}));
    case 4:
        return open(fillRoute(QStringLiteral("qqmap://map/routeplan?type=drive&fromcoord=%@,%@"
                                             "&tocoord=%@,%@&policy=1&from=%@&to=%@"),
                              {startlat, startlon, endlat, endlon, fromName, toName}));
    default:
        return false;
    }
}
