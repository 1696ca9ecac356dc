/*
 * Runs the real app as a child process on temporary folders and watches it from outside. The
 * constructor writes the bundle, start launches the binary and pings it until it answers, and send
 * passes events through a socket in the data folder. What the app did is read back from its
 * journal file, which is polled afresh each time. The folders and the collected output belong to
 * the object and not to one run, so they carry over from one start to the next.
 */
#include "support/RunningApp.h"

#include "base/EventChannel.h"
#include "base/Plist.h"
#include "base/SettingsCipher.h"
#include "support/Wait.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <csignal>

namespace testing_support {
namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    // Missing folders are made first, so a bundle file's name may contain subfolders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

QVariantMap defaultInfo() {
    return {{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.test")},
            {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0.0")},
            {QStringLiteral("UISupportedInterfaceOrientations"),
             QStringList{QStringLiteral("UIInterfaceOrientationPortrait"),
                         QStringLiteral("UIInterfaceOrientationLandscapeLeft"),
                         QStringLiteral("UIInterfaceOrientationLandscapeRight")}}};
}

// Without a platform set by the caller's environment the app draws offscreen and needs no display.
// The Chromium flags are replaced in any case; only Config's own variables, applied later in
// start, can change them.
QProcessEnvironment appEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
               QStringLiteral("--disable-gpu --touch-events=enabled"));
    return env;
}

} // namespace

RunningApp::RunningApp(Config config) : m_config(std::move(config)) {
    writeBundle(m_config);
}

RunningApp::~RunningApp() {
    // QProcess's destructor would kill a running app outright; stop gives it the chance to end by
    // itself first.
    if (isRunning()) stop();
}

void RunningApp::writeBundle(const Config& config) {
    // From the constructor `config` is m_config itself, and this assigns it to itself. For later
    // calls it makes arguments() agree with the new device setting.
    m_config = config;
    QVariantMap info = defaultInfo();
    // Entries of the configuration replace defaults of the same key; the other defaults stay.
    for (auto it = config.info.begin(); it != config.info.end(); ++it)
        info.insert(it.key(), it.value());
    const QString bundle = m_bundle.path();
    writeFile(bundle + QStringLiteral("/Info.plist"), plist::toXml(info));
    writeFile(bundle + QStringLiteral("/Setting.txt"),
              config.settingText.value_or(settings_cipher::encrypt(plist::toXml(config.settings))));
    // Written last, so an entry named Info.plist or Setting.txt replaces the one made above.
    for (auto it = config.files.begin(); it != config.files.end(); ++it)
        writeFile(bundle + QLatin1Char('/') + it.key(), it.value());
    if (config.device)
        writeFile(m_root.path() + QStringLiteral("/device.json"),
                  QJsonDocument(*config.device).toJson());
}

QStringList RunningApp::arguments() const {
    QStringList args{QStringLiteral("--bundle"),  m_bundle.path(),
                     QStringLiteral("--data"),    m_data.path(),
                     QStringLiteral("--journal"), journalPath()};
    if (m_config.device)
        args << QStringLiteral("--device") << m_root.path() + QStringLiteral("/device.json");
    return args;
}

bool RunningApp::start(const QStringList& extraArguments) {
    m_process = std::make_unique<QProcess>();
    QProcessEnvironment environment = appEnvironment();
    for (auto it = m_config.environment.begin(); it != m_config.environment.end(); ++it)
        environment.insert(it.key(), it.value());
    m_process->setProcessEnvironment(environment);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // The process is also the context object, so these connections end with it when a new start
    // replaces it. The collected bytes stay and the next run's are added.
    QObject::connect(m_process.get(), &QProcess::readyReadStandardError, m_process.get(),
                     [this] { m_stderr += m_process->readAllStandardError(); });
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(),
                     [this] { m_stdout += m_process->readAllStandardOutput(); });
    m_process->start(QStringLiteral(APPSHELL_BINARY), arguments() + extraArguments);
    // The wait ends on an answered ping or on the app's death, so that an early exit does not use
    // up the 30 seconds. The isRunning() after it tells the two apart.
    return waitUntil(
               [this] {
                   if (!isRunning()) return true;
                   return send(QStringLiteral("ping")) == QLatin1String("ok");
               },
               30000) &&
           isRunning();
}

