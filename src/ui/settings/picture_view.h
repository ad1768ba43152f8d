#pragma once

#include <QFrame>
#include <QImage>

namespace glyfana {

// A picture box that keeps the last picture drawn for it and shows it at every repaint, inside a
// sunken two-pixel border or none.
class PictureView : public QFrame
{
public:
    enum class Border
    {
        None,
        Sunken,
    };

    explicit PictureView(Border border, QWidget *parent = nullptr);

    // The area inside the border, where pictures go.
    QSize innerSize() const;

    const QImage &picture() const { return held; }
    QImage &picture() { return held; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage held;
};

} // namespace glyfana
