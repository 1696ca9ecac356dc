/*
 * Lets pages read and change the device through the parts of platform::Platform. A part may be
 * absent, so it is tested before use, and the command then answers a default such as "0" or does
 * nothing. Results go back as text, at once through host.answer, or later through answerLater or a
 * block tied to host.lifetime(). What must outlast a command is kept in AppState, in the host's
 * commandState or, for opening other apps, in the web container itself.
 */
#include "web/commands/SystemControlCommands.h"
#include "services/device/NetWorkState.h"

#include "base/Notifications.h"
#include "base/Settings.h"
#include "platform/Biometrics.h"
#include "platform/Device.h"
#include "platform/DeviceControls.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/UrlOpener.h"
#include "platform/WebView.h"
#include "services/device/DeviceInfo.h"
#include "ui/Hud.h"
#include "web/PWKWebView.h"
#include "web/bridge/JsonText.h"
#include "web/commands/AppState.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandState.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QSet>
#include <QVariantMap>

namespace commands {

namespace {

platform::Platform& device() {
    return platform::Platform::current();
}

void setClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

void showCopied(CommandHost& host) {
    // Only a PWKWebView can show the message; for another kind of host the cast gives null and the
    // copy stays silent.
    if (auto* container = dynamic_cast<PWKWebView*>(&host))
        container->showMessage(QStringLiteral("复制成功"));
}

QSet<QString> tagSet(const CommandMessage& message) {
    QSet<QString> tags;
    // Parts are taken as they stand, without trimming: "a, b,a" gives the two tags "a" and " b".
    // Without `tag` the set is empty, which deletePushTags passes on as the device's whole set.
    if (const auto tag = message.text(QStringLiteral("tag")))
        for (const QString& one : tag->split(QLatin1Char(',')))
            tags.insert(one);
    return tags;
}

// A bare scheme is enough to ask whether some app handles it. Without an opener the answer is "0",
// the same as for an app that is not installed.
void answerCanOpen(CommandHost& host, const CommandMessage& message, const char* address) {
    const platform::UrlOpener* opener = device().opener;
    const bool can = opener && opener->canOpen(QUrl(QString::fromLatin1(address)));
    host.answer(message.callbackMethod(), can ? QStringLiteral("1") : QStringLiteral("0"));
}

// The name by which monitorScreenshot finds its earlier watcher. Another direct child of the
// lifetime object with this name could be deleted in its place.
const QString kScreenshotWatch = QStringLiteral("screenshotWatch");

} // namespace

bool isOpenOtherApp(CommandHost& host) {
    // A container's own flag decides alone. Other hosts use the value that controlOpenApp left in
    // their state, and the app setting only while none has been left.
    if (auto* container = dynamic_cast<PWKWebView*>(&host)) return container->isOpenOtherApp;
    return host.commandState().isOpenOtherApp.value_or(
        settings::isOn(QStringLiteral("isOpenOtherApp")));
}

void copyUrlToClipboard(CommandHost& host, const CommandMessage&) {
    // May be null, in which case the clipboard is given an empty text.
    const platform::WebView* view = host.currentWebView();
    // The address's encoded text: the display form's raw spaces and characters would break
    // the pasted link.
    setClipboard(view ? view->url().toString(QUrl::FullyEncoded) : QString());
    showCopied(host);
}

void copyText(CommandHost& host, const CommandMessage& message) {
    // Without `content` the clipboard keeps what it has.
    if (const auto content = message.text(QStringLiteral("content"))) setClipboard(*content);
    showCopied(host);
}

void getClipboardTxt(CommandHost& host, const CommandMessage& message) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // A missing clipboard and one that holds no text both answer "".
    host.answer(message.callbackMethod(), clipboard ? clipboard->text() : QString());
}

void setBrightness(CommandHost&, const CommandMessage& message) {
    const double brightness = message.number(QStringLiteral("brightness"));
    // Phones drop a single change now and then while the screen dims; five take.
    if (platform::Screen* screen = device().screen)
        for (int i = 0; i < 5; ++i)
            screen->setBrightness(brightness);
    // The flag is passed on inverted: a page that sends `system` on stores the brightness with
    // false, and one that leaves it off with true.
    AppState::current().setAppBrightness(brightness, !message.flag(QStringLiteral("system")));
}

void getBrightness(CommandHost& host, const CommandMessage& message) {
    // Without a screen the brightness reads as 0 and is answered as "0.000000"; one half is
    // answered as "0.500000".
    const double brightness = device().screen ? device().screen->brightness() : 0;
    host.answer(message.callbackMethod(), QString::asprintf("%f", brightness));
}

