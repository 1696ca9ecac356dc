#include "web/LongPressMenu.h"

#include "base/Settings.h"
#include "platform/WebView.h"
#include "services/media/ConfinedImageLoader.h"
#include "services/media/MediaSaving.h"
#include "services/scan/CodeReader.h"
#include "ui/Alerts.h"
#include "ui/GestureArbiter.h"
#include "ui/PhoneWindow.h"
#include "web/PWKWebView.h"
#include "web/commands/AppCommands.h"
#include "web/commands/CodeScanning.h"
#include "web/commands/CommandState.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcLongPress, "appshell.web.longpress")

namespace {

const QString& elementScript() {
    static const QString script = [] {
        QFile file(QStringLiteral(":/shell/long_press.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                              : QString();
    }();
    return script;
}

/// The settings title, or the fixed one when the settings have none.
QString titleOf(const char* key, const QString& fallback) {
    const QString title = settings::text(QString::fromUtf8(key));
    return title.isEmpty() ? fallback : title;
}

void copyToClipboard(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

} // namespace

LongPressMenu::LongPressMenu(PWKWebView& container) : QObject(&container), m_container(container) {}

void LongPressMenu::attach(platform::WebView* webView) {
    auto* window = ui::PhoneWindow::current();
    if (!window || !webView) return;
    QPointer<QWidget> view(webView->widget());
    auto listen = [this, view](ui::GestureArbiter* arbiter) {
        connect(arbiter, &ui::GestureArbiter::longPressed, this,
                [this, view](QWidget* widget, QPointF position) {
                    if (view && widget == view && m_container.currentWebView() &&
                        m_container.currentWebView()->widget() == widget)
                        handleLongPress(position);
                });
    };
    if (ui::GestureArbiter* arbiter = window->gestureArbiter())
        listen(arbiter);
    else
        connect(window, &ui::PhoneWindow::gestureArbiterReady, this, listen,
                Qt::SingleShotConnection);
}

void LongPressMenu::handleLongPress(QPointF point) {
    // The recogniser is there for the other switches too; this one silences it.
    if (settings::isOn(QStringLiteral("ShieldLongPress"))) return;
    platform::WebView* view = m_container.currentWebView();
    if (!view || elementScript().isEmpty()) return;
    const int press = ++m_press;
    QPointer<LongPressMenu> self(this);
    view->runJavaScript(QStringLiteral("%1(%2, %3)")
                            .arg(elementScript(), QString::number(point.x(), 'f', 1),
                                 QString::number(point.y(), 'f', 1)),
                        [self, press](const QVariant& result) {
                            if (!self || press != self->m_press) return;
                            const QVariantMap found = result.toMap();
                            self->pageAnswered(found.value(QStringLiteral("imgUrl")).toString(),
                                               found.value(QStringLiteral("hrefUrl")).toString());
                        });
}

void LongPressMenu::pageAnswered(const QString& imgUrl, const QString& hrefUrl) {
    if (imgUrl.isEmpty() && hrefUrl.isEmpty()) return;
    if (imgUrl.isEmpty()) return showMenu(imgUrl, hrefUrl, std::nullopt, QString());
    const int press = m_press;
    QPointer<LongPressMenu> self(this);
    media::loadConfinedImage(
        imgUrl, this, [self, press, imgUrl, hrefUrl](std::optional<QByteArray> bytes) {
            if (!self || press != self->m_press) return;
            if (!bytes) {
                if (settings::isOn(QStringLiteral("is_qcode")) ||
                    settings::isOn(QStringLiteral("longClickSaveImage"))) {
                    qCWarning(lcLongPress, "读取图片失败");
                    self->m_container.showMessage(QStringLiteral("读取图片失败"));
                    return;
                }
                return self->showMenu(imgUrl, hrefUrl, std::nullopt, QString());
            }
            // The code is read off the main thread; the menu follows it.
            QThreadPool::globalInstance()->start([self, press, imgUrl, hrefUrl, bytes = *bytes] {
                const auto code = scan::readAnyCode(QImage::fromData(bytes));
                const QString decoded = code ? code->text : QString();
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self, press, imgUrl, hrefUrl, bytes, decoded] {
                        if (self && press == self->m_press)
                            self->showMenu(imgUrl, hrefUrl, bytes, decoded);
                    },
                    Qt::QueuedConnection);
            });
        });
}

LongPressMenu::Entries LongPressMenu::entriesFor(bool hasImage, bool hasLink,
                                                 const QString& decoded) {
    Entries entries;
    if (hasImage) {
        entries.save = settings::isOn(QStringLiteral("longClickSaveImage"));
        entries.decode = !decoded.isEmpty() && settings::isOn(QStringLiteral("is_qcode"));
        entries.copyImage = settings::isOn(QStringLiteral("longClickCopyImageUrl"));
    }
    if (hasLink) {
        entries.open = settings::isOn(QStringLiteral("JSControlOpenUrl"));
        entries.copyLink = settings::isOn(QStringLiteral("longClickCopyUrl"));
    }
    return entries;
}

void LongPressMenu::showMenu(const QString& imgUrl, const QString& hrefUrl,
                             const std::optional<QByteArray>& bytes, const QString& decoded) {
    const bool image = !imgUrl.isEmpty();
    const bool link = !hrefUrl.isEmpty();
    const bool both = image && link;
    m_saveBytes = bytes.value_or(QByteArray());
    _saveImage = bytes ? QImage::fromData(*bytes) : QImage();

    const Entries entries = entriesFor(image, link, decoded);
    QPointer<LongPressMenu> self(this);
    QList<ui::AlertButton> buttons;
    const auto add = [&buttons](QString title, std::function<void()> action) {
        buttons.append({std::move(title), ui::AlertButton::Style::Default, std::move(action)});
    };
    // Pages give the titles with these spaces and underscores.
    if (entries.save)
        add(both ? QStringLiteral("保存图片")
                 : titleOf("longclick save_ image", QStringLiteral("保存图片")),
            [self] {
                if (self) media::saveImage(self->_saveImage, self->m_saveBytes, self);
            });
    if (entries.decode)
        add(both ? QStringLiteral("二维码识别")
                 : titleOf("longclick_ grcode", QStringLiteral("二维码识别")),
            [self, decoded] {
                if (self) self->decodeEntry(decoded);
            });
    if (entries.copyImage)
        add(both ? QStringLiteral("复制图片网址")
                 : titleOf("longclick_ copy_ imageurl", QStringLiteral("复制图片网址")),
            [imgUrl] { copyToClipboard(imgUrl); });
    if (entries.open)
        add(both ? QStringLiteral("浏览器打开")
                 : titleOf("longclick browser_ open", QStringLiteral("浏览器打开")),
            [hrefUrl] { commands::openInSettingBrowser(hrefUrl); });
    if (entries.copyLink)
        add(both ? QStringLiteral("复制网址")
                 : titleOf("longclick copy_ url", QStringLiteral("复制网址")),
            [hrefUrl] { copyToClipboard(hrefUrl); });
    if (buttons.isEmpty()) return;
    buttons.append(
        {both ? QStringLiteral("取消") : titleOf("longclick_ cance", QStringLiteral("取消")),
         ui::AlertButton::Style::Cancel,
         {}});
    ui::showActionSheet(ui::Alert{{}, {}, buttons});
}

void LongPressMenu::decodeEntry(const QString& text) {
    m_container.commandState().controlQRCodeResult =
        settings::text(QStringLiteral("qrCallbackType"));
    commands::CodeScanning::of(m_container)
        .deliver(text, QStringLiteral("qrResult"), QStringLiteral("确定"));
}
