#include "core/design/design_fields.h"
#include "core/design/drawn_design.h"
#include "core/render/presets.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace glyfana;

namespace {

std::string nameOf(const DesignField &field)
{
    return std::string(field.section) + "/" + std::string(field.key);
}

// The keys files have held so far, in the order a new file gets them; a field added later may go
// anywhere among them.
const std::vector<std::string> kKnownKeys{
    "Font/FontName",     "Font/FontSize",     "Font/FontAspect",    "Font/FontEscape",
    "Font/FontBold",     "Font/FontItalic",   "Font/FontUnderline", "Font/FontStrikeOut",
    "Font/FontUpToDown", "Width/Bordering",   "Width/Solid",        "Width/Rounded",
    "View/Type",         "Color/Color0",      "Color/Color1",       "Color/Color2",
    "Color/Color3",      "Color/Color4",      "Effects/Gradient2",  "Effects/Gradient3",
    "Effects/Gradient4", "Effects/Gradient5", "Effects/Glow",       "Effects/SoftShadow",
    "Effects/Ground",    "Effects/GroundFit"};
// The keys of the first files, which every save writes: all the known ones but round outlines
// and the effects, which came later.
bool inTheFirstFiles(const std::string &key)
{
    return key != "Width/Rounded" && !key.starts_with("Effects/") &&
           std::find(kKnownKeys.begin(), kKnownKeys.end(), key) != kKnownKeys.end();
}

TEST(DesignFields, knownKeysComeInTheOrderTheyAreWritten)
{
    std::vector<std::string> known;
    std::set<std::string> keys;
    for (const DesignField &field : designFields()) {
        EXPECT_TRUE(keys.insert(nameOf(field)).second) << nameOf(field);
        if (std::find(kKnownKeys.begin(), kKnownKeys.end(), nameOf(field)) != kKnownKeys.end())
            known.push_back(nameOf(field));
    }
    EXPECT_EQ(known, kKnownKeys);
}

TEST(DesignFields, eachFieldReachesItsOwnValueOfTheRecord)
{
    std::vector<int Design::*> numbers;
    std::vector<bool Design::*> checks;
    std::set<int> colourSlots;
    std::set<int> gradientSlots;
    for (const DesignField &field : designFields()) {
        SCOPED_TRACE(nameOf(field));
        const bool numeric = field.value == FieldValue::WholeNumber || field.value == FieldValue::Type;
        EXPECT_EQ(field.number != nullptr, numeric);
        EXPECT_EQ(field.check != nullptr, field.value == FieldValue::Check);
        if (field.number) {
            EXPECT_EQ(std::find(numbers.begin(), numbers.end(), field.number), numbers.end());
            numbers.push_back(field.number);
        }
        if (field.check) {
            EXPECT_EQ(std::find(checks.begin(), checks.end(), field.check), checks.end());
            checks.push_back(field.check);
        }
        if (field.value == FieldValue::ColourNumber) {
            EXPECT_TRUE(colourSlots.insert(field.slot).second);
        }
        if (field.value == FieldValue::ColourAngle) {
            EXPECT_TRUE(gradientSlots.insert(field.slot).second);
        }
    }
    EXPECT_GE(numbers.size(), 6u);
    EXPECT_GE(checks.size(), 6u);
    EXPECT_EQ(colourSlots, (std::set<int>{0, 1, 2, 3, 4}));
    // Colour ① is the ground and takes no gradient.
    EXPECT_EQ(gradientSlots, (std::set<int>{1, 2, 3, 4}));
}

TEST(DesignFields, everyDefaultLiesInItsRange)
{
    for (const DesignField &field : designFields()) {
        SCOPED_TRACE(nameOf(field));
        if (field.number || field.check) {
            EXPECT_TRUE(field.range.contains(defaultValue(field))) << defaultValue(field);
        }
        if (field.value != FieldValue::Face && field.value != FieldValue::GroundPath &&
            field.value != FieldValue::GroundFitName) {
            EXPECT_LT(field.range.low, field.range.high);
        }
    }
    const DesignField *size = designField("FontSize");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(defaultValue(*size), 50);
    EXPECT_EQ(designField("Unknown"), nullptr);
}

// A key the first files lack is written only when used, and reading a file without it must give
// the design such files always drew.
TEST(DesignFields, keysNewerThanTheFirstFiles_areWrittenOnlyWhenUsedAndReadAsOff)
{
    for (const DesignField &field : designFields()) {
        SCOPED_TRACE(nameOf(field));
        const bool newer = !inTheFirstFiles(nameOf(field));
        EXPECT_EQ(field.write == WriteRule::WhenUsed, newer);
        if (newer) {
            EXPECT_NE(field.absent, AbsentRule::Keeps);
        }
    }
}

TEST(DesignFields, optionsAreNamedOnceAndDescribed)
{
    QSet<QString> options;
    for (const DesignField &field : designFields()) {
        SCOPED_TRACE(nameOf(field));
        if (field.option.empty())
            continue;
        const QString option = QString::fromUtf8(field.option.data(), qsizetype(field.option.size()));
        EXPECT_TRUE(option.startsWith(QStringLiteral("--")));
        EXPECT_FALSE(options.contains(option));
        options << option;
        EXPECT_FALSE(field.summary.empty());
        // A switch takes no value; every other option names the one it takes.
        EXPECT_EQ(field.valueName.empty(), field.value == FieldValue::Check);
        // A help text with the range stands beside a range to show.
        if (field.help.find("%1") != std::string_view::npos) {
            EXPECT_LT(field.range.low, field.range.high);
        }
    }
    EXPECT_GE(options.size(), 22);
}

TEST(DesignFields, defaultDesign_takesTheDefaultFaceOrTheFirstInstalledAndTheTypesPreset)
{
    const Design listed = defaultDesign({QStringLiteral("Liberation Sans"), QStringLiteral("IPAPGothic")});
    EXPECT_EQ(listed.FaceName, QStringLiteral("IPAPGothic"));
    EXPECT_EQ(listed.colours, applyPreset(listed.Type, ColourSet{}));
    EXPECT_EQ(defaultDesign({QStringLiteral("Liberation Sans")}).FaceName, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(defaultDesign({}).FaceName, defaultFaceName());
}

TEST(DrawnDesign, everyValueOfTheRecordReachesTheImageAndThePreview)
{
    Design design = defaultDesign({QStringLiteral("IPAPGothic")});
    design.Size = 72;
    design.Aspect = 140;
    design.Escape = 30;
    design.Bold = design.Italic = design.Underline = design.StrikeOut = design.UpToDown = true;
    design.Bordering = 3;
    design.Solid = 9;
    design.Rounded = true;
    design.Type = 4;
    design.colours[2] = 0x123456;
    design.effects.softShadow = 7;

    const ImageDesign image = imageDesignOf(design, QStringLiteral("文字"));
    EXPECT_EQ(image.ImageText, QStringLiteral("文字"));
    EXPECT_EQ(image.ImageSpec.FaceName, design.FaceName);
    EXPECT_EQ(image.ImageSpec.Size, 72.0f);
    EXPECT_EQ(image.ImageSpec.Aspect, 140);
    EXPECT_EQ(image.ImageSpec.Escape, 30.0f);
    EXPECT_TRUE(image.ImageSpec.Bold && image.ImageSpec.Italic && image.ImageSpec.Underline &&
                image.ImageSpec.StrikeOut && image.ImageSpec.UpToDown);
    // The weight is left to Bold and the character set to the face.
    EXPECT_EQ(image.ImageSpec.Weight, 0);
    EXPECT_FALSE(image.ImageSpec.CharSet.has_value());
    EXPECT_EQ(image.Bordering, 3);
    EXPECT_EQ(image.Solid, 9);
    EXPECT_TRUE(image.Rounded);
    EXPECT_EQ(image.colours, design.colours);
    EXPECT_EQ(image.effects, design.effects);

    const PreviewInputs preview =
        previewInputsOf(design, QStringLiteral("7x"), QStringLiteral("150"), QStringLiteral("12.5"));
    EXPECT_EQ(preview.sizeText, QStringLiteral("7x"));
    EXPECT_EQ(preview.widthText, QStringLiteral("150"));
    EXPECT_EQ(preview.angleText, QStringLiteral("12.5"));
    EXPECT_EQ(preview.face, design.FaceName);
    EXPECT_TRUE(preview.bold && preview.italic && preview.underline && preview.strikeOut && preview.vertical);
    EXPECT_EQ(preview.decorationType, 4);
    EXPECT_EQ(preview.bordering, 3);
    EXPECT_EQ(preview.solid, 9);
    EXPECT_TRUE(preview.rounded);
    EXPECT_EQ(preview.colours, design.colours);
    EXPECT_EQ(preview.effects, design.effects);
}

} // namespace
