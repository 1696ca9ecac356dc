#include "ui/PickerBar.h"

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
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 8, 12, 8);
    auto* cancel = new QPushButton(QStringLiteral("取消"), picker);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setFlat(true);
    auto* heading = new QLabel(title, picker);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    bar->addWidget(cancel);
    bar->addWidget(heading, 1);
    bar->addSpacing(cancel->sizeHint().width());
    layout->addLayout(bar);
    return cancel;
}

} // namespace ui
