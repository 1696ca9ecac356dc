/*
 * Gives a picker a white page and a top bar with a cancel button and a centred title. addPickerBar
 * appends the bar and its hairline to the caller's layout, then leaves a StatusBarMargin on the
 * picker, which works out the top margin again at each resize. What the cancel button does is left
 * to the caller.
 */
#include "ui/PickerBar.h"

#include "ui/Fonts.h"
#include "ui/Notch.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

namespace {

/// Keeps a picker's layout below the status bar as the picker changes size.
class StatusBarMargin : public QObject {
public:
    StatusBarMargin(QWidget* picker, QVBoxLayout* layout) : QObject(picker), m_layout(layout) {
        picker->installEventFilter(this);
        // Sets the margin for the present size, without waiting for a resize.
        follow(picker->size());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) follow(static_cast<QWidget*>(watched)->size());
        return QObject::eventFilter(watched, event);
    }

private:
    void follow(QSize size) {
        // The layout can be deleted before the picker, and the QPointer is null then.
        if (!m_layout) return;
        QMargins margins = m_layout->contentsMargins();
        margins.setTop(statusBarHeight(deviceIsNotched(), size.width() > size.height(), false));
        m_layout->setContentsMargins(margins);
    }

    QPointer<QVBoxLayout> m_layout;
};

} // namespace

void paintPickerBackground(QWidget* picker) {
    picker->setAutoFillBackground(true);
    QPalette background = picker->palette();
    background.setColor(QPalette::Window, Qt::white);
    picker->setPalette(background);
}

QPushButton* addPickerBar(QWidget* picker, QVBoxLayout* layout, const QString& title) {
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(8, 0, 8, 0);
    auto* cancel = new QPushButton(QStringLiteral("取消"), picker);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    cancel->setMinimumHeight(44);
    cancel->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: #1E88E5; font-size: 17px; }"));
    auto* heading = new QLabel(title, picker);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    QFont font = heading->font();
    font.setPixelSize(17);
    heading->setFont(ui::bold(font));
    bar->addWidget(cancel);
    bar->addWidget(heading, 1);
    // As wide as the cancel button, so that the heading is centred on the bar and not on the space
    // beside the button.
    bar->addSpacing(cancel->sizeHint().width());
    layout->addLayout(bar);
    auto* line = new QFrame(picker);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E5EA;"));
    layout->addWidget(line);
    // The picker owns the filter as its parent, so nothing here keeps or deletes it.
    new StatusBarMargin(picker, layout);
    return cancel;
}

} // namespace ui
