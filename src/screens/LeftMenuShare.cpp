// The left menu's share row: what the main page offers, to a target the user picks.

#include "base/Bundle.h"
#include "base/ReadUrlScheme.h"
#include "base/Settings.h"
#include "platform/Platform.h"
#include "platform/SocialClients.h"
#include "screens/LeftViewController.h"
#include "screens/ViewController.h"
#include "services/media/ConfinedImageLoader.h"
#include "services/social/QQLoginAndShare.h"
#include "services/social/WBLoginAndShare.h"
#include "services/social/WXLoginAndShare.h"
#include "ui/ActionSheetView.h"
#include "ui/Alerts.h"
#include "ui/PhoneWindow.h"
#include "web/PWKWebView.h"
#include "web/commands/SystemShare.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLoggingCategory>
#include <memory>

namespace {

Q_LOGGING_CATEGORY(logShare, "appshell.leftmenu.share")

QString key(const char* name) {
    return QString::fromUtf8(name);
}

bool hasId(const std::optional<QString>& id) {
    return id && !id->isEmpty();
}

/// An application image as PNG, or JPEG at full quality when PNG gives nothing.
QByteArray appImageData(const QString& name) {
    if (name.isEmpty()) return {};
    for (const QString& candidate : {name, name + key(".png"), name + key("@2x.png"),
                                     name + key("@3x.png"), name + key(".jpg")}) {
        const QString path = Bundle::main().resourcePath(candidate);
        if (path.isEmpty()) continue;
        const QImage image(path);
        if (image.isNull()) continue;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            bytes.clear();
            buffer.seek(0);
            image.save(&buffer, "JPEG", 100);
        }
        return bytes;
    }
    return {};
}

/// What a page script answers, as text; none for null, undefined or a failed script.
std::optional<QString> textOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

// The page's share probe: each answer continues in the next script's completion.
constexpr char kTitleScript[] = "document.getElementsByClassName('ZVTTitle')[0].innerHTML";
constexpr char kImageScript[] = "document.getElementsByClassName('ZVTimg')[0].src";
constexpr char kContentScript[] = "document.getElementsByClassName('ZVTContent')[0].innerHTML";
// The content of the last description meta, as the page would give it to `myFunction`.
constexpr char kDescriptionScript[] =
    "(function () { var d = ''; var m = document.getElementsByTagName('meta');"
    " for (var i = 0; i < m.length; i++)"
    "   if ((m[i].getAttribute('name') || '').toLowerCase() == 'description')"
    "     d = m[i].getAttribute('content') || '';"
    " return d; })()";

/// Gathers what the page in `view` offers for sharing; `done` runs once, while `context` lives.
void probePage(platform::WebView* view, QObject* context,
               std::function<void(LeftMenuShareMsg)> done) {
    QPointer<QObject> owner(context);
    auto message = std::make_shared<LeftMenuShareMsg>();
    message->targetUrl = view->url().toString(QUrl::FullyEncoded);
    const QString pageTitle = view->title();
    view->runJavaScript(key(kTitleScript), [=](const QVariant& title) {
        if (!owner) return;
        message->title = textOf(title).value_or(pageTitle);
        view->runJavaScript(key(kImageScript), [=](const QVariant& image) {
            if (!owner) return;
            message->imageurl = textOf(image).value_or(QString());
            view->runJavaScript(key(kContentScript), [=](const QVariant& content) {
                if (!owner) return;
                const QString text = textOf(content).value_or(QString());
                if (!text.isEmpty()) {
                    message->content = text;
                    return done(*message);
                }
                view->runJavaScript(key(kDescriptionScript), [=](const QVariant& description) {
                    if (!owner) return;
                    const QString found = textOf(description).value_or(QString());
                    message->content = found.isEmpty() ? message->title : found;
                    done(*message);
                });
            });
        });
    });
}

} // namespace

QList<std::pair<QString, QString>> leftMenuShareTargets() {
    const platform::Platform& device = platform::Platform::current();
    QList<std::pair<QString, QString>> targets;
    if (hasId(ReadUrlScheme::getWXID()) && device.wechat && device.wechat->isInstalled())
        targets << std::pair{key("朋友圈"), key("moment")}
                << std::pair{key("微信好友"), key("weixin")};
    if (hasId(ReadUrlScheme::getQQID()) && device.qq && device.qq->isInstalled())
        targets << std::pair{key("QQ空间"), key("qqZone")} << std::pair{key("QQ好友"), key("qq")};
    if (hasId(ReadUrlScheme::getWBID())) targets << std::pair{key("微博"), key("sina")};
    targets << std::pair{key("系统分享"), key("systemShare")};
    if (settings::isOn(key("JSControlOpenUrl")))
        targets << std::pair{key("浏览器打开"), key("browser")};
    targets << std::pair{key("复制链接"), key("copyLink")};
    return targets;
}

