#pragma once

#include <QFrame>
#include <QImage>

#include <functional>
#include <utility>

namespace glyfana {

// A picture box that keeps the last picture drawn for it and shows it at every repaint, inside a
// sunken two-pixel border or none. Its owner may bring the held picture up to date before each
// repaint, so that a repaint never shows a picture drawn from settings that have changed since.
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
    // Replacing the picture shows it at the next repaint.
    QImage &picture() { return held; }

    // Runs before every repaint; it may replace the held picture through picture().
    void setBeforePaint(std::function<void()> refresh) { beforePaint = std::move(refresh); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage held;
    std::function<void()> beforePaint;
};

} // namespace glyfana
