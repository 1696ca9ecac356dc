#pragma once

#include "platform/FaceKit.h"
#include "ui/Screen.h"
#include "ui/face/FaceViews.h"
#include "ui/face/VideoCaptureDevice.h"

#include <QLabel>
#include <QPushButton>
#include <QVariantMap>
#include <atomic>
#include <functional>

/// The full-screen face capture screen that every face screen builds on: the front camera's
/// picture in a round window of a cover, prompts above and below it, waves, a tick and a close
/// button. Subclasses analyse the frames in `faceProcesss`.
///
/// One run ends at the first of success, time-out or close (`endRun`); what a subclass reports
/// after that is ignored. Result blocks are copied out when they are due and run even when the
/// screen has gone.
class FaceBaseViewController : public ui::Screen, public CaptureDataOutputProtocol {
    Q_OBJECT
public:
    /// The kit's pictures and the camera frame they came from.
    using Completion = std::function<void(const platform::FaceImages& images, const QImage& frame)>;
    /// The sign-in screen's result: its info ("image", "tip", "name", "goon") and a code.
    using SigninCompletion = std::function<void(const QVariantMap& info, const QString& code)>;

    explicit FaceBaseViewController(QWidget* parent = nullptr);
    ~FaceBaseViewController() override;

    /// Upright only: the capture circle and its texts are laid out for a portrait screen.
    int supportedOrientations() const override;

    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    void setSigninCompletion(SigninCompletion completion) {
        m_signinCompletion = std::move(completion);
    }

    /// Style 1 pose (the boxed prompt and the text below), 2 occlusion ("脸部有遮挡" and the
    /// text below), else the text above. Any thread.
    void warningStatus(int style, const QString& warning);
    /// Shows or hides the tick. Any thread.
    void singleActionSuccess(bool success);
    /// Starts or stops the waves. Any thread.
    void startAnimation();
    void stopAnimation();

    /// Starts the camera with this screen as its delegate.
    void startCapture();
    /// Stops the camera and takes this screen off it. Any thread, the frame thread included.
    void stopCapture();
    /// The close button: ends the run and takes the screen away.
    void closeAction();

    QRectF previewRect() const { return m_previewRect; }
    QRectF detectRect() const { return m_detectRect; }
    /// The circle's square on screen.
    QRectF circleRect() const { return m_circleRect; }
    bool hasFinished() const { return m_hasFinished.load(); }

    QLabel* remindLabel() const { return m_remindLabel; }
    RemindView* remindView() const { return m_remindView; }
    QLabel* remindDetailLabel() const { return m_remindDetailLabel; }
    QLabel* successImage() const { return m_successImage; }
    CircleView* circleView() const { return m_circleView; }
    AIPWaterView* waterView() const { return m_waterView; }
    PictureView* displayImageView() const { return m_displayImageView; }
    VideoCaptureDevice* videoCapture() const { return m_videoCapture; }

    /// The kit's thresholds that every face screen starts with.
    static platform::FaceSettings defaultFaceSettings();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    /// Analyses one frame; on the camera's frame thread.
    virtual void faceProcesss(const QImage& frame) { Q_UNUSED(frame) }
    virtual void onAppWillResignAction();
    virtual void onAppBecomeActive();

    void captureOutputSampleBuffer(const QImage& frame) override;
    void captureError() override;

    /// Whether this call ended the run; false when something ended it before. Any thread.
    bool endRun() { return !m_runEnded.exchange(true); }
    bool runEnded() const { return m_runEnded.load(); }
    /// Closes the screen and, once it has gone, shows an alert with one "知道啦" button.
    void closeThenAlert(const QString& title, const QString& message);

    static platform::FaceKit* kit();
    const Completion& completion() const { return m_completion; }
    const SigninCompletion& signinCompletion() const { return m_signinCompletion; }

    std::atomic<bool> m_hasFinished{false};

private:
    Completion m_completion;
    SigninCompletion m_signinCompletion;
    QLabel* m_remindLabel = nullptr;
    RemindView* m_remindView = nullptr;
    QLabel* m_remindDetailLabel = nullptr;
    QLabel* m_successImage = nullptr;
    AIPWaterView* m_waterView = nullptr;
    CircleView* m_circleView = nullptr;
    PictureView* m_displayImageView = nullptr;
    PictureView* m_cover = nullptr;
    VideoCaptureDevice* m_videoCapture = nullptr;
    QRectF m_previewRect;
    QRectF m_detectRect;
    QRectF m_circleRect;
    double m_brightness = 1;
    std::atomic<bool> m_runEnded{false};
};
