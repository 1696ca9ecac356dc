/*
 * Runs the scanner screen from layout to result. viewDidLoad derives the geometry from the view's
 * size and builds the widgets; viewWillAppear then hands the first window to the CodeScanner,
 * whose frames paintEvent draws behind them. A code from the camera or from a picked photo goes
 * through tellDelegate, and the exits go through close(). The flag m_closing is shared by these
 * paths: it is set before the work of leaving starts, so late results, taps and a re-appearance do
 * not begin anything new.
 */
#include "services/scan/BarCodeViewController.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "platform/Camera.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "services/scan/CodeScanner.h"
#include "services/scan/ImagePickerController.h"
#include "ui/Alerts.h"
#include "ui/Fonts.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcScanner, "appshell.scan")

namespace {

/// The bundle's image of that name, else the shell's own drawing of it at `size`. The shell's
/// own "backBtn.png" is a dark arrow for light bars, so only the bundle's files count here.
QPixmap imageNamed(const QString& name, const QSize& size,
                   const std::function<void(QPainter&, const QRectF&)>& draw) {
    const QString path = Bundle::main().bundleFilePath(name);
    if (!path.isEmpty()) {
        QPixmap own(path);
        // A file that exists but cannot be decoded falls through to the drawing.
        if (!own.isNull()) return own;
    }
    // Twice the pixels at a ratio of 2 lets `draw` work in points: a 24 by 24 icon gets 48 by 48
    // pixels but is still drawn in coordinates 0 to 24.
    QPixmap drawn(size * 2);
    drawn.setDevicePixelRatio(2);
    // A new pixmap's content is undefined until it is filled, and the drawings leave most of it
    // untouched.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return drawn;
}

const QColor kScanGreen(0x22, 0xc0, 0x64);

void drawWindowFrame(QPainter& painter, const QRectF& box) {
    painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    // A tenth of the shorter side keeps the corner marks in proportion: 24 points in a 240 square,
    // 12 in a strip 120 high.
    const double arm = std::min(box.width(), box.height()) / 10;
    painter.setPen(QPen(kScanGreen, 4, Qt::SolidLine, Qt::SquareCap));
    // Each corner sits 2 points inside, half the pen's width of 4, so the stroke and its square
    // cap end at the box's edge and are not clipped.
    const QPointF corners[] = {box.topLeft() + QPointF(2, 2), box.topRight() + QPointF(-2, 2),
                               box.bottomLeft() + QPointF(2, -2),
                               box.bottomRight() + QPointF(-2, -2)};
    for (const QPointF& corner : corners) {
        // The side of the centre a corner lies on gives the sign, so both arms point inwards.
        const double dx = corner.x() < box.center().x() ? arm : -arm;
        const double dy = corner.y() < box.center().y() ? arm : -arm;
        painter.drawLine(corner, corner + QPointF(dx, 0));
        painter.drawLine(corner, corner + QPointF(0, dy));
    }
}

void drawScanLine(QPainter& painter, const QRectF& box) {
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, Qt::transparent);
    gradient.setColorAt(0.5, kScanGreen);
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(box.left(), box.center().y() - 1, box.width(), 2), gradient);
}

void drawBackArrow(QPainter& painter, const QRectF& box) {
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c = box.center();
    painter.drawPolyline(QPolygonF({c + QPointF(5, -9), c + QPointF(-4, 0), c + QPointF(5, 9)}));
}

// The torch: a lamp head over a handle, lit (filled) when it is the image for putting it out.
void drawTorch(QPainter& painter, const QRectF& box, bool lit) {
    const QPointF c = box.center();
    QPainterPath lamp;
    lamp.moveTo(c + QPointF(-11, -16));
    lamp.lineTo(c + QPointF(11, -16));
    lamp.lineTo(c + QPointF(6, -4));
    lamp.lineTo(c + QPointF(6, 16));
    lamp.lineTo(c + QPointF(-6, 16));
    lamp.lineTo(c + QPointF(-6, -4));
    lamp.closeSubpath();
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(lit ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
    painter.drawPath(lamp);
    // The dot takes the colour that stands out: black on the filled lamp, white on the outlined
    // one.
    painter.setBrush(lit ? QBrush(Qt::black) : QBrush(Qt::white));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(c + QPointF(0, 4), 2, 2);
}

QWidget* dimmingStrip(QWidget* parent) {
    auto* strip = new QWidget(parent);
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 64);"));
    return strip;
}

