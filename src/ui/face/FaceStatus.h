#pragma once

#include <QString>
#include <optional>

/// What a face screen does for one status code of the kit.
struct FaceStep {
    enum class Outcome {
        Prompt,  ///< only what the fields say
        Success, ///< the check passed
        Timeout, ///< the kit gave up
    };
    Outcome outcome = Outcome::Prompt;
    /// The prompt and its style (1 pose, 2 occlusion, 0 plain); none shows nothing.
    std::optional<QString> prompt;
    int style = 0;
    /// The tick: hidden (false), shown (true), or left alone.
    std::optional<bool> tick;
    /// The circle's "conditions fit": set, or left alone.
    std::optional<bool> circle;
};

/// The detection and sign-in screens' reading of a status. Codes 20 to 27 are failures here.
FaceStep detectionStep(int code);
/// The liveness screen's reading of a status. Codes 20 to 27 are the actions' prompts here.
FaceStep livenessStep(int code);
