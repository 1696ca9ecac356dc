// Every bridge command, called by a real page in the running app with every kind of bad value:
// keys missing, null, of the wrong type, huge, deeply nested, and carrying script, markup or
// paths. The app stays up and answers, the page stays responsive, nothing the values carry runs
// as script, and nothing is written outside the data folder.

#include "support/LoopbackServer.h"
#include "support/RunningApp.h"
#include "support/TestImages.h"
#include "support/Wait.h"
#include "web/commands/CommandTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Every key some command reads; each message carries all of them, so that whatever a command
// reads gets the bad value.
const char* const everyKey[] = {
    "show",          "foreve",      "forever",   "orientation",  "hidden",      "style",
    "color",         "alpha",       "title",     "content",      "itemId",      "funcNum",
    "buttonImage",   "open",        "funt",      "url",          "webviewUrl",  "urlScheme",
    "type",          "keep",        "distance",  "mapType",      "startlat",    "startlon",
    "endlat",        "endlon",      "startName", "endName",      "contact",     "imgs",
    "imageUrlArray", "videoUrl",    "platform",  "imageurl",     "targetUrl",   "data",
    "descript",      "description", "musicUrl",  "musicDataUrl", "thumbImgUrl", "appletId",
    "path",          "pageUrl",     "desc",      "imageUrl",     "name",        "image",
    "images",        "forwardurl",  "phone",     "smsSecret",    "code",        "paytype",
    "order",         "productName", "price",     "outtradeNo",   "productId",   "orderId",
    "CBUrl",         "adId",        "width",     "height",       "userId",      "num",
    "message",       "account",     "tag",       "brightness",   "system",      "volume",
    "unlock",        "index",       "selectId",  "fontSize",     "function",    "clickEvent",
};

// The page: it asks the server for one command at a time, sends it every kind of bad value,
// and reports back once its own event loop has turned. The values are built here, in the
// page, so that megabytes need not cross the wire.
const char pageScript[] = R"JS(
'use strict';
const origin = location.origin;
const pwned = (n) => origin + '/pwned?via=' + n;
const hit = (n) => "window.top.__pwned=" + n + ";fetch('" + pwned(n) + "')";
window.cb = function (text) { window.answers = (window.answers || 0) + 1; };
function nest(depth) {
  let v = 'bottom';
  for (let i = 0; i < depth; ++i) v = i % 2 ? [v] : {k: v};
  return v;
}
function kinds(b, index) {
  const sentinel = b.sentinel;
  const quote = "');" + hit(1) + "//";
  const markup = '"><img src=x onerror="' + hit(2) + '"><script>' + hit(3) + '<\/script>';
  const jsUrl = 'javascript:' + hit(4);
  const dotdot = '../'.repeat(24) + sentinel.slice(1) + '/dotdot';
  const picture = origin + '/picture.png?name=' + '../'.repeat(24) + sentinel.slice(1) +
                  '/query.png';
  const odd = 'a\u0000b\u202e\u200b\ufeff\ud800x\udfff\u{1F4A9}\uffff\u0085\u2028\u2029%00%';
  const bad = [quote, markup, jsUrl, dotdot, sentinel + '/absolute', 'file:///etc/passwd',
               'file://' + sentinel + '/file', picture, odd];
  const every = (v) => { const m = {}; for (const k of b.keys) m[k] = v; return m; };
  const huge = () => {
    const m = every('宽x'.repeat(4096));
    m[b.keys[index % b.keys.length]] = 'y'.repeat(2 << 20);
    return m;
  };
  const list = [];
  list.push([{}, 'cb'], [{}, undefined], [every(null), null]);
  for (const v of [0, -2147483649, 1e308, 0.5, true, false, '', '-1', '99999999999999999999'])
    list.push([every(v), 'cb']);
  for (const v of [[], ['a', 1, null, {x: []}, [[]]], {}, {a: {b: [1, 'c']}, length: -1},
                   bad, {url: jsUrl, title: markup, itemId: -1, imageDefault: dotdot}])
    list.push([every(v), 'cb']);
  list.push([every(JSON.stringify(bad)), 'cb']);
  list.push([every(JSON.stringify({itemId: '0', url: jsUrl, title: markup,
                                   imageDefault: dotdot, function: '99'})), 'cb']);
  list.push([huge(), 'cb'], [every(nest(900)), 'cb'], [every(nest(5000)), 'cb']);
  for (const v of bad) {
    list.push([every(v), 'cb']);
    list.push([every(v), v]);
  }
  return list;
}
// Emptying the engine's cache may fail a request that is under way; the page asks again.
async function ask(path) {
  for (let i = 0;; ++i) {
    try { return await fetch(path); } catch (e) { if (i > 600) throw e; }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}
async function run() {
  for (;;) {
    const b = await (await ask('/batch')).json();
    if (b.done) return;
    const list = kinds(b, b.index);
    for (const [body, callback] of list) {
      body.methodName = b.command;
      if (callback !== undefined) body.callbackMethod = callback;
      try { ZVTJSBridge(body); } catch (e) { fetch('/threw?c=' + b.command + '&e=' + e); }
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
    await ask('/alive?index=' + b.index + '&pwned=' + (window.__pwned || 0));
  }
}
run();
)JS";

// What lies in a folder: every path with its size and time of change.
QStringList snapshot(const QString& folder) {
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        entries.append(QStringLiteral("%1 %2 %3")
                           .arg(info.filePath())
                           .arg(info.size())
                           .arg(info.lastModified().toMSecsSinceEpoch()));
    }
    entries.sort();
    return entries;
}

