/*
 * Covers a host widget with the layers of the launch: guide pages, launch image, advertisement
 * picture and video. The sequence decides when something changes and calls back through the Stage
 * methods, while the splash object fetches the feed and asks for advertisement layers here. Exit
 * animations report their end to the sequence, which answers with removeLayers. The layers are
 * child widgets held by guarded pointers, and a step that takes one away ends in hideWhenEmpty,
 * which hides the whole widget once nothing is left.
 */
#include "shell/launch/LaunchScreen.h"

#include "base/Bundle.h"
#include "base/Journal.h"
#include "base/Notifications.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "shell/launch/IntroductionView.h"
#include "shell/launch/LaunchLayers.h"
#include "shell/launch/SplashAdvertisement.h"
#include "ui/PhoneWindow.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QPropertyAnimation>
#include <QPushButton>

namespace launch {

namespace {

constexpr int kExitMs = 400;
constexpr int kFadeMs = 1000;

void note(const QString& what, const QJsonValue& value, QJsonObject more = {}) {
    more.insert(what, value);
    journal::call(QStringLiteral("launchScreen"), more);
}

QString layerName(Layer layer) {
    return layer == Layer::LaunchImage ? QStringLiteral("image") : QStringLiteral("advertisement");
}

} // namespace

LaunchScreen::LaunchScreen(QWidget* stage) : QWidget(stage) {
    stage->installEventFilter(this);
    fitStage();
    LaunchSequence::Hooks hooks;
    // m_splash is still empty here; the hook reads it only when called, and the sequence first
    // calls it from addStartView, after the constructor has filled it.
    hooks.requestFeed = [this] { m_splash->getAD(); };
    hooks.postLaunchScreenGone = [] {
        note(QStringLiteral("posted"), QStringLiteral("999"));
        Q_EMIT NotificationCenter::instance().functionPWKWebview(QStringLiteral("999"));
    };
    hooks.raiseFloatingButton = [this] {
        if (raiseFloatingButton) raiseFloatingButton();
    };
    m_sequence = std::make_unique<LaunchSequence>(m_clock, *this, LaunchSettings::read(), hooks);
    m_splash = std::make_unique<SplashAdvertisement>(*this, *m_sequence);
}

LaunchScreen::~LaunchScreen() {
    // The guide pages outlive these members as a child; their end no longer concerns us.
    if (m_guide) disconnect(m_guide, nullptr, this, nullptr);
    // The splash object goes first because it refers to the sequence; the sequence then cancels
    // its pending steps on m_clock, which as a member is still alive here.
    m_splash.reset();
    m_sequence.reset();
}

void LaunchScreen::start(bool guideImages) {
    show();
    raise();
    // With guideImages off, setIntroductionView is not called at all, so no version is recorded
    // either.
    m_showIntroductionView = guideImages && setIntroductionView();
    m_splash->showIntroductionView = m_showIntroductionView;
    if (m_showIntroductionView) {
        // Guide pages stand alone at this launch; the feed only prepares the next one.
        m_splash->getAD();
        hideWhenEmpty();
        return;
    }
    m_sequence->addStartView();
}

void LaunchScreen::hiddenLunchImageWithResult(std::function<void(bool)> done) {
    m_sequence->hiddenLunchImageWithResult(std::move(done));
}

// Passes the every-time setting, whether there are images, the current version and the stored one
// to guide::decide, then acts on its three results separately: record stores the version, show
// builds the view, and answer is what start branches on.
bool LaunchScreen::setIntroductionView() {
    const QStringList images = settings::value(QStringLiteral("Guide_images")).toStringList();
    const QString version = Bundle::main()
                                .infoDictionary()
                                .value(QStringLiteral("CFBundleShortVersionString"))
                                .toString();
    UserDefaults& defaults = UserDefaults::standard();
    const guide::Decision decision =
        guide::decide(settings::isOn(QStringLiteral("is_everytime_show_guide")), !images.isEmpty(),
                      version, defaults.string(QStringLiteral("firstLanch")));
    // The spelling of the key is what earlier versions stored.
    if (decision.record) defaults.setObject(QStringLiteral("firstLanch"), version);
    if (decision.show) {
        m_guide = new IntroductionView(images, nullptr, this);
        m_guide->setGeometry(rect());
        m_guide->show();
        // A widget tells of its end before its guards let go of it.
        connect(m_guide, &QObject::destroyed, this, [this] {
            m_guide = nullptr;
            hideWhenEmpty();
        });
        note(QStringLiteral("show"), QStringLiteral("guide"),
             {{QStringLiteral("pages"), int(images.size())}});
    }
    return decision.answer;
}

void LaunchScreen::showLaunchImage() {
    m_image = new PictureLayer(this);
    m_image->setGeometry(rect());
    m_image->show();
    const QString path = Bundle::main().resourcePath(QStringLiteral("MyNewlauchImg.png"));
    if (!path.isEmpty()) {
        // The window draws nothing until the picture is in, so that its first frame already
        // shows it; the engine and the first page go on meanwhile.
        std::shared_ptr<void> hold;
        if (auto* window = ui::PhoneWindow::current()) hold = window->holdFrames();
        // The callback has no work of its own: its captured copy of hold keeps the frames held for
        // as long as the callback exists. Without a current window hold stays empty.
        m_image->setImageFile(path, QStringLiteral("image"), [hold] {});
    }
    note(QStringLiteral("show"), QStringLiteral("image"));
}

// Hides the image but keeps the widget, so a later startExit still has a layer to animate and
// removeLayers still has one to delete.
void LaunchScreen::hideLaunchImage() {
    if (!m_image) return;
    m_image->hide();
    hideWhenEmpty();
}

void LaunchScreen::fadeLaunchImage() {
    if (!m_image || m_image->isHidden()) return;
    auto* effect = new QGraphicsOpacityEffect(m_image);
    m_image->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", m_image);
    fade->setDuration(kFadeMs);
    fade->setEndValue(0.0);
    QPointer<PictureLayer> image = m_image;
    connect(fade, &QPropertyAnimation::finished, this, [this, image] {
        if (image) image->hide();
        hideWhenEmpty();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    note(QStringLiteral("fade"), QStringLiteral("image"));
}

// The layer that carries the skip button. The video is left out because its title goes through
// setVideoSkipTitle.
QWidget* LaunchScreen::topLayer() const {
    if (m_advertisement) return m_advertisement;
    return m_image;
}

void LaunchScreen::showSkipButton(const QString& title) {
    QWidget* layer = topLayer();
    if (!layer) return;
    // The button is a child of the layer it stands on, so it moves and dies with that layer; when
    // another layer has come on top, a new button is built there.
    if (!m_skip || m_skip->parentWidget() != layer) {
        delete m_skip;
        m_skip = new QPushButton(layer);
        m_skip->setCursor(Qt::PointingHandCursor);
        m_skip->setStyleSheet(
            QStringLiteral("QPushButton { background: rgba(0,0,0,128); color: white; border: none;"
                           " border-radius: 5px; font-size: 13px; padding: 0; }"));
        connect(m_skip, &QPushButton::clicked, this, [this] { m_sequence->tapAction1(); });
        m_skip->show();
    }
    // Sixty wide and ten from the right edge: on a screen 375 wide it starts at x 305 and ends at
    // 365.
    const QRect frame(width() - 70, 60, 60, 30);
    m_skip->setGeometry(frame);
    m_skip->setText(title);
    m_skip->raise();
    note(QStringLiteral("skip"), title,
         {{QStringLiteral("frame"),
           QJsonArray{frame.x(), frame.y(), frame.width(), frame.height()}}});
}

void LaunchScreen::setVideoSkipTitle(const QString& title) {
    if (m_video) m_video->setSkipTitle(title);
    note(QStringLiteral("videoSkip"), title);
}

// "1" leaves to the left, "2" to the right, "3" upwards, "4" downwards; anything else fades.
void LaunchScreen::startExit(Layer layer, const QString& type) {
    QWidget* view = layer == Layer::LaunchImage ? static_cast<QWidget*>(m_image)
                                                : static_cast<QWidget*>(m_advertisement);
    note(QStringLiteral("exit"), layerName(layer),
         {{QStringLiteral("type"), type}, {QStringLiteral("at"), m_clock.now()}});
    QVariantAnimation* animation = nullptr;
    if (view) {
        const int w = width(), h = height();
        QPoint end;
        if (type == QLatin1String("1"))
            end = QPoint(-w, 0);
        else if (type == QLatin1String("2"))
            end = QPoint(w, 0);
        else if (type == QLatin1String("3"))
            end = QPoint(0, -h);
        else if (type == QLatin1String("4"))
            end = QPoint(0, h);
        // Positions are relative to this widget, where a layer starts at (0, 0). At 375 by 667,
        // type "4" ends at (0, 667), just below the edge; an unknown type leaves the point null
        // and takes the fade.
        if (!end.isNull()) {
            auto* move = new QPropertyAnimation(view, "pos", view);
            move->setEndValue(end);
            animation = move;
        } else {
            auto* effect = new QGraphicsOpacityEffect(view);
            view->setGraphicsEffect(effect);
            auto* fade = new QPropertyAnimation(effect, "opacity", view);
            fade->setEndValue(0.0);
            animation = fade;
        }
        animation->setDuration(kExitMs);
    }
    // The first transition to end clears both layers.
    QPointer<LaunchScreen> self(this);
    auto done = [self] {
        if (self) self->m_sequence->startupAnimationDone();
    };
    // With no layer to move there is nothing to wait for, so the end is reported inside this call;
    // callers must have set their flags before calling startExit.
    if (!animation) return done();
    connect(animation, &QAbstractAnimation::finished, this, done);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Deletes later, not at once, because this can run from the end signal of an animation that is a
// child of the layer. Clearing the pointers now lets hideWhenEmpty treat both layers as gone
// already.
void LaunchScreen::removeLayers() {
    if (m_image) m_image->deleteLater();
    if (m_advertisement) m_advertisement->deleteLater();
    m_image = nullptr;
    m_advertisement = nullptr;
    hideWhenEmpty();
}

void LaunchScreen::stopVideo() {
    if (!m_video) return;
    VideoLayer* video = m_video;
    // Cleared first, so a nested or repeated call returns at the top and videoLayer builds a new
    // layer instead of reusing the one that fades.
    m_video = nullptr;
    video->stop();
    // The fading video still counts as shown, so the hideWhenEmpty inside this call leaves the
    // screen up.
    hideLaunchImage();
    // The video fades for half a second, then goes.
    auto* effect = new QGraphicsOpacityEffect(video);
    video->setGraphicsEffect(effect);
    auto* fade = new QPropertyAnimation(effect, "opacity", video);
    fade->setDuration(500);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, [this, video] {
        video->hide();
        video->deleteLater();
        hideWhenEmpty();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    note(QStringLiteral("video"), QStringLiteral("stopped"));
}

PictureLayer* LaunchScreen::showAdvertisementLayer(std::function<void()> tap) {
    delete m_advertisement;
    m_advertisement = new PictureLayer(this);
    m_advertisement->onTap = std::move(tap);
    m_advertisement->setGeometry(rect());
    m_advertisement->show();
    m_advertisement->raise();
    // The launch image may have gone just before, taking the whole screen with it.
    show();
    raise();
    if (m_video) m_video->raise();
    return m_advertisement;
}

VideoLayer* LaunchScreen::videoLayer() {
    if (!m_video) {
        m_video = new VideoLayer(this);
        m_video->setGeometry(rect());
        m_video->hide();
    }
    return m_video;
}

void LaunchScreen::revealVideo() {
    if (!m_video) return;
    m_video->show();
    m_video->raise();
    show();
    raise();
    note(QStringLiteral("video"), QStringLiteral("playing"));
}

// Uses isHidden, which tells whether a layer itself was hidden, not whether its parent is on
// screen. Videos are looked up among the children because stopVideo clears m_video while the old
// layer is still fading. The advertisement counts as shown for as long as it exists.
void LaunchScreen::hideWhenEmpty() {
    const bool imageShown = m_image && !m_image->isHidden();
    const bool advertisementShown = m_advertisement != nullptr;
    bool videoShown = false;
    for (VideoLayer* video : findChildren<VideoLayer*>(QString(), Qt::FindDirectChildrenOnly))
        videoShown = videoShown || !video->isHidden();
    if (imageShown || advertisementShown || videoShown || m_guide) return;
    if (isHidden()) return;
    hide();
    note(QStringLiteral("gone"), true, {{QStringLiteral("at"), m_clock.now()}});
}

void LaunchScreen::fitStage() {
    if (QWidget* stage = parentWidget()) setGeometry(stage->rect());
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == m_skip) continue;
        // A layer on its way out keeps its place.
        if (child->pos().isNull()) child->setGeometry(rect());
    }
}

bool LaunchScreen::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches: the base class result lets the stage handle its resize as usual.
    if (watched == parentWidget() && event->type() == QEvent::Resize) fitStage();
    return QWidget::eventFilter(watched, event);
}

} // namespace launch
