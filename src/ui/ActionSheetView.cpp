/*
 * Slides a panel of choices and a cancel button up from the bottom edge over a dimmed area, and
 * reports the index of the choice that was tapped. A showtype of 0 builds a grid of picture
 * entries, other values a list of text rows. Both builders and the opening animation take their
 * measurements from shownFrame, so m_screen has to be set before them. Opening and closing share
 * m_move, and m_dismissing lets closing start only once. When the closing animation ends, the
 * widget deletes itself, so a plain pointer to it must not be kept beyond that.
 */
#include "ui/ActionSheetView.h"

#include "base/Bundle.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "ui/Motion.h"
#include "ui/PhoneWindow.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The size is set in pixels, so one point here is one pixel whatever the display's DPI.
QFont systemFont(int points) {
    QFont font;
    font.setPixelSize(points);
    return font;
}

QColor grey(double white) {
    return QColor::fromRgbF(float(white), float(white), float(white));
}

// Labels take their text colour from WindowText and buttons from ButtonText, so setting both lets
// one helper serve either kind. Working on a copy of the palette keeps its other roles.
void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

/// A bundle image by name, with or without its extension.
QImage bundleImage(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& candidate :
         {name, name + QStringLiteral(".png"), name + QStringLiteral("@2x.png"),
          name + QStringLiteral(".jpg")}) {
        const QString path = Bundle::main().resourcePath(candidate);
        if (path.isEmpty()) continue;
        QImage image(path);
        if (!image.isNull()) return image;
    }
    return {};
}

/// A white rounded card, clipped.
class Card : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, Qt::white);
    }
};

/// A plain button with a background colour and an optional corner radius.
class PlainButton : public QPushButton {
public:
    // A radius of 0 gives square corners, as the text list uses for its cancel button.
    PlainButton(QWidget* parent, double radius) : QPushButton(parent), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(path, isDown() ? grey(0.93) : QColor(Qt::white));
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    double m_radius;
};

/// Takes the taps that land on the sheet beside its entries, so that only the dimmed area
/// closes it.
class Sheet : public QWidget {
public:
    using QWidget::QWidget;
    // Stays transparent for the grid, where the card and the cancel button float apart; the text
    // list sets a grey that shows in the gap above its cancel button.
    QColor background = Qt::transparent;

protected:
    void paintEvent(QPaintEvent*) override {
        if (background.alpha() == 0) return;
        QPainter(this).fillRect(rect(), background);
    }
    // QWidget's own handlers ignore mouse events, and Qt would then hand them up to
    // ActionSheetView, whose release handler closes the sheet.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

// shownFrame adds up these heights as literal numbers: 102 is the heading 45, a gap of 7 and the
// cancel row 50. A change here has to be carried over there.
constexpr int kHeadingHeight = 45;
constexpr int kGridRow = 76;
constexpr int kEntryHeight = 70;
constexpr int kRowHeight = 50;
constexpr int kMoveMs = 250;
constexpr int kGridTag = 200;
constexpr int kRowTag = 100;

} // namespace

// ---- ActionButton

ActionButton::ActionButton(QWidget* parent)
    : QPushButton(parent), m_image(new QLabel(this)), m_title(new QLabel(this)) {
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(systemFont(11));
    setTextColour(m_title, grey(0.44));
    // The two labels cover much of the button; letting the mouse through them makes a tap on the
    // picture or the title click the button.
    m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ActionButton::setImage(const QImage& image) {
    m_image->setPixmap(QPixmap::fromImage(image));
    // layOut reads the label's size, so the label must be resized before that call.
    m_image->resize(image.isNull() ? QSize() : image.size());
    layOut();
}

void ActionButton::setTitle(const QString& title) {
    m_title->setText(title);
    layOut();
}

// Never drawn pressed: the sheet closes on the release anyway.
void ActionButton::paintEvent(QPaintEvent*) {}

void ActionButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    layOut();
}

