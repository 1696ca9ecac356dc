/*
 * Lays out the liveness form and writes what the user picks straight into the shared
 * LivingConfigModel, so there is no save step. viewDidLoad empties the model and builds unchecked
 * toggles and a blank field to match it. Clicks and calls from code go through the same methods,
 * which use sender() to tell them apart. The count is stored when editing of the field ends and
 * again as the screen disappears.
 */
#include "screens/LivingConfigViewController.h"

#include "services/face/LivingConfigModel.h"
#include "ui/Fonts.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The position in this table is the action code that goes into liveActionArray, so reordering the
// titles changes what the buttons store.
const char* const kActionTitles[7] = {"眨眼", "张嘴", "向右转头", "向左转头",
                                      "抬头", "低头", "摇头"};

QPushButton* toggle(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setMinimumHeight(40);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #f6a623; border-radius: 6px; color: #f6a623; "
        "background: white; font-size: 16px; }"
        "QPushButton:checked { background: #f6a623; color: white; }"));
    return button;
}

} // namespace

LivingConfigViewController::LivingConfigViewController(QWidget* parent) : ui::Screen(parent) {
    setTitle(QStringLiteral("活体检测设置"));
    // Without this a child widget does not paint its palette's Window colour, and the white set
    // below would not show.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

void LivingConfigViewController::viewDidLoad() {
    // The model outlives the screen. Resetting it here keeps it in step with the new, unchecked
    // buttons; otherwise choices from an earlier visit would stay active unseen.
    LivingConfigModel::sharedInstance().resetState();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 30, 20, 20);
    layout->setSpacing(16);

    auto* bar = new QHBoxLayout;
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setFlat(true);
    close->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; background: none; color: #f6a623; font-size: 16px; }"));
    auto* heading = new QLabel(title(), this);
    heading->setTextFormat(Qt::PlainText);
    heading->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    heading->setFont(ui::bold(headingFont));
    bar->addWidget(close);
    bar->addWidget(heading, 1);
    // Balances the close button's width on the other side, so the heading is centred on the whole
    // bar.
    bar->addSpacing(close->sizeHint().width());
    layout->addLayout(bar);
    connect(close, &QPushButton::clicked, this, &LivingConfigViewController::closeAction);

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    for (int code = 0; code < 7; ++code) {
        QPushButton* button = toggle(QString::fromUtf8(kActionTitles[code]), this);
        button->setObjectName(QStringLiteral("action%1").arg(code));
        // Passing `this` as the context makes sender() return the button inside toggleAction,
        // which depends on it.
        connect(button, &QPushButton::clicked, this, [this, code] { toggleAction(code); });
        // Two columns: code 5 lands in row 2, column 1, and code 6 stands alone in row 3.
        grid->addWidget(button, code / 2, code % 2);
        m_actions.append(button);
    }
    layout->addLayout(grid);

    m_order = toggle(QStringLiteral("按顺序检测"), this);
    m_order->setObjectName(QStringLiteral("orderButton"));
    connect(m_order, &QPushButton::clicked, this, &LivingConfigViewController::isByOrderAction);
    layout->addWidget(m_order);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("动作个数"), this);
    label->setStyleSheet(QStringLiteral("font-size: 16px;"));
    m_numTextField = new QLineEdit(this);
    m_numTextField->setObjectName(QStringLiteral("numTextField"));
    m_numTextField->setPlaceholderText(QStringLiteral("1-6"));
    // Two digits can be typed, so 7 to 99 get as far as textFieldDidEndEditing, which replaces
    // them.
    m_numTextField->setValidator(new QIntValidator(0, 99, m_numTextField));
    m_numTextField->setMinimumHeight(36);
    m_numTextField->setStyleSheet(QStringLiteral("font-size: 16px;"));
    connect(m_numTextField, &QLineEdit::editingFinished, this,
            &LivingConfigViewController::textFieldDidEndEditing);
    row->addWidget(label);
    row->addWidget(m_numTextField, 1);
    layout->addLayout(row);
    layout->addStretch(1);
}

void LivingConfigViewController::toggleAction(int code) {
    // value() gives null for a code outside 0 to 6 or before the view has loaded, and the call
    // then does nothing.
    QPushButton* button = m_actions.value(code);
    if (!button) return;
    // A click has already flipped a checkable button; a call from elsewhere flips it here.
    if (sender() != button) button->setChecked(!button->isChecked());
    // Codes are kept in the order they were switched on: choosing 3 and then 0 stores {3, 0}.
    // Switching one off and on again moves it to the end.
    QList<int>& actions = LivingConfigModel::sharedInstance().liveActionArray;
    if (button->isChecked())
        actions.append(code);
    else
        actions.removeAll(code);
}

void LivingConfigViewController::isByOrderAction() {
    if (sender() != m_order) m_order->setChecked(!m_order->isChecked());
    LivingConfigModel::sharedInstance().isByOrder = m_order->isChecked();
}

void LivingConfigViewController::textFieldDidEndEditing() {
    // 8 becomes 3, while 6 stays. The field is rewritten first, so the model receives the number
    // the user sees.
    if (m_numTextField->text().toInt() > 6) m_numTextField->setText(QStringLiteral("3"));
    if (!m_numTextField->text().isEmpty())
        LivingConfigModel::sharedInstance().numOfLiveness = m_numTextField->text().toInt();
}

void LivingConfigViewController::viewWillDisappear(bool animated) {
    ui::Screen::viewWillDisappear(animated);
    // Text set from code emits no editingFinished, so the field is read once more as the screen
    // goes.
    if (!m_numTextField->text().isEmpty())
        LivingConfigModel::sharedInstance().numOfLiveness = m_numTextField->text().toInt();
}

void LivingConfigViewController::mouseReleaseEvent(QMouseEvent* event) {
    // A tap beside the field ends its editing.
    if (m_numTextField->hasFocus()) {
        // Losing focus may already emit editingFinished. The explicit call after it is harmless,
        // since a second pass changes nothing: 8 turned into 3 stays 3.
        m_numTextField->clearFocus();
        textFieldDidEndEditing();
    }
    ui::Screen::mouseReleaseEvent(event);
}

void LivingConfigViewController::closeAction() {
    dismiss(true);
}
