/*
 * Checks how the numeric result of opening a link becomes a return value and a message box. One
 * table fixes the Japanese text for a result, or that there is none; the other runs JumpUrl() with
 * a scripted launcher and recorded message boxes, so no browser starts and no box appears. Results
 * above 32 count as success. The second test takes its expected text from jumpUrlMessage(), whose
 * wording the first one has checked.
 */
#include "ui/about/url_jump.h"

#include "support/named_rows.h"
#include "ui/platform/scripted_platform.h"

#include <gtest/gtest.h>

namespace glyfana {
namespace {

using glyfana::testing::RowName;
using UrlJumpModule::JumpUrl;
using UrlJumpModule::jumpUrlMessage;

struct MessageCase
{
    const char *name;
    int result;
    const char16_t *message; // null: no message
};

class JumpUrlMessage : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(JumpUrlMessage, result_mapsToItsMessage)
{
    const MessageCase &row = GetParam();
    const std::optional<QString> message = jumpUrlMessage(row.result);
    if (row.message) {
        // Stops the test here if there is no message, since the next line dereferences the
        // optional.
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, QString::fromUtf16(row.message));
    } else {
        EXPECT_FALSE(message.has_value()) << message.value_or(QString()).toStdString();
    }
}

// Results 0 and 8 share one text. Silent rows sit between and around the listed ones, including -1
// and 33 just past the last message at 32, so a message that spreads to a neighbouring number is
// noticed.
INSTANTIATE_TEST_SUITE_P(
    Table, JumpUrlMessage,
    ::testing::Values(
        MessageCase{"outOfResources", 0, u"ﾒﾓﾘが足りません。"}, MessageCase{"one_silent", 1, nullptr},
        MessageCase{"fileNotFound", 2, u"指定されたﾌｧｲﾙが見つかりません。"},
        MessageCase{"pathNotFound", 3, u"指定されたﾊﾟｽが見つかりません。"},
        MessageCase{"four_silent", 4, nullptr},
        MessageCase{"accessDenied", 5, u"ｵﾍﾟﾚｰﾃｨﾝｸﾞｼｽﾃﾑは指定されたﾌｧｲﾙへのｱｸｾｽを拒否しました。"},
        MessageCase{"six_silent", 6, nullptr}, MessageCase{"seven_silent", 7, nullptr},
        MessageCase{"outOfMemory_sameAsZero", 8, u"ﾒﾓﾘが足りません。"},
        MessageCase{"nine_silent", 9, nullptr}, MessageCase{"twentyFive_silent", 25, nullptr},
        MessageCase{"shareViolation", 26, u"共有違反が発生しました。"},
        MessageCase{"associationIncomplete", 27, u"ﾌｧｲﾙ名の関連付けが不十分または不正です。"},
        MessageCase{"ddeTimeout", 28, u"DDE変換が要求時間切れで処理されませんでした。"},
        MessageCase{"ddeFail", 29, u"DDE変換が失敗しました。"},
        MessageCase{"ddeBusy", 30, u"DDE変換が処理できませんでした。"},
        MessageCase{"noAssociation", 31, u"指定されたﾌｧｲﾙの拡張子にはｱﾌﾟﾘｹｰｼｮﾝが関連付けられていません。"},
        MessageCase{"thirtyTwo_dllNotFound", 32, u"指定されたﾀﾞｲﾅﾐｯｸﾘﾝｸﾗｲﾌﾞﾗﾘが見つかりません。"},
        MessageCase{"thirtyThree_success", 33, nullptr}, MessageCase{"negative_silent", -1, nullptr}),
    RowName());

struct JumpCase
{
    const char *name;
    int result;
    bool succeeds;
    // Separate from succeeds because a failure can be silent: result 4 returns false and shows
    // nothing.
    bool showsMessage;
};

class JumpUrlOutcome : public ::testing::TestWithParam<JumpCase>
{
protected:
    // A new fixture is built for every row, so the recorded targets and messages start empty and
    // their counts belong to one call.
    ScriptedLinkLauncher launcher;
    RecordingMessageBoxes messages;
};

TEST_P(JumpUrlOutcome, launcherResult_givesReturnAndMessage)
{
    const JumpCase &row = GetParam();
    launcher.result = row.result;
    // The space must reach the launcher unchanged: JumpUrl() passes the target on as given and
    // leaves judging it to the launcher.
    const QString target = QStringLiteral("https://glyfana.example.org/a b");
    EXPECT_EQ(JumpUrl(target, launcher, messages), row.succeeds);
    ASSERT_EQ(launcher.targets.size(), 1u);
    EXPECT_EQ(launcher.targets[0], target);
    // Checked before messages()[0] is read, so a lacking message ends the test instead of reading
    // past the end.
    ASSERT_EQ(messages.messages().size(), row.showsMessage ? 1u : 0u);
    if (row.showsMessage) {
        const RecordingMessageBoxes::Message &shown = messages.messages()[0];
        EXPECT_EQ(shown.text, jumpUrlMessage(row.result).value());
        EXPECT_EQ(shown.title, QString::fromUtf16(u"ｴﾗｰ"));
        EXPECT_EQ(shown.icon, MessageBoxes::Icon::Stop);
    }
}

// The border lies between 32 and 33: 33 returns true without a message, 32 returns false and shows
// its text.
INSTANTIATE_TEST_SUITE_P(Outcomes, JumpUrlOutcome,
                         ::testing::Values(JumpCase{"success", 42, true, false},
                                           JumpCase{"justAboveLimit_success", 33, true, false},
                                           JumpCase{"limit_failsWithMessage", 32, false, true},
                                           JumpCase{"noAssociation_failsWithMessage", 31, false, true},
                                           JumpCase{"fileNotFound_failsWithMessage", 2, false, true},
                                           JumpCase{"zero_failsWithMessage", 0, false, true},
                                           JumpCase{"unlisted_failsSilently", 4, false, false}),
                         RowName());

} // namespace
} // namespace glyfana
