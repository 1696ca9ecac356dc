#pragma once

#include <QString>
#include <QStringView>

/// Text that goes into a script the app runs in a page.
namespace script_text {

/// `text` as a JavaScript string literal, quotes included, that reads back as exactly the same
/// UTF-16 text. Safe inside any script and inside an inline <script> element: quotes,
/// backslashes, line terminators (U+2028 and U+2029 too), control characters, lone surrogates
/// and "<" are escaped. Every text that a page receives as an argument goes through this.
QString jsStringLiteral(const QString& text);

/// Whether `name` names a function and nothing else: an identifier or a dotted path of
/// identifiers ("done", "app.cb", "$.x_1"). Pages name their callbacks this way; anything else
/// would be code run in the top page.
bool isFunctionPath(QStringView name);

} // namespace script_text
