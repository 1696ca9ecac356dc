#pragma once

#include "shell/launch/LaunchClock.h"
#include "shell/launch/LaunchSequence.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class IntroductionView;

namespace launch {

class PictureLayer;
class VideoLayer;
class SplashAdvertisement;

/// The launch screen over the root controller's view, from the first display of the window
/// until the first page is ready: the guide pages or the launch image, then the splash
/// advertisement. It draws what its sequence decides and hides itself once all has gone.
class LaunchScreen : public QWidget, public Stage {
    Q_OBJECT
public:
    /// Covers `stage`, which keeps it above its screens.
    explicit LaunchScreen(QWidget* stage);
    ~LaunchScreen() override;

    /// Starts the launch: the guide pages when `guideImages` is on and they are due, else the
    /// launch image. The feed is requested either way.
    void start(bool guideImages);
    /// The container's report that its page reached the load threshold.
    void hiddenLunchImageWithResult(std::function<void(bool)> done);

    /// Brings the floating button to the front when the launch image has gone.
    std::function<void()> raiseFloatingButton;

    bool showIntroductionView() const { return m_showIntroductionView; }
    LaunchSequence& sequence() { return *m_sequence; }

    // Stage
    void showLaunchImage() override;
    void hideLaunchImage() override;
    void fadeLaunchImage() override;
    void showSkipButton(const QString& title) override;
    void setVideoSkipTitle(const QString& title) override;
    void startExit(Layer layer, const QString& type) override;
    void removeLayers() override;
    void stopVideo() override;

    // What the splash advertisement puts on the screen.
    /// A picture, animated or not, over the launch image; `tap` runs on a tap.
    PictureLayer* showAdvertisementLayer(std::function<void()> tap);
    /// The video layer, added to the screen by `ready`; nothing shows until then.
    VideoLayer* videoLayer();
    /// Puts the video layer on screen.
    void revealVideo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool setIntroductionView();
    void fitStage();
    void hideWhenEmpty();
    QWidget* topLayer() const;

    TimerClock m_clock;
    std::unique_ptr<LaunchSequence> m_sequence;
    std::unique_ptr<SplashAdvertisement> m_splash;
    QPointer<PictureLayer> m_image;
    QPointer<PictureLayer> m_advertisement;
    QPointer<VideoLayer> m_video;
    QPointer<IntroductionView> m_guide;
    QPointer<QPushButton> m_skip;
    bool m_showIntroductionView = false;
};

} // namespace launch
