#pragma once

#include <QString>

/// The app's user agent: the engine's own, a token chosen by `userAgentType` after one space
/// ("0" to "5"; "2" is `customUA`), then " zvt/1.0" unless the text already has it.
QString composeUserAgent(const QString& base, const QString& userAgentType,
                         const QString& customUA);
