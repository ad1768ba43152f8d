/*
 * Checks a store that hands out text outlines by font and text. Two things are compared
 * throughout: the address of the result, which tells whether kept outlines were found or new ones
 * drawn, and its content, which must equal what textOutlines draws afresh. The store outlives a
 * single test, so texts come from ownText and the eviction test counts how many it has asked for.
 * The last test does the same work from several threads at once and then clears out what they
 * left.
 */
#include "core/render/kept_text_outlines.h"
#include "core/text/drawn_text.h"

#include "support/named_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

using namespace glyfana;

namespace {

using glyfana::testing::PrintTo;
using glyfana::testing::RowName;

// The order of the fills counts. Passing both end iterators to std::equal makes lists of different
// length unequal instead of reading past the shorter one.
bool sameOutlines(const TextOutlines &a, const TextOutlines &b)
{
    return a.pixels == b.pixels && std::equal(a.fills.begin(), a.fills.end(), b.fills.begin(), b.fills.end(),
                                              [](const FlatFill &x, const FlatFill &y) {
                                                  return x.rule == y.rule && x.pixels == y.pixels &&
                                                         x.edges == y.edges;
                                              });
}

// Text no other test of this program draws, so that what the store holds from them is no
// concern here.
QString ownText(const char16_t *text)
{
    // The mark goes at the end, so ownText(u"first") gives first⁂ and the first character stays
    // free for a test to replace.
    return QString::fromUtf16(text) + QStringLiteral("\u2042");
}

TextFont baseFont()
{
    return madeFont(QStringLiteral("IPAPGothic"), 15);
}

TEST(KeptTextOutlines, sameFontAndText_areDrawnOnceAndEqualFreshOutlines)
{
    const TextFont font = baseFont();
    const QString text = ownText(u"あA");
    const auto first = keptTextOutlines(font, text);
    // The font is made a second time, so a hit here shows that fonts are matched by what they hold
    // and not by which object is passed.
    const auto again = keptTextOutlines(madeFont(QStringLiteral("IPAPGothic"), 15), text);
    EXPECT_EQ(first.get(), again.get());
    // Two outlines without fills would compare equal, so the check after this one needs some to be
    // there.
    ASSERT_FALSE(first->fills.empty());
    EXPECT_TRUE(sameOutlines(*first, textOutlines(font, text)));
}

// One way to make a request differ from the base one. The change edits copies of the font and text
// in place, and a row leaves alone the argument it does not need.
struct KeyCase
{
    const char *name;
    std::function<void(TextFont &, QString &)> change;
};

class KeptTextOutlinesKey : public ::testing::TestWithParam<KeyCase>
{
};

// Whatever changes the drawing must find outlines of its own, never the ones kept for the font
// or text it differs from.
TEST_P(KeptTextOutlinesKey, anyChange_drawsItsOwnOutlines)
{
    const TextFont font = baseFont();
    const QString text = ownText(u"文字A");
    const auto kept = keptTextOutlines(font, text);
    TextFont changedFont = font;
    QString changedText = text;
    GetParam().change(changedFont, changedText);
    const auto changed = keptTextOutlines(changedFont, changedText);
    EXPECT_NE(changed.get(), kept.get());
    EXPECT_TRUE(sameOutlines(*changed, textOutlines(changedFont, changedText)));
    // The changed outlines must be kept beside the first ones: asking for the original again has
    // to find the same object, not one drawn anew.
    EXPECT_EQ(keptTextOutlines(font, text).get(), kept.get());
}

// Replaces the whole font with one made from an adjusted FontSpec, so anything set on the font
// before the call is lost.
void restyled(TextFont &font, const std::function<void(FontSpec &)> &adjust)
{
    font = madeFont(QStringLiteral("IPAPGothic"), 15, adjust);
}

// Most rows go through restyled and a new FontSpec. The fallbackFamily, letterSpacing,
// widthScaleOnly and angleOnly rows alter the finished font directly, so the store has to compare
// those fields too. The blank in trailingBlank adds no ink but still makes another text, and
// oneCharacter turns 文字A into 大字A at the same length.
INSTANTIATE_TEST_SUITE_P(
    Fields, KeptTextOutlinesKey,
    ::testing::Values(
        KeyCase{"bold", [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.Bold = true; }); }},
        KeyCase{"italic", [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.Italic = true; }); }},
        KeyCase{"underline",
                [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.Underline = true; }); }},
        KeyCase{"strikeOut",
                [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.StrikeOut = true; }); }},
        KeyCase{"vertical",
                [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.UpToDown = true; }); }},
        KeyCase{"angle", [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.Escape = 30; }); }},
        KeyCase{"width", [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.Aspect = 150; }); }},
        KeyCase{"size", [](TextFont &f, QString &) { restyled(f, [](FontSpec &s) { s.Size = 16; }); }},
        KeyCase{"face",
                [](TextFont &f, QString &) {
                    restyled(f, [](FontSpec &s) { s.FaceName = QStringLiteral("IPAPMincho"); });
                }},
        KeyCase{"fallbackFamily",
                [](TextFont &f, QString &) {
                    f.font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("IPAPGothic")});
                }},
        KeyCase{"letterSpacing",
                [](TextFont &f, QString &) { f.font.setLetterSpacing(QFont::AbsoluteSpacing, 3); }},
        KeyCase{"widthScaleOnly", [](TextFont &f, QString &) { f.widthScale *= 1.25; }},
        KeyCase{"angleOnly", [](TextFont &f, QString &) { f.angle += 0.5; }},
        KeyCase{"trailingBlank", [](TextFont &, QString &text) { text += QLatin1Char(' '); }},
        KeyCase{"oneCharacter", [](TextFont &, QString &text) { text[0] = QChar(u'大'); }}),
    RowName());

