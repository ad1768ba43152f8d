/*
 * Keeps a message as source text with nested argument messages and builds the string only in
 * text(), which recurses through the arguments. A null m_source marks a verbatim message, which is
 * returned without translation.
 */
#include "core/text/user_message.h"

#include <QCoreApplication>

#include <cstring>
#include <utility>

namespace glyfana {

UserMessage::UserMessage(const char *context, const char *source, std::vector<UserMessage> arguments)
    : m_context(context), m_source(source), m_arguments(std::move(arguments))
{
    Q_ASSERT(context && source);
    // text() fills at most three markers; its default case reads exactly three arguments.
    Q_ASSERT(m_arguments.size() <= 3);
}

UserMessage::UserMessage(QString verbatim) : m_verbatim(std::move(verbatim)) {}

bool UserMessage::isEmpty() const
{
    return m_source == nullptr && m_verbatim.isEmpty();
}

QString UserMessage::text() const
{
    if (m_source == nullptr)
        return m_verbatim;
    const QString sentence = QCoreApplication::translate(m_context, m_source);
    // All markers are filled at once, so that a file name holding "%1" is shown as it is.
    switch (m_arguments.size()) {
    case 0:
        return sentence;
    case 1:
        return sentence.arg(m_arguments[0].text());
    case 2:
        return sentence.arg(m_arguments[0].text(), m_arguments[1].text());
    default:
        return sentence.arg(m_arguments[0].text(), m_arguments[1].text(), m_arguments[2].text());
    }
}

bool operator==(const UserMessage &left, const UserMessage &right)
{
    // Compares contents, as equal literals may have different addresses. Two nulls match; a null
    // and a string do not, and strcmp never receives a null.
    const auto same = [](const char *a, const char *b) {
        return a == b || (a && b && std::strcmp(a, b) == 0);
    };
    return same(left.m_context, right.m_context) && same(left.m_source, right.m_source) &&
           left.m_verbatim == right.m_verbatim && left.m_arguments == right.m_arguments;
}

} // namespace glyfana
