#pragma once

#include "support/XSession.h"

#include <QTest>

#include <type_traits>

// Waits on what a system test reads from the X server through a tool (a
// window's place, a property, a grab of the screen), judging the last value
// read. The toolkit's QTRY_ macros read the condition again after it has
// held, twice; a screen that changes (a desktop copy hides and shows the
// window) or a tool that answers late can then fail a wait whose condition
// was met, at once and without saying what was read.
//
// Fails the test with message unless expr holds within timeoutMs.
#define SCREEN_TRY_VERIFY2(expr, message, timeoutMs)                                                         \
    QVERIFY2(XSession::waitFor([&] { return bool(expr); }, (timeoutMs)), (message))

#define SCREEN_TRY_VERIFY(expr, timeoutMs) SCREEN_TRY_VERIFY2(expr, #expr, timeoutMs)

// Fails the test unless actual reads as expected within timeoutMs; the
// failure shows the value read last.
#define SCREEN_TRY_COMPARE(actual, expected, timeoutMs)                                                      \
    do {                                                                                                     \
        const auto screenTryExpected = (expected);                                                           \
        std::remove_cvref_t<decltype(actual)> screenTryLast{};                                               \
        XSession::waitFor([&] { return (screenTryLast = (actual)) == screenTryExpected; }, (timeoutMs));     \
        QCOMPARE(screenTryLast, screenTryExpected);                                                          \
    } while (false)
