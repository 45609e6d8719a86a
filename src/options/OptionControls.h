#pragma once

#include <QString>

#include <array>

class ColorButton;
class OptionSample;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabBar;
class QWidget;

// The "表示" panel holds one switch below the six the layout had room for:
// the panels and the tab strip's page are that one row (in units) taller,
// and the buttons and the form's bottom that much lower.
inline constexpr int SwitchRow = 360;

// The controls of the options dialog, made at their places on the form;
// what they do is the form's. Names are the controls' object names.
struct OptionControls
{
    QTabBar *tabStrip1 = nullptr;           // "表示", "フォント", "カラー"
    std::array<QWidget *, 3> panels{};      // Picture1(0) to (2)
    QGroupBox *sampleFrame = nullptr;       // Frame4 "サンプル"
    QWidget *desktopPic = nullptr;          // DesktopPic
    OptionSample *sample = nullptr;         // Picture2
    std::array<QPushButton *, 3> buttons{}; // Command1(0) "&OK", (1) "更新", (2) "キャンセル"

    // Panel "表示".
    std::array<QCheckBox *, 5> checks{}; // Check1 to Check5
    QCheckBox *holidays = nullptr;       // Check6 "祝日を表示", NationalHolidays
    QCheckBox *autostart = nullptr;      // Check7 "ログイン時に起動", Autostart

    // Panel "フォント".
    QTabBar *tabStrip2 = nullptr; // "年/月/曜日", "日"
    QWidget *picture3 = nullptr;
    QComboBox *fontName = nullptr;       // Combo1
    QComboBox *fontSize = nullptr;       // Combo2
    QComboBox *fontItalic = nullptr;     // Combo3
    QComboBox *fontBold = nullptr;       // Combo4
    QPushButton *fontDefaults = nullptr; // Command5 "標準設定"

    // Panel "カラー".
    QGroupBox *dateColors = nullptr;           // Frame2 "日付"
    std::array<ColorButton *, 6> colors{};     // Command3(0) to (5)
    QGroupBox *background = nullptr;           // Frame1 "背景"
    QRadioButton *backgroundChosen = nullptr;  // Option1 "指定"
    ColorButton *backgroundColor = nullptr;    // Command2
    QRadioButton *backgroundDesktop = nullptr; // Option2 "デスクトップカラー"
    QGroupBox *frame = nullptr;                // Frame3 "枠"
    QRadioButton *frameShown = nullptr;        // Option3 "表示"
    ColorButton *frameColor = nullptr;         // Command4
    QRadioButton *frameHidden = nullptr;       // Option4 "表示しない"
    QPushButton *colorDefaults = nullptr;      // Command6 "標準設定"

    // Makes every control on the form; the sample's title is given.
    static OptionControls build(QWidget *form, const QString &sampleTitle);
};
