#pragma once

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace testing_support {

/// The real app in its own process, on a temporary bundle and data folder, with a journal
/// and a device profile. Tests drive it through its events and read what it did.
class RunningApp {
public:
    struct Config {
        /// Setting.plist; encrypted under the build's key unless `settingText` is given.
        QVariantMap settings;
        /// The Setting.txt text as it stands, for damaged files.
        std::optional<QByteArray> settingText;
        /// Entries over the default Info.plist (identifier, portrait and landscape).
        QVariantMap info;
        /// The device profile; none starts the app without --device.
        std::optional<QJsonObject> device =
            QJsonObject{{QStringLiteral("network"), QStringLiteral("wifi")}};
        /// Extra files of the bundle, name to bytes.
        QMap<QString, QByteArray> files;
        /// Variables set for the app over the test's own, e.g. QT_QPA_PLATFORM=xcb to put its
        /// window on the display.
        QMap<QString, QString> environment;
    };

    explicit RunningApp(Config config);
    ~RunningApp();

    /// Starts the app and waits until it takes events. False when it did not come up.
    bool start(const QStringList& extraArguments = {});
    /// Ends it with SIGTERM; its exit code, or -1 when it had to be killed.
    int stop();
    bool isRunning() const;
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

    /// Sends an event and waits for the answer ("ok" or "error: …").
    QString send(const QString& event, const QString& value = {});

    /// The screen as the app's screenshot event saves it to the album, one pixel a point;
    /// a null image when no screenshot came.
    QImage screenshot();

    QList<QJsonObject> journal() const;
    /// Waits until a journal line matches; that line.
    std::optional<QJsonObject> waitForJournal(const std::function<bool(const QJsonObject&)>& match,
                                              int milliseconds = 15000) const;
    std::optional<QJsonObject> waitForCall(const QString& call, int milliseconds = 15000) const;

    QString bundleDirectory() const { return m_bundle.path(); }
    QString dataDirectory() const { return m_data.path(); }
    QString journalPath() const { return m_root.path() + QStringLiteral("/journal.jsonl"); }
    QByteArray standardError();
    /// What the app printed on its standard output, all runs together.
    QByteArray standardOutput();

    /// Writes the bundle again from `config` (for a second start with other settings).
    void writeBundle(const Config& config);

private:
    QStringList arguments() const;

    Config m_config;
    QTemporaryDir m_root;
    QTemporaryDir m_bundle;
    QTemporaryDir m_data;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_stderr;
    QByteArray m_stdout;
};

/// Runs the app binary with these arguments to its end; exit code and standard error.
std::pair<int, QByteArray> runAppshell(const QStringList& arguments, int milliseconds = 30000);

} // namespace testing_support
