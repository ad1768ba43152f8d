/*
 * Turns the bytes of a batch file or of standard input into a list of texts, and such texts into
 * file names that do not collide within a run. Reading goes from bytes through the size limit and
 * UTF-8 decoding to lines, each unescaped on its own; a failure at any of the first steps returns
 * no texts and a reason. For naming, next() cleans a text with safeFileStem and compares the
 * result with the names already handed out, so one BatchFileNames has to serve the whole run.
 */
#include "cli/batch_texts.h"

#include "cli/standard_input.h"
#include "core/picture/safe_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <unistd.h>

#include <algorithm>

namespace glyfana {

namespace {

bool isUnsafeInName(char32_t character)
{
    if (character == U'/' || character == U'\\')
        return true;
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Blank is what QChar::isSpace says, so the ideographic space and the no-break space go as well.
bool isDroppedAtTheEnd(QChar character)
{
    return character == QLatin1Char('.') || character.isSpace();
}

QString withoutTrailingDotsAndBlanks(QString name)
{
    qsizetype end = name.size();
    while (end > 0 && isDroppedAtTheEnd(name[end - 1]))
        --end;
    name.truncate(end);
    return name;
}

} // namespace

BatchTexts readBatchTexts(const QString &path)
{
    QByteArray bytes;
    if (path == QStringLiteral("-")) {
        StandardInputBytes read = readStandardInput(kMaxBatchBytes);
        if (!read.error.isEmpty())
            return {{}, read.error};
        bytes = std::move(read.bytes);
    } else {
        const OpenedForReading opened = openRegularFileForReading(path);
        switch (opened.refusal) {
        case ReadRefusal::None:
            break;
        case ReadRefusal::Missing:
            return {{}, QStringLiteral("no such file")};
        case ReadRefusal::Folder:
        case ReadRefusal::NotRegularFile:
            return {{}, QStringLiteral("not a regular file")};
        case ReadRefusal::Unopenable:
            return {{}, qt_error_string(opened.error)};
        }
        QFile file;
        // Once open succeeds the QFile owns the descriptor and closes it on each return below;
        // after a failed open it still has to be closed by hand.
        if (!file.open(opened.descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(opened.descriptor);
            return {{}, file.errorString()};
        }
        if (opened.size > kMaxBatchBytes)
            return {{}, QStringLiteral("larger than 16 MB")};
        // One byte more than the limit is asked for, so that a file that grew after its size was
        // taken is refused rather than cut short.
        bytes = file.read(kMaxBatchBytes + 1);
        if (file.error() != QFileDevice::NoError)
            return {{}, file.errorString()};
        if (bytes.size() > kMaxBatchBytes)
            return {{}, QStringLiteral("larger than 16 MB")};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The conversion happens in this assignment, so hasError() can only be asked afterwards.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return {{}, QStringLiteral("not UTF-8 text")};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\n|\\r"));
    BatchTexts read;
    for (const QString &line : text.split(lineBreak)) {
        // Blankness is judged after decoding: a line holding only the escape for a line break is
        // left out too. What is kept stays untrimmed.
        const QString decoded = decodeBatchLine(line);
        if (!decoded.trimmed().isEmpty())
            read.texts.append(decoded);
    }
    return read;
}

// Goes left to right and consumes both characters of an escape at once. Two backslashes followed
// by n therefore give one backslash and a plain n; replacing one escape after the other over the
// whole line would find a line break there. A backslash at the very end has no partner and is
// copied.
QString decodeBatchLine(const QString &line)
{
    QString text;
    text.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
            if (line[i + 1] == QLatin1Char('n')) {
                text += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (line[i + 1] == QLatin1Char('\\')) {
                text += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        text += line[i];
    }
    return text;
}

QString nameTextOf(const QString &text)
{
    QString name = text;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return name;
}

QString safeFileStem(const QString &text)
{
    QString name;
    // Walks code points, not QChars, so that a surrogate pair is judged and copied whole.
    for (const char32_t character : text.trimmed().toUcs4())
        name += isUnsafeInName(character) ? QStringLiteral("_") : QString::fromUcs4(&character, 1);

    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == QLatin1Char('.'))
        ++dots;
    if (dots > 0)
        name.replace(0, dots, QStringLiteral("_"));

    QString limited;
    qsizetype bytes = 0;
    for (const char32_t character : name.toUcs4()) {
        const QString one = QString::fromUcs4(&character, 1);
        bytes += one.toUtf8().size();
        // The character that would pass the limit is dropped whole: of three-byte characters 66
        // fit (198 bytes), as the 67th would make 201.
        if (bytes > kMaxStemBytes)
            break;
        limited += one;
    }
    // Comes after the cut, which may itself leave a dot or a blank at the end.
    limited = withoutTrailingDotsAndBlanks(limited);
    return limited.isEmpty() ? QString::fromUtf16(u"無題") : limited;
}

BatchFileNames::BatchFileNames(QString extension) : m_extension(std::move(extension)) {}

QString BatchFileNames::next(const QString &text)
{
    const QString stem = safeFileStem(text);
    const QString plain = (stem + m_extension).toCaseFolded();
    QString name = stem + m_extension;
    ++m_tried;
    if (m_used.contains(plain)) {
        int &number = m_nextNumber[plain];
        // A name's first repeat finds 0 here and starts at 2. The loop is still needed, since a
        // text may itself read "a (2)" and have taken that name. With the extension ".png", the
        // texts "A", "a", "a" give "A.png", "a (2).png", "a (3).png".
        number = std::max(number, 2);
        for (;; ++number) {
            name = stem + QStringLiteral(" (") + QString::number(number) + QStringLiteral(")") + m_extension;
            ++m_tried;
            if (!m_used.contains(name.toCaseFolded()))
                break;
        }
        ++number;
    }
    m_used.insert(name.toCaseFolded());
    return name;
}

} // namespace glyfana
