#pragma once

#include "ui/platform/dialogs.h"
#include "ui/platform/link_launcher.h"
#include "ui/platform/message_boxes.h"

#include <deque>
#include <functional>
#include <vector>

namespace glyfana {

// Dialogs that answer from a script and remember what they were asked (for tests).
class ScriptedDialogs : public Dialogs
{
public:
    struct Shown
    {
        enum class Kind
        {
            Open,
            Save,
            ColourDialog,
        };
        Kind kind;
        FileDialogRequest request;
        QColor initialColour; // for the colour dialog
    };

    void answerOk(const QString &path);
    void answerColour(const QColor &colour);
    void answerCancel();
    void answerFailure(int errorNumber, const QString &description);

    DialogOutcome showOpen(QWidget *parent, const FileDialogRequest &request) override;
    DialogOutcome showSave(QWidget *parent, const FileDialogRequest &request) override;
    DialogOutcome showColour(QWidget *parent, const QColor &initial) override;

    const std::vector<Shown> &shown() const { return shownDialogs; }
    bool scriptEmpty() const { return answers.empty(); }

    // Runs while a dialog is up, as the user or a screen reader could act on other windows then;
    // the deletions a running dialog's event loop would carry out follow it.
    std::function<void()> whileShown;

private:
    DialogOutcome next(Shown shown);
    std::deque<DialogOutcome> answers;
    std::vector<Shown> shownDialogs;
};

// Message boxes that only record what they would have shown.
class RecordingMessageBoxes : public MessageBoxes
{
public:
    struct Message
    {
        QString text;
        QString title;
        Icon icon;
    };
    void show(QWidget *parent, const QString &text, const QString &title, Icon icon) override;
    const std::vector<Message> &messages() const { return shownMessages; }
    void clear() { shownMessages.clear(); }

    // Runs while a box is up, followed by the deletions its event loop would carry out.
    std::function<void()> whileShown;

private:
    std::vector<Message> shownMessages;
};

// A link launcher that returns a scripted result and records its targets.
class ScriptedLinkLauncher : public LinkLauncher
{
public:
    int open(const QString &target) override;
    int result = 42;
    std::vector<QString> targets;
};

} // namespace glyfana