// The picture is centred 5 below the top and the title starts 5 below the picture: a picture 40
// high covers 5 to 45, and the title begins at 50.
void ActionButton::layOut() {
    const QSize image = m_image->size();
    m_image->move((width() - image.width()) / 2, 5);
    m_title->setGeometry(0, image.height() + 10, width(), m_title->sizeHint().height());
}

// ---- VerButton

VerButton::VerButton(QWidget* parent) : QPushButton(parent), m_line(new QWidget(this)) {
    // A plain child widget paints its Window colour only with this switched on; without it the
    // separator would not show.
    m_line->setAutoFillBackground(true);
    QPalette palette = m_line->palette();
    palette.setColor(QPalette::Window, grey(0.81));
    m_line->setPalette(palette);
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VerButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), isDown() ? grey(0.93) : QColor(Qt::white));
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void VerButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    // Half a point is one pixel on the phone's screens; a pixel here.
    m_line->setGeometry(0, height() - 1, width(), 1);
}

// ---- ActionSheetView

ActionSheetView::ActionSheetView(const QStringList& titles, const QStringList& imageNames,
                                 const QString& proTitle, int type, QWidget* parent)
    : QWidget(parent)
    , shareBtnTitleArray(titles)
    , shareBtnImgArray(imageNames)
    , protext(proTitle)
    , showtype(type) {
    // The current phone window gives the size if there is one, otherwise the platform's portrait
    // screen does.
    if (ui::PhoneWindow* window = ui::PhoneWindow::current()) {
        m_screen = window->size();
    } else if (platform::Screen* screen = platform::Platform::current().screen) {
        m_screen = screen->portraitSize();
    }
    setGeometry(QRect(QPoint(), m_screen));
    if (showtype == 0) {
        loadUiConfig();
    } else {
        loadActionSheetUi();
    }
    // Comes last because it animates m_backGroundView, which the builders create.
    rise();
}

ActionSheetView::~ActionSheetView() = default;

// The panel's resting place, flush with the bottom of the screen. The grid's height comes from the
// number of images, the list's from the number of titles.
QRect ActionSheetView::shownFrame() const {
    const bool heading = !protext.isEmpty();
    const int w = m_screen.width();
    if (showtype == 0) {
        const qsizetype count = shareBtnImgArray.size();
        // Multiples of three get 3 columns, all other counts 4: six images make 2 rows of 3, five
        // make a row of 4 and a row of 1. loadUiConfig repeats this choice, and the two must agree
        // or entries will not fit the height.
        const qsizetype columns = count % 3 == 0 && count > 0 ? 3 : 4;
        // Rounds up, and keeps one row even for an empty list. Six images with a heading give 2 *
        // 76 + 123 = 275.
        const qsizetype rows = std::max<qsizetype>(1, (count + columns - 1) / columns);
        const int height = int(rows) * kGridRow + (heading ? 123 : 78);
        return QRect(7, m_screen.height() - height, w - 14, height);
    }
    // Three titles with a heading give 3 * 50 + 102 = 252.
    const int height = int(shareBtnTitleArray.size()) * kRowHeight + (heading ? 102 : 57);
    return QRect(0, m_screen.height() - height, w, height);
}

// The heading exists only when protext is not empty, and it starts with this fixed text; setProStr
// replaces it.
QLabel* ActionSheetView::makeHeading(QWidget* parent) {
    m_proL = new QLabel(parent);
    m_proL->setTextFormat(Qt::PlainText);
    m_proL->setAlignment(Qt::AlignCenter);
    m_proL->setText(QStringLiteral("分享至"));
    m_proL->setAutoFillBackground(true);
    QPalette palette = m_proL->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::gray);
    m_proL->setPalette(palette);
    m_proL->setGeometry(0, 0, parent->width(), kHeadingHeight);
    return m_proL;
}