void setSysVolum(CommandHost&, const CommandMessage& message) {
    if (platform::DeviceControls* controls = device().controls)
        controls->setOutputVolume(static_cast<float>(message.number(QStringLiteral("volume"))));
}

void getVolume(CommandHost& host, const CommandMessage& message) {
    const double volume = device().controls ? device().controls->outputVolume() : 0;
    // Volumes are floats on the phone: 0.3 reads back as 0.300000.
    host.answer(message.callbackMethod(), QString::asprintf("%f", static_cast<float>(volume)));
}

void msgRing(CommandHost&, const CommandMessage&) {
    if (device().controls) device().controls->playSystemSound(1007);
}

void vibration(CommandHost&, const CommandMessage&) {
    // Takes the same system sound call as msgRing; only the number differs.
    if (device().controls) device().controls->playSystemSound(4095);
}

// `unlock` on disables the idle timer, so the screen does not lock by itself; off lets the timer
// run again.
void unlockScreen(CommandHost&, const CommandMessage& message) {
    if (device().controls)
        device().controls->setIdleTimerDisabled(message.flag(QStringLiteral("unlock")));
}

void audioPlayBG(CommandHost&, const CommandMessage& message) {
    // Kept for the whole app rather than for this host, so it does not end with the page that set
    // it.
    AppState::current().setAudioPlayBG(message.flag(QStringLiteral("open")));
}

void monitorScreenshot(CommandHost& host, const CommandMessage& message) {
    // The earlier watcher goes first, or a second "open" would make each screenshot answer twice.
    // For "close" this is the entire work, and deleting null when nothing was watching is
    // harmless.
    delete host.lifetime()->findChild<QObject*>(kScreenshotWatch, Qt::FindDirectChildrenOnly);
    if (!message.flag(QStringLiteral("open"))) return;
    // The block below reads the name from here when a screenshot happens, so it needs no copy of
    // its own.
    host.commandState().screenshotCB = message.callbackMethod();
    // The watcher is both a child of the lifetime object and the context of the connection. When
    // the host goes, the watcher is deleted and Qt drops the connection, so the raw target pointer
    // is not called afterwards.
    auto* watch = new QObject(host.lifetime());
    watch->setObjectName(kScreenshotWatch);
    CommandHost* target = &host;
    QObject::connect(&NotificationCenter::instance(), &NotificationCenter::userDidTakeScreenshot,
                     watch,
                     [target] { target->answer(target->commandState().screenshotCB, QString()); });
}

void controlOpenApp(CommandHost& host, const CommandMessage& message) {
    // Under this version the command is ignored and the permission keeps its present value.
    if (settings::text(QStringLiteral("WebAppCodeVersion")) == QLatin1String("3")) return;
    const bool allowed = message.flag(QStringLiteral("type"));
    // Writes to the same place that isOpenOtherApp reads for each kind of host; the two must
    // change together.
    if (auto* container = dynamic_cast<PWKWebView*>(&host))
        container->isOpenOtherApp = allowed;
    else
        host.commandState().isOpenOtherApp = allowed;
}

void pushMsg(CommandHost& host, const CommandMessage& message) {
    // Without device controls the page hears "0", as if notifications were refused.
    const bool allowed = device().controls && device().controls->notificationsAllowed();
    host.answer(message.callbackMethod(), allowed ? QStringLiteral("1") : QStringLiteral("0"));
}

void registerPushTag(CommandHost& host, const CommandMessage& message) {
    // Without a push service the command ends here and the page gets no answer.
    if (!device().pushTags) return;
    auto answer = host.answerLater(message.callbackMethod());
    device().pushTags->addTags(tagSet(message),
                               [answer](qint64 code) { answer(QString::number(code)); });
}

void deletePushTags(CommandHost& host, const CommandMessage& message) {
    if (!device().pushTags) return;
    auto answer = host.answerLater(message.callbackMethod());
    // With tags a and b on the device, a `tag` of "c" leaves c alone, where registerPushTag would
    // leave all three.
    device().pushTags->setTags(tagSet(message),
                               [answer](qint64 code) { answer(QString::number(code)); });
}

