#include "ui/common/shortcuts.h"

#include <QAction>
#include <QLineEdit>
#include <QShortcut>

namespace glyfana {

namespace {

void give(QAction *action, QKeyCombination key, Qt::ShortcutContext context = Qt::WindowShortcut)
{
    Q_ASSERT(action);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(context);
}

// A key that acts on the command from elsewhere (the text box, the child window's own frame) is
// shown beside the menu item all the same. The item holds it only while its own menu has the
// focus, so it takes the key from nowhere else.
void showKeyBeside(QAction &action, const QKeySequence &key)
{
    action.setShortcut(key);
    action.setShortcutContext(Qt::WidgetShortcut);
}

} // namespace

void addSettingsWindowShortcuts(const SettingsWindowCommands &commands, QLineEdit *text)
{
    give(commands.openSettings, Qt::CTRL | Qt::Key_O);
    give(commands.saveSettings, Qt::CTRL | Qt::Key_S);
    // The exit command is in the settings window's menu only, yet people end the program from
    // whichever window they are in.
    give(commands.exitProgram, Qt::CTRL | Qt::Key_Q, Qt::ApplicationShortcut);

    // Only in the text box: elsewhere Enter has its own meaning, and the box is where one types
    // the text to be made.
    Q_ASSERT(commands.create);
    if (!text)
        return;
    auto *createKey = new QShortcut(text);
    createKey->setObjectName(QStringLiteral("Text1_CreateShortcut"));
    createKey->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    createKey->setContext(Qt::WidgetShortcut);
    QObject::connect(createKey, &QShortcut::activated, commands.create, &QAction::trigger);
    showKeyBeside(*commands.create, createKey->key());
}

void addImageWindowShortcuts(const ImageWindowCommands &commands)
{
    give(commands.openPicture, Qt::CTRL | Qt::Key_O);
    give(commands.savePicture, Qt::CTRL | Qt::Key_S);
    // Where the platform's own close key of a child window is Ctrl+W already, that key closes
    // the image window; a second command on it would make it do nothing at all.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_W);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey))
        give(commands.closeWindow, closeKey[0]);
    else
        showKeyBeside(*commands.closeWindow, closeKey);
    give(commands.copyPicture, Qt::CTRL | Qt::Key_C);
}

} // namespace glyfana
