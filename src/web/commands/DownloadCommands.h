#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

/// Saves the videos and pictures of the body's `imageUrlArray` (a JSON array text) to the
/// album. Each saved address is answered "1,ADDRESS", anything else "0,ADDRESS", always to the
/// callback of the latest download command. "DownloadFileByPath" is the same command.
void jsSaveImageAndVideoWithArray(CommandHost& host, const CommandMessage& message);

} // namespace commands
