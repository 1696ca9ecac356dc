// Compares the shell with a bare web view on the same loopback page, on a real X display and
// offscreen: the example app (launch picture, tabs, bars, images) and a bundle that names only
// the page, each against the bare view. Measures the time from process start to the page's
// first script, a command's round trip, the memory of all processes while the launch picture
// is on screen and after it has gone, how often the idle main thread wakes, and the time from
// process start to the first frame that shows the launch picture. Prints the rows as a
// Markdown table; exits non-zero when the example app is over its budget (1.15×, 1.5×, 1.1×,
// and no more idle wake-ups than the bare view).

#include "ProcessMemory.h"
#include "support/ExampleApp.h"
#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/Wait.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <signal.h>

using namespace testing_support;

namespace {

constexpr int kRounds = 200;
constexpr int kRuns = 6;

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

enum class Side { Bare, Example, Empty };
enum class Platform { X, Offscreen };

struct Sample {
    double firstScriptMs = 0;
    double roundTripUs = 0;
    /// Measured with the round trip's beacon; none when the launch picture had gone by then.
    std::optional<double> memoryShownMb;
    double memoryMb = 0;
    double idleWakeupsPerSecond = 0;
    std::optional<double> firstFrameMs;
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

qint64 monotonicMs() {
    return QDeadlineTimer::current().deadline();
}

struct Launch {
    LoopbackServer server;
    qint64 startedMs = 0;
    double firstScriptMs = 0;

    Launch() {
        server.route("/page", [](const HttpRequest&) {
            HttpResponse response;
            response.body = QString::fromLatin1(kPage).arg(kRounds).toUtf8();
            return response;
        });
        server.route("/first", [this](const HttpRequest&) {
            firstScriptMs = double(monotonicMs() - startedMs);
            return HttpResponse{};
        });
        server.route("/rtt", [](const HttpRequest&) { return HttpResponse{}; });
    }

