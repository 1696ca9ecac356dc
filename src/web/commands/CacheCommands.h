#pragma once

class QWidget;

namespace commands {

class CommandHost;
class CommandMessage;

// The app's caches, for pages.

/// The size of the cache folders as a text such as "1.50 M".
void getCacheSize(CommandHost& host, const CommandMessage& message);
/// Wipes the caches off the main thread under the "正在清缓存" HUD; no answer.
void jsCleanCache(CommandHost& host, const CommandMessage& message);

/// Wipes the caches on a worker thread while the HUD "正在清缓存" shows over `over`, then
/// says "缓存已清除" there; the engine's HTTP cache goes too. No switch is read here.
void cleanCacheBehindHud(QWidget* over);

} // namespace commands
