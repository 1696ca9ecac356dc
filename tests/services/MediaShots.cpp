// Renders the media screens into PNG files, for a look by eye: media_shots OUT_DIR
#include "FakePlatform.h"
#include "MediaFixture.h"
#include "services/media/DownloadCell.h"
#include "services/media/PlayerVC.h"
#include "services/media/QevProgressView.h"
#include "services/media/VideoPlayerView.h"
#include "support/Wait.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QVBoxLayout>

// Takes one player through asking, playing and paused, then builds a column of download rows and
// progress indicators, and saves a picture at each stage. Without an argument the pictures go to
// the current directory; saving creates no folder, so a named one has to exist.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    FakePlatform device;
    device.screen.points = {375, 812};
    MediaFixture media;
    using testing_support::waitUntil;

    // Set before the player is presented, so that it opens with its question about mobile data.
    device.reachability.networkStatus = platform::NetworkStatus::ViaWWAN;
    ui::PhoneWindow window;
    window.setRootScreen(new ui::Screen);
    window.show();
    auto* player = new PlayerVC;
    player->setVideoUrl(
        QUrl::fromLocalFile(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"))
            .toString());
    player->setVideoTitle(QStringLiteral("演示视频"));
    window.rootScreen()->present(player, false);
    waitUntil([] { return false; }, 800);
    window.grabScreen().save(out.filePath("player-asks.png"));
    for (auto* button : ui::shownAlert()->findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("继续观看")) button->click();
    }
    // Lets a dozen frames pass so that the picture shows the video under way.
    waitUntil([&] { return player->playerView()->framesReceived() > 12; });
    // The question's panel goes with a fade; wait for it.
    waitUntil([] { return ui::shownAlert() == nullptr; });
    waitUntil([] { return false; }, 300);
    window.grabScreen().save(out.filePath("player-plays.png"));
    player->playerView()->pause();
    waitUntil([] { return false; }, 200);
    window.grabScreen().save(out.filePath("player-paused.png"));

    QWidget list;
    // Three rows of 64 and 80 for the indicators below them make a height of 272.
    list.resize(375, 3 * 64 + 80);
    list.setStyleSheet("background: #f2f2f7");
    auto* layout = new QVBoxLayout(&list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    QList<DownloadCell*> cells;
    for (int i = 0; i < 3; ++i) {
        auto* cell = new DownloadCell;
        cell->setFixedHeight(64);
        Download d;
        d.fileName = QStringLiteral("视频 %1.mp4").arg(i + 1);
        d.fileFormat = "mp4";
        // The first two rows are unfinished at 0.3 and 0.6; the third is finished, with state 4
        // and progress 1.
        d.loadState = i == 2 ? 4 : 1;
        d.progress = i == 2 ? 1 : 0.3 * (i + 1);
        cell->setDownload(d);
        // Adding a widget to the layout makes list its parent, so the cells and indicators are
        // deleted with list at the end of main.
        layout->addWidget(cell);
        cells << cell;
    }
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    // Four amounts in three types give twelve indicators, and 0.999 shows how the text looks just
    // short of the end.
    for (float p : {0.0f, 0.25f, 0.5f, 0.999f}) {
        for (int type : {0, 1, 2}) {
            auto* view = new QevProgressView;
            view->setFixedSize(40, 40);
            auto a = std::make_shared<QevProgressAppearance>();
            a->type = type;
            view->setProgressAppearance(a);
            view->setProgress(p);
            view->setStyleSheet("background: black");
            rowLayout->addWidget(view);
        }
    }
    row->setAutoFillBackground(true);
    row->setStyleSheet("background: black");
    layout->addWidget(row);
    list.show();
    // Opens the middle row once the list is on screen; the wait after it lets the movement finish
    // before the picture is taken.
    cells[1]->showRightBtn(true);
    waitUntil([] { return false; }, 500);
    list.grab().save(out.filePath("download-list.png"));
    return 0;
}
