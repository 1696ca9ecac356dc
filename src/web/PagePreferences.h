#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class PWKWebView;

/// The per-page preferences of a container: which entry of PreloadSetting.plist the current
/// page matches, applying it through the host screen, and restoring the configured chrome on
/// pages without one.
class PagePreferences {
public:
    enum class Pick { First, Last };

    /// The entry whose `Url` pattern matches the whole address; "?" in a pattern is literal
    /// and spaces are dropped. An invalid pattern never matches.
    static std::optional<QVariantMap> match(const QVariantList& entries, const QString& address,
                                            Pick pick);

    /// At the start of every navigation: the first matching entry, or the restoration.
    void atNavigationStart(PWKWebView& container, const QString& address);
    /// On every address change: the last matching entry, or the restoration.
    void resetLastPage(PWKWebView& container, const QString& address);

    /// The texts of the last colours applied from an entry.
    QString beforeNavlineColor;
    QString tabbarColorString;

private:
    void applyTabBar(PWKWebView& container, const QVariantMap& entry, bool colourFirst);
    void restore(PWKWebView& container, bool addressChange);
    static void reapplyPendingNavColour(PWKWebView& container);
};
