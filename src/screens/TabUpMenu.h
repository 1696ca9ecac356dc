#pragma once

#include <QVariantList>
#include <QWidget>
#include <functional>

/// The list that rises above an up-menu tab: one 40-point row per entry of its `btn_upItems`,
/// each row showing its `displayName`. It reports taps by row; the tab bar decides the rest.
class TabUpMenu : public QWidget {
    Q_OBJECT
public:
    explicit TabUpMenu(QWidget* parent);

    static constexpr int kRowHeight = 40;

    void setRows(const QVariantList& rows);
    const QVariantList& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }

Q_SIGNALS:
    void rowTapped(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVariantList m_rows;
    int m_pressed = -1;
};
