/*
 * Draws the header above a pulled page from two child labels, one playing an animation and one
 * showing a text. The constructor builds both, and setState only swaps the text. Geometry has one
 * path: each resize event runs layoutSubviews, which reads the setting `refreshType` anew, so a
 * changed setting shows at the next resize. The image's own size is read from disk on the first
 * layout and kept for the later ones.
 */
#include "web/RefreshHeader.h"

#include "base/Bundle.h"
#include "base/Settings.h"
#include "ui/Fonts.h"

#include <QImageReader>
#include <QLabel>
#include <QMovie>

MyDIYHeader::MyDIYHeader(QWidget* parent, const QString& animation)
    : QWidget(parent)
    , m_animation(animation.isEmpty() ? Bundle::main().resourcePath(QStringLiteral("refresh.gif"))
                                      : animation) {
    resize(width(), kHeight);
    auto* image = new QLabel(this);
    image->setScaledContents(true);
    if (!m_animation.isEmpty()) {
        // The movie is a child of the label that plays it, so it goes when the label goes. One
        // that cannot be played is never attached, and the label stays blank.
        auto* movie = new QMovie(m_animation, QByteArray(), image);
        if (movie->isValid()) {
            image->setMovie(movie);
            movie->start();
        }
    }
    m_headerImage = image;
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPixelSize(16);
    label->setFont(ui::bold(font));
    label->setStyleSheet(QStringLiteral("color: black;"));
    label->setText(QStringLiteral("下拉可以刷新"));
    m_label = label;
}

void MyDIYHeader::setState(State state) {
    // The constructor already shows the Idle text, so a first call with Idle can return here.
    if (state == m_state) return;
    m_state = state;
    switch (state) {
    case State::Idle:
        m_label->setText(QStringLiteral("下拉可以刷新"));
        break;
    case State::Pulling:
        m_label->setText(QStringLiteral("松开立即刷新"));
        break;
    case State::Refreshing:
        m_label->setText(QStringLiteral("正在加载数据..."));
        break;
    }
}

QSize MyDIYHeader::getImageSizeWithURL(const QString& path) {
    if (path.isEmpty()) return {};
    QImageReader reader(path);
    // The reader can often tell the size without decoding; a format that does not report it is
    // decoded in full below.
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) return size;
    const QImage image = reader.read();
    return image.isNull() ? QSize() : image.size();
}

void MyDIYHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void MyDIYHeader::layoutSubviews() {
    // A failed read is remembered too, as a size without positive height. The width follows from a
    // fixed height of 30: an image of 200 x 100 shows 60 wide.
    if (!m_imageSize) m_imageSize = getImageSizeWithURL(m_animation);
    // A missing or broken animation has no width; the text still shows.
    const double imageWidth =
        m_imageSize->height() > 0 ? double(m_imageSize->width()) / m_imageSize->height() * 30 : 0;
    const QPointF centre(width() / 2.0, height() / 2.0);
    // With "0" the text takes the middle 40% of the width and the image centres 30 left of it. At
    // 320 wide the text spans 96 to 224 and the image centre is at 66, so a 60 wide image ends
    // just where the text begins.
    if (settings::text(QStringLiteral("refreshType")) == QLatin1String("0")) {
        const QSizeF labelSize(0.4 * width(), height());
        const QRectF labelFrame(centre - QPointF(labelSize.width() / 2, labelSize.height() / 2),
                                labelSize);
        m_labelFrame = labelFrame;
        m_label->setGeometry(labelFrame.toRect());
        m_label->show();
        const QPointF imageCentre(labelFrame.left() - 30, height() / 2.0);
        m_imageFrame = QRectF(imageCentre - QPointF(imageWidth / 2, 15), QSizeF(imageWidth, 30));
    } else {
        m_labelFrame = {};
        m_label->hide();
        m_imageFrame = QRectF(centre - QPointF(imageWidth / 2, 15), QSizeF(imageWidth, 30));
    }
    m_headerImage->setGeometry(m_imageFrame.toRect());
    // The frames are decoded at the size they show, smoothly: the label's own scaling picks
    // pixels and leaves a large animation ragged.
    if (QMovie* movie = m_headerImage->movie()) {
        // The label's size is in logical units: 60 x 30 at a pixel ratio of 2 asks for frames of
        // 120 x 60.
        const QSize shown = (QSizeF(m_headerImage->size()) * devicePixelRatioF()).toSize();
        if (!shown.isEmpty() && movie->scaledSize() != shown) movie->setScaledSize(shown);
    }
}
