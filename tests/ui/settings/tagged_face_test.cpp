/*
 * Opens settings files whose font name ends in a bracketed tag and checks that the tag is ignored
 * when the family is listed, and that the selected face stays when it is not.
 */
#include "settings_file_fixture.h"

using namespace glyfana;
using namespace glyfana::testing;

TEST_F(SettingsFileTest, settingsFileNamingATaggedFamily_selectsTheFamily)
{
    // Adds the family to the list first, as an unlisted one would not be selected.
    settings->addFontNames({QStringLiteral("Nimbus Sans"), QStringLiteral("C059")});
    writeFile(pathIn(QStringLiteral("tagged.ini")), "[Font]\r\nFontName=Nimbus Sans [UKWN]\r\n");
    openThroughMenu(pathIn(QStringLiteral("tagged.ini")));
    EXPECT_EQ(settings->faceList()->currentText(), QStringLiteral("Nimbus Sans"));
}

TEST_F(SettingsFileTest, settingsFileNamingAFamilyNotListed_keepsTheFace)
{
    const QString before = settings->faceList()->currentText();
    writeFile(pathIn(QStringLiteral("absent.ini")), "[Font]\r\nFontName=Absent Face [UKWN]\r\n");
    openThroughMenu(pathIn(QStringLiteral("absent.ini")));
    EXPECT_EQ(settings->faceList()->currentText(), before);
}
