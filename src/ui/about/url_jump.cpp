/*
 * Opens a target through the launcher and tells the user when that fails. JumpUrl judges the
 * number the launcher returns: above 32 is success, and anything else goes to jumpUrlMessage,
 * whose text is shown in a stop box over the parent. A result without a text brings up no box, so
 * the returned false is then the caller's only sign of the failure.
 */
#include "ui/about/url_jump.h"

#include "ui/platform/link_launcher.h"
#include "ui/platform/message_boxes.h"

#include <QCoreApplication>

namespace glyfana::UrlJumpModule {

std::optional<QString> jumpUrlMessage(int result)
{
    switch (result) {
    case 0:
    case 8:
        return QCoreApplication::translate("UrlJumpModule", "ﾒﾓﾘが足りません。");
    case 2:
        return QCoreApplication::translate("UrlJumpModule", "指定されたﾌｧｲﾙが見つかりません。");
    case 3:
        return QCoreApplication::translate("UrlJumpModule", "指定されたﾊﾟｽが見つかりません。");
    case 5:
        return QCoreApplication::translate("UrlJumpModule",
                                           "ｵﾍﾟﾚｰﾃｨﾝｸﾞｼｽﾃﾑは指定されたﾌｧｲﾙへのｱｸｾｽを拒否しました。");
    case 26:
        return QCoreApplication::translate("UrlJumpModule", "共有違反が発生しました。");
    case 27:
        return QCoreApplication::translate("UrlJumpModule", "ﾌｧｲﾙ名の関連付けが不十分または不正です。");
    case 28:
        return QCoreApplication::translate("UrlJumpModule", "DDE変換が要求時間切れで処理されませんでした。");
    case 29:
        return QCoreApplication::translate("UrlJumpModule", "DDE変換が失敗しました。");
    case 30:
        return QCoreApplication::translate("UrlJumpModule", "DDE変換が処理できませんでした。");
    case 31:
        return QCoreApplication::translate("UrlJumpModule",
                                           "指定されたﾌｧｲﾙの拡張子にはｱﾌﾟﾘｹｰｼｮﾝが関連付けられていません。");
    case 32:
        return QCoreApplication::translate("UrlJumpModule", "指定されたﾀﾞｲﾅﾐｯｸﾘﾝｸﾗｲﾌﾞﾗﾘが見つかりません。");
    default:
        return std::nullopt;
    }
}

bool JumpUrl(const QString &target, LinkLauncher &launcher, MessageBoxes &messages, QWidget *parent)
{
    const int result = launcher.open(target);
    // 32 itself is still a failure and has a message above, while 33 returns true at once. A
    // result of 11 has no message, so false comes back without a box.
    if (result > 32) {
        return true;
    }
    if (const std::optional<QString> message = jumpUrlMessage(result)) {
        messages.show(parent, *message, QCoreApplication::translate("UrlJumpModule", "ｴﾗｰ"),
                      MessageBoxes::Icon::Stop);
    }
    return false;
}

} // namespace glyfana::UrlJumpModule
