#include "services/device/LocationProvider.h"

#include "base/Services.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "ui/Alerts.h"

#include <QCoreApplication>

using platform::LocationAuthorization;

namespace {

void openAppSettings() {
    if (platform::UrlOpener* opener = platform::Platform::current().opener) opener->openSettings();
}

ui::AlertButton settingsButton(const QString& title, ui::AlertButton::Style style) {
    return {title, style, openAppSettings};
}

ui::AlertButton idleButton(const QString& title, ui::AlertButton::Style style) {
    return {title, style, {}};
}

bool refused(LocationAuthorization status) {
    return status == LocationAuthorization::Restricted || status == LocationAuthorization::Denied;
}

} // namespace

LocationProvider::LocationProvider(LocationProviderTraits traits) : m_traits(std::move(traits)) {
    m_startTimer.setParent(this);
    m_startTimer.setSingleShot(true);
    // The providers are made on first use, wherever that is; they work on the main thread.
    if (QCoreApplication* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    connect(&m_startTimer, &QTimer::timeout, this, &LocationProvider::beginUpdates);
}

QString LocationProvider::locationText(double latitude, double longitude) {
    return QStringLiteral("{\"Latitude\":\"%1\",\"Longitude\":\"%2\"}")
        .arg(strings::formatFixed(latitude), strings::formatFixed(longitude));
}

platform::LocationService* LocationProvider::service() const {
    return platform::Platform::current().location;
}

void LocationProvider::setKeepGPS(bool keep) {
    m_keepGPS = keep;
    if (keep && m_traits.keepAsksAlways) {
        if (platform::LocationService* location = service()) location->requestAlwaysAuthorization();
    }
}

void LocationProvider::setDistance(double metres) {
    m_distance = metres > 0 ? metres : 0;
}

void LocationProvider::start() {
    platform::LocationService* location = service();
    if (!location) return;
    if (!m_traits.serviceKey.isEmpty() && !services::value(m_traits.serviceKey)) {
        qWarning("location: the service entry \"%s\" is missing", qPrintable(m_traits.serviceKey));
        return;
    }
    attach(location);

    if (m_traits.checkBeforeStart) {
        if (!location->servicesEnabled()) {
            showAlert(LocationProviderTraits::Alert::SystemServicesOff);
            return;
        }
        if (refused(location->authorizationStatus())) {
            showAlert(LocationProviderTraits::Alert::SystemDenied);
            return;
        }
    }
    askIfUndecided();
    if (m_traits.startDelayMs > 0)
        m_startTimer.start(m_traits.startDelayMs);
    else
        beginUpdates();
}

void LocationProvider::stop() {
    m_startTimer.stop();
    platform::LocationService* location = m_attached ? m_attached.data() : service();
    detach();
    if (location) location->stopUpdating();
}

void LocationProvider::attach(platform::LocationService* location) {
    if (m_attached == location) return;
    detach();
    m_attached = location;
    m_connections = {
        connect(location, &platform::LocationService::positionUpdated, this,
                &LocationProvider::positionUpdated),
        connect(location, &platform::LocationService::failed, this, &LocationProvider::failed),
        connect(location, &platform::LocationService::authorizationChanged, this,
                &LocationProvider::authorizationChanged),
    };
}

void LocationProvider::detach() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_attached = nullptr;
}

// A phone tells a new listener that nobody has asked yet; the provider asks then.
void LocationProvider::askIfUndecided() {
    if (!m_attached || m_attached->authorizationStatus() != LocationAuthorization::NotDetermined)
        return;
    if (m_traits.askOnStart == LocationProviderTraits::Ask::Always)
        m_attached->requestAlwaysAuthorization();
    else
        m_attached->requestWhenInUseAuthorization();
}

void LocationProvider::beginUpdates() {
    if (m_attached) m_attached->startUpdating(m_distance);
}

void LocationProvider::positionUpdated(double latitude, double longitude) {
    if (!m_keepGPS) stop();
    deliver(locationText(latitude, longitude));
}

void LocationProvider::failed(platform::LocationError) {
    const bool denied = m_attached && refused(m_attached->authorizationStatus());
    if (!m_keepGPS && m_traits.failureEndsSingleFix) stop();
    if (denied && m_traits.deniedFailureAlert != LocationProviderTraits::Alert::None)
        showAlert(m_traits.deniedFailureAlert);
    if (m_traits.failureText) deliver(*m_traits.failureText);
}

void LocationProvider::authorizationChanged(LocationAuthorization status) {
    if (status == LocationAuthorization::NotDetermined) askIfUndecided();
}

void LocationProvider::deliver(const QString& text) {
    // A copy: the result may replace itself, or start and stop the provider.
    const Result result = m_result;
    if (result) result(text);
}

void LocationProvider::showAlert(LocationProviderTraits::Alert alert) {
    using Alert = LocationProviderTraits::Alert;
    using Style = ui::AlertButton::Style;
    const QString title = settings::text(QStringLiteral("startlocationtext"));
    const QString message = settings::text(QStringLiteral("startlocationmessage"));
    const QString no = settings::text(QStringLiteral("startlocationnoo"));
    const QString yes = settings::text(QStringLiteral("startlocationyeah"));
    switch (alert) {
    case Alert::None:
        return;
    case Alert::SystemServicesOff:
        ui::showAlert({QStringLiteral("定位服务未开启"),
                       QStringLiteral("请在手机设置中开启定位服务"),
                       {idleButton(QStringLiteral("取消"), Style::Cancel),
                        settingsButton(QStringLiteral("去开启"), Style::Default)}});
        return;
    case Alert::SystemDenied:
        ui::showAlert(
            {title, message, {idleButton(no, Style::Cancel), settingsButton(yes, Style::Default)}});
        return;
    case Alert::VendorDenied:
        // This one has the settings button first, and no cancel style.
        ui::showAlert({title,
                       message,
                       {settingsButton(yes, Style::Default), idleButton(no, Style::Default)}});
        return;
    }
}
