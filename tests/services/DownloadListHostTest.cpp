// The download list as a screen shows it: a row per record of the store, with its progress,
// and a swipe that uncovers a row's buttons.

#include "MediaFixture.h"
#include "services/media/DataBaseManager.h"
#include "services/media/DownloadCell.h"
#include "support/TouchScreen.h"
#include "support/Wait.h"

#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// A list screen in its simplest form: the store's rows top to bottom; one row open at a time,
// and a delete takes the record with its row.
class DownloadListHost : public QWidget, public DownloadCellDelegate {
public:
    DownloadListHost() {
        resize(375, 667);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        for (const Download& record : DataBaseManager::dataBaseGetAllData()) {
            auto* cell = new DownloadCell;
            cell->setFixedHeight(64);
            cell->setDelegate(this);
            cell->setDownload(record);
            layout->addWidget(cell);
            rows.append({cell, record});
        }
        layout->addStretch();
    }
    QList<QPair<DownloadCell*, Download>> rows;
    DownloadCell* open = nullptr;

    bool DownloadCellShouldShowRightBtn(DownloadCell*) override { return true; }
    void DownloadCellSelecteCell(DownloadCell*) override {}
    void DownloadCellShowRightBtn(DownloadCell* cell) override {
        if (open && open != cell) open->showRightBtn(false);
        open = cell;
    }
    void DownloadCellHiddenRightBtn(DownloadCell* cell) override {
        if (open == cell) open = nullptr;
    }
    void DownloadCellDeleteCell(DownloadCell* cell) override {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].first != cell) continue;
            DataBaseManager::dataBaseDeleteData(rows[i].second);
            DataBaseManager::databaseDeleteFile(rows[i].second.fileName);
            rows.removeAt(i);
            cell->deleteLater();
            if (open == cell) open = nullptr;
            return;
        }
    }
    void DownloadCellReDownloadCell(DownloadCell*) override {}
};

Download record(const char* name, qint64 total) {
    Download download;
    download.downloadUrl = QStringLiteral("http://127.0.0.1/") + QLatin1String(name);
    download.fileName = QLatin1String(name);
    download.totalLength = total;
    download.loadState = 1;
    download.fileType = QStringLiteral("video");
    download.fileFormat = QStringLiteral("mp4");
    return download;
}

QStringList labels(QWidget* cell) {
    QStringList texts;
    for (QLabel* label : cell->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

} // namespace

TEST(DownloadListHostTest, RowsShowTheStoresProgressAndASwipeUncoversTheirButtons) {
    MediaFixture media;
    ASSERT_TRUE(DataBaseManager::dataBaseAddList(record("a.mp4", 1000)));
    ASSERT_TRUE(DataBaseManager::dataBaseAddList(record("b.mp4", 400)));
    QFile part(QDir(DataBaseManager::downloadFolder()).filePath(QStringLiteral("a.mp4")));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(250, 'x'));
    part.close();

    DownloadListHost host;
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_EQ(host.rows.size(), 2);
    EXPECT_TRUE(labels(host.rows[0].first).contains(QStringLiteral("25%")));
    EXPECT_TRUE(labels(host.rows[1].first).contains(QStringLiteral("0%")));

    // A finger swiped left over a row: its buttons come out; the other row's swipe closes it.
    testing_support::TouchScreen touch;
    QWindow* window = host.windowHandle();
    auto swipe = [&](DownloadCell* cell) {
        const QPoint from = cell->mapTo(&host, QPoint(300, 32));
        QTest::touchEvent(window, touch).press(0, from, window);
        for (int i = 1; i <= 5; ++i)
            QTest::touchEvent(window, touch).move(0, from - QPoint(30 * i, 0), window);
        QTest::touchEvent(window, touch).release(0, from - QPoint(150, 0), window);
    };
    DownloadCell* first = host.rows[0].first;
    DownloadCell* second = host.rows[1].first;
    swipe(first);
    ASSERT_TRUE(waitUntil([&] { return first->right() == DownloadCell::kOpen; }));
    swipe(second);
    ASSERT_TRUE(
        waitUntil([&] { return second->right() == DownloadCell::kOpen && first->right() == 0; }));

    // Its delete takes the record, the file and the row.
    QTest::mouseClick(second->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return host.rows.size() == 1; }));
    const QList<Download> left = DataBaseManager::dataBaseGetAllData();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().fileName, QStringLiteral("a.mp4"));
}
