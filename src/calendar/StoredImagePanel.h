#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// A panel that shows a stored image behind its child widgets. Drawing goes
// into the image and shows at once; repaints are served from it.
class StoredImagePanel : public QWidget
{
    Q_OBJECT

public:
    explicit StoredImagePanel(QWidget *parent = nullptr);

    // Clears the stored image to a plain colour.
    void clearTo(const QColor &color);
    // Replaces the stored image (a copy of the screen under the window).
    void setImage(const QPixmap &image);
    const QPixmap &image() const { return m_image; }
    // For drawing into the stored image; call update() afterwards.
    QPixmap &imageForDrawing();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPixmap m_image;
    QColor m_fill;
};
