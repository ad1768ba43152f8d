#include "ui/common/shortcuts.h"

#include <QAction>
#include <QLineEdit>
#include <QShortcut>

namespace glyfana {

namespace {

QAction *command(const QObject &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

void give(const QObject &window, const char *name, QKeyCombination key,
          Qt::ShortcutContext context = Qt::WindowShortcut)
{
    if (QAction *action = command(window, name)) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(context);
    }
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

void addSettingsWindowShortcuts(QObject &settings, QLineEdit *text)
{
    give(settings, "MNU_F_O", Qt::CTRL | Qt::Key_O);
    give(settings, "MNU_F_S", Qt::CTRL | Qt::Key_S);
    // The exit command is in the settings window's menu only, yet people end the program from
    // whichever window they are in.
    give(settings, "MNU_F_X", Qt::CTRL | Qt::Key_Q, Qt::ApplicationShortcut);

    // Only in the text box: elsewhere Enter has its own meaning, and the box is where one types
    // the text to be made.
    QAction *create = command(settings, "MNU_R_M");
    if (!text || !create)
        return;
    auto *createKey = new QShortcut(text);
    createKey->setObjectName(QStringLiteral("Text1_CreateShortcut"));
    createKey->setKeys({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    createKey->setContext(Qt::WidgetShortcut);
    QObject::connect(createKey, &QShortcut::activated, create, &QAction::trigger);
    showKeyBeside(*create, createKey->key());
}

void addImageWindowShortcuts(QObject &window)
{
    give(window, "MNU_F_O", Qt::CTRL | Qt::Key_O);
    give(window, "MNU_F_S", Qt::CTRL | Qt::Key_S);
    // Where the platform's own close key of a child window is Ctrl+W already, that key closes
    // the image window; a second command on it would make it do nothing at all.
    const QKeySequence closeKey(Qt::CTRL | Qt::Key_W);
    if (!QKeySequence::keyBindings(QKeySequence::Close).contains(closeKey))
        give(window, "MNU_F_C", closeKey[0]);
    else if (QAction *close = command(window, "MNU_F_C"))
        showKeyBeside(*close, closeKey);
    give(window, "MNU_E_C", Qt::CTRL | Qt::Key_C);
}

} // namespace glyfana
