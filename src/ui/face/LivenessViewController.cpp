/*
 * Runs the liveness check: each camera frame goes to the kit's analysis, whose status is turned
 * into a FaceStep and then into a prompt, a circle state, a tick or the end of the run. Success
 * and timeout both go through endRun(), stop the capture and post their results to the
 * application's thread. The action settings are kept here as well, since they are given to the kit
 * again when the app becomes active.
 */
#include "ui/face/LivenessViewController.h"

#include "ui/face/DetectionViewController.h"
#include "ui/face/FaceStatus.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>

Q_DECLARE_LOGGING_CATEGORY(faceScreenLog)

LivenessViewController::LivenessViewController(QWidget* parent) : FaceBaseViewController(parent) {}

void LivenessViewController::livenesswithList(const QList<int>& list, bool order,
                                              int numberOfLiveness) {
    // Stored even when there is no kit yet; onAppBecomeActive() passes the same values on after
    // the reset made when the app resigned.
    m_livenessArray = list;
    m_order = order;
    m_numberOfLiveness = numberOfLiveness;
    if (kit()) kit()->liveness().setActions(list, order, numberOfLiveness);
}

void LivenessViewController::warningStatus(int style, const QString& warning, bool conditionMeet) {
    FaceBaseViewController::warningStatus(style, warning);
    circleView()->setConditionStatusFit(conditionMeet);
}

void LivenessViewController::viewWillAppear(bool animated) {
    FaceBaseViewController::viewWillAppear(animated);
    if (kit()) kit()->liveness().start();
}

void LivenessViewController::viewDidDisappear(bool animated) {
    FaceBaseViewController::viewDidDisappear(animated);
    if (kit()) kit()->liveness().reset();
}

void LivenessViewController::onAppWillResignAction() {
    FaceBaseViewController::onAppWillResignAction();
    if (kit()) kit()->liveness().reset();
}

void LivenessViewController::onAppBecomeActive() {
    FaceBaseViewController::onAppBecomeActive();
    if (kit()) kit()->liveness().setActions(m_livenessArray, m_order, m_numberOfLiveness);
}

void LivenessViewController::faceProcesss(const QImage& frame) {
    if (m_hasFinished.load() || !kit()) return;
    kit()->liveness().analyse(frame, previewRect(), detectRect(),
                              [this, frame](const platform::FaceImages& images, int status) {
                                  handleStatus(images, status, frame);
                              });
}

void LivenessViewController::handleStatus(const platform::FaceImages& images, int status,
                                          const QImage& frame) {
    // Analysis results can arrive after the run has ended; they must not change the display or
    // report again.
    if (runEnded()) return;
    const FaceStep step = livenessStep(status);
    switch (step.outcome) {
    case FaceStep::Outcome::Success:
        passed(images, frame);
        return;
    case FaceStep::Outcome::Timeout:
        timedOut();
        return;
    case FaceStep::Outcome::Prompt:
        break;
    }
    // An unset field means "leave alone", so each combination has its own call. Code 22 gives
    // prompt and circle, code 30 only a prompt, code 37 only the circle, and an unknown code
    // changes nothing.
    if (step.prompt && step.circle)
        warningStatus(step.style, *step.prompt, *step.circle);
    else if (step.prompt)
        FaceBaseViewController::warningStatus(step.style, *step.prompt);
    else if (step.circle)
        circleView()->setConditionStatusFit(*step.circle);
    if (step.tick) singleActionSuccess(*step.tick);
}

void LivenessViewController::passed(const platform::FaceImages& images, const QImage& frame) {
    // Lets a run end only once: when endRun() refuses, neither the completion nor the result block
    // is called from here.
    if (!endRun()) return;
    m_hasFinished = true;
    stopCapture();
    FaceBaseViewController::warningStatus(0, QStringLiteral("非常好"));
    if (!images.bestImages.isEmpty())
        qCInfo(faceScreenLog) << "bestImage =" << pictureSizeForLog(images.bestImages.last());
    for (auto it = images.actionImages.begin(); it != images.actionImages.end(); ++it)
        qCInfo(faceScreenLog).noquote() << it.key() << "=" << pictureSizeForLog(it.value());

    // Both results are due now; they are given even when the screen has gone meanwhile.
    QPointer<LivenessViewController> self(this);
    const Completion done = completion();
    // A deep copy, so the picture handed over shares no pixels with the camera frame.
    const QImage kept = frame.copy();
    // The application object is the context instead of this screen, so a queued call survives the
    // screen's destruction. Everything the completion needs is captured by value, and only closing
    // depends on the screen still existing.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [self, done, images, kept] {
        if (done) done(images, kept);
        if (self) self->closeAction();
    });
    circleView()->setConditionStatusFit(true);
    singleActionSuccess(true);
    // The block is copied for the same reason: it must stay callable once the member is gone.
    if (const Result block = m_mysecondblock) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [block] {
            block(QStringLiteral("0"), QStringLiteral("检测成功"));
        });
    }
}

void LivenessViewController::timedOut() {
    if (!endRun()) return;
    m_hasFinished = true;
    stopCapture();
    QPointer<LivenessViewController> self(this);
    const Result block = m_mysecondblock;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [self, block] {
        const auto report = [block] {
            if (block) block(QStringLiteral("-1"), QStringLiteral("检测超时"));
        };
        // A living screen hands the report to dismiss(); if the screen has gone, the report runs
        // directly, so the timeout is not lost.
        if (self)
            self->dismiss(true, report);
        else
            report();
    });
}
