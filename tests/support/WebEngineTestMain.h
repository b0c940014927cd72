#pragma once
// Qt Test main for programs that show web pages: run as root, the engine's sandbox cannot start,
// so these tests turn it off for themselves. The program never does.

#include <unistd.h>
#include <QApplication>
#include <QtTest>

namespace kdv::test {

inline void prepareWebEngine() {
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace kdv::test

#define KDV_WEBENGINE_TEST_MAIN(TestObject)   \
    int main(int argc, char** argv) {         \
        kdv::test::prepareWebEngine();        \
        QApplication app(argc, argv);         \
        TestObject tc;                        \
        QTEST_SET_MAIN_SOURCE_PATH            \
        return QTest::qExec(&tc, argc, argv); \
    }