TEST(KeptTextOutlines, pastTheCount_theLeastRecentlyUsedAreLetGo)
{
    const TextFont font = baseFont();
    const auto first = keptTextOutlines(font, ownText(u"first"));
    // Both results are held to the end of the test. The address of the second therefore stays
    // taken, and outlines drawn anew cannot land on it and look like the kept ones.
    const auto second = keptTextOutlines(font, ownText(u"second"));
    // Thirty more, the first used again among them: the second is the oldest in use when the
    // thirty-third text comes.
    for (int i = 0; i < 30; ++i) {
        // With i from 0 to 29 this makes 2 + 30 = 32 different texts, the number the store is
        // expected to keep. The results are dropped, so only the store holds them.
        keptTextOutlines(font, ownText(u"other") + QString::number(i));
        if (i == 15) {
            EXPECT_EQ(keptTextOutlines(font, ownText(u"first")).get(), first.get());
        }
    }
    // This text is one too many. The first was used again after other number 15, which leaves the
    // second as the one unused for longest.
    keptTextOutlines(font, ownText(u"thirty-third"));
    EXPECT_EQ(keptTextOutlines(font, ownText(u"first")).get(), first.get());
    EXPECT_NE(keptTextOutlines(font, ownText(u"second")).get(), second.get());
}

// Fonts made and kept on threads that have ended are let go on another thread, and threads
// asking for the same outlines at once all get them whole.
TEST(KeptTextOutlines, threadsThatEnd_leaveFontsTheStoreCanLetGo)
{
    const QString text = ownText(u"線");
    std::vector<std::thread> threads;
    // Each thread writes its own element without a lock. That works with int elements; a
    // std::vector<bool> packs its flags into shared words, and the writes would race.
    std::vector<int> right(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The number t is captured by value because the loop goes on changing it. The text and
        // results are captured by reference, which holds because every thread is joined before
        // they go out of scope.
        threads.emplace_back([t, &text, &right] {
            bool all = true;
            // Many texts each, so that the threads keep and let go of outlines all the time.
            for (int i = 0; i < 200; ++i) {
                // Even threads use sizes 20 to 23 and odd ones 30 to 33, so four threads at a time
                // ask for the same outlines. Size and line number repeat together after 100
                // rounds, which makes 200 different requests over both groups, far more than the
                // store keeps.
                const float size = static_cast<float>(20 + i % 4 + t % 2 * 10);
                const TextFont font = madeFont(QStringLiteral("IPAPGothic"), size);
                const QString line = text + QString::number(i % 50);
                const auto kept = keptTextOutlines(font, line);
                all = all && !kept->fills.empty() && sameOutlines(*kept, textOutlines(font, line));
            }
            right[static_cast<std::size_t>(t)] = all ? 1 : 0;
        });
    }
    // The results may be read only after the joins, which also make the writes of the threads
    // visible here.
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(right[static_cast<std::size_t>(t)], 1) << "thread " << t;
    const TextFont font = baseFont();
    // Forty new texts are more than the 32 kept, so everything left by the ended threads is let go
    // on this thread.
    for (int i = 0; i < 40; ++i)
        keptTextOutlines(font, ownText(u"after") + QString::number(i));
    // The threads drew this very request: at i = 49 the line number is 49 and an even thread has
    // size 20 + 49 % 4 = 21. Its outlines have been let go since, so they must come out right when
    // drawn again.
    const QString line = text + QString::number(49);
    EXPECT_TRUE(sameOutlines(*keptTextOutlines(madeFont(QStringLiteral("IPAPGothic"), 21), line),
                             textOutlines(madeFont(QStringLiteral("IPAPGothic"), 21), line)));
}

} // namespace
