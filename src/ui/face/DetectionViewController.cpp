/*
 * Runs camera frames through the kit's detection until a face passes or the time is up, then
 * closes the screen. Frames come in through faceProcesss, and handleStatus sends the kit's answer
 * either to the prompts or to one of two endings. Each ending must first win endRun, so that a
 * success, a time-out and a close cannot all count. The endings may start on the frame thread, so
 * they post the flash, the alert and the result to the main thread.
 */
#include "ui/face/DetectionViewController.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

Q_DECLARE_LOGGING_CATEGORY(faceScreenLog)

namespace {

/// White at an alpha that the flash animates.
class FlashView : public QWidget {
public:
    using QWidget::QWidget;
    double alpha = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (alpha <= 0) return;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(255, 255, 255, int(alpha * 255)));
    }
};

} // namespace

QString pictureSizeForLog(const QString& base64) {
    const QImage picture = QImage::fromData(QByteArray::fromBase64(base64.toLatin1()));
    return picture.isNull() ? QStringLiteral("no picture")
                            : QStringLiteral("%1x%2").arg(picture.width()).arg(picture.height());
}

DetectionViewController::DetectionViewController(QWidget* parent)
    : FaceBaseViewController(parent) {}

void DetectionViewController::viewDidLoad() {
    FaceBaseViewController::viewDidLoad();
    // The base class has built its views by now, so the flash, made and raised after them, lies
    // over them all; mouse events pass through it to the close button below.
    auto* flash = new FlashView(this);
    flash->setObjectName(QStringLiteral("animaView"));
    flash->setAttribute(Qt::WA_TransparentForMouseEvents);
    flash->setGeometry(rect());
    flash->raise();
    m_animaView = flash;
}

void DetectionViewController::viewWillAppear(bool animated) {
    FaceBaseViewController::viewWillAppear(animated);
    if (kit()) kit()->detection().start();
}

void DetectionViewController::viewDidDisappear(bool animated) {
    FaceBaseViewController::viewDidDisappear(animated);
    if (kit()) kit()->detection().reset();
}

void DetectionViewController::onAppWillResignAction() {
    FaceBaseViewController::onAppWillResignAction();
    if (kit()) kit()->detection().reset();
}

void DetectionViewController::faceProcesss(const QImage& frame) {
    if (m_hasFinished.load()) return;
    analyse(frame);
}

void DetectionViewController::analyse(const QImage& frame) {
    if (!kit()) return;
    // The kit answers on this thread, while the camera's delivery keeps the screen alive.
    kit()->detection().analyse(frame, previewRect(), detectRect(),
                               [this, frame](const platform::FaceImages& images, int status) {
                                   handleStatus(images, status, frame);
                               });
}

void DetectionViewController::handleStatus(const platform::FaceImages& images, int status,
                                           const QImage& frame) {
    // m_hasFinished is cleared again when the app becomes active; the flag behind runEnded stays
    // set, so a late answer cannot revive a finished run.
    if (runEnded()) return;
    const FaceStep step = detectionStep(status);
    switch (step.outcome) {
    case FaceStep::Outcome::Success:
        detectionSucceeded(images, frame);
        return;
    case FaceStep::Outcome::Timeout:
        circleView()->setConditionStatusFit(false);
        detectionTimedOut();
        return;
    case FaceStep::Outcome::Prompt:
        break;
    }
    // Each part of a step is optional, and what it leaves unset keeps its present look on screen.
    if (step.prompt) warningStatus(step.style, *step.prompt);
    if (step.tick) singleActionSuccess(*step.tick);
    if (step.circle) circleView()->setConditionStatusFit(*step.circle);
}

void DetectionViewController::detectionSucceeded(const platform::FaceImages& images,
                                                 const QImage& frame) {
    if (!endRun()) return;
    m_hasFinished = true;
    stopCapture();
    warningStatus(0, QStringLiteral("非常好"));
    if (!images.bestImages.isEmpty())
        qCInfo(faceScreenLog) << "best picture" << pictureSizeForLog(images.bestImages.last());
    QPointer<DetectionViewController> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->flashThenClose();
    });
    // The result is due whether or not the screen is still there by then.
    if (const Completion done = completion()) {
        // A deep copy, so that the picture held for the next second does not share its pixels with
        // the camera's frame.
        const QImage kept = frame.copy();
        // The timer is started on the application object's thread, since a single shot needs a
        // running event loop and the frame thread may have none. It holds copies and does not
        // touch the screen.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, images, kept] {
            QTimer::singleShot(1000, QCoreApplication::instance(),
                               [done, images, kept] { done(images, kept); });
        });
    }
    singleActionSuccess(true);
    circleView()->setConditionStatusFit(true);
}

void DetectionViewController::detectionTimedOut() {
    if (!endRun()) return;
    m_hasFinished = true;
    stopCapture();
    QPointer<DetectionViewController> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self) self->closeThenAlert(QStringLiteral("remind"), QStringLiteral("超时"));
    });
}

// Alpha rises from 0 to 1 in the first half second and falls back in the next; at 250 ms it is
// 0.5, which FlashView paints as int(127.5) = 127. closeAction then finds the run already ended
// and still takes the screen away.
void DetectionViewController::flashThenClose() {
    auto* flash = static_cast<FlashView*>(m_animaView);
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(1000);
    animation->setStartValue(0.0);
    animation->setKeyValueAt(0.5, 1.0);
    animation->setEndValue(0.0);
    connect(animation, &QVariantAnimation::valueChanged, flash, [flash](const QVariant& value) {
        flash->alpha = value.toDouble();
        flash->update();
    });
    connect(animation, &QVariantAnimation::finished, this, &FaceBaseViewController::closeAction);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
