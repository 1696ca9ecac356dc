// How long the main thread stalls while the launch picture leaves and the left menu and a
// stacked window slide, on the real engine over a page that has settled. A 1 ms timer ticks through
// each slide; between two ticks the main thread worked on something else. The stall counted is the
// main thread's own CPU time between ticks, so that a busy machine taking the processor away adds
// nothing; the wall-clock gap is shown beside it. The page does nothing meanwhile, so what is left
// is the shell's own drawing and moving. Budget: no stall above 16 ms.

#include "backends/webengine/Engine.h"
#include "base/Folders.h"
#include "base/UserDefaults.h"
#include "screens/SliderViewController.h"
#include "screens/ViewController.h"
#include "shell/RootNavigationContoller.h"
#include "shell/SlideSetup.h"
#include "shell/launch/LaunchLayers.h"
#include "shell/launch/LaunchScreen.h"
#include "support/FakeDevice.h"
#include "support/LoopbackServer.h"
#include "support/TestBundle.h"
#include "support/Wait.h"
#include "ui/PhoneWindow.h"
#include "web/PWKWebView.h"
#include "web/WebWindowStack.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsEffect>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace testing_support;

namespace {

constexpr double kBudgetMs = 16;
constexpr int kRounds = 5;

QString key(const char* name) {
    return QString::fromLatin1(name);
}

qint64 threadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

/// The longest stall of one slide.
struct Stall {
    double cpuMs = 0;
    double wallMs = 0;
    void add(const Stall& other) {
        cpuMs = std::max(cpuMs, other.cpuMs);
        wallMs = std::max(wallMs, other.wallMs);
    }
};

/// The longest gaps between ticks of a 1 ms timer while `moving` holds, after `start` ran;
/// only the gaps that end once `counts` holds are taken.
Stall longestGap(
    const std::function<void()>& start, const std::function<bool()>& moving,
    const std::function<bool()>& counts = [] { return true; }) {
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QElapsedTimer clock;
    qint64 lastWall = 0;
    qint64 lastCpu = threadCpuNs();
    Stall longest;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 wall = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (counts()) {
            longest.wallMs = std::max(longest.wallMs, double(wall - lastWall) / 1e6);
            longest.cpuMs = std::max(longest.cpuMs, double(cpu - lastCpu) / 1e6);
        }
        lastWall = wall;
        lastCpu = cpu;
    });
    clock.start();
    ticker.start();
    start();
    waitUntil([&] { return !moving(); }, 10000);
    ticker.stop();
    return longest;
}

struct Row {
    const char* name;
    Stall worst;
};

bool print(const Row& row) {
    const bool ok = row.worst.cpuMs <= kBudgetMs;
    std::printf("%-34s %8.1f ms %8.1f ms %8.1f ms %s\n", row.name, row.worst.cpuMs,
                row.worst.wallMs, kBudgetMs, ok ? "ok" : "OVER");
    return ok;
}

/// The shell in a window: slide container, left menu, one page screen on the loopback page.
class Shell {
public:
    /// With an `exit`, the example's launch picture stands over the page for three seconds,
    /// then leaves that way.
    Shell(LoopbackServer& server, const char* sliderType, const char* exit = nullptr) {
        Folders::setCurrent(m_dir.filePath(key("data")));
        QDir().mkpath(m_dir.filePath(key("bundle")));
        QVariantMap settings{{key("is_left_menu"), key("1")},
                             {key("Slidertype"), key(sliderType)},
                             {key("is_swipe"), key("2")},
                             {key("apiNewWind"), key("1")}};
        if (exit) {
            settings.insert({{key("isRemoveLaunchImg"), key("1")},
                             {key("startPageTime"), key("3")},
                             {key("HiddeLunchImgProsess"), key("0.8")},
                             {key("splashAnimator"), key(exit)}});
            QFile::copy(key(APPSHELL_SOURCE_DIR "/example/MyNewlauchImg.png"),
                        m_dir.filePath(key("bundle/MyNewlauchImg.png")));
        }
        installBundle(m_dir.filePath(key("bundle")), settings);
        UserDefaults::standard().setObject(key("firstOpen"), key("0"));
        m_engine = std::make_unique<webengine::Engine>(&m_device.reachability);
        PWKWebView::setEngine(m_engine.get());
        m_window = std::make_unique<ui::PhoneWindow>();
        auto* root = new RootNavigationContoller();
        m_slider = SliderViewController::sharedSliderController();
        m_page = new ViewController();
        m_page->setBeginUrl(server.url().toString());
        m_slider->setCanShowLeft(true);
        m_slider->setMainVC(m_page);
        setUpSlideContainer(m_slider, m_window->size());
        root->setRoot(m_slider);
        m_window->setRootScreen(root);
        m_root = root;
        m_window->show();
        (void)QTest::qWaitForWindowExposed(m_window.get());
    }

