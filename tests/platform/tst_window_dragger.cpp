// Dragging a window by hand: the window keeps the pointer's offset from its
// corner, and a press that moved nothing is no drag.
#include "platform/WindowDragger.h"

#include <QTest>

class TestWindowDragger : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsThePointer_data();
    void followsThePointer();
    void pressWithoutMoveIsNoDrag();
    void aNewPressStartsAfresh();
};

void TestWindowDragger::followsThePointer_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("window");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<QPoint>("placed");

    QTest::newRow("right and down") << QPoint(110, 60) << QPoint(100, 50) << QPoint(140, 80)
                                    << QPoint(130, 70);
    QTest::newRow("left and up, past the screen edge")
        << QPoint(110, 60) << QPoint(100, 50) << QPoint(0, 5) << QPoint(-10, -5);
    QTest::newRow("back where it began")
        << QPoint(500, 400) << QPoint(450, 380) << QPoint(500, 400) << QPoint(450, 380);
}

void TestWindowDragger::followsThePointer()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, window);
    QFETCH(QPoint, pointer);
    QFETCH(QPoint, placed);

    WindowDragger dragger;
    QVERIFY(!dragger.isPressed());
    dragger.press(pressAt, window);
    QVERIFY(dragger.isPressed());
    QVERIFY(!dragger.isDragging());
    QCOMPARE(dragger.follow(pressAt + QPoint(3, 3)), window + QPoint(3, 3));
    QVERIFY(dragger.isDragging());
    QCOMPARE(dragger.follow(pointer), placed);
    QVERIFY(dragger.finish());
    QVERIFY(!dragger.isPressed());
    QVERIFY(!dragger.isDragging());
}

void TestWindowDragger::pressWithoutMoveIsNoDrag()
{
    WindowDragger dragger;
    dragger.press(QPoint(10, 10), QPoint(0, 0));
    QVERIFY(!dragger.finish());
    QVERIFY(!dragger.isPressed());
    // Finishing again, or without a press, is harmless.
    QVERIFY(!dragger.finish());
}

void TestWindowDragger::aNewPressStartsAfresh()
{
    WindowDragger dragger;
    dragger.press(QPoint(10, 10), QPoint(0, 0));
    dragger.follow(QPoint(50, 50));
    // A press while a drag runs (its release went elsewhere) starts over.
    dragger.press(QPoint(200, 200), QPoint(100, 100));
    QVERIFY(!dragger.isDragging());
    QCOMPARE(dragger.follow(QPoint(210, 190)), QPoint(110, 90));
}

QTEST_GUILESS_MAIN(TestWindowDragger)
#include "tst_window_dragger.moc"
