#pragma once

#include "platform/Contacts.h"
#include "ui/Screen.h"

class QListWidget;

/// The device's contact picker: every contact of the store with its numbers and addresses. A
/// tap on one picks it, "取消" picks none; either way the picker takes itself away.
class ContactPicker : public ui::Screen {
    Q_OBJECT
public:
    explicit ContactPicker(QList<platform::Contact> contacts, QWidget* parent = nullptr);

Q_SIGNALS:
    void picked(const platform::Contact& contact);
    void cancelled();

protected:
    void viewDidLoad() override;

private:
    void choose(int row);

    QList<platform::Contact> m_contacts;
    QListWidget* m_list = nullptr;
    /// A picker answers once, however quickly it is tapped again while it slides away.
    bool m_answered = false;
};
