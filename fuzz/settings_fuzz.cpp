// Arbitrary bytes as a settings file: parsing, the whole-number conversions, loading a design
// and writing keys must never crash, and must keep the promises the program relies on.
#include "core/design/design_fields.h"
#include "core/ini/profile_file.h"
#include "core/ini/settings_file.h"
#include "core/ini/whole_number.h"
#include "core/text/rounding.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
#include <cstdlib>

using namespace glyfana;

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

// A plain decimal of at most 15 digits converts exactly through a double, which makes it a
// second opinion on the exact conversion.
void checkConversion(const QString &text)
{
    const std::optional<std::int32_t> wide = wholeNumber32(text);
    const std::optional<std::int16_t> narrow = wholeNumber16(text);
    check(!narrow || (wide && *wide == *narrow));

    // "\z" rather than "$", which also matches before a final line end; "\x0B" rather than "\v",
    // which in a pattern means every vertical blank, line ends among them.
    static const QRegularExpression plain(
        QStringLiteral("\\A[ \\t\\x0B\\f]*[+-]?([0-9]*)\\.?([0-9]*)[ \\t\\x0B\\f]*\\z"));
    const QRegularExpressionMatch match = plain.match(text);
    const qsizetype digits = match.hasMatch() ? match.capturedLength(1) + match.capturedLength(2) : 0;
    if (digits == 0 || digits > 15) {
        if (!match.hasMatch())
            check(!wide);
        return;
    }
    QString number = text;
    static const QRegularExpression blank(QStringLiteral("[ \\t\\x0B\\f]"));
    number.remove(blank);
    bool ok = false;
    const double value = number.toDouble(&ok);
    check(ok);
    const double rounded = roundHalfEven(value);
    const bool fits = rounded >= -2147483648.0 && rounded <= 2147483647.0;
    check(fits == wide.has_value());
    if (wide)
        check(static_cast<double>(*wide) == rounded);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A face name is also looked up among the installed families' names in every language, which
    // the font database answers for an application only.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ProfileFile file = ProfileFile::fromBytes(bytes);
    // Reading a file changes none of its bytes.
    check(file.bytes() == bytes);

    // Every key of the design, in the order of its fields.
    static const QList<std::pair<QString, QString>> keys = [] {
        QList<std::pair<QString, QString>> all;
        for (const DesignField &field : designFields())
            all.append({QString::fromLatin1(field.section.data(), qsizetype(field.section.size())),
                        QString::fromLatin1(field.key.data(), qsizetype(field.key.size()))});
        return all;
    }();
    QList<ProfileFile::KeyName> names;
    for (const auto &[section, key] : keys)
        names.append({section, key});

    const QStringList fontList{QStringLiteral("IPAPGothic"), QStringLiteral("DejaVu Sans")};
    const QString settingsPath = QStringLiteral("/settings/design.ini");
    const Design design =
        applySettings({file.values(names), settingsPath}, defaultDesign(fontList), fontList);
    // Every number and check of the design lies in its field's range.
    for (const DesignField &field : designFields()) {
        if (field.number)
            check(field.range.contains(design.*field.number));
        if (field.check)
            check(field.range.contains(design.*field.check ? 1 : 0));
    }

    // The effects a file names are in their ranges and write back as the same effects.
    const LetteringEffects &effects = design.effects;
    check(effects.softShadow >= 0 && effects.softShadow <= kBlurRadiusLimit);
    check(!effects.glow || (effects.glow->radius >= 0 && effects.glow->radius <= kBlurRadiusLimit));
    check(!effects.gradients[0]);
    ProfileFile rewritten;
    for (const SettingsEntry &entry : settingsLines(design, settingsPath)) {
        if (entry.section == QLatin1String("Effects") && entry.writtenWhenAbsent)
            check(rewritten.setValue(entry.section, entry.key, entry.value).ok);
    }
    const LetteringEffects effectsRead =
        applySettings({rewritten.values(names), settingsPath}, defaultDesign(fontList), fontList).effects;
    check(effectsRead.gradients == effects.gradients && effectsRead.glow == effects.glow &&
          effectsRead.softShadow == effects.softShadow &&
          effectsRead.ground.has_value() == effects.ground.has_value());

    // The one-pass search of many keys finds what the search of one key finds.
    const QList<std::optional<QString>> values = file.values(names);
    for (qsizetype i = 0; i < names.size(); ++i) {
        check(values[i].has_value() == file.contains(names[i].section, names[i].key));
        check(values[i].value_or(QString()) == file.value(names[i].section, names[i].key));
    }

    for (const ProfileFile::KeyName &key : names) {
        const QString value = file.value(key.section, key.key);
        check(value.size() <= ProfileFile::kMaximumValueBytes);
        checkConversion(value);
    }
    checkConversion(QString::fromUtf8(bytes.left(40)));

    // A key written into the file reads back as written, whatever the file held around it, and
    // every other key keeps its value.
    const QString written[] = {QStringLiteral(" 42 "), QString::fromUtf16(u"ＭＳ Ｐゴシック"),
                               QString::fromUtf16(u"나눔고딕")};
    for (const QString &value : written) {
        for (const ProfileFile::KeyName &key : {names[1], names[11], names[12]}) {
            ProfileFile edited = file;
            check(edited.setValue(key.section, key.key, value).ok);
            check(edited.value(key.section, key.key) == value.trimmed());
            const ProfileFile reread = ProfileFile::fromBytes(edited.bytes());
            if (reread.encoding() != edited.encoding())
                continue;
            check(reread.value(key.section, key.key) == value.trimmed());
            // Values are cut by bytes, which a change of encoding moves.
            if (edited.encoding() != file.encoding())
                continue;
            for (const ProfileFile::KeyName &other : names) {
                if (other.key != key.key)
                    check(reread.value(other.section, other.key) == file.value(other.section, other.key));
            }
        }
    }
    return 0;
}
