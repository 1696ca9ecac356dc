#include "web/commands/RecognitionCommands.h"

#include "services/ocr/BaiduAIRecognition.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"

namespace commands {

void jsAIRecognition(CommandHost& host, const CommandMessage& message) {
    BaiduAIRecognition& recognition = BaiduAIRecognition::AIRecognition();
    recognition.startAiWithType(message.text(QStringLiteral("type")).value_or(QString()));
    // The latest page to ask gets the next answer.
    auto answer = host.answerLater(message.callbackMethod());
    recognition.setBaiduAIFinish([answer](const QString& text) { answer(text); });
}

} // namespace commands
