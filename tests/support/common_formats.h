#pragma once

#include <QImageReader>
#include <QString>
#include <QStringList>

namespace glyfana::testing {

// The filter pairs the open dialogs add for the common formats Qt can read on this machine.
inline QStringList installedCommonFormatPairs()
{
    const struct
    {
        const char *reader;
        const char *pair;
    } formats[] = {{"png", "PNG(*.png)|*.png"},
                   {"jpeg", "JPEG(*.jpg;*.jpeg)|*.jpg;*.jpeg"},
                   {"gif", "GIF(*.gif)|*.gif"},
                   {"webp", "WebP(*.webp)|*.webp"},
                   {"tiff", "TIFF(*.tif;*.tiff)|*.tif;*.tiff"}};
    QStringList pairs;
    for (const auto &format : formats) {
        if (QImageReader::supportedImageFormats().contains(format.reader))
            pairs << QLatin1String(format.pair);
    }
    return pairs;
}

// A filter followed by those pairs.
inline QString withInstalledCommonFormats(const QString &filter)
{
    const QStringList pairs = installedCommonFormatPairs();
    return pairs.isEmpty() ? filter : filter + QLatin1Char('|') + pairs.join(QLatin1Char('|'));
}

} // namespace glyfana::testing