// Needs m_backGroundView in place with its final width, since the button is its child and spans
// it.
void ActionSheetView::makeCancel(int y, bool rounded) {
    m_cancelBtn = new PlainButton(m_backGroundView, rounded ? 4 : 0);
    m_cancelBtn->setText(QStringLiteral("取消"));
    setTextColour(m_cancelBtn, Qt::black);
    m_cancelBtn->setGeometry(0, y, m_backGroundView->width(), kRowHeight);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ActionSheetView::tappedCancel);
}

void ActionSheetView::loadUiConfig() {
    const QRect frame = shownFrame();
    auto* sheet = new Sheet(this);
    m_backGroundView = sheet;
    // Starts just below the screen, already at full size; rise then only has to move it.
    m_backGroundView->setGeometry(frame.x(), m_screen.height(), frame.width(), frame.height());
    m_topsheetView = new Card(m_backGroundView);
    // The card stops 64 above the panel's bottom and the cancel button starts 57 above it, which
    // leaves a gap of 7 between them and, with the button 50 high, 7 beneath it.
    m_topsheetView->setGeometry(0, 0, frame.width(), frame.height() - 64);
    const bool heading = !protext.isEmpty();
    if (heading) makeHeading(m_topsheetView);
    // Top of the first grid row inside the card: 52 with a heading, 7 without.
    LXActionSheetHeight = (heading ? kHeadingHeight : 0) + 7;
    makeCancel(frame.height() - 57, true);

    const qsizetype count = shareBtnImgArray.size();
    const int columns = count % 3 == 0 && count > 0 ? 3 : 4;
    const double columnWidth = double(frame.width()) / columns;
    for (int i = 0; i < count; ++i) {
        auto* button = new ActionButton(m_topsheetView);
        // Images decide how many entries there are. An image without a matching title gets an
        // empty one, and surplus titles are not shown.
        button->setTitle(shareBtnTitleArray.value(i));
        button->setImage(bundleImage(shareBtnImgArray[i]));
        button->setProperty("entryTag", kGridTag + i);
        const int column = i % columns;
        const int row = i / columns;
        // Position is computed from the fractional column width and rounded at the end, so errors
        // don't add up: at a width of 361 with 4 columns, column 3 starts at 270.75 and lands on
        // 271.
        button->setGeometry(QRectF(column * columnWidth, LXActionSheetHeight + row * kGridRow,
                                   columnWidth, kEntryHeight)
                                .toRect());
        connect(button, &QPushButton::clicked, this, [this, button] { BtnClick(button); });
        m_entries << button;
    }
}

void ActionSheetView::loadActionSheetUi() {
    const QRect frame = shownFrame();
    auto* sheet = new Sheet(this);
    sheet->background = grey(0.89);
    m_backGroundView = sheet;
    m_backGroundView->setGeometry(frame.x(), m_screen.height(), frame.width(), frame.height());
    // With three titles and a heading the panel is 252 high: rows end at 45 + 150 = 195 and cancel
    // starts at 202, with the grey background showing between.
    makeCancel(frame.height() - kRowHeight, false);
    const bool heading = !protext.isEmpty();
    if (heading) makeHeading(m_backGroundView);
    const int top = heading ? kHeadingHeight : 0;
    for (int i = 0; i < shareBtnTitleArray.size(); ++i) {
        auto* button = new VerButton(m_backGroundView);
        button->setText(shareBtnTitleArray[i]);
        setTextColour(button, Qt::gray);
        button->setProperty("entryTag", kRowTag + i);
        button->setGeometry(0, top + i * kRowHeight, frame.width(), kRowHeight);
        connect(button, &QPushButton::clicked, this, [this, button] { BtnClick(button); });
        m_entries << button;
    }
}

// Uses the same numbering that btnClick reports; an index out of range gives null.
QPushButton* ActionSheetView::entry(int index) const {
    return index >= 0 && index < m_entries.size() ? m_entries[index] : nullptr;
}

