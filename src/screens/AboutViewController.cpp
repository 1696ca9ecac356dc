/*
 * Builds the screen once in viewDidLoad, from the settings and the bundle, and afterwards only
 * moves its pieces. navBarH and leftBtnL are the shared state: viewDidLoad sets the bar's height,
 * the orientation handler updates both, and layOut turns them into frames. A resize can reach
 * layOut before the view has loaded, so layOut has to cope with missing widgets.
 */
#include "screens/AboutViewController.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "ui/Fonts.h"
#include "ui/NavigationStack.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"
#include "ui/StatusBar.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>

namespace {

/// The icon cut to a rounded square of `side` points, drawn at the screen's pixel ratio so
/// that it stays sharp on a dense screen.
QPixmap rounded(const QImage& image, int side, qreal radius, qreal ratio) {
    // The pixmap is sized in device pixels but painted in points: side 60 at ratio 2 gives 120 by
    // 120 pixels, while the drawing below still uses 0 to 60. The ratio must be set before the
    // painter opens.
    QPixmap out(QSize(side, side) * ratio);
    out.setDevicePixelRatio(ratio);
    // A new pixmap's pixels are undefined, so it is cleared first. A null image therefore yields
    // an empty icon of the right size, and the corners outside the clip stay transparent.
    out.fill(Qt::transparent);
    if (image.isNull()) return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, side, side), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QRect(0, 0, side, side), image);
    return out;
}

// Sets both roles because labels draw their text with WindowText and buttons with ButtonText. The
// palette is copied, changed and set back, which keeps its other colours.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

constexpr int kIconSide = 60;

void setPixelFont(QWidget* widget, int size, QFont::Weight weight = QFont::Normal) {
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setWeight(weight);
    // DemiBold and heavier go through ui::bold, so the 17-pixel texts take that path and the
    // 13-pixel build text does not.
    widget->setFont(weight >= QFont::DemiBold ? ui::bold(font) : font);
}

} // namespace

AboutViewController::AboutViewController(QWidget* parent) : ui::Screen(parent) {}

void AboutViewController::viewDidLoad() {
    setAutoFillBackground(true);
    m_navView = new QWidget(this);
    m_navView->setAutoFillBackground(true);
    const double alpha = settings::number(QStringLiteral("NavBarAlpha"));
    const QString barKey = settings::isOn(QStringLiteral("is_nav_menu"))
                               ? QStringLiteral("NavBarBgColor")
                               : QStringLiteral("StatusBarColor");
    QPalette bar = m_navView->palette();
    // The alpha applies to the bar's background only; the title colour below is read without it.
    bar.setColor(QPalette::Window, setting::directColour(settings::value(barKey), alpha));
    m_navView->setPalette(bar);

    m_titleLabel = new QLabel(m_navView);
    // A label guesses the format of its text by default; plain text keeps markup-like characters
    // in a value from being rendered.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(QStringLiteral("关于"));
    // The title reads like the page screens' bar title.
    setPixelFont(m_titleLabel, 17, QFont::DemiBold);
    setTextColour(m_titleLabel,
                  setting::directColour(settings::value(QStringLiteral("NavBarTitleColor"))));

    m_backBtn = new QPushButton(m_navView);
    m_backBtn->setFlat(true);
    const QString backPath = Bundle::main().resourcePath(settings::text(QStringLiteral("BackBtn")));
    // Without an image path the button stays blank, but it keeps its place in the bar and still
    // goes back.
    if (!backPath.isEmpty()) {
        m_backBtn->setIcon(QIcon(backPath));
        m_backBtn->setIconSize(QSize(24, 24));
    }
    connect(m_backBtn, &QPushButton::clicked, this, &AboutViewController::back);

    const QVariantMap& info = Bundle::main().infoDictionary();
    m_appNameLabel = new QLabel(this);
    m_appNameLabel->setTextFormat(Qt::PlainText);
    m_appNameLabel->setAlignment(Qt::AlignCenter);
    // The two-argument arg() fills both places in one pass, so a "%2" inside the display name is
    // left as it is. A name "Demo" with version "1.2" reads "Demo V1.2".
    m_appNameLabel->setText(
        QStringLiteral("%1 V%2").arg(info.value(QStringLiteral("CFBundleDisplayName")).toString(),
                                     Bundle::main().shortVersion()));
    setPixelFont(m_appNameLabel, 17, QFont::DemiBold);

    m_appIcon = new QLabel(this);
    const QString iconPath = Bundle::main().resourcePath(Bundle::main().primaryIconFile());
    m_appIcon->setPixmap(rounded(iconPath.isEmpty() ? QImage() : QImage(iconPath), kIconSide, 8,
                                 devicePixelRatioF()));

    m_buildLabel = new QLabel(this);
    m_buildLabel->setTextFormat(Qt::PlainText);
    m_buildLabel->setAlignment(Qt::AlignCenter);
    m_buildLabel->setText(settings::text(QStringLiteral("buildVersion")));
    setPixelFont(m_buildLabel, 13);
    setTextColour(m_buildLabel, QColor(0x8e, 0x8e, 0x93));

    auto* window = ui::PhoneWindow::current();
    // Status area plus a 44-point button row; without a window the status area counts as 20, which
    // gives 64.
    navBarH = (window ? window->statusBar()->barHeight() : 20) + 44;
    if (window)
        connect(window, &ui::PhoneWindow::interfaceOrientationChanged, this,
                &AboutViewController::statusBarOrientationChange);
    layOut();
    // Children added to a parent that is already visible stay hidden until shown. The title and
    // the back button appear together with the bar that holds them.
    for (QWidget* piece : {m_navView, static_cast<QWidget*>(m_appNameLabel),
                           static_cast<QWidget*>(m_appIcon), static_cast<QWidget*>(m_buildLabel)})
        piece->show();
}