QPushButton* plainButton(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: transparent; color: white; font-size: 16px; }"));
    return button;
}

} // namespace

BarCodeViewController::BarCodeViewController(QWidget* parent)
    : ui::Screen(parent), m_scanner(new CodeScanner(this)) {
    // This promises Qt that paintEvent covers every pixel, so nothing is cleared beforehand. The
    // grey fill there keeps the promise while no frame has arrived.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The signal only asks for a repaint; paintEvent fetches the newest frame itself, so several
    // arrivals can share one paint.
    connect(m_scanner, &CodeScanner::frameArrived, this, [this] { update(); });
    connect(m_scanner, &CodeScanner::codeFound, this, &BarCodeViewController::cameraResult);
}

BarCodeViewController::~BarCodeViewController() {
    // The camera never outlives the screen, whichever way it went.
    m_scanner->stop();
}

void BarCodeViewController::setDelegate(QRCodeDelegate* delegate) {
    m_delegate = delegate;
    // A cast across to QObject, which gives null for a delegate that is not one. Such a delegate
    // is held as a bare pointer and must outlive its use here or be replaced.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QRCodeDelegate* BarCodeViewController::delegate() const {
    // An empty guard alone could mean either "was never a QObject" or "has been destroyed"; the
    // flag tells them apart, and only the second hides the delegate.
    if (m_delegateIsObject && !m_delegateObject) return nullptr;
    return m_delegate;
}

int BarCodeViewController::supportedOrientations() const {
    return platform::MaskPortrait;
}

// Follows the current shape, so after barCodeAction it differs from m_readWindow.
QRectF BarCodeViewController::interestRect() const {
    return QRectF((screenWidth - interestWidth) / 2, topBgViewHeight, interestWidth,
                  interestHeight);
}

