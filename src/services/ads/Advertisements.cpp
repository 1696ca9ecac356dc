/*
 * Runs three kinds of advertisement over the platform's ad network: one shown as soon as it
 * renders, and two loaded first and shown on request. Each shared object holds at most one ad; a
 * new request creates the ad, attaches a main-thread listener and then loads it. Without a network
 * the requests return early and the start methods find nothing to show.
 */
#include "platform/Platform.h"
#include "services/ads/AdEvents.h"
#include "services/ads/ChapinInterstitial.h"
#include "services/ads/ExcitationAd.h"
#include "services/ads/FullscreenAd.h"

#include <QCoreApplication>

namespace {

platform::AdNetwork* network() {
    return platform::Platform::current().ads;
}

} // namespace

ChapinInterstitial& ChapinInterstitial::shareChapinInterstitial() {
    // The network is read once, on the first call, so one installed later is not picked up here.
    // The application object becomes the parent, so the first call belongs on its thread.
    static auto* shared = new ChapinInterstitial(network(), QCoreApplication::instance());
    return *shared;
}

ChapinInterstitial::ChapinInterstitial(platform::AdNetwork* network, QObject* parent)
    : QObject(parent), m_network(network) {}

void ChapinInterstitial::ChapinInterstitialAdid(const QString& adId, double width, double height) {
    if (!m_network) return;
    // Assigning the new ad destroys the one held before.
    m_interstitialAd = m_network->createInterstitial(adId, width, height);
    // The listener is attached before load, so an event raised during loading already has
    // somewhere to go.
    m_interstitialAd->setListener(
        ads::onMainThread(this, [this](platform::AdEvent event, const platform::AdError* error) {
            ads::logEvent("interstitial", event, error);
            // Rendered is the one event that shows the ad; Loaded alone is just logged, as are
            // failures.
            if (event == platform::AdEvent::Rendered && m_interstitialAd) m_interstitialAd->show();
        }));
    m_interstitialAd->load();
}

FullscreenAd& FullscreenAd::shareFullscreenAd() {
    static auto* shared = new FullscreenAd(network(), QCoreApplication::instance());
    return *shared;
}

FullscreenAd::FullscreenAd(platform::AdNetwork* network, QObject* parent)
    : QObject(parent), m_network(network) {}

void FullscreenAd::FullscreenAdid(const QString& adId) {
    if (!m_network) return;
    m_myfullscreenAd = m_network->createFullscreenVideo(adId);
    m_myfullscreenAd->setListener(
        ads::onMainThread(this, [](platform::AdEvent event, const platform::AdError* error) {
            ads::logEvent("fullscreenVideo", event, error);
        }));
    m_myfullscreenAd->load();
}

void FullscreenAd::startFullscreenAd() {
    if (m_myfullscreenAd) m_myfullscreenAd->show();
}

ExcitationAd& ExcitationAd::shareExcitationAd() {
    static auto* shared = new ExcitationAd(network(), QCoreApplication::instance());
    return *shared;
}

ExcitationAd::ExcitationAd(platform::AdNetwork* network, QObject* parent)
    : QObject(parent), m_network(network) {}

void ExcitationAd::creatExcitationAdid(const QString& adId, const platform::AdReward& reward) {
    if (!m_network) return;
    // The reward is fixed when the ad is created, so promising another one takes a new ad.
    m_rewardedVideoAd = m_network->createRewardedVideo(adId, reward);
    m_rewardedVideoAd->setListener(
        ads::onMainThread(this, [](platform::AdEvent event, const platform::AdError* error) {
            ads::logEvent("rewardedVideo", event, error);
        }));
    m_rewardedVideoAd->load();
}

void ExcitationAd::startExcitationAd() {
    if (m_rewardedVideoAd) m_rewardedVideoAd->show();
}
