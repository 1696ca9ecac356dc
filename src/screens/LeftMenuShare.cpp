// The left menu's share row: what the main page offers, on the share panel.

#include "base/Images.h"
#include "screens/LeftViewController.h"
#include "screens/PageShareProbe.h"
#include "screens/ViewController.h"
#include "ui/SharePanel.h"
#include "web/PWKWebView.h"

#include <QImage>
#include <QPointer>

namespace {

/// An application image as PNG, or JPEG at full quality when PNG gives nothing; none without
/// the image.
std::optional<QByteArray> appImageData(const QString& name) {
    const QImage image = ui::yBundleImage(name);
    if (image.isNull()) return std::nullopt;
    return images::pngData(image);
}

} // namespace

void LeftViewController::share() {
    ViewController* page = mainPage();
    PWKWebView* container = page ? page->myWebView() : nullptr;
    if (!container) return;
    QPointer<LeftViewController> self(this);
    gatherPageShareMsg(container, [self](const commands::ShareMsg& message) {
        if (self) self->jsShareMsg(message);
    });
}

void LeftViewController::jsShareMsg(const commands::ShareMsg& message) {
    if (!m_shareContainer) return;
    commands::OffPageShare offPage;
    // The menu's browser item opens the address the main page was made with, as its row does.
    QPointer<LeftViewController> self(this);
    offPage.openInBrowser = [self] {
        if (self) self->openURLWithBrowser();
    };
    // Pages may name the app's own 60-point icon, which is an image name, not a bundle file.
    if (message.imageurl == QLatin1String("AppIcon60x60"))
        offPage.image = appImageData(*message.imageurl);
    // Any other picture is read through the confined loader, so no file of the user's leaves.
    commands::jsShareMsg(*m_shareContainer, message, std::move(offPage));
}