int aliveIndex(const HttpRequest& request) {
    return QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
        .queryItemValue(QStringLiteral("index"))
        .toInt();
}

/// The real app with every command switched on, a device that has everything, and a page
/// that feeds bad values to the commands handed to it.
class HostileApp {
public:
    explicit HostileApp(QStringList commands) : m_commands(std::move(commands)) {
        m_server.route("/", [](const HttpRequest&) {
            HttpResponse response;
            response.body = QByteArray("<html><body><p>hostile</p><script>") + pageScript +
                            "</script></body></html>";
            return response;
        });
        m_server.route("/batch", [this](const HttpRequest&) {
            QJsonObject batch;
            if (m_served >= m_commands.size()) {
                batch[QStringLiteral("done")] = true;
            } else {
                batch[QStringLiteral("index")] = m_served;
                batch[QStringLiteral("command")] = m_commands.at(m_served++);
                batch[QStringLiteral("sentinel")] = sentinel();
                QJsonArray keys;
                for (const char* key : everyKey)
                    keys.append(QLatin1String(key));
                batch[QStringLiteral("keys")] = keys;
            }
            return jsonResponse(QJsonDocument(batch).toJson(QJsonDocument::Compact));
        });
        const QByteArray picture = encodedImage(noiseImage(64, 64, 7));
        m_server.route("/picture.png", [picture](const HttpRequest& request) {
            return HttpResponse::file(picture, "image/png", request);
        });
        for (const char* path : {"/alive", "/pwned", "/threw"})
            m_server.route(path, [](const HttpRequest&) { return HttpResponse{}; });

        QDir().mkpath(user() + QStringLiteral("/home"));
        QDir().mkpath(user() + QStringLiteral("/tmp"));
        QDir().mkpath(sentinel() + QStringLiteral("/untouched"));
        QImage camera(320, 240, QImage::Format_RGB32);
        camera.fill(Qt::white);
        camera.save(m_assets.path() + QStringLiteral("/camera.png"));
        m_before = snapshot(sentinel());
    }

    /// The folder the values' paths lead to, which nothing may change.
    QString sentinel() const { return m_sentinel.path(); }
    /// The user's folders given to the app, where its libraries keep their own state.
    QString user() const { return m_user.path(); }
    LoopbackServer& server() { return m_server; }

