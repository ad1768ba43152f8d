#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace glyfana {

// A picture box with the sunken two-pixel border of a Windows control. It keeps no drawing of its
// own: every paint asks its source for the picture of the inner area afresh.
class PictureBox : public QWidget
{
public:
    static constexpr int kBorderPixels = 2;

    using Source = std::function<QImage()>;

    explicit PictureBox(Source source, QWidget *parent = nullptr);

    // The area inside the border, never negative.
    QSize innerSize() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Source source;
};

} // namespace glyfana
