#pragma once

#include "services/face/NetManager.h"
#include "ui/face/DetectionViewController.h"

#include <atomic>
#include <optional>

/// Face sign-in: each good face is searched in the app's face group, and the best match signs
/// in when it scores above 80. A failed search shows why and tries again two seconds later.
class FaceSigninViewController : public DetectionViewController {
    Q_OBJECT
public:
    explicit FaceSigninViewController(QWidget* parent = nullptr);

    /// The lowest score that does not sign in.
    static constexpr double kPassingScore = 80;

    /// What a search reply means for the screen: a text to show, or a match that signs in.
    struct Verdict {
        std::optional<QString> text;
        bool signIn = false;
        double score = 0;
        QString userInfo;
    };
    static Verdict judge(const std::optional<NetError>& error, const QByteArray& body);

    /// The picture searched for a face: the square of the frame around landmark 57, 200 × 200,
    /// as Base64 JPEG, when the kit gave 58 landmarks or more; else the kit's best picture.
    static QString searchPicture(const platform::FaceImages& images, const QImage& frame);

    bool isFinishing() const { return m_isFinishing.load(); }

protected:
    void viewDidLoad() override;
    void faceProcesss(const QImage& frame) override;
    void detectionSucceeded(const platform::FaceImages& images, const QImage& frame) override;

private:
    void replied(const std::optional<NetError>& error, const QByteArray& body, const QImage& frame);

    std::atomic<bool> m_isFinishing{false};
};
