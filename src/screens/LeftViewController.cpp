/*
 * Builds and runs the left menu: its background, logo header, rows and advertisement strip, and
 * the actions that taps start. Loading creates the views, turns the settings into a list of
 * entries and gives that list to the table. The table reports a tap as a bare row number, which is
 * looked up in the same list, so cells and entries must keep the same order. Layout places
 * everything at rest; posing then applies the last scale and offset, which are stored so that a
 * resize or a show can repeat them. Opening an address posts a notification and then brings the
 * main content back.
 */
#include "screens/LeftViewController.h"

#include "base/Bundle.h"
#include "base/DataRequest.h"
#include "base/Dictionaries.h"
#include "base/Images.h"
#include "base/Journal.h"
#include "base/Notifications.h"
#include "base/Services.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "screens/AboutViewController.h"
#include "screens/BottomStrip.h"
#include "screens/FunctionCodes.h"
#include "screens/GXViewController.h"
#include "screens/QRCodeResultController.h"
#include "screens/SliderViewController.h"
#include "screens/ViewController.h"
#include "services/media/ConfinedImageLoader.h"
#include "ui/Alerts.h"
#include "ui/Fonts.h"
#include "ui/GestureArbiter.h"
#include "ui/Motion.h"
#include "ui/NavigationStack.h"
#include "ui/Notch.h"
#include "ui/Snapshot.h"
#include "ui/TouchInput.h"
#include "web/PWKWebView.h"
#include "web/commands/AppCommands.h"
#include "web/commands/CacheCommands.h"

#include <QHideEvent>
#include <QImageReader>
#include <QLineF>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <cmath>

namespace {

Q_LOGGING_CATEGORY(logLeftMenu, "appshell.leftmenu")

QString key(const char* name) {
    return QString::fromLatin1(name);
}

/// An application image by name, with or without its extension.
QImage appImage(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& candidate : {name, name + key(".png"), name + key("@2x.png"),
                                     name + key("@3x.png"), name + key(".jpg")}) {
        const QString path = Bundle::main().resourcePath(candidate);
        if (path.isEmpty()) continue;
        QImage image = images::read(path);
        if (!image.isNull()) return image;
    }
    return {};
}

// Changes one role in a copy of the palette, so the widget's other colours stay. QLabel draws its
// text with WindowText.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A fully transparent colour switches the fill off again, so a widget that is reused can go
    // from filled back to clear.
    widget->setAutoFillBackground(colour.alpha() > 0);
}

// The size is set in pixels, so text keeps its proportion to the fixed row and icon sizes whatever
// the screen's DPI. Weights from DemiBold up also pass through ui::bold.
QFont systemFont(int points, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPixelSize(points);
    font.setWeight(weight);
    return weight >= QFont::DemiBold ? ui::bold(font) : font;
}

void switchedOff(const char* message) {
    // The messages are Chinese text in UTF-8; key() reads Latin-1 and would garble them.
    ui::showNotice(QString::fromUtf8(message));
}

/// The file of an application image by name, with or without its extension; empty without one.
QString appImageFile(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& candidate : {name, name + key(".png"), name + key("@2x.png"),
                                     name + key("@3x.png"), name + key(".jpg")}) {
        const QString path = Bundle::main().resourcePath(candidate);
        if (path.isEmpty()) continue;
        QImageReader reader(path);
        images::chooseDecoder(reader);
        // Only asks whether a decoder accepts the file and decodes no picture here. A file that is
        // damaged further in can still pass; FillImage then gets a null image and paints its plain
        // colour.
        if (reader.canRead()) return path;
    }
    return {};
}

/// Draws an image file filling the widget by aspect fill, clipped; a plain colour without one.
/// The picture is read at the size it is drawn when it is first drawn, and let go while the
/// widget is hidden: a phone-sized background is ten times the menu's pixels.
class FillImage : public QWidget {
public:
    FillImage(QWidget* parent, QString file, QColor fallback)
        : QWidget(parent), m_file(std::move(file)), m_fallback(fallback) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The size in device pixels, so the picture is sharp on dense screens: a widget of 280 by
        // 600 at ratio 2 needs 560 by 1200.
        const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
        // The picture is read again only when the pixel size changes, through a resize or a screen
        // of another ratio. A failed read also records the size, so a bad file is not tried again
        // on each repaint.
        if (!m_file.isEmpty() && m_imageFor != pixels) {
            QImageReader reader(m_file);
            images::chooseDecoder(reader);
            // Expanding keeps the proportions and covers the whole target: a picture of 1000 by
            // 2000 for 560 by 1200 pixels is read at 600 by 1200. When the reader can't tell the
            // size beforehand, the picture is read unscaled and fitted when drawn.
            if (const QSize full = reader.size(); full.isValid())
                reader.setScaledSize(full.scaled(pixels, Qt::KeepAspectRatioByExpanding));
            m_image = reader.read();
            m_imageFor = pixels;
        }
        if (m_image.isNull()) {
            painter.fillRect(rect(), m_fallback);
            return;
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Worked out in widget units, not pixels, with the surplus cut equally on both sides: a
        // fill 300 wide in a widget 280 wide starts at x = -10.
        const QSize fill = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(
            QRect(QPoint((width() - fill.width()) / 2, (height() - fill.height()) / 2), fill),
            m_image);
    }

