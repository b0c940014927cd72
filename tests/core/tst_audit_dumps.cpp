/*
 * Pins down, as exact strings, the two audit dumps built from a list of fields and an operation,
 * in a query form and a client data set form. The data rows assemble CampoLog lists through
 * campo() and pessoa(); dumps() hands each list to dumpsDeQuery or dumpsDeClientDataSet according
 * to the cds flag and compares both texts. The password rows pass through that same comparison
 * before their dumps are searched for the secret values. Two smaller checks cover the length limit
 * on login names and the shape of the workstation address.
 */
#include <QtTest>

#include "core/lib/UDumpLog.h"
#include "core/lib/UEstacao.h"

using namespace kdv::lib;

// QTest::addColumn and QFETCH carry these types through Qt's meta-type system; the macro
// specialises a Qt template, so it stays at global scope.
Q_DECLARE_METATYPE(QList<kdv::lib::CampoLog>)
Q_DECLARE_METATYPE(kdv::lib::OperacaoLog)

namespace {

// The text form a data set gives a value: Booleans "True"/"False", decimals with a comma.
QString texto(const QVariant& v) {
    // The null test comes first because a typed null still has a type: a null Boolean would
    // otherwise come out as "False".
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // QString::number keeps six significant digits by default: 3.5 gives "3,5", but 1234567.0
    // would give "1,23457e+06".
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    return v.toString();
}

CampoLog campo(const QString& nome, const QVariant& antigo, const QVariant& atual,
               CampoLog::Tipo tipo = CampoLog::Tipo::Comum) {
    // The aggregate order matters: the raw old and new values first, then the texts derived from
    // them.
    return {nome, tipo, antigo, atual, texto(antigo), texto(atual)};
}

const QVariant kNulo = QVariant(QMetaType(QMetaType::QString));
constexpr auto kBool = CampoLog::Tipo::Booleano;
constexpr auto kBlob = CampoLog::Tipo::BinarioOuMemo;

// A person row: code, name, photo, active flag, a row-id column and a count column.
QList<CampoLog> pessoa(const QVariant& nomeAntigo, const QVariant& nomeAtual) {
    // Only NOME varies between callers. The other five fields have equal old and new values, so an
    // update lists them in the first dump at most, not among the changes. cdrowid and NROWS probe
    // the filter on "row": the query update drops the first and keeps the second.
    return {campo("CDPF", 7, 7),
            campo("NOME", nomeAntigo, nomeAtual),
            campo("FOTO", QByteArray("x"), QByteArray("x"), kBlob),
            campo("FLATIVO", true, true, kBool),
            campo("cdrowid", 3, 3),
            campo("NROWS", 2, 2)};
}

}  // namespace

