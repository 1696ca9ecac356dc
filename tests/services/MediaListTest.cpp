/*
 * Checks the download list from its SQLite rows up to the widgets that show them. The database
 * tests use a MediaFixture folder and compare stored rows and files on disk with the lengths and
 * progress read back. The row test sends made-up mouse events to a DownloadCell, then looks at how
 * far it has opened and at what its delegate logged. The progress test paints a QevProgressView
 * into an image and judges it by the gray value of single pixels.
 */
#include "MediaFixture.h"
#include "base/UserDefaults.h"
#include "services/media/DataBaseManager.h"
#include "services/media/DownloadCell.h"
#include "services/media/QevProgressView.h"
#include "support/Wait.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// The default state stands for an unfinished download; the tests pass 4 for a finished one.
Download record(const QString& address, const QString& file, qint64 total, int state = 1) {
    Download download;
    download.downloadUrl = address;
    download.fileName = file;
    download.totalLength = total;
    download.loadState = state;
    download.fileType = QStringLiteral("video");
    download.fileFormat = QStringLiteral("mp4");
    return download;
}

// A failed ASSERT returns from this helper alone: the failure is recorded, but the calling test
// carries on.
void writeFile(const QString& name, qsizetype size) {
    QFile file(QDir(DataBaseManager::downloadFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

} // namespace

TEST(DownloadList, RowsKeepTheirColumnsAndReadBackTheirProgress) {
    MediaFixture fixture;
    ASSERT_TRUE(DataBaseManager::dataBaseAddList(
        record(QStringLiteral("http://127.0.0.1/big.mp4"), QStringLiteral("big.mp4"), 5000000123)));

    // The file itself, read by column name as another program would.
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "check");
        database.setDatabaseName(Folders::current().documents() + QStringLiteral("/htt.sql"));
        ASSERT_TRUE(database.open());
        QSqlQuery query(QStringLiteral("select * from downloadlist"), database);
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value("fileType").toString(), QStringLiteral("video"));
        EXPECT_EQ(query.value("fileFormat").toString(), QStringLiteral("mp4"));
        // 5000000123 is more than 32 bits can hold, so a length narrowed on its way into or out of
        // the table would show here.
        EXPECT_EQ(query.value("totalLength").toLongLong(), 5000000123);
        database.close();
    }
    // The connection may be removed only when no query or database object uses it any longer,
    // which is why both live in the inner scope above.
    QSqlDatabase::removeDatabase("check");

    ASSERT_TRUE(DataBaseManager::dataBaseAddList(
        record(QStringLiteral("http://127.0.0.1/part.mp4"), QStringLiteral("part.mp4"), 1000)));
    ASSERT_TRUE(DataBaseManager::dataBaseAddList(
        record(QStringLiteral("http://127.0.0.1/done.mp4"), QStringLiteral("gone.mp4"), 777, 4)));
    // With 250 of 1000 bytes on disk, this row must read back as 0.25. The first row has no file
    // and reads 0; the third has none either, but its state of 4 makes it count as its full 777
    // bytes.
    writeFile(QStringLiteral("part.mp4"), 250);

    const QList<Download> all = DataBaseManager::dataBaseGetAllData();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].totalLength, 5000000123);
    EXPECT_EQ(all[0].progress, 0);
    EXPECT_EQ(all[1].recvLength, 250);
    EXPECT_DOUBLE_EQ(all[1].progress, 0.25);
    EXPECT_EQ(all[2].recvLength, 777); // finished, whatever is on disk
    EXPECT_EQ(all[2].progress, 1);
    EXPECT_EQ(all[2].fileType, QStringLiteral("video"));
    EXPECT_EQ(all[2].fileFormat, QStringLiteral("mp4"));

    // One address twice is two rows; a delete takes both, a state change reaches the row.
    const Download part = all[1];
    ASSERT_TRUE(DataBaseManager::dataBaseAddList(part));
    EXPECT_EQ(DataBaseManager::dataBaseGetAllData().size(), 4);
    EXPECT_TRUE(DataBaseManager::databaseCheckDownIfExistence(part));
    EXPECT_TRUE(DataBaseManager::dataBaseDeleteData(part));
    EXPECT_FALSE(DataBaseManager::databaseCheckDownIfExistence(part));
    // The list was read before the delete and still holds the first row as it was. Its progress
    // was 0 with no file on disk, so a 1 afterwards can come only from the new state.
    Download big = all[0];
    big.loadState = 4;
    EXPECT_TRUE(DataBaseManager::dataBaseChangeDownState(big));
    EXPECT_EQ(DataBaseManager::dataBaseGetAllData().at(0).progress, 1);
}

