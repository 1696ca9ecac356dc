#pragma once

#include <QString>

/// Which title the bar shows for the page in the container.
namespace page_title {

struct Inputs {
    /// A title a page command gave this tab page.
    QString jsTitle;
    /// The screen's own title (a tab's title, or the one its creator set).
    QString screenTitle;
    QString currentUrl;
    QString beginUrl;
    QString documentTitle;
    bool canGoBack = false;
    /// On a progress tick the own title also needs the first web window on top.
    bool progressTick = false;
    bool isNewWindows = false;
};

/// The screen's own title (`jsTitle`, else the screen title) while the container shows the
/// start page or the first page of its history and the screen has a title at all; otherwise
/// the page's document title.
QString titleFor(const Inputs& in);

} // namespace page_title
