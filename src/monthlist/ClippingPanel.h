#pragma once

#include <QFrame>

// A bordered panel whose contents lie inside the border and are cut at it,
// as BackPic holds ListPic: children go on viewport(), whose top left is
// the panel's inner corner.
class ClippingPanel : public QFrame
{
    Q_OBJECT

public:
    explicit ClippingPanel(QWidget *parent = nullptr);

    QWidget *viewport() const { return m_viewport; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_viewport;
};
