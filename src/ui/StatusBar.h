#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace ui {

/// The label the status bar shows next to the signal bars for a radio technology ("LTE",
/// "WCDMA", ...): "4G", "3G" or "2G"; empty for none or an unknown one.
QString radioGenerationLabel(const QString& technology);

/// The phone's status bar, drawn by the shell over the top of the content: the time, the
/// network and the battery. It takes no touches; what lies under it gets them.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    /// Dark draws black text for light bars, Light white text for dark bars.
    enum class Style { Dark, Light };

    explicit StatusBar(QWidget* parent = nullptr);

    Style style() const { return m_style; }
    void setStyle(Style style);
    /// Hidden on request of a page; a hidden bar has height 0.
    bool isBarHidden() const { return m_hidden; }
    void setBarHidden(bool hidden);
    /// The window turns the bar with the interface.
    void setLandscape(bool landscape);
    bool isLandscape() const { return m_landscape; }
    /// Read from the device screen at construction.
    void setNotched(bool notched);
    bool isNotched() const { return m_notched; }

    /// The height the bar takes at the top, from the notch rules.
    int barHeight() const;
    /// The time as the bar shows it.
    QString timeText() const;

Q_SIGNALS:
    void barHeightChanged(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void changeGeometryState(const std::function<void()>& change);
    void scheduleNextMinute();

    Style m_style = Style::Dark;
    bool m_hidden = false;
    bool m_landscape = false;
    bool m_notched = false;
    // One shot to the next minute, so an idle app wakes once a minute at most.
    QTimer m_minute;
};

} // namespace ui
