#pragma once

#include "ui/Screen.h"

#include <QList>

class QLineEdit;
class QPushButton;

/// Edits the process's liveness configuration: which actions, whether in order, how many.
/// It starts from an empty configuration each time it loads.
class LivingConfigViewController : public ui::Screen {
    Q_OBJECT
public:
    explicit LivingConfigViewController(QWidget* parent = nullptr);

    QLineEdit* numTextField() const { return m_numTextField; }
    /// The toggle of action `code` (0 blink to 6 shake the head).
    QPushButton* actionButton(int code) const { return m_actions.value(code); }
    QPushButton* orderButton() const { return m_order; }

    void toggleAction(int code);
    void isByOrderAction();
    /// The field's number: above 6 it becomes 3; an empty field changes nothing.
    void textFieldDidEndEditing();
    void closeAction();

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLineEdit* m_numTextField = nullptr;
    QList<QPushButton*> m_actions;
    QPushButton* m_order = nullptr;
};
