#pragma once

#include "services/media/Download.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QVariantAnimation;
class DownloadCell;

/// What a download list screen answers to its rows. Every message is sent unasked.
class DownloadCellDelegate {
public:
    virtual ~DownloadCellDelegate() = default;
    /// Whether the row's buttons may be uncovered now.
    virtual bool DownloadCellShouldShowRightBtn(DownloadCell* cell) = 0;
    virtual void DownloadCellSelecteCell(DownloadCell* cell) = 0;
    virtual void DownloadCellShowRightBtn(DownloadCell* cell) = 0;
    virtual void DownloadCellHiddenRightBtn(DownloadCell* cell) = 0;
    virtual void DownloadCellDeleteCell(DownloadCell* cell) = 0;
    virtual void DownloadCellReDownloadCell(DownloadCell* cell) = 0;
};

/// The small ring of a download row: a thin border with the progress drawn over it.
class CircularProgress : public QWidget {
public:
    using QWidget::QWidget;
    void setProgress(double progress);
    double progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress = 0;
};

/// One row of a download list: name, state and progress on a strip that slides left to
/// uncover the delete and re-download buttons.
class DownloadCell : public QWidget {
    Q_OBJECT
public:
    /// How far the strip moves to uncover the buttons.
    static constexpr int kOpen = 120;
    /// Where a strip dragged to `constant` goes after `dx` more points of drag (right is +).
    static int panConstant(int constant, double dx);
    /// Whether a strip released at `constant` opens.
    static bool opensOnRelease(int constant) { return constant > kOpen / 2; }

    explicit DownloadCell(QWidget* parent = nullptr);

    void setDelegate(DownloadCellDelegate* delegate) { m_delegate = delegate; }
    /// Shows the record: its name, state and progress.
    void setDownload(const Download& record);

    /// How far the strip is moved left now: 0 closed, kOpen open.
    int right() const { return m_right; }
    /// Opens or closes the row, animated over 0.3 s.
    void showRightBtn(bool show);
    /// Closes the row before the selection changes.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    void deletefile();
    void reDownload();

    QWidget* slideView() const { return m_slideView; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* reDownloadButton() const { return m_reDownloadButton; }

    QSize sizeHint() const override { return {375, 64}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void moveStrip(int constant, bool animated, std::function<void()> done = {});
    void layOut();

    DownloadCellDelegate* m_delegate = nullptr;
    QWidget* m_slideView;
    QLabel* m_nameLabel;
    QLabel* m_stateLabel;
    QLabel* m_progressLabel;
    QLabel* m_fileTypeImage;
    QLabel* m_loadStateImage;
    QProgressBar* m_progressView;
    CircularProgress* m_progress;
    QPushButton* m_deleteButton;
    QPushButton* m_reDownloadButton;
    QPointer<QVariantAnimation> m_move;
    int m_right = 0;
    bool m_selected = false;

    // The finger on the strip.
    enum class Touch { None, Undecided, Pan, Refused };
    Touch m_touch = Touch::None;
    QPointF m_pressAt;
    QPointF m_lastAt;
    quint64 m_pressTime = 0;
};