    void hideEvent(QHideEvent* event) override {
        // A spontaneous hide comes from the window system, for instance on minimising, and keeps
        // the picture ready.
        if (event->spontaneous()) return;
        m_image = QImage();
        // Must be cleared along with the image. Otherwise the next paint at the same size would
        // take the null image as current and show the plain colour.
        m_imageFor = QSize();
    }

private:
    QString m_file;
    QImage m_image;
    QSize m_imageFor;
    QColor m_fallback;
};

/// The app icon with rounded corners, clipped.
class RoundedIcon : public QWidget {
public:
    RoundedIcon(QWidget* parent, QImage image, double radius)
        : QWidget(parent), m_image(std::move(image)), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.setClipPath(clip);
        painter.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
    double m_radius;
};

/// Paints a picture of the content, scaled about its centre and moved, while the pane moves.
class ContentPicture : public QWidget {
public:
    using QWidget::QWidget;

    // Both fields are set by poseContentView before it asks for a repaint. The frame is in this
    // widget's coordinates and may reach past its edges.
    QPixmap picture;
    QRectF frame;

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source rectangle is in the pixmap's own pixels, so the whole picture is drawn even
        // when it was taken at a higher pixel ratio.
        painter.drawPixmap(frame, picture, QRectF(picture.rect()));
    }
};

// The cell's layout, in points.
constexpr int kIconX = 16;
constexpr int kIconSide = 24;
constexpr int kTitleGap = 10;
constexpr int kRightSide = 16;
constexpr int kRightMargin = 16;
// Takes back the icon's width for an entry that names no icon: the title starts at 16 + 24 + 10 -
// 24 = 26 instead of 50.
constexpr int kEmptyIconTitleLeft = -24;
constexpr int kAdvHeight = 49;
// The button fills the lower 40 of the strip's 49 points, so its top, 9 points down, meets the
// table's bottom edge, which is kTableBottom above the pane's.
constexpr int kAdvButtonHeight = 40;
constexpr int kTableBottom = 40;
constexpr int kLogoSide = 50;

} // namespace

// Makes one entry for each list element, in order, so an entry's index is also its row. An element
// that is not a map still takes its place, as an entry read from an empty map.
QList<sidemenuBtn> leftMenuEntries(const QVariantList& leftMenu, const QVariant& textColour) {
    QList<sidemenuBtn> entries;
    const QColor colour = setting::directColour(textColour);
    for (const QVariant& element : leftMenu) {
        const QVariantMap item = element.toMap();
        const auto text = [&item](const char* name) {
            return setting::text(item.value(key(name)));
        };
        sidemenuBtn entry;
        entry.leftStyle = text("leftStyle");
        // Style "2" shows the icon alone and style "3" the text alone; with other values both are
        // kept.
        entry.txt = entry.leftStyle == QLatin1String("2") ? QString() : text("menuText");
        entry.ico = entry.leftStyle == QLatin1String("3") ? QString() : text("menuImage");
        entry.url = text("menuUrl");
        entry.menuTextColor = colour;
        entry.menuTitle = text("menuTitle");
        entry.titleFont = int(setting::integer(item.value(key("menuTextFont"))));
        entry.menuType = text("menuType");
        entry.menuRightImage = text("menuRightImage");
        // This name marks "no trailing image". LeftViewCell::setEntry compares against the same
        // text, so the two must change together.
        if (entry.menuRightImage.isEmpty()) entry.menuRightImage = key("menuRightImageNull");
        entry.menuTextAlignment = text("menuTextAlignment");
        if (entry.menuTextAlignment.isEmpty()) entry.menuTextAlignment = key("left");
        entry.menuLineColor = setting::directColour(item.value(key("menuLineColor")));
        entries << entry;
    }
    return entries;
}