    RunningApp::Config config() const {
        RunningApp::Config config;
        for (const commands::Command& command : commands::commandTable())
            if (command.gate.key) config.settings.insert(QString::fromUtf8(command.gate.key), "1");
        const QString origin = m_server.url().toString().chopped(1);
        config.settings.insert(QStringLiteral("MainUrl"), m_server.url().toString());
        config.settings.insert(QStringLiteral("isOpenOtherApp"), QStringLiteral("1"));
        config.settings.insert(QStringLiteral("loactionService_ios"), QStringLiteral("2"));
        config.settings.insert(QStringLiteral("buildVersion"), QStringLiteral("7"));
        config.settings.insert(QStringLiteral("tabBackgroundType"), QStringLiteral("0"));
        const auto type = [](const char* name, const char* scheme) {
            return QVariantMap{
                {QStringLiteral("CFBundleURLName"), QLatin1String(name)},
                {QStringLiteral("CFBundleURLSchemes"), QStringList{QLatin1String(scheme)}}};
        };
        QVariantMap services;
        for (const char* service : {"qq", "weibo", "wechat", "provider", "oneKey", "appStore"})
            services.insert(QLatin1String(service), origin);
        config.info = {{QStringLiteral("CFBundleURLTypes"),
                        QVariantList{type("wxId", "wx3003"), type("tencentId", "tencent1001"),
                                     type("weiboId", "wb2002")}},
                       {QStringLiteral("Services"), services}};
        config.device = QJsonObject{
            {QStringLiteral("network"), QStringLiteral("LTE")},
            {QStringLiteral("carrier"), QStringLiteral("Carrier")},
            {QStringLiteral("wifiName"), QStringLiteral("Home")},
            {QStringLiteral("cellularData"), QStringLiteral("notRestricted")},
            {QStringLiteral("location"), QJsonObject{{QStringLiteral("latitude"), 39.9},
                                                     {QStringLiteral("longitude"), 116.4},
                                                     {QStringLiteral("granted"), true}}},
            {QStringLiteral("camera"), m_assets.path() + QStringLiteral("/camera.png")},
            {QStringLiteral("apps"),
             QJsonArray{"weixin", "mqq", "sinaweibo", "alipay", "baidumap", "iosamap"}},
            {QStringLiteral("contacts"),
             QJsonObject{{QStringLiteral("permission"), QStringLiteral("granted")}}},
            {QStringLiteral("motion"),
             QJsonObject{{QStringLiteral("gyro"), QJsonArray{0.1, 0.2, 0.3}},
                         {QStringLiteral("accelerometer"), QJsonArray{0, 0, -1}}}},
            {QStringLiteral("vendors"),
             QJsonObject{{QStringLiteral("wechat"),
                          QJsonObject{{QStringLiteral("share"), QJsonObject{{"errCode", 0}}}}},
                         {QStringLiteral("qq"),
                          QJsonObject{{QStringLiteral("share"), QJsonObject{{"result", "0"}}}}},
                         {QStringLiteral("weibo"),
                          QJsonObject{{QStringLiteral("share"), QJsonObject{{"status", 0}}}}}}},
            {QStringLiteral("store"),
             QJsonObject{{QStringLiteral("payments"), true},
                         {QStringLiteral("products"), QJsonArray{"product.one"}},
                         {QStringLiteral("outcome"), QStringLiteral("purchased")}}},
            {QStringLiteral("ads"), QJsonObject{{QStringLiteral("load"), "renders"}}},
        };
        // The user's folders are the test's own; the libraries' state there (shader and plugin
        // caches, the runtime folder) is theirs, but nothing a value names may land there.
        config.environment = {{QStringLiteral("HOME"), user() + QStringLiteral("/home")},
                              {QStringLiteral("XDG_CONFIG_HOME"), user() + "/xdg/config"},
                              {QStringLiteral("XDG_DATA_HOME"), user() + "/xdg/data"},
                              {QStringLiteral("XDG_CACHE_HOME"), user() + "/xdg/cache"},
                              {QStringLiteral("XDG_STATE_HOME"), user() + "/xdg/state"},
                              {QStringLiteral("TMPDIR"), user() + QStringLiteral("/tmp")}};
        return config;
    }

