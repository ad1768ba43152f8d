#include "drawn_text.h"
#include "support/named_rows.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

struct RowCase
{
    const char *name;
    const char16_t *line;
};

class RowDrawing : public ::testing::TestWithParam<RowCase>
{
};

// A row large enough to be drawn as outlines is laid out once and drawn from that layout; the
// glyphs must stand exactly where QPainter::drawText puts them for the same line, in the
// painter's direction, whatever scripts and blanks the line holds.
TEST_P(RowDrawing, rowDrawnFromItsLayout_matchesDrawTextOfTheLine)
{
    const TextFont font = madeFont(QStringLiteral("DejaVu Sans"), 60);
    const QString line = QString::fromUtf16(GetParam().line);
    const QSize canvas(1400, 200);
    const QPoint reference(700, 120);
    const QImage drawn = drawnText(font, line, canvas, reference);

    QImage expected(canvas, QImage::Format_Alpha8);
    expected.fill(0);
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font.font);
    painter.translate(reference);
    const qreal advance = QFontMetricsF(font.font, &expected).horizontalAdvance(line);
    painter.drawText(QPointF(-advance / 2.0, 0.0), line);
    painter.end();

    ASSERT_NE(drawn, QImage());
    EXPECT_TRUE(drawn == expected);
}

INSTANTIATE_TEST_SUITE_P(Lines, RowDrawing,
                         ::testing::Values(RowCase{"latin", u"Lettering fi AV"},
                                           RowCase{"kanaAndLatin", u"あいうABC"},
                                           RowCase{"blanksBothEnds", u"  two  words  "},
                                           RowCase{"rightToLeftAmongLatin", u"abc שלום, עולם! 123"},
                                           RowCase{"rightToLeftOnly", u"(שלום)"},
                                           RowCase{"rightToLeftFirst", u"שלום abc!"},
                                           RowCase{"arabicJoined", u"مرحبا بالعالم"}),
                         RowName());

} // namespace
