/*
 * Turns a page's scan requests into calls on the host's `CodeScanning`, with the callback name as
 * an argument. The result mode is no argument but state kept on the host, so it has to be stored
 * before the call.
 */
#include "web/commands/ScanCommands.h"

#include "web/commands/CodeScanning.h"
#include "web/commands/CommandHost.h"
#include "web/commands/CommandMessage.h"
#include "web/commands/CommandState.h"

namespace commands {

namespace {

void takeResultMode(CommandHost& host, const CommandMessage& message) {
    host.commandState().controlQRCodeResult =
        message.text(QStringLiteral("controlQRCodeResult")).value_or(QStringLiteral("1"));
}

} // namespace

void jsScanQRCode(CommandHost& host, const CommandMessage& message) {
    takeResultMode(host, message);
    CodeScanning::of(host).jsScanQRCodeWithCallback(message.callbackMethod());
}

void jsQrcodeFormImg(CommandHost& host, const CommandMessage& message) {
    takeResultMode(host, message);
    CodeScanning::of(host).jsQrcodeFormImg(message.callbackMethod());
}

void qrcodeFromIMGUrl(CommandHost& host, const CommandMessage& message) {
    takeResultMode(host, message);
    // A body without `url` still starts the call, with an empty address.
    CodeScanning::of(host).qrcodeFromIMGUrl(message.text(QStringLiteral("url")).value_or(QString()),
                                            message.callbackMethod());
}

} // namespace commands
