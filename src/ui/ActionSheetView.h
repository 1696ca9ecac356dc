#pragma once

#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QVariantAnimation;

/// A grid entry of the action sheet: its image above its title. It never looks pressed.
class ActionButton : public QPushButton {
    Q_OBJECT
public:
    explicit ActionButton(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    QLabel* imageView() const { return m_image; }
    QLabel* titleView() const { return m_title; }
    void setTitle(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QLabel* m_image;
    QLabel* m_title;
};

/// A text row of the action sheet: white, its title centred, a hairline along its bottom.
class VerButton : public QPushButton {
    Q_OBJECT
public:
    explicit VerButton(QWidget* parent = nullptr);

    QWidget* lineView() const { return m_line; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_line;
};

/// A sheet that rises from the bottom over a dimmed screen: a grid of icon buttons under an
/// optional heading (`showtype` 0), or a column of text rows (any other `showtype`), both with
/// a cancel button at the end. A tap on an entry closes the sheet and reports the entry's
/// index; a tap on the dimmed area only closes it. The caller puts it on a window.
class ActionSheetView : public QWidget {
    Q_OBJECT
public:
    /// One grid entry per image name (a bundle image), titled by the title of the same index
    /// (empty when the titles are fewer); one row per title for the text form. A non-empty
    /// `proTitle` turns the heading on; it reads "分享至" until `setProStr`.
    ActionSheetView(const QStringList& titles, const QStringList& imageNames,
                    const QString& proTitle, int showtype, QWidget* parent = nullptr);
    ~ActionSheetView() override;

    QStringList shareBtnTitleArray;
    QStringList shareBtnImgArray;
    QString protext;
    int showtype = 0;
    /// Gets the index of the tapped entry; without it a tap only closes the sheet.
    std::function<void(int index)> btnClick;
    /// The grid's top inside the card: the heading's height and 7.
    double LXActionSheetHeight = 0;

    QWidget* backGroundView() const { return m_backGroundView; }
    QWidget* topsheetView() const { return m_topsheetView; }
    QPushButton* cancelBtn() const { return m_cancelBtn; }
    QLabel* proL() const { return m_proL; }
    /// The entry of that index; null for none.
    QPushButton* entry(int index) const;
    /// Where the sheet stands once it has risen.
    QRect shownFrame() const;

    void setCancelBtnColor(const QColor& colour);
    void setProStr(const QString& text);
    void setProFont(int points);
    void setCancelBtnFont(int points);
    /// Title colour and size of the text rows.
    void setOtherBtnColor(const QColor& colour);
    void setOtherBtnFont(int points);
    /// The alpha of the black dimming.
    void setDuration(double alpha);

    /// Closes the sheet and reports `button`'s entry.
    void BtnClick(QPushButton* button);
    /// Lowers the sheet, fades the whole view and takes it away.
    void tappedCancel();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void loadUiConfig();
    void loadActionSheetUi();
    QLabel* makeHeading(QWidget* parent);
    void makeCancel(int y, bool rounded);
    void rise();
    QList<QPushButton*> textRows() const;

    QSize m_screen;
    double m_dimAlpha = 0.4;
    double m_fade = 1;
    bool m_dismissing = false;
    QWidget* m_backGroundView = nullptr;
    QWidget* m_topsheetView = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    QLabel* m_proL = nullptr;
    QList<QPushButton*> m_entries;
    QPointer<QVariantAnimation> m_move;
};
