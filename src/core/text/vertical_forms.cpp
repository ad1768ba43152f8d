/*
 * Asks HarfBuzz which glyph a face substitutes in vertical writing and where its ideographic em
 * box is centred. Both public functions reject an invalid font, then take one lock and go through
 * a cached entry per face. The centre is measured when that entry is made, a character's glyph
 * when it is first asked for. Glyph indexes and ems do not depend on the pixel size, so one entry
 * serves every size of a face.
 */
#include "core/text/vertical_forms.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <hb-ot.h>
#include <hb.h>

#include <map>
#include <memory>
#include <mutex>

namespace glyfana {

namespace {

// HarfBuzz reads the tables lazily; each table's bytes live as long as the blob that holds them.
hb_blob_t *referenceTable(hb_face_t *, hb_tag_t tag, void *userData)
{
    const auto *font = static_cast<const QRawFont *>(userData);
    // The tag packs four characters with the first in the highest byte: 0x68656164 becomes "head".
    const char name[5] = {static_cast<char>(tag >> 24), static_cast<char>(tag >> 16),
                          static_cast<char>(tag >> 8), static_cast<char>(tag), '\0'};
    auto *bytes = new QByteArray(font->fontTable(name));
    if (bytes->isEmpty()) {
        delete bytes;
        return nullptr;
    }
    return hb_blob_create(bytes->constData(), static_cast<unsigned int>(bytes->size()),
                          HB_MEMORY_MODE_READONLY, bytes,
                          [](void *data) { delete static_cast<QByteArray *>(data); });
}

struct FontDeleter
{
    void operator()(hb_font_t *font) const { hb_font_destroy(font); }
};

struct ShapingFace
{
    std::unique_ptr<hb_font_t, FontDeleter> font;
    double emBoxCentre = 0.0;
    QHash<char32_t, quint32> verticalGlyphs;
};

std::unique_ptr<hb_font_t, FontDeleter> createShapingFont(const QRawFont &rawFont)
{
    // HarfBuzz gets its own copy of the font, because tables are read after this call, when the
    // caller's may be gone.
    hb_face_t *face = hb_face_create_for_tables(referenceTable, new QRawFont(rawFont),
                                                [](void *data) { delete static_cast<QRawFont *>(data); });
    std::unique_ptr<hb_font_t, FontDeleter> font(hb_font_create(face));
    // The font holds its own reference to the face, so this drops only the creating one.
    hb_face_destroy(face);
    return font;
}

double measureEmBoxCentre(hb_font_t *font)
{
    hb_position_t centre = 0;
    hb_ot_layout_get_baseline_with_fallback(font, HB_OT_LAYOUT_BASELINE_TAG_IDEO_EMBOX_CENTRAL,
                                            HB_DIRECTION_LTR, HB_TAG('h', 'a', 'n', 'i'),
                                            HB_OT_TAG_DEFAULT_LANGUAGE, &centre);
    const unsigned int unitsPerEm = hb_face_get_upem(hb_font_get_face(font));
    // With no scale set, HarfBuzz positions are in font units: a centre of 380 at 1000 units per
    // em gives 0.38.
    return unitsPerEm == 0 ? 0.0 : static_cast<double>(centre) / unitsPerEm;
}

quint32 lookUpVerticalGlyph(hb_font_t *font, char32_t codePoint)
{
    hb_codepoint_t nominal = 0;
    if (!hb_font_get_nominal_glyph(font, codePoint, &nominal))
        return 0;
    hb_buffer_t *buffer = hb_buffer_create();
    const uint32_t text[1] = {codePoint};
    hb_buffer_add_utf32(buffer, text, 1, 0, 1);
    hb_buffer_guess_segment_properties(buffer);
    // Guessing supplies the script; the direction and language are set after it so that they win
    // over the guess.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    const hb_feature_t vertical{HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START,
                                HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, &vertical, 1);
    unsigned int count = 0;
    const hb_glyph_info_t *glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    // Only a single resulting glyph can replace the character's own; any other count is treated as
    // no vertical form.
    const quint32 shaped = count == 1 ? glyphs[0].codepoint : 0;
    hb_buffer_destroy(buffer);
    return shaped == nominal ? 0 : shaped;
}

// A redraw asks for the same few characters many times; the faces a session uses are few, so
// the cache is simply emptied when it grows past a handful of them. Callers hold the lock.
std::mutex cacheGuard;

// The returned reference is good only while the lock is held, since a later call may empty the
// map.
ShapingFace &shapingFaceFor(const QRawFont &rawFont)
{
    constexpr std::size_t kMaxFaces = 16;
    static std::map<QString, ShapingFace> faces;
    const QString key = rawFont.familyName() + QLatin1Char('\n') + rawFont.styleName();
    auto found = faces.find(key);
    if (found == faces.end()) {
        // Emptying comes before the insertion, so the new entry survives.
        if (faces.size() >= kMaxFaces)
            faces.clear();
        ShapingFace face{createShapingFont(rawFont), 0.0, {}};
        face.emBoxCentre = measureEmBoxCentre(face.font.get());
        found = faces.emplace(key, std::move(face)).first;
    }
    return found->second;
}

} // namespace

quint32 verticalFormGlyph(const QRawFont &font, char32_t codePoint)
{
    if (!font.isValid())
        return 0;
    const std::lock_guard<std::mutex> lock(cacheGuard);
    ShapingFace &face = shapingFaceFor(font);
    const auto cached = face.verticalGlyphs.constFind(codePoint);
    if (cached != face.verticalGlyphs.cend())
        return cached.value();
    const quint32 glyph = lookUpVerticalGlyph(face.font.get(), codePoint);
    // A 0 is stored too, so characters without a vertical form are also shaped only once.
    face.verticalGlyphs.insert(codePoint, glyph);
    return glyph;
}

double emBoxCentre(const QRawFont &font)
{
    if (!font.isValid())
        return 0.0;
    const std::lock_guard<std::mutex> lock(cacheGuard);
    return shapingFaceFor(font).emBoxCentre;
}

} // namespace glyfana
