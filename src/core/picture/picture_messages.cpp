/*
 * Pairs the reasons for refusing a picture with the translation context "PictureMessages";
 * QT_TRANSLATE_NOOP only marks the Japanese text for extraction and returns it unchanged, so
 * nothing is translated here and the context must match in both places.
 */
#include "core/picture/picture_limits.h"

#include <QtGlobal>

namespace glyfana {

UserMessage missingFileMessage()
{
    return {"PictureMessages", QT_TRANSLATE_NOOP("PictureMessages", "ファイルが見つかりません。")};
}

UserMessage unreadableFileMessage()
{
    return {"PictureMessages", QT_TRANSLATE_NOOP("PictureMessages", "ファイルを読み込めません。")};
}

UserMessage notAPictureMessage()
{
    return {"PictureMessages", QT_TRANSLATE_NOOP("PictureMessages", "画像ファイルとして読み込めません。")};
}

UserMessage notARegularFileMessage()
{
    return {"PictureMessages", QT_TRANSLATE_NOOP("PictureMessages", "ファイルではありません。")};
}

UserMessage pictureTooLargeMessage()
{
    return {"PictureMessages", QT_TRANSLATE_NOOP("PictureMessages", "画像が大きすぎます。")};
}

} // namespace glyfana
