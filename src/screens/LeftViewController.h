#pragma once

#include "services/scan/BarCodeViewController.h"
#include "ui/Paging.h"
#include "ui/Screen.h"
#include "web/commands/ShareCommands.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QVariantList>
#include <optional>

class PWKWebView;
class QPushButton;
class QVariantAnimation;
class SliderViewController;
class ViewController;

/// One row of the left menu, as an element of the setting `leftMenu` describes it.
struct sidemenuBtn {
    /// Empty for an icon-only row (`leftStyle` "2").
    QString txt;
    /// The application image before the title; empty for a title-only row (`leftStyle` "3").
    QString ico;
    /// Opened in the main page for a row without a special type.
    QString url;
    QColor menuTextColor;
    /// Kept, not shown.
    QString menuTitle;
    /// Points of the title's system font; 0 keeps the headline font.
    int titleFont = 0;
    /// The row's action, as a function code of the left menu.
    QString menuType;
    QString leftStyle;
    /// The trailing image, or "menuRightImageNull" for none.
    QString menuRightImage;
    /// "left", "center" or "right"; anything else aligns left.
    QString menuTextAlignment;
    QColor menuLineColor;
};

/// The rows of `leftMenu` in order; `textColour` is the setting `leftMenuTextColor`, which
/// colours every title.
QList<sidemenuBtn> leftMenuEntries(const QVariantList& leftMenu, const QVariant& textColour);

/// One row of the left menu's table: icon, title, trailing image and the line under it. It
/// only shows what it is given.
class LeftViewCell : public QWidget {
    Q_OBJECT
public:
    explicit LeftViewCell(QWidget* parent = nullptr);

    /// Shows `entry`; `rightImages` says whether the system draws trailing images.
    void setEntry(const sidemenuBtn& entry, bool rightImages);

    QLabel* myImageView;
    QLabel* nameLabel;
    QLabel* rightImageView;
    QWidget* lineView;
    /// The title's distance from the icon's place; −24 pulls it over an empty icon place.
    int titleLeft = 0;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
};

/// The menu's table: one grouped section of 51-point rows under a 20-point section header.
/// A drag flicks the rows, a tap selects one; a tap beside the rows is the pane's.
class LeftMenuTable : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 51;
    static constexpr int kHeaderHeight = 20;

    explicit LeftMenuTable(QWidget* parent = nullptr);

    void reloadData(const QList<sidemenuBtn>& entries, bool rightImages);
    int numberOfRows() const { return int(m_cells.size()); }
    LeftViewCell* cellForRow(int row) const;
    /// The row's place in the table's own coordinates, as it is scrolled now.
    QRect rectForRow(int row) const;
    int contentOffset() const { return m_offset; }
    void setContentOffset(int offset);

Q_SIGNALS:
    void didSelectRow(int row);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int maxOffset() const;
    void layOutRows();
    /// The row under `point` (the table's coordinates), or −1.
    int rowAt(QPointF point) const;
    void flick(double velocity);

    QWidget* m_content;
    QList<LeftViewCell*> m_cells;
    int m_offset = 0;
    std::optional<QPointF> m_press;
    int m_pressOffset = 0;
    bool m_dragging = false;
    ui::FingerSpeed m_speed;
    QPointer<QVariantAnimation> m_fling;
};

/// The left menu inside the slide container's left pane: a background image, an optional
/// header with the app's icon and name, the rows of `leftMenu` and an optional advertisement
/// strip. A row runs its action; what belongs to the main page is handed over by
/// notification, and the main pane is shown again.
///
/// The shell sets the style and the content width before the view loads, and poses the
/// content while the pane opens and closes.
class LeftViewController : public ui::Screen, public QRCodeDelegate {
    Q_OBJECT
public:
    explicit LeftViewController(QWidget* parent = nullptr);
    ~LeftViewController() override;

