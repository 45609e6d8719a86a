/*
 * Fills a menu bar and a tool bar handed in by the caller and gives every entry an object name.
 * Nothing is connected to a slot here, so a name is what ties an entry to its command, and
 * changing one breaks whatever looks it up. Menus are built through three small helpers, in the
 * order in which the calls stand; the buttons come from a table of keys. The bars and menus own
 * what is added to them, and a second call on the same bar would add a second set.
 */
#include "monthlist/ListMenus.h"

#include "monthlist/ListPictures.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace ListMenus {

namespace {

QMenu *addMenu(QMenuBar *bar, const char *name, const QString &caption)
{
    QMenu *menu = bar->addMenu(caption);
    // The menu and the action that opens it are separate objects. The suffix keeps their names
    // apart, so a search for "MNU_F" meets the menu and "MNU_F_menu" its action.
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name) + u"_menu"_s);
    return menu;
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {})
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    // With the default argument this sets an empty sequence, which leaves the item without a
    // shortcut.
    item->setShortcut(shortcut);
    return item;
}

void addSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

} // namespace

void buildMenus(QMenuBar *bar)
{
    QMenu *file = addMenu(bar, "MNU_F", u"ファイル(&F)"_s);
    // iCalendar import and export come first, apart from the items below.
    addItem(file, "MNU_F_I", u"iCalendarの取り込み(&I)..."_s);
    addItem(file, "MNU_F_E", u"iCalendarへの書き出し(&E)..."_s);
    addSeparator(file, "MNU_F_SP2");
    addItem(file, "MNU_F_C", u"閉じる(&C)"_s);
    addSeparator(file, "MNU_F_SP");
    addItem(file, "MNU_F_X", u"Kumomadoの終了(&X)"_s);

    QMenu *edit = addMenu(bar, "MNU_E", u"編集(&E)"_s);
    addItem(edit, "MNU_E_M", u"予定作成(&M)"_s, QKeySequence(Qt::CTRL | Qt::Key_N));
    addSeparator(edit, "MNU_E_SP");
    addItem(edit, "MNU_E_D", u"削除(&D)"_s, QKeySequence(Qt::Key_Delete));

    QMenu *view = addMenu(bar, "MNU_V", u"表示(&V)"_s);
    addItem(view, "MNU_V_B", u"先月(&B)"_s);
    addItem(view, "MNU_V_N", u"次月(&N)"_s);
    addSeparator(view, "MNU_V_SP");
    addItem(view, "MNU_V_J", u"ジャンプ指定(&J)"_s);
    addSeparator(view, "MNU_V_SP2");
    addItem(view, "MNU_V_O", u"オプション設定(&O)"_s);

    QMenu *help = addMenu(bar, "MNU_H", u"ヘルプ(&H)"_s);
    addItem(help, "MNU_H_A", u"バージョン情報(&A)"_s);
}

void buildToolbar(QToolBar *bar)
{
    struct Button
    {
        const char *key;
        const char16_t *tip;
    };
    for (const Button &button : {Button{"make", u"予定作成"}, Button{"delete", u"削除"},
                                 Button{"back", u"前月"}, Button{"next", u"次月"}}) {
        // One key serves three times: it picks the picture, names the action and travels as its
        // data. It must therefore be spelt as ListPictures::toolButton() compares it, or the
        // button gets an empty icon.
        const QString key = QLatin1String(button.key);
        const QString tip = QString::fromUtf16(button.tip);
        QAction *action = bar->addAction(ListPictures::toolButton(key), tip);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(tip);
    }
}

} // namespace ListMenus
