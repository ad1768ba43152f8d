#include "core/text/face_names.h"

#include <QFont>
#include <QFontDatabase>

#include <array>
#include <utility>

namespace glyfana {

namespace {

struct StandIn
{
    const char16_t *windowsFace;
    std::array<const char16_t *, 3> installed;
};

const std::array<StandIn, 11> &standInTable()
{
    static const std::array<StandIn, 11> table{{
        {u"ＭＳ Ｐゴシック", {u"IPAPGothic", u"VL PGothic", u"Noto Sans CJK JP"}},
        {u"MS PGothic", {u"IPAPGothic", u"VL PGothic", u"Noto Sans CJK JP"}},
        {u"ＭＳ ゴシック", {u"IPAGothic", u"VL Gothic", u"Noto Sans Mono CJK JP"}},
        {u"MS Gothic", {u"IPAGothic", u"VL Gothic", u"Noto Sans Mono CJK JP"}},
        {u"ＭＳ Ｐ明朝", {u"IPAPMincho", u"IPAMincho", u"Noto Serif CJK JP"}},
        {u"ＭＳ 明朝", {u"IPAPMincho", u"IPAMincho", u"Noto Serif CJK JP"}},
        {u"MS UI Gothic", {u"IPAPGothic", u"Noto Sans CJK JP", nullptr}},
        {u"メイリオ", {u"IPAPGothic", u"Noto Sans CJK JP", nullptr}},
        {u"Meiryo", {u"IPAPGothic", u"Noto Sans CJK JP", nullptr}},
        {u"Times New Roman", {u"Liberation Serif", u"DejaVu Serif", nullptr}},
        {u"Arial", {u"Liberation Sans", u"DejaVu Sans", nullptr}},
    }};
    return table;
}

} // namespace

QStringList screenFontFamilies()
{
    return QFontDatabase::families();
}

QStringList standInsFor(const QString &windowsFace)
{
    for (const StandIn &entry : standInTable()) {
        if (QString::fromUtf16(entry.windowsFace) != windowsFace)
            continue;
        QStringList names;
        for (const char16_t *name : entry.installed) {
            if (name)
                names << QString::fromUtf16(name);
        }
        return names;
    }
    return {};
}

QString resolveFaceName(const QString &face, const QStringList &fontList)
{
    if (fontList.contains(face))
        return face;
    for (const QString &standIn : standInsFor(face)) {
        if (fontList.contains(standIn))
            return standIn;
    }
    return {};
}

void installFaceSubstitutions()
{
    const QStringList families = screenFontFamilies();
    for (const StandIn &entry : standInTable()) {
        const QString windowsFace = QString::fromUtf16(entry.windowsFace);
        if (families.contains(windowsFace))
            continue;
        QStringList present;
        for (const QString &name : standInsFor(windowsFace)) {
            if (families.contains(name))
                present << name;
        }
        if (!present.isEmpty())
            QFont::insertSubstitutions(windowsFace, present);
    }
}

} // namespace glyfana
