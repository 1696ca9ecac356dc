#pragma once

#include "platform/WebView.h"

namespace webengine {

/// The phone's codes that the engine's failures turn into.
namespace phone {
inline constexpr int Unknown = -1;
inline constexpr int Cancelled = -999;
inline constexpr int BadUrl = -1000;
inline constexpr int TimedOut = -1001;
inline constexpr int UnsupportedUrl = -1002;
inline constexpr int CannotFindHost = -1003;
inline constexpr int CannotConnectToHost = -1004;
inline constexpr int ConnectionLost = -1005;
inline constexpr int TooManyRedirects = -1007;
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int BadServerResponse = -1011;
inline constexpr int FileDoesNotExist = -1100;
inline constexpr int UntrustedCertificate = -1202;
/// The frame's load was interrupted: refused by the policy, or the answer became a download.
inline constexpr int FrameLoadInterrupted = 102;
} // namespace phone

/// The error with this phone code and its usual description.
platform::LoadError loadError(int phoneCode);

/// The phone's error for an engine failure, given the engine's network error code (negative,
/// as the engine numbers them). The description names no address: the engine's own text
/// quotes it, with whatever token its query carries.
platform::LoadError loadErrorFromEngine(int engineCode);

/// The phone's error for a page whose renderer died.
platform::LoadError rendererGone();

} // namespace webengine
