/*
 * Shows a list of contacts under a bar with a cancel button and reports a single outcome. Rows are
 * added in the order of the stored contacts, so a row's number is also its contact's index. A
 * tapped row and the cancel button both end in choose, which emits one signal and then dismisses
 * the screen.
 */
#include "services/device/ContactPicker.h"

#include "ui/PickerBar.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString rowText(const platform::Contact& contact) {
    // The family name comes first. The trim removes the joining space when one part is missing: ""
    // and "Wei" join to " Wei" and become "Wei", and two empty names leave nothing, so the
    // placeholder is used.
    QString name = QStringList({contact.familyName, contact.givenName}).join(QLatin1Char(' '));
    name = name.trimmed();
    QStringList lines{name.isEmpty() ? QStringLiteral("无姓名") : name};
    // An empty number or address is no line of its own.
    for (const platform::LabeledValue& number : contact.phoneNumbers)
        if (!number.value.trimmed().isEmpty()) lines.append(number.value);
    for (const platform::LabeledValue& address : contact.emailAddresses)
        if (!address.value.trimmed().isEmpty()) lines.append(address.value);
    // Month and day are not padded: 2 May 1990 reads 1990, 5, 2.
    if (contact.birthday.isValid())
        lines.append(QStringLiteral("生日 %1年%2月%3日")
                         .arg(contact.birthday.year())
                         .arg(contact.birthday.month())
                         .arg(contact.birthday.day()));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

ContactPicker::ContactPicker(QList<platform::Contact> contacts, QWidget* parent)
    : ui::Screen(parent), m_contacts(std::move(contacts)) {
    // Set here because viewDidLoad passes title() to the bar.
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
        "QListWidget::item { padding: 8px 12px; border-bottom: 1px solid #e5e5ea; }"));
    // Each row as tall as its lines are as drawn: Chinese names come from a taller fallback
    // font, for which the list's own estimate is short and the row would end in an ellipsis.
    const QFontMetrics metrics(m_list->font());
    for (const platform::Contact& contact : std::as_const(m_contacts)) {
        // Giving the list as parent appends the item, which keeps row and index equal; sorting or
        // skipping rows would make choose return the wrong contact.
        auto* item = new QListWidgetItem(rowText(contact), m_list);
        // The oversized box keeps long lines from being cut, and without a wrap flag the text
        // breaks only at its own line ends.
        const QRect lines = metrics.boundingRect(QRect(0, 0, 10000, 10000),
                                                 Qt::AlignLeft | Qt::AlignTop, item->text());
        item->setSizeHint(QSize(1, lines.height() + 2 * 8 + 1 + 4));
    }
    layout->addWidget(m_list, 1);

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { choose(m_list->row(item)); });
    connect(cancel, &QPushButton::clicked, this, [this] { choose(-1); });
}

void ContactPicker::choose(int row) {
    if (m_answered) return;
    // Set before the signal, so a second tap during the dismissal, or a call from a connected
    // slot, emits nothing more.
    m_answered = true;
    // With three contacts, rows 0 to 2 are picks; the cancel button's -1 falls to the other
    // branch. The signal goes out before the dismissal, while m_contacts still holds the contact
    // it refers to.
    if (row >= 0 && row < m_contacts.size())
        Q_EMIT picked(m_contacts.at(row));
    else
        Q_EMIT cancelled();
    dismiss(true);
}