// ---- LeftViewCell

LeftViewCell::LeftViewCell(QWidget* parent)
    : QWidget(parent)
    , myImageView(new QLabel(this))
    , nameLabel(new QLabel(this))
    , rightImageView(new QLabel(this))
    , lineView(new QWidget(this)) {
    // Without this QLabel guesses the format, and a menu text that looks like markup would be
    // rendered instead of shown as written.
    nameLabel->setTextFormat(Qt::PlainText);
    // Images of whatever size are stretched to the squares that layOut gives the two image labels.
    myImageView->setScaledContents(true);
    rightImageView->setScaledContents(true);
    lineView->setAutoFillBackground(true);
    for (QWidget* child : {static_cast<QWidget*>(myImageView), static_cast<QWidget*>(nameLabel),
                           static_cast<QWidget*>(rightImageView), lineView})
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Fills the cell from one entry and sets or clears every part, so nothing of an earlier entry
// remains when a cell is filled again.
void LeftViewCell::setEntry(const sidemenuBtn& entry, bool rightImages) {
    nameLabel->setText(entry.txt);
    setTextColour(nameLabel, entry.menuTextColor);
    // Left is the fallback for values other than "center" and "right".
    Qt::Alignment alignment = Qt::AlignLeft;
    if (entry.menuTextAlignment == QLatin1String("center")) alignment = Qt::AlignHCenter;
    if (entry.menuTextAlignment == QLatin1String("right")) alignment = Qt::AlignRight;
    nameLabel->setAlignment(alignment | Qt::AlignVCenter);
    // A size of 0 means none was set and gives 17 in semi-bold; a size from the settings is used
    // at normal weight.
    nameLabel->setFont(entry.titleFont != 0 ? systemFont(entry.titleFont)
                                            : systemFont(17, QFont::DemiBold));

    const QImage icon = appImage(entry.ico);
    if (!entry.ico.isEmpty() && !icon.isNull()) {
        myImageView->setPixmap(QPixmap::fromImage(icon));
        titleLeft = 0;
    } else {
        myImageView->clear();
        // Only an entry without an icon name moves its title left. If an icon is named but can't
        // be loaded, its space stays empty and the title keeps in line with the other rows.
        titleLeft = entry.ico.isEmpty() ? kEmptyIconTitleLeft : 0;
    }

    rightImageView->clear();
    if (entry.menuRightImage != QLatin1String("menuRightImageNull") && rightImages) {
        const QImage right = appImage(entry.menuRightImage);
        if (!right.isNull())
            rightImageView->setPixmap(
                QPixmap::fromImage(images::imageWithTintColor(right, entry.menuTextColor)));
    }
    setBackground(lineView, entry.menuLineColor);
    // titleLeft may have changed without a change of size, so no resize event would move the
    // title.
    layOut();
}

void LeftViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void LeftViewCell::layOut() {
    const int h = height();
    myImageView->setGeometry(kIconX, (h - kIconSide) / 2, kIconSide, kIconSide);
    rightImageView->setGeometry(width() - kRightMargin - kRightSide, (h - kRightSide) / 2,
                                kRightSide, kRightSide);
    const int titleX = kIconX + kIconSide + kTitleGap + titleLeft;
    // The title ends 8 points before the trailing image, whose space is kept even when it is
    // empty. In a cell 280 wide with an icon, the image stands at 248 and the title gets 248 - 8 -
    // 50 = 190 points. A very narrow cell gives width 0, not a negative one.
    nameLabel->setGeometry(titleX, 0, std::max(0, rightImageView->x() - 8 - titleX), h);
    lineView->setGeometry(0, h - 1, width(), 1);
}

// ---- LeftMenuTable

LeftMenuTable::LeftMenuTable(QWidget* parent) : QWidget(parent), m_content(new QWidget(this)) {
    // Qt then passes over the holder and its children for the mouse, so presses, moves and
    // releases all reach the table, which works out the row from the position.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LeftMenuTable::reloadData(const QList<sidemenuBtn>& entries, bool rightImages) {
    // The old cells are deleted at once, so a pointer obtained from cellForRow must not be kept
    // across a reload.
    qDeleteAll(m_cells);
    m_cells.clear();
    for (const sidemenuBtn& entry : entries) {
        auto* cell = new LeftViewCell(m_content);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->resize(width(), kRowHeight);
        cell->setEntry(entry, rightImages);
        // Qt does not show a child that is added to an already visible parent until it is told to.
        cell->show();
        m_cells << cell;
    }
    m_offset = 0;
    layOutRows();
}

LeftViewCell* LeftMenuTable::cellForRow(int row) const {
    return row >= 0 && row < m_cells.size() ? m_cells[row] : nullptr;
}

// In the table's coordinates, with scrolling taken off. The row is not checked, so a row outside
// the list gives a rectangle where it would have stood.
QRect LeftMenuTable::rectForRow(int row) const {
    return QRect(0, kHeaderHeight + row * kRowHeight - m_offset, width(), kRowHeight);
}

int LeftMenuTable::maxOffset() const {
    const int content = kHeaderHeight + int(m_cells.size()) * kRowHeight;
    // Zero when the rows fit, so a short menu does not scroll.
    return std::max(0, content - height());
}

void LeftMenuTable::setContentOffset(int offset) {
    // Callers may pass a raw sum that runs past either end, as a drag does.
    m_offset = std::clamp(offset, 0, maxOffset());
    layOutRows();
}

void LeftMenuTable::layOutRows() {
    // Scrolling moves only the holder; the cells keep fixed places inside it.
    m_content->setGeometry(0, -m_offset, width(), kHeaderHeight + int(m_cells.size()) * kRowHeight);
    for (int row = 0; row < m_cells.size(); ++row)
        m_cells[row]->setGeometry(0, kHeaderHeight + row * kRowHeight, width(), kRowHeight);
}

void LeftMenuTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A taller table can scroll less far, so an offset that was valid before may now leave a gap
    // below the last row.
    m_offset = std::clamp(m_offset, 0, maxOffset());
    layOutRows();
}

