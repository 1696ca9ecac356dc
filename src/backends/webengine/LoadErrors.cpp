/*
 * Turns a failed page load into the phone's error code together with a Chinese sentence for it. An
 * engine code goes through phoneCode() to one of the phone's constants, and loadError() pairs that
 * constant with the text from describe(). A dead renderer enters at loadError() directly with a
 * fixed code. The functions are plain mappings that share no state, so they can be called in any
 * order.
 */
#include "backends/webengine/LoadErrors.h"

namespace webengine {

namespace {

/// The engine's network error codes that the phone tells apart.
namespace engine {
constexpr int Aborted = -3;
constexpr int FileNotFound = -6;
constexpr int TimedOut = -7;
constexpr int BlockedByClient = -20;
constexpr int NetworkChanged = -21;
constexpr int ConnectionClosed = -100;
constexpr int ConnectionReset = -101;
constexpr int ConnectionRefused = -102;
constexpr int ConnectionAborted = -103;
constexpr int ConnectionFailed = -104;
constexpr int NameNotResolved = -105;
constexpr int InternetDisconnected = -106;
constexpr int AddressUnreachable = -109;
constexpr int ConnectionTimedOut = -118;
constexpr int NameResolutionFailed = -137;
// "First" is the lower number: the codes are negative, and the range test in phoneCode() relies on
// -299 being below -200.
constexpr int FirstCertificateError = -299;
constexpr int LastCertificateError = -200;
constexpr int InvalidUrl = -300;
constexpr int DisallowedUrlScheme = -301;
constexpr int UnknownUrlScheme = -302;
constexpr int TooManyRedirects = -310;
constexpr int InvalidResponse = -320;
constexpr int EmptyResponse = -324;
} // namespace engine

// Several engine codes fold into one phone code, so the result cannot be turned back into the
// engine's.
int phoneCode(int code) {
    switch (code) {
    case engine::Aborted:
        return phone::Cancelled;
    case engine::InternetDisconnected:
    case engine::BlockedByClient: // only the offline interceptor blocks requests
        return phone::NotConnectedToInternet;
    case engine::TimedOut:
    case engine::ConnectionTimedOut:
        return phone::TimedOut;
    case engine::NameNotResolved:
    case engine::NameResolutionFailed:
        return phone::CannotFindHost;
    case engine::ConnectionRefused:
    case engine::ConnectionFailed:
    case engine::AddressUnreachable:
        return phone::CannotConnectToHost;
    case engine::ConnectionClosed:
    case engine::ConnectionReset:
    case engine::ConnectionAborted:
    case engine::EmptyResponse:
    case engine::NetworkChanged:
        return phone::ConnectionLost;
    case engine::InvalidResponse:
        return phone::BadServerResponse;
    case engine::InvalidUrl:
        return phone::BadUrl;
    case engine::DisallowedUrlScheme:
    case engine::UnknownUrlScheme:
        return phone::UnsupportedUrl;
    case engine::TooManyRedirects:
        return phone::TooManyRedirects;
    case engine::FileNotFound:
        return phone::FileDoesNotExist;
    default:
        // Certificate failures are matched as a range, both ends included: -201 gives
        // UntrustedCertificate, while -199 falls through to Unknown. -300 lies just outside and
        // has its own case above.
        if (code >= engine::FirstCertificateError && code <= engine::LastCertificateError)
            return phone::UntrustedCertificate;
        return phone::Unknown;
    }
}

// The descriptions a phone set to Chinese gives these errors. A code it has none for gets
// none: the fail page then says what it says for every other failure.
QString describe(int phoneCode) {
    switch (phoneCode) {
    case phone::Cancelled:
        return QStringLiteral("已取消");
    case phone::NotConnectedToInternet:
        return QStringLiteral("似乎已断开与互联网的连接。");
    case phone::TimedOut:
        return QStringLiteral("请求超时。");
    case phone::CannotFindHost:
        return QStringLiteral("未能找到使用指定主机名的服务器。");
    case phone::CannotConnectToHost:
        return QStringLiteral("未能连接到服务器。");
    case phone::ConnectionLost:
        return QStringLiteral("网络连接已中断。");
    case phone::BadServerResponse:
        return QStringLiteral("服务器响应错误。");
    case phone::BadUrl:
        return QStringLiteral("URL 无效。");
    case phone::UnsupportedUrl:
        return QStringLiteral("不支持的 URL");
    case phone::TooManyRedirects:
        return QStringLiteral("重定向过多。");
    case phone::FileDoesNotExist:
        return QStringLiteral("文件不存在。");
    case phone::UntrustedCertificate:
        return QStringLiteral("此服务器的证书无效。");
    // phoneCode() never returns this code; it gets here only when a caller passes it to
    // loadError() itself.
    case phone::FrameLoadInterrupted:
        return QStringLiteral("框架载入已中断");
    default:
        return {};
    }
}

} // namespace

platform::LoadError loadError(int phoneCode) {
    return {phoneCode, describe(phoneCode)};
}

// For example, -118 becomes TimedOut (-1001), which is described as "请求超时。".
platform::LoadError loadErrorFromEngine(int engineCode) {
    return loadError(phoneCode(engineCode));
}

platform::LoadError rendererGone() {
    // Shares its code and text with a dropped connection, so the two cannot be told apart from the
    // error alone.
    return loadError(phone::ConnectionLost);
}

} // namespace webengine