void BarCodeViewController::viewDidLoad() {
    screenHeight = float(height());
    screenWidth = float(width());
    // The layout is made for portrait even if the view still has a landscape size when it loads.
    if (screenWidth > screenHeight) std::swap(screenWidth, screenHeight);
    interestWidth = interestHeight = screenWidth * 2 / 3;
    lineWidth = interestWidth - 10;
    lineHeight = lineWidth * 23 / 493;
    leftBgViewWidth = (screenWidth - interestWidth) / 2;
    topBgViewHeight = (screenHeight - interestHeight) / 2;
    m_readWindow = interestRect();

    leftBgView = dimmingStrip(this);
    rightBgView = dimmingStrip(this);
    topBgView = dimmingStrip(this);
    bottomBgView = dimmingStrip(this);

    imageView = new QLabel(this);
    imageView->setScaledContents(true);
    imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    upOrdown = false;
    num = 0;
    // As a child of the window image the line is positioned relative to it and clipped to it.
    auto* line = new QLabel(imageView);
    line->setScaledContents(true);
    line->setPixmap(imageNamed(QStringLiteral("qRcode_image_line.png"),
                               QSize(int(lineWidth), int(lineHeight)), drawScanLine));
    m_line = line;
    // Needs the strips, imageView, m_line and num to be set, as it uses them without checking.
    layOutStrips();

    timer = new QTimer(this);
    // At 2 points a tick this is 100 points a second, so a 240 window takes about 2.3 seconds each
    // way.
    timer->setInterval(20);
    connect(timer, &QTimer::timeout, this, &BarCodeViewController::moveLine);
    timer->start();

    const bool notched = ui::deviceIsNotched();
    // The button row is 44 high below an inset of 44 or 20, which gives 88 or 64.
    const int barHeight = notched ? 88 : 64;
    const int rowTop = notched ? 44 : 20;
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("scannerBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    // The selector by name keeps the dark background off the title and buttons inside the bar.
    bar->setStyleSheet(QStringLiteral("#scannerBar { background-color: rgba(0, 0, 0, 77); }"));
    bar->setGeometry(0, 0, int(screenWidth), barHeight);

    m_back = plainButton(bar);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setGeometry(0, rowTop, 50, 44);
    m_back->setIcon(QIcon(imageNamed(QStringLiteral("backBtn.png"), QSize(24, 24), drawBackArrow)));
    m_back->setIconSize(QSize(24, 24));
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_closing) return;
        m_closing = true;
        m_scanner->stop();
        close();
    });

    auto* title = new QLabel(bar);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    title->setFont(ui::bold(titleFont));
    title->setStyleSheet(QStringLiteral("color: white;"));
    title->setText(settings::text(QStringLiteral("qrcode_text_title")));

    m_album = plainButton(bar);
    m_album->setObjectName(QStringLiteral("albumButton"));
    // A plain button: no mnemonic, the setting's text as it is.
    m_album->setText(settings::text(QStringLiteral("qrcode_text_album"))
                         .replace(QLatin1Char('&'), QStringLiteral("&&")));
    // A longer title than two characters widens the button rather than running off the
    // screen's edge; the title keeps to the middle between the two buttons.
    m_album->ensurePolished();
    // Measured after polishing, so that the style sheet's 16 pixel font counts. At a width of 360,
    // text 32 wide gives 48 and is raised to 50; text 200 wide gives 216 and is cut to 120.
    const int side =
        std::min(int(screenWidth) / 3,
                 std::max(50, m_album->fontMetrics().horizontalAdvance(m_album->text()) + 16));
    m_album->setGeometry(int(screenWidth) - side, rowTop, side, 44);
    title->setGeometry(side, rowTop, int(screenWidth) - 2 * side, 44);
    connect(m_album, &QPushButton::clicked, this, &BarCodeViewController::openAlbum);

    auto* hint = new QLabel(this);
    hint->setTextFormat(Qt::PlainText);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    QFont hintFont = hint->font();
    hintFont.setPixelSize(15);
    hint->setFont(hintFont);
    hint->setStyleSheet(QStringLiteral("color: white;"));
    // QRect::bottom() is the last row inside, hence the extra 1: a window at 270 with height 240
    // ends at 509, and the hint starts at 520.
    const int hintTop = int(imageView->geometry().bottom() + 1 + 10);
    hint->setGeometry(int((screenWidth - interestWidth) / 2 + 50), hintTop,
                      int(interestWidth - 100), 50);
    hint->setText(settings::text(QStringLiteral("qrcode_text_hint")));

    m_torch = plainButton(this);
    m_torch->setObjectName(QStringLiteral("torchButton"));
    m_torch->setIconSize(QSize(45, 60));
    // Halfway between the hint's lower edge and the screen's: (520 + 50 + 780) / 2 = 675, so the
    // button starts at 645.
    const double centreY = (hintTop + 50 + screenHeight) / 2;
    m_torch->setGeometry(int(screenWidth / 2 - 22.5), int(centreY - 30), 45, 60);
    showTorchImage(QStringLiteral("switchOn.png"));
    connect(m_torch, &QPushButton::clicked, this, &BarCodeViewController::toggleTorch);
}

