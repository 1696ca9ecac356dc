#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace platform {
class WebView;
}

namespace commands {

class CommandHost;
class CommandMessage;

// Sharing a page, a picture or a screenshot through WeChat, QQ, QZone, Weibo, the device's
// share sheet, an outside browser or the clipboard; the target is a platform code from the
// page or the user's tap on the share panel. Platform results reach the page as "1" or "0".

/// What a share carries from where it is asked for to the panel and the services.
struct ShareMsg {
    std::optional<QString> title;
    /// The picture's address; empty: the app icon.
    std::optional<QString> imageurl;
    std::optional<QString> content;
    /// The shared link; empty: the current page.
    std::optional<QString> targetUrl;
    std::optional<QString> callbackMethod;
};

/// The share text's percent escapes decoded in UTF-8 (`gbk` false) or GB 18030; nothing when
/// an escape is malformed or its bytes are no text in that encoding.
std::optional<QString> percentDecoded(const QString& text, bool gbk);

/// The script that gives a page `myFunction`, which answers its description meta's content.
QString descriptionFunctionScript();

/// The container's own share probe of its current page: the page title, the last description
/// meta (else the title) as content, and the page address. `done` runs once the page has
/// answered, and only while `host` lives.
void getshareMsg(CommandHost& host, const std::function<void(const ShareMsg&)>& done);

/// "share": the panel with every target the app has, and the page's own browser and copy
/// items. Also the page screens' share button, hence the handler's own switch check.
void jsShareMsg(CommandHost& host, const ShareMsg& record);
/// What differs when the page panel opens away from its page, as for the left menu's share row.
struct OffPageShare {
    /// The picture, already read, in place of reading `imageurl`.
    std::optional<QByteArray> image;
    /// Runs for the browser item in place of opening the shared link.
    std::function<void()> openInBrowser;
};
/// The page panel for `record` as given: its texts are not decoded, and results go to `host`,
/// which may have no page at all (then no page function runs).
void jsShareMsg(CommandHost& host, const ShareMsg& record, OffPageShare offPage);
/// "ShareImgWithTxt": the same record straight to the platform named by a code.
void jsShareMsg(CommandHost& host, const ShareMsg& record, const QString& platformType);
/// "shareImage": the picture at `imageurl` alone, through the panel.
void jsShareImage(CommandHost& host, const ShareMsg& record);
void jsShareImage(CommandHost& host, const ShareMsg& record, const QString& platform);
/// "shareCutImage": a screenshot, which also goes to the photo album, through the panel.
void jsShareCutImage(CommandHost& host, const ShareMsg& record);
void jsShareCutImage(CommandHost& host, const ShareMsg& record, const QString& platform);

// The bridge's handlers.
void share(CommandHost& host, const CommandMessage& message);
void shareImgWithTxt(CommandHost& host, const CommandMessage& message);
void shareImage(CommandHost& host, const CommandMessage& message);
void shareImgByPlatfrom(CommandHost& host, const CommandMessage& message);
void shareCutImage(CommandHost& host, const CommandMessage& message);
void shareCImgByPlatform(CommandHost& host, const CommandMessage& message);
/// "shareApplet": a mini program's card to a WeChat chat.
void jsShareMiniProgram(CommandHost& host, const CommandMessage& message);
/// "systemShareTxt": an "http…" text on the device's share sheet; anything else, nothing.
void jsSystemShareTxtMsg(CommandHost& host, const CommandMessage& message);
/// "systemShareImg": the picture at an "http…" address on the device's share sheet.
void jsSystemShareImg(CommandHost& host, const CommandMessage& message);
/// "ShareVideo" and "ShareMusic": to a WeChat chat or the timeline, with the thumbnail.
void jsShareVideo(CommandHost& host, const CommandMessage& message);
void jsShareMusic(CommandHost& host, const CommandMessage& message);
/// "ShareMultiImage": pictures on the sheet without the other networks; no answer.
void shareMultiImage(CommandHost& host, const CommandMessage& message);
/// "systemShareImgs": pictures on the full sheet; no answer.
void systemShareImgs(CommandHost& host, const CommandMessage& message);
/// "OpenMiniProgram": answers "1" when WeChat opened it, "0" otherwise.
void openMiniProgram(CommandHost& host, const CommandMessage& message);

} // namespace commands
