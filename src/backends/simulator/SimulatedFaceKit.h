#pragma once

#include "platform/FaceKit.h"

#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <optional>

/// One face check of the simulated kit: it reports the profile's statuses frame by frame and,
/// once they are used up, no face at all, until its condition time-out. It never passes a face
/// that the script does not pass.
class SimulatedFaceCheck : public platform::FaceLivenessManager {
public:
    /// `name` goes to the journal; `timeoutStatus` is what this check reports on time-out.
    SimulatedFaceCheck(QString name, QList<int> script, int framesPerStatus, int landmarks,
                       int timeoutStatus, const platform::FaceKit& kit);

    void start() override;
    void reset() override;
    void analyse(const QImage& frame, const QRectF& previewRect, const QRectF& detectRect,
                 platform::FaceHandler handler) override;
    void setActions(const QList<int>& actions, bool inOrder, int count) override;

    /// The status for a frame without a scripted one: the kit sees no face it can use.
    static constexpr int kNoFace = 6;

private:
    platform::FaceImages imagesFor(const QImage& frame) const;

    const QString m_name;
    const QList<int> m_script;
    const int m_framesPerStatus;
    const int m_landmarks;
    const int m_timeoutStatus;
    const platform::FaceKit& m_kit;

    mutable QMutex m_lock;
    QElapsedTimer m_started;
    int m_frames = 0;
    std::optional<int> m_lastStatus;
    QList<int> m_actions;
};

/// The face kit of a simulated device, scripted by the profile's "face" section.
class SimulatedFaceKit : public platform::FaceKit {
public:
    SimulatedFaceKit(const QList<int>& detection, const QList<int>& liveness, int framesPerStatus,
                     int landmarks);

    void setSettings(const platform::FaceSettings& settings) override;
    platform::FaceSettings settings() const override;
    platform::FaceManager& detection() override { return m_detection; }
    platform::FaceLivenessManager& liveness() override { return m_liveness; }

private:
    mutable QMutex m_lock;
    platform::FaceSettings m_settings;
    SimulatedFaceCheck m_detection;
    SimulatedFaceCheck m_liveness;
};