void LeftViewController::share() {
    ViewController* page = mainPage();
    PWKWebView* container = page ? page->myWebView() : nullptr;
    if (!container) return jsShareMsg({});
    probePage(container->myWebView(), this,
              [this](LeftMenuShareMsg message) { jsShareMsg(std::move(message)); });
}

void LeftViewController::jsShareMsg(LeftMenuShareMsg message) {
    if (!settings::isOn(key("is_share"))) {
        ui::showAlert(ui::Alert{key("提示"), key("没有开启分享功能"), {ui::AlertButton::ok()}});
        return;
    }
    const auto open = [this](LeftMenuShareMsg shared, QByteArray image, bool isLocal) {
        const QList<std::pair<QString, QString>> targets = leftMenuShareTargets();
        QStringList titles, icons;
        for (const auto& [title, icon] : targets) {
            titles << title;
            icons << icon;
        }
        ui::PhoneWindow* window = ui::PhoneWindow::current();
        if (!window) return;
        auto* panel = new ActionSheetView(titles, icons, key("分享至"), 0);
        QPointer<LeftViewController> self(this);
        panel->btnClick = [self, titles, shared, image, isLocal](int index) {
            if (!self || index < 0 || index >= titles.size()) return;
            qCInfo(logShare) << "选中" << titles[index] << "项";
            self->shareTo(titles[index], shared, image, isLocal);
        };
        window->addOverlay(panel);
    };

    if (message.imageurl == QLatin1String("AppIcon60x60")) {
        const QByteArray image = appImageData(message.imageurl);
        return open(message, image, false);
    }
    if (message.imageurl.isEmpty()) {
        // The app icon stands in; its name stays on the message.
        message.imageurl = Bundle::main().primaryIconFile();
        const QByteArray image = appImageData(message.imageurl);
        return open(message, image, true);
    }
    // The page names the picture: only web and data addresses and the bundle's own files are
    // read, so that no file of the user's leaves with a share.
    media::loadConfinedImage(message.imageurl, this,
                             [open, message](std::optional<QByteArray> image) {
                                 open(message, image.value_or(QByteArray()), false);
                             });
}

void LeftViewController::shareTo(const QString& target, const LeftMenuShareMsg& message,
                                 const QByteArray& image, bool isLocal) {
    // A share from the menu names no page function; a page's own share would hear "1" or "0".
    const auto answered = [](bool success) { qCInfo(logShare) << "share finished" << success; };
    if (target == key("朋友圈") || target == key("微信好友")) {
        WXLoginAndShare& wechat = WXLoginAndShare::loginAndShare();
        wechat.shareWithTitle(message.title, message.content, message.targetUrl, image, isLocal,
                              target == key("朋友圈") ? 1 : 0, message.imageurl);
        wechat.setShareFinishi(
            [answered](bool success, const std::optional<QString>&) { answered(success); });
    } else if (target == key("QQ空间") || target == key("QQ好友")) {
        QQLoginAndShare& qq = QQLoginAndShare::loginAndShare();
        const QUrl address(message.targetUrl);
        if (target == key("QQ空间")) {
            qq.qZoneShareWithUrl(address, image, message.title, message.content, isLocal);
        } else {
            qq.qqShareWithUrl(address, image, message.title, message.content, isLocal);
        }
        qq.setShareFinishi(answered);
    } else if (target == key("微博")) {
        WBLoginAndShare& weibo = WBLoginAndShare::loginAndShare();
        weibo.shareWithTitle(message.title, image, {}, isLocal, message.targetUrl, message.content);
        weibo.setShareFinishi(answered);
    } else if (target == key("系统分享")) {
        commands::SystemShareItems items;
        if (!message.title.isEmpty()) items.title = message.title;
        if (!image.isEmpty()) items.image = image;
        const QUrl address(message.targetUrl);
        if (address.isValid() && !message.targetUrl.isEmpty()) items.url = address;
        commands::presentSystemShare(items);
    } else if (target == key("浏览器打开")) {
        openURLWithBrowser();
    } else if (target == key("复制链接")) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->setText(message.targetUrl);
        ui::showAlert(ui::Alert{key("复制成功"), {}, {ui::AlertButton::ok()}});
    }
}