    /// Runs every command through the page; a failure names the command that broke things.
    void run() {
        RunningApp app(config());
        ASSERT_TRUE(app.start()) << app.standardError().constData();
        for (qsizetype i = 0; i < m_commands.size(); ++i) {
            const QString& command = m_commands.at(i);
            const bool back = waitUntil(
                [&] {
                    if (!app.isRunning()) return true;
                    for (const HttpRequest& request : m_server.requests())
                        if (request.path == "/alive" && aliveIndex(request) == i) return true;
                    return false;
                },
                60000);
            ASSERT_TRUE(app.isRunning()) << command.toStdString() << " ended the app\n"
                                         << app.standardError().constData();
            ASSERT_TRUE(back) << "the page did not come back after " << command.toStdString()
                              << "\n"
                              << recentRequests().toStdString();
            ASSERT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok"))
                << "the app stopped answering after " << command.toStdString();
            EXPECT_EQ(m_server.requestCount("/pwned"), 0)
                << "a value ran as script by " << command.toStdString();
        }
        EXPECT_EQ(m_server.requestCount("/threw"), 0);
        for (const HttpRequest& request : m_server.requests()) {
            if (request.path == "/alive") {
                EXPECT_FALSE(request.target.contains("pwned=1")) << request.target.constData();
            }
        }
        const int code = app.stop();
        EXPECT_EQ(code, 0) << app.standardError().constData();
        const QStringList after = snapshot(sentinel());
        QStringList changed;
        for (const QString& entry : after)
            if (!m_before.contains(entry)) changed.append(entry);
        for (const QString& entry : m_before)
            if (!after.contains(entry)) changed.append(QStringLiteral("gone: ") + entry);
        for (const QString& entry : snapshot(user()))
            for (const char* name : {"dotdot", "absolute", "/file ", "query.png", "passwd"})
                if (entry.contains(QLatin1String(name))) changed.append(entry);
        EXPECT_TRUE(changed.isEmpty()) << "changed outside the data folder:\n"
                                       << changed.join(QLatin1Char('\n')).toStdString();
    }

private:
    QString recentRequests() const {
        QStringList targets;
        for (const HttpRequest& request : m_server.requests())
            targets.append(QString::fromLatin1(request.target.left(120)));
        return targets.mid(targets.size() - 40).join(QLatin1Char('\n'));
    }

    QStringList m_commands;
    QTemporaryDir m_sentinel;
    QTemporaryDir m_assets;
    QTemporaryDir m_user;
    LoopbackServer m_server;
    qsizetype m_served = 0;
    QStringList m_before;
};

// The command table cut into slices of neighbouring rows, each run in an app of its own so
// that the screens they open do not pile up for too long.
constexpr int sliceCount = 5;

QStringList slice(int index) {
    const std::span<const commands::Command> table = commands::commandTable();
    const qsizetype size = (qsizetype(table.size()) + sliceCount - 1) / sliceCount;
    QStringList names;
    for (qsizetype i = index * size; i < std::min<qsizetype>((index + 1) * size, table.size()); ++i)
        names.append(QLatin1String(table[size_t(i)].name));
    return names;
}

class Hostile : public ::testing::TestWithParam<int> {};

TEST_P(Hostile, EveryCommandSurvivesEveryKindOfBadValue) {
    HostileApp(slice(GetParam())).run();
}

// Cleanings asked for many times at once, and the page goes on reaching the network.
TEST(Hostile, ThePageGoesOnAfterTheCacheIsCleaned) {
    HostileApp({QStringLiteral("cleanCache"), QStringLiteral("getVersion")}).run();
}

INSTANTIATE_TEST_SUITE_P(Commands, Hostile, ::testing::Range(0, sliceCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return slice(info.param).first().toStdString();
                         });

// A service that takes every connection and never answers until released, when it drops them:
// the answer of whatever waited on it then comes.
class StallServer {
public:
    StallServer() {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                m_held.append(socket);
        });
    }
    QString origin() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    int held() const { return int(m_held.size()); }
    void release() {
        for (QTcpSocket* socket : std::exchange(m_held, {})) {
            socket->abort();
            socket->deleteLater();
        }
    }

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_held;
};

// The main page opens a stacked window for each case; the window calls a command whose answer
// comes later, closes itself at once, and the main page reports once it is on top again.
const char mainScript[] = R"JS(
'use strict';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The network case takes the device offline for a moment; a request it fails is asked again.
async function ask(path) {
  for (;;) {
    try { return await fetch(path); } catch (e) { await sleep(50); }
  }
}
window.probe = function () { window.uncovered = true; };
window.late = function (text) { fetch('/late-main'); };
async function run() {
  for (;;) {
    const c = await (await ask('/next')).json();
    if (c.wait) { await sleep(50); continue; }
    if (c.done) return;
    ZVTJSBridge({methodName: 'OpenWindow', url: location.origin + '/child?i=' + c.index + '#' +
                 encodeURIComponent(JSON.stringify(c.message))});
    while (!(await (await ask('/state?i=' + c.index)).json()).called) await sleep(50);
    window.uncovered = false;
    while (!window.uncovered) {
      ZVTJSBridge({methodName: 'getVersion', callbackMethod: 'probe'});
      await sleep(100);
    }
    await ask('/uncovered?i=' + c.index);
  }
}
run();
)JS";

