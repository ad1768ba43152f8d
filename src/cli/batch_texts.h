#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace glyfana {

// The texts of a batch file: UTF-8 (a byte-order mark allowed), lines ended by LF, CRLF or CR;
// lines that are blank after trimming are left out. Nothing, with the reason, when the file cannot
// be read or is not UTF-8.
struct BatchTexts
{
    QStringList texts;
    QString error;
};
BatchTexts readBatchTexts(const QString &path);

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

private:
    QString m_extension;
    QSet<QString> m_used;
};

} // namespace glyfana
