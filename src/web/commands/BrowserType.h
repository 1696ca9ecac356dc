#pragma once

#include <QString>
#include <optional>

/// Opens an address in an outside browser app (UC, QQ, Chrome) or the system browser.
/// Browser codes: 0 system, 1 UC, 2 QQ, 3 Chrome.
class BrowserType {
public:
    /// What openUrl reports.
    enum Result { Opened = 0, Refused = 1, CannotOpen = 2 };

    QString url;

    /// Opens `url` with the browser of `code`; a browser that is missing falls back to the
    /// system browser. Other codes open nothing.
    void dealWithBrowserBType(int code) const;
    void goToUCBrowser() const;
    void goToQQBrowser() const;
    /// Chrome's own form takes the address without its scheme.
    void goToGoogleBrowser() const;
    void goToSystemBrowser() const;

    /// Opens `address` with the browser of `code`, without a fallback. Chrome's address keeps
    /// the scheme here, unlike the instance opener's.
    static Result openUrl(const std::optional<QString>& address, int code);
    /// The browser code of a page's browser name: "UC" 1, "QQ" 2, "Google" 3, anything else 0.
    static int codeOfName(const std::optional<QString>& name);
};
