/*
 * Shows alerts, prompts and action sheets one at a time over the app's current window and runs the
 * action of the button that answers them. The show functions pass through enqueue(), which writes
 * to the journal and appends to a queue; showWaitingAlerts() then builds an AlertOverlay or a
 * SheetOverlay for the front entry. A tap goes through Overlay::answer() to the leaving move, and
 * from there to the free function answered(), which pops the entry, runs the callbacks and brings
 * up the next one. The queue and onScreen are shared: the front entry belongs to the view on
 * screen until that view is answered or destroyed.
 */
#include "ui/Alerts.h"

#include "base/Journal.h"
#include "ui/Fonts.h"
#include "ui/Motion.h"
#include "ui/Notch.h"
#include "ui/PhoneWindow.h"
#include "ui/Snapshot.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <deque>

namespace ui {

AlertButton AlertButton::ok(std::function<void()> action) {
    return {QStringLiteral("确定"), Style::Default, std::move(action)};
}

AlertButton AlertButton::cancel(std::function<void()> action) {
    return {QStringLiteral("取消"), Style::Cancel, std::move(action)};
}

namespace {

const QColor tint(0x00, 0x7a, 0xff);
const QColor destructiveTint(0xff, 0x3b, 0x30);
const QColor hairline(0x3c, 0x3c, 0x43, 70);
const QColor panelColour(255, 255, 255);
constexpr qreal panelRadius = 14;
constexpr int backdropAlpha = 100;

// From DemiBold up the font goes through ui::bold(), which sets the weight to Bold on the regular
// face, so DemiBold and Bold look alike here.
QFont uiFont(int pixels, QFont::Weight weight) {
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return weight >= QFont::DemiBold ? ui::bold(font) : font;
}

// The label comes back without a geometry: the height of wrapped text depends on the width, so
// callers ask heightForWidth() first and place the label afterwards.
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Left to itself QLabel guesses the format, and a message that looks like HTML would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

/// A button of an alert panel or a sheet: its title drawn in the style's colour, a shade while
/// pressed, a hairline on top and, side by side, on the left. It holds no mnemonic: the title is
/// painted, never set as button text.
class PanelButton : public QAbstractButton {
public:
    // `index` is the button's place in Alert::buttons, not its slot on the panel. The panels
    // reorder their buttons, and the action is looked up by this index in the end.
    PanelButton(const AlertButton& button, int index, int pixels, QWidget* parent)
        : QAbstractButton(parent)
        , m_title(button.title)
        , m_style(button.style)
        , m_index(index)
        , m_pixels(pixels) {
        setAccessibleName(button.title);
        // A tap must not take the keyboard focus away from a prompt's text field.
        setFocusPolicy(Qt::NoFocus);
    }

    int index() const { return m_index; }
    void setEdges(bool top, bool left) {
        m_top = top;
        m_left = left;
    }
    /// The panel's rounded outline in this button's coordinates, so the pressed shade keeps
    /// the panel's corners.
    void setOutline(const QPainterPath& outline) { m_outline = outline; }
    void setBold(bool bold) { m_bold = bold; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isDown()) {
            // The clip is undone before the hairlines and the title are drawn, so that it applies
            // to the shade alone.
            p.save();
            if (!m_outline.isEmpty()) p.setClipPath(m_outline);
            p.fillRect(rect(), QColor(0, 0, 0, 24));
            p.restore();
        }
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(hairline);
        if (m_top) p.drawLine(0, 0, width(), 0);
        if (m_left) p.drawLine(0, 0, 0, height());
        const bool bold = m_bold || m_style == AlertButton::Style::Cancel;
        p.setFont(uiFont(m_pixels, bold ? QFont::DemiBold : QFont::Normal));
        p.setPen(m_style == AlertButton::Style::Destructive ? destructiveTint : tint);
        // Leaves 8 pixels free on each side; a button 135 wide elides its title at 119.
        const QRect box = rect().adjusted(8, 0, -8, 0);
        p.drawText(box, Qt::AlignCenter,
                   p.fontMetrics().elidedText(m_title, Qt::ElideRight, box.width()));
    }

private:
    QString m_title;
    AlertButton::Style m_style;
    int m_index;
    int m_pixels;
    bool m_top = false;
    bool m_left = false;
    bool m_bold = false;
    QPainterPath m_outline;
};

/// A white rounded panel that holds the texts and buttons.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

