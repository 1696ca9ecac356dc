/*
 * Covers a widget with a painted box that holds a spinner, an animated picture or a short text.
 * The static calls look among the widget's direct children for a box that is not yet fading, and
 * the show calls make one when there is none. The box carries all the state: its mode picks what
 * is painted, and a single opacity value is driven by either a fade in or a fade out. Once a box
 * fades out it is passed over and deletes itself at the end, so a new request during that time
 * gets a new box.
 */
#include "ui/Hud.h"

#include "ui/Fonts.h"
#include "ui/Motion.h"

#include <QEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {

constexpr int spokes = 12;

/// The box itself. It fills the widget it covers and follows its size; everything in it is
/// painted, so it fades as one.
class HudView : public QWidget {
public:
    enum class Mode { Spinner, Animation, Text };

    // The covered widget owns the box. A new box stays transparent until showAs starts its first
    // fade-in.
    explicit HudView(QWidget* over) : QWidget(over) {
        setObjectName(QStringLiteral("hud"));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(over->rect());
        // Qt does not resize a child that is in no layout, so the box learns of the widget's new
        // size through this filter.
        over->installEventFilter(this);
        m_dismiss.setSingleShot(true);
        connect(&m_dismiss, &QTimer::timeout, this, &HudView::fadeOut);
    }

    bool isFading() const { return m_fading; }
    bool isSpinning() const { return m_spin != nullptr; }

    // Serves a new box and a reused one alike. The fade-in starts from the opacity reached so far:
    // a box caught at 0.4 is at 0.7 when t is 0.5, with no flash. `milliseconds` counts in text
    // mode alone.
    void showAs(Mode mode, const QString& text, int milliseconds) {
        m_mode = mode;
        m_text = text;
        m_fading = false;
        // Two running fades would both write m_opacity. A move stopped before its last step does
        // not run its end callback.
        if (m_fade) m_fade->stop();
        // Set on each call, because a reused box may come from a mode that treats taps the other
        // way.
        setAttribute(Qt::WA_TransparentForMouseEvents, mode == Mode::Text);
        // The time includes the 150 ms of the fade-in. The other modes stop the timer, or a
        // spinner that replaces a text would fade out when the text's time is up.
        if (mode == Mode::Text)
            m_dismiss.start(milliseconds);
        else
            m_dismiss.stop();
        show();
        raise();
        // A box that is already visible gets no show event from show(), so a change of mode has to
        // be synced here.
        syncSpinner();
        syncMovie();
        const qreal from = m_opacity;
        m_fade = motion::run(this, 150, QEasingCurve::OutQuad, [this, from](qreal t) {
            m_opacity = motion::mix(from, 1.0, t);
            update();
        });
        update();
    }

    // A movie of the same file is kept, so a repeated call does not restart the picture. A new
    // movie is only loaded here; syncMovie starts it.
    void setAnimation(const QString& file) {
        if (m_movie && m_movie->fileName() == file) return;
        delete m_movie;
        m_movie = new QMovie(file, QByteArray(), this);
        connect(m_movie, &QMovie::frameChanged, this, [this] { update(); });
        // A null m_movie means no picture to the painting and to syncMovie, and a later call with
        // the same name tries the file again.
        if (!m_movie->isValid()) {
            delete m_movie;
            m_movie = nullptr;
        }
    }

    // Mode, timer and opacity stay as they are. The box is measured on each paint, so it takes the
    // new text's size.
    void setText(const QString& text) {
        m_text = text;
        update();
    }

    void fadeOut() {
        if (m_fading) return;
        // From here on current() skips this box, and a second fadeOut does nothing.
        m_fading = true;
        m_dismiss.stop();
        if (m_fade) m_fade->stop();
        const qreal from = m_opacity;
        // Scales down from the present opacity: from 0.6, t = 0.5 gives 0.3. The box goes by
        // deleteLater because the end callback runs inside a signal of an animation the box owns.
        m_fade = motion::run(
            this, motion::fadeMs, QEasingCurve::InQuad,
            [this, from](qreal t) {
                m_opacity = from * (1 - t);
                update();
            },
            [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget already has its new size when this event arrives. Returning false below lets
        // it handle the event itself.
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    // The box also appears and vanishes with the widget it covers, so both animations are matched
    // to visibility here and in hideEvent.
    void showEvent(QShowEvent*) override {
        syncSpinner();
        syncMovie();
    }
    void hideEvent(QHideEvent*) override {
        syncSpinner();
        syncMovie();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_opacity);
        if (m_mode == Mode::Spinner)
            paintSpinner(p);
        else if (m_mode == Mode::Animation)
            paintAnimation(p);
        else
            paintText(p);
    }

private:
    // The spinner turns only while the box is on screen and not fading.
    void syncSpinner() {
        const bool wanted = m_mode == Mode::Spinner && isVisible() && !m_fading;
        if (wanted && !m_spin) {
            // Counts from 0 to 12 in a second, about 83 ms a spoke. It loops without end, so it
            // has to be stopped here; isSpinning reports whether it exists.
            m_spin = new QVariantAnimation(this);
            m_spin->setStartValue(0);
            m_spin->setEndValue(spokes);
            m_spin->setDuration(1000);
            m_spin->setLoopCount(-1);
            connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
                // The end value 12 wraps to phase 0, where the next round starts, and an unchanged
                // phase causes no repaint.
                const int phase = v.toInt() % spokes;
                if (phase != m_phase) {
                    m_phase = phase;
                    update();
                }
            });
            m_spin->start();
        } else if (!wanted && m_spin) {
            m_spin->stop();
            delete m_spin;
            m_spin = nullptr;
        }
    }