// The side strips run the full height and the other two only the window's width, so no two overlap
// and darken twice. The bottom strip reuses the top one's height because the window is centred.
void BarCodeViewController::layOutStrips() {
    const auto px = [](float v) { return int(std::lround(v)); };
    leftBgView->setGeometry(0, 0, px(leftBgViewWidth), px(screenHeight));
    rightBgView->setGeometry(px(leftBgViewWidth + interestWidth), 0, px(leftBgViewWidth),
                             px(screenHeight));
    topBgView->setGeometry(px(leftBgViewWidth), 0, px(interestWidth), px(topBgViewHeight));
    bottomBgView->setGeometry(px(leftBgViewWidth), px(interestHeight + topBgViewHeight),
                              px(interestWidth), px(topBgViewHeight));
    const QRectF window = interestRect();
    imageView->setGeometry(px(float(window.x())), px(float(window.y())), px(interestWidth),
                           px(interestHeight));
    // Made anew for each shape, since stretching the square's drawing to a strip would distort its
    // corners.
    imageView->setPixmap(imageNamed(QStringLiteral("qRcode_image_pickBg.png"),
                                    QSize(px(interestWidth), px(interestHeight)), drawWindowFrame));
    // Keeps the line where the animation has it, and at least 2 points high so that it stays
    // visible.
    m_line->setGeometry(px((interestWidth - lineWidth) / 2), 2 * num, px(lineWidth),
                        std::max(2, px(lineHeight)));
}

// Takes effect only once the view has loaded: before that screenWidth is 0, and viewDidLoad sets
// its own square.
void BarCodeViewController::qrcodeAction() {
    interestHeight = screenWidth * 2 / 3;
    topBgViewHeight = (screenHeight - interestHeight) / 2;
    if (isViewLoaded()) layOutStrips();
}

void BarCodeViewController::barCodeAction() {
    // At a width of 360 the strip is 120 high and starts at 330 on a screen 780 high.
    interestHeight = screenWidth / 3;
    topBgViewHeight = (screenHeight - interestHeight) / 2;
    if (isViewLoaded()) layOutStrips();
}

// Two points every tick, down to the window's height less the line's, and back up.
void BarCodeViewController::moveLine() {
    if (!upOrdown) {
        ++num;
        // With a 240 window and a line of 10.7 the turn comes at num 115, where the line is at
        // 230. If the window has shrunk meanwhile, the next downward tick turns the line back at
        // once.
        if (interestHeight - lineHeight <= 2 * num) upOrdown = true;
    } else {
        --num;
        if (num <= 0) upOrdown = false;
    }
    m_line->move(m_line->x(), 2 * num);
}

void BarCodeViewController::viewWillAppear(bool) {
    // Saved only when nothing is held, so appearing twice in a row cannot store the scanner's own
    // light style as the one to restore.
    if (auto* window = ui::PhoneWindow::current(); window && !m_coveredBarStyle) {
        m_coveredBarStyle = window->statusBar()->style();
        window->statusBar()->setStyle(ui::StatusBar::Style::Light);
    }
    if (m_closing) return;
    m_scanner->setPaused(false);
    platform::Camera* camera = platform::Platform::current().camera;
    if (!camera || !camera->isAvailable(platform::CameraPosition::Back) ||
        camera->authorizationStatus() != platform::CameraAuthorization::Authorized) {
        // No camera, or no access: the preview stays empty; album and back still work.
        qCInfo(lcScanner, "no camera to scan with");
        return;
    }
    // Starting again after the picker begins a new scan. The size given is the one paintEvent
    // fills, so the window maps to the pixels seen under it.
    m_scanner->start(camera, QSizeF(width(), height()), m_readWindow);
}

void BarCodeViewController::viewWillDisappear(bool) {
    // Covered by the picker, or leaving: no code is read meanwhile.
    m_scanner->setPaused(true);
    // The exchange empties the saved style, so the next appearance saves afresh and a second
    // disappearance restores nothing.
    if (auto* window = ui::PhoneWindow::current(); window && m_coveredBarStyle)
        window->statusBar()->setStyle(*std::exchange(m_coveredBarStyle, std::nullopt));
}

void BarCodeViewController::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::gray);
    const QImage frame = m_scanner->latestFrame();
    if (frame.isNull()) return;
    // The preview fills the screen, cut at the sides that overflow.
    const QSizeF shown = QSizeF(frame.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                        shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}

void BarCodeViewController::showTorchImage(const QString& name) {
    m_torchImage = name;
    const bool lit = name == QLatin1String("switchOff.png");
    m_torch->setIcon(QIcon(imageNamed(
        name, QSize(45, 60), [lit](QPainter& p, const QRectF& b) { drawTorch(p, b, lit); })));
}

