#pragma once

#include "services/scan/BarCodeViewController.h"

#include <QObject>
#include <QString>
#include <optional>

namespace commands {

class CommandHost;

/// The container's side of reading codes: it presents the camera scanner and hears its
/// result, reads QR codes from album photos and image addresses, and delivers every decoded
/// text by the result mode in the host's `controlQRCodeResult`: "0" answers the page, an
/// address is loaded, any other text is shown.
class CodeScanning : public QObject, public QRCodeDelegate {
    Q_OBJECT
public:
    /// The host's own; made on first use, it lives as long as the host.
    static CodeScanning& of(CommandHost& host);

    /// The result mode becomes the setting `qrCallbackType`.
    void getQRCallbackType();
    /// Whether the camera may be asked for; when the user has refused it, the settings'
    /// camera alert says so first.
    bool checkAuthStatus();
    /// Presents the scanner over the host's page screen, unless scanning is switched off or
    /// the camera refused.
    void jsScanQRCodeWithCallback(const std::optional<QString>& callbackName);
    void QRCodeScanFinishiResult(const QString& text,
                                 const std::optional<QString>& callbackName) override;

    /// Presents the photo picker; the QR code of the chosen photo goes to `callbackName`.
    void jsQrcodeFormImg(const std::optional<QString>& callbackName);
    /// Downloads the picture at `address` and delivers its QR code to `callbackName`.
    void qrcodeFromIMGUrl(const QString& address, const std::optional<QString>& callbackName);

    /// The page callback of the last album scan.
    std::optional<QString> qrcoderCallbackName;

    /// Delivers `text` by the current result mode: to `callback`, as an address to load, or
    /// in an alert without title whose one button says `buttonTitle`.
    void deliver(const QString& text, const std::optional<QString>& callback,
                 const QString& buttonTitle);

private:
    explicit CodeScanning(CommandHost& host);
    QWidget* hostWidget() const;

    CommandHost& m_host;
};

} // namespace commands
