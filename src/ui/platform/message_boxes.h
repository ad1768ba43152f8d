#pragma once

#include <QString>

class QWidget;

namespace glyfana {

// A modal message box with an OK button.
class MessageBoxes
{
public:
    enum class Icon
    {
        Information,
        Exclamation,
        Stop,
    };
    virtual ~MessageBoxes() = default;
    virtual void show(QWidget *parent, const QString &text, const QString &title, Icon icon) = 0;
};

} // namespace glyfana
