#include "core/text/make_font.h"

#include "core/text/face_names.h"
#include "core/text/mbcs.h"
#include "core/text/rounding.h"
#include "core/text/units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QList>

#include <algorithm>

namespace glyfana {

namespace {

// Copies the face name's bytes, shortened at a character boundary so that a zero byte always
// stays at the end of the field.
void copyFaceName(const QString &face, LOGFONT &logFont)
{
    const QByteArray bytes = toCodePage932(face, LF_FACESIZE - 1);
    std::copy(bytes.cbegin(), bytes.cend(), logFont.lfFaceName.begin());
}

// The record holds the face name cut to its field; the font is made from the whole name, so a
// long listed face still draws in itself.
QFont fontFromRecord(const LOGFONT &logFont, const QString &face)
{
    QFont font;
    if (!face.isEmpty()) {
        // A face installed since the list was last read is looked up in the whole list again.
        QString listed = resolveFaceName(face, lastFaceNames());
        if (listed.isEmpty())
            listed = resolveFaceName(face, screenFontFamilies());
        font.setFamilies({listed.isEmpty() ? face : listed});
    }
    if (logFont.lfHeight != 0)
        font.setPixelSize(std::max(1, std::abs(logFont.lfHeight)));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.lfWeight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    font.setKerning(false);
    // Fixed here rather than taken from the desktop's font settings, which Qt follows under X11
    // and Wayland: light vertical hinting and greyscale antialiasing, as offscreen drawing has them.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(
        static_cast<QFont::StyleStrategy>(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
    return font;
}

} // namespace

bool sameTextFont(const TextFont &a, const TextFont &b)
{
    return a.font == b.font && a.font.families() == b.font.families() && a.widthScale == b.widthScale &&
           a.angle == b.angle && a.vertical == b.vertical;
}

int averageCharWidth(const QFont &font)
{
    QImage logicalScreen(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(roundToWhole(logicalDpi() / 0.0254));
    logicalScreen.setDotsPerMeterX(dotsPerMetre);
    logicalScreen.setDotsPerMeterY(dotsPerMetre);
    return QFontMetrics(font, &logicalScreen).averageCharWidth();
}

TextFont MakeFont(const FontSpec &fontSpec, LOGFONT &logFont, float &pixelsPerPoint,
                  const AverageWidthMeasure &measure)
{
    if (pixelsPerPoint == 0.0f)
        pixelsPerPoint = screenPixelsPerPoint();
    const double height = static_cast<double>(fontSpec.Size) * static_cast<double>(pixelsPerPoint);
    logFont.lfHeight = static_cast<std::int32_t>(-roundToWhole(height));
    logFont.lfItalic = fontSpec.Italic ? 255 : 0;
    logFont.lfStrikeOut = fontSpec.StrikeOut ? 255 : 0;
    logFont.lfUnderline = fontSpec.Underline ? 255 : 0;
    logFont.lfWeight = fontSpec.Weight;
    logFont.lfCharSet = fontSpec.CharSet.value_or(1);
    if (fontSpec.Weight == 0)
        logFont.lfWeight = fontSpec.Bold ? 700 : 400;

    QString face = fontSpec.FaceName;
    if (fontSpec.UpToDown) {
        face.prepend(QLatin1Char('@'));
        logFont.lfEscapement = logFont.lfOrientation = 2700;
    } else {
        logFont.lfEscapement = logFont.lfOrientation =
            static_cast<std::int32_t>(roundToWhole(static_cast<double>(fontSpec.Escape) * 10.0));
    }
    copyFaceName(face, logFont);

    TextFont made;
    made.font = fontFromRecord(logFont, fontSpec.FaceName);
    if (fontSpec.Aspect > 0) {
        const int natural = measure ? measure(made.font) : averageCharWidth(made.font);
        logFont.lfWidth = static_cast<std::int32_t>(roundToWhole(fontSpec.Aspect / 100.0 * natural));
        if (natural > 0 && logFont.lfWidth > 0)
            made.widthScale = static_cast<double>(logFont.lfWidth) / natural;
    }
    made.vertical = fontSpec.UpToDown;
    made.angle = fontSpec.UpToDown ? 0.0 : logFont.lfEscapement / 10.0;
    return made;
}

} // namespace glyfana
