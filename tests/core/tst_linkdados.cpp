/*
 * Checks how a connection string is taken from a data link file. LeLinkDados gets the file's bytes
 * directly, in 8-bit and UTF-16 form, while ResolveLinkDados gets a string that may name such a
 * file and has to find it in a temporary installation first.
 */
#include <QtTest>

#include "core/data/LinkDados.h"
#include "tests/support/TempInstallation.h"

using kdv::data::LeLinkDados;
using kdv::data::ResolveLinkDados;

class TestLinkDados : public QObject {
    Q_OBJECT
private slots:
    void readsTheInitString_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("expected");
        const QString s = QStringLiteral("Provider=SQLOLEDB.1;Data Source=SRV;Initial Catalog=B");
        const QByteArray body =
            QStringLiteral(
                "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n%1\r\n")
                .arg(s)
                .toUtf8();
        // The two bytes are the little-endian byte order mark. The text is then copied as it lies
        // in memory, two bytes per unit, which agrees with the mark on a little-endian machine.
        QByteArray utf16("\xFF\xFE");
        const QString wide = QString::fromUtf8(body);
        utf16.append(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
        QTest::newRow("8-bit") << body << s;
        QTest::newRow("utf-16 with BOM") << utf16 << s;
        QTest::newRow("only the section") << QByteArray("[oledb]\r\n; nothing\r\n") << QString();
    }
    void readsTheInitString() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, expected);
        QCOMPARE(LeLinkDados(contents), expected);
    }

    void resolvesByFileNameBesideTheExecutable() {
        kdv::test::TempInstallation inst;
        // The file carries just the last part of the Windows path used below. The folders in that
        // path do not exist here, so the lookup must go by the name.
        QFile f(inst.path(QStringLiteral("SqlServ_Tarv.udl")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[oledb]\r\nProvider=KDV.Embedded;Data Source=/x;Initial Catalog=Demo\r\n");
        // Closing writes the buffered text to disk, where ResolveLinkDados will read it.
        f.close();
        QCOMPARE(ResolveLinkDados(
                     QStringLiteral("FILE NAME=C:\\Tarvello\\Data Links\\SqlServ_Tarv.udl;")),
                 QStringLiteral("Provider=KDV.Embedded;Data Source=/x;Initial Catalog=Demo"));
        // A missing data link and a plain string come back unchanged.
        const QString missing = QStringLiteral("FILE NAME=C:\\Outro.udl;");
        QCOMPARE(ResolveLinkDados(missing), missing);
        const QString plain = QStringLiteral("Provider=SQLOLEDB.1;Data Source=A");
        QCOMPARE(ResolveLinkDados(plain), plain);
    }
};

QTEST_GUILESS_MAIN(TestLinkDados)
#include "tst_linkdados.moc"
