#pragma once

#include <QWidget>

#include <array>

struct AppState;
class CalendarControl;
class DesktopWindowing;
class LinkOpener;
class MessageBox;
class QLabel;
class QPushButton;

// The about box: the program's name and icon, its version, a copyright line
// and two links, the home page and the e-mail address. Under the mouse a
// link turns blue and underlined and stays so until the mouse reaches the
// box's own background or the other link; a click hands it to the desktop.
//
// Not modal. Building the form is its load (AboutOpen, the calendar
// disabled); OK and the close box unload it, and unloaded() tells the owner
// to destroy it.
class AboutFrm : public QWidget
{
    Q_OBJECT

public:
    static const QString HomePage;
    static const QString MailAddress;
    static const QString Copyright;

    AboutFrm(AppState &state, CalendarControl &calendar, MessageBox &messages, LinkOpener &links,
             DesktopWindowing &desktop, QWidget *parent = nullptr);
    ~AboutFrm() override;

    // Hands an address to the desktop; tells the user when that fails.
    bool OpenLink(const QString &address);

    // The link shown as hovered: 0 the home page, 1 the e-mail address, -1 none.
    int hoveredLink() const { return m_hoveredLink; }

Q_SIGNALS:
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void load();
    void hover(int link);
    void setHoverLook(int link, bool on);
    void clickLink(int link);
    void unload();

    AppState &m_state;
    CalendarControl &m_calendar;
    MessageBox &m_messages;
    LinkOpener &m_links;
    int m_hoveredLink = -1;
    int m_pressedLink = -1;
    bool m_unloaded = false;

    QLabel *m_image = nullptr;
    std::array<QLabel *, 2> m_title{};   // Label1(0) and its shadow copy Label1(1)
    std::array<QLabel *, 2> m_version{}; // Label2(0) and Label2(1)
    QLabel *m_copyright = nullptr;
    std::array<QLabel *, 2> m_link{}; // Label4(0) home page, (1) e-mail
    QPushButton *m_ok = nullptr;
};
