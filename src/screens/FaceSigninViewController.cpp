#include "screens/FaceSigninViewController.h"

#include "services/face/NetAccessModel.h"
#include "ui/Hud.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(faceSigninLog, "appshell.screens.face")

FaceSigninViewController::FaceSigninViewController(QWidget* parent)
    : DetectionViewController(parent) {}

void FaceSigninViewController::viewDidLoad() {
    DetectionViewController::viewDidLoad();
    // Sign-in waits for a face as long as the screen is open.
    if (kit()) {
        platform::FaceSettings settings = kit()->settings();
        settings.conditionTimeout = 1000.0;
        kit()->setSettings(settings);
    }
}

void FaceSigninViewController::faceProcesss(const QImage& frame) {
    if (m_isFinishing.load() || runEnded()) return;
    analyse(frame);
}

QString FaceSigninViewController::searchPicture(const platform::FaceImages& images,
                                                const QImage& frame) {
    QString best = images.bestImages.isEmpty() ? QString() : images.bestImages.last();
    if (images.landmarks.size() < 58 || frame.isNull()) return best;
    const int side = frame.width();
    const int top = qMax(0, int(images.landmarks.at(57).y() - side / 2.0));
    const QImage square = frame.copy(0, top, side, side)
                              .scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!square.save(&buffer, "JPEG", 80)) {
        bytes.clear();
        buffer.seek(0);
        if (!square.save(&buffer, "PNG")) return best;
    }
    return QString::fromLatin1(bytes.toBase64());
}

FaceSigninViewController::Verdict
FaceSigninViewController::judge(const std::optional<NetError>& error, const QByteArray& body) {
    Verdict verdict;
    const QString networkError = QStringLiteral("网络请求错误");
    if (error) {
        verdict.text = networkError;
        return verdict;
    }
    const QJsonObject reply = faceReplyObject(body);
    const QJsonValue message = reply.value(QLatin1String("error_msg"));
    const QString messageText = message.isString() ? message.toString() : networkError;
    if (reply.value(QLatin1String("error_code")).toDouble(-1) != 0) {
        verdict.text = messageText;
        return verdict;
    }
    const QJsonArray users =
        reply.value(QLatin1String("result")).toObject().value(QLatin1String("user_list")).toArray();
    if (users.isEmpty()) {
        verdict.text = messageText;
        return verdict;
    }
    const QJsonObject first = users.first().toObject();
    verdict.score = first.value(QLatin1String("score")).toDouble(0);
    verdict.userInfo = first.value(QLatin1String("user_info")).toString();
    if (verdict.score > kPassingScore) {
        verdict.signIn = true;
        return verdict;
    }
    verdict.text =
        QStringLiteral("识别失败，请重试(%1)").arg(QString::number(verdict.score, 'f', 1));
    return verdict;
}

void FaceSigninViewController::detectionSucceeded(const platform::FaceImages& images,
                                                  const QImage& frame) {
    if (m_isFinishing.exchange(true)) return;
    if (!images.bestImages.isEmpty())
        qCInfo(faceSigninLog) << "best picture" << pictureSizeForLog(images.bestImages.last());
    warningStatus(0, QStringLiteral("非常好"));
    startAnimation();
    const QString picture = searchPicture(images, frame);
    const QImage kept = frame.copy();
    QPointer<FaceSigninViewController> self(this);
    // The cloud client lives on the main thread.
    QMetaObject::invokeMethod(this, [self, picture, kept] {
        if (!self) return;
        NetAccessModel::sharedInstance().searchFaceWithImageBaseString(
            picture, std::nullopt,
            [self, kept](const std::optional<NetError>& error, const QByteArray& body) {
                if (self) self->replied(error, body, kept);
            });
    });
    singleActionSuccess(true);
    circleView()->setConditionStatusFit(true);
}

void FaceSigninViewController::replied(const std::optional<NetError>& error, const QByteArray& body,
                                       const QImage& frame) {
    stopAnimation();
    if (runEnded()) return;
    const Verdict verdict = judge(error, body);
    if (verdict.signIn) {
        if (!endRun()) return;
        const QVariantMap info = {
            {QStringLiteral("image"), frame},
            {QStringLiteral("tip"), QStringLiteral("识别成功")},
            {QStringLiteral("name"),
             QStringLiteral("%1\n\n相似度分值:%2")
                 .arg(verdict.userInfo, QString::number(verdict.score, 'f', 2))},
            {QStringLiteral("goon"), 0},
        };
        const SigninCompletion done = signinCompletion();
        QPointer<FaceSigninViewController> self(this);
        // Due in a second, whether or not the screen is still there then.
        QTimer::singleShot(1000, QCoreApplication::instance(), [self, done, info] {
            if (done) done(info, QStringLiteral("Login2Success"));
            if (self) {
                self->closeAction();
                self->stopCapture();
            }
        });
        return;
    }
    ui::Hud::showText(this, verdict.text.value_or(QString()), 1500);
    QPointer<FaceSigninViewController> self(this);
    QTimer::singleShot(2000, this, [self] {
        if (self) self->m_isFinishing = false;
    });
}
