#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>
#include <functional>

/// The one way the toolkit moves things: an eased progress from 0 to 1 over a duration, driven
/// by Qt's animation timer, which runs only while some animation does.
namespace ui::motion {

inline constexpr int pushMs = 350;
inline constexpr int presentMs = 400;
inline constexpr int alertInMs = 200;
inline constexpr int alertOutMs = 150;
inline constexpr int fadeMs = 250;

/// Starts a move owned by `owner`: `step` gets the eased progress, `end` runs once after the
/// last step unless the move is stopped first. The animation deletes itself when it ends.
inline QVariantAnimation* run(QObject* owner, int milliseconds, const QEasingCurve& curve,
                              std::function<void(qreal)> step, std::function<void()> end = {}) {
    auto* animation = new QVariantAnimation(owner);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, owner,
                     [step = std::move(step)](const QVariant& value) { step(value.toReal()); });
    QObject::connect(animation, &QAbstractAnimation::finished, owner, [end = std::move(end)] {
        if (end) end();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

/// Linear blend of two values by `t`.
template <typename T>
T mix(T from, T to, qreal t) {
    return static_cast<T>(from + (to - from) * t);
}

} // namespace ui::motion
