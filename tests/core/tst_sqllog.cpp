/*
 * Exercises the SQL error log and the database message boxes. The log tests write through
 * GravaLogArquivo into a temporary installation and compare the raw bytes read back. The box tests
 * pass messages to MostraErroBanco or numbers to MostraMsgBanco while scripted boxes record what
 * would be shown. For the error rules, errorTexts_data supplies the rows and errorTexts runs once
 * for each, turning the expected number into a full box text.
 */
#include <QtTest>

#include "core/lib/AppIdentity.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UGravaLog.h"
#include "platform/db/DbError.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempInstallation.h"

using namespace kdv;

namespace {

// The six database error texts, numbered 1 to 6, as the operators read them.
const QStringList kTextosBanco = {
    QStringLiteral(
        "Este registro está sendo referenciado em outros cadastros e não pode ser excluído!"),
    QStringLiteral("Ocorreu duplicidade de valores. Verifique a existência de outro registro com "
                   "as mesmas informações!"),
    QStringLiteral("Campo obrigatório não foi preenchido. Verifique!"),
    QStringLiteral("Não utilize aspas!"),
    QStringLiteral("Outro usuário está alterando um registro que você está tentando acessar. "
                   "Aguarde alguns momentos e tente novamente."),
    QStringLiteral(
        "Valor atribuído para um campo com referência em outra tabela não possui correspondência."),
};

}  // namespace

class TestSqlLog : public QObject {
    Q_OBJECT
private slots:
    // Two blocks go to the same log name. The first read is kept so that the second can show that
    // the file grew behind it and that the earlier bytes did not change.
    void blockIsSixLinesCrLf() {
        test::TempInstallation inst;
        const QString subject = QStringLiteral("select *\r\nfrom OP where dsNome = 'ação'");
        GravaLogArquivo(QStringLiteral("uGeral"), subject, QStringLiteral("erro 1"));
        const QByteArray first = inst.read(QStringLiteral("uGeral"));
        GravaLogArquivo(QStringLiteral("uGeral"), QStringLiteral("s2"), QStringLiteral("erro 2"));
        const QByteArray both = inst.read(QStringLiteral("uGeral"));

        QVERIFY(both.startsWith(first));
        // Only the second block is counted, because its subject "s2" has no break of its own:
        // rule, date, subject, plus signs, message and rule give exactly six line ends.
        QCOMPARE(both.mid(first.size()).count("\r\n"), 6);
        // Equal counts mean that no line feed stands without its carriage return. Splitting at
        // '\n' below therefore leaves a '\r' at the end of each line, which the expected values
        // include.
        QCOMPARE(both.count('\n'), both.count("\r\n"));
        const QList<QByteArray> lines = first.split('\n');
        QCOMPARE(lines.size(), 8);  // six lines, the subject's own break, and the tail
        QCOMPARE(lines[0], QByteArray(52, '=') + '\r');
        QVERIFY(QRegularExpression(QStringLiteral("^Data/Hora: \\d\\d/\\d\\d/\\d{4} "
                                                  "\\d\\d:\\d\\d:\\d\\d\\r$"))
                    .match(QString::fromLatin1(lines[1]))
                    .hasMatch());
        // The subject's own break spread it over two pieces, so they are joined again before
        // comparing. The Latin-1 conversion also pins the file's encoding: 'ação' has to take four
        // bytes, where UTF-8 would need six.
        QCOMPARE(lines[2] + '\n' + lines[3], subject.toLatin1() + '\r');
        QCOMPARE(lines[4], QByteArray(52, '+') + '\r');
        QCOMPARE(lines[5], QByteArray("erro 1\r"));
        QCOMPARE(lines[6], QByteArray(52, '=') + '\r');
        QVERIFY(lines[7].isEmpty());
        // The log name is used as given, with no extension added.
        QVERIFY(!QFile::exists(inst.path(QStringLiteral("uGeral.log"))));
    }

    void unwritableLogRaises() {
        test::TempInstallation inst;
        // A folder that already has the log's name keeps a file of that name from being opened for
        // writing, which forces the failure without touching permissions.
        QVERIFY(QDir(inst.dir()).mkdir(QStringLiteral("pasta")));
        QVERIFY_THROWS_EXCEPTION(
            LogFileError,
            GravaLogArquivo(QStringLiteral("pasta"), QStringLiteral("s"), QStringLiteral("m")));
    }

