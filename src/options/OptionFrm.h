#pragma once

#include "app/CalendarAppearance.h"
#include "options/OptionControls.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <optional>

struct AppState;
class CalendarControl;
class ColorChooser;
class DesktopWindowing;
class MessageBox;
class MonthListControl;
struct PendingOptions;

// The options dialog "オプション設定": seven switches, the fonts of the two
// label groups, six text colours, the background and the frame, with a live
// sample of the calendar. "&OK" and "更新" apply the changes to the settings
// in memory and to the running calendar.
//
// Not modal. Building the form is its load, from the settings. "&OK" and
// "キャンセル" only hide it: it keeps its controls and its sample for the
// next opening. The close box unloads it: unloaded() tells the owner to
// destroy it, and the next opening loads it afresh.
class OptionFrm : public QWidget
{
    Q_OBJECT

public:
    // What the desktop tells the dialog, read once when it loads.
    struct Environment
    {
        QStringList fontFamilies;     // the screen's fonts, in the system's order
        bool screenCanBeRead = false; // the transparency switch exists only then
        QDate today;                  // the sample's title
        QString program;              // what the autostart entry starts: the running program
    };

    OptionFrm(AppState &state, CalendarControl &calendar, CalendarAppearance &appearance,
              ColorChooser &colors, DesktopWindowing &desktop, MessageBox &messages,
              const Environment &environment, QWidget *parent = nullptr);
    ~OptionFrm() override;

    const OptionControls &controls() const { return m_c; }
    bool sampleColorsChanged() const { return m_sampleColorsChanged; }

    // The sample's colour of a colour button (0 to 5) and its button face.
    void SetSampleColor(int index, qint32 color);
    // The sample's frame in Command4's colour when "表示" is selected.
    void DrawSampleFrame();

    // "&OK" and "更新": the settings and the calendar take the dialog's state.
    void apply();

    // Check7 shows whether the autostart entry is there now: the user may
    // have removed it, or another copy written it, while the form was away.
    void readAutostart();

    // The month list an apply refills while it is open (null: none).
    void setMonthList(MonthListControl *list) { m_monthList = list; }

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void wire();
    void load();
    void fillFontBoxes();
    void loadFontGroup(int group);
    // The selected group's sample font takes all four boxes' values.
    void showFontBoxesInSample();

    void selectTab(int tab);
    void onFontNameChosen();
    void onFontSizeChosen();
    void onFontItalicChosen();
    void onFontBoldChosen();
    void pickColor(int index);
    void onBackgroundChosen(bool on);
    void onBackgroundDesktop(bool on);
    void pickBackgroundColor();
    void onFrameShown(bool on);
    void onFrameHidden(bool on);
    void onFrameSwitch(bool checked);
    void pickFrameColor();
    void onIconSwitch(bool checked);
    void fontDefaults();
    void colorDefaults();
    void ok();
    void cancel();
    void hideAndRelease();

    // The chooser's colour, or nothing for a cancel or pure black.
    std::optional<qint32> chooseColor(qint32 current);
    void enableApply();
    bool fontBoxesActive() const;
    // The group whose font the boxes show: the TabStrip2 tab selected.
    CalendarAppearance::FontGroup selectedFontGroup() const;
    // The name as the font list shows it.
    QString listedName(const QString &stored) const;
    void selectFontName(const QString &stored);
    void selectFontSize(int size);
    PendingOptions pending() const;
    // Writes or removes the autostart entry as Check7 asks; a failure is
    // told and the switch shows how it stands.
    void applyAutostart();

    AppState &m_state;
    CalendarControl &m_calendar;
    CalendarAppearance &m_appearance;
    ColorChooser &m_colors;
    DesktopWindowing &m_desktop;
    MessageBox &m_messages;
    Environment m_environment;
    OptionControls m_c;
    bool m_loading = false;
    bool m_sampleColorsChanged = false;
    MonthListControl *m_monthList = nullptr;
};
