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

// Every translatable text of the core: a context and one or more adjacent literals, either
// translated where it stands (QCoreApplication::translate) or marked for a message the caller
// renders (QT_TRANSLATE_NOOP). A marked text's message must name the context it is marked in, or
// it would be looked up where lupdate did not put it.
std::vector<CoreText> coreTexts()
{
    static const QString literals = QStringLiteral(R"re(((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    static const QRegularExpression translated(
        QStringLiteral(R"re(QCoreApplication::translate\(\s*"([^"]*)"\s*,\s*)re") + literals +
        QStringLiteral("[,)]"));
    static const QRegularExpression marked(
        QStringLiteral(R"re(("[^"]*")?\s*,?\s*QT_TRANSLATE_NOOP\(\s*"([^"]*)"\s*,\s*)re") + literals +
        QStringLiteral("\\)"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    const auto joined = [](const QString &pieces) {
        QString text;
        for (const QRegularExpressionMatch &piece : literal.globalMatch(pieces))
            text += unescaped(piece.captured(1));
        return text;
    };
    std::vector<CoreText> texts;
    QDirIterator files(QStringLiteral(GLYFANA_CORE_SOURCES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &found : translated.globalMatch(source))
            texts.push_back({file.fileName(), found.captured(1), joined(found.captured(2))});
        for (const QRegularExpressionMatch &found : marked.globalMatch(source)) {
            EXPECT_EQ(found.captured(1), QLatin1Char('"') + found.captured(2) + QLatin1Char('"'))
                << file.fileName().toStdString() << ": the message of " << found.captured(3).toStdString()
                << " names another context than the one it is marked in";
            texts.push_back({file.fileName(), found.captured(2), joined(found.captured(3))});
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