    double roundTripUs() const {
        for (const HttpRequest& request : server.requests())
            if (request.path == "/rtt")
                return QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                    .queryItemValue(QStringLiteral("us"))
                    .toDouble();
        return 0;
    }
};

QProcessEnvironment environmentFor(Platform display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (display == Platform::X) {
        // As scripts/run starts it on a desktop: the engine picks its own GPU settings.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--touch-events=enabled"));
    } else {
        // As on a machine without a display: with one at hand, the offscreen platform would
        // still set up its drawing through the X server.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                   QStringLiteral("--disable-gpu --touch-events=enabled"));
    }
    return env;
}

bool launchScreenGone(const RunningApp& app) {
    for (const QJsonObject& line : app.journal())
        if (line.value(QLatin1String("call")) == QLatin1String("launchScreen") &&
            line.contains(QLatin1String("gone")))
            return true;
    return false;
}

std::optional<double> firstFrameWithPicture(const RunningApp& app, qint64 startedMs) {
    for (const QJsonObject& line : app.journal())
        if (line.value(QLatin1String("call")) == QLatin1String("launchScreen") &&
            line.value(QLatin1String("drawn")) == QLatin1String("image"))
            return double(qint64(line.value(QLatin1String("clock")).toDouble()) - startedMs);
    return std::nullopt;
}

// Starts a program the same way for every side (no harness pings while it comes up), waits
// for the page's beacons, measures, then ends it. `app` is the shell's bundle and journal.
std::optional<Sample> run(Side side, Platform display) {
    Launch launch;
    std::unique_ptr<RunningApp> app;
    QString program;
    QStringList arguments;
    const QString page = launch.server.url(QStringLiteral("/page")).toString();
    if (side == Side::Bare) {
        program = QStringLiteral(APPSHELL_BARE_VIEW);
        arguments = {page};
    } else {
        RunningApp::Config config;
        if (side == Side::Example) {
            config = exampleApp(launch.server.url(QStringLiteral("/")).toString());
            // The first tab shows the bench's page.
            QVariantList tabs = config.settings.value(QStringLiteral("Tabbar")).toList();
            if (!tabs.isEmpty()) {
                QVariantMap first = tabs.first().toMap();
                first.insert(QStringLiteral("btn_url"), page);
                tabs.first() = first;
            }
            config.settings.insert(QStringLiteral("Tabbar"), tabs);
        }
        config.settings.insert(QStringLiteral("MainUrl"), page);
        app = std::make_unique<RunningApp>(config);
        program = QStringLiteral(APPSHELL_BINARY);
        arguments = {QStringLiteral("--bundle"),
                     app->bundleDirectory(),
                     QStringLiteral("--data"),
                     app->dataDirectory(),
                     QStringLiteral("--journal"),
                     app->journalPath(),
                     QStringLiteral("--device"),
                     QFileInfo(app->journalPath()).absolutePath() + QStringLiteral("/device.json")};
    }
    QProcess process;
    process.setProcessEnvironment(environmentFor(display));
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    launch.startedMs = monotonicMs();
    process.start(program, arguments);
    const qint64 pid = process.processId();

    std::optional<Sample> sample = Sample{};
    const bool beacons =
        waitUntil([&] { return launch.server.requestCount("/first") > 0; }, 60000) &&
        waitUntil([&] { return launch.server.requestCount("/rtt") > 0; }, 60000);
    if (!beacons) {
        sample.reset();
    } else {
        sample->firstScriptMs = launch.firstScriptMs;
        sample->roundTripUs = launch.roundTripUs();
        const double shown = bench::treeMemoryMb(pid);
        if (side != Side::Example || !launchScreenGone(*app)) sample->memoryShownMb = shown;
        if (side == Side::Example) {
            if (!waitUntil([&] { return launchScreenGone(*app); }, 30000)) sample.reset();
            if (sample) sample->firstFrameMs = firstFrameWithPicture(*app, launch.startedMs);
        }
    }
    if (sample) {
        waitUntil([] { return false; }, 1000);
        sample->memoryMb = bench::treeMemoryMb(pid);
        // Idle means after what the launch set going has ended.
        waitUntil([] { return false; }, 1000);
        const qint64 before = mainThreadSwitches(pid);
        QThread::sleep(3);
        sample->idleWakeupsPerSecond = double(mainThreadSwitches(pid) - before) / 3.0;
    }
    ::kill(pid_t(pid), SIGTERM);
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

QString oneLine(const QString& path, const QByteArray& key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n'))
        if (key.isEmpty() || line.startsWith(key))
            return QString::fromUtf8(key.isEmpty() ? line : line.mid(line.indexOf(':') + 1))
                .trimmed();
    return {};
}

QString machine() {
    return QStringLiteral("%1, %2 cores, load average %3")
        .arg(oneLine(QStringLiteral("/proc/cpuinfo"), "model name"))
        .arg(QThread::idealThreadCount())
        .arg(oneLine(QStringLiteral("/proc/loadavg"), {}).section(QLatin1Char(' '), 0, 2));
}

using Runs = std::map<Side, std::vector<Sample>>;

struct Row {
    const char* name;
    std::function<std::optional<double>(const Sample&)> value;
    const char* unit;
    /// The largest ratio to the bare view; 0 for "no more than the bare view + 1", below 0
    /// for no budget.
    double budget;
};

QString cell(double value, const char* unit) {
    return QStringLiteral("%1 %2")
        .arg(value, 0, 'f', value < 10 ? 1 : 0)
        .arg(QString::fromUtf8(unit));
}

// The pairs' ratios: their median, and their spread, which shows how noisy the run was.
QString ratioCell(const std::vector<double>& ratios) {
    if (ratios.empty()) return QStringLiteral("–");
    const auto [low, high] = std::minmax_element(ratios.begin(), ratios.end());
    return QStringLiteral("%1 (%2–%3)")
        .arg(median(ratios), 0, 'f', 2)
        .arg(*low, 0, 'f', 2)
        .arg(*high, 0, 'f', 2);
}

// One table row for a display; whether the example app is over the row's budget.
bool printRow(const char* display, const Row& row, const Runs& runs) {
    auto values = [&](Side side) {
        std::vector<std::optional<double>> out;
        for (const Sample& sample : runs.at(side))
            out.push_back(row.value(sample));
        return out;
    };
    const auto bare = values(Side::Bare);
    auto column = [&](Side side, std::vector<double>* ratios) {
        std::vector<double> own;
        const auto mine = values(side);
        for (size_t i = 0; i < mine.size(); ++i) {
            if (!mine[i]) continue;
            own.push_back(*mine[i]);
            if (i < bare.size() && bare[i] && *bare[i] > 0) ratios->push_back(*mine[i] / *bare[i]);
        }
        return own;
    };
    std::vector<double> bareOwn, exampleRatios, emptyRatios;
    for (const auto& value : bare)
        if (value) bareOwn.push_back(*value);
    const std::vector<double> example = column(Side::Example, &exampleRatios);
    const std::vector<double> empty = column(Side::Empty, &emptyRatios);
    auto shown = [&](const std::vector<double>& v) {
        return v.empty() ? QStringLiteral("–") : cell(median(v), row.unit);
    };
    bool over = false;
    QString budget = QStringLiteral("–");
    if (row.budget > 0 && !exampleRatios.empty()) {
        budget = QString::number(row.budget);
        over = median(exampleRatios) > row.budget;
    } else if (row.budget == 0 && !example.empty()) {
        budget = QStringLiteral("bare + 1/s");
        over = median(example) > median(bareOwn) + 1.0;
    }
    const bool ratioShown = row.budget > 0 && !bareOwn.empty();
    std::printf("| %s | %s | %s | %s | %s | %s | %s | %s%s |\n", display, row.name,
                qPrintable(shown(bareOwn)), qPrintable(shown(example)),
                qPrintable(ratioShown ? ratioCell(exampleRatios) : QStringLiteral("–")),
                qPrintable(shown(empty)),
                qPrintable(ratioShown ? ratioCell(emptyRatios) : QStringLiteral("–")),
                qPrintable(budget), over ? " OVER" : "");
    return over;
}

} // namespace

int main(int argc, char** argv) {
    // The bench itself needs no display; without one it runs offscreen too.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("BENCH_RUNS")
                         : kRuns;
    // BENCH_DISPLAY=x or offscreen measures on that one only.
    const QByteArray only = qgetenv("BENCH_DISPLAY");
    std::vector<Platform> displays;
    if (only != "offscreen") {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            displays.push_back(Platform::X);
        else
            std::fprintf(stderr, "bench: no DISPLAY, so no rows for the X display\n");
    }
    if (only != "x") displays.push_back(Platform::Offscreen);
    const QString before = machine();
    std::map<Platform, Runs> results;
    const Side sides[] = {Side::Bare, Side::Example, Side::Empty};
    for (int i = 0; i < runs; ++i) {
        // Each run measures the three sides back to back, in turning order, so that a slow
        // spell of the machine falls on all of them and each takes each place as often.
        for (size_t d = 0; d < displays.size(); ++d) {
            const Platform display = displays[(d + size_t(i)) % displays.size()];
            std::map<Side, Sample> round;
            for (int k = 0; k < 3; ++k) {
                const Side side = sides[(k + i) % 3];
                const auto sample = run(side, display);
                if (!sample) {
                    std::fprintf(stderr, "bench: a run did not finish (side %d, %s)\n", int(side),
                                 display == Platform::X ? "X" : "offscreen");
                    return 2;
                }
                round[side] = *sample;
            }
            for (const auto& [side, sample] : round)
                results[display][side].push_back(sample);
            std::fprintf(stderr,
                         "run %d %s: first script %.0f / %.0f / %.0f ms, round trip %.0f / %.0f / "
                         "%.0f us, first frame %.0f ms (bare / example / empty)\n",
                         i + 1, display == Platform::X ? "X" : "offscreen",
                         round[Side::Bare].firstScriptMs, round[Side::Example].firstScriptMs,
                         round[Side::Empty].firstScriptMs, round[Side::Bare].roundTripUs,
                         round[Side::Example].roundTripUs, round[Side::Empty].roundTripUs,
                         round[Side::Example].firstFrameMs.value_or(-1));
        }
    }
    const Row rows[] = {
        {"start to the page's first script",
         [](const Sample& s) { return std::optional(s.firstScriptMs); }, "ms", 1.15},
        {"a command's round trip", [](const Sample& s) { return std::optional(s.roundTripUs); },
         "µs", 1.5},
        {"memory of all processes, launch picture on screen",
         [](const Sample& s) { return s.memoryShownMb; }, "MB", 1.1},
        {"memory of all processes, idle", [](const Sample& s) { return std::optional(s.memoryMb); },
         "MB", 1.1},
        {"idle main-thread wake-ups",
         [](const Sample& s) { return std::optional(s.idleWakeupsPerSecond); }, "/s", 0},
        {"start to a first frame showing the launch picture",
         [](const Sample& s) { return s.firstFrameMs; }, "ms", -1},
    };
    std::printf("Machine: %s (at the start; at the end %s). %d runs of each side a display.\n\n",
                qPrintable(before), qPrintable(machine().section(QStringLiteral("average "), 1)),
                runs);
    std::printf("| display | | bare view | shell, example app | ratio | shell, empty bundle | "
                "ratio | budget |\n|---|---|---|---|---|---|---|---|\n");
    bool over = false;
    for (Platform display : displays)
        for (const Row& row : rows)
            over = printRow(display == Platform::X ? "Xvfb" : "offscreen", row, results[display]) ||
                   over;
    return over ? 1 : 0;
}