void AboutViewController::back() {
    // Does nothing when the screen is not inside a navigation stack.
    if (ui::NavigationStack* stack = navigationStack()) stack->pop(true);
}

void AboutViewController::statusBarOrientationChange() {
    auto* window = ui::PhoneWindow::current();
    if (!window) return;
    const bool notched = ui::deviceIsNotched();
    switch (window->interfaceOrientation()) {
    case ui::InterfaceOrientation::LandscapeLeft:
    case ui::InterfaceOrientation::LandscapeRight:
        navBarH = 44;
        if (notched) leftBtnL = 25;
        break;
    case ui::InterfaceOrientation::Portrait:
        // Fixed heights rather than the live status bar: 44 + 44 on a notched screen, 20 + 44
        // otherwise.
        navBarH = notched ? 88 : 64;
        // Undoes the 25-point landscape inset. Without a notch neither case touches the inset.
        if (notched) leftBtnL = 0;
        break;
    default:
        // Other orientations keep the last height and inset, and nothing is laid out again.
        return;
    }
    layOut();
}

void AboutViewController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    layOut();
}

void AboutViewController::layOut() {
    // The bar is the first widget viewDidLoad creates, and layOut is not called there until the
    // others exist, so this one check covers all the pieces.
    if (!m_navView) return;
    const int w = width();
    m_navView->setGeometry(0, 0, w, navBarH);
    // The title and the button sit in the bar's lowest 44 points, below the status area. The width
    // is held at 0 when the view is narrower than the two 60-point margins.
    m_titleLabel->setGeometry(60, navBarH - 44, std::max(0, w - 120), 44);
    m_backBtn->setGeometry(8 + leftBtnL, navBarH - 44, 44, 44);
    // Everything below the bar hangs from this value: with a bar of 64 the icon starts at 124, the
    // name at 200 and the build text at 230.
    const int iconTop = navBarH + 60;
    m_appIcon->setGeometry((w - kIconSide) / 2, iconTop, kIconSide, kIconSide);
    m_appNameLabel->setGeometry(0, iconTop + kIconSide + 16, w, 26);
    m_buildLabel->setGeometry(0, iconTop + kIconSide + 46, w, 20);
}