    // Follows the current size, so the panel has to be resized before its buttons are given this
    // outline.
    QPainterPath outline() const {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), panelRadius, panelRadius);
        return path;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(outline(), panelColour);
    }
};

/// A picture a sheet previews: cut to fill its square, with rounded corners and a hairline.
class Thumbnail : public QWidget {
public:
    Thumbnail(const QImage& image, QWidget* parent) : QWidget(parent), m_image(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath path;
        // The half-pixel inset puts the one-pixel border on pixel centres and keeps it inside the
        // widget.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.setClipPath(path);
        // The image covers the whole square and the excess is cut evenly: 200 x 100 in a 64 x 64
        // square becomes 128 x 64, drawn from x = -32.
        const QSizeF fill = QSizeF(m_image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(
            QRectF(QPointF((width() - fill.width()) / 2, (height() - fill.height()) / 2), fill),
            m_image);
        // The border runs along the clip path, so a clip still in force would cut off the outer
        // half of its stroke.
        p.setClipping(false);
        p.setPen(QPen(hairline, 1));
        p.drawPath(path);
    }

private:
    QImage m_image;
};

/// The full-window layer under an alert or a sheet: dims the screen and answers once.
class Overlay : public QWidget {
public:
    std::function<void(int index)> answered;

    explicit Overlay(const Alert& alert) : m_alert(alert) {
        setAttribute(Qt::WA_NoSystemBackground);
    }

    virtual void appear() = 0;
    /// The text typed into the alert's field.
    virtual QString fieldText() const { return {}; }

protected:
    /// Runs the leaving move, then reports the button.
    virtual void leave(std::function<void()> done) = 0;

    // The way out for both buttons and taps on the dimmed area. The index is reported only when
    // the leaving move is done, so the button's action runs after the panel has left the screen.
    void answer(int index) {
        // Buttons can still be tapped while a sheet is leaving; a second answer would pop another
        // queue entry.
        if (m_answering) return;
        m_answering = true;
        leave([this, index] {
            if (answered) answered(index);
        });
    }

    void connectButton(PanelButton* button) {
        connect(button, &QAbstractButton::clicked, this,
                [this, index = button->index()] { answer(index); });
    }

    void paintBackdrop(QPainter& p) {
        // Follows the move: with m_shown at 0.5 the black has alpha 50 of 255.
        p.fillRect(rect(), QColor(0, 0, 0, qRound(backdropAlpha * m_shown)));
    }

