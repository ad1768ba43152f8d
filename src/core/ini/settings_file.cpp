/*
 * Moves a design between memory and a settings file, driven throughout by the table from
 * designFields(). Opening goes through readSettingsValues, which only collects texts, and then
 * applySettings, which converts them and checks their ranges. Saving goes through settingsLines,
 * which makes one entry per field, and then writeSettingsFile, which decides which entries reach
 * the file. Texts, keys and entries are matched to fields by position, so they must all follow the
 * table's order. Effect fields are handed to the effect functions, the rest are handled here.
 */
#include "core/ini/settings_file.h"

#include "core/ini/settings_effects.h"
#include "core/ini/whole_number.h"
#include "core/render/presets.h"
#include "core/text/face_names.h"

#include <QDir>
#include <QtGlobal>

#include <algorithm>

namespace glyfana {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Numbers are written as plain decimal text, except the type, whose text keeps a place for the
// sign as a leading blank (" 1"); readers ignore blanks before a number, so both read back.
QString typeText(int type)
{
    return type < 0 ? QString::number(type) : QLatin1Char(' ') + QString::number(type);
}

// The section and key of every field, in the table's order; the profile file reads them by view.
const QList<std::pair<QString, QString>> &fieldKeys()
{
    // Built once and kept for the whole run, so views into these strings stay valid after the call
    // returns.
    static const QList<std::pair<QString, QString>> keys = [] {
        QList<std::pair<QString, QString>> all;
        for (const DesignField &field : designFields())
            all.append({fromView(field.section), fromView(field.key)});
        return all;
    }();
    return keys;
}

QString describe(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The text a field writes for the design as it stands.
QString fieldText(const DesignField &field, const Design &design, const QString &settingsPath)
{
    switch (field.value) {
    case FieldValue::Face:
        return design.FaceName;
    case FieldValue::WholeNumber:
        return QString::number(design.*field.number);
    case FieldValue::Check:
        return design.*field.check ? QStringLiteral("1") : QStringLiteral("0");
    case FieldValue::Type:
        return typeText(design.*field.number);
    case FieldValue::ColourNumber:
        return QString::number(
            static_cast<std::int32_t>(design.colours[static_cast<std::size_t>(field.slot)]));
    case FieldValue::ColourAngle:
    case FieldValue::RadiusColour:
    case FieldValue::Radius:
    case FieldValue::GroundPath:
    case FieldValue::GroundFitName:
        break;
    }
    // Only effect kinds leave the switch; the others have returned above.
    return effectText(field, design.effects, settingsPath);
}

// Whether a field the design leaves at its default changes how it draws: a number or a check
// away from its default, an effect that writes a text.
bool inUse(const DesignField &field, const Design &design, const QString &text)
{
    // A field with a number or check member is judged by the design's value, not by the text. The
    // text decides only for fields that have neither.
    if (field.number)
        return design.*field.number != defaultValue(field);
    if (field.check)
        return design.*field.check != (defaultValue(field) != 0);
    return !text.isEmpty();
}

// Takes one field's stored text into the design, under the field's range and absent rule.
void takeField(const DesignField &field, const std::optional<QString> &stored, Design &design,
               const QStringList &fontList)
{
    const QString text = stored.value_or(QString());
    // wholeNumber16 gives nothing for missing text, for text that is no number and for a number
    // too large for 16 bits alike, so under ReadsAsZero all three become 0. With a range of 0 to
    // 5, "40000" therefore selects type 0, while "9" reads as 9, fails the range check and keeps
    // the current type.
    const auto absentAsZero = [&](std::optional<std::int16_t> value) {
        return field.absent == AbsentRule::ReadsAsZero ? value.value_or(0) : value;
    };
    switch (field.value) {
    case FieldValue::Face:
        if (!text.isEmpty()) {
            // The design gets the name as the font list has it, which may differ from the stored
            // text. A font that is not listed leaves the face alone.
            if (const QString listed = resolveFaceName(text, fontList); !listed.isEmpty())
                design.FaceName = listed;
        }
        return;
    case FieldValue::WholeNumber:
        if (const std::optional<std::int32_t> value = wholeNumber32(text);
            value && field.range.contains(*value))
            design.*field.number = *value;
        return;
    case FieldValue::Check:
        if (const std::optional<std::int16_t> state = absentAsZero(wholeNumber16(text));
            state && field.range.contains(*state))
            design.*field.check = *state != 0;
        return;
    case FieldValue::Type:
        // The comparison with the current type matters: the same type again must not run the
        // preset over colours the design already has.
        if (const std::optional<std::int16_t> type = absentAsZero(wholeNumber16(text));
            type && field.range.contains(*type) && *type != design.*field.number) {
            design.*field.number = *type;
            // Colour fields have to follow the type in the table, or the preset would overwrite
            // the stored colours. A colour missing from the file then keeps its preset value.
            if (field.preset == PresetRule::AppliesPreset)
                design.colours = applyPreset(*type, design.colours);
        }
        return;
    case FieldValue::ColourNumber:
        if (const std::optional<std::int32_t> colour = wholeNumber32(text);
            colour && field.range.contains(*colour))
            design.colours[static_cast<std::size_t>(field.slot)] = static_cast<Colour>(*colour);
        return;
    // applySettings sends these to takeEffectText, so they do nothing here; they are listed to
    // keep the switch complete.
    case FieldValue::ColourAngle:
    case FieldValue::RadiusColour:
    case FieldValue::Radius:
    case FieldValue::GroundPath:
    case FieldValue::GroundFitName:
        return;
    }
}

} // namespace

UserMessage openSettingsTitle()
{
    return {"SettingsFile", QT_TRANSLATE_NOOP("SettingsFile", "設定を開く")};
}

UserMessage saveSettingsTitle()
{
    return {"SettingsFile", QT_TRANSLATE_NOOP("SettingsFile", "設定保存")};
}

SettingsRead readSettingsValues(const QString &path)
{
    SettingsRead result;
    const ProfileFile::Loaded loaded = ProfileFile::load(path);
    switch (loaded.state) {
    case ProfileFile::State::Missing:
        result.state = SettingsFileState::Missing;
        result.description = {"SettingsFile",
                              QT_TRANSLATE_NOOP("SettingsFile", "設定ファイル「%1」が見つかりません。"),
                              {describe(path)}};
        return result;
    case ProfileFile::State::Unreadable:
        result.state = SettingsFileState::Unreadable;
        result.description = {"SettingsFile",
                              QT_TRANSLATE_NOOP("SettingsFile", "設定ファイル「%1」を読み込めません。\n%2"),
                              {describe(path), loaded.error}};
        return result;
    case ProfileFile::State::Loaded:
        break;
    }
    QList<ProfileFile::KeyName> names;
    // The names are taken from the lasting list of fieldKeys(), and all keys are looked up in one
    // call, so the answers come back in table order.
    for (const auto &[section, key] : fieldKeys())
        names.append({section, key});
    const QList<std::optional<QString>> values = loaded.file.values(names);
    // Presence counts, not content: one known key is enough to accept the file, even if its value
    // turns out to be unusable.
    if (std::none_of(values.begin(), values.end(), [](const auto &value) { return value.has_value(); })) {
        result.state = SettingsFileState::NoSettings;
        result.description = {"SettingsFile",
                              QT_TRANSLATE_NOOP("SettingsFile", "「%1」は設定ファイルではありません。"),
                              {describe(path)}};
        return result;
    }
    result.state = SettingsFileState::Read;
    // The path travels with the texts because a relative ground picture is resolved only later, in
    // applySettings.
    result.values = {values, path};
    return result;
}

Design applySettings(const SettingsValues &values, Design design, const QStringList &fontList)
{
    // The file's effects replace the design's, field by field from none.
    LetteringEffects effects;
    const std::span<const DesignField> fields = designFields();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const DesignField &field = fields[index];
        // value() returns an empty optional past the end of the list, so a SettingsValues without
        // texts acts like a file with every key missing.
        const std::optional<QString> &stored = values.texts.value(static_cast<qsizetype>(index));
        if (isEffectField(field))
            takeEffectText(field, stored.value_or(QString()), effects, values.settingsPath);
        else
            takeField(field, stored, design, fontList);
    }
    // Assigned after the loop as a whole, so an effect the design had before is gone unless the
    // file names it.
    design.effects = effects;
    return design;
}