// A press on a row follows the finger: a drag scrolls the rows and flicks them on, a tap
// selects the row. A press beside the rows is left to the pane behind, whose tap closes the menu.
bool LeftMenuTable::event(QEvent* event) {
    if (event->type() == ui::fingerCancelledEvent()) {
        // With the press forgotten, later moves and the release are ignored, so a cancelled touch
        // neither scrolls nor selects.
        m_press.reset();
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

int LeftMenuTable::rowAt(QPointF point) const {
    // Floor takes a point just above the edge to -1, where a cast alone would give 0.
    const int y = int(std::floor(point.y())) + m_offset - kHeaderHeight;
    // Tested before the division, since integer division rounds towards zero and would count a
    // point in the lower part of the header as row 0.
    if (y < 0) return -1;
    const int row = y / kRowHeight;
    return row < m_cells.size() ? row : -1;
}

void LeftMenuTable::mousePressEvent(QMouseEvent* event) {
    if (m_fling) m_fling->stop(); // a finger on flying rows holds them
    if (event->button() != Qt::LeftButton || rowAt(event->position()) < 0) {
        event->ignore();
        return;
    }
    m_press = event->position();
    // Moves are measured from the press and this offset, not from the previous move, so rounding
    // does not add up over a long drag.
    m_pressOffset = m_offset;
    m_dragging = false;
    m_speed.start(event->position());
}

void LeftMenuTable::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) return event->ignore();
    m_speed.add(event->position());
    // Moving the finger up scrolls the rows on: a press at offset 30 followed by 50 points upwards
    // gives 30 + 50 = 80.
    const QPointF way = event->position() - *m_press;
    // Once set, this stays set until the next press, so a drag that returns to its start does not
    // count as a tap.
    if (!m_dragging && way.manhattanLength() > ui::GestureArbiter::kSlop) m_dragging = true;
    // A mainly sideways drag is the slide container's pan.
    if (m_dragging && std::abs(way.y()) > std::abs(way.x()))
        setContentOffset(m_pressOffset - int(std::lround(way.y())));
}

void LeftMenuTable::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_press) return event->ignore();
    m_press.reset();
    if (m_dragging) {
        m_speed.add(event->position());
        flick(m_speed.velocity().y());
        return;
    }
    // The row under the finger when it lifts is the one selected; lifting in the header or below
    // the last row selects nothing.
    const int row = rowAt(event->position());
    if (row >= 0) Q_EMIT didSelectRow(row);
}

