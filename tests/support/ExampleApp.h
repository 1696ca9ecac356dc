#pragma once

#include "support/RunningApp.h"

namespace testing_support {

/// The example app as it ships (settings, Info.plist, images, pages and device profile), with
/// its main address and its tabs' addresses moved to `site` (which ends in "/"): the first tab
/// loads `site`, the others `site` + "features" and `site` + "me".
RunningApp::Config exampleApp(const QString& site);

} // namespace testing_support
