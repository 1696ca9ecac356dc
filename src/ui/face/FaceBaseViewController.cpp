/*
 * Builds the face capture screen, runs the camera while it shows, and hands the frames to a
 * subclass. viewDidLoad must come first, since it makes the capture device and the views that
 * later calls use. Each frame goes two ways: to the picture on the screen's thread, and to
 * faceProcesss on the thread that delivered it. m_hasFinished holds frames back and can be cleared
 * again, while the flag behind endRun stays set. Prompts are posted to the screen's thread through
 * a QPointer, so one that arrives after the screen has gone does nothing.
 */
#include "ui/face/FaceBaseViewController.h"

#include "base/Notifications.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "ui/Alerts.h"
#include "ui/Fonts.h"
#include "ui/face/ImageUtils.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>

Q_LOGGING_CATEGORY(faceScreenLog, "appshell.ui.face")

namespace {

QSizeF screenSize(const QWidget* fallback) {
    if (const platform::Screen* screen = platform::Platform::current().screen)
        return screen->portraitSize();
    return fallback->size();
}

QLabel* centredLabel(QWidget* parent, const QString& name, int pixels, bool bold, QColor colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(pixels);
    label->setFont(bold ? ui::bold(font) : font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

FaceBaseViewController::FaceBaseViewController(QWidget* parent) : ui::Screen(parent) {
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

int FaceBaseViewController::supportedOrientations() const {
    return platform::MaskPortrait;
}

FaceBaseViewController::~FaceBaseViewController() {
    // A frame on its way finishes before the screen goes; none comes after.
    if (m_videoCapture) {
        m_videoCapture->setRunningStatus(false);
        m_videoCapture->setDelegate(nullptr);
        m_videoCapture->stopSession();
    }
}

platform::FaceKit* FaceBaseViewController::kit() {
    return platform::Platform::current().faceKit;
}

platform::FaceSettings FaceBaseViewController::defaultFaceSettings() {
    platform::FaceSettings settings;
    settings.minFaceSize = 200;
    settings.cropFaceWidth = 400.0;
    settings.occlusionThreshold = 0.5;
    settings.illuminationThreshold = 40;
    settings.blurThreshold = 0.7;
    settings.pitchLimit = 10;
    settings.yawLimit = 10;
    settings.rollLimit = 10;
    settings.qualityCheck = true;
    settings.conditionTimeout = 10.0;
    settings.notFaceThreshold = 0.6;
    settings.maxCropImages = 1;
    return settings;
}

void FaceBaseViewController::viewDidLoad() {
    const QSizeF size = screenSize(this);
    const double W = size.width(), H = size.height();
    resize(size.toSize());

    m_videoCapture = new VideoCaptureDevice(this);
    m_videoCapture->setDelegate(this);
    // On a 375 x 667 screen this is (37.5, 66.7, 300, 533.6), a margin of a tenth on each side.
    m_detectRect = QRectF(0.1 * W, 0.1 * H, 0.8 * W, 0.8 * H);

    m_displayImageView = new PictureView(this);
    m_displayImageView->setObjectName(QStringLiteral("displayImageView"));
    const QImage cover = ImageUtils::getImageResourceForName(QStringLiteral("facecover"));
    // The cover's round window, as it lies on a screen that the cover fills.
    const QRectF R = ImageUtils::convertRectFrom(QRectF(125, 334, 500, 500),
                                                 cover.deviceIndependentSize(), QRectF(0, 0, W, H));
    m_circleRect = R;
    // The circle takes up 0.8 of the preview's width and height. A circle 250 wide gives a preview
    // 312.5 wide, which sticks out 31.25 on the left and on the right; the extra 60 moves it up.
    m_previewRect = QRectF(R.x() - R.width() / 8, R.y() - R.height() / 8 - 60, R.width() / 0.8,
                           R.height() / 0.8);
    // v is the circle's share of the screen width. With W = 375, H = 667 and a circle 250 wide it
    // is 2/3, and the target is (62.5, 111.2, 250, 444.7): the screen's shape, shrunk about its
    // centre. A width of 0 gets 1 instead of a division by zero.
    const double v = W > 0 ? R.width() / W : 1;
    m_displayImageView->setGeometry(0, 0, int(W), int(H));
    m_displayImageView->setTargetRect(QRectF((1 - v) * W / 2, (1 - v) * H / 2, v * W, v * H));

    m_waterView = new AIPWaterView(this);
    m_waterView->setObjectName(QStringLiteral("waterView"));
    m_waterView->setGeometry(QRectF(R.x(), R.y() + R.height() - 60, R.width(), 60).toRect());

    m_circleView = new CircleView(this);
    m_circleView->setGeometry(0, 0, int(W), int(H));
    m_circleView->setCircleRect(R);

    // Sibling widgets stack in the order they are made, so the cover lies over the picture, the
    // waves and the circle, while the tick, the button and the texts made after it stay on top.
    m_cover = new PictureView(this);
    m_cover->setObjectName(QStringLiteral("coverView"));
    m_cover->setGeometry(0, 0, int(W), int(H));
    m_cover->setImage(cover);

    m_successImage = new QLabel(this);
    m_successImage->setObjectName(QStringLiteral("successImage"));
    m_successImage->setScaledContents(true);
    m_successImage->setPixmap(
        QPixmap::fromImage(ImageUtils::getImageResourceForName(QStringLiteral("success"))));
    // Half of 57 is 28.5, which centres the tick on the topmost point of the circle.
    m_successImage->setGeometry(QRectF(R.center().x() - 28.5, R.top() - 28.5, 57, 57).toRect());
    m_successImage->hide();

    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setIcon(
        QPixmap::fromImage(ImageUtils::getImageResourceForName(QStringLiteral("close"))));
    close->setIconSize(QSize(30, 30));
    close->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    close->setGeometry(20, 30, 30, 30);
    connect(close, &QPushButton::clicked, this, &FaceBaseViewController::closeAction);

    m_remindLabel =
        centredLabel(this, QStringLiteral("remindLabel"), 22, true, QColor(kFaceOrange));
    m_remindLabel->setGeometry(QRectF(0, R.y() - 70, W, 30).toRect());

    // Shares the band above the circle with m_remindLabel, so warningStatus shows one and hides
    // the other.
    m_remindView = new RemindView(this);
    m_remindView->setObjectName(QStringLiteral("remindView"));
    m_remindView->setGeometry(QRectF((W - 200) / 2, R.y() - 70, 200, 45).toRect());
    m_remindView->hide();

    m_remindDetailLabel =
        centredLabel(this, QStringLiteral("remindDetailLabel"), 20, false, Qt::red);
    m_remindDetailLabel->setGeometry(QRectF(0, R.bottom() + 20, W, 30).toRect());
    m_remindDetailLabel->setText(QStringLiteral("建议略微抬头"));

    NotificationCenter& hub = NotificationCenter::instance();
    // The slots are virtual, so a subclass's override is what runs, though the base method is
    // named here.
    connect(&hub, &NotificationCenter::applicationWillResignActive, this,
            &FaceBaseViewController::onAppWillResignAction);
    connect(&hub, &NotificationCenter::applicationDidBecomeActive, this,
            &FaceBaseViewController::onAppBecomeActive);

    if (platform::FaceKit* faceKit = kit()) faceKit->setSettings(defaultFaceSettings());
}

void FaceBaseViewController::viewWillAppear(bool animated) {
    ui::Screen::viewWillAppear(animated);
    m_hasFinished = false;
    // A screen that comes back takes the frames again.
    m_videoCapture->setDelegate(this);
    m_videoCapture->setRunningStatus(true);
    m_videoCapture->startSession();
    if (platform::Screen* screen = platform::Platform::current().screen) {
        // Saved before the screen goes to full brightness; viewDidDisappear puts it back.
        m_brightness = screen->brightness();
        screen->setBrightness(1.0);
    }
}

void FaceBaseViewController::viewDidDisappear(bool animated) {
    ui::Screen::viewDidDisappear(animated);
    m_hasFinished = true;
    stopCapture();
    m_videoCapture->setRunningStatus(false);
    if (platform::Screen* screen = platform::Platform::current().screen)
        screen->setBrightness(m_brightness);
}

void FaceBaseViewController::startCapture() {
    m_videoCapture->startSession();
    m_videoCapture->setDelegate(this);
}

void FaceBaseViewController::stopCapture() {
    m_videoCapture->stopSession();
    m_videoCapture->setDelegate(nullptr);
}

void FaceBaseViewController::closeAction() {
    // The result is ignored: the button, or the end of a flash, must close the screen even when
    // the run is already over. The camera session itself is stopped in viewDidDisappear.
    endRun();
    m_hasFinished = true;
    m_videoCapture->setRunningStatus(false);
    dismiss(true);
}

void FaceBaseViewController::onAppWillResignAction() {
    // A pause, not an end: the run stays open, and frames pass again once onAppBecomeActive clears
    // the flag.
    m_hasFinished = true;
}

void FaceBaseViewController::onAppBecomeActive() {
    m_hasFinished = false;
}

void FaceBaseViewController::captureOutputSampleBuffer(const QImage& frame) {
    if (m_hasFinished.load()) return;
    QPointer<FaceBaseViewController> self(this);
    // Widgets belong to the screen's thread, so the picture is posted there. The analysis below
    // runs right here, and a slow one holds up the thread that delivers the frames.
    QMetaObject::invokeMethod(this, [self, frame] {
        if (self) self->m_displayImageView->setImage(frame);
    });
    faceProcesss(frame);
}

void FaceBaseViewController::captureError() {
    const platform::Camera* camera = VideoCaptureDevice::camera();
    // With no camera at all, refused is false and the general message is shown.
    const bool refused =
        camera && (camera->authorizationStatus() == platform::CameraAuthorization::Restricted ||
                   camera->authorizationStatus() == platform::CameraAuthorization::Denied);
    const QString message = refused ? QStringLiteral("相机权限受限,请在设置中启用")
                                    : QStringLiteral("出现未知错误，请检查相机设置");
    // Ends the run at once, so that a detection answer still on its way cannot report a success
    // next to the alert.
    endRun();
    m_hasFinished = true;
    // Not inside the appearance call that started the camera: the screen first settles.
    QPointer<FaceBaseViewController> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, message] {
            if (self) self->closeThenAlert(QString(), message);
        },
        Qt::QueuedConnection);
}

void FaceBaseViewController::closeThenAlert(const QString& title, const QString& message) {
    // The callback holds the two texts and not the screen, which may be gone by the time the alert
    // shows.
    dismiss(true, [title, message] {
        ui::showAlert(
            {title, message, {{QStringLiteral("知道啦"), ui::AlertButton::Style::Cancel, [] {
                                   qCInfo(faceScreenLog) << "知道啦";
                               }}}});
    });
}

void FaceBaseViewController::warningStatus(int style, const QString& warning) {
    QPointer<FaceBaseViewController> self(this);
    QMetaObject::invokeMethod(this, [self, style, warning] {
        if (!self || !self->m_remindLabel) return;
        // Each style sets all three widgets, since the one before may have left others showing.
        // After style 1, for instance, style 0 hides the box and the detail line and puts the
        // warning above the circle.
        switch (style) {
        case 1:
            self->m_remindLabel->hide();
            self->m_remindView->show();
            self->m_remindDetailLabel->show();
            self->m_remindDetailLabel->setText(warning);
            break;
        case 2:
            self->m_remindLabel->show();
            self->m_remindLabel->setText(QStringLiteral("脸部有遮挡"));
            self->m_remindView->hide();
            self->m_remindDetailLabel->show();
            self->m_remindDetailLabel->setText(warning);
            break;
        default:
            self->m_remindLabel->show();
            self->m_remindLabel->setText(warning);
            self->m_remindView->hide();
            self->m_remindDetailLabel->hide();
            break;
        }
    });
}

void FaceBaseViewController::singleActionSuccess(bool success) {
    QPointer<FaceBaseViewController> self(this);
    // From the screen's own thread this acts at once; from another it waits for the event loop, so
    // the tick may not have changed yet when the call returns.
    QMetaObject::invokeMethod(this, [self, success] {
        if (self && self->m_successImage) self->m_successImage->setVisible(success);
    });
}

void FaceBaseViewController::startAnimation() {
    QPointer<FaceBaseViewController> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (!self || !self->m_waterView) return;
        self->m_waterView->show();
        self->m_waterView->startAnimation();
    });
}

void FaceBaseViewController::stopAnimation() {
    QPointer<FaceBaseViewController> self(this);
    // A start and a stop posted from the same thread run in the order they were called, so the
    // later one decides whether the waves show.
    QMetaObject::invokeMethod(this, [self] {
        if (!self || !self->m_waterView) return;
        self->m_waterView->hide();
        self->m_waterView->stopAnimation();
    });
}
