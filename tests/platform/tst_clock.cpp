/*
 * Moves time by hand and checks what follows it: timers, the program's now() and the database's
 * GETDATE. While a ManualClock lives it stands in for the system clock, so no test waits for real
 * time to pass.
 */
#include <QtTest>

#include "platform/base/Clock.h"
#include "tst_db_support.h"

using kdv::base::ClockTimer;
using kdv::base::ManualClock;

// The program's clock: a manual clock's time, its timers fired by advancing it, and the embedded
// database's GETDATE with the server offset.
class TestClock : public QObject {
    Q_OBJECT
private slots:
    void timersFireAsTimePasses() {
        const QDateTime inicio(QDate(2024, 5, 10), QTime(8, 0));
        ManualClock clock(inicio);
        QStringList disparos;
        ClockTimer umaVez, repete, parado;
        umaVez.setSingleShot(true);
        umaVez.setInterval(1500);
        repete.setInterval(1000);
        parado.setInterval(500);
        for (auto [t, nome] : {std::pair{&umaVez, "umaVez"}, std::pair{&repete, "repete"},
                               std::pair{&parado, "parado"}})
            connect(t, &ClockTimer::timeout, this, [&disparos, &clock, nome = QString(nome)] {
                // The time is read as the timer fires, so the list proves that advance() stops at
                // each due moment instead of jumping to its end.
                disparos << nome + clock.now().toString(" ss.zzz");
            });
        umaVez.start();
        repete.start();
        parado.start();
        parado.stop();
        // One millisecond short of repete's first firing; parado, due at 500, would show here if
        // stop() had not held.
        clock.advance(999);
        QCOMPARE(disparos, QStringList());
        // 999 + 2001 = 3000 ms, so repete's third firing falls exactly on the end of the advance
        // and must still count.
        clock.advance(2001);
        QCOMPARE(disparos,
                 (QStringList{"repete 01.000", "umaVez 01.500", "repete 02.000", "repete 03.000"}));
        QCOMPARE(clock.now(), inicio.addSecs(3));
        QVERIFY(!umaVez.isActive());
        QVERIFY(repete.isActive());
        QCOMPARE(kdv::base::now(), inicio.addSecs(3));
    }

    void getdateReadsTheServerTime() {
        kdv::test::ScratchDatabase scratch;
        const QDateTime inicio(QDate(2024, 5, 10), QTime(8, 0));
        {
            ManualClock clock(inicio);
            // 180000 ms, so GETDATE gives 08:03 while the clock itself stays at 08:00.
            clock.setServerOffsetMs(3 * 60 * 1000);
            const QVariant v = scratch.db()
                                   .execute(QStringLiteral("SELECT GETDATE()"))
                                   .resultSets.first()
                                   .rows[0][0];
            QCOMPARE(v.toDateTime(), inicio.addSecs(180));
        }
        // the system clock is back once the manual one is gone
        const QVariant v =
            scratch.db().execute(QStringLiteral("SELECT GETDATE()")).resultSets.first().rows[0][0];
        QVERIFY(qAbs(v.toDateTime().secsTo(QDateTime::currentDateTime())) < 60);
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