    // An ignored press would travel on to the parent widget; accepting it keeps it from what lies
    // under the overlay.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    Alert m_alert;
    qreal m_shown = 0; // 0 hidden .. 1 fully shown
    bool m_answering = false;
};

/// The centred alert panel; it scales in from a snapshot, since widgets themselves do not scale.
class AlertOverlay : public Overlay {
public:
    // Lays the whole panel out from top to bottom, with `y` as the running edge. A title 25 high
    // and a message 18 high give 20 + 25 + 4 + 18 + 20 = 87 as the top of the buttons. The width
    // is fixed, so this needs no window yet; only the panel's position does, and placePanel() sets
    // that.
    AlertOverlay(const Alert& alert, const std::optional<AlertField>& field)
        : Overlay(alert), m_panel(new Panel(this)) {
        constexpr int width = 270;
        constexpr int side = 16;
        int y = 0;
        if (!alert.title.isEmpty() || !alert.message.isEmpty()) {
            y = 20;
            if (!alert.title.isEmpty()) {
                auto* title =
                    plainLabel(alert.title, uiFont(17, QFont::DemiBold), Qt::black, m_panel);
                title->setObjectName(QStringLiteral("title"));
                const int height = title->heightForWidth(width - 2 * side);
                title->setGeometry(side, y, width - 2 * side, height);
                y += height;
            }
            if (!alert.message.isEmpty()) {
                if (!alert.title.isEmpty()) y += 4;
                auto* message =
                    plainLabel(alert.message, uiFont(13, QFont::Normal), Qt::black, m_panel);
                message->setObjectName(QStringLiteral("message"));
                const int height = message->heightForWidth(width - 2 * side);
                message->setGeometry(side, y, width - 2 * side, height);
                y += height;
            }
            y += 20;
        }
        if (field) {
            // Without texts the field starts 20 down; with texts it takes 8 back from their bottom
            // margin. In the case above the field stands at 79 and the buttons at 79 + 28 + 16 =
            // 123.
            y = y == 0 ? 20 : y - 8;
            constexpr int fieldHeight = 28;
            m_field = new QLineEdit(m_panel);
            m_field->setObjectName(QStringLiteral("textField"));
            m_field->setPlaceholderText(field->placeholder);
            m_field->setFont(uiFont(13, QFont::Normal));
            m_field->setGeometry(side, y, width - 2 * side, fieldHeight);
            y += fieldHeight + 16;
        }

        // Two buttons stand side by side, the cancel one on the left; more stand in a column
        // with the cancel one last.
        QList<int> order;
        // Only the first button in the cancel style is set apart; a later one keeps its place
        // among the others. Three buttons with the cancel one in the middle give the order 0, 2,
        // 1.
        int cancel = -1;
        for (int i = 0; i < alert.buttons.size(); ++i) {
            if (cancel < 0 && alert.buttons.at(i).style == AlertButton::Style::Cancel)
                cancel = i;
            else
                order.append(i);
        }
        const bool sideBySide = alert.buttons.size() == 2;
        if (cancel >= 0) {
            if (sideBySide)
                order.prepend(cancel);
            else
                order.append(cancel);
        }
        constexpr int buttonHeight = 44;
        // Two buttons share one row of 44, any other number takes 44 each: three buttons under a
        // top edge of 87 make a panel 219 high.
        const int panelHeight =
            y + (sideBySide ? buttonHeight : buttonHeight * int(alert.buttons.size()));
        m_panel->resize(width, panelHeight);
        const QPainterPath outline = m_panel->outline();
        for (int slot = 0; slot < order.size(); ++slot) {
            const int index = order.at(slot);
            auto* button = new PanelButton(alert.buttons.at(index), index, 17, m_panel);
            QRect box = sideBySide ? QRect(slot * width / 2, y, width / 2, buttonHeight)
                                   : QRect(0, y + slot * buttonHeight, width, buttonHeight);
            if (sideBySide && slot == 1) box.setRight(width - 1);
            button->setGeometry(box);
            // A line on top parts a button from the texts or from the button above it, and a line
            // on the left parts the two halves. The first button of a panel without texts or field
            // gets none, as it touches the panel's own edge.
            button->setEdges(y > 0 || (!sideBySide && slot > 0), sideBySide && slot == 1);
            // The outline is in panel coordinates; shifting it by the button's corner makes it fit
            // the button's own.
            button->setOutline(outline.translated(-box.topLeft()));
            connectButton(button);
        }
        // Keeps the real panel out of sight, and its buttons out of reach, until appear() has
        // finished its move.
        m_panel->hide();
    }

    void appear() override {
        // The panel is centred first because paintEvent() places the snapshot by the panel's
        // geometry.
        placePanel();
        m_snapshot = snapshot(m_panel);
        m_motion = motion::run(
            this, motion::alertInMs, QEasingCurve::OutCubic,
            [this](qreal t) {
                m_shown = t;
                update();
            },
            [this] {
                m_shown = 1;
                // A null snapshot tells paintEvent() to draw only the dimming, as the real panel
                // takes over from here.
                m_snapshot = {};
                m_panel->show();
                // A hidden widget can't hold the keyboard focus, so this has to come after show().
                if (m_field) m_field->setFocus();
                update();
            });
    }

protected:
    // Swaps the live panel for a fresh picture, which has the text typed so far, and fades that
    // together with the dimming.
    void leave(std::function<void()> done) override {
        if (m_motion) m_motion->stop();
        m_snapshot = snapshot(m_panel);
        m_panel->hide();
        m_leaving = true;
        const qreal from = m_shown;
        motion::run(
            this, motion::alertOutMs, QEasingCurve::InQuad,
            [this, from](qreal t) {
                m_shown = from * (1 - t);
                update();
            },
            std::move(done));
    }

    void resizeEvent(QResizeEvent*) override { placePanel(); }

