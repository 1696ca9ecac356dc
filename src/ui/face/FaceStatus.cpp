/*
 * Translates a numeric status code into a FaceStep, a plain value that says what a screen should
 * show, without touching a widget. Both functions read codes 1 to 19 from the same table and part
 * ways from 20 upwards, where one number can mean different things to them. A code that matches no
 * branch still gives a step with outcome Prompt and no text.
 */
#include "ui/face/FaceStatus.h"

namespace {

// The prompts that both screens give for codes 1 to 19, with their styles.
struct Prompt {
    const char* text;
    int style;
};
// The index is the status code itself, so entries must keep their places. A null text marks codes
// 0, 7 and 8, which fall through to the callers' other branches.
const Prompt kPrompts[20] = {
    {nullptr, 0},
    {"建议略微抬头", 1},
    {"建议略微低头", 1},
    {"建议略微向右转头", 1},
    {"建议略微向左转头", 1},
    {"光线再亮些", 0},
    {"把脸移入框内", 0},
    {nullptr, 0},
    {nullptr, 0},
    {"请保持不动", 0},
    {"左眼有遮挡", 2},
    {"右眼有遮挡", 2},
    {"鼻子有遮挡", 2},
    {"嘴巴有遮挡", 2},
    {"左脸颊有遮挡", 2},
    {"右脸颊有遮挡", 2},
    {"下颚有遮挡", 2},
    {"手机拿远一点", 0},
    {"手机拿近一点", 0},
    {"把脸移入框内", 0},
};

// Indexed by code minus 20: code 22 picks entry 2, the slow turn to the right.
const char* const kActionPrompts[7] = {"眨眨眼",   "张张嘴",   "向右缓慢转头", "向左缓慢转头",
                                       "缓慢抬头", "缓慢低头", "摇摇头"};

FaceStep prompt(const char* text, int style, std::optional<bool> circle) {
    FaceStep step;
    step.prompt = QString::fromUtf8(text);
    step.style = style;
    step.tick = false;
    step.circle = circle;
    return step;
}

} // namespace

FaceStep detectionStep(int code) {
    FaceStep step;
    // Set before the branches, so each code except 29 reports an unfit circle.
    step.circle = false;
    if (code == 0) {
        step.outcome = FaceStep::Outcome::Success;
        return step;
    }
    if (code >= 1 && code <= 19 && kPrompts[code].text)
        return prompt(kPrompts[code].text, kPrompts[code].style, false);
    if (code >= 20 && code <= 27) {
        step.prompt = QStringLiteral("验证失败");
    } else if (code == 28) {
        step.outcome = FaceStep::Outcome::Timeout;
    } else if (code == 29) {
        step.circle = true;
    }
    return step;
}

FaceStep livenessStep(int code) {
    FaceStep step;
    if (code == 0) {
        step.outcome = FaceStep::Outcome::Success;
    } else if (code >= 1 && code <= 19 && kPrompts[code].text) {
        return prompt(kPrompts[code].text, kPrompts[code].style, false);
    } else if (code >= 20 && code <= 26) {
        return prompt(kActionPrompts[code - 20], 0, true);
    } else if (code == 27) {
        step = prompt("非常好", 0, true);
        // Must follow prompt(), which sets the tick to hidden.
        step.tick = true;
    } else if (code >= 28 && code <= 35) {
        step.prompt = QStringLiteral("验证失败");
    } else if (code == 36) {
        step.outcome = FaceStep::Outcome::Timeout;
    } else if (code == 37) {
        step.circle = true;
    }
    return step;
}
