#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs GoogleTest inside a QApplication, so that widgets, timers and
// network replies work as in the app.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Engines in the tests draw as the running app does under test: in software, which needs
    // no GPU context that a busy machine may fail to make, and with touch events on.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --touch-events=enabled");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