const char childScript[] = R"JS(
'use strict';
window.probe = function () {};
window.late = function (text) { fetch('/late-child?t=' + encodeURIComponent(text)); };
const message = JSON.parse(decodeURIComponent(location.hash.slice(1)));
message.callbackMethod = 'late';
ZVTJSBridge(message);
ZVTJSBridge({methodName: 'CloseTopWindow'});
fetch('/called' + location.search);
)JS";

/// One answer that comes later: the command the stacked window sends, and what makes its
/// answer come once the window has gone.
struct PendingCase {
    const char* name;
    QJsonObject message;
    enum class Release { Stall, Location, Network, Nothing } release;
};

} // namespace

TEST(Hostile, AWindowClosedWhileEachKindOfAnswerIsPendingTakesItsAnswersWithIt) {
    StallServer stall;
    const QString slow = stall.origin();
    using R = PendingCase::Release;
    const QList<PendingCase> cases = {
        {"a picture that is still loading",
         {{"methodName", "QRCodeImgUrl"}, {"url", slow + "/c.png"}},
         R::Stall},
        {"a download",
         {{"methodName", "DownloadFile"},
          {"imageUrlArray", QStringLiteral("[\"%1/a.png\"]").arg(slow)}},
         R::Stall},
        {"a reply of the SMS service",
         {{"methodName", "SmsStart"}, {"phone", "13800000000"}, {"smsSecret", "s"}},
         R::Stall},
        {"a purchase on the payment sheet",
         {{"methodName", "IAP"},
          {"productId", "product.one"},
          {"orderId", "o1"},
          {"CBUrl", slow + "/cb"}},
         R::Stall},
        {"location updates",
         {{"methodName", "getLocation"}, {"keep", 1}, {"distance", 1}},
         R::Location},
        {"a network watch", {{"methodName", "monitorNetWork"}}, R::Network},
        {"motion samples", {{"methodName", "StartGyro"}}, R::Nothing},
        // A screen presented over the window does not hold its close.
        {"the contact picker", {{"methodName", "getContact"}}, R::Nothing},
        {"a vendor's sign-in", {{"methodName", "login"}, {"platform", "QQ"}}, R::Nothing},
        {"the share panel", {{"methodName", "share"}, {"title", "t"}}, R::Nothing},
        {"the one-key login page", {{"methodName", "OXlogin"}}, R::Nothing},
        {"the photo picker", {{"methodName", "QRCodeAlbum"}}, R::Nothing},
    };

    HostileApp hostile({});
    LoopbackServer& server = hostile.server();
    int allowed = 0;
    int served = 0;
    server.route("/", [](const HttpRequest&) {
        HttpResponse response;
        response.body = QByteArray("<html><body><script>") + mainScript + "</script></body></html>";
        return response;
    });
    server.route("/child", [](const HttpRequest&) {
        HttpResponse response;
        response.body =
            QByteArray("<html><body><script>") + childScript + "</script></body></html>";
        return response;
    });
    server.route("/next", [&](const HttpRequest&) {
        QJsonObject next;
        if (served >= cases.size())
            next[QStringLiteral("done")] = true;
        else if (served >= allowed)
            next[QStringLiteral("wait")] = true;
        else {
            next[QStringLiteral("index")] = served;
            next[QStringLiteral("message")] = cases.at(served++).message;
        }
        return jsonResponse(QJsonDocument(next).toJson(QJsonDocument::Compact));
    });
    server.route("/state", [&](const HttpRequest& request) {
        const QList<HttpRequest> requests = server.requests();
        const bool called =
            std::any_of(requests.begin(), requests.end(), [&](const HttpRequest& r) {
                return r.path == "/called" && r.target.mid(7) == request.target.mid(6);
            });
        return jsonResponse(called ? R"({"called":true})" : R"({"called":false})");
    });
    for (const char* path : {"/called", "/uncovered", "/late-main", "/late-child"})
        server.route(path, [](const HttpRequest&) { return HttpResponse{}; });

    RunningApp::Config config = hostile.config();
    config.settings.insert(QStringLiteral("isOXSai"), QStringLiteral("1"));
    QVariantMap info = config.info;
    QVariantMap services = info.value(QStringLiteral("Services")).toMap();
    services.insert(QStringLiteral("provider"), slow);
    services.insert(QStringLiteral("qq"), slow);
    config.info.insert(QStringLiteral("Services"), services);
    QJsonObject device = *config.device;
    QJsonObject store = device.value(QStringLiteral("store")).toObject();
    store.insert(QStringLiteral("settleAfter"), 1);
    device.insert(QStringLiteral("store"), store);
    device.insert(QStringLiteral("network"), QStringLiteral("wifi"));
    config.device = device;
    RunningApp app(config);
    ASSERT_TRUE(app.start()) << app.standardError().constData();

    for (int i = 0; i < cases.size(); ++i) {
        const PendingCase& c = cases.at(i);
        allowed = i + 1;
        const QByteArray uncovered = "/uncovered?i=" + QByteArray::number(i);
        ASSERT_TRUE(waitUntil(
            [&] {
                if (!app.isRunning()) return true;
                for (const HttpRequest& request : server.requests())
                    if (request.target == uncovered) return true;
                return false;
            },
            30000))
            << c.name << ": the window did not close";
        ASSERT_TRUE(app.isRunning()) << c.name << "\n" << app.standardError().constData();
        // Answers before the window went (a fix, samples during its slide) were its own.
        const int heardBefore = server.requestCount("/late-child");
        switch (c.release) {
        case R::Stall:
            waitUntil([&] { return stall.held() > 0; }, 15000);
            stall.release();
            break;
        case R::Location:
            app.send(QStringLiteral("location"), QStringLiteral("40.5,117.5"));
            app.send(QStringLiteral("location"), QStringLiteral("41.5,118.5"));
            break;
        case R::Network:
            app.send(QStringLiteral("network"), QStringLiteral("none"));
            app.send(QStringLiteral("network"), QStringLiteral("wifi"));
            break;
        case R::Nothing:
            break;
        }
        EXPECT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok")) << c.name;
        EXPECT_EQ(server.requestCount("/late-child"), heardBefore) << c.name;
    }
    // The last answers settle before the app ends with everything still open.
    allowed = int(cases.size()) + 1;
    ASSERT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok"));
    EXPECT_EQ(app.stop(), 0) << app.standardError().constData();
}

