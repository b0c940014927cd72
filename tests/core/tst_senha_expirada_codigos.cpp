// The password-expiry question read from each answer the database can give: the second column
// of the procedure's first row, every code on its own and codes outside the list.

#include <QtTest>

#include "core/lib/USessao.h"
#include "platform/db/Connection.h"
#include "tests/core/AuditDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"

using namespace kdv;

class TestSenhaExpiradaCodigos : public QObject {
    Q_OBJECT

    std::unique_ptr<test::AuditDatabase> database_;

private slots:
    void init() { database_ = std::make_unique<test::AuditDatabase>(); }
    void cleanup() { database_.reset(); }

    void eachAnswerCode_data() {
        QTest::addColumn<QList<QVariantList>>("linhas");  // the procedure's rows
        QTest::addColumn<bool>("expirada");
        QTest::addColumn<QString>("aviso");  // the box shown; empty: none
        const QString texto = QStringLiteral("Sua senha expira em 2 dia(s).");
        // The same message comes with nearly every code, so the expected box depends on the code
        // alone: 1 means expired without a box, 2 shows the message but still lets the password
        // pass.
        QTest::newRow("1: expired") << QList<QVariantList>{{texto, 1}} << true << "";
        QTest::newRow("2: notice") << QList<QVariantList>{{texto, 2}} << false << texto;
        QTest::newRow("0: valid") << QList<QVariantList>{{texto, 0}} << false << "";
        QTest::newRow("3: outside the list") << QList<QVariantList>{{texto, 3}} << false << "";
        QTest::newRow("-1: outside the list") << QList<QVariantList>{{texto, -1}} << false << "";
        // A null code counts as neither expired nor as a notice, just like a number outside the
        // list.
        QTest::newRow("null") << QList<QVariantList>{{texto, QVariant()}} << false << "";
        // Were the second row read, its code 1 would turn the answer to expired.
        QTest::newRow("the first row decides")
            << QList<QVariantList>{{texto, 0}, {texto, 1}} << false << "";
        QTest::newRow("the first row decides, notice")
            << QList<QVariantList>{{texto, 2}, {texto, 1}} << false << texto;
        QTest::newRow("no row") << QList<QVariantList>{} << false << "";
    }
    void eachAnswerCode() {
        QFETCH(QList<QVariantList>, linhas);
        QFETCH(bool, expirada);
        QFETCH(QString, aviso);
        int cdOp = 0;
        // The lambda holds cdOp and linhas by reference: it answers with the row's data and notes
        // the operator number it was called with, which must be the 7 passed below.
        test::ScriptedProcedure procedimento(
            QStringLiteral("spVerExpSenhaOper"), {QStringLiteral("cdOp")},
            [&](db::ProcedureContext&, QList<db::ProcParam>& ps) {
                cdOp = ps.value(0).value.toInt();
                db::ResultSet r;
                r.columns = {{QStringLiteral("DSMENSAGEM")}, {QStringLiteral("FLEXPIRADA")}};
                r.rows = linhas;
                return db::ProcResult{{}, {r}};
            });
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        QCOMPARE(SenhaExpirada(7), expirada);
        QCOMPARE(cdOp, 7);
        // An empty aviso means no box at all, which is an empty list and not a list holding one
        // empty text.
        QCOMPARE(boxes.texts(), aviso.isEmpty() ? QStringList{} : QStringList{aviso});
    }
};

QTEST_MAIN(TestSenhaExpiradaCodigos)
#include "tst_senha_expirada_codigos.moc"
