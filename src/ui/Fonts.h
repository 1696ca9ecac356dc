#pragma once

#include <QFont>
#include <QString>

namespace ui {

/// The chrome's bold text: `font` drawn in its family's regular face, emboldened by the text
/// engine. For Chinese text that face is Noto Sans CJK SC; its bold face is a second font file
/// of 19 MB whose tables and pages cost the app 3 MB of memory as soon as any bold text is
/// drawn, and at the chrome's sizes the emboldened regular face looks the same. A family
/// whose regular face is named otherwise (DejaVu Sans calls it "Book") keeps its bold face.
inline QFont bold(QFont font) {
    font.setWeight(QFont::Bold);
    font.setStyleName(QStringLiteral("Regular"));
    return font;
}

} // namespace ui