class TestAuditDumps : public QObject {
    Q_OBJECT
private slots:
    // Each row: the form (query or client data set), the fields, the operation, the two dumps.
    void dumps_data() {
        QTest::addColumn<bool>("cds");
        QTest::addColumn<QList<CampoLog>>("campos");
        QTest::addColumn<OperacaoLog>("op");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("segundo");
        // Streams the form flag itself, so each row goes on with the other four columns in the
        // order added above. QTest checks each value's type against its column and stores a string
        // literal as a QString.
        auto linha = [](bool cds, const char* nome) -> QTestData& {
            return QTest::newRow(qPrintable(QString::fromUtf8(cds ? "cds: " : "query: ") + nome))
                   << cds;
        };
        const QString insercao = "CDPF=null;NOME=null;FOTO;FLATIVO=null;cdrowid=null;NROWS=null";
        linha(false, "insert: =null but binary")
            << pessoa(kNulo, "ANA") << OperacaoLog::Inclusao << insercao << insercao;
        linha(false, "update ANA->BIA; 'row' is case-sensitive")
            << pessoa("ANA", "BIA") << OperacaoLog::Alteracao
            << "CDPF=7;NOME=ANA;FOTO;FLATIVO=1;NROWS=2"
            << "NOME=ANA";
        linha(false, "update to null") << pessoa("ANA", kNulo) << OperacaoLog::Alteracao
                                       << "CDPF=7;NOME=null;FOTO;FLATIVO=1;NROWS=2"
                                       << "NOME=null";
        linha(false, "update from null writes the name alone")
            << pessoa(kNulo, "BIA") << OperacaoLog::Alteracao
            << "CDPF=7;NOME;FOTO;FLATIVO=1;NROWS=2"
            << "NOME";
        // Blank text counts as null only in the list of changes: the first dump keeps ANA, while
        // an update to a real null reads null in both.
        linha(false, "update to blank text") << pessoa("ANA", "  ") << OperacaoLog::Alteracao
                                             << "CDPF=7;NOME=ANA;FOTO;FLATIVO=1;NROWS=2"
                                             << "NOME=null";
        // An old value of 0 is treated unlike the other digits: 0 to 5 gives QTD=5, whereas 1 to 5
        // further down keeps UM=1.
        linha(false, "update from 0 writes the new value")
            << QList<CampoLog>{campo("QTD", 0, 5)} << OperacaoLog::Alteracao << "QTD=5"
            << "QTD=5";
        // With an old value of -3 both dumps turn to the new text, but the first writes null for
        // "abc" and the second copies it. The next row shows the reverse: the first dump copies
        // 12abc and the second writes null.
        linha(false, "update from -3: new text that is no integer")
            << QList<CampoLog>{campo("OBS", "-3", "abc")} << OperacaoLog::Alteracao << "OBS=null"
            << "OBS=abc";
        linha(false, "update from a digit text that is no number")
            << QList<CampoLog>{campo("END", "12abc", "13")} << OperacaoLog::Alteracao << "END=12abc"
            << "END=null";
        // Old values starting with "1" and "9", the ends of the digits written as they were.
        linha(false, "update from 1 and from 9 keeps the old values")
            << QList<CampoLog>{campo("UM", 1, 5), campo("NOVE", 9, 5), campo("NOVENTA", "90", "5")}
            << OperacaoLog::Alteracao << "UM=1;NOVE=9;NOVENTA=90"
            << "UM=1;NOVE=9;NOVENTA=90";
        linha(false, "update of a flag")
            << QList<CampoLog>{campo("FL", false, true, kBool)} << OperacaoLog::Alteracao << "FL=0"
            << "FL=0";
        linha(false, "update of a memo: name alone, not in the changes")
            << QList<CampoLog>{campo("OBS", "A", "B", kBlob), campo("CD", 1, 1)}
            << OperacaoLog::Alteracao << "OBS;CD=1"
            << "";
        const QString exclusao = "CDPF=7;NOME=ANA;FOTO;FLATIVO=1;cdrowid=3;NROWS=2;VL=null;DT";
        QList<CampoLog> excluido = pessoa("ANA", "ANA");
        // VL has the text "3,5", which begins with a digit but is no integer, hence VL=null; DT
        // has no text and is written by name alone.
        excluido << campo("VL", 3.5, 3.5) << campo("DT", kNulo, kNulo);
        linha(false, "delete") << excluido << OperacaoLog::Exclusao << exclusao << exclusao;
        // A deleted value from "0" to "9" as an integer, from above "@" as it is; the signs
        // either side of the digits ("/", ":") and "@" itself give the name alone.
        linha(false, "delete: values from '0' to '9' as integers")
            << QList<CampoLog>{campo("QTD", 0, 0),        campo("CEP", "01310", "01310"),
                               campo("NR", "9", "9"),     campo("BARRA", "/1", "/1"),
                               campo("DOIS", ":1", ":1"), campo("ARROBA", "@A", "@A"),
                               campo("LETRA", "A0", "A0")}
            << OperacaoLog::Exclusao << "QTD=0;CEP=1310;NR=9;BARRA;DOIS;ARROBA;LETRA=A0"
            << "QTD=0;CEP=1310;NR=9;BARRA;DOIS;ARROBA;LETRA=A0";
        linha(false, "delete of a value emptied meanwhile: the name alone")
            << QList<CampoLog>{campo("NOME", "ANA", ""), campo("CD", 4, 4)} << OperacaoLog::Exclusao
            << "NOME;CD=4"
            << "NOME;CD=4";
        linha(true, "insert: the new values; empty ones by name")
            << pessoa(kNulo, "ANA") << OperacaoLog::Inclusao
            << "CDPF=7;NOME=ANA;FOTO;FLATIVO=True;cdrowid=3;NROWS=2"
            << "CDPF=7;NOME=ANA;FOTO;FLATIVO=True;cdrowid=3;NROWS=2";
        // The space after the equals sign is part of the expected text. The query form writes the
        // name alone for this same change.
        linha(true, "update from empty reads = NULL")
            << pessoa(kNulo, "BIA") << OperacaoLog::Alteracao
            << "CDPF=7;NOME= NULL;FOTO;FLATIVO=True;cdrowid=3;NROWS=2"
            << "NOME= NULL";
        linha(true, "update ANA->BIA keeps the old value")
            << pessoa("ANA", "BIA") << OperacaoLog::Alteracao
            << "CDPF=7;NOME=ANA;FOTO;FLATIVO=True;cdrowid=3;NROWS=2"
            << "NOME=ANA";
        linha(true, "delete: values from '0' to '9' as they are")
            << QList<CampoLog>{campo("QTD", 0, 0), campo("CEP", "01310", "01310"),
                               campo("BARRA", "/1", "/1"), campo("DOIS", ":1", ":1"),
                               campo("ARROBA", "@A", "@A")}
            << OperacaoLog::Exclusao << "QTD=0;CEP=01310;BARRA;DOIS;ARROBA"
            << "QTD=0;CEP=01310;BARRA;DOIS;ARROBA";
        linha(true, "delete; a value starting with '-' is left out")
            << QList<CampoLog>{campo("CD", 4, 4), campo("SALDO", -2, -2)} << OperacaoLog::Exclusao
            << "CD=4;SALDO"
            << "CD=4;SALDO";
    }
    // A password column is written by its name alone: its value reaches no dump.
    void secretsStayOutOfTheDumps_data() {
        // These columns repeat the names and types of dumps_data() because the test calls dumps(),
        // which fetches them by name.
        QTest::addColumn<bool>("cds");
        QTest::addColumn<QList<CampoLog>>("campos");
        QTest::addColumn<OperacaoLog>("op");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("segundo");
        const QList<CampoLog> novo{campo("CDCLI", 1, 1), campo("dsSenha", kNulo, "Segr3do!")};
        const QList<CampoLog> trocada{campo("CDCLI", 1, 1),
                                      campo("dsSenha", "Antiga#1", "Segr3do!")};
        // The upper-case name checks that a password column is recognised whatever its case, and
        // its unchanged value checks that the first dump hides it when another column is updated.
        const QList<CampoLog> outra{campo("CDCLI", 1, 1), campo("DSSENHA", "Segr3do!", "Segr3do!"),
                                    campo("dsUsuario", "ANA", "BIA")};
        QTest::newRow("query insert")
            << false << novo << OperacaoLog::Inclusao << "CDCLI=null;dsSenha"
            << "CDCLI=null;dsSenha";
        QTest::newRow("query update of the password")
            << false << trocada << OperacaoLog::Alteracao << "CDCLI=1;dsSenha"
            << "dsSenha";
        QTest::newRow("query update of another column")
            << false << outra << OperacaoLog::Alteracao << "CDCLI=1;DSSENHA;dsUsuario=ANA"
            << "dsUsuario=ANA";
        QTest::newRow("query delete")
            << false << trocada << OperacaoLog::Exclusao << "CDCLI=1;dsSenha"
            << "CDCLI=1;dsSenha";
        QTest::newRow("cds insert") << true << novo << OperacaoLog::Inclusao << "CDCLI=1;dsSenha"
                                    << "CDCLI=1;dsSenha";
        QTest::newRow("cds update of the password")
            << true << trocada << OperacaoLog::Alteracao << "CDCLI=1;dsSenha"
            << "dsSenha";
        // dsUsuario goes from ANA to BIA in this list, and the client data set form's delete
        // reports the old value.
        QTest::newRow("cds delete")
            << true << outra << OperacaoLog::Exclusao << "CDCLI=1;DSSENHA;dsUsuario=ANA"
            << "CDCLI=1;DSSENHA;dsUsuario=ANA";
    }
    void secretsStayOutOfTheDumps() {
        // QFETCH reads the row of the running test, so dumps() works on this table too. A failed
        // QCOMPARE returns from dumps() only, and the searches below still run.
        dumps();
        QFETCH(bool, cds);
        QFETCH(QList<CampoLog>, campos);
        QFETCH(OperacaoLog, op);
        const DumpsLog d = cds ? dumpsDeClientDataSet(campos, op) : dumpsDeQuery(campos, op);
        for (const QString& dump : {d.primeiro, d.segundo}) {
            QVERIFY(!dump.contains(QLatin1String("Segr3do")));
            QVERIFY(!dump.contains(QLatin1String("Antiga")));
        }
    }

