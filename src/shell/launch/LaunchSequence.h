#pragma once

#include "shell/launch/LaunchClock.h"

#include <QString>
#include <functional>
#include <optional>
#include <set>

namespace launch {

/// What the launch sequence reads of the settings and the defaults, once, when it starts.
struct LaunchSettings {
    bool isAdve = false;
    bool isRemoveLaunchImg = false;
    bool isShowSkip = false;
    bool isGifADV = false;
    /// The setting as written; 0 or missing means five seconds for the launch image.
    int startPageTime = 0;
    int splashWaitTime = 0;
    int isFloatMenu = 0;
    /// `HiddeLunchImgProsess` reads 0: the container never reports, so nobody waits for it.
    bool hiddenProgressZero = true;
    QString adveType;
    QString jumpCanRedeploy;
    /// The exit transition: "1" left, "2" right, "3" up, "4" down, anything else fades.
    QString splashAnimator = QStringLiteral("0");
    /// The feed of the previous launch was kept ("advdata" is there and not empty).
    bool hasCachedFeed = false;

    /// From the settings store and the user defaults of this launch.
    static LaunchSettings read();
};

/// The kinds of advertisement that can stand over the launch image.
enum class Advertisement { None, Picture, AnimatedImage, ServerPicture, Video };

/// The layer an exit transition moves.
enum class Layer { LaunchImage, Advertisement };

/// Where the launch sequence shows itself. Every call is a change on screen; the sequence
/// decides, the stage only draws.
class Stage {
public:
    virtual ~Stage() = default;

    virtual void showLaunchImage() = 0;
    /// Takes the launch image off the screen at once.
    virtual void hideLaunchImage() = 0;
    /// Fades the launch image out over a second and takes it off the screen.
    virtual void fadeLaunchImage() = 0;
    /// The skip button on the layer on top, with its title; a second call only retitles it.
    virtual void showSkipButton(const QString& title) = 0;
    virtual void setVideoSkipTitle(const QString& title) = 0;
    /// Starts the 0.4 s exit of `layer`; the stage calls `startupAnimationDone` at its end.
    virtual void startExit(Layer layer, const QString& type) = 0;
    /// Removes the launch image and the advertisement layer, whichever are there.
    virtual void removeLayers() = 0;
    /// Stops the video advertisement and takes it (and the launch image) away.
    virtual void stopVideo() = 0;
};

/// The launch screen's state machine: the launch image with its minimum time and skip
/// countdown, the advertisement countdowns, and the two close steps, on a clock that tests
/// advance. It owns no widget; what it shows goes to a `Stage`.
class LaunchSequence {
public:
    /// What the sequence asks of the rest of the app.
    struct Hooks {
        /// Requests the advertisement feed.
        std::function<void()> requestFeed;
        /// Tells the page screens that the launch screen has gone ("999").
        std::function<void()> postLaunchScreenGone;
        /// Brings the floating button to the front.
        std::function<void()> raiseFloatingButton;
    };

    LaunchSequence(Clock& clock, Stage& stage, LaunchSettings settings, Hooks hooks);
    ~LaunchSequence();

    /// Puts up the launch image and arms its minimum time.
    void addStartView();
    /// One tick of the skip countdown.
    void timeAction();
    /// The skip button, or the end of a tap on an advertisement picture.
    void tapAction1();
    /// The container's report that the page reached its load threshold; `done` hears YES
    /// when the launch screen has gone through the advertisement close step.
    void hiddenLunchImageWithResult(std::function<void(bool)> done);
    /// Close without an advertisement; does nothing until its conditions hold.
    void removeStartView();
    /// Close with an advertisement; does nothing until its conditions hold.
    void removeAD();
    /// The end of an exit transition: both layers go.
    void startupAnimationDone();

    // Steps of the splash advertisement.
    /// The feed or the advertisement ends the minimum time without showing anything.
    void endWithoutAdvertisement();
    /// Nothing to show: the advertisement close step follows the launch image's minimum time.
    void closeAfterMinimumTime();
    /// A picture, animated or server-chosen advertisement over the launch image for
    /// `seconds`, with its skip countdown.
    void showAdvertisement(Advertisement kind, int seconds);
    /// The video advertisement with its own countdown, which skips and taps do not stop.
    void showVideoAdvertisement(int seconds);
    /// The video is gone from the screen (skipped, tapped or failed).
    void videoStopped();
    /// Takes the launch image away for good ("adveType" 1 replaces it).
    void removeLaunchImage();
    /// The launch image fades out; the sequence still waits for its close step.
    void fadeLaunchImage();

    // What the sequence stands at, for its owner and for tests.
    int count() const { return m_count; }
    int startPageTime() const { return m_startPageTime; }
    bool isReachProgress() const { return m_isReachProgress; }
    bool hasLaunchImage() const { return m_imageView; }
    Advertisement advertisementOnScreen() const { return m_onScreen; }
    bool countdownRunning() const { return m_countDownTimer.has_value(); }
    const LaunchSettings& settings() const { return m_settings; }
    /// "%@%d" of the skip label and the count.
    QString skipTitle() const;

private:
    /// A delayed step that dies with the sequence.
    Clock::Id arm(int milliseconds, std::function<void()> step);
    void disarm(std::optional<Clock::Id>& id);
    void startCountdown();
    void stopCountdown();
    void zeroStep();
    void videoTick(int remaining);
    void startHomepageDisappear();
    void advImageDisappear();
    void addObserverFunction();
    /// The advertisement of the feed ended the minimum time: close with `step` now, and once
    /// more when the page has not reported within the fallback wait.
    void closeWithFallback(void (LaunchSequence::*step)());

    Clock& m_clock;
    Stage& m_stage;
    LaunchSettings m_settings;
    Hooks m_hooks;

    bool m_imageView = false;
    bool m_advImageView = false;
    bool m_imageLeaving = false;
    Advertisement m_onScreen = Advertisement::None;
    int m_count = 0;
    int m_startPageTime = 0;
    bool m_isReachProgress = false;
    QString m_advTypeString;
    std::function<void(bool)> m_hiddenLunchResult;
    std::optional<Clock::Id> m_countDownTimer;
    std::optional<Clock::Id> m_videoTimer;
    std::set<Clock::Id> m_pending;
};

} // namespace launch