    QString fieldText() const override { return m_field ? m_field->text() : QString(); }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintBackdrop(p);
        if (m_snapshot.isNull()) return;
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setOpacity(m_shown);
        // The panel shrinks to its true size on arrival but keeps that size while it fades out, so
        // m_shown alone can't decide the scale.
        const qreal scale = m_leaving ? 1.0 : motion::mix(1.15, 1.0, m_shown);
        const QPointF centre = QRectF(m_panel->geometry()).center();
        const QSizeF size = QSizeF(m_panel->size()) * scale;
        p.drawPixmap(QRectF(centre - QPointF(size.width(), size.height()) / 2, size), m_snapshot,
                     QRectF(m_snapshot.rect()));
    }

private:
    void placePanel() {
        const QSize size = m_panel->size();
        m_panel->move((width() - size.width()) / 2, (height() - size.height()) / 2);
    }

    Panel* m_panel;
    QLineEdit* m_field = nullptr;
    QPixmap m_snapshot;
    QPointer<QVariantAnimation> m_motion;
    bool m_leaving = false;
};

/// The action sheet: its buttons in one panel at the bottom, the cancel button in its own
/// panel below. It slides up; a tap on the dimmed part answers with the cancel button.
class SheetOverlay : public Overlay {
public:
    // Only looks up the first cancel button. The panels themselves are built in appear(), because
    // their width depends on that of the window.
    SheetOverlay(const Alert& alert, QList<QImage> pictures)
        : Overlay(alert), m_pictures(std::move(pictures)), m_sheet(new QWidget(this)) {
        for (int i = 0; i < alert.buttons.size(); ++i) {
            if (m_cancel < 0 && alert.buttons.at(i).style == AlertButton::Style::Cancel)
                m_cancel = i;
        }
    }

    void appear() override {
        build();
        place();
        // The resting place is read after place(); the move then starts with the sheet's top at
        // the window's bottom edge.
        const int rest = m_sheet->y();
        m_motion = motion::run(
            this, motion::presentMs - 50, QEasingCurve::OutCubic,
            [this, rest](qreal t) {
                m_shown = t;
                m_sheet->move(m_sheet->x(), motion::mix(height(), rest, t));
                update();
            },
            [this] { m_shown = 1; });
    }

protected:
    void leave(std::function<void()> done) override {
        if (m_motion) m_motion->stop();
        // The sheet's buttons are live while it still rises, so leaving starts from the present
        // dimming and position. Answered at m_shown 0.6, the dimming falls from 0.6 to 0 without a
        // jump to full.
        const qreal from = m_shown;
        const int start = m_sheet->y();
        motion::run(
            this, motion::alertOutMs + 100, QEasingCurve::InCubic,
            [this, from, start](qreal t) {
                m_shown = from * (1 - t);
                m_sheet->move(m_sheet->x(), motion::mix(start, height(), t));
                update();
            },
            std::move(done));
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // Both panels and the gap between them lie inside the sheet's geometry, so a tap on a text
        // or in the gap doesn't cancel. Without a cancel button a tap outside does nothing.
        if (m_cancel >= 0 && !m_sheet->geometry().contains(event->position().toPoint()))
            answer(m_cancel);
    }

