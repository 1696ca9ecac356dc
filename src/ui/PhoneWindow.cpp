/*
 * Hosts the interface in a window of fixed, phone-like size and keeps its layers in order:
 * content, status bar, overlays. One layout routine restores geometry and stacking after a
 * rotation, a resize or a change of the bar's height. A device turn is checked against what the
 * visible screen supports before the window changes size. The touch objects need the native
 * window, so they are made when it is first shown and are handed the new one when Qt replaces it.
 */
#include "ui/PhoneWindow.h"

#include "platform/Platform.h"
#include "platform/Screen.h"
#include "ui/Alerts.h"
#include "ui/GestureArbiter.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"
#include "ui/TouchInput.h"

#include <QShowEvent>
#include <QWindow>

namespace ui {

namespace {
QPointer<PhoneWindow> currentWindow;
constexpr QSize defaultPortraitSize(375, 812);
} // namespace

bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeLeft ||
           orientation == InterfaceOrientation::LandscapeRight;
}

int orientationMaskBit(InterfaceOrientation orientation) {
    switch (orientation) {
    case InterfaceOrientation::Portrait:
        return platform::MaskPortrait;
    case InterfaceOrientation::PortraitUpsideDown:
        return platform::MaskPortraitUpsideDown;
    case InterfaceOrientation::LandscapeLeft:
        return platform::MaskLandscapeLeft;
    case InterfaceOrientation::LandscapeRight:
        return platform::MaskLandscapeRight;
    }
    // A value outside the enum gets no bit, so the mask test in attemptRotationToDeviceOrientation
    // refuses it.
    return 0;
}

InterfaceOrientation interfaceOrientationFor(platform::DeviceOrientation device) {
    switch (device) {
    case platform::DeviceOrientation::Portrait:
        return InterfaceOrientation::Portrait;
    case platform::DeviceOrientation::PortraitUpsideDown:
        return InterfaceOrientation::PortraitUpsideDown;
    case platform::DeviceOrientation::LandscapeLeft:
        return InterfaceOrientation::LandscapeRight;
    case platform::DeviceOrientation::LandscapeRight:
        return InterfaceOrientation::LandscapeLeft;
    }
    return InterfaceOrientation::Portrait;
}

PhoneWindow::PhoneWindow(QWidget* parent)
    : QWidget(parent), m_content(new QWidget(this)), m_statusBar(new StatusBar(this)) {
    currentWindow = this;
    // Qt does not erase the window itself before painting; the content widget fills the area with
    // white instead.
    setAttribute(Qt::WA_NoSystemBackground);
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_content->setPalette(palette);
    connect(m_statusBar, &StatusBar::barHeightChanged, this, &PhoneWindow::layOut);
    if (auto* screen = platform::Platform::current().screen)
        connect(screen, &platform::Screen::deviceOrientationChanged, this,
                &PhoneWindow::attemptRotationToDeviceOrientation);
    setFixedSize(portraitSize());
    layOut();
}

PhoneWindow::~PhoneWindow() {
    // A window made later may have taken this place, and its entry must survive.
    if (currentWindow == this) currentWindow = nullptr;
}

PhoneWindow* PhoneWindow::current() {
    return currentWindow;
}

QSize PhoneWindow::portraitSize() const {
    const auto* screen = platform::Platform::current().screen;
    const QSize size = screen ? screen->portraitSize() : QSize();
    // Covers both a missing platform screen and one that reports no size.
    return size.isEmpty() ? defaultPortraitSize : size;
}

void PhoneWindow::setRootScreen(Screen* root) {
    // Setting the same root again must stop here, or the screen would be deleted below as the old
    // one.
    if (root == m_root) return;
    QPointer<Screen> old = m_root;
    m_root = root;
    const bool shown = isVisible();
    if (root) {
        root->setParent(m_content);
        root->setGeometry(m_content->rect());
        root->show();
        root->raise();
    }
    // In a hidden window no appearance calls are sent here; showEvent sends them when the window
    // is shown.
    if (shown) {
        if (old) old->beginAppearance(false, false);
        if (root) root->beginAppearance(true, false);
        if (old) old->endAppearance();
        if (root) root->endAppearance();
    }
    // Deleted only after its end call, and at once, so the old root must not be the caller.
    // Deleting null does nothing.
    delete old;
}

Screen* PhoneWindow::visibleScreen() const {
    // Every screen the root holds presents from the root.
    Screen* screen = m_root;
    while (screen && screen->presentedScreen())
        screen = screen->presentedScreen();
    return screen;
}

