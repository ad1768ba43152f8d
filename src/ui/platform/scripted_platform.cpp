/*
 * Stands in for the user in tests: dialogs take their outcomes from a queue, while message boxes
 * and links are only recorded. A call is recorded first, then whileShown runs, and only then is an
 * answer taken, so the callback can inspect the call or still queue its answer. The queue is
 * shared by the open, save and colour dialogs, so answers must be queued in the order the dialogs
 * will appear.
 */
#include "ui/platform/scripted_platform.h"

#include <QCoreApplication>
#include <QEvent>

namespace glyfana {

namespace {

// What a modal box's own event loop does with the user's actions meanwhile: carries them out, and
// deletes the windows that were closed. The action is a copy, so it may replace itself.
void runWhileShown(std::function<void()> action)
{
    if (!action)
        return;
    action();
    // Objects given to deleteLater wait for an event loop that a test may not be running, so their
    // deletion is forced here, before the caller of the dialog continues.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void ScriptedDialogs::answerOk(const QString &path)
{
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Ok;
    outcome.path = path;
    answers.push_back(outcome);
}

void ScriptedDialogs::answerColour(const QColor &colour)
{
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Ok;
    outcome.colour = colour;
    answers.push_back(outcome);
}

void ScriptedDialogs::answerCancel()
{
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Cancelled;
    outcome.errorNumber = DialogOutcome::kCancelError;
    answers.push_back(outcome);
}

void ScriptedDialogs::answerFailure(int errorNumber, const QString &description)
{
    DialogOutcome outcome;
    outcome.status = DialogOutcome::Status::Failed;
    outcome.errorNumber = errorNumber;
    outcome.description = description;
    answers.push_back(outcome);
}

DialogOutcome ScriptedDialogs::next(Shown shown)
{
    shownDialogs.push_back(std::move(shown));
    runWhileShown(whileShown);
    // An unplanned dialog gets the cancel error number, so a script that is too short does not
    // block the test.
    if (answers.empty()) {
        DialogOutcome cancelled;
        cancelled.errorNumber = DialogOutcome::kCancelError;
        return cancelled;
    }
    DialogOutcome outcome = answers.front();
    answers.pop_front();
    return outcome;
}

DialogOutcome ScriptedDialogs::showOpen(QWidget *, const FileDialogRequest &request)
{
    return next({Shown::Kind::Open, request, {}});
}

DialogOutcome ScriptedDialogs::showSave(QWidget *, const FileDialogRequest &request)
{
    return next({Shown::Kind::Save, request, {}});
}

DialogOutcome ScriptedDialogs::showColour(QWidget *, const QColor &initial)
{
    return next({Shown::Kind::ColourDialog, {}, initial});
}

void RecordingMessageBoxes::show(QWidget *, const QString &text, const QString &title, Icon icon)
{
    // Recorded before the callback, which can therefore already find this message in messages().
    shownMessages.push_back({text, title, icon});
    runWhileShown(whileShown);
}

int ScriptedLinkLauncher::open(const QString &target)
{
    targets.push_back(target);
    return result;
}

} // namespace glyfana
