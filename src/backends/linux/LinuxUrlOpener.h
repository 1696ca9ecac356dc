#pragma once

#include "platform/UrlOpener.h"

/// Opens web addresses in the desktop's browser. Linux cannot tell which phone apps would take
/// other schemes, so nothing else opens; the app's settings have no page here.
class LinuxUrlOpener : public platform::UrlOpener {
public:
    bool canOpen(const QUrl& url) const override;
    bool open(const QUrl& url) override;
    bool openSettings() override { return false; }
};
