/*
 * Prepares the two kinds of page-related text that go into a script: arguments, which are
 * rewritten as literals, and function names, which are only accepted or refused. jsStringLiteral
 * works through UTF-16 units and can take any text, while isFunctionPath changes nothing and
 * leaves it to the caller to drop a refused name.
 */
#include "web/bridge/ScriptText.h"

namespace script_text {

namespace {

void appendHexEscape(QString& out, char16_t unit) {
    static const char digits[] = "0123456789ABCDEF";
    out += QLatin1String("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        out += QLatin1Char(digits[(unit >> shift) & 0xF]);
}

// ASCII only: a name with accented or other non-Latin letters is refused.
bool isIdentifierStart(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u'$';
}

bool isIdentifierPart(QChar c) {
    return isIdentifierStart(c) || (c >= u'0' && c <= u'9');
}

} // namespace

QString jsStringLiteral(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8 + 2);
    out += QLatin1Char('"');
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = text.at(i).unicode();
        switch (unit) {
        case u'"':
            out += QLatin1String("\\\"");
            continue;
        case u'\'':
            out += QLatin1String("\\'");
            continue;
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        // "<" covers "</script" and "<!--", which end or change an inline script element.
        case u'<':
            appendHexEscape(out, unit);
            continue;
        default:
            break;
        }
        // A valid pair is copied whole, and ++i steps over its low half; otherwise the next round
        // would escape that half as a lone surrogate.
        if (QChar::isHighSurrogate(unit) && i + 1 < size &&
            QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += text.at(i);
            out += text.at(++i);
        } else if (unit < 0x20 || unit == 0x7F || unit == 0x2028 || unit == 0x2029 ||
                   QChar::isSurrogate(unit)) {
            // A lone surrogate half would not survive the trip as UTF-8 into the engine.
            appendHexEscape(out, unit);
        } else {
            out += QChar(unit);
        }
    }
    out += QLatin1Char('"');
    return out;
}

bool isFunctionPath(QStringView name) {
    // True at the start and after each dot, where a new identifier must begin. So "a..b" fails at
    // the second dot, while "app." and an empty name fail at the final return.
    bool atStart = true;
    for (const QChar c : name) {
        if (atStart) {
            if (!isIdentifierStart(c)) return false;
            atStart = false;
        } else if (c == u'.') {
            atStart = true;
        } else if (!isIdentifierPart(c)) {
            return false;
        }
    }
    return !atStart;
}

} // namespace script_text