void BarCodeViewController::toggleTorch() {
    platform::Camera* camera = platform::Platform::current().camera;
    // The image names the next action: "switchOn" while the torch is out.
    if (!camera || !camera->hasTorch()) return;
    // Flips the camera's actual torch state, not what the image says.
    const bool on = !camera->isTorchOn();
    camera->setTorchOn(on);
    camera->setFlashMode(on ? platform::FlashMode::On : platform::FlashMode::Off);
    showTorchImage(on ? QStringLiteral("switchOff.png") : QStringLiteral("switchOn.png"));
}

void BarCodeViewController::cameraResult(const QString& text) {
    if (m_closing) return;
    // Set before the delegate runs, so a back tap or another result during that call is ignored.
    m_closing = true;
    // The delegate hears the code while the scanner is still up; then it goes.
    tellDelegate(text);
    m_scanner->stop();
    close();
}

void BarCodeViewController::openAlbum() {
    // A second tap while the picker is up must not present another one.
    if (m_closing || presentedScreen()) return;
    auto* picker = new ImagePickerController;
    connect(picker, &ImagePickerController::picked, this, &BarCodeViewController::pickedImage);
    connect(picker, &ImagePickerController::cancelled, this, [this] {
        // Set before the dismissal, because viewWillAppear would otherwise start the camera again
        // when the scanner is uncovered.
        m_closing = true;
        // The picker goes first; then the scanner leaves too, without a result.
        dismiss(true, [this] {
            m_scanner->stop();
            close();
        });
    });
    // Paused before the picker is presented, and resumed here if presenting fails.
    m_scanner->setPaused(true);
    if (!present(picker, true)) {
        m_scanner->setPaused(false);
    }
}

void BarCodeViewController::pickedImage(const QImage& image) {
    m_closing = true;
    const std::optional<QString> text = QRCodeWithImg(image);
    // A code with empty text is treated like a picture without a code.
    if (text && !text->isEmpty()) {
        qCInfo(lcScanner, "read a code from the album");
        m_scanner->stop();
        // The picker and the scanner go together; the delegate hears once both have gone.
        const QString& found = *text;
        QPointer<BarCodeViewController> self(this);
        // The capture copies the string, so it outlives `text`; the guard covers a scanner
        // destroyed before the dismissal ends.
        close([self, found] {
            if (self) self->tellDelegate(found);
        });
        return;
    }
    qCInfo(lcScanner, "没有二维码");
    dismiss(true);
    // The scan is over even without a code: the camera stops now, and the alert's button closes
    // the screen.
    m_scanner->stop();
    QPointer<BarCodeViewController> self(this);
    ui::showAlert(
        ui::Alert{QStringLiteral("照片中未识别到二维码"), {}, {ui::AlertButton::ok([self] {
                      if (self) self->close();
                  })}});
}

void BarCodeViewController::tellDelegate(const QString& text) {
    // Without a living delegate the result is dropped.
    if (QRCodeDelegate* target = delegate()) target->QRCodeScanFinishiResult(text, callBackName);
}

void BarCodeViewController::close(std::function<void()> done) {
    QPointer<BarCodeViewController> self(this);
    // `done` runs even if the screen has been destroyed by then, so a caller that needs the screen
    // must guard it, as pickedImage does. The timer is null if the view never loaded.
    auto finished = [self, done = std::move(done)] {
        if (self && self->timer) self->timer->stop();
        if (done) done();
    };
    // With no presenter there is nothing to dismiss, and the ending runs at once.
    if (ui::Screen* presenter = presentingScreen())
        presenter->dismiss(true, std::move(finished));
    else
        finished();
}

std::optional<QString> BarCodeViewController::QRCodeWithImg(const QImage& image) {
    return scan::readQRCode(image);
}

std::optional<scan::ScannedCode> BarCodeViewController::scanQRCodeImage(const QImage& image) {
    return scan::readAnyCode(image);
}
