#pragma once

#include "ui/platform/dialogs.h"
#include "ui/platform/message_boxes.h"

namespace glyfana {

// The real dialogs: QFileDialog and QColorDialog. They fail only by cancel.
class QtDialogs : public Dialogs
{
public:
    DialogOutcome showOpen(QWidget *parent, const FileDialogRequest &request) override;
    DialogOutcome showSave(QWidget *parent, const FileDialogRequest &request) override;
    DialogOutcome showColour(QWidget *parent, const QColor &initial) override;
};

class QtMessageBoxes : public MessageBoxes
{
public:
    void show(QWidget *parent, const QString &text, const QString &title, Icon icon) override;
};

} // namespace glyfana
