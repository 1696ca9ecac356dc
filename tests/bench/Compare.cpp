// Compares the shell with a bare web view on the same loopback page: time from process start
// to the page's first script, a command's round trip, the memory of all processes, and how
// often the idle main thread wakes. Prints a table; exits non-zero when the shell is over its
// budget (1.15×, 1.5×, 1.2×, and no more idle wake-ups than the bare view).

#include "ProcessMemory.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>
#include <algorithm>
#include <cstdio>
#include <signal.h>

using namespace testing_support;

namespace {

constexpr int kRounds = 200;
constexpr int kRuns = 7;

const char* kPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8"><script>
new Image().src = '/first';
var n = 0, t0 = 0;
function cb(v) {
  if (++n < %1) { ZVTJSBridge({methodName: 'getVersion', callbackMethod: 'cb'}); return; }
  new Image().src = '/rtt?us=' + Math.round((performance.now() - t0) * 1000 / %1);
}
window.addEventListener('load', function () {
  setTimeout(function () { t0 = performance.now(); ZVTJSBridge({methodName: 'getVersion', callbackMethod: 'cb'}); }, 200);
});
</script></head><body><p>bench</p></body></html>)";

struct Sample {
    double firstScriptMs = 0;
    double roundTripUs = 0;
    double memoryMb = 0;
    double idleWakeupsPerSecond = 0;
};

qint64 mainThreadSwitches(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    qint64 total = 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches") ||
            line.startsWith("nonvoluntary_ctxt_switches"))
            total += line.split(':').last().trimmed().toLongLong();
    return total;
}

// Waits for the page's two beacons, then measures memory and idle wake-ups.
std::optional<Sample> measure(LoopbackServer& server, qint64 pid) {
    Sample sample;
    if (!waitUntil([&] { return server.requestCount("/first") > 0; }, 60000)) return std::nullopt;
    if (!waitUntil([&] { return server.requestCount("/rtt") > 0; }, 60000)) return std::nullopt;
    for (const HttpRequest& request : server.requests()) {
        if (request.path == "/rtt")
            sample.roundTripUs = QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                                     .queryItemValue(QStringLiteral("us"))
                                     .toDouble();
    }
    sample.memoryMb = bench::treeMemoryMb(pid);
    waitUntil([] { return false; }, 1000);
    const qint64 before = mainThreadSwitches(pid);
    QThread::sleep(3);
    sample.idleWakeupsPerSecond = double(mainThreadSwitches(pid) - before) / 3.0;
    return sample;
}

LoopbackServer* makeServer(QElapsedTimer* started, double* firstScriptMs) {
    auto* server = new LoopbackServer;
    server->route("/page", [](const HttpRequest&) {
        HttpResponse response;
        response.body = QString::fromLatin1(kPage).arg(kRounds).toUtf8();
        return response;
    });
    server->route("/first", [started, firstScriptMs](const HttpRequest&) {
        *firstScriptMs = double(started->nsecsElapsed()) / 1e6;
        return HttpResponse{};
    });
    server->route("/rtt", [](const HttpRequest&) { return HttpResponse{}; });
    return server;
}

// Starts a program the same way for both sides (no harness pings or journal while it comes
// up), waits for the page's beacons, then ends it.
std::optional<Sample> launch(const QString& program, const QStringList& arguments,
                             LoopbackServer& server, QElapsedTimer& started, const double& first) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--disable-gpu --touch-events=enabled"));
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    started.start();
    process.start(program, arguments);
    auto sample = measure(server, process.processId());
    if (sample) sample->firstScriptMs = first;
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return sample;
}

std::optional<Sample> runShell() {
    QElapsedTimer started;
    double first = 0;
    std::unique_ptr<LoopbackServer> server(makeServer(&started, &first));
    // The bundle as the tests write it, on the simulated device.
    RunningApp::Config config;
    config.settings = {
        {QStringLiteral("MainUrl"), server->url(QStringLiteral("/page")).toString()}};
    RunningApp app(config);
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("device.json"));
    QFile file(device);
    if (!file.open(QIODevice::WriteOnly) || file.write(R"({"network": "wifi"})") < 0)
        return std::nullopt;
    file.close();
    return launch(QStringLiteral(APPSHELL_BINARY),
                  {QStringLiteral("--bundle"), app.bundleDirectory(), QStringLiteral("--data"),
                   app.dataDirectory(), QStringLiteral("--device"), device},
                  *server, started, first);
}

std::optional<Sample> runBare() {
    QElapsedTimer started;
    double first = 0;
    std::unique_ptr<LoopbackServer> server(makeServer(&started, &first));
    return launch(QStringLiteral(APPSHELL_BARE_VIEW),
                  {server->url(QStringLiteral("/page")).toString()}, *server, started, first);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<Sample> shell, bare;
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("BENCH_RUNS")
                         : kRuns;
    for (int i = 0; i < runs; ++i) {
        // Each run is a pair measured back to back, in alternating order, so that a slow spell
        // of the machine falls on both sides of a pair.
        std::optional<Sample> b, s;
        if (i % 2 == 0) {
            b = runBare();
            s = runShell();
        } else {
            s = runShell();
            b = runBare();
        }
        if (!b || !s) {
            std::fprintf(stderr, "bench: a run did not finish (bare %d, shell %d)\n", bool(b),
                         bool(s));
            return 2;
        }
        bare.push_back(*b);
        shell.push_back(*s);
        std::fprintf(stderr, "run %d: first script %.1f / %.1f ms, round trip %.0f / %.0f us\n",
                     i + 1, b->firstScriptMs, s->firstScriptMs, b->roundTripUs, s->roundTripUs);
    }
    struct Row {
        const char* name;
        double Sample::*field;
        double budget;
        const char* unit;
    };
    const Row rows[] = {{"start to first script", &Sample::firstScriptMs, 1.15, "ms"},
                        {"command round trip", &Sample::roundTripUs, 1.5, "us"},
                        {"memory of all processes", &Sample::memoryMb, 1.2, "MB"},
                        {"idle main-thread wake-ups", &Sample::idleWakeupsPerSecond, 0, "/s"}};
    bool over = false;
    std::printf("%-28s %12s %12s %8s %8s\n", "", "bare", "shell", "ratio", "budget");
    for (const Row& row : rows) {
        std::vector<double> b, s;
        for (const Sample& x : bare)
            b.push_back(x.*row.field);
        for (const Sample& x : shell)
            s.push_back(x.*row.field);
        // The ratio is the median of the pairs' ratios; the columns are each side's median.
        std::vector<double> ratios;
        for (size_t i = 0; i < b.size(); ++i)
            if (b[i] > 0) ratios.push_back(s[i] / b[i]);
        const double mb = median(b), ms = median(s);
        const double ratio = median(ratios);
        const bool bad = row.budget > 0 ? ratio > row.budget : ms > mb + 1.0;
        over = over || bad;
        std::printf("%-28s %10.1f%-2s %10.1f%-2s %8.2f %8s%s\n", row.name, mb, row.unit, ms,
                    row.unit, ratio,
                    row.budget > 0 ? qPrintable(QString::number(row.budget)) : "≤ bare",
                    bad ? "  OVER" : "");
    }
    return over ? 1 : 0;
}
