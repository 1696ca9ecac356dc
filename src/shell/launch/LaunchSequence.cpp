/*
 * Runs the timing of the launch as a set of flags and delayed steps. addStartView begins with the
 * launch image, later calls may add an advertisement, and the timers work towards one of two close
 * steps, removeStartView or removeAD. Both refuse until m_startPageTime is 0 and m_isReachProgress
 * is true, and removeAD also waits for m_count to run out, so the timers and the page's report can
 * come in either order. Exits run on the stage, which must call startupAnimationDone to clear the
 * layer flags.
 */
#include "shell/launch/LaunchSequence.h"

#include "base/Settings.h"
#include "base/UserDefaults.h"

#include <QVariantMap>

namespace launch {

LaunchSettings LaunchSettings::read() {
    LaunchSettings s;
    s.isAdve = settings::isOn(QStringLiteral("is_adve"));
    s.isRemoveLaunchImg = settings::isOn(QStringLiteral("isRemoveLaunchImg"));
    s.isShowSkip = settings::isOn(QStringLiteral("isShowSkip"));
    s.isGifADV = settings::isOn(QStringLiteral("isGifADV"));
    s.startPageTime = int(settings::integer(QStringLiteral("startPageTime")));
    s.splashWaitTime = int(settings::integer(QStringLiteral("splashWaitTime")));
    s.isFloatMenu = int(settings::integer(QStringLiteral("isFloatMenu")));
    s.hiddenProgressZero = settings::number(QStringLiteral("HiddeLunchImgProsess")) == 0;
    s.adveType = settings::text(QStringLiteral("adveType"));
    s.jumpCanRedeploy = settings::text(QStringLiteral("jumpCanRedeploy"));
    const QVariant animator = settings::value(QStringLiteral("splashAnimator"));
    s.splashAnimator = animator.isValid() ? setting::text(animator) : QStringLiteral("0");
    s.hasCachedFeed = !UserDefaults::standard().object(QStringLiteral("advdata")).toMap().isEmpty();
    return s;
}

LaunchSequence::LaunchSequence(Clock& clock, Stage& stage, LaunchSettings settings, Hooks hooks)
    : m_clock(clock), m_stage(stage), m_settings(std::move(settings)), m_hooks(std::move(hooks)) {}

LaunchSequence::~LaunchSequence() {
    // Armed steps capture this, so none may fire after the object has gone; the clock must
    // therefore outlive the sequence.
    for (Clock::Id id : m_pending)
        m_clock.cancel(id);
}

// The id is known only after m_clock.after returns, so the callback reads it through a shared
// pointer. The clock must not run the step inside after itself, or the id would still be 0. It
// leaves m_pending before the step runs, and the step may arm new ones.
Clock::Id LaunchSequence::arm(int milliseconds, std::function<void()> step) {
    auto id = std::make_shared<Clock::Id>(0);
    *id = m_clock.after(milliseconds, [this, id, step = std::move(step)] {
        m_pending.erase(*id);
        step();
    });
    m_pending.insert(*id);
    return *id;
}

void LaunchSequence::disarm(std::optional<Clock::Id>& id) {
    if (!id) return;
    m_clock.cancel(*id);
    m_pending.erase(*id);
    id.reset();
}

QString LaunchSequence::skipTitle() const {
    return m_settings.jumpCanRedeploy + QString::number(m_count);
}

void LaunchSequence::addStartView() {
    m_advTypeString = m_settings.adveType;
    m_imageView = true;
    m_stage.showLaunchImage();
    if (!m_settings.isRemoveLaunchImg) {
        // The image goes at once and nothing is armed; the member stays set.
        m_stage.hideLaunchImage();
        return;
    }
    m_startPageTime = m_settings.startPageTime != 0 ? m_settings.startPageTime : 5;
    if (!m_settings.hasCachedFeed && m_settings.isShowSkip && !m_settings.isGifADV) {
        m_count = m_startPageTime;
        m_stage.showSkipButton(skipTitle());
        startCountdown();
    }
    if (m_settings.isAdve && m_advTypeString == QLatin1String("1")) {
        arm(m_startPageTime * 1000, [this] {
            m_startPageTime = 0;
            if (m_hooks.requestFeed) m_hooks.requestFeed();
        });
    } else if (m_settings.isAdve) {
        if (m_hooks.requestFeed) m_hooks.requestFeed();
    } else {
        // With startPageTime 3 and splashWaitTime 2, the first try comes after 3 s and closes only
        // if the page has reported; the second, at 5 s, no longer waits for the report.
        arm(m_startPageTime * 1000, [this] {
            m_startPageTime = 0;
            removeStartView();
            arm(m_settings.splashWaitTime * 1000, [this] {
                m_isReachProgress = true;
                removeStartView();
            });
        });
    }
}

// One countdown runs at a time: a new one stops the last.
void LaunchSequence::startCountdown() {
    stopCountdown();
    m_countDownTimer = arm(1000, [this] {
        m_countDownTimer.reset();
        timeAction();
    });
}

void LaunchSequence::stopCountdown() {
    disarm(m_countDownTimer);
}

// From a count of 3 the titles run 2, 1, 0 at one-second steps. The timer callback has reset
// m_countDownTimer, so the next tick is armed here; a call from outside while a tick is pending
// does not arm a second.
void LaunchSequence::timeAction() {
    m_count -= 1;
    // A count that starts below one second reaches zero at once, or passes it: the zero step
    // runs once either way.
    if (m_count <= 0) {
        stopCountdown();
        zeroStep();
    } else if (!m_countDownTimer) {
        startCountdown();
    }
    m_stage.showSkipButton(skipTitle());
}

// Opens the time condition, then closes now if the page has reported, or stops waiting for it
// after splashWaitTime.
void LaunchSequence::zeroStep() {
    m_startPageTime = 0;
    if (m_isReachProgress) return removeAD();
    arm(m_settings.splashWaitTime * 1000, [this] {
        m_count = 0;
        m_isReachProgress = true;
        removeAD();
    });
}

// The layers start to leave before any condition is checked, so a tap is answered at once even
// when the page has not reported; zeroStep then sees to the close step.
void LaunchSequence::tapAction1() {
    advImageDisappear();
    startHomepageDisappear();
    stopCountdown();
    m_count = 0;
    zeroStep();
}

void LaunchSequence::hiddenLunchImageWithResult(std::function<void(bool)> done) {
    // Stored before the close step, because removeAD may call it straight away. removeStartView
    // does not call it.
    m_hiddenLunchResult = std::move(done);
    m_isReachProgress = true;
    if (m_settings.isAdve)
        removeAD();
    else
        removeStartView();
}

void LaunchSequence::removeStartView() {
    // A launch image already on its way out is not sent out again.
    if (!m_imageView || m_imageLeaving || m_startPageTime != 0 || !m_isReachProgress) return;
    // Set before the exit starts: a stage without a layer to move may report the end within the
    // call and clear the flag again.
    m_imageLeaving = true;
    startHomepageDisappear();
    arm(1000, [this] {
        if (!m_settings.isAdve) addObserverFunction();
        if (m_settings.isFloatMenu != 0 && m_hooks.raiseFloatingButton)
            m_hooks.raiseFloatingButton();
    });
}

void LaunchSequence::removeAD() {
    if (m_settings.hiddenProgressZero) m_isReachProgress = true;
    if (m_count > 0 || !m_isReachProgress || m_startPageTime != 0) return;
    const bool gif = m_settings.isGifADV;
    // What is on screen closes, whatever the feed has meanwhile cached for the next launch.
    if (m_onScreen == Advertisement::Video) {
        if (gif) {
            advImageDisappear();
            addObserverFunction();
        }
        m_stage.stopVideo();
        videoStopped();
    } else {
        if (gif) {
            advImageDisappear();
            addObserverFunction();
        }
        if (m_advTypeString != QLatin1String("1")) startHomepageDisappear();
        if (m_advImageView) {
            advImageDisappear();
            addObserverFunction();
        }
    }
    if (m_advTypeString == QLatin1String("1")) startHomepageDisappear();
    if (m_hiddenLunchResult) m_hiddenLunchResult(true);
}

void LaunchSequence::startHomepageDisappear() {
    if (m_imageView) m_stage.startExit(Layer::LaunchImage, m_settings.splashAnimator);
}

void LaunchSequence::advImageDisappear() {
    if (m_advImageView) m_stage.startExit(Layer::Advertisement, m_settings.splashAnimator);
}

void LaunchSequence::addObserverFunction() {
    if (m_hooks.postLaunchScreenGone) m_hooks.postLaunchScreenGone();
}

void LaunchSequence::startupAnimationDone() {
    m_stage.removeLayers();
    m_imageView = false;
    m_advImageView = false;
    m_imageLeaving = false;
    // removeLayers does not touch the video, so a video on screen stays on record until
    // videoStopped.
    if (m_onScreen != Advertisement::Video) m_onScreen = Advertisement::None;
}

void LaunchSequence::closeWithFallback(void (LaunchSequence::*step)()) {
    m_startPageTime = 0;
    (this->*step)();
    // Without this a launch screen whose page never reports would stay for ever.
    arm(m_settings.splashWaitTime * 1000, [this, step] {
        m_isReachProgress = true;
        (this->*step)();
    });
}

void LaunchSequence::endWithoutAdvertisement() {
    closeWithFallback(&LaunchSequence::removeStartView);
}

void LaunchSequence::closeAfterMinimumTime() {
    // m_startPageTime is read now: 5 closes five seconds from this call, while 0, left after a
    // type "1" wait, closes as soon as the clock runs the step.
    arm(m_startPageTime * 1000, [this] { closeWithFallback(&LaunchSequence::removeAD); });
}

// The stage must already hold the advertisement layer, because the skip button goes on the topmost
// one. With 3 seconds, the countdown reaches zero at 3 s and the close step armed here runs at 4
// s.
void LaunchSequence::showAdvertisement(Advertisement kind, int seconds) {
    m_onScreen = kind;
    m_advImageView = true;
    m_count = seconds;
    m_stage.showSkipButton(skipTitle());
    startCountdown();
    // The advertisement's own time, then a second's pause, ends it.
    arm(seconds * 1000 + 1000, [this] { closeWithFallback(&LaunchSequence::removeAD); });
}

// Leaves m_advImageView unset, since the video is no layer for startExit. m_count is set here and
// cleared by the last tick, which holds removeAD off meanwhile; 3 seconds give the titles 3, 2, 1
// and the close at 3 s.
void LaunchSequence::showVideoAdvertisement(int seconds) {
    m_onScreen = Advertisement::Video;
    m_count = seconds;
    videoTick(seconds);
}

// The video's countdown ticks at once and then every second, to its end.
void LaunchSequence::videoTick(int remaining) {
    m_videoTimer.reset();
    if (remaining > 0) {
        m_stage.setVideoSkipTitle(
            QStringLiteral("  %1 %2  ").arg(m_settings.jumpCanRedeploy).arg(remaining));
        m_videoTimer = arm(1000, [this, remaining] { videoTick(remaining - 1); });
        return;
    }
    m_count = 0;
    closeWithFallback(&LaunchSequence::removeAD);
}

void LaunchSequence::videoStopped() {
    if (m_onScreen == Advertisement::Video) m_onScreen = Advertisement::None;
}

void LaunchSequence::removeLaunchImage() {
    if (!m_imageView) return;
    m_stage.hideLaunchImage();
    m_imageView = false;
}

void LaunchSequence::fadeLaunchImage() {
    // m_imageView stays set, so a later close step still runs the exit that removes the layer.
    if (m_imageView) m_stage.fadeLaunchImage();
}

} // namespace launch
