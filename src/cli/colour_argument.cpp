/*
 * Tries the hexadecimal forms first, then the word transparent, then the colour names Qt knows,
 * and returns either the colour or the message that refuses the argument.
 */
#include "cli/colour_argument.h"

#include <QRegularExpression>

namespace glyfana {

std::variant<Colour, QString> colourArgument(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^#?([0-9a-fA-F]+)$"));
    static const QRegularExpression letters(QStringLiteral("^[a-zA-Z]+$"));
    const QString expected =
        QStringLiteral("expects a colour as #RRGGBB, RRGGBB, #RGB or a colour name (white)");
    if (const QRegularExpressionMatch match = digits.match(text); match.hasMatch()) {
        const bool hash = text.startsWith(QLatin1Char('#'));
        QString hex = match.captured(1);
        // Eight digits are taken for a colour with alpha with or without "#", four only with it.
        if (hex.size() == 8 || (hash && hex.size() == 4))
            return QStringLiteral("colours are opaque: ") + text +
                   QStringLiteral(" has an alpha part; give #RRGGBB");
        // Each digit is doubled: #1af becomes 11aaff.
        if (hash && hex.size() == 3)
            hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        if (hex.size() == 6) {
            const uint rgb = hex.toUInt(nullptr, 16);
            return rgbColour(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                             static_cast<int>(rgb & 0xFF));
        }
        // Without "#" a run of hexadecimal letters may still be a word, so it goes on to the name
        // test.
        if (hash)
            return expected;
    }
    // Has to come before the name test, because Qt accepts transparent as a valid colour name.
    if (text.compare(QStringLiteral("transparent"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("colours are opaque: transparent is refused (--transparent makes the ground "
                              "transparent)");
    if (letters.match(text).hasMatch() && QColor::isValidColorName(text))
        return fromQColor(QColor::fromString(text));
    return expected;
}

} // namespace glyfana