namespace {

// The page sends each message the server hands it (one, or a list in order) and reports every
// answer it hears. A message with the key "VideoIsPlaying" goes to that handler, as the page's
// own video would tell it; the others go to the bridge. `mark` sets the volume: a line of the
// journal that comes after all that the messages before it asked for.
const char rowScript[] = R"JS(
'use strict';
window.heard = function (text) {
  fetch('/heard?text=' + encodeURIComponent(text));
};
window.mark = function () {
  ZVTJSBridge({methodName: 'setVolume', volume: 0.5});
};
setInterval(async function () {
  const text = await (await fetch('/row')).text();
  if (!text) return;
  for (const message of [].concat(JSON.parse(text))) {
    if (message.VideoIsPlaying)
      window.webkit.messageHandlers.VideoIsPlaying.postMessage(message.VideoIsPlaying);
    else
      ZVTJSBridge(message);
  }
}, 100);
)JS";

/// The page above, served as the app's main page, and what it heard.
class RowPage {
public:
    explicit RowPage(LoopbackServer& server) : m_server(server) {
        server.route("/", [](const HttpRequest&) {
            HttpResponse response;
            response.body =
                QByteArray("<html><body><script>") + rowScript + "</script></body></html>";
            return response;
        });
        server.route("/row", [this](const HttpRequest&) {
            HttpResponse response;
            response.contentType = "application/json";
            response.body = std::exchange(m_pending, {});
            return response;
        });
        server.route("/heard", [](const HttpRequest&) { return HttpResponse{}; });
    }

    /// The next message or list of messages for the page to send.
    void send(const QJsonDocument& messages) {
        m_pending = messages.toJson(QJsonDocument::Compact);
    }