QList<SettingsEntry> settingsLines(const Design &design, const QString &settingsPath, const TypedTexts &typed)
{
    QList<SettingsEntry> entries;
    const std::span<const DesignField> fields = designFields();
    for (std::size_t index = 0; index < fields.size(); ++index) {
        const DesignField &field = fields[index];
        const auto &[section, key] = fieldKeys()[static_cast<qsizetype>(index)];
        // Looked up by key alone, without the section, so a typed text applies to every field with
        // that key.
        const auto typedText = typed.find(field.key);
        const QString text =
            typedText != typed.end() ? typedText->second : fieldText(field, design, settingsPath);
        // For numbers and checks inUse looks at the design, so a typed text does not by itself
        // cause a key to be added.
        const bool written = field.write == WriteRule::Always || inUse(field, design, text);
        entries.append({section, key, text, written});
    }
    return entries;
}

ProfileResult writeSettingsFile(const QString &path, const QList<SettingsEntry> &entries)
{
    ProfileFile::Loaded loaded = ProfileFile::load(path);
    // Stops before anything is set, as saving over an unreadable file would lose its other
    // contents. A missing file goes on and is created by the save.
    if (loaded.state == ProfileFile::State::Unreadable)
        return {false,
                {"SettingsFile",
                 QT_TRANSLATE_NOOP("SettingsFile", "「%1」を読み込めないため保存しません。\n%2"),
                 {describe(path), loaded.error}}};
    for (const SettingsEntry &entry : entries) {
        // A key already in the file is updated even when its field is back at the default. If
        // SoftShadow holds 4 and the shadow is now off, the empty text replaces the 4; skipping it
        // would bring the shadow back on the next opening.
        if (entry.writtenWhenAbsent || loaded.file.contains(entry.section, entry.key))
            loaded.file.setValue(entry.section, entry.key, entry.value);
    }
    // All changes so far are in memory; this single save puts them on disk together.
    return loaded.file.save(path);
}

} // namespace glyfana