    ~Shell() {
        m_window.reset();
        PWKWebView::setEngine(nullptr);
        m_engine.reset();
    }

    bool loaded() {
        return waitUntil(
            [this] {
                return !m_page->myWebView()->myWebView()->isLoading() &&
                       m_page->myWebView()->myWebView()->contentsSize().height() >= 3000;
            },
            30000);
    }

    /// Lets the engine draw what it still has to before anything is timed.
    static void settle() {
        waitUntil([] { return false; }, 500);
    }

    SliderViewController* slider() const { return m_slider; }
    launch::LaunchScreen* launchScreen() const { return m_root->launchScreen(); }
    WebWindowStack& windows() const { return m_page->myWebView()->windowStack(); }

private:
    FakeDevice m_device;
    QTemporaryDir m_dir;
    std::unique_ptr<webengine::Engine> m_engine;
    std::unique_ptr<ui::PhoneWindow> m_window;
    SliderViewController* m_slider = nullptr;
    ViewController* m_page = nullptr;
    RootNavigationContoller* m_root = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --touch-events=enabled");
    QApplication app(argc, argv);
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        response.body = "<html><head><meta name=viewport content='width=device-width'></head>"
                        "<body style='margin:0'><div style='height:3000px;background:"
                        "linear-gradient(#fff,#36c)'>page</div></body></html>";
        return response;
    });

    std::printf("%-34s %11s %11s %11s\n", "longest main-thread stall", "cpu", "wall", "budget");
    bool ok = true;
    const std::pair<const char*, const char*> exits[] = {{"0", "launch picture fades out"},
                                                         {"3", "launch picture slides up"}};
    for (const auto& [type, name] : exits) {
        Shell shell(server, "1", type);
        if (!shell.loaded()) return 2;
        // From the moment the picture begins to leave until the launch screen has gone. The
        // window's first frame, which comes when the picture has been read, is no part of it.
        launch::LaunchScreen* screen = shell.launchScreen();
        if (!screen || !screen->isVisible()) return 2;
        auto* picture = screen->findChild<launch::PictureLayer*>();
        if (!picture) return 2;
        const QPointer<launch::PictureLayer> watched = picture;
        const auto leaving = [&] {
            return !watched || watched->graphicsEffect() || !watched->pos().isNull() ||
                   !screen->isVisible();
        };
        ok = print({name, longestGap([] {}, [&] { return screen->isVisible(); }, leaving)}) && ok;
    }
    const std::pair<const char*, const char*> styles[] = {{"0", "menu opens and closes (shrink)"},
                                                          {"1", "menu opens and closes (slide)"},
                                                          {"2", "menu opens and closes (over)"}};
    for (const auto& [type, name] : styles) {
        Shell shell(server, type);
        if (!shell.loaded()) return 2;
        Shell::settle();
        Row row{name, {}};
        SliderViewController* slider = shell.slider();
        for (int round = 0; round < kRounds; ++round) {
            row.worst.add(longestGap([&] { slider->showLeftViewController(); },
                                     [&] { return slider->isMoving(); }));
            Shell::settle();
            row.worst.add(
                longestGap([&] { slider->closeSideBar(); }, [&] { return slider->isMoving(); }));
            Shell::settle();
        }
        ok = print(row) && ok;
    }
    {
        Shell shell(server, "1");
        if (!shell.loaded()) return 2;
        Shell::settle();
        Row row{"window slides in and out", {}};
        WebWindowStack& windows = shell.windows();
        for (int round = 0; round < kRounds; ++round) {
            // The new window's page loads before its slide is timed; the slide out is timed
            // from its start.
            windows.openNewWindowWithUrl(server.url().toString());
            waitUntil([&] { return !windows.isSliding(); }, 5000);
            Shell::settle();
            row.worst.add(longestGap([&] { windows.closeWindowWithRefresh(false); },
                                     [&] { return windows.isSliding(); }));
            Shell::settle();
        }
        ok = print(row) && ok;
    }
    return ok ? 0 : 1;
}
