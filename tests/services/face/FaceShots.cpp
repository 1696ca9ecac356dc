// The face screens as a person sees them, in PNG files: face_shots OUT_DIR. It is also the
// host that shows the screens no command opens (sign-in, liveness configuration).
#include "FaceFixtures.h"
#include "screens/FaceSigninViewController.h"
#include "screens/LivingConfigViewController.h"
#include "services/face/NetAccessModel.h"
#include "ui/NavigationStack.h"
#include "ui/face/DetectionViewController.h"
#include "ui/face/LivenessViewController.h"

#include <QApplication>
#include <QDir>

using namespace face_testing;
using testing_support::waitUntil;

namespace {

void settle(int milliseconds = 400) {
    waitUntil([] { return false; }, milliseconds);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const QDir out(argc > 1 ? argv[1] : ".");
    FaceApp app;
    app.showWindow();
    const QImage frame = testFrame(720, 1280);
    const auto shot = [&](const char* name) {
        settle();
        app.window->grabScreen().save(out.filePath(QString::fromLatin1(name)));
    };

    app.script({1, 12, 29, 0}, {20, 27});
    auto* detection = new DetectionViewController;
    app.root->present(detection, false);
    settle();
    shot("face-before.png");
    app.camera.deliver(frame);
    shot("face-pose.png");
    app.camera.deliver(frame);
    shot("face-occluded.png");
    app.camera.deliver(frame);
    shot("face-fits.png");
    app.camera.deliver(frame);
    settle(350);
    app.window->grabScreen().save(out.filePath("face-success-flash.png"));
    waitUntil([&] { return !app.root->presentedScreen(); });
    settle(600);

    // As the liveness command shows it: in a stack with no bar.
    auto* liveness = new LivenessViewController;
    liveness->livenesswithList({0}, false, 1);
    auto* stack = new ui::NavigationStack;
    stack->setRoot(liveness);
    app.root->present(stack, false);
    settle();
    app.camera.deliver(frame);
    shot("liveness-blink.png");
    app.camera.deliver(frame);
    shot("liveness-done-one.png");
    liveness->closeAction();
    waitUntil([&] { return !app.root->presentedScreen(); });
    settle(600);

    // Sign-in: the search never answers, so the waves keep running.
    app.cloud.route("/rest/2.0/face/v3/search", [](const testing_support::HttpRequest&) {
        testing_support::HttpResponse response;
        response.neverAnswer = true;
        return response;
    });
    NetAccessModel::sharedInstance().resetForTesting();
    app.script({0}, {});
    auto* signin = new FaceSigninViewController;
    app.root->present(signin, false);
    settle();
    app.camera.deliver(frame);
    shot("signin-searching.png");
    signin->closeAction();
    waitUntil([&] { return !app.root->presentedScreen(); });
    settle(600);

    app.root->present(new LivingConfigViewController, false);
    shot("liveness-config.png");
    return 0;
}