    // The picture plays while the box shows, fading out included.
    void syncMovie() {
        if (!m_movie) return;
        const bool wanted = m_mode == Mode::Animation && isVisible();
        if (wanted && m_movie->state() != QMovie::Running)
            m_movie->start();
        else if (!wanted && m_movie->state() == QMovie::Running)
            m_movie->stop();
    }

    QFont font(int pixels) const {
        QFont f(QStringLiteral("Noto Sans CJK SC"));
        f.setPixelSize(pixels);
        return f;
    }

    void paintSpinner(QPainter& p) {
        const QFont textFont = font(14);
        const QFontMetrics metrics(textFont);
        QRect textBox;
        if (!m_text.isEmpty())
            textBox = metrics.boundingRect(QRect(0, 0, qMin(width() - 80, 200), 1000),
                                           Qt::AlignHCenter | Qt::TextWordWrap, m_text);
        const int side = qMax(100, textBox.width() + 32);
        // From the top: 28 margin, 40 for the ring, 14 gap, the text, 18 margin. A text 120 wide
        // and 20 high gives a box of 152 by 120.
        const int boxHeight = m_text.isEmpty() ? 100 : 28 + 40 + 14 + textBox.height() + 18;
        const QRectF box((width() - side) / 2.0, (height() - boxHeight) / 2.0, side, boxHeight);
        QPainterPath outline;
        outline.addRoundedRect(box, 12, 12);
        p.fillPath(outline, QColor(20, 20, 22, 220));

        const QPointF centre(box.center().x(),
                             m_text.isEmpty() ? box.center().y() : box.top() + 28 + 20);
        for (int i = 0; i < spokes; ++i) {
            // The spoke at the phase is brightest; the ones behind it fade.
            const int age = (m_phase - i + spokes) % spokes;
            QColor colour(Qt::white);
            // At phase 2, spoke 2 has age 0 and alpha 1, spoke 1 has age 1 and about 0.93, and
            // spoke 3 wraps to age 11 and 0.2. Adding `spokes` keeps the remainder from going
            // negative.
            colour.setAlphaF(1.0 - 0.8 * age / double(spokes - 1));
            p.save();
            p.translate(centre);
            p.rotate(i * 360.0 / spokes);
            p.setPen(QPen(colour, 3.2, Qt::SolidLine, Qt::RoundCap));
            // Drawn upward and turned 30 degrees a spoke. The round cap ends 19.6 from the centre,
            // within the ring's 40.
            p.drawLine(QPointF(0, -10), QPointF(0, -18));
            p.restore();
        }
        if (!m_text.isEmpty()) {
            p.setPen(Qt::white);
            p.setFont(textFont);
            const QRectF area(box.left() + 16, centre.y() + 20 + 14, box.width() - 32,
                              textBox.height());
            p.drawText(area, Qt::AlignHCenter | Qt::TextWordWrap, m_text);
        }
    }

