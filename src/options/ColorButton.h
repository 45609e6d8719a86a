#pragma once

#include <QPushButton>

// A button that shows only a colour on its face: the stored colour value it
// holds (an RGB value or a system colour), which the options dialog reads
// back as it is.
class ColorButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ColorButton(QWidget *parent = nullptr);

    void setColorValue(qint32 value);
    qint32 colorValue() const { return m_value; }
    // The colour the face shows.
    QColor faceColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint32 m_value = 0;
};
