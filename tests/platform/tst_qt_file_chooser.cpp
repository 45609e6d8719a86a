// The real file dialogs, open over a folder of their own: every text they
// show is Japanese, whatever the locale, and no text they ask the toolkit's
// translation for goes untranslated.
#include "platform/QtFileChooser.h"
#include "platform/Translations.h"
#include "support/TestWorld.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Installed below every other translation: what reaches it, none of them had.
class MissedTexts : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        const QString text = QString::fromUtf8(context) + u" | "_s + QString::fromUtf8(sourceText);
        // The key names no file dialog shows, and the layout direction,
        // which is no text.
        if (qstrcmp(context, "QShortcut") != 0 && qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") != 0) {
            QMutexLocker lock(&m_mutex);
            if (!m_missed.contains(text))
                m_missed << text +
                                (disambiguation ? u" ("_s + QString::fromUtf8(disambiguation) + u')' : u""_s);
        }
        return {};
    }
    QStringList missed() const
    {
        QMutexLocker lock(&m_mutex);
        return m_missed;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_missed.clear();
    }

private:
    mutable QMutex m_mutex;
    mutable QStringList m_missed;
};

// Every text a window shows: captions, tool tips, list and header entries.
QStringList textsOf(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        texts << w->toolTip();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->placeholderText();
        else if (auto *box = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        } else if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            const QAbstractItemModel *model = view->model();
            if (!model)
                continue;
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                texts << model->headerData(column, Qt::Horizontal).toString();
                for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
                    const QModelIndex index = model->index(row, column, view->rootIndex());
                    texts << index.data().toString() << index.data(Qt::ToolTipRole).toString();
                }
            }
        }
    }
    for (const QAction *action : window->findChildren<QAction *>())
        texts << action->text();
    texts.removeAll(QString());
    return texts;
}

// The words of a text in letters of the alphabet, written as words are
// (with a small letter): "Folder", "bytes", "Dec". Capitals alone name a
// format ("VCS/ICS") or a key, and a single letter is an access key.
QStringList wordsOf(QString text, const QStringList &names)
{
    for (const QString &name : names)
        text.remove(name);
    static const QRegularExpression word(u"[A-Za-z]*[a-z][A-Za-z]*"_s);
    QStringList words;
    for (auto match = word.globalMatch(text); match.hasNext();) {
        const QString found = match.next().captured();
        if (found.size() > 1)
            words << found;
    }
    return words;
}

} // namespace

class TestQtFileChooser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void everyTextIsJapanese_data();
    void everyTextIsJapanese();
    void replacingIsAskedInJapanese();

private:
    // Opens a dialog and hands it, its folder read, to inspect before
    // cancelling it.
    void openAndInspect(bool save, const std::function<void(QFileDialog &)> &inspect);
    QStringList englishIn(const QStringList &texts) const;

    MissedTexts *m_missed = nullptr;
    // The dialogs keep the folders they were in with the toolkit's
    // settings: a world of its own, so that only this test's folder shows.
    TestWorld m_world;
    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QtFileChooser m_files;
};

void TestQtFileChooser::initTestCase()
{
    m_missed = new MissedTexts;
    QCoreApplication::installTranslator(m_missed);
    QVERIFY2(installToolkitJapanese(*QCoreApplication::instance()),
             "the toolkit's Japanese translation (qt6-translations-l10n) is missing");

    // The dialogs start in the home folder: a folder, a calendar file and a
    // text file there.
    QVERIFY(m_home.isValid());
    m_savedHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toLocal8Bit());
    QVERIFY(QDir(m_home.path()).mkdir(u"資料"_s));
    for (const QString &name : {u"予定.ics"_s, u"メモ.txt"_s}) {
        QFile file(m_home.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
    }
}

void TestQtFileChooser::cleanupTestCase()
{
    qputenv("HOME", m_savedHome);
}

QStringList TestQtFileChooser::englishIn(const QStringList &texts) const
{
    // The folder's path and the program's own filter name are no words of
    // the dialog's.
    QStringList names = m_home.path().split(u'/', Qt::SkipEmptyParts);
    names.prepend(m_home.path());
    names << u"iCalendar (*.ics)"_s << u"*.ics"_s << u".ics"_s << u"iCalendar"_s;
    QStringList english;
    for (const QString &text : texts) {
        if (!wordsOf(text, names).isEmpty())
            english << text;
    }
    return english;
}

void TestQtFileChooser::openAndInspect(bool save, const std::function<void(QFileDialog &)> &inspect)
{
    bool inspected = false;
    QTimer::singleShot(0, this, [&] {
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
        auto *details = dialog->findChild<QAbstractItemView *>(u"treeView"_s);
        QVERIFY(details);
        // The folder is read on a thread of the dialog's: its entries come.
        QTRY_COMPARE(details->model()->rowCount(details->rootIndex()), 2);
        QTest::qWait(100); // the entries' sizes and types follow
        inspect(*dialog);
        inspected = true;
        dialog->reject();
    });
    const QString filter = u"iCalendar (*.ics)"_s;
    const QString chosen = save ? m_files.saveFile(nullptr, u"iCalendarへの書き出し"_s, u"予定.ics"_s, filter)
                                : m_files.openFile(nullptr, u"iCalendarの取り込み"_s, filter);
    QVERIFY(inspected);
    QVERIFY(chosen.isEmpty());
}

void TestQtFileChooser::everyTextIsJapanese_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void TestQtFileChooser::everyTextIsJapanese()
{
    QFETCH(bool, save);

    m_missed->clear();
    QStringList texts;
    openAndInspect(save, [&](QFileDialog &dialog) {
        // The details view, with its columns of size, type and date.
        if (auto *details = dialog.findChild<QAbstractButton *>(u"detailModeButton"_s))
            details->click();
        QTest::qWait(100);
        texts = textsOf(&dialog);

        // The wider Japanese texts are shown whole, within the view.
        auto *view = dialog.findChild<QAbstractItemView *>(u"treeView"_s);
        const QAbstractItemModel *model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex index = model->index(row, column, view->rootIndex());
                const QRect cell = view->visualRect(index);
                const QString text = index.data().toString();
                QVERIFY2(cell.width() > view->fontMetrics().horizontalAdvance(text) &&
                             cell.right() < view->viewport()->width(),
                         qPrintable(text));
            }
        }
    });
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.contains(u"フォルダ"_s), qPrintable(texts.join(u" / "_s)));
    const QStringList english = englishIn(texts);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u" / "_s)));
    QVERIFY2(m_missed->missed().isEmpty(), qPrintable(m_missed->missed().join(u" / "_s)));
}

void TestQtFileChooser::replacingIsAskedInJapanese()
{
    m_missed->clear();
    QStringList texts;
    bool asked = false;
    openAndInspect(true, [&](QFileDialog &dialog) {
        // The suggested name is a file already there: saving asks first.
        QTimer::singleShot(0, this, [&] {
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
            texts = textsOf(box);
            asked = true;
            box->button(QMessageBox::No)->click();
        });
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    QVERIFY(asked);
    QVERIFY2(texts.contains(u"はい(&Y)"_s), qPrintable(texts.join(u" / "_s)));
    const QStringList english = englishIn(texts);
    QVERIFY2(english.isEmpty(), qPrintable(english.join(u" / "_s)));
    QVERIFY2(m_missed->missed().isEmpty(), qPrintable(m_missed->missed().join(u" / "_s)));
}

QTEST_MAIN(TestQtFileChooser)
#include "tst_qt_file_chooser.moc"