// Empty for the grid, so setOtherBtnColor and setOtherBtnFont leave picture entries as they are.
QList<QPushButton*> ActionSheetView::textRows() const {
    return showtype == 0 ? QList<QPushButton*>() : m_entries;
}

void ActionSheetView::rise() {
    const QRect from = m_backGroundView->geometry();
    const QRect to = shownFrame();
    m_move = ui::motion::run(this, kMoveMs, QEasingCurve::OutCubic, [this, from, to](qreal t) {
        m_backGroundView->move(to.x(), ui::motion::mix(from.y(), to.y(), t));
    });
}

void ActionSheetView::BtnClick(QPushButton* button) {
    // A second tap while the sheet is sliding away is dropped, so btnClick runs at most once per
    // sheet.
    if (m_dismissing || !button) return;
    const int tag = button->property("entryTag").toInt();
    // The kind of entry, not the tag's size, says where its index starts: text row 100 has
    // the tag 200 too.
    const int index = showtype == 0 ? tag - kGridTag : tag - kRowTag;
    // Closing starts before the callback, so m_dismissing is already set while btnClick runs.
    tappedCancel();
    if (btnClick) btnClick(index);
}

void ActionSheetView::tappedCancel() {
    if (m_dismissing) return;
    m_dismissing = true;
    // A rise still in progress would go on moving the panel against the closing animation. The
    // closing one starts from the current geometry, so a half-risen panel doesn't jump.
    if (m_move) m_move->stop();
    const QRect from = m_backGroundView->geometry();
    QPointer<ActionSheetView> self(this);
    m_move = ui::motion::run(
        this, kMoveMs, QEasingCurve::InCubic,
        [this, from](qreal t) {
            // The top edge moves to the bottom of the screen while the height shrinks to 0, and
            // m_fade takes the dimming from full to none in the same time.
            m_backGroundView->setGeometry(from.x(), ui::motion::mix(from.y(), m_screen.height(), t),
                                          from.width(), ui::motion::mix(from.height(), 0, t));
            m_fade = 1 - t;
            update();
        },
        [self] {
            // The guard covers a sheet that was destroyed before the animation ended. Deletion is
            // deferred because this runs inside a callback of the sheet's own animation.
            if (!self) return;
            self->hide();
            self->setParent(nullptr);
            self->deleteLater();
        });
}

void ActionSheetView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The dimming set by setDuration is scaled by the fade: 0.4 halfway through closing gives 0.4
    // * 0.5 * 255 = 51.
    painter.fillRect(rect(), QColor(0, 0, 0, int(std::lround(m_dimAlpha * m_fade * 255))));
}

void ActionSheetView::mouseReleaseEvent(QMouseEvent* event) {
    // Qt keeps sending mouse events to the widget that was pressed, so a release may lie outside
    // it; dragging off the sheet does not close it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tappedCancel();
}

void ActionSheetView::setCancelBtnColor(const QColor& colour) {
    if (m_cancelBtn) setTextColour(m_cancelBtn, colour);
}

void ActionSheetView::setProStr(const QString& text) {
    // Without a heading there is no label, and the call does nothing.
    if (m_proL) m_proL->setText(text);
}

void ActionSheetView::setProFont(int points) {
    if (m_proL) m_proL->setFont(systemFont(points));
}

void ActionSheetView::setCancelBtnFont(int points) {
    if (m_cancelBtn) m_cancelBtn->setFont(systemFont(points));
}

void ActionSheetView::setOtherBtnColor(const QColor& colour) {
    for (QPushButton* row : textRows())
        setTextColour(row, colour);
}

void ActionSheetView::setOtherBtnFont(int points) {
    for (QPushButton* row : textRows())
        row->setFont(systemFont(points));
}

// Takes the opacity of the dimmed area, not a time: 0 is clear and 1 is black. Values in that
// range keep the product in paintEvent within QColor's 0 to 255.
void ActionSheetView::setDuration(double alpha) {
    m_dimAlpha = alpha;
    update();
}
