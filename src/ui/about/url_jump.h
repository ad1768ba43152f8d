#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace glyfana {

class LinkLauncher;
class MessageBoxes;

namespace UrlJumpModule {

// The message for an opener's result: none for success (above 32) and for the failures that
// have no message of their own.
std::optional<QString> jumpUrlMessage(int result);

// Hands the target to the opener. A failure with a message is shown over parent with the stop
// icon before false is returned.
bool JumpUrl(const QString &target, LinkLauncher &launcher, MessageBoxes &messages,
             QWidget *parent = nullptr);

} // namespace UrlJumpModule
} // namespace glyfana
