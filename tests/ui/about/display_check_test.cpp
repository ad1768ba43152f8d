/*
 * Checks when the program reports that it has no display to open its windows on. A table row pairs
 * environment variables and command-line arguments with the expected answer, and one parameterized
 * test passes both to missingDisplayReason(). The environment goes in as a lookup function, so a
 * row supplies its own variables instead of the process's. An empty reason means that the windows
 * can start.
 */
#include "support/named_rows.h"
#include "ui/app/display_check.h"

#include <gtest/gtest.h>

#include <QMap>

#include <string>

namespace glyfana {
namespace {

using glyfana::testing::RowName;

struct DisplayRow
{
    const char *name;
    QMap<QString, QString> environment;
    QStringList arguments;
    bool startsWindows;
};

class DisplayCheck : public ::testing::TestWithParam<DisplayRow>
{
};

TEST_P(DisplayCheck, environment_tellsWhetherTheWindowsCanStart)
{
    const DisplayRow &row = GetParam();
    // QMap::value() gives a null QString for a name the map lacks, so an unset variable and one
    // set to QString() look alike here; the first two rows expect false for both.
    const QString reason = missingDisplayReason(
        row.arguments, [&row](const char *name) { return row.environment.value(QString::fromLatin1(name)); });
    EXPECT_EQ(reason.isEmpty(), row.startsWindows) << reason.toStdString();
}

const QString display = QStringLiteral("DISPLAY");
const QString wayland = QStringLiteral("WAYLAND_DISPLAY");
const QString platform = QStringLiteral("QT_QPA_PLATFORM");

// The last two rows fix the precedence: with xcb in the variable, offscreen as the argument and no
// DISPLAY, a start is possible if the argument overrides the variable; swapping the two must fail.
// In the list wayland;xcb one usable entry is enough, as DISPLAY is set and WAYLAND_DISPLAY is
// not.
INSTANTIATE_TEST_SUITE_P(
    Environments, DisplayCheck,
    ::testing::Values(DisplayRow{"nothingSet", {}, {}, false},
                      DisplayRow{"emptyDisplay", {{display, QString()}}, {}, false},
                      DisplayRow{"x11", {{display, QStringLiteral(":0")}}, {}, true},
                      DisplayRow{"wayland", {{wayland, QStringLiteral("wayland-0")}}, {}, true},
                      DisplayRow{"offscreen", {{platform, QStringLiteral("offscreen")}}, {}, true},
                      DisplayRow{"x11ChosenWithOnlyWayland",
                                 {{platform, QStringLiteral("xcb")}, {wayland, QStringLiteral("wayland-0")}},
                                 {},
                                 false},
                      DisplayRow{"waylandWithOptions",
                                 {{platform, QStringLiteral("wayland-egl:nodecorations")},
                                  {wayland, QStringLiteral("w")}},
                                 {},
                                 true},
                      DisplayRow{"fallbackListReachesX11",
                                 {{platform, QStringLiteral("wayland;xcb")}, {display, QStringLiteral(":1")}},
                                 {},
                                 true},
                      DisplayRow{"platformArgumentWins",
                                 {{platform, QStringLiteral("xcb")}},
                                 {QStringLiteral("-platform"), QStringLiteral("offscreen")},
                                 true},
                      DisplayRow{"platformArgumentNeedsItsDisplay",
                                 {{platform, QStringLiteral("offscreen")}},
                                 {QStringLiteral("-platform"), QStringLiteral("xcb")},
                                 false}),
    RowName());

} // namespace
} // namespace glyfana
