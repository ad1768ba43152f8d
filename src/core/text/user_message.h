#pragma once

#include <QString>

#include <vector>

namespace glyfana {

// A sentence for the user, kept untranslated until it is shown: the text as the source writes it
// (marked with QT_TRANSLATE_NOOP so that lupdate collects it) with the context it is translated
// in, and the values of its %1, %2 … markers. Whoever shows it renders it in the language of the
// translator the program installed: the windows in the user's language, glyfana-render in
// English. A message may also hold a text shown as it stands, such as a file name or a reason in
// the system's own words.
class UserMessage
{
public:
    UserMessage() = default;
    UserMessage(const char *context, const char *source, std::vector<UserMessage> arguments = {});
    // A text shown as it stands.
    UserMessage(QString verbatim);

    bool isEmpty() const;
    // Null for a text shown as it stands.
    const char *context() const { return m_context; }
    const char *source() const { return m_source; }
    const std::vector<UserMessage> &arguments() const { return m_arguments; }

    // The sentence in the language of the installed translator, its arguments rendered the same way.
    QString text() const;

    friend bool operator==(const UserMessage &left, const UserMessage &right);

private:
    const char *m_context = nullptr;
    const char *m_source = nullptr;
    QString m_verbatim;
    std::vector<UserMessage> m_arguments;
};

} // namespace glyfana
