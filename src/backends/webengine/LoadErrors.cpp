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
constexpr int FirstCertificateError = -299;
constexpr int LastCertificateError = -200;
constexpr int InvalidUrl = -300;
constexpr int DisallowedUrlScheme = -301;
constexpr int UnknownUrlScheme = -302;
constexpr int TooManyRedirects = -310;
constexpr int InvalidResponse = -320;
constexpr int EmptyResponse = -324;
} // namespace engine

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
        if (code >= engine::FirstCertificateError && code <= engine::LastCertificateError)
            return phone::UntrustedCertificate;
        return phone::Unknown;
    }
}

QString describe(int phoneCode) {
    switch (phoneCode) {
    case phone::Cancelled:
        return QStringLiteral("The load was cancelled.");
    case phone::NotConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case phone::TimedOut:
        return QStringLiteral("The request timed out.");
    case phone::CannotFindHost:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case phone::CannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case phone::ConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case phone::BadServerResponse:
        return QStringLiteral("The server sent a response that could not be read.");
    case phone::BadUrl:
        return QStringLiteral("The address is not valid.");
    case phone::UnsupportedUrl:
        return QStringLiteral("The address is not supported.");
    case phone::TooManyRedirects:
        return QStringLiteral("Too many redirects occurred.");
    case phone::FileDoesNotExist:
        return QStringLiteral("The file does not exist.");
    case phone::UntrustedCertificate:
        return QStringLiteral("The certificate for this server is invalid.");
    case phone::FrameLoadInterrupted:
        return QStringLiteral("Frame load interrupted.");
    default:
        return QStringLiteral("An unknown error occurred.");
    }
}

} // namespace

platform::LoadError loadError(int phoneCode) {
    return {phoneCode, describe(phoneCode)};
}

platform::LoadError loadErrorFromEngine(int engineCode) {
    return loadError(phoneCode(engineCode));
}

platform::LoadError rendererGone() {
    return {phone::ConnectionLost, QStringLiteral("The page's web content process ended.")};
}

} // namespace webengine
