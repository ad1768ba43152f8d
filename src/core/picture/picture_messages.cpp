#include "core/picture/picture_limits.h"

namespace glyfana {

QString missingFileMessage()
{
    return QString::fromUtf16(u"ファイルが見つかりません。");
}

QString unreadableFileMessage()
{
    return QString::fromUtf16(u"ファイルを読み込めません。");
}

QString notAPictureMessage()
{
    return QString::fromUtf16(u"画像ファイルとして読み込めません。");
}

QString notARegularFileMessage()
{
    return QString::fromUtf16(u"ファイルではありません。");
}

QString pictureTooLargeMessage()
{
    return QString::fromUtf16(u"画像が大きすぎます。");
}

} // namespace glyfana
