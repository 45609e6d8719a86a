#pragma once

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TabStrip;

// The editor's controls, each named as the program knows it.
struct EditorControls
{
    TabStrip *tabStrip = nullptr;        // TabStrip1, one tab per kind, with its page
    QPlainTextEdit *text = nullptr;      // Text1
    QWidget *colorPanel = nullptr;       // Picture2
    QComboBox *colors = nullptr;         // ImageCombo1
    QWidget *alarmRow = nullptr;         // Picture1, shown on the first tab only
    QComboBox *hour = nullptr;           // Combo2
    QComboBox *minute = nullptr;         // Combo3
    QPushButton *clearAlarm = nullptr;   // Command4 "解除"
    QPushButton *deleteButton = nullptr; // Command3
    QPushButton *save = nullptr;         // Command1
    QPushButton *cancel = nullptr;       // Command2
    QLabel *dateLabel = nullptr;         // Label4, hidden: holds the edited date
};

// Building the editor's controls at their places on the form, with their
// captions, items and tab order. Nothing here reacts to the user.
namespace EditorLayout {

// Sizes the form and puts every control on it.
EditorControls build(QWidget &form);

} // namespace EditorLayout
