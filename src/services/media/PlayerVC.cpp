/*
 * Plays one video on a black, landscape-only screen and asks before it goes on over cellular. The
 * container and the player in it are made by their getters on first use, and loading the screen
 * hands over the address, starts play and then checks the network. That check and the later change
 * signals share one status code and one consent flag; a cellular result pauses the player until
 * the alert's answer either resumes it or dismisses the screen. Appearing turns the window to
 * landscape, and disappearing stops the player and turns the window back.
 */
#include "services/media/PlayerVC.h"

#include "base/Bundle.h"
#include "platform/Platform.h"
#include "platform/Reachability.h"
#include "platform/Screen.h"
#include "services/media/VideoPlayerView.h"
#include "ui/Alerts.h"
#include "ui/Notch.h"

#include <QImageReader>
#include <QPainter>
#include <QResizeEvent>
#include <QSvgRenderer>
#include <QUrl>

namespace {

qint64 statusCode(platform::NetworkStatus status) {
    switch (status) {
    case platform::NetworkStatus::ViaWiFi:
        return 1;
    case platform::NetworkStatus::ViaWWAN:
        return 2;
    case platform::NetworkStatus::NotReachable:
        return 0;
    }
    return 0;
}

// Without a reachability object the status is 0, the same as not reachable, so the mobile-data
// question does not come up.
qint64 currentStatus() {
    const auto* reachability = platform::Platform::current().reachability;
    return reachability ? statusCode(reachability->status()) : 0;
}

QImage placeholderImage() {
    const QString own = Bundle::main().bundleFilePath(QStringLiteral("loading_bgView1.png"));
    if (!own.isEmpty()) return QImage(own);
    QSvgRenderer renderer(QStringLiteral(":/shell/loading_bgView1.svg"));
    QImage image(QSize(640, 360), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the drawing is rendered over
    // it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

} // namespace

PlayerVC::PlayerVC(QWidget* parent) : ui::Screen(parent) {}

PlayerVC::~PlayerVC() {
    // Closing the screen ends the sound with it.
    if (m_playerView) m_playerView->stop();
}

void PlayerVC::setVideoTitle(const QString& title) {
    m_videoTitle = title;
    if (m_playerView) m_playerView->setTitle(title);
}

int PlayerVC::supportedOrientations() const {
    return platform::MaskLandscapeLeft | platform::MaskLandscapeRight;
}

QWidget* PlayerVC::playerFatherView() {
    if (!m_playerFatherView) {
        m_playerFatherView = new QWidget(this);
        m_playerFatherView->setObjectName(QStringLiteral("playerFatherView"));
        m_playerFatherView->show();
        layOutFatherView();
    }
    return m_playerFatherView;
}

VideoPlayerView* PlayerVC::playerView() {
    if (!m_playerView) {
        m_playerView = new VideoPlayerView(playerFatherView());
        // The container was laid out while m_playerView was still null, so the player's first
        // geometry has to be set here; later sizes come through layOutFatherView.
        m_playerView->setGeometry(playerFatherView()->rect());
        m_playerView->setPlaceholderImage(placeholderImage());
        m_playerView->show();
        connect(m_playerView, &VideoPlayerView::backButtonClicked, this, [this] { dismiss(true); });
    }
    // Set on each call, so a title given before the player existed still reaches it.
    m_playerView->setTitle(m_videoTitle);
    return m_playerView;
}

void PlayerVC::viewDidLoad() {
    m_networkStatus = 0;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    playerView()->setVideoUrl(QUrl(m_videoUrl));
    // Play comes before the network check: on cellular the check pauses the player, and a play
    // after it would undo the pause.
    playerView()->play();
    internetStatus();
    if (auto* reachability = platform::Platform::current().reachability)
        connect(reachability, &platform::Reachability::changed, this,
                &PlayerVC::reachabilityChanged);
}

void PlayerVC::viewWillAppear(bool animated) {
    ui::Screen::viewWillAppear(animated);
    // The player is shown in landscape, turned right, whatever the app was in.
    if (auto* window = ui::PhoneWindow::current()) {
        // Remembered only while empty, so a second appearance cannot replace the original turn
        // with the landscape set here.
        if (!m_orientationBefore) m_orientationBefore = window->interfaceOrientation();
        if (!ui::isLandscape(window->interfaceOrientation()))
            window->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    }
}

void PlayerVC::viewWillDisappear(bool animated) {
    ui::Screen::viewWillDisappear(animated);
    if (m_playerView) m_playerView->stop();
    if (auto* window = ui::PhoneWindow::current(); window && m_orientationBefore) {
        window->setInterfaceOrientation(*m_orientationBefore);
        m_orientationBefore.reset();
    }
}

void PlayerVC::internetStatus() {
    const qint64 status = currentStatus();
    if (status == 2 && !m_playInWWAN) askAboutMobileData();
    m_networkStatus = status;
}

void PlayerVC::reachabilityChanged() {
    const qint64 status = currentStatus();
    // Only the step into cellular asks: 1 to 2 does, a repeated 2 to 2 does not.
    if (status == 2 && !m_playInWWAN && m_networkStatus != 2) askAboutMobileData();
    m_networkStatus = status;
}

void PlayerVC::askAboutMobileData() {
    playerView()->pause();
    // The alert's buttons may be pressed after this screen is gone; the guarded pointer is null by
    // then and the answer is dropped.
    QPointer<PlayerVC> self(this);
    ui::Alert alert;
    alert.title = QStringLiteral("提示");
    alert.message = QStringLiteral("您正在移动流量观看视频，是否继续？");
    alert.buttons = {
        ui::AlertButton{QStringLiteral("退出观看"), ui::AlertButton::Style::Cancel,
                        [self] {
                            if (self) self->alertViewClickedButtonAtIndex(0);
                        }},
        ui::AlertButton{QStringLiteral("继续观看"), ui::AlertButton::Style::Default,
                        [self] {
                            if (self) self->alertViewClickedButtonAtIndex(1);
                        }},
    };
    ui::showAlert(alert);
}

void PlayerVC::alertViewClickedButtonAtIndex(int index) {
    if (index == 0) {
        dismiss(true);
        return;
    }
    // Nothing in this class clears the flag again, so one consent holds for the life of the
    // screen.
    m_playInWWAN = true;
    playerView()->play();
}

void PlayerVC::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    layOutFatherView();
}

void PlayerVC::layOutFatherView() {
    if (!m_playerFatherView) return;
    // On a notched screen 800 wide the container starts at 44 and is 712 wide; below 88 the width
    // stops at 0 instead of going negative.
    const int inset = ui::deviceIsNotched() ? 44 : 0;
    m_playerFatherView->setGeometry(inset, 0, qMax(0, width() - 2 * inset), height());
    if (m_playerView) m_playerView->setGeometry(m_playerFatherView->rect());
}
