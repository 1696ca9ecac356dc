#include "services/device/ContactPicker.h"

#include "ui/PickerBar.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString rowText(const platform::Contact& contact) {
    QString name = QStringList({contact.familyName, contact.givenName}).join(QLatin1Char(' '));
    name = name.trimmed();
    QStringList lines{name.isEmpty() ? QStringLiteral("无姓名") : name};
    for (const platform::LabeledValue& number : contact.phoneNumbers)
        lines.append(number.value);
    for (const platform::LabeledValue& address : contact.emailAddresses)
        lines.append(address.value);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ContactPicker::ContactPicker(QList<platform::Contact> contacts, QWidget* parent)
    : ui::Screen(parent), m_contacts(std::move(contacts)) {
    setTitle(QStringLiteral("通讯录"));
    ui::paintPickerBackground(this);
}

void ContactPicker::viewDidLoad() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QPushButton* cancel = ui::addPickerBar(this, layout, title());

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("contactList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral(
        "QListWidget::item { padding: 10px 16px; border-bottom: 1px solid #E5E5EA; }"));
    for (const platform::Contact& contact : std::as_const(m_contacts))
        m_list->addItem(rowText(contact));
    layout->addWidget(m_list, 1);

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(cancel, &QPushButton::clicked, this, [this] { choose(-1); });
}

void ContactPicker::choose(int row) {
    if (m_answered) return;
    m_answered = true;
    if (row >= 0 && row < m_contacts.size())
        Q_EMIT picked(m_contacts.at(row));
    else
        Q_EMIT cancelled();
    dismiss(true);
}