// Flung rows fly on the way a phone's list does, slowing to a stop at the range's end at most.
void LeftMenuTable::flick(double velocity) {
    if (std::abs(velocity) <= ui::GestureArbiter::kFlingSpeed) return;
    constexpr double kGlideSeconds = 0.35;
    const int from = m_offset;
    // An upward flick has a negative velocity and raises the offset: from 100 at -1000 the target
    // is 100 + 350 = 450, or maxOffset if that is less.
    const int to = std::clamp(from - int(std::lround(velocity * kGlideSeconds)), 0, maxOffset());
    if (to == from) return;
    // Kept in m_fling so that the next press can stop it. Each step goes through setContentOffset,
    // which clamps again in case the range shrinks on the way.
    m_fling = ui::motion::run(this, 600, QEasingCurve::OutCubic, [this, from, to](qreal t) {
        setContentOffset(int(std::lround(ui::motion::mix(double(from), double(to), t))));
    });
}

// ---- LeftViewController

LeftViewController::LeftViewController(QWidget* parent) : ui::Screen(parent) {}

LeftViewController::~LeftViewController() = default;

void LeftViewController::viewDidLoad() {
    // Stays hidden: it serves as the container that jsShareMsg hands to the share command, and
    // without it that method returns at once.
    m_shareContainer = new PWKWebView(this);
    m_shareContainer->hide();
    m_appNameColor = setting::directColour(settings::value(key("LeftAppNameColor")));
    const QString background = appImageFile(settings::text(key("LeftBGImage")));
    const QColor plain(0x2f, 0x33, 0x3a);
    // In style 1 the background belongs to the content and moves with it; otherwise it lies in the
    // pane itself and stays put while the content moves. In both cases it is created before what
    // must appear above it, as later siblings stack higher.
    if (m_style == 1) {
        m_contentView = new QWidget(this);
        m_bgImageView = new FillImage(m_contentView, background, plain);
        // The view itself only dims the page while the menu is over it.
        setAutoFillBackground(false);
    } else {
        m_bgImageView = new FillImage(this, background, plain);
        m_contentView = new QWidget(this);
        setAutoFillBackground(true);
        setBackground(this, plain);
    }
    m_contentPicture = new ContentPicture(this);
    m_contentPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contentPicture->hide();

    if (settings::isOn(key("is_left_menu_top_image"))) {
        // Set before creatLogo, which lays the header out at this height.
        m_myTabelViewY = 142;
        creatLogo();
    } else {
        m_myTabelViewY = 20;
    }
    m_table = new LeftMenuTable(m_contentView);
    connect(m_table, &LeftMenuTable::didSelectRow, this, &LeftViewController::didSelectRow);
    getData();
    // Made after the table, so the strip stacks above the rows where the two overlap.
    if (settings::isOn(key("is_leftAdve"))) creatAdv();
    layOutContent();
    // A pose requested before loading was only stored, as there was no content yet; it takes
    // effect here.
    poseContentView(m_scale, m_offset);
}

void LeftViewController::getData() {
    m_entries =
        leftMenuEntries(settings::list(key("leftMenu")), settings::value(key("leftMenuTextColor")));
    // Trailing images are shown when the platform has no device to ask.
    const platform::Device* device = platform::Platform::current().device;
    // Trailing images came with the system of version 13.
    const bool rightImages = !device || device->systemVersionNumber() >= 13;
    m_table->resize(m_contenViewWidth, m_table->height());
    m_table->reloadData(m_entries, rightImages);
}

void LeftViewController::creatLogo() {
    m_logo = new QWidget(m_contentView);
    // 25 is half of the 50-point icon side, which turns the rounded square into a circle.
    const double radius = settings::isOn(key("is_left_menu_top_image_circle")) ? 25 : 8;
    auto* icon = new RoundedIcon(m_logo, appImage(Bundle::main().primaryIconFile()), radius);
    // layOutLogo finds the icon and the name by these object names and uses the results unchecked,
    // so the names must match there.
    icon->setObjectName(key("titleImageView"));
    auto* name = new QLabel(m_logo);
    name->setObjectName(key("nameLabel"));
    name->setTextFormat(Qt::PlainText);
    name->setAlignment(Qt::AlignCenter);
    name->setFont(systemFont(17));
    setTextColour(name, m_appNameColor);
    name->setText(Bundle::main().infoDictionary().value(key("CFBundleDisplayName")).toString());
    // A first placement without a side inset; layOutContent repeats it with the real one.
    layOutLogo(0);
}

