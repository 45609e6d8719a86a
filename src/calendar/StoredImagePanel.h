#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QWidget>

class QWindow;

// A panel that shows a stored image behind its child widgets. Drawing goes
// into the image and shows at once; repaints are served from it.
//
// The panel is held or live. Held, a repaint the window system asks for is
// served from the stored image alone. Live, such a repaint (the window was
// uncovered or shown again) is also announced through exposedWhileLive(), so
// that the owner can take a fresh copy of the desktop. Repaints the program
// causes itself (a label changed, the image was drawn on) are never
// announced: only the window system's exposures count.
class StoredImagePanel : public QWidget
{
    Q_OBJECT

public:
    explicit StoredImagePanel(QWidget *parent = nullptr);
    ~StoredImagePanel() override;

    // Clears the stored image to a plain colour.
    void clearTo(const QColor &color);
    // Clears the stored image to fully transparent pixels, through which a
    // compositing manager shows the desktop under a translucent window.
    void clearToTransparent();
    // Whether the stored image was last cleared to transparent (and not
    // since replaced or cleared to a colour).
    bool isSeeThrough() const { return m_seeThrough; }
    // Replaces the stored image (a copy of the screen under the window).
    void setImage(const QPixmap &image);
    const QPixmap &image() const { return m_image; }
    // For drawing into the stored image; call update() afterwards.
    QPixmap &imageForDrawing();

    // The mode as it was last switched: held (false) or live (true). A new
    // panel is held.
    void setLive(bool live);
    bool liveMode() const { return m_live; }
    // Live, and no drawing operation holds it just now.
    bool isLive() const { return m_live && m_holds == 0; }

    // Holds the panel, whatever its mode, until the matching release; holds
    // nest, so an operation that calls another stays held throughout.
    void hold() { ++m_holds; }
    void release()
    {
        if (m_holds > 0)
            --m_holds;
    }

    // A hold for the length of a scope.
    class HoldScope
    {
    public:
        explicit HoldScope(StoredImagePanel *panel);
        ~HoldScope();
        HoldScope(const HoldScope &) = delete;
        HoldScope &operator=(const HoldScope &) = delete;

    private:
        QPointer<StoredImagePanel> m_panel;
    };

Q_SIGNALS:
    // The window system asked for a repaint while the panel was live. Queued:
    // it arrives once per burst of exposures, after the paint, with the part
    // of the window they uncovered (in the window's coordinates; the whole
    // window where the window system does not tell).
    void exposedWhileLive(const QRegion &uncovered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void watchWindow();
    void announceExposure(const QRegion &uncovered);
    QColor fillColor() const;

    QPixmap m_image;
    QColor m_fill;
    bool m_live = false;
    bool m_seeThrough = false;
    int m_holds = 0;
    bool m_announcePending = false;
    QRegion m_uncovered;     // of the exposures not announced yet
    bool m_exposing = false; // a repaint of the window came, its exposure follows
    QPointer<QWindow> m_watched;
};
