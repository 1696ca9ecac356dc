#pragma once

#include "services/face/NetManager.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace commands {

class CommandHost;
class CommandMessage;

// The face commands: a face captured on the face screen, then registered in or searched for
// in the app's face group; and the action-liveness check.

/// Registers the face under the body's `account`: "0,注册完毕!" and the frame kept in the
/// caches folder, or the cloud's code and message.
void faceRegister(CommandHost& host, const CommandMessage& message);
/// Searches the face under the body's `account`.
void faceAccountVerify(CommandHost& host, const CommandMessage& message);
/// Searches the whole group for the face.
void faceDetectLogin(CommandHost& host, const CommandMessage& message);
/// "0,检测成功" or "-1,检测超时".
void faceLiveness(CommandHost& host, const CommandMessage& message);

/// What a search answers the page, or nothing. A match is only answered as the cloud's code
/// when it scores above 80; a weaker one answers "-1,识别失败，请重试(80.0)". With
/// `silentWithoutMatch`, a successful search that finds nobody answers nothing.
std::optional<QString> searchAnswer(const std::optional<NetError>& error, const QByteArray& body,
                                    bool silentWithoutMatch);
/// The caches file name an account's picture is kept under: the account as one file name.
QString faceImageName(const QString& account);

} // namespace commands
