#pragma once

#include <QGroupBox>

namespace glyfana {

// A group of controls drawn as a Windows frame: an etched border whose caption sits on the top
// line, so the controls inside keep the places they were laid out at.
class FrameBox : public QGroupBox
{
public:
    FrameBox(const QString &caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace glyfana