    /// 1: the content view, `contenViewWidth` wide, holds the background image and slides
    /// over the page; 0: the background fills the view behind the content.
    void setStyle(int style) { m_style = style; }
    int style() const { return m_style; }
    void setContenViewWidth(int width) { m_contenViewWidth = width; }
    int contenViewWidth() const { return m_contenViewWidth; }
    void setContentViewX(float x) { m_contentViewX = x; }
    float ContentViewX() const { return m_contentViewX; }
    int myTabelViewY() const { return m_myTabelViewY; }
    void setMyTabelViewY(int y) { m_myTabelViewY = y; }

    /// Null until the view has loaded.
    QWidget* contentView() const { return m_contentView; }
    QWidget* bgImageView() const { return m_bgImageView; }
    LeftMenuTable* myTabelVeiw() const { return m_table; }
    /// The header with the app's icon and name; null without `is_left_menu_top_image`.
    QWidget* logoView() const { return m_logo; }
    /// The advertisement strip; null without `is_leftAdve`.
    QLabel* advImageView() const { return m_advImage; }
    const QList<sidemenuBtn>& entries() const { return m_entries; }

    /// Poses the content as the container moves the pane: scaled by `scale` about its centre
    /// and moved by `offset` × `scale`. (1, 0) is at rest; before the view loads it only
    /// keeps the pose. With the overlay style the view dims the page behind the menu by
    /// `dim`.
    void poseContentView(double scale, double offset);
    void setDim(double alpha);

    /// The row's action, as a tap runs it.
    void didSelectRow(int row);

    // The rows' actions.
    void share();
    void gotoBarCode();
    void gotoAbout();
    void cleanCache();
    void openURLWithBrowser();
    /// Asks for the current red packet with the one known; a reply with code "200" replaces
    /// the address, title and identifier.
    void getHongBao();
    void pushToQRCodeResultControllerWithUrl(const QString& url, const QString& title);
    /// The main page loads `url` ("QRCodeResult"); the main pane shows again.
    void openUrlWithPWKWebview(const QString& url, const std::optional<QString>& title);
    /// Every page screen hears `code` ("functionPWKWebview"); the main pane shows again.
    void functionWithPWKWebview(const QString& code);
    void QRCodeScanFinishiResult(const QString& text,
                                 const std::optional<QString>& callbackName) override;

    /// The red packet known from the last reply with code "200".
    QString hongbaoURL;
    QString hongbaoTitle;
    QString redpacketID;

    /// The page screen of the main pane: the one page, or the selected tab's.
    ViewController* mainPage() const;
    /// Where the advertisement strip leads; a per-build value (`Services` key
    /// "leftMenuAdvertisement"), nothing when missing.
    static QString advertisementAddress();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void creatLogo();
    void layOutLogo(int left);
    void creatAdv();
    void setAdvImage(const QString& address);
    void jumpAdv();
    void getData();
    void layOutContent();
    void showContent();
    /// Checks the switch, reads the picture and opens the share panel with the targets.
    void jsShareMsg(const commands::ShareMsg& message);
    SliderViewController* slider() const;

    int m_style = 0;
    int m_contenViewWidth = 0;
    float m_contentViewX = 0;
    int m_myTabelViewY = 20;
    QColor m_appNameColor;
    double m_dim = 0;
    double m_scale = 1;
    double m_offset = 0;

    QWidget* m_contentView = nullptr;
    QWidget* m_bgImageView = nullptr;
    LeftMenuTable* m_table = nullptr;
    QWidget* m_logo = nullptr;
    QLabel* m_advImage = nullptr;
    QPushButton* m_advButton = nullptr;
    /// Draws the content scaled while the pane moves; widgets themselves cannot scale.
    QWidget* m_contentPicture = nullptr;
    bool m_resizing = false;
    QList<sidemenuBtn> m_entries;
    /// Hears the share results; it is never shown and has no page, so none is answered.
    PWKWebView* m_shareContainer = nullptr;
};
