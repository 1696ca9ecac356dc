#pragma once

#include "services/scan/CodeReader.h"
#include "ui/Screen.h"
#include "ui/StatusBar.h"

#include <QPointer>
#include <QRectF>
#include <optional>

class CodeScanner;
class QLabel;
class QPushButton;
class QTimer;

/// Receives the text the code scanner read, with the page callback it was given.
class QRCodeDelegate {
public:
    virtual ~QRCodeDelegate() = default;
    virtual void QRCodeScanFinishiResult(const QString& text,
                                         const std::optional<QString>& callbackName) = 0;
};

/// The code scanner: a full-screen modal screen that reads one code with the back camera (QR,
/// EAN-13, EAN-8, Code 128) inside its scan window, or one QR code from an album photo, hands
/// the text to its delegate and closes. It never shows a result itself.
class BarCodeViewController : public ui::Screen {
    Q_OBJECT
public:
    explicit BarCodeViewController(QWidget* parent = nullptr);
    ~BarCodeViewController() override;

    /// Held weakly when it is a QObject: a delegate that has gone hears nothing.
    void setDelegate(QRCodeDelegate* delegate);
    QRCodeDelegate* delegate() const;
    /// Handed back unchanged with the result; none from the left menu.
    std::optional<QString> callBackName;

    /// The scan window on the screen.
    QRectF interestRect() const;
    /// Reshape the scan window to a square or a flat strip; the camera keeps reading the
    /// window of the first layout.
    void qrcodeAction();
    void barCodeAction();

    /// The text of the first QR code in the picture; none when it has none.
    static std::optional<QString> QRCodeWithImg(const QImage& image);
    /// The first code of any format in the picture.
    static std::optional<scan::ScannedCode> scanQRCodeImage(const QImage& image);

    int supportedOrientations() const override;

    // The screen's pieces, null until the view has loaded.
    QPushButton* backButton() const { return m_back; }
    QPushButton* albumButton() const { return m_album; }
    QPushButton* torchButton() const { return m_torch; }
    QWidget* scanLine() const { return m_line; }
    /// Which of the two torch images shows: "switchOn.png" or "switchOff.png".
    QString torchImage() const { return m_torchImage; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOutStrips();
    void moveLine();
    void toggleTorch();
    void showTorchImage(const QString& name);
    void openAlbum();
    void pickedImage(const QImage& image);
    void cameraResult(const QString& text);
    void tellDelegate(const QString& text);
    /// Takes the scanner (and whatever it shows over itself) away; `done` runs once it has
    /// gone, where the scan line stops too.
    void close(std::function<void()> done = {});

    // The layout, in points; `screenHeight` is the longer side.
    float screenHeight = 0;
    float screenWidth = 0;
    float interestWidth = 0;
    float interestHeight = 0;
    float lineWidth = 0;
    float lineHeight = 0;
    float leftBgViewWidth = 0;
    float topBgViewHeight = 0;
    int num = 0;
    bool upOrdown = false;

    QRCodeDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;

    QWidget* leftBgView = nullptr;
    QWidget* rightBgView = nullptr;
    QWidget* topBgView = nullptr;
    QWidget* bottomBgView = nullptr;
    QLabel* imageView = nullptr;
    QWidget* m_line = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_album = nullptr;
    QPushButton* m_torch = nullptr;
    QString m_torchImage;
    QTimer* timer = nullptr;
    CodeScanner* m_scanner = nullptr;
    /// The first layout's window: what the camera reads.
    QRectF m_readWindow;
    /// An exit has begun: nothing more is read, and a re-appearance starts no camera.
    bool m_closing = false;
    /// The status bar's style while the scanner is not shown; it is light over the dark bar.
    std::optional<ui::StatusBar::Style> m_coveredBarStyle;
};
