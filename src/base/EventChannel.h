#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QVariantMap>
#include <functional>

class QLocalServer;

/// What a phone can do to a running app, as events on a socket in the app's data folder:
/// one line "EVENT [VALUE]" a connection, answered with "ok" or "error: …".
class EventChannel : public QObject {
    Q_OBJECT
public:
    explicit EventChannel(QObject* parent = nullptr);

    /// Starts listening at `socketPath`, replacing a socket that no app answers on.
    bool listen(const QString& socketPath);

    /// How long `send` waits for the app's answer by default.
    static constexpr int kAnswerTimeoutMs = 10000;

    /// Sends one event to the app listening at `socketPath`; `done` gets the app's answer, or
    /// the reason it could not be delivered, once. An app that has not answered within
    /// `timeoutMs` counts as not answering. Runs in the event loop.
    static void send(const QString& socketPath, const QString& event, const QString& value,
                     QObject* context, const std::function<void(bool ok, QString answer)>& done,
                     int timeoutMs = kAnswerTimeoutMs);

    /// Whether an app listens at `socketPath`: a local connection that is made, or refused, at
    /// once. Reads no answer and creates nothing.
    static bool isListening(const QString& socketPath);

    /// Parses and dispatches one line; the answer to send back.
    QString handle(const QString& line);

Q_SIGNALS:
    void openUrl(const QString& address);
    /// A universal link (an https address) opened the app.
    void universalLink(const QString& address);
    void push(const QVariantMap& payload);
    /// "portrait", "landscape-left" or "landscape-right".
    void rotate(const QString& orientation);
    /// "wifi", "none" or a radio technology such as "LTE".
    void network(const QString& value);
    void location(double latitude, double longitude);
    void resign();
    void activate();
    /// The user took a screenshot.
    void screenshot();
    /// A finger down at the first point, sliding through the others, up at the last; points
    /// of the window's client area.
    void touch(const QList<QPoint>& path);

private:
    QLocalServer* m_server = nullptr;
};
