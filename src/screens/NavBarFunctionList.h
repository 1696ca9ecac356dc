#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QVariantAnimation;

/// One drop-down list of a navigation-bar button: a narrow table of 44-point rows that show
/// each row's `FunctionName`, with separators between rows and none below the last.
class NavBarFunctionTable : public QWidget {
    Q_OBJECT
public:
    explicit NavBarFunctionTable(QWidget* parent);

    static constexpr int kRowHeight = 44;

    /// The rows, each a dictionary with `FunctionName`, `FunctionNum` and `JSString`.
    void setRows(const QVariantList& rows);
    const QVariantList& rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    /// The row under `y`, in the table's own coordinates; -1 under the last row.
    int rowAt(int y) const;

    QColor separatorColour;
    QColor textColour = Qt::black;
    /// The cells' background; the table itself is clear.
    QColor cellColour = Qt::white;

Q_SIGNALS:
    void rowTapped(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QVariantList m_rows;
    int m_pressed = -1;
};

/// The page dimmed under an open list; a tap on it closes what is open.
class NavBarFunctionDim : public QWidget {
    Q_OBJECT
public:
    explicit NavBarFunctionDim(QWidget* parent);

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    /// How many lists are shown or still closing over this dim.
    int tag = 0;

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double m_alpha = 0;
};

/// Where a list lies, in the page screen's coordinates. Plain arithmetic, so that the three
/// states of both sides can be checked without a screen.
namespace nav_list_geometry {

enum class Side { Left, Right };
enum class State { Created, Shown, Hidden };

/// The inset that keeps a list off the sensor housing: 44 when the interface is landscape
/// with that housing on the list's side (orientation code 3 for the left list, 4 for the
/// right one), else 0.
int inset(Side side, int orientationCode);

/// The list's frame in a view `viewWidth` × `viewHeight` whose navigation bar ends at
/// `navBottom`. A shown list ends 88 points above the bottom.
QRect frame(Side side, State state, int viewWidth, int viewHeight, int navBottom, int inset);

} // namespace nav_list_geometry

/// The two drop-down lists of a page's navigation-bar buttons and the dim they share. Each
/// list is made at its first opening with its rows from the settings and lives as long as the
/// page. A list is shown exactly while its button is selected.
class NavBarFunctionLists : public QObject {
    Q_OBJECT
public:
    using Side = nav_list_geometry::Side;

    /// What the page gives the lists: where the bar ends, which widget they lie under, the
    /// interface orientation and the button of each side.
    struct Host {
        QWidget* view = nullptr;
        std::function<int()> navBottom;
        std::function<QWidget*()> bar;
        std::function<int()> orientationCode;
        std::function<QWidget*(Side)> button;
    };

    explicit NavBarFunctionLists(Host host, QObject* parent);

    /// Opens or closes the list of `side`, inverting its button's selected state.
    void toggle(Side side);
    /// Closes whichever list is shown.
    void hiddenNavFunctionList();
    bool isShown(Side side) const;

    NavBarFunctionTable* table(Side side) const;
    NavBarFunctionDim* dim() const { return m_dim; }
    /// Puts shown lists where they belong after the view or the bar changed.
    void layOut();

Q_SIGNALS:
    /// A row was tapped; the page acts and closes as that side wants.
    void rowSelected(nav_list_geometry::Side side, const QVariantMap& row);

private:
    struct List {
        QPointer<NavBarFunctionTable> table;
        QPointer<QVariantAnimation> move;
        /// Shown, or closing with its dim still counted.
        bool counted = false;
    };

    List& list(Side side) { return side == Side::Left ? m_left : m_right; }
    const List& list(Side side) const { return side == Side::Left ? m_left : m_right; }
    NavBarFunctionTable* createTable(Side side);
    QRect frameFor(Side side, nav_list_geometry::State state) const;

    Host m_host;
    List m_left;
    List m_right;
    QPointer<NavBarFunctionDim> m_dim;
};
