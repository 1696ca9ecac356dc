// The appshell program: reads the command line, picks the backends and starts the app, or
// hands an event to the app that already runs.

#include "backends/Backends.h"
#include "backends/webengine/Engine.h"
#include "base/Bundle.h"
#include "base/EventChannel.h"
#include "base/Folders.h"
#include "base/Journal.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "screens/ViewController.h"
#include "shell/AppDelegate.h"
#include "web/PWKWebView.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: appshell --bundle DIR [--data DIR] [--device FILE] [--journal FILE] [--push JSON]"
    " [--universal-link URL] [URL]\n"
    "       appshell [--bundle DIR | --data DIR] --send EVENT [VALUE]\n";

struct Options {
    QString bundle;
    QString data;
    QString device;
    QString journal;
    QString url;
    /// A tapped notification's payload (a JSON object) or a universal link started the app.
    std::optional<QString> push;
    QString universalLink;
    std::optional<QString> sendEvent;
    QString sendValue;
};

int fail(const QString& message, int status = 2) {
    std::fprintf(stderr, "appshell: %s\n", qPrintable(message));
    return status;
}

// Parses the arguments; an error message when they are off.
std::optional<Options> parse(const QStringList& args, QString* error) {
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        auto take = [&](QString* out) {
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                *error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            *out = args[++i];
            return true;
        };
        if (arg == QLatin1String("--bundle")) {
            if (!take(&options.bundle)) return std::nullopt;
        } else if (arg == QLatin1String("--data")) {
            if (!take(&options.data)) return std::nullopt;
        } else if (arg == QLatin1String("--device")) {
            if (!take(&options.device)) return std::nullopt;
        } else if (arg == QLatin1String("--journal")) {
            if (!take(&options.journal)) return std::nullopt;
        } else if (arg == QLatin1String("--push")) {
            QString payload;
            if (!take(&payload)) return std::nullopt;
            if (!QJsonDocument::fromJson(payload.toUtf8()).isObject()) {
                *error = QStringLiteral("--push takes a JSON object");
                return std::nullopt;
            }
            options.push = payload;
        } else if (arg == QLatin1String("--universal-link")) {
            if (!take(&options.universalLink)) return std::nullopt;
        } else if (arg == QLatin1String("--send")) {
            QString event;
            if (!take(&event)) return std::nullopt;
            options.sendEvent = event;
            // The value is the rest of the line, so that JSON with spaces needs no quoting games.
            options.sendValue = args.mid(i + 1).join(QLatin1Char(' '));
            break;
        } else if (arg.startsWith(QLatin1String("-"))) {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        } else if (options.url.isEmpty()) {
            options.url = arg;
        } else {
            *error = QStringLiteral("one URL at most, got %1").arg(arg);
            return std::nullopt;
        }
    }
    if (options.sendEvent) {
        if (options.bundle.isEmpty() && options.data.isEmpty()) {
            *error = QStringLiteral("--send needs --bundle or --data to find the app");
            return std::nullopt;
        }
    } else if (options.bundle.isEmpty()) {
        *error = QStringLiteral("--bundle DIR is required");
        return std::nullopt;
    }
    return options;
}

