// Opens and closes 200 stacked windows in the running shell and compares its memory after the
// 200th with that after the 20th: a closed window must give its memory back (budget 10 %).

#include "ProcessMemory.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

using namespace testing_support;

namespace {

// Sets both how many windows the page opens and the request count that the second measurement
// waits for.
constexpr int kWindows = 200;

} // namespace

// Returns 0 within budget, 1 over it, and 2 when the shell did not start or the windows did not
// come in time.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LoopbackServer server;
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        // One window opens every 500 ms; the tick that raises n to 201 stops the timer, so exactly
        // 200 are asked for.
        response.body = QStringLiteral(R"(<html><body><script>
            var n = 0;
            var timer = setInterval(function () {
              if (++n > %1) { clearInterval(timer); return; }
              ZVTJSBridge({methodName: 'OpenWindow', url: location.origin + '/window?i=' + n});
            }, 500);
            </script></body></html>)")
                            .arg(kWindows)
                            .toUtf8();
        return response;
    });
    server.route("/window", [](const HttpRequest&) {
        HttpResponse response;
        // Each window asks to be closed 50 ms after its load event, well inside the 500 ms before
        // the next opening.
        response.body = R"(<html><body><div style="height:3000px">window</div><script>
            window.addEventListener('load', function () {
              setTimeout(function () { ZVTJSBridge({methodName: 'CloseTopWindow'}); }, 50);
            });
            </script></body></html>)";
        return response;
    });
    RunningApp::Config config;
    config.settings = {{QStringLiteral("MainUrl"), server.url(QStringLiteral("/")).toString()},
                       {QStringLiteral("apiNewWind"), QStringLiteral("1")}};
    RunningApp shell(config);
    if (!shell.start()) return 2;
    auto opened = [&] { return server.requestCount("/window"); };
    // The 21st request shows that the 20 windows before it were already asked for, so start-up
    // costs fall into the baseline.
    if (!waitUntil([&] { return opened() >= 21; }, 120000)) return 2;
    const double after20 = bench::treeMemoryMb(shell.processId());
    if (!waitUntil([&] { return opened() >= kWindows; }, 300000)) return 2;
    waitUntil([] { return false; }, 2000); // the last window slides out
    // Measured before the shell stops, because its processes leave /proc when they end.
    const double after200 = bench::treeMemoryMb(shell.processId());
    shell.stop();
    // For example, 300 MB growing to 320 MB gives 1.07 and passes, while 340 MB gives 1.13 and
    // fails.
    const double ratio = after200 / after20;
    std::printf("%-28s %10.1fMB %10.1fMB %8.2f %8s%s\n", "windows: after 20 / after 200", after20,
                after200, ratio, "1.1", ratio > 1.1 ? "  OVER" : "");
    return ratio > 1.1 ? 1 : 0;
}