void PhoneWindow::setInterfaceOrientation(InterfaceOrientation orientation) {
    if (orientation == m_orientation) return;
    m_orientation = orientation;
    const QSize upright = portraitSize();
    // An upright 375 × 812 becomes 812 × 375 in landscape.
    setFixedSize(isLandscape(orientation) ? upright.transposed() : upright);
    m_statusBar->setLandscape(isLandscape(orientation));
    // Called directly because a turn from portrait to upside down keeps the size and so brings no
    // resize event.
    layOut();
    // Sent last, so listeners see the new size and layout.
    Q_EMIT interfaceOrientationChanged(orientation);
}

void PhoneWindow::attemptRotationToDeviceOrientation() {
    const auto* screen = platform::Platform::current().screen;
    if (!screen) return;
    const InterfaceOrientation wanted = interfaceOrientationFor(screen->deviceOrientation());
    const Screen* visible = visibleScreen();
    // With no screen to ask, a default mask applies.
    const int allowed = visible ? visible->supportedOrientations() : platform::MaskAllButUpsideDown;
    if (allowed & orientationMaskBit(wanted)) setInterfaceOrientation(wanted);
}

void PhoneWindow::addOverlay(QWidget* widget) {
    if (!widget) return;
    widget->setParent(this);
    widget->setGeometry(rect());
    m_overlays.append(widget);
    widget->show();
    widget->raise();
}

QImage PhoneWindow::grabScreen() {
    return grab().toImage();
}

void PhoneWindow::layOut() {
    m_content->setGeometry(rect());
    // Resizes each screen directly inside the content, not just the root.
    for (QObject* child : m_content->children()) {
        if (auto* screen = qobject_cast<Screen*>(child)) screen->setGeometry(m_content->rect());
    }
    m_statusBar->setGeometry(0, 0, width(), m_statusBar->barHeight());
    m_statusBar->setVisible(m_statusBar->barHeight() > 0);
    m_statusBar->raise();
    // Drops overlays deleted elsewhere, so the loop below can use each pointer without a check.
    m_overlays.removeAll(nullptr);
    for (const auto& overlay : m_overlays) {
        overlay->setGeometry(rect());
        // Raised after the status bar and in list order, so the newest overlay ends on top.
        overlay->raise();
    }
}

bool PhoneWindow::event(QEvent* event) {
    if (event->type() == QEvent::WinIdChange) followNativeWindow();
    return QWidget::event(event);
}

// Qt makes the native window anew when the first page view needs a GPU surface, or when
// someone asks for a native child; the touch filters must go with it, or the mouse stays a
// mouse under a real display.
void PhoneWindow::followNativeWindow() {
    QWindow* window = windowHandle();
    // Before the first show there are no touch objects to move. The arbiter is made together with
    // `m_touch`, so one check covers both.
    if (!window || !m_touch) return;
    m_touch->setWindow(window);
    m_arbiter->setWindow(window);
}

void PhoneWindow::cancelFinger() {
    if (m_touch) m_touch->cancelFinger();
}

void PhoneWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

std::shared_ptr<void> PhoneWindow::holdFrames() {
    // Only the first hold turns updates off; later ones just raise the count.
    if (m_frameHolds++ == 0) setUpdatesEnabled(false);
    QPointer<PhoneWindow> self(this);
    // The token points at nothing; its deleter does the work, and shared_ptr runs it when the last
    // copy goes, even for a null pointer. The guarded pointer lets a token outlive the window.
    return std::shared_ptr<void>(nullptr, [self](void*) {
        // With two holds, the first release takes the count from 2 to 1 and stops here; the second
        // reaches 0 and draws.
        if (!self || --self->m_frameHolds > 0) return;
        self->setUpdatesEnabled(true);
        // Paints immediately instead of waiting for the event loop.
        self->repaint();
    });
}

void PhoneWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window; they
    // neither create touch objects nor tell the screens anything.
    if (event->spontaneous()) return;
    // Runs once: later shows find `m_touch` set and keep the same objects.
    if (!m_touch && windowHandle()) {
        m_touch = new TouchInput(windowHandle(), this);
        m_arbiter = new GestureArbiter(windowHandle(), this);
        Q_EMIT gestureArbiterReady(m_arbiter);
    }
    if (Screen* screen = visibleScreen()) {
        // Begin and end follow each other directly because the window shows without an animation.
        screen->beginAppearance(true, false);
        screen->endAppearance();
    }
    detail::showWaitingAlerts();
}

void PhoneWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (event->spontaneous()) return;
    // Mirrors showEvent: the screen on top is told, without animation, that it has gone.
    if (Screen* screen = visibleScreen()) {
        screen->beginAppearance(false, false);
        screen->endAppearance();
    }
}

} // namespace ui