// The header spans the content's width from `left` on, the icon centred, the name below it.
void LeftViewController::layOutLogo(int left) {
    if (!m_logo) return;
    // With a content width of 280 and left at 40, the header is 240 wide and the icon starts at
    // (240 - 50) / 2 = 95 inside it.
    const int width = std::max(0, m_contenViewWidth - left);
    m_logo->setGeometry(left, 0, width, m_myTabelViewY);
    auto* icon = m_logo->findChild<QWidget*>(key("titleImageView"));
    auto* name = m_logo->findChild<QLabel*>(key("nameLabel"));
    icon->setGeometry((width - kLogoSide) / 2, (m_myTabelViewY - kLogoSide) / 2, kLogoSide,
                      kLogoSide);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: in a header 142 high
    // the icon covers 46 to 95 and the name starts at 96.
    name->setGeometry(0, icon->geometry().bottom() + 1, width, 24);
}

void LeftViewController::creatAdv() {
    m_advImage = new QLabel(m_contentView);
    m_advImage->setScaledContents(true);
    // As a child of the strip the button moves and hides with it, so a hidden advertisement can't
    // be tapped.
    m_advButton = new QPushButton(m_advImage);
    m_advButton->setFlat(true);
    m_advButton->setStyleSheet(key("QPushButton { background: transparent; border: none; }"));
    connect(m_advButton, &QPushButton::clicked, this, &LeftViewController::jumpAdv);

    DataRequest().PostForUrl(
        settings::text(key("api_adve")), {}, this,
        [this](const QVariant& answer) {
            const QVariantMap reply = answer.toMap();
            const QVariant code = reply.value(key("code"));
            // Only the text "200" counts; a numeric 200 is refused. A refused answer also removes
            // the stored advertisement data, while a request that fails leaves them as they were.
            if (code.typeId() != QMetaType::QString || code.toString() != QLatin1String("200")) {
                UserDefaults::standard().remove(key("advdata"));
                return;
            }
            const QVariantMap datas = reply.value(key("datas")).toMap();
            UserDefaults::standard().setObject(key("advdata"), datas);
            const QString picture = dictionaries::stringForKey_zvt(datas, key("ad_pic"));
            if (picture.isEmpty()) {
                m_advImage->hide();
                return;
            }
            setAdvImage(picture);
        },
        [](const RequestError&) {});
}

void LeftViewController::setAdvImage(const QString& address) {
    media::loadConfinedPicture(address, m_advImage, [this](std::optional<QImage> image) {
        // Without an image the strip keeps what it showed, and its button still works.
        if (image) m_advImage->setPixmap(QPixmap::fromImage(*image));
    });
}

// The target of a tap comes from the services configuration, not from the server's answer; when it
// is not set, the text is empty and jumpAdv opens nothing.
QString LeftViewController::advertisementAddress() {
    return services::value(key("leftMenuAdvertisement")).value_or(QString());
}

void LeftViewController::jumpAdv() {
    qCInfo(logLeftMenu) << "advertisement tapped";
    const QString address = advertisementAddress();
    if (!address.isEmpty()) openUrlWithPWKWebview(address, std::nullopt);
}

// Places everything for the unscaled, unmoved pose. Callers follow it with poseContentView, or a
// menu that is scaled or moved would jump back to rest.
void LeftViewController::layOutContent() {
    if (!m_contentView) return;
    const int h = height();
    if (m_style == 1) {
        m_contentView->setGeometry(0, 0, m_contenViewWidth, h);
        m_bgImageView->setGeometry(m_contentView->rect());
    } else {
        m_bgImageView->setGeometry(rect());
        m_contentView->setGeometry(rect());
    }
    // The table's leading edge is where the content stood when it loaded: at rest, at 0. On a
    // notched screen in landscape the header, the rows and the strip keep clear of the sensor
    // housing, as the page does; the background still reaches the edge.
    const int left = ui::sideInset(ui::deviceIsNotched(), width() > h);
    const int inner = std::max(0, m_contenViewWidth - left);
    layOutLogo(left);
    // In a pane 800 high with the logo header the table gets 800 - 40 - 142 = 618 points; a pane
    // too low for it gives 0.
    m_table->setGeometry(left, m_myTabelViewY, inner,
                         std::max(0, h - kTableBottom - m_myTabelViewY));
    if (m_advImage) {
        m_advImage->setGeometry(left, h - kAdvHeight, inner, kAdvHeight);
        m_advButton->setGeometry(0, kAdvHeight - kAdvButtonHeight, inner, kAdvButtonHeight);
    }
    // Covers the whole pane, not just the menu's width, as a moved or scaled picture may be drawn
    // outside the content's place at rest.
    m_contentPicture->setGeometry(rect());
    m_contentPicture->raise();
}

