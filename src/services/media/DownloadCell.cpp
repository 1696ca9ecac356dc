/*
 * Shows one download row and turns mouse input on its sliding strip into opening, closing,
 * selecting and re-downloading. The strip lies over two buttons that stay in place, and m_right,
 * its offset to the left, is the one value that both dragging and animation change and that layOut
 * turns into geometry. An event filter on the strip sorts each press into tap, drag or swipe and
 * ends in showRightBtn or a delegate message. The delegate is a plain pointer, so it must outlive
 * its use here or be reset.
 */
#include "services/media/DownloadCell.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVariantAnimation>
#include <cmath>

namespace {

const QColor kBorder(202, 202, 202);
const QColor kTint(107, 194, 251);
// A flick shorter than this, and longer than kSwipeDistance, is a swipe rather than a drag.
constexpr quint64 kSwipeMilliseconds = 200;
constexpr double kSwipeDistance = 30;
// Movement below this on both axes leaves a press undecided, so a slightly shaky click still
// counts as a tap.
constexpr double kSlop = 4;

QString stateText(int loadState) {
    switch (loadState) {
    case 4:
        return QStringLiteral("已完成");
    case 1:
        return QStringLiteral("下载中");
    case 2:
        return QStringLiteral("已暂停");
    case 3:
        return QStringLiteral("下载失败");
    default:
        return QStringLiteral("等待中");
    }
}

} // namespace

void CircularProgress::setProgress(double progress) {
    m_progress = progress;
    update();
}

void CircularProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 2-wide arc pen reaches 1 beyond its line, so the inset keeps the stroke inside the
    // widget.
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(kBorder, 0.5));
    painter.drawEllipse(ring);
    painter.setPen(QPen(kTint, 2, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. Starting at
    // 90 * 16 with a negative span therefore runs clockwise from the top: progress 0.25 gives
    // -1440, a quarter turn.
    painter.drawArc(ring, 90 * 16, -int(std::lround(m_progress * 360 * 16)));
}

int DownloadCell::panConstant(int constant, double dx) {
    // The offset grows leftward while dx grows rightward, hence the minus: 50 with dx -30 gives
    // 80, and 50 with dx 60 would give -10 and stops at 0.
    const double next = constant - dx;
    if (next >= kOpen) return kOpen;
    if (next <= 0) return 0;
    return int(std::lround(next));
}

DownloadCell::DownloadCell(QWidget* parent)
    : QWidget(parent)
    , m_slideView(new QWidget(this))
    , m_nameLabel(new QLabel(m_slideView))
    , m_stateLabel(new QLabel(m_slideView))
    , m_progressLabel(new QLabel(m_slideView))
    , m_fileTypeImage(new QLabel(m_slideView))
    , m_loadStateImage(new QLabel(m_slideView))
    , m_progressView(new QProgressBar(m_slideView))
    , m_progress(new CircularProgress(m_slideView))
    , m_deleteButton(new QPushButton(QStringLiteral("删除"), this))
    , m_reDownloadButton(new QPushButton(QStringLiteral("重新下载"), this)) {
    // Left to itself a QLabel guesses the format, and a file name containing tags would be
    // rendered as markup.
    for (QLabel* label : {m_nameLabel, m_stateLabel, m_progressLabel})
        label->setTextFormat(Qt::PlainText);
    m_slideView->setObjectName(QStringLiteral("slideView"));
    // A child widget paints no background by default, and the buttons underneath would show
    // through.
    m_slideView->setAutoFillBackground(true);
    QPalette palette = m_slideView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_slideView->setPalette(palette);
    m_progressView->setTextVisible(false);
    m_progressView->setRange(0, 1000);
    m_deleteButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #ff3b30; color: white; border: none; }"));
    m_reDownloadButton->setStyleSheet(
        QStringLiteral("QPushButton { background: #c7c7cc; color: white; border: none; }"));
    connect(m_deleteButton, &QPushButton::clicked, this, &DownloadCell::deletefile);
    connect(m_reDownloadButton, &QPushButton::clicked, this, &DownloadCell::reDownload);
    m_slideView->installEventFilter(this);
    // The buttons were created after the strip and so stack above it; raising the strip covers
    // them again.
    m_slideView->raise();
    layOut();
}

void DownloadCell::setDownload(const Download& record) {
    m_nameLabel->setText(record.fileName);
    m_stateLabel->setText(stateText(record.loadState));
    // Truncated, not rounded: 0.996 shows 99%, so an unfinished download does not read 100%.
    m_progressLabel->setText(QStringLiteral("%1%").arg(int(record.progress * 100)));
    m_fileTypeImage->setText(record.fileFormat.toUpper());
    m_progressView->setValue(int(record.progress * 1000));
    m_progress->setProgress(record.progress);
}

void DownloadCell::showRightBtn(bool show) {
    if (!m_delegate) return moveStrip(show ? kOpen : 0, true);
    if (show)
        m_delegate->DownloadCellShowRightBtn(this);
    else
        m_delegate->DownloadCellHiddenRightBtn(this);
    moveStrip(show ? kOpen : 0, true);
}

// Closing runs on every call, whatever the value, so the delegate gets DownloadCellHiddenRightBtn
// each time and must not call setSelected from that message.
void DownloadCell::setSelected(bool selected) {
    showRightBtn(false);
    m_selected = selected;
}

void DownloadCell::deletefile() {
    if (m_delegate) m_delegate->DownloadCellDeleteCell(this);
}

void DownloadCell::reDownload() {
    if (m_delegate) m_delegate->DownloadCellHiddenRightBtn(this);
    QPointer<DownloadCell> self(this);
    // The request goes out only when the closing move has finished.
    moveStrip(0, true, [self] {
        if (self && self->m_delegate) self->m_delegate->DownloadCellReDownloadCell(self);
    });
}

void DownloadCell::moveStrip(int constant, bool animated, std::function<void()> done) {
    // Stopping early emits no finished signal, so the done of an interrupted move is dropped and
    // two moves never fight over m_right.
    if (m_move) m_move->stop();
    if (!animated) {
        m_right = constant;
        layOut();
        if (done) done();
        return;
    }
    auto* move = new QVariantAnimation(this);
    move->setDuration(300);
    move->setStartValue(m_right);
    move->setEndValue(constant);
    move->setEasingCurve(QEasingCurve::InOutQuad);
    connect(move, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_right = value.toInt();
        layOut();
    });
    connect(move, &QVariantAnimation::finished, this, [this, constant, done = std::move(done)] {
        m_right = constant;
        layOut();
        if (done) done();
    });
    m_move = move;
    // The animation deletes itself once stopped, which clears the QPointer m_move; no one else may
    // delete it.
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

bool DownloadCell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_slideView) return QWidget::eventFilter(watched, event);
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (!mouse) return QWidget::eventFilter(watched, event);
    // Event positions are relative to the strip, which itself moves during a drag. Adding its
    // position gives steady row coordinates: 240 on a strip at -40 is 200 in the row.
    const QPointF at = mouse->position() + m_slideView->pos();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::LeftButton) return false;
        m_pressAt = m_lastAt = at;
        m_pressTime = mouse->timestamp();
        // Without the delegate's leave neither a drag nor a tap begins; a swipe still may.
        m_touch = m_delegate && !m_delegate->DownloadCellShouldShowRightBtn(this)
                      ? Touch::Refused
                      : Touch::Undecided;
        if (m_move) m_move->stop();
        return true;
    case QEvent::MouseMove: {
        if (m_touch == Touch::None) return false;
        if (m_touch == Touch::Undecided) {
            const QPointF moved = at - m_pressAt;
            // Returning here leaves m_lastAt at the press point, so the first drag step includes
            // the slop: pressed at 200, held at 197, then at 190 moves the strip by 10.
            if (std::abs(moved.x()) < kSlop && std::abs(moved.y()) < kSlop) return true;
            // A drag begins only across the row; an upward or downward one is the list's.
            m_touch = std::abs(moved.y()) > std::abs(moved.x()) ? Touch::Refused : Touch::Pan;
        }
        if (m_touch == Touch::Pan) {
            // Each step starts from the clamped offset, so overshoot is not remembered: dragged
            // past 120 and then 10 back gives 110 at once.
            m_right = panConstant(m_right, at.x() - m_lastAt.x());
            layOut();
        }
        m_lastAt = at;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (m_touch == Touch::None) return false;
        const Touch touch = m_touch;
        m_touch = Touch::None;
        const double dx = at.x() - m_pressAt.x();
        // Tested before the kind of touch, so a swipe opens the row even when the drag was refused
        // or ended short of half way. 40 left and 15 down in 150 ms qualifies; 40 left and 25 down
        // does not.
        const bool swipe = mouse->timestamp() - m_pressTime <= kSwipeMilliseconds &&
                           std::abs(dx) >= kSwipeDistance &&
                           std::abs(dx) > 2 * std::abs(at.y() - m_pressAt.y());
        // Only a leftward swipe is recognised; a quick move to the right is a drag.
        if (swipe && dx < 0) {
            showRightBtn(true);
        } else if (touch == Touch::Pan) {
            // Exactly half way closes: 60 goes back to 0, 61 goes on to 120.
            showRightBtn(opensOnRelease(m_right));
        } else if (touch == Touch::Undecided) {
            // A tap on an open row only closes it; the delegate hears of a selection only from a
            // row that is not fully open.
            if (m_right == kOpen)
                showRightBtn(false);
            else if (m_delegate)
                m_delegate->DownloadCellSelecteCell(this);
        }
        return true;
    }
    default:
        return false;
    }
}

void DownloadCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void DownloadCell::layOut() {
    const int w = width();
    const int h = height();
    m_slideView->setGeometry(-m_right, 0, w, h);
    m_reDownloadButton->setGeometry(w - kOpen, 0, kOpen / 2, h);
    m_deleteButton->setGeometry(w - kOpen / 2, 0, kOpen / 2, h);
    m_fileTypeImage->setGeometry(12, (h - 36) / 2, 36, 36);
    m_nameLabel->setGeometry(58, 8, w - 58 - 60, 20);
    m_progressView->setGeometry(58, h / 2 + 2, w - 58 - 60, 4);
    m_stateLabel->setGeometry(58, h - 22, 100, 16);
    m_progressLabel->setGeometry(w - 60 - 60, h - 22, 56, 16);
    m_progressLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_progress->setGeometry(w - 44, (h - 28) / 2, 28, 28);
    m_loadStateImage->setGeometry(w - 44, (h - 28) / 2, 28, 28);
}
