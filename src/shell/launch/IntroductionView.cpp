#include "shell/launch/IntroductionView.h"

#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Settings.h"
#include "ui/TouchInput.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace guide {

Decision decide(bool everyTime, bool hasImages, const QString& version,
                const std::optional<QString>& lastVersion) {
    if (everyTime) return {true, hasImages, false};
    if (lastVersion && *lastVersion == version) return {false, false, false};
    return {true, hasImages, true};
}

} // namespace guide

namespace {
// A drag this far past the end of the last page enters the app.
constexpr double kEnterOverscroll = 30;
// A press that moves less than this is a tap.
constexpr double kTapSlop = 8;
} // namespace

IntroductionView::IntroductionView(const QStringList& images, QWidget* button, QWidget* parent)
    : QWidget(parent), m_imageArray(images), m_enterButton(button) {
    m_enterType = settings::text(QStringLiteral("enterType"));
    for (const QString& name : m_imageArray)
        m_pages.append(Bundle::main().image(name));
    if (auto* given = qobject_cast<QAbstractButton*>(button)) {
        given->setParent(this);
        connect(given, &QAbstractButton::clicked, this, &IntroductionView::enterApp);
        if (m_enterType == QLatin1String("2")) given->hide();
    }
    if (m_imageArray.size() == 1) {
        m_buttonAlpha = 1;
        m_buttonTakesTouches = true;
        m_pageControlAlpha = 0;
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double IntroductionView::contentWidth() const {
    const double w = width() * double(m_imageArray.size());
    // A single page is made one point wider so that it can still be dragged.
    return w == width() ? w + 1 : w;
}

bool IntroductionView::isLast() const {
    return m_currentPage == int(m_imageArray.size()) - 1;
}

QRect IntroductionView::frameOfEnterButton() const {
    QSize size = m_enterButton ? m_enterButton->size() : QSize(width(), height());
    if (size.isEmpty()) size = QSize(int(0.6 * width()), 40);
    return QRect((width() - size.width()) / 2, height() - 30 - size.height(), size.width(),
                 size.height());
}

void IntroductionView::setOffset(double offset) {
    m_offset = offset;
    update();
    scrollViewDidScroll();
}

void IntroductionView::scrollViewDidScroll() {
    if (width() <= 0) return;
    m_currentPage = int(m_offset / width());
    pagingScrollViewDidChangePages();
    if (m_offset > contentWidth() - width() + kEnterOverscroll && m_enterType != QLatin1String("1"))
        enterApp();
}

// The page dots never show; their alpha only tells whether the last page is reached. The
// state changes at once and only its look takes 0.4 s: the button takes taps as soon as the
// last page is reached and none once the user has left it, and a scroll during the fade does
// not start it again.
void IntroductionView::pagingScrollViewDidChangePages() {
    auto animateTo = [this](double button, double dots) {
        if (m_buttonFade) m_buttonFade->stop();
        auto* animation = new QVariantAnimation(this);
        m_buttonFade = animation;
        const double fromButton = m_buttonAlpha, fromDots = m_pageControlAlpha;
        animation->setDuration(400);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        connect(animation, &QVariantAnimation::valueChanged, this,
                [this, fromButton, fromDots, button, dots](const QVariant& value) {
                    const double t = value.toDouble();
                    m_buttonAlpha = fromButton + (button - fromButton) * t;
                    m_pageControlAlpha = fromDots + (dots - fromDots) * t;
                });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    };
    if (isLast() && !m_buttonTakesTouches) {
        m_buttonAlpha = 0;
        m_buttonTakesTouches = true;
        animateTo(1, 0);
    } else if (!isLast() && m_buttonTakesTouches) {
        m_buttonTakesTouches = false;
        animateTo(0, 1);
    }
}

void IntroductionView::enterApp() {
    // Asked again while fading, the fade starts over; the view still goes once.
    if (m_fade) m_fade->stop();
    m_entering = true;
    journal::call(QStringLiteral("launchScreen"),
                  {{QStringLiteral("guide"), QStringLiteral("enter")}});
    // The whole view fades, its button included, and the app beneath shows through it.
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    auto* fade = new QVariantAnimation(this);
    m_fade = fade;
    fade->setDuration(1000);
    fade->setStartValue(m_opacity->opacity());
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (m_opacity) m_opacity->setOpacity(value.toDouble());
    });
    connect(fade, &QVariantAnimation::finished, this, [this] {
        hide();
        deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void IntroductionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < m_pages.size(); ++i) {
        const QRectF page(i * width() - m_offset, 0, width(), height());
        painter.fillRect(page, Qt::white);
        const QImage& image = m_pages[i];
        if (image.isNull()) continue;
        // Filled keeping the picture's proportions, cropped at the page's edges.
        painter.save();
        painter.setClipRect(page);
        const QSizeF size =
            QSizeF(image.size()).scaled(page.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(page.center().x() - size.width() / 2,
                                 page.center().y() - size.height() / 2, size.width(),
                                 size.height()),
                          image);
        painter.restore();
    }
}

bool IntroductionView::event(QEvent* event) {
    if (event->type() == ui::fingerCancelledEvent()) {
        const bool dragged = m_pressAt && m_dragged;
        m_pressAt.reset();
        if (dragged) snapToPage();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void IntroductionView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) fingerDown(event->position());
}

void IntroductionView::mouseMoveEvent(QMouseEvent* event) {
    fingerMoved(event->position());
}

void IntroductionView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) fingerUp(event->position());
}