void LeftViewController::resizeEvent(QResizeEvent* event) {
    ui::Screen::resizeEvent(event);
    // While the menu is hidden, the picture that a scaled pose takes of its content hands this
    // resize to the menu again before it counts as delivered: the inner one is let go.
    if (m_resizing) return;
    const QScopedValueRollback<bool> resizing(m_resizing, true);
    layOutContent();
    if (m_contentView) poseContentView(m_scale, m_offset);
}

void LeftViewController::showEvent(QShowEvent* event) {
    ui::Screen::showEvent(event);
    // The picture widget being switched on means a scaled pose is in force. Its pixmap was skipped
    // or dropped while the menu was hidden, so the pose is repeated to take a new one.
    if (m_contentView && m_contentPicture->isVisibleTo(this)) poseContentView(m_scale, m_offset);
}

void LeftViewController::hideEvent(QHideEvent* event) {
    ui::Screen::hideEvent(event);
    // Frees only the pixmap; the widget stays switched on, which is how showEvent knows that a
    // picture is needed.
    if (m_contentPicture) static_cast<ContentPicture*>(m_contentPicture)->picture = QPixmap();
}

void LeftViewController::setDim(double alpha) {
    // Expected between 0 and 1, as paintEvent turns it into an alpha of 0 to 255: 0.4 becomes 102.
    // Only style 1 paints it.
    m_dim = alpha;
    update();
}

void LeftViewController::paintEvent(QPaintEvent* event) {
    ui::Screen::paintEvent(event);
    if (m_style != 1 || m_dim <= 0) return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(m_dim * 255))));
}

void LeftViewController::poseContentView(double scale, double offset) {
    // Stored before the check for content, so that a pose set before viewDidLoad is not lost.
    m_scale = scale;
    m_offset = offset;
    if (!m_contentView) return;
    const QRect base = m_style == 1 ? QRect(0, 0, m_contenViewWidth, height()) : rect();
    // The tolerance takes a scale that is off by rounding as 1. The real widgets are then shown
    // and the rows can be pressed; in a scaled pose only the picture is visible, and it takes no
    // mouse events.
    if (std::abs(scale - 1) < 1e-6) {
        m_contentPicture->hide();
        m_contentView->setGeometry(base.translated(int(std::lround(offset)), 0));
        m_contentView->show();
        return;
    }
    // A scaled pose is drawn from a picture of the content at rest.
    m_contentView->setGeometry(base);
    auto* picture = static_cast<ContentPicture*>(m_contentPicture);
    // On a clear ground: the background picture lies behind the rows. A closed menu, which
    // nobody sees, takes its picture when it is shown.
    picture->picture = isVisible() ? ui::snapshot(m_contentView) : QPixmap();
    const QPointF centre = QRectF(base).center();
    // The offset is scaled too, as if it were applied inside the scaling. For a base of 280 by
    // 600, scale 0.8 and offset -100, the size is 224 by 480, the frame starts at (28, 60) and
    // then moves by -80 to x = -52.
    const QSizeF size = QSizeF(base.size()) * scale;
    picture->frame = QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size)
                         .translated(offset * scale, 0);
    m_contentView->hide();
    m_contentPicture->show();
    m_contentPicture->update();
}

// ---- actions

SliderViewController* LeftViewController::slider() const {
    // Climbs the parent chain and gives null when the menu is not inside a slide container, which
    // callers must check.
    for (QObject* up = parent(); up; up = up->parent())
        if (auto* container = qobject_cast<SliderViewController*>(up)) return container;
    return nullptr;
}

ViewController* LeftViewController::mainPage() const {
    SliderViewController* container = slider();
    ui::Screen* main = container ? container->MainVC() : nullptr;
    // With tabs the page is the selected one, and an index outside the list gives null. Without
    // tabs the main screen must itself be a ViewController, or the result is null too.
    if (auto* tabs = qobject_cast<GXViewController*>(main)) {
        const int selected = tabs->selectedPage();
        const QList<ViewController*>& pages = tabs->viewControllers();
        return selected >= 0 && selected < pages.size() ? pages[selected] : nullptr;
    }
    return qobject_cast<ViewController*>(main);
}

void LeftViewController::showContent() {
    SliderViewController* container = slider();
    if (!container) return;
    // The container is asked for the current main screen by its class name, with a fixed name when
    // there is none.
    ui::Screen* main = container->MainVC();
    container->showContentControllerWithModel(
        main ? QString::fromLatin1(main->metaObject()->className()) : key("MainViewController"));
}

