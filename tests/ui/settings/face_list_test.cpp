/*
 * Checks how font faces with a maker's tag, such as "Nimbus Sans [UKWN]", are reduced to their
 * family name. A table tests the text rule by itself; the window tests then show the same rule at
 * work when names are added to the font list and when a settings file names a font.
 */
#include "settings_file_fixture.h"

#include "ui/settings/face_list.h"

using namespace glyfana;
using namespace glyfana::testing;

namespace {

QStringList listed(const QComboBox *faces)
{
    QStringList entries;
    for (int i = 0; i < faces->count(); ++i)
        entries << faces->itemText(i);
    return entries;
}

// The texts are UTF-16 literals, so that a Japanese face can stand in the table beside the Latin
// ones.
struct FamilyRow
{
    const char *name;
    const char16_t *face;
    const char16_t *family;
};

class FamilyName : public ::testing::TestWithParam<FamilyRow>
{
};

} // namespace

TEST_P(FamilyName, makerTag_isDroppedAndNothingElse)
{
    EXPECT_EQ(familyWithoutMaker(QString::fromUtf16(GetParam().face)), QString::fromUtf16(GetParam().family));
}

// The tag goes only if it ends the name and a blank and some text come before it. So "C059 [urw]"
// becomes "C059", while "Foo[a]", "Foo [a] Bar" and a lone "[urw]" stay whole.
INSTANTIATE_TEST_SUITE_P(Faces, FamilyName,
                         ::testing::Values(FamilyRow{"tagged", u"Nimbus Sans [UKWN]", u"Nimbus Sans"},
                                           FamilyRow{"lowerCaseTag", u"C059 [urw]", u"C059"},
                                           FamilyRow{"untagged", u"IPAPGothic", u"IPAPGothic"},
                                           FamilyRow{"bracketInside", u"Foo [a] Bar", u"Foo [a] Bar"},
                                           FamilyRow{"noBlankBeforeTag", u"Foo[a]", u"Foo[a]"},
                                           FamilyRow{"onlyATag", u"[urw]", u"[urw]"},
                                           FamilyRow{"japanese", u"IPA Pゴシック [IPA]", u"IPA Pゴシック"}),
                         [](const auto &info) { return std::string(info.param.name); });

// Of the six names added, two reduce to C059, three to Nimbus Sans, and the last is listed
// already, which leaves two new entries. They are looked for after the first `before` entries, so
// new families must be appended, and the selection must not move.
TEST_F(SettingsWindowTest, fontList_holdsEachFamilyOnceWithoutItsMakersTag)
{
    const int before = settings->Combo1()->count();
    const QString selected = settings->Combo1()->currentText();
    settings->addFontNames({QStringLiteral("C059 [UKWN]"), QStringLiteral("C059 [urw]"),
                            QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans [UKWN]"),
                            QStringLiteral("Nimbus Sans [urw]"), selected});
    EXPECT_EQ(listed(settings->Combo1()).mid(before),
              (QStringList{QStringLiteral("C059"), QStringLiteral("Nimbus Sans")}));
    EXPECT_EQ(listed(settings->Combo1()).count(selected), 1);
    EXPECT_EQ(settings->Combo1()->currentText(), selected);
}

// The list holds only "Nimbus Sans", yet the file spells the name with its tag. The selection
// succeeds only if the name read is reduced in the same way as the listed ones.
TEST_F(SettingsFileTest, settingsFileNamingATaggedFamily_selectsTheFamily)
{
    settings->addFontNames({QStringLiteral("Nimbus Sans [UKWN]"), QStringLiteral("Nimbus Sans [urw]")});
    writeFile(pathIn(QStringLiteral("tagged.ini")), "[Font]\r\nFontName=Nimbus Sans [UKWN]\r\n");
    openThroughMenu(pathIn(QStringLiteral("tagged.ini")));
    EXPECT_EQ(settings->Combo1()->currentText(), QStringLiteral("Nimbus Sans"));
}

// A name with no match in the list, even without its tag, must leave the current selection alone
// instead of clearing it.
TEST_F(SettingsFileTest, settingsFileNamingAFamilyNotListed_keepsTheFace)
{
    const QString before = settings->Combo1()->currentText();
    writeFile(pathIn(QStringLiteral("absent.ini")), "[Font]\r\nFontName=Absent Face [UKWN]\r\n");
    openThroughMenu(pathIn(QStringLiteral("absent.ini")));
    EXPECT_EQ(settings->Combo1()->currentText(), before);
}
