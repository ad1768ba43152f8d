/*
 * Supplies the sentences shown for refused picture files, looked up at each call in the
 * PictureMessages context, with the Japanese source text returned when no translation is
 * installed.
 */
#include "core/picture/picture_limits.h"

#include <QCoreApplication>

namespace glyfana {

QString missingFileMessage()
{
    return QCoreApplication::translate("PictureMessages", "ファイルが見つかりません。");
}

QString unreadableFileMessage()
{
    return QCoreApplication::translate("PictureMessages", "ファイルを読み込めません。");
}

QString notAPictureMessage()
{
    return QCoreApplication::translate("PictureMessages", "画像ファイルとして読み込めません。");
}

QString notARegularFileMessage()
{
    return QCoreApplication::translate("PictureMessages", "ファイルではありません。");
}

QString pictureTooLargeMessage()
{
    return QCoreApplication::translate("PictureMessages", "画像が大きすぎます。");
}

} // namespace glyfana