void LeftViewController::didSelectRow(int row) {
    using function_codes::Action;
    if (row < 0 || row >= m_entries.size()) return;
    // A copy, so the entry stays valid while its action runs, even if the list is replaced
    // meanwhile.
    const sidemenuBtn entry = m_entries[row];
    switch (function_codes::actionFor(function_codes::Reader::LeftMenu, entry.menuType)) {
    case Action::Share:
        share();
        break;
    case Action::Scan:
        gotoBarCode();
        break;
    case Action::About:
        gotoAbout();
        break;
    case Action::CleanCache:
        cleanCache();
        break;
    case Action::OpenInBrowser:
        openURLWithBrowser();
        break;
    case Action::PostToPages:
        // The pages receive the menu type itself as the code.
        functionWithPWKWebview(entry.menuType);
        break;
    case Action::RedPacket:
        // A tap opens the packet already held and then requests the next one; with none held it
        // only makes the request.
        if (!hongbaoURL.isEmpty()) pushToQRCodeResultControllerWithUrl(hongbaoURL, hongbaoTitle);
        getHongBao();
        break;
    default:
        // Menu types without a case above act as plain links, and a row without an address does
        // nothing.
        if (!entry.url.isEmpty()) openUrlWithPWKWebview(entry.url, std::nullopt);
        break;
    }
}

void LeftViewController::gotoBarCode() {
    if (!settings::isOn(key("is_qcode"))) return switchedOff("没有开启扫码功能");
    auto* scanner = new BarCodeViewController;
    // The result comes back through QRCodeScanFinishiResult.
    scanner->setDelegate(this);
    scanner->callBackName = std::nullopt;
    present(scanner, true);
}

void LeftViewController::QRCodeScanFinishiResult(const QString& text,
                                                 const std::optional<QString>& callbackName) {
    // The text may be anything a code holds: the log gets its length only.
    qCInfo(logLeftMenu) << "scanned" << text.size() << "characters, callback"
                        << callbackName.value_or(QString());
    openUrlWithPWKWebview(text, std::nullopt);
}

void LeftViewController::gotoAbout() {
    if (ui::NavigationStack* stack = navigationStack()) stack->push(new AboutViewController, true);
}

void LeftViewController::cleanCache() {
    if (!settings::isOn(key("is_clear_cache"))) return switchedOff("没有开启清除缓存功能");
    // On the next turn, as a tap's own handling ends first.
    QPointer<LeftViewController> self(this);
    // The menu is the context object of the queued call, so Qt drops the call if the menu is
    // deleted first; the pointer is therefore still set when the lambda runs.
    QMetaObject::invokeMethod(
        this, [self] { commands::cleanCacheBehindHud(self->window()); }, Qt::QueuedConnection);
}

void LeftViewController::openURLWithBrowser() {
    if (!settings::isOn(key("JSControlOpenUrl"))) return switchedOff("没有开启浏览器打开地址功能");
    // The address the main page was made with, not the one it shows now.
    ViewController* page = mainPage();
    commands::openInSettingBrowser(page ? page->beginUrl() : QString());
}

void LeftViewController::getHongBao() {
    BottomStrip::requestRedPacket(this, redpacketID, [this](const QVariantMap& reply) {
        // An answer that does not pass leaves the held packet as it was; otherwise address, title
        // and id are replaced together, and the new id goes out with the next request.
        if (!BottomStrip::isCurrentPacket(reply)) return;
        hongbaoURL = dictionaries::stringForKey_zvt(reply, key("url"));
        hongbaoTitle = dictionaries::stringForKey_zvt(reply, key("title"));
        redpacketID = dictionaries::stringForKey_zvt(reply, key("redpacket_id"));
    });
}

void LeftViewController::pushToQRCodeResultControllerWithUrl(const QString& url,
                                                             const QString& title) {
    QRCodeResultController::pushWithUrl(navigationStack(), url, title);
}

void LeftViewController::openUrlWithPWKWebview(const QString& url,
                                               const std::optional<QString>& title) {
    QVariantMap object{{key("urlString"), url}};
    // The title key is left out when no title was given, so a receiver can tell that from an empty
    // title.
    if (title) object.insert(key("title"), *title);
    Q_EMIT NotificationCenter::instance().qrCodeResult(object);
    showContent();
}

void LeftViewController::functionWithPWKWebview(const QString& code) {
    // Posts the code first and then brings the content back, in the same order as
    // openUrlWithPWKWebview.
    Q_EMIT NotificationCenter::instance().functionPWKWebview(code);
    showContent();
}
