/*
 * Paints a phone-style status bar with the time, a network glyph and a battery, in a tall or a
 * compact arrangement picked from the bar's height. Three flags (notched, landscape, hidden)
 * determine that height, and their setters share one path that repaints and announces a height
 * change. Repaints also come from reachability changes and from a one-shot timer that runs while
 * the widget is shown and rearms itself after each timeout. Painting reads the clock and network
 * state afresh, so neither is cached here.
 */
#include "ui/StatusBar.h"

#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "ui/Fonts.h"
#include "ui/Notch.h"

#include <QPainter>
#include <QPainterPath>
#include <QTime>

namespace ui {

// Matching is exact and case-sensitive. An unlisted name yields an empty string, which the painter
// takes as signal bars without a label.
QString radioGenerationLabel(const QString& technology) {
    static const QStringList third{"WCDMA",        "HSDPA",        "HSUPA", "CDMAEVDORev0",
                                   "CDMAEVDORevA", "CDMAEVDORevB", "eHRPD"};
    static const QStringList second{"Edge", "EDGE", "GPRS", "CDMA1x"};
    if (technology == QLatin1String("LTE")) return QStringLiteral("4G");
    if (third.contains(technology)) return QStringLiteral("3G");
    if (second.contains(technology)) return QStringLiteral("2G");
    return {};
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), m_notched(deviceIsNotched()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The timer is a member, so it is destroyed and detached before the QWidget base deletes its
    // children; the parent does not delete it twice.
    m_minute.setParent(this);
    m_minute.setSingleShot(true);
    m_minute.setTimerType(Qt::CoarseTimer);
    connect(&m_minute, &QTimer::timeout, this, [this] {
        update();
        scheduleNextMinute();
    });
    if (auto* reachability = platform::Platform::current().reachability)
        connect(reachability, &platform::Reachability::changed, this, [this] { update(); });
}

void StatusBar::setStyle(Style style) {
    if (style == m_style) return;
    m_style = style;
    update();
}

// Compares the height around the change, so listeners hear only of real differences, while the
// repaint happens either way. `change` must set the flags directly: calling another setter inside
// it would nest the comparison and could emit twice.
void StatusBar::changeGeometryState(const std::function<void()>& change) {
    const int before = barHeight();
    change();
    update();
    if (barHeight() != before) Q_EMIT barHeightChanged(barHeight());
}

void StatusBar::setBarHidden(bool hidden) {
    changeGeometryState([&] { m_hidden = hidden; });
}

void StatusBar::setLandscape(bool landscape) {
    changeGeometryState([&] { m_landscape = landscape; });
}

void StatusBar::setNotched(bool notched) {
    changeGeometryState([&] { m_notched = notched; });
}

int StatusBar::barHeight() const {
    return statusBarHeight(m_notched, m_landscape, m_hidden);
}

QString StatusBar::timeText() const {
    return QTime::currentTime().toString(QStringLiteral("HH:mm"));
}

// Waits for the rest of the current minute plus 50 ms: at 20.000 s into a minute that is 60000 -
// 20000 + 50 = 40050 ms. Measuring from the clock each time keeps delays from adding up.
void StatusBar::scheduleNextMinute() {
    const int intoMinute = QTime::currentTime().msecsSinceStartOfDay() % 60000;
    m_minute.start(60000 - intoMinute + 50);
}

void StatusBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scheduleNextMinute();
}

void StatusBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_minute.stop();
}

namespace {

// Glyphs are drawn around a centre line, sized for the bar they sit in (`unit` is 1 on the tall
// bar of a notched screen and smaller on the classic one).

void drawSignalBars(QPainter& p, QPointF bottomLeft, qreal unit, const QColor& colour) {
    const qreal barWidth = 3 * unit;
    const qreal gap = 1.6 * unit;
    const qreal heights[] = {4 * unit, 6.2 * unit, 8.6 * unit, 11 * unit};
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < 4; ++i) {
        const QRectF bar(bottomLeft.x() + i * (barWidth + gap), bottomLeft.y() - heights[i],
                         barWidth, heights[i]);
        p.drawRoundedRect(bar, 0.9 * unit, 0.9 * unit);
    }
}

// Must match the bar width and gap in drawSignalBars: four bars and three gaps, 16.8 at unit 1.
qreal signalBarsWidth(qreal unit) {
    return 4 * 3 * unit + 3 * 1.6 * unit;
}

// The fan: a filled sector at the bottom and two bands above it, all opening upward.
void drawWifi(QPainter& p, QPointF apex, qreal unit, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const qreal start = 45;
    const qreal span = 90;
    const qreal band = 2.3 * unit;
    const qreal radii[] = {4.0 * unit, 8.0 * unit, 12.0 * unit};
    // Angles run counterclockwise from three o'clock, so 45 to 135 degrees opens upward. Band 1
    // covers radii 5.7 to 8 at unit 1, leaving a 1.7 gap above the sector of radius 4.
    for (int i = 0; i < 3; ++i) {
        const qreal outer = radii[i];
        QPainterPath path;
        path.arcMoveTo(QRectF(apex.x() - outer, apex.y() - outer, 2 * outer, 2 * outer), start);
        path.arcTo(QRectF(apex.x() - outer, apex.y() - outer, 2 * outer, 2 * outer), start, span);
        if (i == 0) {
            path.lineTo(apex);
        } else {
            const qreal inner = outer - band;
            // Runs the inner arc backwards so that closing the path joins the band's ends without
            // crossing it.
            path.arcTo(QRectF(apex.x() - inner, apex.y() - inner, 2 * inner, 2 * inner),
                       start + span, -span);
        }
        path.closeSubpath();
        p.drawPath(path);
    }
}

