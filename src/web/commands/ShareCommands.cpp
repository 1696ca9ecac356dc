/*
 * Carries a page's share requests to the vendor services, the system share sheet, a browser or the
 * clipboard. For pages and pictures a handler turns the message body into a `ShareMsg`; the
 * picture is read or grabbed, and then either the panel opens or `shareTo` runs for a platform
 * code. Much of this is asynchronous, so records and images travel inside lambdas by copy or
 * shared pointer, and callbacks use the host only while its lifetime object exists. Video, music
 * and mini program cards skip the record and go to the WeChat service once their thumbnail has
 * been tried.
 */
#include "web/commands/ShareCommands.h"

#include "base/Bundle.h"
#include "base/Images.h"
#include "base/ReadUrlScheme.h"
#include "base/Settings.h"
#include "platform/Album.h"
#include "platform/Platform.h"
#include "platform/SocialClients.h"
#include "platform/WebView.h"
#include "services/media/ConfinedImageLoader.h"
#include "services/social/QQLoginAndShare.h"
#include "services/social/WBLoginAndShare.h"
#include "services/social/WXLoginAndShare.h"
#include "services/social/WXShareImages.h"
#include "ui/Alerts.h"
#include "ui/Hud.h"
#include "ui/PhoneWindow.h"
#include "ui/SharePanel.h"
#include "web/commands/AppCommands.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandTable.h"
#include "web/commands/SystemShare.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QStringDecoder>
#include <memory>

