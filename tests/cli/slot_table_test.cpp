#include "cli_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>

using namespace glyfana::testing;

namespace {

constexpr std::array<const char *, 5> kColours{"#FFFFFF", "#E00000", "#00A000", "#0000E0", "#000000"};
const QString kCircled = QString::fromUtf16(u"①②③④⑤");

// The slots a type's row of --help's colour table names, ① included.
int slotsNamedInHelp(int type)
{
    const QString help = QString::fromUtf8(runRenderer({QStringLiteral("--help")}).standardOutput);
    const QString table = help.section(QStringLiteral("Which colour paints what"), 1);
    for (const QString &line : table.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("  ") + QString::number(type) + QLatin1Char(' ')))
            continue;
        int count = 1;
        for (const QChar c : line)
            count += kCircled.contains(c) ? 1 : 0;
        return count;
    }
    return 0;
}

class SlotTable : public ::testing::TestWithParam<int>
{
};

TEST_P(SlotTable, namesExactlyTheSlotsTheTypeDrawsWith)
{
    const int type = GetParam();
    const int named = slotsNamedInHelp(type);
    ASSERT_GT(named, 1) << "no row for type " << type;

    QStringList arguments{QStringLiteral("--text"),   QStringLiteral("HO"),       QStringLiteral("--type"),
                          QString::number(type),      QStringLiteral("--size"),   QStringLiteral("60"),
                          QStringLiteral("--canvas"), QStringLiteral("fit"),      QStringLiteral("-o"),
                          QStringLiteral("-"),        QStringLiteral("--format"), QStringLiteral("bmp")};
    for (int slot = 0; slot < 5; ++slot)
        arguments << QStringLiteral("--color") + QString::number(slot + 1)
                  << QString::fromLatin1(kColours[slot]);
    const RunResult run = runRenderer(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    const QImage picture = QImage::fromData(run.standardOutput, "BMP").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());

    std::array<int, 5> pixels{};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            for (int slot = 0; slot < 5; ++slot)
                pixels[slot] +=
                    picture.pixel(x, y) == QColor::fromString(QLatin1String(kColours[slot])).rgb();
        }
    }
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(pixels[slot] > 0, slot < named) << "slot " << slot + 1 << " of type " << type;
}

INSTANTIATE_TEST_SUITE_P(Types, SlotTable, ::testing::Range(0, 6));

} // namespace
