/*
 * Draws a sunken one-pixel frame and fits the inner widget to the space inside it, again after
 * every resize.
 */
#include "monthlist/ClippingPanel.h"

ClippingPanel::ClippingPanel(QWidget *parent) : QFrame(parent), m_viewport(new QWidget(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    m_viewport->setGeometry(contentsRect());
}

void ClippingPanel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    m_viewport->setGeometry(contentsRect());
}