    /// Every answer the page heard, in order.
    QStringList heard() const {
        QStringList texts;
        for (const HttpRequest& request : m_server.requests())
            if (request.path == "/heard")
                texts.append(QUrlQuery(QUrl(QString::fromLatin1(request.target)).query())
                                 .queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded));
        return texts;
    }

private:
    LoopbackServer& m_server;
    QByteArray m_pending;
};

/// A command that takes an address from the page, and where what it did with it shows: the
/// page's answer, or a line of the journal.
struct AddressRow {
    const char* command;
    /// The message; "%1" stands for the address.
    const char* message;
    /// The journal call that shows what the command did; none when the page's answer does.
    const char* call = nullptr;
    /// The answer it must give, when it is known.
    const char* answer = nullptr;
};

QByteArray testClip() {
    QFile clip(QStringLiteral(APPSHELL_SOURCE_DIR "/tests/services/data/clip.mp4"));
    return clip.open(QIODevice::ReadOnly) ? clip.readAll() : QByteArray();
}

} // namespace

// A page names files of the user's disk, outside the bundle: a picture and a video. No command
// reads them: none copies them into the app's folders or the album, none hands their bytes on,
// and what each does is the same as for a file that is not there, so the page cannot even
// learn which files exist.
TEST(Hostile, NoCommandReadsAFileOfTheDiskThatAPageNames) {
    const QList<AddressRow> rows = {
        {"DownloadFile", R"({"imageUrlArray":"[\"%1\"]","callbackMethod":"heard"})", nullptr,
         "0,ADDRESS"},
        {"DownloadFileByPath", R"({"imageUrlArray":"[\"%1\"]","callbackMethod":"heard"})", nullptr,
         "0,ADDRESS"},
        {"QRCodeImgUrl", R"({"url":"%1"})", "alert"},
        {"systemShare", R"({"imageurl":"%1","title":"t"})", "systemShare"},
        {"ShareImgByPlatfrom", R"({"imageurl":"%1","platform":"WEIXIN"})", "wechat.send"},
        {"shareApplet",
         R"({"imageUrl":"%1","pageUrl":"https://a.test/","appletId":"gh_1","path":"p"})",
         "wechat.send"},
    };

    HostileApp hostile({});
    RowPage page(hostile.server());
    const QByteArray picture = encodedImage(noiseImage(96, 96, 11));
    const QByteArray video = testClip();
    ASSERT_FALSE(video.isEmpty());
    const QString folder = hostile.sentinel() + QStringLiteral("/photos");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [name, bytes] : {std::pair{"picture.png", picture}, {"clip.mp4", video}}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    RunningApp app(hostile.config());
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto callsOf = [&](const char* call) {
        QList<QJsonObject> lines;
        for (const QJsonObject& line : app.journal())
            if (line.value(QStringLiteral("call")) == QLatin1String(call)) lines.append(line);
        return lines;
    };
    // What the command did with one address, the address itself written as ADDRESS.
    const auto outcome = [&](const AddressRow& row, const QString& address) -> std::string {
        QJsonObject message =
            QJsonDocument::fromJson(QString::fromLatin1(row.message).arg(address).toUtf8())
                .object();
        message.insert(QStringLiteral("methodName"), QLatin1String(row.command));
        const qsizetype answers = page.heard().size();
        const qsizetype lines = row.call ? callsOf(row.call).size() : 0;
        page.send(QJsonDocument(message));
        QString seen;
        const bool came = waitUntil(
            [&] {
                if (row.call) {
                    const QList<QJsonObject> found = callsOf(row.call);
                    if (found.size() > lines)
                        seen = QString::fromUtf8(QJsonDocument(found.at(lines)).toJson());
                } else if (const QStringList texts = page.heard(); texts.size() > answers) {
                    seen = texts.at(answers);
                }
                return !seen.isEmpty();
            },
            30000);
        EXPECT_TRUE(came) << row.command << " showed nothing for " << address.toStdString();
        return seen.replace(address, QStringLiteral("ADDRESS")).toStdString();
    };

    for (const AddressRow& row : rows) {
        for (const char* name : {"picture.png", "clip.mp4"}) {
            SCOPED_TRACE(std::string(row.command) + " " + name);
            const QString there = QUrl::fromLocalFile(folder + QLatin1Char('/') + name).toString();
            const QString missing =
                QUrl::fromLocalFile(folder + QStringLiteral("/missing-") + name).toString();
            const std::string existing = outcome(row, there);
            EXPECT_EQ(existing, outcome(row, missing));
            if (row.answer) {
                EXPECT_EQ(existing, row.answer);
            }
        }
    }
    EXPECT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok"));
    EXPECT_TRUE(QDir(app.dataDirectory() + QStringLiteral("/device/album"))
                    .entryList(QDir::Files)
                    .isEmpty());
    QDirIterator files(app.dataDirectory(), QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.size() != picture.size() && file.size() != video.size()) continue;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes != picture && bytes != video)
            << "copied: " << file.fileName().toStdString();
    }
    EXPECT_EQ(app.stop(), 0) << app.standardError().constData();
}

