#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <vector>

namespace {

// A sentence of the core's, as its source writes it.
struct CoreText
{
    QString where;
    QString context;
    QString text;
};

QString unescaped(const QString &literal)
{
    QString text;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        if (literal[i] != QLatin1Char('\\') || i + 1 == literal.size()) {
            text += literal[i];
            continue;
        }
        const QChar next = literal[++i];
        text += next == QLatin1Char('n') ? QChar(u'\n') : next;
    }
    return text;
}

// Every translatable text of the core: a context and one or more adjacent literals.
std::vector<CoreText> coreTexts()
{
    static const QRegularExpression call(QStringLiteral(
        R"re(QCoreApplication::translate\(\s*"([^"]*)"\s*,\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)])re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    std::vector<CoreText> texts;
    QDirIterator files(QStringLiteral(GLYFANA_CORE_SOURCES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &found : call.globalMatch(source)) {
            QString text;
            for (const QRegularExpressionMatch &piece : literal.globalMatch(found.captured(2)))
                text += unescaped(piece.captured(1));
            texts.push_back({file.fileName(), found.captured(1), text});
        }
    }
    return texts;
}

bool holdsJapanese(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar character) {
        const char16_t unit = character.unicode();
        return (unit >= 0x3000 && unit <= 0x30FF) || (unit >= 0x4E00 && unit <= 0x9FFF) ||
               (unit >= 0xFF00 && unit <= 0xFFEF);
    });
}

// glyfana-render shows the core's sentences through the English catalogue it carries: a text the
// catalogue lacks would reach its English lines in Japanese.
TEST(CoreMessages, everyTextOfTheCore_hasAnEnglishTranslation)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(GLYFANA_ENGLISH_CATALOGUE)));
    const std::vector<CoreText> texts = coreTexts();
    ASSERT_GE(texts.size(), 20u) << "the reading of the sources found too few texts";
    for (const CoreText &core : texts) {
        const QString translated =
            english.translate(core.context.toUtf8().constData(), core.text.toUtf8().constData());
        EXPECT_FALSE(translated.isEmpty()) << core.where.toStdString() << ": " << core.text.toStdString();
        EXPECT_FALSE(holdsJapanese(translated))
            << core.where.toStdString() << ": " << translated.toStdString();
        EXPECT_EQ(translated.count(QLatin1Char('%')), core.text.count(QLatin1Char('%')))
            << core.where.toStdString() << ": " << translated.toStdString();
    }
}

} // namespace
