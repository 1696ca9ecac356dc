#include "screens/PageTitle.h"

namespace page_title {

QString titleFor(const Inputs& in) {
    const QString own = in.jsTitle.isEmpty() ? in.screenTitle : in.jsTitle;
    // A tab page's command title shows only where the tab has a title of its own.
    if (in.screenTitle.isEmpty()) return in.documentTitle;
    const bool atStart = in.currentUrl == in.beginUrl;
    const bool atFirst = !in.canGoBack && !(in.progressTick && in.isNewWindows);
    return atStart || atFirst ? own : in.documentTitle;
}

} // namespace page_title