// A page names a video of the user's disk, outside the bundle, to the native player: as the
// page's command and as the page's own playing video. No player opens, so nothing of the file
// is read, and the same holds for a file that is not there and for a path that climbs out of
// the bundle. The bundle's own video still opens the player. On the device's cellular network
// every player asks about mobile data, so the journal's questions count the players.
TEST(Hostile, NoPlayerOpensForAVideoOfTheDiskThatAPageNames) {
    const char* const rows[] = {
        R"({"methodName":"playVideo","videoUrl":"%1","title":"t"})",
        R"({"VideoIsPlaying":{"url":"%1"}})",
    };

    HostileApp hostile({});
    RowPage page(hostile.server());
    const QByteArray video = testClip();
    ASSERT_FALSE(video.isEmpty());
    const QString disk = hostile.sentinel() + QStringLiteral("/videos/clip.mp4");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(disk).path()));
    QFile file(disk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(video);
    file.close();
    RunningApp::Config config = hostile.config();
    config.files.insert(QStringLiteral("clip.mp4"), video);
    RunningApp app(config);
    const QString bundle = app.bundleDirectory();
    const QStringList outside = {
        QUrl::fromLocalFile(disk).toString(),
        QUrl::fromLocalFile(disk + QStringLiteral(".missing")).toString(),
        disk,
        QStringLiteral("file://") + bundle + QLatin1Char('/') + QDir(bundle).relativeFilePath(disk),
    };
    const QString shipped = QUrl::fromLocalFile(bundle + QStringLiteral("/clip.mp4")).toString();
    ASSERT_TRUE(app.start()) << app.standardError().constData();
    const auto count = [&](const char* call, const char* message = nullptr) {
        qsizetype found = 0;
        for (const QJsonObject& line : app.journal())
            found +=
                line.value(QStringLiteral("call")) == QLatin1String(call) &&
                (!message || line.value(QStringLiteral("message")) == QString::fromUtf8(message));
        return found;
    };
    const auto players = [&] { return count("alert", "您正在移动流量观看视频，是否继续？"); };
    const auto message = [](const char* row, const QString& address) {
        return QJsonDocument::fromJson(QString::fromLatin1(row).arg(address).toUtf8()).object();
    };

    qsizetype opened = 0;
    for (const char* row : rows) {
        for (const QString& address : outside) {
            SCOPED_TRACE(QString::fromLatin1(row).arg(address).toStdString());
            // The answer to the version comes after the page's title is read for the player,
            // and the mark after all of it.
            const qsizetype marks = count("setVolume");
            page.send(QJsonDocument(QJsonArray{
                message(row, address),
                QJsonObject{{QStringLiteral("methodName"), QStringLiteral("getVersion")},
                            {QStringLiteral("callbackMethod"), QStringLiteral("mark")}}}));
            ASSERT_TRUE(waitUntil([&] { return count("setVolume") > marks; }, 30000));
            EXPECT_EQ(players(), opened) << "a player opened";
        }
        SCOPED_TRACE(row);
        page.send(QJsonDocument(QJsonArray{message(row, shipped)}));
        EXPECT_TRUE(waitUntil([&] { return players() > opened; }, 30000)) << "no player opened";
        opened = players();
    }
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(app.send(QStringLiteral("ping")), QStringLiteral("ok"));
    EXPECT_EQ(app.stop(), 0) << app.standardError().constData();
}
