#pragma once

namespace commands {

class CommandHost;
class CommandMessage;

// The app's caches, for pages.

/// The size of the cache folders as a text such as "1.50 M".
void getCacheSize(CommandHost& host, const CommandMessage& message);
/// Wipes the caches off the main thread under the "正在清缓存" HUD; no answer.
void jsCleanCache(CommandHost& host, const CommandMessage& message);

} // namespace commands