void IntroductionView::fingerDown(QPointF at) {
    if (m_snap) m_snap->stop();
    m_pressAt = at;
    m_offsetAtPress = m_offset;
    // The page nearest under the finger, also when it stops a glide half way.
    m_pageAtPress = width() > 0 ? std::clamp(int(std::lround(m_offset / width())), 0,
                                             std::max(0, int(m_imageArray.size()) - 1))
                                : 0;
    m_dragged = false;
    m_speed.start(at);
}

void IntroductionView::fingerMoved(QPointF at) {
    if (!m_pressAt) return;
    m_speed.add(at);
    const double dx = at.x() - m_pressAt->x();
    if (std::abs(dx) > kTapSlop) m_dragged = true;
    if (!m_dragged) return;
    // The row follows the finger, past either end as well: it bounces back on release.
    setOffset(m_offsetAtPress - dx);
}

void IntroductionView::fingerUp(QPointF at) {
    if (!m_pressAt) return;
    const QPointF pressed = *m_pressAt;
    m_pressAt.reset();
    if (m_dragged) {
        m_speed.add(at);
        return snapToPage(ui::paging::turn(at.x() - pressed.x(), m_speed.velocity().x(), width()));
    }
    // The clear enter button takes taps only while it shows, and only where it lies.
    const bool ownButton = m_enterButton == nullptr;
    if (ownButton && m_buttonTakesTouches && m_enterType != QLatin1String("2") &&
        frameOfEnterButton().contains(at.toPoint()))
        enterApp();
}

void IntroductionView::snapToPage(int turn) {
    if (m_entering || width() <= 0) return;
    const int last = std::max(0, int(m_imageArray.size()) - 1);
    const int target = std::clamp(m_pageAtPress + turn, 0, last);
    auto* snap = new QVariantAnimation(this);
    m_snap = snap;
    snap->setDuration(250);
    snap->setStartValue(m_offset);
    snap->setEndValue(double(target * width()));
    snap->setEasingCurve(QEasingCurve::OutCubic);
    connect(snap, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setOffset(value.toDouble()); });
    snap->start(QAbstractAnimation::DeleteWhenStopped);
}

void IntroductionView::resizeEvent(QResizeEvent*) {
    m_offset = m_currentPage * width();
    update();
}