    // A white box 8 points wider than its content, margins of 20: the picture, 48 points
    // square and filled by its image, over the label in bold black.
    void paintAnimation(QPainter& p) {
        constexpr int margin = 20, side = 48, gap = 8, extraWidth = 8;
        const QFont textFont = ui::bold(font(16));
        const QFontMetrics metrics(textFont);
        const QRect measured =
            m_text.isEmpty() ? QRect()
                             : metrics.boundingRect(QRect(0, 0, qMax(60, width() - 96), 2000),
                                                    Qt::AlignHCenter | Qt::TextWordWrap, m_text);
        // A label 100 wide and 20 high gives a box of 148 by 116; without a label it is 96 by 88.
        const int content = qMax(side, measured.width());
        const QSizeF size(content + 2 * margin + extraWidth,
                          margin + side + (m_text.isEmpty() ? 0 : gap + measured.height()) +
                              margin);
        const QRectF box(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                         size);
        QPainterPath outline;
        outline.addRoundedRect(box, 5, 5);
        p.fillPath(outline, Qt::white);
        const QRectF picture(box.center().x() - side / 2.0, box.top() + margin, side, side);
        if (m_movie) {
            const QPixmap frame = m_movie->currentPixmap();
            if (!frame.isNull()) {
                p.save();
                // The frame is scaled to cover the square: 200 by 100 becomes 96 by 48, and 24 is
                // cut off on either side. The restore below lifts the clip, which would otherwise
                // cut away the label too.
                p.setClipRect(picture);
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                const QSizeF filled =
                    QSizeF(frame.size()).scaled(picture.size(), Qt::KeepAspectRatioByExpanding);
                p.drawPixmap(
                    QRectF(picture.center() - QPointF(filled.width() / 2, filled.height() / 2),
                           filled),
                    frame, QRectF(frame.rect()));
                p.restore();
            }
        }
        if (!m_text.isEmpty()) {
            p.setPen(Qt::black);
            p.setFont(textFont);
            p.drawText(QRectF(box.left(), picture.bottom() + gap, box.width(), measured.height()),
                       Qt::AlignHCenter | Qt::TextWordWrap, m_text);
        }
    }

    void paintText(QPainter& p) {
        const QFont textFont = font(15);
        p.setFont(textFont);
        const QRect measured = QFontMetrics(textFont).boundingRect(
            QRect(0, 0, qMax(60, width() - 96), 2000), Qt::AlignCenter | Qt::TextWordWrap, m_text);
        // The margins added here, 16 at the sides and 12 above and below, are taken off again for
        // drawing: a text of 100 by 20 makes a box of 132 by 44.
        const QSizeF size(measured.width() + 32, measured.height() + 24);
        const QRectF box(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2),
                         size);
        QPainterPath outline;
        outline.addRoundedRect(box, 10, 10);
        p.fillPath(outline, QColor(20, 20, 22, 215));
        p.setPen(Qt::white);
        p.drawText(box.adjusted(16, 12, -16, -12), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }

    Mode m_mode = Mode::Spinner;
    QString m_text;
    qreal m_opacity = 0;
    bool m_fading = false;
    int m_phase = 0;
    QVariantAnimation* m_spin = nullptr;
    QMovie* m_movie = nullptr;
    // The animation deletes itself when it stops, and the QPointer then turns null.
    QPointer<QVariantAnimation> m_fade;
    QTimer m_dismiss;
};

HudView* current(QWidget* over) {
    if (!over) return nullptr;
    // HudView has no meta-object of its own: find it by name, never by a cast that any widget
    // would pass.
    for (QWidget* child :
         over->findChildren<QWidget*>(QStringLiteral("hud"), Qt::FindDirectChildrenOnly)) {
        // The cast rests on the name alone, so no other direct child of a covered widget may be
        // named "hud".
        auto* view = static_cast<HudView*>(child);
        if (!view->isFading()) return view;
    }
    return nullptr;
}

HudView* viewFor(QWidget* over) {
    if (HudView* view = current(over)) return view;
    return new HudView(over);
}

} // namespace

void Hud::showSpinner(QWidget* over, const QString& text) {
    if (over) viewFor(over)->showAs(HudView::Mode::Spinner, text, 0);
}

void Hud::showAnimation(QWidget* over, const QString& animation, const QString& text) {
    if (!over) return;
    HudView* view = viewFor(over);
    // Comes before showAs, whose sync starts the movie; in the other order a changed movie would
    // stand still.
    view->setAnimation(animation);
    view->showAs(HudView::Mode::Animation, text, 0);
}

void Hud::setText(QWidget* over, const QString& text) {
    if (HudView* view = current(over)) view->setText(text);
}

void Hud::showText(QWidget* over, const QString& text, int milliseconds) {
    // A negative time counts as 0: the fade-out then begins as soon as the event loop runs the
    // timer.
    if (over) viewFor(over)->showAs(HudView::Mode::Text, text, qMax(0, milliseconds));
}

// shown() gives null at once, though the box stays a child of the widget until its fade ends.
void Hud::hide(QWidget* over) {
    if (HudView* view = current(over)) view->fadeOut();
}

QWidget* Hud::shown(QWidget* over) {
    return current(over);
}

bool Hud::isSpinning(QWidget* over) {
    HudView* view = current(over);
    return view && view->isSpinning();
}

} // namespace ui