    void resizeEvent(QResizeEvent*) override {
        // Resizes before appear() are passed over, as nothing has been laid out yet.
        if (!m_built) return;
        build();
        place();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintBackdrop(p);
    }

private:
    // Throws away the sheet's children and lays them out anew, on appearing and on every later
    // resize. It sets the sheet's size but not its position, so place() has to follow.
    void build() {
        m_built = true;
        qDeleteAll(m_sheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        // Keeps 8 pixels free on each side up to a limit of 400: a window 390 wide gives 374, one
        // 800 wide gives 400.
        const int width = qMin(this->width() - 16, 400);
        constexpr int buttonHeight = 57;
        constexpr int gap = 8;

        auto* group = new Panel(m_sheet);
        int y = 0;
        if (!m_alert.title.isEmpty() || !m_alert.message.isEmpty()) {
            const QColor grey(0x8a, 0x8a, 0x8e);
            y = 14;
            const int textWidth = width - 32;
            if (!m_alert.title.isEmpty()) {
                auto* title = plainLabel(m_alert.title, uiFont(13, QFont::DemiBold), grey, group);
                const int height = title->heightForWidth(textWidth);
                title->setGeometry(16, y, textWidth, height);
                y += height + 2;
            }
            if (!m_alert.message.isEmpty()) {
                auto* message = plainLabel(m_alert.message, uiFont(13, QFont::Normal), grey, group);
                const int height = message->heightForWidth(textWidth);
                message->setGeometry(16, y, textWidth, height);
                y += height;
            }
            y += 14;
        }
        y = placePictures(group, y, width);
        QList<int> others;
        for (int i = 0; i < m_alert.buttons.size(); ++i) {
            if (i != m_cancel) others.append(i);
        }
        for (int slot = 0; slot < others.size(); ++slot) {
            auto* button =
                new PanelButton(m_alert.buttons.at(others.at(slot)), others.at(slot), 20, group);
            button->setGeometry(0, y, width, buttonHeight);
            button->setEdges(y > 0, false);
            y += buttonHeight;
            connectButton(button);
        }
        group->setGeometry(0, 0, width, y);
        group->setVisible(y > 0);
        // The outlines wait until here because the group's height, and with it its lower corners,
        // is known only after the last button.
        for (auto* button : group->findChildren<PanelButton*>())
            button->setOutline(group->outline().translated(-button->pos()));

        int height = y;
        if (m_cancel >= 0) {
            // No gap when the cancel panel stands alone.
            if (height > 0) height += gap;
            auto* cancelGroup = new Panel(m_sheet);
            cancelGroup->setGeometry(0, height, width, buttonHeight);
            auto* button = new PanelButton(m_alert.buttons.at(m_cancel), m_cancel, 20, cancelGroup);
            button->setGeometry(cancelGroup->rect());
            button->setBold(true);
            button->setOutline(cancelGroup->outline());
            connectButton(button);
            height += buttonHeight;
        }
        // Qt keeps a widget hidden when it is added to a parent that is already visible, so after
        // a resize the new children need an explicit show().
        for (auto* child : m_sheet->findChildren<QWidget*>())
            child->show();
        m_sheet->resize(width, height);
    }

    // The pictures in rows of equal squares, centred; as many to a row as fit at 64 points.
    int placePictures(QWidget* group, int y, int width) {
        if (m_pictures.isEmpty()) return y;
        constexpr int side = 64;
        constexpr int gap = 8;
        const int count = int(m_pictures.size());
        // The last square of a row needs no gap after it, hence the added gap. A sheet 374 wide
        // fits (374 - 32 + 8) / 72 = 4 to a row; fewer pictures lower that to their count, and a
        // narrow sheet still gets 1.
        const int perRow = qBound(1, (width - 32 + gap) / (side + gap), count);
        if (y == 0) y = 14;
        for (int i = 0; i < count; ++i) {
            const int row = i / perRow;
            // The last row may be shorter and is centred by itself: of 6 pictures on a sheet 374
            // wide, the row of 4 starts at x = 47 and the row of 2 at x = 119.
            const int inRow = qMin(perRow, count - row * perRow);
            const int left = (width - inRow * side - (inRow - 1) * gap) / 2;
            auto* thumbnail = new Thumbnail(m_pictures.at(i), group);
            thumbnail->setObjectName(QStringLiteral("sheetPicture"));
            thumbnail->setGeometry(left + (i % perRow) * (side + gap), y + row * (side + gap), side,
                                   side);
        }
        const int rows = (count + perRow - 1) / perRow;
        // Returns the top edge for the buttons: two rows take 2 * 64 + 8 + 14 = 150.
        return y + rows * side + (rows - 1) * gap + 14;
    }

    void place() {
        const bool landscape = width() > height();
        // At least 8 stay free below the sheet, more where the window's bottom inset is larger.
        const int bottom = qMax(8, bottomInset(deviceIsNotched(), landscape));
        m_sheet->move((width() - m_sheet->width()) / 2, height() - bottom - m_sheet->height());
    }

    QList<QImage> m_pictures;
    QWidget* m_sheet;
    int m_cancel = -1;
    bool m_built = false;
    QPointer<QVariantAnimation> m_motion;
};

// One request waiting for its turn. `sheet` chooses the overlay: `field` is handed only to an
// alert and `pictures` only to a sheet.
struct Pending {
    Alert alert;
    bool sheet = false;
    std::optional<AlertField> field = std::nullopt;
    QList<QImage> pictures = {};
};

// A local static exists from the first call on, so nothing depends on the order in which static
// objects are set up.
std::deque<Pending>& queue() {
    static std::deque<Pending> pending;
    return pending;
}

// The overlay on screen, for the front of the queue.
QObject* onScreen = nullptr;

// Closes the front entry for good. The view is called from within its own callback here, so it is
// hidden and deleted later, not at once.
void answered(Overlay* view, int index) {
    // The entry is taken out and onScreen cleared before any callback runs, so a callback may show
    // a new alert itself. With A answered and B waiting, an alert C asked for by A's action goes
    // behind B, and B appears.
    Pending done = std::move(queue().front());
    queue().pop_front();
    onScreen = nullptr;
    view->hide();
    view->deleteLater();
    // Runs for every button, the cancel one too; code that cares which was tapped has to use the
    // button's action. The view still exists here, as deleteLater() waits for the event loop.
    if (done.field && done.field->entered) done.field->entered(view->fieldText());
    if (index >= 0 && index < done.alert.buttons.size() && done.alert.buttons.at(index).action)
        done.alert.buttons.at(index).action();
    // Does nothing when a callback has already brought up the next alert.
    detail::showWaitingAlerts();
}

void enqueue(Alert alert, bool sheet, std::optional<AlertField> field = std::nullopt,
             QList<QImage> pictures = {}) {
    QJsonArray titles;
    for (const auto& button : alert.buttons)
        titles.append(button.title);
    QJsonObject fields{{"title", alert.title}, {"message", alert.message}, {"buttons", titles}};
    if (!pictures.isEmpty()) fields.insert("pictures", int(pictures.size()));
    journal::call(sheet ? QStringLiteral("actionSheet") : QStringLiteral("alert"), fields);
    // Comes after the journal entry, which therefore lists the buttons as the caller gave them:
    // none, in this case.
    if (alert.buttons.isEmpty())
        alert.buttons.append(sheet ? AlertButton::cancel() : AlertButton::ok());
    queue().push_back({std::move(alert), sheet, std::move(field), std::move(pictures)});
    detail::showWaitingAlerts();
}

} // namespace