namespace commands {

namespace {

/// The five targets a platform code or a panel item can name.
enum class ShareTarget { Timeline, Session, QZone, QQ, Weibo };

/// Pages name the platforms exactly as written here; "weixin" is no platform.
std::optional<ShareTarget> targetOfPlatform(const QString& code) {
    // Case matters. A missing code, which the handlers pass on as an empty string, also ends in no
    // target, and the callers then send nothing.
    if (code == QLatin1String("WEIXIN_TIMELINE")) return ShareTarget::Timeline;
    if (code == QLatin1String("WEIXIN")) return ShareTarget::Session;
    if (code == QLatin1String("QZONE")) return ShareTarget::QZone;
    if (code == QLatin1String("QQ")) return ShareTarget::QQ;
    if (code == QLatin1String("SINA")) return ShareTarget::Weibo;
    return std::nullopt;
}

// The panel's items, in the order they show.
const QString kTimeline = QStringLiteral("朋友圈");
const QString kSession = QStringLiteral("微信好友");
const QString kQZone = QStringLiteral("QQ空间");
const QString kQQ = QStringLiteral("QQ好友");
const QString kWeibo = QStringLiteral("微博");
// The items from here on are no `ShareTarget`: `targetOfTitle` gives nothing for them, and the
// panel's tap handler compares their titles itself.
const QString kSystem = QStringLiteral("系统分享");
const QString kBrowser = QStringLiteral("浏览器打开");
const QString kCopyLink = QStringLiteral("复制链接");

// Finds the service of a tapped item by its visible title, so an item has to be created from the
// same constant that is compared here.
std::optional<ShareTarget> targetOfTitle(const QString& title) {
    if (title == kTimeline) return ShareTarget::Timeline;
    if (title == kSession) return ShareTarget::Session;
    if (title == kQZone) return ShareTarget::QZone;
    if (title == kQQ) return ShareTarget::QQ;
    if (title == kWeibo) return ShareTarget::Weibo;
    return std::nullopt;
}

/// The picture of a share: its bytes when there are any, and whether they are the app icon.
struct ShareImage {
    // None when no picture could be read or grabbed. `shareTo` passes that on as an empty array,
    // while the share sheet item of a picture panel then does nothing.
    std::optional<QByteArray> bytes;
    bool isLocal = false;
};

// Gives 0 to 15 for a hex digit in either case and -1 for anything else, so callers can test for a
// negative value. For 'b' the result is 1 + 10 = 11.
int hexValue(QChar c) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
    return -1;
}

// A missing text and an empty one count alike, which is why gaps are tested with this and not with
// the optional alone.
bool isSet(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

/// The share panel's targets: the vendors the app is set up for (WeChat and QQ only when
/// their apps are on the device), the share sheet, and for a page the browser and the copy.
ui::YItems shareItems(bool pageItems) {
    const platform::Platform& device = platform::Platform::current();
    ui::YItems items;
    const auto add = [&items](const QString& title, const char* icon) {
        items.append(std::make_shared<ui::YItem>(title, QLatin1String(icon)));
    };
    // The client pointer may be null on a platform without that service, so it is tested before
    // `isInstalled` is called through it.
    if (isSet(ReadUrlScheme::getWXID()) && device.wechat && device.wechat->isInstalled()) {
        add(kTimeline, "moment");
        add(kSession, "weixin");
    }
    if (isSet(ReadUrlScheme::getQQID()) && device.qq && device.qq->isInstalled()) {
        add(kQZone, "qqZone");
        add(kQQ, "qq");
    }
    if (isSet(ReadUrlScheme::getWBID())) add(kWeibo, "sina");
    // Added without a condition, so the panel is never empty: with no vendor ID set, a picture
    // gets this one item, and a page gets it with the copy item and, if its setting is on, the
    // browser.
    add(kSystem, "systemShare");
    if (pageItems) {
        if (settings::isOn(QStringLiteral("JSControlOpenUrl"))) add(kBrowser, "browser");
        add(kCopyLink, "copyLink");
    }
    return items;
}

/// Sends the share and arms that service's result block, which answers the record's callback
/// with "1" or "0" while the host lives. The last share to arm a service hears its result.
void shareTo(CommandHost& host, ShareTarget target, const ShareMsg& record,
             const ShareImage& image) {
    // Made before anything is sent, so the result blocks below hold this function and no reference
    // to `host` or `record`, which may be gone when the service reports back.
    auto answer = host.answerLater(record.callbackMethod);
    const auto result = [answer](bool success) {
        answer(success ? QStringLiteral("1") : QStringLiteral("0"));
    };
    const QByteArray bytes = image.bytes.value_or(QByteArray());
    switch (target) {
    case ShareTarget::Timeline:
    case ShareTarget::Session: {
        WXLoginAndShare& wechat = WXLoginAndShare::loginAndShare();
        // The sixth argument picks the WeChat scene: 1 for the timeline, 0 for a chat, the same
        // numbers `shareMedia` hands on as `style`.
        wechat.shareWithTitle(record.title, record.content, record.targetUrl.value_or(QString()),
                              bytes, image.isLocal, target == ShareTarget::Timeline ? 1 : 0,
                              record.imageurl.value_or(QString()));
        // WeChat's block also brings an optional text, which is dropped here; the QQ and Weibo
        // setters take `result` as it is.
        wechat.setShareFinishi(
            [result](bool success, const std::optional<QString>&) { result(success); });
        break;
    }
    case ShareTarget::QZone:
    case ShareTarget::QQ: {
        QQLoginAndShare& qq = QQLoginAndShare::loginAndShare();
        const QUrl url(record.targetUrl.value_or(QString()));
        if (target == ShareTarget::QZone) {
            qq.qZoneShareWithUrl(url, bytes, record.title, record.content, image.isLocal);
        } else {
            qq.qqShareWithUrl(url, bytes, record.title, record.content, image.isLocal);
        }
        qq.setShareFinishi(result);
        break;
    }
    case ShareTarget::Weibo: {
        WBLoginAndShare& weibo = WBLoginAndShare::loginAndShare();
        weibo.shareWithTitle(record.title, bytes, {}, image.isLocal, record.targetUrl,
                             record.content);
        weibo.setShareFinishi(result);
        break;
    }
    }
}

/// The app icon: the last file the bundle names for its primary icon, and its picture.
std::pair<QString, std::optional<QByteArray>> appIcon() {
    const QString name = Bundle::main().primaryIconFile();
    const QImage icon = ui::yBundleImage(name);
    // The name is returned even when no picture loads, so `withPageImage` can still store it as
    // the address of a share without bytes.
    if (icon.isNull()) return {name, std::nullopt};
    return {name, images::pngData(icon)};
}

/// Every window of the app as one picture, which the phone also keeps in the photo album.
std::optional<QByteArray> screenshot() {
    ui::PhoneWindow* window = ui::PhoneWindow::current();
    if (!window) return std::nullopt;
    QByteArray bytes = images::pngData(window->grabScreen());
    // An empty PNG counts as no screenshot, and nothing is put in the album.
    if (bytes.isEmpty()) return std::nullopt;
    // Saving goes on beside the share: its outcome is ignored, and a platform without an album
    // skips it.
    if (platform::Album* album = platform::Platform::current().album)
        album->saveImage(bytes, [](bool, const QString&) {});
    return bytes;
}

/// The picture of `address` through the confined loader; `done` runs later, while `host`
/// lives, with the picture's bytes or none.
void readImage(CommandHost& host, const std::optional<QString>& address,
               std::function<void(std::optional<QByteArray>)> done) {
    // Callers rely on the lifetime object passed here: some capture a bare `CommandHost*` and use
    // it in `done` without a check of their own.
    media::loadConfinedImage(address.value_or(QString()), host.lifetime(), std::move(done));
}

std::optional<QUrl> shareableUrl(const std::optional<QString>& address) {
    if (!isSet(address)) return std::nullopt;
    const QUrl url(*address);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    return url;
}

/// What the panel of a page, a picture or a screenshot does with the tapped item.
enum class PanelKind { Page, Image };

// Opens the panel; the tap is handled later. The record is shared and not copied, so texts that
// `jsShareMsg` decodes between opening and tapping still reach the share, whereas `image` is fixed
// at this point.
void showPanel(CommandHost& host, PanelKind kind, const std::shared_ptr<ShareMsg>& record,
               const ShareImage& image, std::function<void()> openInBrowser = {}) {
    ui::PhoneWindow* window = ui::PhoneWindow::current();
    if (!window) return;
    // The tap may come after the host is gone. `owner` is a bare pointer and may be followed only
    // once `alive` has been checked.
    QPointer<QObject> alive(host.lifetime());
    CommandHost* owner = &host;
    ui::YPopView::showToView(
        window, shareItems(kind == PanelKind::Page),
        [alive, owner, kind, record, image,
         openInBrowser = std::move(openInBrowser)](const std::shared_ptr<ui::YItem>& item) {
            // A group can arrive here as a `YItem` too, but it names no target, so it is ignored.
            if (!alive || !item || std::dynamic_pointer_cast<ui::YGroup>(item)) return;
            if (const auto target = targetOfTitle(item->title))
                return shareTo(*owner, *target, *record, image);
            if (item->title == kSystem) {
                SystemShareItems items;
                items.image = image.bytes;
                // A page has its title and link to offer and goes ahead without a picture; a
                // picture panel has nothing else to share.
                if (kind == PanelKind::Page) {
                    items.title = record->title;
                    items.url = shareableUrl(record->targetUrl);
                } else if (!image.bytes) {
                    return; // no picture, nothing to share
                }
                return presentSystemShare(items);
            }
            if (item->title == kBrowser) {
                if (openInBrowser) return openInBrowser();
                return openInSettingBrowser(record->targetUrl.value_or(QString()));
            }
            if (item->title == kCopyLink) {
                if (QClipboard* clipboard = QGuiApplication::clipboard())
                    clipboard->setText(record->targetUrl.value_or(QString()));
                ui::showAlert({QStringLiteral("复制成功"), {}, {ui::AlertButton::ok()}});
            }
        });
}

/// The switch of every share: off, the alert, and nothing more.
bool shareSwitchOn() {
    return passesSwitchOf(u"share");
}

/// Fills a page share's gaps (the page's address, the app icon) and hands it on with its
/// picture, once that has been read.
void withPageImage(CommandHost& host, const std::shared_ptr<ShareMsg>& record,
                   std::function<void(std::shared_ptr<ShareMsg>, ShareImage)> next) {
    // The gaps are filled in the shared record itself, so the panel's copy and browser items use
    // the same address as the services. Title and content stay as they are, even when missing.
    if (!isSet(record->targetUrl)) {
        const platform::WebView* view = host.currentWebView();
        // A host without a page leaves an empty string here, not a missing value.
        record->targetUrl = view ? view->url().toString(QUrl::FullyEncoded) : QString();
    }
    if (isSet(record->imageurl)) {
        // On this branch `next` runs later, and not at all once the host is gone. A picture that
        // fails to load arrives as no bytes and is not replaced by the app icon.
        readImage(host, record->imageurl,
                  [record, next = std::move(next)](std::optional<QByteArray> bytes) {
                      next(record, ShareImage{std::move(bytes), false});
                  });
        return;
    }
    // Here `next` runs before this function returns, so callers must cope with both timings.
    auto [name, bytes] = appIcon();
    record->imageurl = name;
    next(record, ShareImage{std::move(bytes), true});
}

std::optional<QString> text(const CommandMessage& message, const char* key) {
    return message.text(QLatin1String(key));
}

ShareMsg pageRecord(const CommandMessage& message) {
    // The values are positional and must follow the field order of `ShareMsg`. The fields share
    // one type, so swapping two of them would still compile.
    return {text(message, "title"), text(message, "imageurl"), text(message, "content"),
            text(message, "targetUrl"), message.callbackMethod()};
}

ShareMsg imageRecord(const CommandMessage& message) {
    ShareMsg record;
    record.imageurl = text(message, "imageurl");
    record.callbackMethod = message.callbackMethod();
    return record;
}

// Only the callback is carried; the picture comes from `screenshot`, and title, content and link
// stay missing.
ShareMsg cutImageRecord(const CommandMessage& message) {
    ShareMsg record;
    record.callbackMethod = message.callbackMethod();
    return record;
}

// Keeps the order and drops entries that have no string form, such as nested maps: "a", {}, "b"
// becomes "a", "b". A missing list gives an empty one.
QStringList addresses(const std::optional<QVariantList>& list) {
    QStringList texts;
    for (const QVariant& value : list.value_or(QVariantList()))
        if (value.canConvert<QString>()) texts.append(value.toString());
    return texts;
}

/// Video and music: the thumbnail first, behind the progress indicator, then the share.
void shareMedia(CommandHost& host, const CommandMessage& message,
                const std::function<void(int style, const QByteArray& thumbnail)>& send) {
    // The indicator covers the host's own screen, or the phone window if there is none. The
    // `QPointer` turns null if that widget is destroyed during the load, which the check before
    // hiding relies on.
    QPointer<QWidget> over = host.hostScreen() ? static_cast<QWidget*>(host.hostScreen())
                                               : static_cast<QWidget*>(ui::PhoneWindow::current());
    if (over) ui::Hud::showSpinner(over);
    auto answer = host.answerLater(message.callbackMethod());
    // Copied out now, because `message` is a reference and the callback below runs after the
    // handler has returned.
    const QString platformCode = text(message, "platform").value_or(QString());
    readImage(host, text(message, "thumbImgUrl"),
              [over, answer, platformCode, send](const std::optional<QByteArray>& thumbnail) {
                  if (over) ui::Hud::hide(over);
                  // Set before `send`, so the block is in place by the time WeChat can report a
                  // result.
                  WXLoginAndShare::loginAndShare().setShareFinishi(
                      [answer](bool success, const std::optional<QString>&) {
                          answer(success ? QStringLiteral("1") : QStringLiteral("0"));
                      });
                  // `send` gets 0 for a chat and 1 for the timeline; other codes, "QQ" included,
                  // send nothing. An unread thumbnail does not stop the share but goes out as an
                  // empty array.
                  if (platformCode == QLatin1String("WEIXIN")) {
                      send(0, thumbnail.value_or(QByteArray()));
                  } else if (platformCode == QLatin1String("WEIXIN_TIMELINE")) {
                      send(1, thumbnail.value_or(QByteArray()));
                  }
              });
}

} // namespace

// Gathers the bytes of neighbouring escapes in `run` and decodes them together, since one
// character may span several: "%E4%BD%A0" is the bytes E4 BD A0, in UTF-8 the single character 你.
// Other characters are copied as they are, "+" included. The result is all or nothing: one bad
// escape or run discards the whole text.
std::optional<QString> percentDecoded(const QString& text, bool gbk) {
    QString decoded;
    decoded.reserve(text.size());
    QByteArray run;
    const auto flush = [&]() {
        // An empty run succeeds without a decoder, so a text with no escapes comes back unchanged
        // in either mode.
        if (run.isEmpty()) return true;
        // Stateless, so a character cut off at the end of a run is an error and is not held over
        // for a next call. In UTF-8 "%E4a" therefore fails, as E4 alone is incomplete.
        QStringDecoder decoder(gbk ? "GB18030" : "UTF-8", QStringDecoder::Flag::Stateless);
        // Qt may lack a converter for the encoding; the text then counts as undecodable.
        if (!decoder.isValid()) return false;
        // Qt converts only when the result is assigned to a `QString`, so `hasError` has to be
        // asked after this line.
        const QString part = decoder.decode(run);
        if (decoder.hasError()) return false;
        decoded += part;
        run.clear();
        return true;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%')) {
            // A literal character ends the run, whose text must be appended first to keep the
            // order.
            if (!flush()) return std::nullopt;
            decoded += c;
            continue;
        }
        // Positions past the end give -1 like any non-digit, so a text ending in "%" or "%4" is
        // rejected without reading out of range.
        const auto hex = [&text](qsizetype at) {
            return at < text.size() ? hexValue(text.at(at)) : -1;
        };
        const int high = hex(i + 1);
        const int low = hex(i + 2);
        if (high < 0 || low < 0) return std::nullopt;
        // "%41" gives 4 * 16 + 1 = 65, the letter A. Two digits reach 255 at most, which fits one
        // byte.
        const int byte = high * 16 + low;
        run.append(char(byte));
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    // A run that reaches the end of the text has no literal character after it to flush it.
    if (!flush()) return std::nullopt;
    return decoded;
}

QString descriptionFunctionScript() {
    // Read from the bundle once and kept for the life of the process. If the file cannot be
    // opened, the empty script is kept as well and there is no second attempt.
    static const QString script = [] {
        QFile file(Bundle::main().resourcePath(QStringLiteral("share_description.js")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return script;
}

// Runs two scripts in turn: the first defines `myFunction` and its own result is ignored, the
// second calls it and starts only from the first one's callback. Without a page `done` never runs.
void getshareMsg(CommandHost& host, const std::function<void(const ShareMsg&)>& done) {
    platform::WebView* view = host.currentWebView();
    if (!view) return;
    QPointer<QObject> alive(host.lifetime());
    CommandHost* owner = &host;
    auto record = std::make_shared<ShareMsg>();
    record->title = view->title();
    view->runJavaScript(descriptionFunctionScript(), [alive, owner, record, done](const QVariant&) {
        if (!alive) return;
        // Looked up again and not captured, because the host may have no page, or another one, by
        // the time a script answers.
        platform::WebView* page = owner->currentWebView();
        if (!page) return;
        page->runJavaScript(
            QStringLiteral("myFunction();"), [alive, owner, record, done](const QVariant& answer) {
                if (!alive) return;
                const QString description = answer.isValid() ? answer.toString() : QString();
                // No answer and an empty description are treated alike. The title used here was
                // read before the scripts ran, the address below only after them.
                record->content = description.isEmpty() ? record->title : description;
                const platform::WebView* shown = owner->currentWebView();
                record->targetUrl = shown ? shown->url().toString(QUrl::FullyEncoded) : QString();
                done(*record);
            });
    });
}

void jsShareMsg(CommandHost& host, const ShareMsg& record) {
    if (!shareSwitchOn()) return;
    // One record for two users: the charset callback rewrites it, and the panel reads it at the
    // tap.
    auto shared = std::make_shared<ShareMsg>(record);
    // The page's charset comes later; shares tapped after it use the decoded texts. A text
    // whose escapes do not decode stays as the page gave it ("50% off").
    if (platform::WebView* view = host.currentWebView()) {
        view->runJavaScript(QStringLiteral("document.charset"), [shared](const QVariant& answer) {
            // Anything but exactly "UTF-8", no answer included, selects GB 18030. Title and
            // content are decoded separately, so one may be replaced while the other stays as
            // given.
            const bool gbk = answer.toString() != QLatin1String("UTF-8");
            for (std::optional<QString>* field : {&shared->title, &shared->content})
                if (*field)
                    if (const auto decoded = percentDecoded(**field, gbk)) *field = *decoded;
        });
    }
    QPointer<QObject> alive(host.lifetime());
    CommandHost* owner = &host;
    withPageImage(host, shared,
                  [alive, owner](const std::shared_ptr<ShareMsg>& filled, const ShareImage& image) {
                      if (alive) showPanel(*owner, PanelKind::Page, filled, image);
                  });
}

void jsShareMsg(CommandHost& host, const ShareMsg& record, OffPageShare offPage) {
    if (!shareSwitchOn()) return;
    QPointer<QObject> alive(host.lifetime());
    CommandHost* owner = &host;
    // Only the browser action is moved out of `offPage` here; its `image` is untouched and can
    // still be tested below.
    const auto open = [alive, owner, browser = std::move(offPage.openInBrowser)](
                          const std::shared_ptr<ShareMsg>& filled, const ShareImage& image) {
        if (alive) showPanel(*owner, PanelKind::Page, filled, image, browser);
    };
    auto shared = std::make_shared<ShareMsg>(record);
    // A supplied picture bypasses `withPageImage`, so no gaps are filled and the caller must have
    // set `targetUrl` itself.
    if (offPage.image) return open(shared, ShareImage{std::move(offPage.image), false});
    withPageImage(host, shared, open);
}

void jsShareMsg(CommandHost& host, const ShareMsg& record, const QString& platformType) {
    if (!shareSwitchOn()) return;
    // Resolved first, so an unknown code ends here before any picture is read.
    const auto target = targetOfPlatform(platformType);
    if (!target) return;
    QPointer<QObject> alive(host.lifetime());
    CommandHost* owner = &host;
    withPageImage(
        host, std::make_shared<ShareMsg>(record),
        [alive, owner, target](const std::shared_ptr<ShareMsg>& filled, const ShareImage& image) {
            if (alive) shareTo(*owner, *target, *filled, image);
        });
}

void jsShareImage(CommandHost& host, const ShareMsg& record) {
    if (!shareSwitchOn()) return;
    auto shared = std::make_shared<ShareMsg>(record);
    CommandHost* owner = &host;
    // `owner` needs no check of its own, since `readImage` runs this only while the host lives.
    readImage(host, record.imageurl, [owner, shared](std::optional<QByteArray> bytes) {
        showPanel(*owner, PanelKind::Image, shared, ShareImage{std::move(bytes), false});
    });
}

void jsShareImage(CommandHost& host, const ShareMsg& record, const QString& platform) {
    if (!shareSwitchOn()) return;
    const auto target = targetOfPlatform(platform);
    if (!target) return;
    CommandHost* owner = &host;
    readImage(host, record.imageurl, [owner, record, target](std::optional<QByteArray> bytes) {
        shareTo(*owner, *target, record, ShareImage{std::move(bytes), false});
    });
}

void jsShareCutImage(CommandHost& host, const ShareMsg& record) {
    if (!shareSwitchOn()) return;
    // Taken before the panel shows, so the album keeps the page even when nothing is chosen.
    showPanel(host, PanelKind::Image, std::make_shared<ShareMsg>(record),
              ShareImage{screenshot(), false});
}

void jsShareCutImage(CommandHost& host, const ShareMsg& record, const QString& platform) {
    if (!shareSwitchOn()) return;
    // Taken before the code is looked up, so the album gets the screenshot even when the code
    // names no target.
    const ShareImage image{screenshot(), false};
    if (const auto target = targetOfPlatform(platform)) shareTo(host, *target, record, image);
}

void share(CommandHost& host, const CommandMessage& message) {
    jsShareMsg(host, pageRecord(message));
}

void shareImgWithTxt(CommandHost& host, const CommandMessage& message) {
    // The third argument selects the overload that skips the panel. Without a `platform` in the
    // body it is an empty string, which matches no target, so nothing is sent.
    jsShareMsg(host, pageRecord(message), text(message, "platform").value_or(QString()));
}

void shareImage(CommandHost& host, const CommandMessage& message) {
    jsShareImage(host, imageRecord(message));
}

void shareImgByPlatfrom(CommandHost& host, const CommandMessage& message) {
    jsShareImage(host, imageRecord(message), text(message, "platform").value_or(QString()));
}

void shareCutImage(CommandHost& host, const CommandMessage& message) {
    jsShareCutImage(host, cutImageRecord(message));
}

void shareCImgByPlatform(CommandHost& host, const CommandMessage& message) {
    jsShareCutImage(host, cutImageRecord(message), text(message, "platform").value_or(QString()));
}

void jsShareMiniProgram(CommandHost& host, const CommandMessage& message) {
    // Everything the callback needs is taken from `message` before the picture is read, as that
    // reference must not be used once the handler has returned. If the picture cannot be read, the
    // card is still sent, with empty image bytes.
    auto answer = host.answerLater(message.callbackMethod());
    const QString pageUrl = text(message, "pageUrl").value_or(QString());
    const QString appletId = text(message, "appletId").value_or(QString());
    const QString path = text(message, "path").value_or(QString());
    const auto title = text(message, "title");
    const auto desc = text(message, "desc");
    readImage(
        host, text(message, "imageUrl"),
        [answer, pageUrl, appletId, path, title, desc](const std::optional<QByteArray>& image) {
            WXLoginAndShare& wechat = WXLoginAndShare::loginAndShare();
            wechat.shareMiniProgramWithPageUrl(pageUrl, appletId, path, title, desc,
                                               image.value_or(QByteArray()));
            wechat.setShareFinishi([answer](bool success, const std::optional<QString>&) {
                answer(success ? QStringLiteral("1") : QStringLiteral("0"));
            });
        });
}

void jsSystemShareTxtMsg(CommandHost&, const CommandMessage& message) {
    const QString content = text(message, "content").value_or(QString());
    if (!content.startsWith(QLatin1String("http"))) return;
    SystemShareItems items;
    items.text = content;
    presentSystemShare(items);
}

void jsSystemShareImg(CommandHost& host, const CommandMessage& message) {
    const auto address = text(message, "image");
    // Refused before loading, so a missing address or one without the prefix never reaches the
    // loader.
    if (!address || !address->startsWith(QLatin1String("http"))) return;
    readImage(host, address, [](std::optional<QByteArray> image) {
        // A picture that could not be read leaves nothing to share.
        if (!image) return;
        SystemShareItems items;
        items.image = std::move(image);
        presentSystemShare(items);
    });
}

void jsShareVideo(CommandHost& host, const CommandMessage& message) {
    const auto title = text(message, "title");
    const auto description = text(message, "description");
    const QString videoUrl = text(message, "videoUrl").value_or(QString());
    // `shareMedia` decides whether and when this runs and supplies `style`; the lambda adds just
    // the video's own values, held by copy until the thumbnail has been tried.
    shareMedia(host, message,
               [title, description, videoUrl](int style, const QByteArray& thumbnail) {
                   WXLoginAndShare::loginAndShare().shareVideoWithTitle(title, description,
                                                                        videoUrl, style, thumbnail);
               });
}

void jsShareMusic(CommandHost& host, const CommandMessage& message) {
    const auto title = text(message, "title");
    const auto description = text(message, "description");
    const QString musicUrl = text(message, "musicUrl").value_or(QString());
    const QString musicDataUrl = text(message, "musicDataUrl").value_or(QString());
    // Same course as for a video, with two addresses, `musicUrl` and `musicDataUrl`, passed on
    // separately and empty when the body lacks them.
    shareMedia(host, message,
               [title, description, musicUrl, musicDataUrl](int style, const QByteArray& thumb) {
                   WXLoginAndShare::loginAndShare().shareMusicWithTitle(
                       title, description, musicUrl, musicDataUrl, style, thumb);
               });
}

void shareMultiImage(CommandHost& host, const CommandMessage& message) {
    // A body without `data` still makes the call, with an empty list and, if `descript` is missing
    // too, an empty text.
    WXShareImages::shareImagesToWXSceneTimeline(host.hostScreen(),
                                                addresses(message.list(QStringLiteral("data"))),
                                                text(message, "descript").value_or(QString()));
}

void systemShareImgs(CommandHost& host, const CommandMessage& message) {
    WXShareImages::shareImagesToSystem(host.hostScreen(),
                                       addresses(message.list(QStringLiteral("images"))));
}

void openMiniProgram(CommandHost& host, const CommandMessage& message) {
    WXLoginAndShare& wechat = WXLoginAndShare::loginAndShare();
    auto answer = host.answerLater(message.callbackMethod());
    // Set before the request below, so the block is ready whenever WeChat reports. It is a
    // separate one from the share result block, so opening a mini program does not displace a
    // pending share's answer.
    wechat.setOpenMiniProgramFinishi([answer](bool success, const std::optional<QString>&) {
        answer(success ? QStringLiteral("1") : QStringLiteral("0"));
    });
    wechat.openMiniProgramWithName(text(message, "name").value_or(QString()),
                                   text(message, "path").value_or(QString()),
                                   int(message.integer(QStringLiteral("type"))));
}

} // namespace commands