bool RunningApp::isRunning() const {
    // A process that is still starting counts as running.
    return m_process && m_process->state() != QProcess::NotRunning;
}

// An app that has already ended gives its exit code without a signal. Never started, crashed or
// killed after 15 seconds all give -1.
int RunningApp::stop() {
    if (!m_process) return -1;
    if (isRunning()) {
        ::kill(pid_t(m_process->processId()), SIGTERM);
        if (!waitUntil([this] { return !isRunning(); }, 15000)) {
            m_process->kill();
            waitUntil([this] { return !isRunning(); }, 5000);
            return -1;
        }
    }
    // Takes output that arrived without its signal having been handled yet.
    m_stderr += m_process->readAllStandardError();
    m_stdout += m_process->readAllStandardOutput();
    return m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode() : -1;
}

QString RunningApp::send(const QString& event, const QString& value) {
    // The callback writes to this local by reference, so it must not run once send has returned.
    std::optional<QString> answer;
    QObject context;
    EventChannel::send(m_data.path() + QStringLiteral("/events.sock"), event, value, &context,
                       [&answer](bool, const QString& text) { answer = text; });
    // Without an answer in 10 seconds the caller gets an "error: " text, in the same form as a
    // refusal.
    waitUntil([&answer] { return answer.has_value(); }, 10000);
    return answer.value_or(QStringLiteral("error: no answer"));
}

QImage RunningApp::screenshot() {
    const auto shots = [this] {
        QStringList files;
        for (const QJsonObject& entry : journal())
            if (entry.value(QStringLiteral("call")) == QLatin1String("screenshot"))
                files << entry.value(QStringLiteral("file")).toString();
        return files;
    };
    // Counted before the event is sent, because the journal still holds earlier shots. With two
    // there, the wait is for a third, and last() is then the new one.
    const qsizetype before = shots().size();
    if (send(QStringLiteral("screenshot")) != QLatin1String("ok")) return {};
    if (!waitUntil([&] { return shots().size() > before; })) return {};
    return QImage(m_data.path() + QStringLiteral("/device/album/") + shots().last());
}

QList<QJsonObject> RunningApp::journal() const {
    QList<QJsonObject> entries;
    QFile file(journalPath());
    if (!file.open(QIODevice::ReadOnly)) return entries;
    // A line that does not parse, such as one only half written, gives an empty object. Pollers
    // read the file again and find it complete later.
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) entries.append(QJsonDocument::fromJson(line).object());
    return entries;
}

std::optional<QJsonObject>
RunningApp::waitForJournal(const std::function<bool(const QJsonObject&)>& match,
                           int milliseconds) const {
    std::optional<QJsonObject> found;
    waitUntil(
        [&] {
            // Each try starts at the first line, so an entry from before the call matches too, and
            // the earliest match is returned.
            for (const QJsonObject& entry : journal())
                if (match(entry)) {
                    found = entry;
                    return true;
                }
            return false;
        },
        milliseconds);
    return found;
}

std::optional<QJsonObject> RunningApp::waitForCall(const QString& call, int milliseconds) const {
    return waitForJournal(
        [&call](const QJsonObject& entry) {
            return entry.value(QStringLiteral("call")).toString() == call;
        },
        milliseconds);
}

QByteArray RunningApp::standardError() {
    if (m_process) m_stderr += m_process->readAllStandardError();
    return m_stderr;
}

QByteArray RunningApp::standardOutput() {
    if (m_process) m_stdout += m_process->readAllStandardOutput();
    return m_stdout;
}

// Uses the same base environment as RunningApp but adds no arguments of its own. A crash or a run
// past the time limit gives -1, together with whatever was on standard error.
std::pair<int, QByteArray> runAppshell(const QStringList& arguments, int milliseconds) {
    QProcess process;
    process.setProcessEnvironment(appEnvironment());
    process.start(QStringLiteral(APPSHELL_BINARY), arguments);
    waitUntil([&process] { return process.state() == QProcess::NotRunning; }, milliseconds);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        waitUntil([&process] { return process.state() == QProcess::NotRunning; }, 5000);
        return {-1, process.readAllStandardError()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError()};
}

} // namespace testing_support