    // The ordered rules of the database error table: the first match decides.
    void errorTexts_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("text");  // 0: nothing shown; -1: the message itself
        QTest::addColumn<bool>("detail");
        // The values are streamed in the order of the addColumn calls and must match their types.
        // The number in a row's name is the rule it aims at; detail is given only where the system
        // message is appended.
        const auto row = [](const char* name, const QString& message, int text,
                            bool detail = false) {
            QTest::newRow(name) << message << text << detail;
        };
        row("1 beginning", "At beginning of table", 0);
        // "duplicate key" alone would show text 2, so this row proves that the silent rule is
        // tried first.
        row("1 end, before anything else", "duplicate key: At end of table", 0);
        row("2", "The DELETE statement conflicted: violation of FOREIGN KEY", 1);
        row("3 duplicate value", "duplicate value", 2);
        row("3 primary", "violation of PRIMARY or UNIQUE KEY", 2);
        row("4", "Field value required", 3);
        row("5", "Missing right quote", 4);
        row("6", "Field cannot hold non-null values", 3);
        row("7", "Key value for constraint FK_X", 1);
        row("8 cannot insert", "Cannot insert a null into column X", 3);
        row("8 nulls", "Cannot insert the value NULL into column 'C'; column does not allow nulls.",
            3);
        // Case is a matter of the single rule: "Lock time" matches here as "lock time" does
        // further down, while rule 2 does not accept its phrase in capitals.
        row("9 case ignored", "Lock time-out exceeded", 5);
        row("10 delete", "Cannot DELETE master record", 1);
        row("10 null", "Attempt to insert the value NULL", 1);
        // With detail set, the box shows text 2, a blank line, "Mensagem do sistema: " and then
        // this whole message.
        row("11", "Violation of PRIMARY KEY constraint 'PK'. Cannot insert duplicate key", 2, true);
        row("12", "duplicate. key", 2, true);
        row("13", "ORA-00383", 1);
        row("14", "ORA-00805", 2);
        row("15", "ORA-00382", 6);
        row("16", "ORA-00341", 3);
        row("17", "Duplicate Value found", 2);
        row("18", "valores duplicados", 2);
        row("19", "Master has detail records", 1);
        row("20 accent kept", QStringLiteral("registro não pode ser excluído"), 1);
        row("21 accent kept", QStringLiteral("não é possível excluir"), 1);
        // The capital accented letters keep rule 20 from matching, so the message falls through to
        // the end and is shown unchanged.
        row("20 capital accent differs", QStringLiteral("NÃO PODE SER EXCLUÍDO"), -1);
        row("22", "Master record missing", 1);
        row("23", "cannot insert a NULL", 3);
        row("24", "General SQL error.", -1);
        row("case-sensitive rule 2", "VIOLATION OF FOREIGN KEY", -1);
        // A message that two neighbouring rules match takes the earlier one's text.
        row("2 before 3", "violation of FOREIGN KEY; duplicate value", 1);
        row("3 before 4", "duplicate value; Field value required", 2);
        row("4 before 5", "Field value required; Missing right quote", 3);
        row("5 before 6", "Missing right quote; non-null values", 4);
        row("6 before 7", "non-null values; Key value for constraint FK", 3);
        row("7 before 8", "Key value for constraint FK; Cannot insert a null into column", 1);
        row("8 before 9", "column does not allow nulls; lock time", 3);
        row("9 before 10", "lock time; Cannot DELETE", 5);
        row("10 before 11", "Cannot DELETE; duplicate key", 1);
        // The digits are enough without the "ORA-" prefix. Rule 13 alone would give text 1, but
        // the earlier rule 11 gives text 2 with detail.
        row("11 before 13", "duplicate key; 00383", 2, true);
        row("13 before 14", "00383 00805", 1);
        row("14 before 15", "00805 00382", 2);
        row("15 before 16", "00382 00341", 6);
        row("16 before 17", "00341 Duplicate Value", 3);
        row("19 before 23", "Master has detail; insert a null", 1);
        row("22 before 23", "Master record missing; insert a null", 1);
    }
    void errorTexts() {
        QFETCH(QString, message);
        QFETCH(int, text);
        QFETCH(bool, detail);
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        MostraErroBanco(db::EngineError(message));
        if (text == 0) {
            QVERIFY(boxes.shown().isEmpty());
            return;
        }
        // A failed QCOMPARE leaves the function, so first() is not reached with an empty list.
        QCOMPARE(boxes.shown().size(), 1);
        const auto& box = boxes.shown().first();
        QCOMPARE(box.caption, QStringLiteral("Informação do Banco de Dados"));
        QCOMPARE(box.icon, ui::MsgIcon::Information);
        // Texts count from 1 and the list from 0, so 2 picks kTextosBanco[1]. Zero has already
        // returned above and -1 takes the message itself, which keeps the index within 0 to 5.
        const QString expected =
            text < 0
                ? message
                : kTextosBanco[text - 1] +
                      (detail ? QStringLiteral("\n\nMensagem do sistema: ") + message : QString());
        QCOMPARE(box.text, expected);
    }

    void fixedTexts() {
        test::ScriptedMessages boxes;
        boxes.answerAllWithDefault(true);
        MostraMsgBanco(4);
        // A provider error's text is expected unchanged. It comes second in the list because
        // texts() is compared in the order of the two calls.
        MostraErroBanco(db::ProviderError(QStringLiteral("provider says no")));
        QCOMPARE(boxes.texts(),
                 (QStringList{QStringLiteral("Não utilize aspas!"), "provider says no"}));
        for (int numero = 1; numero <= 6; ++numero)
            QCOMPARE(TextoMsgBanco(numero), kTextosBanco[numero - 1]);
    }
};

// This main creates a QCoreApplication without a GUI, so nothing in these tests may build a
// widget.
QTEST_GUILESS_MAIN(TestSqlLog)
#include "tst_sqllog.moc"
