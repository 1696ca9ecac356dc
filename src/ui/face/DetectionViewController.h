#pragma once

#include "ui/face/FaceBaseViewController.h"
#include "ui/face/FaceStatus.h"

class QVariantAnimation;

/// Waits for one good face, flashes white, closes, and hands the kit's pictures to
/// `completion` one second after the face was found.
class DetectionViewController : public FaceBaseViewController {
    Q_OBJECT
public:
    explicit DetectionViewController(QWidget* parent = nullptr);

    /// The white cover of the flash.
    QWidget* animaView() const { return m_animaView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void onAppWillResignAction() override;
    void faceProcesss(const QImage& frame) override;

    /// Hands the frame to the detection manager; the verdict goes to `handleStatus`.
    void analyse(const QImage& frame);
    /// Applies the detection table; success goes to `detectionSucceeded`. Frame thread.
    void handleStatus(const platform::FaceImages& images, int status, const QImage& frame);
    virtual void detectionSucceeded(const platform::FaceImages& images, const QImage& frame);
    /// The time-out: the run ends, the screen closes and "超时" shows over the page.
    void detectionTimedOut();
    /// The white flash, then the screen closes. Main thread.
    void flashThenClose();

private:
    QWidget* m_animaView = nullptr;
};

/// The size of a Base64 picture, for the log; the text itself never goes there.
QString pictureSizeForLog(const QString& base64);
