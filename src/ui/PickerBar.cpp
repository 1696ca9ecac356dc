#include "ui/PickerBar.h"

#include "ui/Notch.h"
#include "ui/PhoneWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

void paintPickerBackground(QWidget* picker) {
    picker->setAutoFillBackground(true);
    QPalette background = picker->palette();
    background.setColor(QPalette::Window, Qt::white);
    picker->setPalette(background);
}

QPushButton* addPickerBar(QWidget* picker, QVBoxLayout* layout, const QString& title) {
    const ui::PhoneWindow* window = ui::PhoneWindow::current();
    const bool landscape = window && ui::isLandscape(window->interfaceOrientation());
    QMargins margins = layout->contentsMargins();
    margins.setTop(ui::statusBarHeight(ui::deviceIsNotched(), landscape, false));
    layout->setContentsMargins(margins);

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
    QFont bold = heading->font();
    bold.setPixelSize(17);
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    bar->addWidget(cancel);
    bar->addWidget(heading, 1);
    bar->addSpacing(cancel->sizeHint().width());
    layout->addLayout(bar);

    auto* line = new QFrame(picker);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #E5E5EA;"));
    layout->addWidget(line);
    return cancel;
}

} // namespace ui