void showAlert(Alert alert) {
    enqueue(std::move(alert), false);
}

void showNotice(const QString& message) {
    showAlert(Alert{QStringLiteral("提示"), message, {AlertButton::ok()}});
}

void showPrompt(Alert alert, AlertField field) {
    enqueue(std::move(alert), false, std::move(field));
}

void showActionSheet(Alert sheet, QList<QImage> pictures) {
    enqueue(std::move(sheet), true, std::nullopt, std::move(pictures));
}

// An alert counts until its leaving move is over, since only then is its entry popped.
int alertsWaiting() {
    return int(queue().size());
}

QWidget* shownAlert() {
    return static_cast<QWidget*>(onScreen);
}

namespace detail {

// Safe to call at any time: it does nothing while an alert is up, the queue is empty or there is
// no window. In the last case the entries stay queued until a later call.
void showWaitingAlerts() {
    if (onScreen || queue().empty()) return;
    PhoneWindow* window = PhoneWindow::current();
    if (!window) return;
    const Pending& next = queue().front();
    Overlay* view = next.sheet ? static_cast<Overlay*>(new SheetOverlay(next.alert, next.pictures))
                               : static_cast<Overlay*>(new AlertOverlay(next.alert, next.field));
    view->setObjectName(next.sheet ? QStringLiteral("actionSheet") : QStringLiteral("alert"));
    // Set before the view is added and appears, so that a nested call finds the screen taken.
    onScreen = view;
    view->answered = [view](int index) { answered(view, index); };
    // When the window goes with the alert on screen, the alert goes unanswered.
    QObject::connect(view, &QObject::destroyed, [](QObject* gone) {
        // answered() clears onScreen before the view is deleted, so an answered view doesn't match
        // and its entry isn't popped twice. Only the address is compared, as the overlay part of
        // the object is already gone by now.
        if (gone == onScreen) {
            onScreen = nullptr;
            queue().pop_front();
        }
    });
    // The view has to be in the window before appear(), which places it by its width and height.
    window->addOverlay(view);
    view->appear();
}

} // namespace detail

} // namespace ui
