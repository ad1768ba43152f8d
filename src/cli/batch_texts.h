#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace glyfana {

// The texts of a batch file ("-": standard input): UTF-8 (a byte-order mark allowed), lines ended
// by LF, CRLF or CR, each decoded by decodeBatchLine; texts that are blank after trimming are left
// out. The file must be a regular file (or a link to one) of at most kMaxBatchBytes, and standard
// input is cut off there while it is read. Nothing, with the reason, when it cannot be read.
constexpr qsizetype kMaxBatchBytes = 16 * 1024 * 1024;
struct BatchTexts
{
    QStringList texts;
    QString error;
};
BatchTexts readBatchTexts(const QString &path);

// A batch line's text: a backslash and n is a line break, two backslashes are one; any other
// backslash stays as it is.
QString decodeBatchLine(const QString &line);

// The text a file name is made from: line breaks become blanks.
QString nameTextOf(const QString &text);

// A file name (without extension) made from a text that cannot leave the folder it is put in:
// blanks trimmed, "/", "\" and control characters turned to "_", a leading run of dots to one
// "_", trailing dots and blanks dropped, at most kMaxStemBytes bytes of UTF-8 cut between
// characters; "無題" when nothing is left.
constexpr qsizetype kMaxStemBytes = 200;
QString safeFileStem(const QString &text);

// Hands out the file names of one run, numbering repeats "NAME (2)", "NAME (3)", … so that no
// picture of the run replaces another. Names that differ only in case count as repeats, for
// folders on file systems that do not tell them apart.
class BatchFileNames
{
public:
    explicit BatchFileNames(QString extension);
    QString next(const QString &text);
    // How many names have been tried so far, taken or not.
    qsizetype namesTried() const { return m_tried; }

private:
    QString m_extension;
    QSet<QString> m_used;
    // For each name, the number its next repeat tries first: repeats cost one try each.
    QHash<QString, int> m_nextNumber;
    qsizetype m_tried = 0;
};

} // namespace glyfana
