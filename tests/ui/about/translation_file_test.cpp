/*
 * Reads the English Qt translation file as XML and holds each message in it to a few rules.
 * messagesOf flattens the file into one list, carrying the context name down to the messages below
 * it. The test then compares source and translation message by message. A file that can't be
 * opened gives an empty list, so the size check has to come before the loop.
 */
#include "support/interface_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <set>
#include <vector>

namespace glyfana::testing {
namespace {

struct Message
{
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

std::vector<Message> messagesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("name")) {
            // Stays in force for the messages that follow, until the next name element replaces
            // it.
            context = xml.readElementText();
        } else if (xml.name() == QStringLiteral("message")) {
            messages.push_back({context, {}, {}, false});
        } else if (xml.name() == QStringLiteral("source") && !messages.empty()) {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == QStringLiteral("translation") && !messages.empty()) {
            // The attributes have to be read first, because readElementText moves the reader on to
            // the end tag. Any type value counts as unfinished, not just that one word.
            messages.back().unfinished = !xml.attributes().value(QStringLiteral("type")).isEmpty();
            messages.back().translation = xml.readElementText();
        }
    }
    return messages;
}

std::multiset<QString> placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%[0-9]+"));
    // A multiset ignores order but counts repeats: "%1 of %2" matches "%2: %1", while "%1 %1" does
    // not match "%1".
    std::multiset<QString> found;
    for (const QRegularExpressionMatch &match : placeholder.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// Every text of the English translation is translated, into English, keeps the placeholders its
// source fills in, and has an access key wherever the Japanese caption has one.
TEST(EnglishTranslationFile, everyMessage_isTranslatedWithItsPlaceholdersAndAccessKey)
{
    const std::vector<Message> messages =
        messagesOf(QDir(QStringLiteral(GLYFANA_TRANSLATIONS)).filePath(QStringLiteral("glyfana_en.ts")));
    ASSERT_GE(messages.size(), 40u);
    for (const Message &message : messages) {
        const std::string where = (message.context + QStringLiteral(": ") + message.source).toStdString();
        EXPECT_FALSE(message.unfinished) << where;
        EXPECT_FALSE(message.translation.trimmed().isEmpty()) << where;
        EXPECT_FALSE(holdsJapanese(message.translation))
            << where << " -> " << message.translation.toStdString();
        EXPECT_EQ(placeholders(message.translation), placeholders(message.source)) << where;
        if (!accessKey(message.source).isNull()) {
            EXPECT_FALSE(accessKey(message.translation).isNull()) << where;
        }
    }
}

} // namespace
} // namespace glyfana::testing