void getPhoneInfo(CommandHost& host, const CommandMessage& message) {
    // Copied because the block runs after this command has returned, when the message may no
    // longer exist.
    const std::optional<QString> callback = message.callbackMethod();
    CommandHost* target = &host;
    // The hardware address comes from the network; the answer waits for it.
    DeviceInfo::shareManager().getMacAddress(
        host.lifetime(), [target, callback](std::optional<QString> macAddress) {
            const DeviceInfo& info = DeviceInfo::shareManager();
            QVariantMap facts;
            // An unknown device name leaves its key out instead of giving an empty text. The
            // hardware address, processor and carrier follow the same rule, so a page must test
            // for these keys.
            if (const auto name = info.getDeviceName())
                facts.insert(QStringLiteral("deviceType"), *name);
            facts.insert(QStringLiteral("systemVersion"), info.getCurrentSystem());
            if (macAddress) facts.insert(QStringLiteral("macAddress"), *macAddress);
            facts.insert(QStringLiteral("voltage"),
                         QString::asprintf("%f", info.getBatterVolocity()));
            if (const auto cpu = info.getCPUProcessor())
                facts.insert(QStringLiteral("cpuName"), *cpu);
            facts.insert(QStringLiteral("IP"), info.getDeviceIPAddresses());
            facts.insert(QStringLiteral("phoneUserName"), info.getDeviceOtherName());
            const QSizeF resolution = info.getResolution();
            // Sizes are texts with six decimals: a width of 1170 is sent as "1170.000000".
            facts.insert(QStringLiteral("width"), QString::asprintf("%f", resolution.width()));
            facts.insert(QStringLiteral("height"), QString::asprintf("%f", resolution.height()));
            if (const auto carrier = info.getOperator())
                facts.insert(QStringLiteral("operatorName"), *carrier);
            facts.insert(QStringLiteral("electricity"), QString::number(info.getBatteryCapacity()));
            target->answer(callback, json_text::oneLineJson(facts));
        });
}

void checkWX(CommandHost& host, const CommandMessage& message) {
    answerCanOpen(host, message, "wechat://");
}

void checkZFB(CommandHost& host, const CommandMessage& message) {
    answerCanOpen(host, message, "alipay://");
}

namespace {

// A missing biometrics part counts as None, so any other result also proves that the part exists;
// touchID relies on this.
platform::BiometryType biometryType() {
    return device().biometrics ? device().biometrics->biometryType() : platform::BiometryType::None;
}

// Systems before 11 tell no kind of biometrics apart: whatever they have is a fingerprint.
bool tellsBiometryTypes() {
    // Without device information the system counts as new enough to tell the kinds apart.
    return !device().device || device().device->systemVersionNumber() >= 11.0;
}

} // namespace

void justSupportBiometricsType(CommandHost& host, const CommandMessage& message) {
    const platform::BiometryType type = biometryType();
    QString answer = QStringLiteral("0");
    // No biometrics stays "0". On system 10.3 any kind gives "1"; from 11 on, TouchID gives "1"
    // and any other kind "2".
    if (type != platform::BiometryType::None)
        answer = !tellsBiometryTypes() || type == platform::BiometryType::TouchID
                     ? QStringLiteral("1")
                     : QStringLiteral("2");
    host.answer(message.callbackMethod(), answer);
}

void touchID(CommandHost& host, const CommandMessage& message) {
    const platform::BiometryType type = biometryType();
    if (type == platform::BiometryType::None) {
        qInfo().noquote() << QStringLiteral("TouchID设备不可用");
        return;
    }
    // The Face ID wording needs both a system that tells the kinds apart and a face sensor; on
    // system 10.3 the user is asked for a fingerprint whatever the type says.
    const QString reason = tellsBiometryTypes() && type == platform::BiometryType::FaceID
                               ? QStringLiteral("验证Face ID")
                               : QStringLiteral("按指纹");
    auto answer = host.answerLater(message.callbackMethod());
    // No null test is needed here, since a device without this part has already left with None.
    // The page hears only "1" or "0"; the error text goes to the log.
    device().biometrics->evaluate(
        reason, host.lifetime(), [answer](bool recognised, const QString& error) {
            if (recognised)
                qInfo().noquote() << QStringLiteral("指纹认证成功");
            else
                qInfo().noquote() << QStringLiteral("指纹认证失败,%1").arg(error);
            answer(recognised ? QStringLiteral("1") : QStringLiteral("0"));
        });
}

void currentWifiSSID(CommandHost& host, const CommandMessage& message) {
    const std::optional<QVariantMap> wifi = NetWorkState::currentWifiInfo();
    // No Wi-Fi details and details without an SSID both answer "".
    host.answer(message.callbackMethod(),
                wifi ? wifi->value(QStringLiteral("SSID")).toString() : QString());
}

} // namespace commands