// The chord of the outermost arc: twice its radius times the cosine of 45 degrees, about 17 at
// unit 1.
qreal wifiWidth(qreal unit) {
    return 2 * 12.0 * unit * 0.7072;
}

void drawBattery(QPainter& p, QRectF body, qreal unit, const QColor& colour) {
    QColor rim = colour;
    rim.setAlphaF(0.4);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, 1.0 * unit));
    const qreal radius = 2.6 * unit;
    // Insetting by half the pen width keeps the whole stroke inside `body`.
    p.drawRoundedRect(body.adjusted(0.5 * unit, 0.5 * unit, -0.5 * unit, -0.5 * unit), radius,
                      radius);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    const QRectF nib(body.right() + 1 * unit, body.center().y() - 2 * unit, 1.4 * unit, 4 * unit);
    p.drawRoundedRect(nib, 0.7 * unit, 0.7 * unit);
    p.setBrush(colour);
    const QRectF level = body.adjusted(2 * unit, 2 * unit, -2 * unit, -2 * unit);
    p.drawRoundedRect(level, 1.4 * unit, 1.4 * unit);
}

} // namespace

void StatusBar::paintEvent(QPaintEvent*) {
    if (barHeight() == 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor colour = m_style == Style::Light ? Qt::white : QColor(0x0b, 0x0b, 0x0c);
    const bool tall = barHeight() >= 44;
    const qreal unit = tall ? 1.0 : 0.82;
    const qreal middle = tall ? 24.0 : height() / 2.0;

    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(tall ? 15 : 12);
    p.setFont(ui::bold(font));
    p.setPen(colour);

    const auto* reachability = platform::Platform::current().reachability;
    const auto status =
        reachability ? reachability->status() : platform::NetworkStatus::NotReachable;
    QString radio;
    // This status implies a non-null `reachability`, since a null one was mapped to NotReachable
    // above.
    if (status == platform::NetworkStatus::ViaWWAN)
        radio = radioGenerationLabel(reachability->radioAccessTechnology());

    QFont small = font;
    small.setPixelSize(tall ? 13 : 11);

    // Network glyph and its label, laid out left to right from `x`; returns the end.
    auto drawNetwork = [&](qreal x) {
        if (status == platform::NetworkStatus::ViaWiFi) {
            drawWifi(p, QPointF(x + wifiWidth(unit) / 2, middle + 5.5 * unit), unit, colour);
            return x + wifiWidth(unit);
        }
        if (status == platform::NetworkStatus::ViaWWAN) {
            // The tallest bar is 11 units, so a base 5.5 below the middle centres the glyph on it.
            drawSignalBars(p, QPointF(x, middle + 5.5 * unit), unit, colour);
            x += signalBarsWidth(unit);
            if (!radio.isEmpty()) {
                x += 4 * unit;
                p.setFont(small);
                // The glyph helpers leave the painter without a pen, and text needs one.
                p.setPen(colour);
                const QRectF box(x, 0, QFontMetricsF(small).horizontalAdvance(radio) + 1,
                                 2 * middle);
                p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, radio);
                x = box.right();
                p.setFont(font);
            }
        }
        return x;
    };
    // Has to mirror the advances in drawNetwork, including the 4-unit space and the extra 1 for
    // the label, or the right-aligned glyph on the tall bar would shift.
    auto networkWidth = [&] {
        if (status == platform::NetworkStatus::ViaWiFi) return wifiWidth(unit);
        if (status == platform::NetworkStatus::ViaWWAN)
            return signalBarsWidth(unit) +
                   (radio.isEmpty() ? 0.0
                                    : 4 * unit + QFontMetricsF(small).horizontalAdvance(radio) + 1);
        return 0.0;
    };

    const QSizeF batterySize(24 * unit, 12 * unit);
    const qreal right = width() - (tall ? 26 : 6);
    // The 2.4 units hold the nib: a gap of 1 and its width of 1.4. At width 375 on the tall bar,
    // the nib ends at 349 and the body starts at 322.6.
    const QRectF battery(right - batterySize.width() - 2.4 * unit,
                         middle - batterySize.height() / 2, batterySize.width(),
                         batterySize.height());
    drawBattery(p, battery, unit, colour);

    const QString time = timeText();
    p.setPen(colour);
    if (tall) {
        // The time sits centred in the left ear, the glyphs in the right one.
        p.drawText(QRectF(16, 0, 90, 2 * middle), Qt::AlignCenter, time);
        const qreal networkRight = battery.left() - 6;
        drawNetwork(networkRight - networkWidth());
    } else {
        p.drawText(rect(), Qt::AlignCenter, time);
        drawNetwork(6);
    }
}

} // namespace ui
