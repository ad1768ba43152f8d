#include "core/text/face_names.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace glyfana {

namespace {

struct StandIn
{
    const char16_t *windowsFace;
    // In order of preference; nullptr fills the unused places, so readers have to skip it.
    std::array<const char16_t *, 3> installed;
};

const std::array<StandIn, 13> &standInTable()
{
    static const std::array<StandIn, 13> table{{
        {u"ＭＳ Ｐゴシック", {u"IPAPGothic", u"VL PGothic", u"Noto Sans CJK JP"}},
        {u"MS PGothic", {u"IPAPGothic", u"VL PGothic", u"Noto Sans CJK JP"}},
        {u"ＭＳ ゴシック", {u"IPAGothic", u"VL Gothic", u"Noto Sans Mono CJK JP"}},
        {u"MS Gothic", {u"IPAGothic", u"VL Gothic", u"Noto Sans Mono CJK JP"}},
        {u"ＭＳ Ｐ明朝", {u"IPAPMincho", u"Noto Serif CJK JP", nullptr}},
        {u"MS PMincho", {u"IPAPMincho", u"Noto Serif CJK JP", nullptr}},
        {u"ＭＳ 明朝", {u"IPAMincho", u"Noto Serif CJK JP", nullptr}},
        {u"MS Mincho", {u"IPAMincho", u"Noto Serif CJK JP", nullptr}},
        {u"MS UI Gothic", {u"IPAPGothic", u"Noto Sans CJK JP", nullptr}},
        {u"メイリオ", {u"IPAPGothic", u"Noto Sans CJK JP", nullptr}},
        {u"Meiryo", {u"IPAPGothic", u"Noto Sans CJK JP", nullptr}},
        {u"Times New Roman", {u"Liberation Serif", u"DejaVu Serif", nullptr}},
        {u"Arial", {u"Liberation Sans", u"DejaVu Sans", nullptr}},
    }};
    return table;
}

// A listed entry that equals the name, first exactly, then without regard to case.
std::optional<QString> listedEntry(const QString &name, const QStringList &fontList)
{
    if (fontList.contains(name))
        return name;
    // The list's own spelling is returned, not the caller's: "arial" gives "Arial" where that is
    // the entry.
    for (const QString &entry : fontList) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    // Each byte goes through quint8 first, since a signed char of 0x80 or more would extend its
    // sign and spoil the upper byte. Bytes 04 09 give 0x0409. The caller must make sure that at +
    // 1 lies inside the array.
    return static_cast<quint16>((static_cast<quint8>(bytes[at]) << 8) | static_cast<quint8>(bytes[at + 1]));
}

QStringList familiesWithoutTagsOrDuplicates(QHash<QString, QString> &aliases)
{
    QStringList names;
    // Cleared so that names of families no longer installed do not linger from an earlier reading.
    aliases.clear();
    for (const QString &family : QFontDatabase::families()) {
        QFont font;
        font.setFamilies({family});
        const QByteArray nameTable = QRawFont::fromFont(font).fontTable("name");
        QString name = englishFamilyName(nameTable);
        if (name.isEmpty())
            name = withoutFoundryTag(family);
        // Two families can come down to the same name; it is listed once.
        if (!names.contains(name))
            names << name;
        QStringList familyAliases = familyNames(nameTable);
        familyAliases << withoutFoundryTag(family);
        for (const QString &alias : familyAliases) {
            // The first family to claim an alias keeps it. Keys are case folded, as entryOfAlias
            // folds the name it looks up.
            if (!aliases.contains(alias.toCaseFolded()))
                aliases.insert(alias.toCaseFolded(), name);
        }
    }
    // The database sorts by the names of the user's language; these sort alike everywhere.
    std::sort(names.begin(), names.end(), [](const QString &left, const QString &right) {
        // Names that differ only in case compare as equal here, so the exact comparison settles
        // their order.
        const int folded = left.compare(right, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : left < right;
    });
    return names;
}

} // namespace

QString withoutFoundryTag(const QString &family)
{
    // Only a tag at the very end goes, with the spaces before it: "Gothic [abc]" becomes "Gothic".
    // A name that is nothing but a tag would end up empty and is returned unchanged.
    static const QRegularExpression tag(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    QString name = family;
    name.remove(tag);
    return name.isEmpty() ? family : name;
}

namespace {

constexpr quint16 kUnicodePlatform = 0;
constexpr quint16 kMacintoshPlatform = 1;
constexpr quint16 kWindowsPlatform = 3;
constexpr quint16 kFamilyId = 1;
constexpr quint16 kTypographicFamilyId = 16;

// One record of a font's 'name' table with the bytes of its string.
struct NameRecord
{
    quint16 platform = 0;
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 nameId = 0;
    QByteArray bytes;
};

// The records of the table whose strings lie inside it, in their order.
std::vector<NameRecord> nameRecords(const QByteArray &nameTable)
{
    std::vector<NameRecord> records;
    if (nameTable.size() < 6)
        return records;
    // A six-byte header holds the record count at byte 2 and the start of the string storage at
    // byte 4; records of twelve bytes follow, so the one with index 2 starts at byte 30.
    const int count = bigEndian16(nameTable, 2);
    const qsizetype strings = bigEndian16(nameTable, 4);
    for (int index = 0; index < count; ++index) {
        const qsizetype record = 6 + qsizetype{12} * index;
        // The count may promise more records than the table has bytes for, so reading stops at the
        // first that does not fit. A string that runs past the end costs only its own record.
        if (record + 12 > nameTable.size())
            break;
        const qsizetype length = bigEndian16(nameTable, record + 8);
        const qsizetype offset = strings + bigEndian16(nameTable, record + 10);
        if (offset + length > nameTable.size())
            continue;
        records.push_back({static_cast<quint16>(bigEndian16(nameTable, record)),
                           static_cast<quint16>(bigEndian16(nameTable, record + 2)),
                           static_cast<quint16>(bigEndian16(nameTable, record + 4)),
                           static_cast<quint16>(bigEndian16(nameTable, record + 6)),
                           nameTable.mid(offset, length)});
    }
    return records;
}

QString fromUtf16BigEndian(const QByteArray &bytes)
{
    QString name;
    // An odd last byte is dropped. Surrogates are appended one unit at a time and still form their
    // pair in the QString.
    for (qsizetype at = 0; at + 1 < bytes.size(); at += 2)
        name += QChar(bigEndian16(bytes, at));
    return name;
}

} // namespace

QString englishFamilyName(const QByteArray &nameTable)
{
    // Ranks: Windows US English, other Windows English, Macintosh English.
    int bestRank = 3;
    QString best;
    for (const NameRecord &record : nameRecords(nameTable)) {
        if (record.nameId != kFamilyId)
            continue;
        // Rank 3 means not usable. The low ten bits of a Windows language id name the language
        // without its region: 0x0809 & 0x3FF is 0x09, so British English gets rank 1.
        int rank = 3;
        if (record.platform == kWindowsPlatform && record.language == 0x0409)
            rank = 0;
        else if (record.platform == kWindowsPlatform && (record.language & 0x3FF) == 0x09)
            rank = 1;
        else if (record.platform == kMacintoshPlatform && record.language == 0)
            rank = 2;
        // Also turns away equal ranks, so the first record of the best rank wins.
        if (rank >= bestRank)
            continue;
        const QString name = record.platform == kWindowsPlatform ? fromUtf16BigEndian(record.bytes)
                                                                 : QString::fromLatin1(record.bytes);
        // An empty string must not claim its rank, or it would shut out a usable name of a lower
        // one.
        if (name.isEmpty())
            continue;
        best = name;
        bestRank = rank;
    }
    return best;
}

// Takes names in every language, under both ids, in the table's order and without repeats. Records
// in an encoding not handled here leave the name empty and are passed over.
QStringList familyNames(const QByteArray &nameTable)
{
    QStringList names;
    for (const NameRecord &record : nameRecords(nameTable)) {
        if (record.nameId != kFamilyId && record.nameId != kTypographicFamilyId)
            continue;
        QString name;
        if (record.platform == kWindowsPlatform || record.platform == kUnicodePlatform)
            name = fromUtf16BigEndian(record.bytes);
        else if (record.platform == kMacintoshPlatform && record.encoding == 0)
            name = QString::fromLatin1(record.bytes);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

namespace {

// The guard covers the other members. families is the database's answer at the last reading and
// decides whether names and aliases, which are always filled together, still hold.
struct FaceListCache
{
    std::mutex guard;
    QStringList families;
    QStringList names;
    // Every name a listed family goes by, in any language, case folded, to its entry.
    QHash<QString, QString> aliases;
};

FaceListCache &faceListCache()
{
    static FaceListCache cache;
    return cache;
}

} // namespace

QStringList installedFaceNames()
{
    // Reading every family's name table is worth keeping while the installed families stay the same.
    FaceListCache &cache = faceListCache();
    const QStringList current = QFontDatabase::families();
    const std::lock_guard<std::mutex> lock(cache.guard);
    // The test for empty names forces the first reading, and repeats it for as long as no family
    // has been found.
    if (current != cache.families || cache.names.isEmpty()) {
        cache.families = current;
        cache.names = familiesWithoutTagsOrDuplicates(cache.aliases);
    }
    return cache.names;
}

// Answers from the cache without asking the font database, so the list may be older than the
// installed fonts; only an empty cache leads to a full reading.
QStringList lastFaceNames()
{
    FaceListCache &cache = faceListCache();
    {
        // The block releases the lock before installedFaceNames is called, which takes the same
        // mutex; std::mutex is not recursive, so holding it there would deadlock.
        const std::lock_guard<std::mutex> lock(cache.guard);
        if (!cache.names.isEmpty())
            return cache.names;
    }
    return installedFaceNames();
}

namespace {

// The face list's entry for a family known by another of its names, or an empty string.
QString entryOfAlias(const QString &name)
{
    // Called only to have the aliases filled. It has to come before the lock below, because it
    // takes the same mutex itself.
    lastFaceNames();
    FaceListCache &cache = faceListCache();
    const std::lock_guard<std::mutex> lock(cache.guard);
    return cache.aliases.value(name.toCaseFolded());
}

} // namespace

QStringList screenFontFamilies()
{
    return installedFaceNames();
}

QStringList usualWindowsFaces()
{
    QStringList faces;
    for (const StandIn &entry : standInTable())
        faces << QString::fromUtf16(entry.windowsFace);
    return faces;
}

QStringList standInsFor(const QString &windowsFace)
{
    for (const StandIn &entry : standInTable()) {
        if (QString::fromUtf16(entry.windowsFace).compare(windowsFace, Qt::CaseInsensitive) != 0)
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
    if (const auto listed = listedEntry(face, fontList))
        return *listed;
    if (const QString family = withoutFoundryTag(face); family != face) {
        if (const auto listed = listedEntry(family, fontList))
            return *listed;
    }
    // The alias leads to an entry of the cached list, which need not be the list passed in, so it
    // is looked up there again.
    if (const QString entry = entryOfAlias(face); !entry.isEmpty()) {
        if (const auto listed = listedEntry(entry, fontList))
            return *listed;
    }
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
        // A face that is really installed gets no substitutes.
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
