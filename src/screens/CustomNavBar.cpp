#include "screens/CustomNavBar.h"
#include "ui/Fonts.h"

#include <QPainter>

NavBarButton::NavBarButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    hide();
}

void NavBarButton::setImage(const QImage& image) {
    m_image = image;
    update();
}

void NavBarButton::setShown(bool shown) {
    m_shown = shown;
    updateVisibility();
}

void NavBarButton::setVisiblePart(const QRect& part) {
    m_visible = part;
    // A button half under the bar's edge shows, and takes touches, only where the bar is.
    if (!part.isEmpty() && part.size() != size())
        setMask(QRegion(part.translated(-geometry().topLeft())));
    else
        clearMask();
    updateVisibility();
}

void NavBarButton::updateVisibility() {
    setVisible(m_shown && !m_visible.isEmpty());
}

void NavBarButton::paintEvent(QPaintEvent*) {
    if (m_image.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (isDown()) painter.setOpacity(0.4);
    // Aspect fit, centred, as the bar's buttons scale their images.
    const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2,
                        fitted.width(), fitted.height());
    painter.drawImage(target, m_image);
}

void NavBarLine::setColour(const QColor& colour) {
    m_colour = colour;
    update();
}

void NavBarLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal pixel = 1.0 / devicePixelRatioF();
    painter.fillRect(QRectF(0, height() - pixel, width(), pixel), m_colour);
}

BarTitle::BarTitle(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString BarTitle::shownText() const {
    // A document title may carry line breaks; the bar has one line.
    QString line = text().simplified();
    return fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
}

void BarTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextSingleLine, shownText());
}

CustomNavBar::CustomNavBar(QWidget* parent)
    : QWidget(parent)
    , m_title(new BarTitle(this))
    , m_line(new NavBarLine(this))
    , m_left(new NavBarButton(parent))
    , m_right(new NavBarButton(parent)) {
    QFont font = m_title->font();
    font.setPixelSize(17);
    m_title->setFont(ui::bold(font));
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_left->setObjectName(QStringLiteral("leftButton"));
    m_right->setObjectName(QStringLiteral("rightBtn"));
}

void CustomNavBar::setCanTouch(bool canTouch) {
    m_canTouch = canTouch;
    setAttribute(Qt::WA_TransparentForMouseEvents, !canTouch);
}

void CustomNavBar::setBackgroundColour(const QColor& colour) {
    m_background = colour;
    update();
}

void CustomNavBar::setContents(const QImage& image) {
    m_contents = image;
    update();
}

void CustomNavBar::place(const bar_layout::Frames& frames) {
    setGeometry(frames.navView);
    m_title->setGeometry(frames.titleLabel);
    m_line->setGeometry(frames.line);
    raise();
    for (auto [button, frame, part] :
         {std::tuple{m_left.data(), frames.leftButton, frames.leftVisible},
          std::tuple{m_right.data(), frames.rightButton, frames.rightVisible}}) {
        if (!button) continue;
        button->setGeometry(frame);
        button->setVisiblePart(part);
        button->raise();
    }
}

void CustomNavBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_background.alpha() > 0) painter.fillRect(rect(), m_background);
    if (!m_contents.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect()), m_contents);
    }
}

QImage imageByApplyingAlpha(double alpha, const QImage& image) {
    if (image.isNull()) return {};
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(image.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.setOpacity(alpha);
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
    return out;
}
