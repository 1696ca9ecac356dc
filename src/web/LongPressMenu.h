#pragma once

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QString>
#include <optional>

class PWKWebView;
class QWidget;

namespace platform {
class WebView;
}

/// The container's long-press menu: a finger resting a second on a page asks the page what
/// image and link lie under it, and offers to save the image, read its code, copy the
/// addresses or open the link outside. Each press starts afresh from the settings of the
/// moment.
class LongPressMenu : public QObject {
    Q_OBJECT
public:
    explicit LongPressMenu(PWKWebView& container);

    /// Listens to the window's long presses on `webView`.
    void attach(platform::WebView* webView);

    /// A press at `point` (the web view's coordinates) of the container's current web view.
    void handleLongPress(QPointF point);

    /// The entries of the menu for a press, cancel last; empty when there is no menu.
    struct Entries {
        bool save = false;
        bool decode = false;
        bool copyImage = false;
        bool open = false;
        bool copyLink = false;
    };
    static Entries entriesFor(bool hasImage, bool hasLink, const QString& decoded);

private:
    void pageAnswered(const QString& imgUrl, const QString& hrefUrl);
    void showMenu(const QString& imgUrl, const QString& hrefUrl,
                  const std::optional<QByteArray>& bytes, const QString& decoded);
    void decodeEntry(const QString& text);

    PWKWebView& m_container;
    /// The image of the last pressed image element; what the save entry writes.
    QImage _saveImage;
    QByteArray m_saveBytes;
    /// Each press is one; an answer for an older press is dropped.
    int m_press = 0;
};