    void dumps() {
        QFETCH(bool, cds);
        QFETCH(QList<CampoLog>, campos);
        QFETCH(OperacaoLog, op);
        QFETCH(QString, primeiro);
        QFETCH(QString, segundo);
        const DumpsLog d = cds ? dumpsDeClientDataSet(campos, op) : dumpsDeQuery(campos, op);
        QCOMPARE(d.primeiro, primeiro);
        QCOMPARE(d.segundo, segundo);
    }

    void loginNameFitsTheAuditColumn_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("ordinary") << "operador"
                                  << "operador";
        // 24 characters is the longest name kept; one more gives an empty name, not a shortened
        // one.
        QTest::newRow("24 characters") << QString(24, 'a') << QString(24, 'a');
        QTest::newRow("25 characters") << QString(25, 'a') << QString();
        QTest::newRow("30 characters") << QString(30, 'a') << QString();
    }
    void loginNameFitsTheAuditColumn() {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        QCOMPARE(usuarioNoLimite(nome), esperado);
    }

    void workstationAddressIsDottedQuad() {
        const QString ip = IPEstacao();
        if (ip.isEmpty())
            QSKIP("the host name does not resolve here");
        // Checks the shape only: four groups of one to three digits, so a group of 999 would match
        // as well.
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$")).match(ip).hasMatch(),
            qPrintable(ip));
    }
};

QTEST_GUILESS_MAIN(TestAuditDumps)
#include "tst_audit_dumps.moc"