TEST(DownloadList, ALostDatabaseFileIsMadeAgain) {
    MediaFixture fixture;
    ASSERT_TRUE(DataBaseManager::dataBaseCreateDownloadList());
    EXPECT_TRUE(UserDefaults::standard().boolean(QStringLiteral("downloadlist")));
    // Removing the file leaves the flag in the defaults set, so the next add can't go by the flag
    // alone and has to create the table again.
    ASSERT_TRUE(QFile::remove(Folders::current().documents() + QStringLiteral("/htt.sql")));
    EXPECT_TRUE(DataBaseManager::dataBaseAddList(
        record(QStringLiteral("http://127.0.0.1/a.mp4"), QStringLiteral("a.mp4"), 10)));
    EXPECT_EQ(DataBaseManager::dataBaseGetAllData().size(), 1);
}

TEST(DownloadList, FileMethodsTakeOneNameInTheFolder) {
    MediaFixture fixture;
    writeFile(QStringLiteral("a.mp4"), 5);
    EXPECT_EQ(DataBaseManager::fileSizeForPath(QStringLiteral("a.mp4")), 5u);
    EXPECT_TRUE(DataBaseManager::databaseCheckFileNameIfExistence(QStringLiteral("a.mp4")));
    EXPECT_TRUE(DataBaseManager::databaseDeleteFile(QStringLiteral("a.mp4")));
    EXPECT_FALSE(DataBaseManager::databaseCheckFileNameIfExistence(QStringLiteral("a.mp4")));
    EXPECT_EQ(DataBaseManager::fileSizeForPath(QStringLiteral("a.mp4")), 0u);

    // QFile makes no parent directories, so this open also depends on the folder being there after
    // the calls above.
    QFile outside(Folders::current().documents() + QStringLiteral("/Quorvalen/secret"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("keep");
    outside.close();
    // Joined to a folder's path, an empty name or one dot means the folder itself, two dots its
    // parent, a slash the root, and the last name a file one level up. Each has to be refused, and
    // a refused size reads as 0.
    for (const char* name : {"", ".", "..", "/", "../secret"}) {
        const QString n = QString::fromLatin1(name);
        EXPECT_FALSE(DataBaseManager::databaseDeleteFile(n)) << name;
        EXPECT_FALSE(DataBaseManager::databaseCheckFileNameIfExistence(n)) << name;
        EXPECT_EQ(DataBaseManager::fileSizeForPath(n), 0u) << name;
    }
    EXPECT_TRUE(QFileInfo(DataBaseManager::downloadFolder()).isDir());
    EXPECT_TRUE(outside.exists());
}

namespace {

// Logs the notifications as short words in the order they come, so a test can compare the whole
// sequence. The question whether the row may open is not logged; it is answered with allow.
class Delegate : public DownloadCellDelegate {
public:
    bool allow = true;
    QStringList calls;
    bool DownloadCellShouldShowRightBtn(DownloadCell*) override { return allow; }
    void DownloadCellSelecteCell(DownloadCell*) override { calls << "select"; }
    void DownloadCellShowRightBtn(DownloadCell*) override { calls << "show"; }
    void DownloadCellHiddenRightBtn(DownloadCell*) override { calls << "hide"; }
    void DownloadCellDeleteCell(DownloadCell*) override { calls << "delete"; }
    void DownloadCellReDownloadCell(DownloadCell*) override { calls << "redownload"; }
};

// A finger on the strip: positions along the row at 100 ms steps, slow enough to be a drag.
void drag(DownloadCell& cell, std::initializer_list<int> xs) {
    QWidget* strip = cell.slideView();
    ulong time = 1000;
    bool first = true;
    QPointF last;
    for (int x : xs) {
        // Positions are given along the row, but the event needs them relative to the strip. The
        // strip's x is read again for each event because it can change during the drag: with the
        // strip at -20, a finger at 280 is at 300 on the strip.
        const QPointF at(x - strip->x(), 30);
        QMouseEvent event(first ? QEvent::MouseButtonPress : QEvent::MouseMove, at,
                          strip->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The stamps run 1100, 1200 and so on, so the speed they describe doesn't depend on how
        // fast the test runs.
        event.setTimestamp(time += 100);
        QApplication::sendEvent(strip, &event);
        first = false;
        last = at;
    }
    // The release repeats the last position. A list of one position therefore sends a press and a
    // release with no move between them, which is a tap.
    QMouseEvent release(QEvent::MouseButtonRelease, last, strip->mapToGlobal(last), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(time += 100);
    QApplication::sendEvent(strip, &release);
}

} // namespace

TEST(DownloadRow, DragsOpenPastHalfwayAndTapsCloseOrSelect) {
    Delegate delegate;
    DownloadCell cell;
    cell.resize(375, 64);
    cell.setDelegate(&delegate);
    cell.setDownload(record("http://127.0.0.1/a.mp4", "a.mp4", 1000));

    // The results fit the starting offset minus the finger's movement, held between 0 and 120: 0
    // and -200 give 200, cut to 120; 100 and 150 give -50, raised to 0; 30 and -40 give 70.
    EXPECT_EQ(DownloadCell::panConstant(0, -200), 120);
    EXPECT_EQ(DownloadCell::panConstant(100, 150), 0);
    EXPECT_EQ(DownloadCell::panConstant(30, -40), 70);

    drag(cell, {300, 280, 250, 230}); // 70 to the left
    // 70 is past 60, the half of 120, so the row travels on to 120 after the finger has left. The
    // wait gives it time to get there.
    ASSERT_TRUE(waitUntil([&] { return cell.right() == 120; }));
    EXPECT_EQ(delegate.calls, QStringList({"show"}));

    drag(cell, {300, 300}); // a tap on the open row closes it
    ASSERT_TRUE(waitUntil([&] { return cell.right() == 0; }));
    drag(cell, {300, 270, 250}); // 50: back it goes
    ASSERT_TRUE(waitUntil([&] { return cell.right() == 0; }));
    // The second "hide" comes from the drag of 50: a row that falls back reports it even though it
    // was closed when the drag began.
    EXPECT_EQ(delegate.calls, QStringList({"show", "hide", "hide"}));
    drag(cell, {300});
    EXPECT_EQ(delegate.calls.last(), QStringLiteral("select"));

    delegate.allow = false; // no leave from the list: a drag does nothing
    drag(cell, {300, 250, 200});
    // A condition that never holds makes the wait last its full 50 ms, long enough for a wrongly
    // started opening to show.
    waitUntil([] { return false; }, 50);
    EXPECT_EQ(cell.right(), 0);
}

namespace {

// Type 0 is the ring, 1 the pie and 2 the sector. The image starts out black, so a pixel the view
// leaves alone counts as dark in the checks.
QImage rendered(float progress, int type = 1) {
    QevProgressView view;
    view.resize(60, 60);
    view.setProgress(progress);
    auto appearance = std::make_shared<QevProgressAppearance>();
    appearance->type = type;
    view.setProgressAppearance(appearance);
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    view.render(&painter);
    return image;
}

// The brightness of the rim at `degrees` clockwise from the top.
int rim(const QImage& image, double degrees) {
    // Angles start at the top and y grows downwards, hence the sine for x and the subtracted
    // cosine for y. At 45 degrees this reads pixel (49, 10), 28 away from the centre at (30, 30).
    const double a = qDegreesToRadians(degrees);
    return qGray(image.pixel(int(30 + 28 * std::sin(a)), int(30 - 28 * std::cos(a))));
}

int brightPixels(const QImage& image, QRect area) {
    int count = 0;
    // The right and bottom of a QRect are its last pixels inside, so the loops include them: the
    // area used below covers x 18 to 43 and y 22 to 37.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) > 200;
    return count;
}

} // namespace

TEST(ProgressIndicator, APieQuarterIsTheTopRightOfTheRimWithItsPercentage) {
    const QImage quarter = rendered(0.25f);
    for (double degrees : {20.0, 45.0, 70.0})
        EXPECT_GT(rim(quarter, degrees), 230) << degrees;
    // These angles lie beyond the 90 degrees that a quarter fills. The lower bound shows that the
    // background is painted there, the upper one that the fill has not reached it.
    for (double degrees : {135.0, 225.0, 315.0}) {
        EXPECT_GT(rim(quarter, degrees), 30) << degrees;
        EXPECT_LT(rim(quarter, degrees), 80) << degrees;
    }
    const QRect middle(18, 22, 26, 16);
    EXPECT_GT(brightPixels(quarter, middle), 10); // "25%"
    EXPECT_EQ(QevProgressView::percentageText(0.25f), QStringLiteral("25%"));
    // The percentage is cut, not rounded: 99.9 would round to 100% and announce the end too early.
    EXPECT_EQ(QevProgressView::percentageText(0.999f), QStringLiteral("99%"));
    EXPECT_EQ(QevProgressView::percentageText(1.0f), QStringLiteral("100%"));

    // A sector has no text, whatever showPercentage says.
    EXPECT_EQ(brightPixels(rendered(0, 2), middle), 0);
    EXPECT_GT(brightPixels(rendered(0, 1), middle), 5); // "0%"

    // The ring at a half: the right side bright, the left dim.
    const QImage ring = rendered(0.5f, 0);
    auto ringAt = [&](double degrees) {
        const double a = qDegreesToRadians(degrees);
        return qGray(ring.pixel(int(30 + 27.5 * std::sin(a)), int(30 - 27.5 * std::cos(a))));
    };
    // A half fills 0 to 180 degrees, so 90 lies in the middle of the filled part and 270 in the
    // middle of the rest.
    EXPECT_GT(ringAt(90), 230);
    EXPECT_LT(ringAt(270), 60);

    QevProgressView one, two;
    EXPECT_EQ(one.progressAppearance(), two.progressAppearance());
    QevProgressAppearance red;
    red.setSchemeColor(Qt::red);
    EXPECT_EQ(red.progressTintColor, QColor(Qt::red));
    // QColor stores alpha as an integer, so 0.1 comes back slightly off and needs the tolerance.
    EXPECT_NEAR(red.backgroundTintColor.alphaF(), 0.1, 0.001);
}
