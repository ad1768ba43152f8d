/*
 * Walks the name by code point rather than by UTF-16 unit, lets ordinary characters through
 * unchanged and turns the rest into visible escapes.
 */
#include "cli/shown_names.h"

#include <QList>

namespace glyfana {

QString shownName(const QString &name)
{
    QString shown;
    shown.reserve(name.size());
    for (const char32_t character : name.toUcs4()) {
        const QChar::Category category = QChar::category(character);
        if (category != QChar::Other_Control && category != QChar::Separator_Line &&
            category != QChar::Separator_Paragraph) {
            shown += QString::fromUcs4(&character, 1);
            continue;
        }
        switch (character) {
        case U'\n':
            shown += QStringLiteral("\\n");
            break;
        case U'\t':
            shown += QStringLiteral("\\t");
            break;
        case U'\r':
            shown += QStringLiteral("\\r");
            break;
        default:
            shown +=
                character < 0x100
                    ? QStringLiteral("\\x%1").arg(static_cast<uint>(character), 2, 16, QLatin1Char('0'))
                    : QStringLiteral("\\u{%1}").arg(static_cast<uint>(character), 4, 16, QLatin1Char('0'));
        }
    }
    return shown;
}

} // namespace glyfana
