/*
 * Keeps the one AppState that commands reach through current(): the installed one, or else an
 * in-memory object built on first use. That object is never reset, so values set earlier are still
 * there when install(nullptr) returns to it.
 */
#include "web/commands/AppState.h"

namespace commands {

namespace {

// Serves tests and anything that runs before the app has installed its own.
class MemoryAppState : public AppState {
public:
    void setAppBrightness(double brightness, bool preserve) override {
        m_brightness = brightness;
        m_preserve = preserve;
    }
    void setAudioPlayBG(bool on) override { m_audio = on; }
    std::optional<QString> networkType() const override { return m_networkType; }
    void setNetworkType(const QString& type) override { m_networkType = type; }

private:
    double m_brightness = 0;
    bool m_preserve = false;
    bool m_audio = false;
    std::optional<QString> m_networkType;
};

MemoryAppState& memoryState() {
    static MemoryAppState state;
    return state;
}

// Not owned: whoever installs a state must replace it or install null before destroying it, or
// current() would return a dangling reference.
AppState* installed = nullptr;

} // namespace

AppState& AppState::current() {
    return installed ? *installed : memoryState();
}

void AppState::install(AppState* state) {
    installed = state;
}

} // namespace commands