// SIGTERM and SIGINT end the app through its event loop, so that it closes cleanly.
int signalPipe[2] = {-1, -1};
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void prepareEngineEnvironment() {
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    if (::geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Without a display the engine draws through Qt Quick's software renderer.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" &&
        qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--touch-events")) flags += " --touch-events=enabled";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

// Sends the events in order to the app at `socket`, in an event loop without a window; the
// status is 0 when the app took them all.
int handOver(int argc, char** argv, const QString& socket,
             const QList<std::pair<QString, QString>>& events) {
    QCoreApplication sender(argc, argv);
    sender.setApplicationName(QStringLiteral("appshell"));
    int status = 0;
    qsizetype next = 0;
    std::function<void()> sendNext = [&] {
        if (next == events.size()) return QCoreApplication::quit();
        const auto& [event, value] = events[next++];
        EventChannel::send(socket, event, value, &sender, [&](bool ok, const QString& answer) {
            if (!ok) {
                std::fprintf(stderr, "appshell: %s\n", qPrintable(answer));
                status = 1;
                return QCoreApplication::quit();
            }
            sendNext();
        });
    };
    // Inside the loop, so that an answer that comes at once can still end it.
    QTimer::singleShot(0, &sender, sendNext);
    sender.exec();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    QString error;
    const auto options = parse(args, &error);
    if (!options) {
        std::fputs(kUsage, stderr);
        return fail(error);
    }
    if (!options->bundle.isEmpty() && !QFileInfo(options->bundle).isDir())
        return fail(QStringLiteral("no app bundle at %1").arg(options->bundle));
    if (!options->bundle.isEmpty() &&
        !QFileInfo(options->bundle + QStringLiteral("/Info.plist")).isFile())
        return fail(
            QStringLiteral("%1 is not an app bundle: it has no Info.plist").arg(options->bundle));

    if (!options->bundle.isEmpty()) Bundle::setMain(options->bundle);
    const QString dataDirectory =
        !options->data.isEmpty() ? options->data
                                 : Folders::defaultDataDirectory(Bundle::main().bundleIdentifier());
    const QString socket = Folders::eventSocketIn(dataDirectory);

    // Handing events over needs no window: it works from a terminal without a display, and
    // touches nothing in the data folder.
    if (options->sendEvent) {
        if (!EventChannel::isListening(socket))
            return fail(QStringLiteral("the app is not running on %1").arg(dataDirectory), 1);
        return handOver(argc, argv, socket, {{*options->sendEvent, options->sendValue}});
    }
    // One app a data folder: a second start hands what it was started with to the one that
    // runs, as a desktop's scheme handler would.
    if (EventChannel::isListening(socket)) {
        QList<std::pair<QString, QString>> events;
        if (!options->url.isEmpty()) events.append({QStringLiteral("open-url"), options->url});
        if (!options->universalLink.isEmpty())
            events.append({QStringLiteral("universal-link"), options->universalLink});
        if (options->push) events.append({QStringLiteral("push"), *options->push});
        if (events.isEmpty())
            return fail(QStringLiteral("the app already runs on %1").arg(dataDirectory), 1);
        return handOver(argc, argv, socket, events);
    }

    prepareEngineEnvironment();
    webengine::Engine::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("appshell"));
    // Chinese text anywhere in the chrome takes the Simplified Chinese face that the status bar
    // and the panels name, whatever the machine's language; one face also loads once.
    QFont font = QApplication::font();
    font.setFamilies({font.family(), QStringLiteral("Noto Sans CJK SC")});
    QApplication::setFont(font);

    if (!Folders::setCurrent(dataDirectory))
        return fail(QStringLiteral("cannot create the data folder %1").arg(dataDirectory), 1);
    if (!options->journal.isEmpty() && !journal::open(options->journal))
        return fail(QStringLiteral("cannot write the journal %1").arg(options->journal), 1);
    std::optional<DeviceProfile> profile;
    if (!options->device.isEmpty()) {
        profile = DeviceProfile::load(options->device, &error);
        if (!profile) return fail(error);
    }

    // The settings are decrypted while the app looks for one already running and sets up its
    // device; the version step of the caches needs them before the engine starts.
    auto settingsRead = std::async(std::launch::async,
                                   [] { GetPlist::getObjectFormKey(QStringLiteral("MainUrl")); });

    // One app a data folder: a second start hands its URL to the one that runs.
    int status = 0;
    std::unique_ptr<Backends> backends;
    std::unique_ptr<EventChannel> channel;
    std::unique_ptr<webengine::Engine> engine;
    std::unique_ptr<AppDelegate> delegate;
    QTimer::singleShot(0, &app, [&] {
        EventChannel::send(
            socket, options->url.isEmpty() ? QStringLiteral("ping") : QStringLiteral("open-url"),
            options->url, &app, [&](bool ok, const QString& answer) {
                if (ok || answer.startsWith(QLatin1String("error:"))) {
                    if (!ok)
                        std::fprintf(stderr, "appshell: %s\n", qPrintable(answer));
                    else if (options->url.isEmpty())
                        std::fprintf(stderr, "appshell: the app already runs on %s\n",
                                     qPrintable(dataDirectory));
                    status = ok && !options->url.isEmpty() ? 0 : 1;
                    QCoreApplication::quit();
                    return;
                }
                backends = std::make_unique<Backends>(profile);
                channel = std::make_unique<EventChannel>();
                if (!channel->listen(socket)) {
                    status = fail(QStringLiteral("cannot listen for events at %1").arg(socket), 1);
                    QCoreApplication::quit();
                    return;
                }
                backends->takeEvents(channel.get());
                // Before the engine makes its folders in the caches and the launch seeds the
                // URL cache: cleaning for a new build later would take those too.
                settingsRead.wait();
                ViewController::cleanCachesOfAnOldBuild();
                engine =
                    std::make_unique<webengine::Engine>(platform::Platform::current().reachability);
                // The first page's renderer starts while the first screen is built.
                engine->prepareNextPage();
                PWKWebView::setEngine(engine.get());
                delegate = std::make_unique<AppDelegate>();
                delegate->takeEvents(channel.get());
                quitOnSignals();
                LaunchOptions launch{options->url, std::nullopt, options->universalLink};
                if (options->push)
                    launch.remoteNotification =
                        QJsonDocument::fromJson(options->push->toUtf8()).object().toVariantMap();
                delegate->didFinishLaunching(launch);
            });
    });
    const int loop = app.exec();
    // Every web view goes before the engine that made it.
    delegate.reset();
    PWKWebView::setEngine(nullptr);
    engine.reset();
    channel.reset();
    backends.reset();
    return status != 0 ? status : loop;
}
