/*
 * Gets text out of QR codes and brings it to the page or the user. The text comes from the camera
 * scanner through its delegate call, from a picked photo or from a downloaded picture, and all
 * three end in deliver, which acts by the mode in the host's CommandState. Pictures are decoded on
 * the global thread pool, and the result is queued back to the main thread before it is used. A
 * result that arrives after this object has gone is dropped.
 */
#include "web/commands/CodeScanning.h"

#include "base/Settings.h"
#include "platform/Camera.h"
#include "platform/Platform.h"
#include "platform/WebView.h"
#include "services/media/ConfinedImageLoader.h"
#include "services/scan/CodeReader.h"
#include "services/scan/ImagePickerController.h"
#include "ui/Alerts.h"
#include "ui/Hud.h"
#include "ui/Screen.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandState.h"
#include "web/commands/CommandTable.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <QWidget>

Q_LOGGING_CATEGORY(lcCodes, "appshell.web.scan")

namespace commands {

namespace {

/// Reads the QR code of a picture on the thread pool; `done` gets the text (empty for none)
/// on the main thread while `context` lives.
void readQRCodeLater(QImage image, QObject* context,
                     const std::function<void(const QString&)>& done) {
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([image = std::move(image), guard, done] {
        // A picture without a readable code gives empty text, so `done` is called in that case
        // too.
        const QString text = scan::readQRCode(image).value_or(QString());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, text] {
                // Tested here and not in the worker, because the context may go while the picture
                // is read or the call waits in the queue.
                if (guard) done(text);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

// The host's lifetime object becomes the Qt parent and deletes this one with it. The object name
// is what `of` searches for, so the two texts must stay the same.
CodeScanning::CodeScanning(CommandHost& host) : QObject(host.lifetime()), m_host(host) {
    setObjectName(QStringLiteral("codeScanning"));
}

CodeScanning& CodeScanning::of(CommandHost& host) {
    QObject* owner = host.lifetime();
    // Limited to direct children, so one that belongs to an object further down is not taken for
    // this host's own.
    auto* own =
        owner->findChild<CodeScanning*>(QStringLiteral("codeScanning"), Qt::FindDirectChildrenOnly);
    return own ? *own : *new CodeScanning(host);
}

// Null when the lifetime object is not a widget, so callers test it before showing a HUD.
QWidget* CodeScanning::hostWidget() const {
    return qobject_cast<QWidget*>(m_host.lifetime());
}

void CodeScanning::getQRCallbackType() {
    m_host.commandState().controlQRCodeResult = settings::text(QStringLiteral("qrCallbackType"));
}

bool CodeScanning::checkAuthStatus() {
    const platform::Camera* camera = platform::Platform::current().camera;
    // A platform without a camera counts as undecided, which passes the test below.
    const platform::CameraAuthorization status =
        camera ? camera->authorizationStatus() : platform::CameraAuthorization::NotDetermined;
    if (status != platform::CameraAuthorization::Restricted &&
        status != platform::CameraAuthorization::Denied)
        return true;
    ui::showAlert(ui::Alert{settings::text(QStringLiteral("cameraappname")),
                            settings::text(QStringLiteral("cameramessage")),
                            {{settings::text(QStringLiteral("cameramessageyeah")),
                              ui::AlertButton::Style::Default,
                              {}}}});
    return false;
}

void CodeScanning::jsScanQRCodeWithCallback(const std::optional<QString>& callbackName) {
    if (!passesSwitchOf(u"qrcoder")) return;
    if (!checkAuthStatus()) return;
    ui::Screen* over = m_host.hostScreen();
    if (!over) {
        qCWarning(lcCodes, "no page screen to show the scanner over");
        return;
    }
    // Made only after switch, permission and screen have been checked, so the early returns leave
    // no scanner behind.
    auto* scanner = new BarCodeViewController;
    scanner->setDelegate(this);
    scanner->callBackName = callbackName;
    over->present(scanner, true);
}

void CodeScanning::QRCodeScanFinishiResult(const QString& text,
                                           const std::optional<QString>& callbackName) {
    // A setting that is empty or only blanks falls back to the built-in button title, and a page
    // that named no callback gets "qrcodeCallback".
    const QString button = settings::text(QStringLiteral("qrcode_sure_ios")).trimmed();
    deliver(text, callbackName.value_or(QStringLiteral("qrcodeCallback")),
            button.isEmpty() ? QStringLiteral("确定") : button);
}

void CodeScanning::deliver(const QString& text, const std::optional<QString>& callback,
                           const QString& buttonTitle) {
    // A reference, so the default "1" is written back into the host's state and holds for later
    // results.
    QString& mode = m_host.commandState().controlQRCodeResult;
    if (mode.isEmpty()) mode = QStringLiteral("1");
    // This mode answers with whatever was read, empty text included, and neither loads nor shows
    // anything.
    if (mode == QLatin1String("0")) {
        m_host.answer(callback, text);
        return;
    }
    if (text.startsWith(QLatin1String("http"))) {
        // Only a web address is loaded: "httpx:" or the like is shown as the text it is.
        const QUrl address(text.trimmed());
        const QString scheme = address.scheme().toLower();
        if (address.isValid() &&
            (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            // The return does not depend on the view: without one, the address is neither loaded
            // nor shown.
            if (platform::WebView* view = m_host.currentWebView()) view->load(address);
            return;
        }
    }
    ui::showAlert(ui::Alert{{}, text, {{buttonTitle, ui::AlertButton::Style::Default, {}}}});
}

void CodeScanning::jsQrcodeFormImg(const std::optional<QString>& callbackName) {
    // Kept in a member because the photo is chosen later; the name is read when the result is
    // delivered, so the latest request decides.
    qrcoderCallbackName = callbackName;
    ui::Screen* over = m_host.hostScreen();
    if (!over) {
        qCWarning(lcCodes, "no page screen to show the photo picker over");
        return;
    }
    auto* picker = new ImagePickerController;
    // The picker may be gone by the time a signal is handled, so each handler tests the pointer
    // before dismissing it.
    QPointer<ImagePickerController> shown(picker);
    connect(picker, &ImagePickerController::picked, this, [this, shown](const QImage& image) {
        if (shown) shown->dismiss(true);
        readQRCodeLater(image, this, [this](const QString& text) {
            deliver(text, qrcoderCallbackName, QStringLiteral("确定"));
        });
    });
    connect(picker, &ImagePickerController::cancelled, this, [shown] {
        if (shown) shown->dismiss(true);
    });
    over->present(picker, true);
}

void CodeScanning::qrcodeFromIMGUrl(const QString& address,
                                    const std::optional<QString>& callbackName) {
    QPointer<QWidget> over(hostWidget());
    if (over) ui::Hud::showSpinner(over);
    media::loadConfinedImage(
        address, this, [this, over, callbackName](std::optional<QByteArray> bytes) {
            // Hidden before the outcome is looked at, so the spinner also ends when the download
            // failed.
            if (over) ui::Hud::hide(over);
            const auto answer = [this, callbackName](const QString& text) {
                deliver(text, callbackName, QStringLiteral("确定"));
            };
            // A failed download is delivered as empty text, just like a picture without a code.
            if (!bytes) return answer(QString());
            // `answer` holds a bare `this`, so it may run only after this pointer has been tested
            // on the main thread.
            QPointer<CodeScanning> self(this);
            QThreadPool::globalInstance()->start([self, answer, bytes = std::move(*bytes)] {
                const QString text = scan::readQRCode(QImage::fromData(bytes)).value_or(QString());
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, answer, text] {
                        if (self) answer(text);
                    },
                    Qt::QueuedConnection);
            });
        });
}

} // namespace commands
