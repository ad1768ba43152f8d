#include "ui/about/url_jump.h"

#include "ui/platform/link_launcher.h"
#include "ui/platform/message_boxes.h"

namespace glyfana::UrlJumpModule {

std::optional<QString> jumpUrlMessage(int result)
{
    switch (result) {
    case 0:
    case 8:
        return QString::fromUtf16(u"ﾒﾓﾘが足りません。");
    case 2:
        return QString::fromUtf16(u"指定されたﾌｧｲﾙが見つかりません。");
    case 3:
        return QString::fromUtf16(u"指定されたﾊﾟｽが見つかりません。");
    case 5:
        return QString::fromUtf16(u"ｵﾍﾟﾚｰﾃｨﾝｸﾞｼｽﾃﾑは指定されたﾌｧｲﾙへのｱｸｾｽを拒否しました。");
    case 26:
        return QString::fromUtf16(u"共有違反が発生しました。");
    case 27:
        return QString::fromUtf16(u"ﾌｧｲﾙ名の関連付けが不十分または不正です。");
    case 28:
        return QString::fromUtf16(u"DDE変換が要求時間切れで処理されませんでした。");
    case 29:
        return QString::fromUtf16(u"DDE変換が失敗しました。");
    case 30:
        return QString::fromUtf16(u"DDE変換が処理できませんでした。");
    case 31:
        return QString::fromUtf16(u"指定されたﾌｧｲﾙの拡張子にはｱﾌﾟﾘｹｰｼｮﾝが関連付けられていません。");
    case 32:
        return QString::fromUtf16(u"指定されたﾀﾞｲﾅﾐｯｸﾘﾝｸﾗｲﾌﾞﾗﾘが見つかりません。");
    default:
        return std::nullopt;
    }
}

bool JumpUrl(const QString &target, LinkLauncher &launcher, MessageBoxes &messages, QWidget *parent)
{
    const int result = launcher.open(target);
    if (result > 32) {
        return true;
    }
    if (const std::optional<QString> message = jumpUrlMessage(result)) {
        messages.show(parent, *message, QString::fromUtf16(u"ｴﾗｰ"), MessageBoxes::Icon::Stop);
    }
    return false;
}

} // namespace glyfana::UrlJumpModule
