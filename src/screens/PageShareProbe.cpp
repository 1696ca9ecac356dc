/*
 * Collects the title, picture, text and address a page is shared with by running scripts in its
 * web view one after another. The title's answer starts the image step, which starts the content
 * step; a page without usable content goes through two description scripts before the record is
 * handed on. All steps fill one shared record and check a guarded pointer to the container, so the
 * chain simply stops once the container is gone.
 */
#include "screens/PageShareProbe.h"

#include "platform/WebView.h"
#include "web/PWKWebView.h"

#include <QPointer>
#include <memory>

namespace {

/// A script's answer as text; nothing for an error or a null.
std::optional<QString> answerText(const QVariant& answer) {
    if (!answer.isValid() || answer.isNull()) return std::nullopt;
    return answer.toString();
}

} // namespace

void gatherPageShareMsg(PWKWebView* container,
                        const std::function<void(const commands::ShareMsg&)>& done) {
    if (!container) return;
    QPointer<PWKWebView> alive(container);
    // The callbacks may run after this function has returned, so they own the record jointly. The
    // steps below are built last to first because each captures its successor by value.
    auto record = std::make_shared<commands::ShareMsg>();
    // Each step asks the page once and goes on in its answer; the last one hands the record on.
    const auto finish = [alive, record, done] {
        if (!alive) return;
        record->targetUrl = alive->myWebView()->url().toString(QUrl::FullyEncoded);
        done(*record);
    };
    const auto description = [alive, record, finish] {
        if (!alive) return;
        alive->myWebView()->runJavaScript(
            commands::descriptionFunctionScript(), [alive, record, finish](const QVariant&) {
                if (!alive) return;
                // The text comes from this second call; the answer of the script before it is not
                // used.
                alive->myWebView()->runJavaScript(
                    QStringLiteral("myFunction();"), [record, finish](const QVariant& answer) {
                        const QString text = answerText(answer).value_or(QString());
                        record->content = text.isEmpty() ? record->title : text;
                        finish();
                    });
            });
    };
    const auto content = [alive, record, finish, description] {
        if (!alive) return;
        alive->myWebView()->runJavaScript(
            QStringLiteral("document.getElementsByClassName('ZVTContent')[0].innerHTML"),
            [record, finish, description](const QVariant& answer) {
                const auto text = answerText(answer);
                // An element that exists but is empty counts as missing and leads on to the
                // description.
                if (text && !text->isEmpty()) {
                    record->content = text;
                    return finish();
                }
                description();
            });
    };
    const auto image = [alive, record, content] {
        if (!alive) return;
        alive->myWebView()->runJavaScript(
            QStringLiteral("document.getElementsByClassName('ZVTimg')[0].src"),
            [record, content](const QVariant& answer) {
                // A missing element fails the script and leaves the address unset.
                if (answer.isValid()) record->imageurl = answerText(answer).value_or(QString());
                content();
            });
    };
    container->myWebView()->runJavaScript(
        QStringLiteral("document.getElementsByClassName('ZVTTitle')[0].innerHTML"),
        [alive, record, image](const QVariant& answer) {
            if (!alive) return;
            // The page title steps in only when there is no answer; an empty title element leaves
            // the title empty.
            record->title = answerText(answer).value_or(alive->myWebView()->title());
            image();
        });
}
