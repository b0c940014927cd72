// The lists on the customer window's tabs, driven through their own buttons offscreen with
// scripted boxes, on the embedded engine: alert e-mails with replication, ZUP alerts and their
// history, sender e-mails, document-operation translation and dashboards.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "core/forms/SubCadastro.h"
#include "customers/ListasCliente.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/ExitCheck.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedFiles.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/WrittenRows.h"

using kdv::forms::SubCadastro;
using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// Fails the test when a box opened that no answer was scripted for, or when a scripted answer was
// left unused. It is a macro because QCOMPARE returns from the function it stands in: written as a
// function, it would leave only itself and the test would run on. The do/while shape makes it one
// statement, so it can follow an else without braces, as in replica.
#define CONFERE_CAIXAS(amb)                                  \
    do {                                                     \
        QCOMPARE((amb).caixas->unexpected(), QStringList()); \
        QCOMPARE((amb).caixas->pending(), 0);                \
    } while (false)

// The two times tell which clock stamped a row: the workstation reads 08:00:00 and the server, 180
// seconds ahead, reads 08:03:00. Alert, ZUP and sender rows are expected with kServidor,
// translation and dashboard rows with kAgora, so swapping the clock in a list shows up as a
// three-minute difference.
const QDateTime kAgora(QDate(2024, 5, 10), QTime(8, 0));
const QDateTime kServidor = kAgora.addSecs(180);

// A customer window on BOA MESA with a manual clock whose server runs three minutes ahead.
struct Ambiente : kdv::test::AmbienteCliente {
    // Time moves only through advance(), so a test can compare stamps for equality and can set two
    // changes apart by a known amount.
    kdv::base::ManualClock relogio{kAgora};
    // Null until abreCliente runs. lista, mostraAba and filho dereference it, so a test has to
    // open the customer before using them.
    TfrmCadCliente* w = nullptr;

    // Seeds what the lists look up, before a window exists to read it. The offset here has to
    // agree with kServidor: 180 * 1000 ms against 180 s. Operator 7 is the one the tests expect in
    // the stamps of saved rows.
    Ambiente() {
        relogio.setServerOffsetMs(180 * 1000);
        db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(7, 'ANA', 'ANA PAULA', 1), (8, 'RUI', 'RUI COSTA', 1)"));
        // The domain that remetenteDominioEMascara relies on: a sender address ending in it, in
        // the same letter case, loses its signature columns.
        db->exec(
            QStringLiteral("INSERT INTO PARAM (cdParam, dsDominioEmailEmpresa) VALUES (1, "
                           "'@tarvello.com.br')"));
        // Classes 1, 2 and 3 fall inside the range the ZUP list offers and class 150 falls outside
        // it, so three of these four types are expected in the choice.
        db->exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (1, 'DESVIO "
            "DE ROTA', 1), (2, 'PARADA INDEVIDA', 2), (3, 'BAU ABERTO', 3), (50, 'ATRASO', 150)"));
        // Five alert types under one key, plus a decoy under another key. The replication test
        // expects codes 1 to 5, so code 6 would appear there if the key were not filtered on.
        db->exec(QStringLiteral(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('TIPOALERTA', 1, 'Pânico'), "
            "('TIPOALERTA', 2, 'Desvio de rota'), ('TIPOALERTA', 3, 'Parada não programada'), "
            "('TIPOALERTA', 4, 'Violação de baú'), ('TIPOALERTA', 5, 'Perda de sinal'), "
            "('OUTRA', 6, 'Outra lista')"));
        db->exec(
            QStringLiteral("INSERT INTO TipoEmailRemetente (cdTpEmailRementente, "
                           "dsTpEmailRemetente) VALUES (1, 'Avisos de viagem'), (2, 'Não "
                           "conformidades')"));
    }
    // Can be called again within a test to read everything afresh, as tipoOperacaoItens does.
    // Pointers taken from the earlier window, lists and entry controls included, should then be
    // fetched again.
    void abreCliente(int cd = 101) { w = abre(cd); }
    SubCadastro* lista(const char* nome) const {
        return kdv::customers::listaCliente(*w, QString::fromUtf8(nome));
    }
    // Finds the tab by its visible caption, accents and backslash included. A caption that matches
    // nothing leaves the current tab showing without an error, and the test finds out only from
    // what it checks next.
    void mostraAba(const QString& legenda) const {
        for (int i = 0; i < w->PCCliente->count(); ++i)
            if (w->PCCliente->tabText(i) == legenda)
                w->PCCliente->setCurrentIndex(i);
        kdv::test::assenta();
    }
    // Searches the whole window by object name and type. A missing control, or one of another
    // class, ends the whole run through qFatal, which is why callers use the result without
    // testing it for null.
    template <class T>
    T* filho(const QString& nome) const {
        T* c = w->findChild<T*>(nome);
        if (!c)
            qFatal("no control %s", qPrintable(nome));
        return c;
    }
    // Reads the first value of a query as a number. QVariant::toInt gives 0 for anything that is
    // not a number, so use it for counts rather than to tell NULL from zero.
    int conta(const QString& sql) const { return db->value(sql).toInt(); }
};

// Qt ignores a mouse click on a disabled widget, so without the check a click on a locked button
// would pass unnoticed. On failure QVERIFY2 leaves this helper only: the test is marked as failed
// but its next lines still run.
void clica(QPushButton* b) {
    QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QTest::mouseClick(b, Qt::LeftButton);
    kdv::test::assenta();
}

// Rows here count from 0, while the data set's recNo counts from 1. That is why the tests pass
// recNo() - 1 to reach the current row, for example recNo 2 for grid row 1.
QModelIndex celula(SubCadastro* s, int linha, int coluna) {
    return s->grade()->model()->index(linha, coluna);
}

// A cell counts as editable when it takes typed text or when it is a box the user can tick, so one
// helper serves both the text columns and the flag columns.
bool editavel(SubCadastro* s, int linha, int coluna) {
    return s->grade()->model()->flags(celula(s, linha, coluna)) &
           (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
}

// Ticks through the check-state role, the one a check box in a grid uses. The change stays in the
// row being edited, so the caller still has to post it. A model that refuses the value fails the
// QVERIFY.
void marca(SubCadastro* s, int linha, int coluna, bool ligado) {
    QVERIFY(s->grade()->model()->setData(celula(s, linha, coluna),
                                         ligado ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

// Lookup cells take the key as text, not the name shown: escolhe(s, l, 0, 2) sends "2". The row is
// left in edit for the caller to post or save.
void escolhe(SubCadastro* s, int linha, int coluna, int chave) {
    QVERIFY(s->grade()->model()->setData(celula(s, linha, coluna), QString::number(chave)));
}

// Scans the data set from the top and returns the first row whose field equals the value, counted
// from 0, or -1 when none does. Callers use the result as a grid row, which holds while the grid
// shows the rows in the data set's order. The current record does not move.
int linhaDe(SubCadastro* s, const char* campo, const QVariant& valor) {
    kdv::data::DataSet* ds = s->dados();
    const int f = ds->fieldByName(QLatin1String(campo)).index();
    for (int r = 0; r < ds->rowCount(); ++r)
        if (ds->valueAt(r, f) == valor)
            return r;
    return -1;
}

}  // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot it is named after. Every test builds its own Ambiente, so none depends on rows left by
// another. The usual path is to seed the tables, open the customer, drive a list through its
// buttons or grid, and read the table back with plain SQL rather than trust what the list shows.
// Seeding comes before abreCliente because lists may load as the window opens.
class TestListasCli : public QObject {
    Q_OBJECT

private slots:
    // --- alert e-mails

    void alertasIncluiAlteraExclui() {
        Ambiente a;
        // The old date and operator 1 differ from the test's clock and from operator 7, so a value
        // that was kept can be told from one that was stamped again.
        a.db->exec(QStringLiteral(
            "INSERT INTO clienteAlerta (CdCli, cdTipoAlerta, dsEmailAlerta, dtIncl, cdOp) VALUES "
            "(101, 2, 'velho@boamesa.invalid', '2020-01-02 03:04:05', 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaAlertas);
        QVERIFY(!s->dados()->isActive());  // open only while its tab shows
        a.mostraAba(QStringLiteral("Alertas"));
        QVERIFY(s->dados()->isActive());
        QCOMPARE(s->dados()->recordCount(), 1);
        auto* tipo =
            a.filho<kdv::controls::DBLookupComboBox>(QStringLiteral("DBLkpCbBxTipoAlerta"));
        auto* email = a.filho<kdv::controls::DBEdit>(QStringLiteral("DBEmail"));

        // Changing the e-mail keeps the inclusion date and stamps the change with server time.
        email->setFocus();
        email->selectAll();
        QTest::keyClicks(email, QStringLiteral("novo@boamesa.invalid"));
        // Typing alone puts the row in edit, and "+" stays locked until that row is saved or
        // cancelled. After the save the two swap: Save goes grey and "+" can be clicked again.
        QVERIFY(!s->pbAdiciona()->isEnabled());
        clica(s->pbSalva());
        // dtIncl keeps its 2020 value and dtAlter takes 08:03:00, while cdOp changes from 1 to 7:
        // in this table cdOp is rewritten by a change and is not tied to the inclusion.
        QCOMPARE(
            a.db->rows(QStringLiteral("SELECT dsEmailAlerta, dtIncl, dtAlter, cdOp FROM "
                                      "clienteAlerta WHERE CdCli = 101")),
            (QList<QVariantList>{{QStringLiteral("novo@boamesa.invalid"),
                                  QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)), kServidor, 7}}));
        QVERIFY(!s->pbSalva()->isEnabled());

        // "+" inserts a row to fill; a type the customer has already is refused with the box
        // emptied, the row left unsaved.
        clica(s->pbAdiciona());
        QCOMPARE(s->dados()->state(), kdv::data::DataSetState::Insert);
        // Type 2 already belongs to the row edited above, so this save has to be refused.
        tipo->setKeyValue(2);
        QTest::keyClicks(email, QStringLiteral("x@y.invalid"));
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Alerta já relacionado para o cliente."));
        clica(s->pbSalva());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Informação!"));
        QVERIFY(tipo->keyValue().isNull());
        QCOMPARE(s->dados()->state(), kdv::data::DataSetState::Insert);
        tipo->setKeyValue(4);
        clica(s->pbSalva());
        // The CASE yields 1 when dtAlter is NULL: a new row carries its inclusion stamp and no
        // change stamp.
        QCOMPARE(a.db->rows(QStringLiteral("SELECT cdTipoAlerta, dsEmailAlerta, dtIncl, cdOp, "
                                           "CASE WHEN dtAlter IS NULL THEN 1 ELSE 0 END FROM "
                                           "clienteAlerta WHERE cdTipoAlerta = 4")),
                 (QList<QVariantList>{{4, QStringLiteral("x@y.invalid"), kServidor, 7, 1}}));

        // Remove asks, then deletes at once.
        QVERIFY(s->dados()->locate({QStringLiteral("cdTipoAlerta")}, {2}));
        // Answers are scripted ahead because the box opens and closes inside the click. A "No" has
        // to leave both rows in the table before the "Yes" is tried.
        a.caixas->answer(MsgButton::No, QStringLiteral("Confirma a exclusão deste registro?"));
        clica(s->pbRemove());
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta")), 2);
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão deste registro?"));
        clica(s->pbRemove());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Aviso"));
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta WHERE cdTipoAlerta = "
                                        "2")),
                 0);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta WHERE cdTipoAlerta = "
                                        "4")),
                 1);  // only the row removed
        CONFERE_CAIXAS(a);
        kdv::test::foto(*a.w, QStringLiteral("listascli_alertas"));

        // Leaving the tab closes the list.
        a.mostraAba(QStringLiteral("Cadastro"));
        QVERIFY(!s->dados()->isActive());
    }

    // Whole rows: a row with every column filled, its type and e-mail changed (inclusion and the
    // change operator kept, the change stamped on the server); a new row (inclusion on the
    // server, no change stamp); another customer's row untouched.
    void alertaGravadoInteiro() {
        Ambiente a;
        // Both customers hold type 2, so an update that filtered by type and forgot the customer
        // would change the second row as well.
        a.db->exec(QStringLiteral(
            "INSERT INTO clienteAlerta (CdCli, cdTipoAlerta, dsEmailAlerta, dtIncl, dtAlter, cdOp, "
            "cdOpAlter) VALUES (101, 2, 'velho@boamesa.invalid', '2020-01-02 03:04:05', "
            "'2020-02-03 04:05:06', 1, 5), (102, 2, 'outro@cliente.invalid', '2020-01-02 "
            "03:04:05', NULL, 1, NULL)"));
        // A whole row as text: columns in table order joined by "|", "~" for NULL, and "agora"
        // where the save is expected to have put the server's time. Comparing entire rows also
        // catches a value written into the wrong column.
        const QString outro =
            QStringLiteral("102|2|outro@cliente.invalid|2020-01-02 03:04:05.000|~|1|~");
        a.abreCliente();
        a.mostraAba(QStringLiteral("Alertas"));
        SubCadastro* s = a.lista(kdv::customers::kListaAlertas);
        auto* tipo =
            a.filho<kdv::controls::DBLookupComboBox>(QStringLiteral("DBLkpCbBxTipoAlerta"));
        auto* email = a.filho<kdv::controls::DBEdit>(QStringLiteral("DBEmail"));
        const auto k = kdv::test::rows::ClienteAlerta;

        tipo->setKeyValue(3);
        email->setFocus();
        email->selectAll();
        QTest::keyClicks(email, QStringLiteral("novo@boamesa.invalid"));
        clica(s->pbSalva());
        // The last two columns are cdOp and cdOpAlter. cdOp goes from 1 to 7, while cdOpAlter
        // keeps the seeded 5 even though the row was changed.
        const QString alterada =
            QStringLiteral("101|3|novo@boamesa.invalid|2020-01-02 03:04:05.000|agora|7|5");
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*a.db, k), (QStringList{alterada, outro}));

        clica(s->pbAdiciona());
        tipo->setKeyValue(4);
        email->setFocus();
        QTest::keyClicks(email, QStringLiteral("bau@boamesa.invalid"));
        clica(s->pbSalva());
        // The changed row and the other customer's row are compared again, so an insert that
        // touched either of them would fail here.
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*a.db, k),
                         (QStringList{alterada, outro,
                                      QStringLiteral("101|4|bau@boamesa.invalid|agora|~|7|~")}));
        CONFERE_CAIXAS(a);
    }

    // The repeated-type check reads this customer's rows only: a type another customer holds
    // is saved without a box; the customer's own type is still refused.
    void alertaDeOutroClienteAceito() {
        Ambiente a;
        a.db->exec(QStringLiteral(
            "INSERT INTO clienteAlerta (CdCli, cdTipoAlerta, dsEmailAlerta, dtIncl, cdOp) VALUES "
            "(102, 3, 'outro@cliente.invalid', '2020-01-02 03:04:05', 1)"));
        a.abreCliente();
        a.mostraAba(QStringLiteral("Alertas"));
        SubCadastro* s = a.lista(kdv::customers::kListaAlertas);
        auto* tipo =
            a.filho<kdv::controls::DBLookupComboBox>(QStringLiteral("DBLkpCbBxTipoAlerta"));
        auto* email = a.filho<kdv::controls::DBEdit>(QStringLiteral("DBEmail"));
        // This customer has no alerts yet, so choosing a type is enough to start the insert and
        // "+" is not needed. Customer 102 holds the same type 3.
        tipo->setKeyValue(3);
        email->setFocus();
        QTest::keyClicks(email, QStringLiteral("parada@boamesa.invalid"));
        clica(s->pbSalva());
        QCOMPARE(a.db->rows(QStringLiteral("SELECT CdCli, dsEmailAlerta FROM clienteAlerta WHERE "
                                           "cdTipoAlerta = 3 ORDER BY CdCli")),
                 (QList<QVariantList>{{101, QStringLiteral("parada@boamesa.invalid")},
                                      {102, QStringLiteral("outro@cliente.invalid")}}));

        clica(s->pbAdiciona());
        // Now the customer's own row holds type 3, so the same choice that passed above is refused
        // and the count for customer 101 stays at 1.
        tipo->setKeyValue(3);
        QTest::keyClicks(email, QStringLiteral("de.novo@boamesa.invalid"));
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Alerta já relacionado para o cliente."));
        clica(s->pbSalva());
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta WHERE CdCli = 101")),
                 1);
        CONFERE_CAIXAS(a);
    }

    // Follows the "+" button's own checks, which look at the row already showing: without a type
    // it asks for the type, and with a type but no e-mail it asks for the e-mail. In both cases no
    // new row is started.
    void alertasAdicionaPedeTipoEEmail() {
        Ambiente a;
        a.abreCliente();
        a.mostraAba(QStringLiteral("Alertas"));
        SubCadastro* s = a.lista(kdv::customers::kListaAlertas);
        QCOMPARE(s->dados()->state(), kdv::data::DataSetState::Browse);
        // ExpectedBox also pins the icon, so the box has to come up as a warning and not merely
        // with the right words.
        a.caixas->answer(MsgButton::Ok,
                         kdv::test::ExpectedBox{.text = QStringLiteral("Informe o alerta!"),
                                                .icon = kdv::ui::MsgIcon::Warning});
        clica(s->pbAdiciona());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Atenção!"));
        // On an empty list the first row starts by choosing its type.
        a.filho<kdv::controls::DBLookupComboBox>(QStringLiteral("DBLkpCbBxTipoAlerta"))
            ->setKeyValue(1);
        QCOMPARE(s->dados()->state(), kdv::data::DataSetState::Insert);
        QVERIFY(!s->pbAdiciona()->isEnabled());
        clica(s->pbSalva());  // the address is not required
        // The row just saved has no address. Save accepted that, but "+" will not move on to
        // another row until it is filled.
        a.caixas->answer(MsgButton::Ok,
                         kdv::test::ExpectedBox{.text = QStringLiteral("Informe o e-mail!"),
                                                .icon = kdv::ui::MsgIcon::Warning});
        clica(s->pbAdiciona());
        // An address left blank reaches the table as NULL, not as an empty string.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta WHERE cdTipoAlerta = 1 "
                                        "AND dsEmailAlerta IS NULL")),
                 1);
        CONFERE_CAIXAS(a);
    }

    // Each row gives the types the customer starts with and the ones replication must add. With
    // "2,5" in place out of the five types, the missing ones are 1, 3 and 4. A null answer stands
    // for a cancelled input box and an empty one for OK with nothing typed; both must write
    // nothing.
    void replica_data() {
        QTest::addColumn<QString>("existentes");  // types the customer has
        QTest::addColumn<QString>("digitado");    // "Email para envio"
        QTest::addColumn<QString>("resposta");    // the input box (null: cancelled)
        QTest::addColumn<bool>("falha");          // the fourth type's insert fails
        QTest::addColumn<QString>("esperados");   // types written with the e-mail, after
        QTest::newRow("some types") << "2,5"
                                    << ""
                                    << "todos@boamesa.invalid" << false << "1,3,4";
        QTest::newRow("typed e-mail") << ""
                                      << ""
                                      << "a@b.invalid" << false << "1,2,3,4,5";
        QTest::newRow("cancelled") << ""
                                   << "" << QString() << false << "";
        QTest::newRow("empty answer") << ""
                                      << "" << QStringLiteral("") << false << "";
        // Type 1 exists, so 2, 3, 4 and 5 are due, and the table refuses 4. The empty expectation
        // means that the types the table would accept must not remain either: replication is all
        // or nothing.
        QTest::newRow("failure leaves none") << "1"
                                             << ""
                                             << "a@b.invalid" << true << "";
    }
    // Presses the replicate button with a scripted input box, then finds the rows it wrote by
    // their e-mail. Existing rows carry another address, so the two groups cannot be confused.
    void replica() {
        QFETCH(QString, existentes);
        QFETCH(QString, digitado);
        QFETCH(QString, resposta);
        QFETCH(bool, falha);
        QFETCH(QString, esperados);
        Ambiente a;
        kdv::test::ScriptedInput entrada;
        // Rebuilds the table with a rule that refuses type 4, so the failure comes from the
        // database itself. This has to happen before the seeding loop, because dropping the table
        // discards its rows, and before the window opens.
        if (falha) {
            a.db->exec(QStringLiteral("DROP TABLE ClienteAlerta"));
            a.db->exec(QStringLiteral(
                "CREATE TABLE ClienteAlerta (cdClienteAlerta INT IDENTITY(1,1) NOT NULL PRIMARY "
                "KEY, CdCli INT NOT NULL, cdTipoAlerta INT NULL, dsEmailAlerta VARCHAR(500) NULL, "
                "dtIncl DATETIME NULL, dtAlter DATETIME NULL, cdOp INT NULL, cdOpAlter INT NULL, "
                "CONSTRAINT CK_TESTE CHECK (cdTipoAlerta <> 4))"));
        }
        // Skipping empty parts matters when the customer starts with no types: splitting "" would
        // otherwise give one empty piece and an INSERT with no value for the type.
        for (const QString& t : existentes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            a.db->exec(QStringLiteral("INSERT INTO clienteAlerta (CdCli, cdTipoAlerta, "
                                      "dsEmailAlerta) VALUES (101, %1, 'antigo@x.invalid')")
                           .arg(t));
        a.abreCliente();
        a.mostraAba(QStringLiteral("Alertas"));
        SubCadastro* s = a.lista(kdv::customers::kListaAlertas);
        // The current row's e-mail would be taken: an empty list asks for one.
        s->dados()->first();
        // Clears the address in the row being edited and never saves it. The button must then ask
        // for an e-mail, and the check at the end expects the old address still in the table, so
        // this pending edit must not be written either.
        if (!existentes.isEmpty()) {
            s->dados()->edit();
            s->dados()->fieldByName(QStringLiteral("dsEmailAlerta")).clear();
        }
        entrada.answer(resposta);
        // The text of the failure comes from the database, so it is not scripted. Whatever box
        // opens gets its default answer, and the end of the test asks only that one was shown.
        if (falha)
            a.caixas->answerAllWithDefault(true);
        clica(a.filho<QPushButton>(QStringLiteral("btnReplicarEmail")));
        QCOMPARE(entrada.requests().size(), 1);
        QCOMPARE(entrada.requests().first().caption, QStringLiteral("Email"));
        QCOMPARE(entrada.requests().first().prompt, QStringLiteral("Digite o(s) email(s)"));
        // Collects the types in ascending order so the joined text can be compared with a list
        // such as "1,3,4". On the way each new row must carry the server's time and operator 7.
        QStringList escritos;
        for (const QVariantList& l :
             a.db->rows(QStringLiteral("SELECT cdTipoAlerta, dtIncl, cdOp FROM clienteAlerta "
                                       "WHERE dsEmailAlerta = :E ORDER BY cdTipoAlerta"),
                        {{QStringLiteral("E"), resposta}})) {
            escritos << l.value(0).toString();
            QCOMPARE(l.value(1), QVariant(kServidor));
            QCOMPARE(l.value(2).toInt(), 7);
        }
        QCOMPARE(escritos.join(QLatin1Char(',')), esperados);
        // The list is read again: it shows every row the customer now has.
        QCOMPARE(s->dados()->recordCount(),
                 a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta WHERE CdCli = 101")));
        // Counts the rows that still have their old address: replication fills in missing types
        // and does not overwrite the ones the customer already has. For "2,5" that is 2 rows.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM clienteAlerta WHERE dsEmailAlerta "
                                        "= 'antigo@x.invalid'")),
                 int(existentes.split(QLatin1Char(','), Qt::SkipEmptyParts).size()));
        if (falha)
            QVERIFY(!a.caixas->shown().isEmpty());
        else
            CONFERE_CAIXAS(a);
    }

    // The customer's save posts the row being edited, then asks for the "only without AE" answer.
    void salvaClientePostaAlertaEPedeSemAE() {
        Ambiente a;
        a.abreCliente();
        a.mostraAba(QStringLiteral("Alertas"));
        // Starts an insert on the empty list and leaves it unsaved. The list's own Save is never
        // pressed in this test, so the row can reach the table only through the customer's save.
        a.filho<kdv::controls::DBLookupComboBox>(QStringLiteral("DBLkpCbBxTipoAlerta"))
            ->setKeyValue(3);
        auto* email = a.filho<kdv::controls::DBEdit>(QStringLiteral("DBEmail"));
        QTest::keyClicks(email, QStringLiteral("novo@boamesa.invalid"));
        // Puts the customer record itself in edit, so that the window's Save has something to do
        // besides the alert row.
        a.w->QueryCli->edit();
        a.w->QueryCli->fieldByName(QStringLiteral("dsEmailDashboard")).clear();
        kdv::test::assenta();
        a.caixas->answer(MsgButton::Ok,
                         QStringLiteral("Informe se deseja enviar alerta para veículo somente "
                                        "sem AE!"));
        clica(a.w->pbSalva);
        // The alert row is in the table although the save stopped to ask its question: posting the
        // list comes before that check.
        QCOMPARE(a.db->rows(QStringLiteral("SELECT CdCli, cdTipoAlerta, dsEmailAlerta FROM "
                                           "clienteAlerta")),
                 (QList<QVariantList>{{101, 3, QStringLiteral("novo@boamesa.invalid")}}));
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Atenção!"));
        CONFERE_CAIXAS(a);
    }

    // --- ZUP alerts

    void zupVinculaBloqueiaEOculta() {
        Ambiente a;
        // One active and one inactive link, to compare the locking and colours of the two states.
        // In the grid, column 0 is the type, column 1 the "Baixar Alerta GR" flag and column 2 the
        // active state.
        a.db->exec(QStringLiteral(
            "INSERT INTO CliAlertasZUP (cdCli, CdTpNConf, flBaixaAlertaGR, flSituacao) VALUES "
            "(101, 1, 1, 1), (101, 2, 0, 0)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaZup);
        // Read without showing the tab: unlike the alert e-mails, this list is open as soon as the
        // customer is.
        QCOMPARE(s->dados()->recordCount(), 2);
        // Only types of classes 0 to 99 are offered.
        QCOMPARE(s->escolha(QStringLiteral("TipoNConf"))->recordCount(), 3);

        const int ativa = linhaDe(s, "CdTpNConf", 1), inativa = linhaDe(s, "CdTpNConf", 2);
        // On an inactive row the state box is the only cell left open, so the link can be made
        // active again but not altered while it is off.
        QVERIFY(!editavel(s, inativa, 0));
        QVERIFY(!editavel(s, inativa, 1));
        QVERIFY(editavel(s, inativa, 2));
        QVERIFY(!editavel(s, ativa, 0));  // a linked type stays
        QVERIFY(editavel(s, ativa, 1));
        const auto fundo = [&](int l) {
            return celula(s, l, 0).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(fundo(inativa), QColor(219, 219, 219));
        QCOMPARE(celula(s, inativa, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        QCOMPARE(celula(s, ativa, 0).data(Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::darkBlue));
        QVERIFY(celula(s, ativa, 0).data(Qt::FontRole).value<QFont>().bold());

        // Hidden inactive rows; a new link shows up (it is active).
        auto* oculta = a.filho<QCheckBox>(QStringLiteral("cbAlertasZUP"));
        // Ticking the box hides the inactive link, and the caption turns to what the next click
        // will do. Of the two links, one stays visible.
        oculta->setChecked(true);
        QCOMPARE(oculta->text(), QStringLiteral("Exibir alertas inativos"));
        QCOMPARE(s->dados()->recordCount(), 1);
        clica(s->pbAdiciona());
        // The filter cannot be switched while a row is being inserted. The type cell of that new
        // row is open, in contrast with a linked row, whose type is fixed.
        QVERIFY(!oculta->isEnabled());
        QVERIFY(editavel(s, s->dados()->recNo() - 1, 0));
        escolhe(s, s->dados()->recNo() - 1, 0, 3);
        // In this list a post goes straight to the table, with no Save click between it and the
        // query below. The sender list works the other way: there a posted row waits for Save.
        s->dados()->post();
        kdv::test::assenta();
        // The test set nothing but the type. The customer, the active state 1, the operator and
        // the server time are filled in on the way to the table.
        QCOMPARE(a.db->rows(QStringLiteral("SELECT cdCli, flSituacao, cdOp, dtIncl FROM "
                                           "CliAlertasZUP WHERE CdTpNConf = 3")),
                 (QList<QVariantList>{{101, 1, 7, kServidor}}));
        // Links 1 and 3 show while the filter still hides inactive link 2, and the cursor rests on
        // the new one. Lifting the filter brings the count to 3.
        QCOMPARE(s->dados()->recordCount(), 2);
        QCOMPARE(s->dados()->fieldByName(QStringLiteral("CdTpNConf")).asInteger(), 3);
        oculta->setChecked(false);
        QCOMPARE(oculta->text(), QStringLiteral("Ocultar alertas inativos"));
        QCOMPARE(s->dados()->recordCount(), 3);
        a.mostraAba(QStringLiteral("ZUP/PPA"));
        kdv::test::foto(*a.w, QStringLiteral("listascli_zup"));

        // A row linked without a type is dropped without a word.
        clica(s->pbAdiciona());
        // Called directly, so the Abort raised to stop the post reaches the test instead of an
        // event handler. No box may open, the row is discarded, the list goes back to browsing and
        // the table keeps its 3 links.
        QVERIFY_THROWS_EXCEPTION(kdv::data::Abort, s->dados()->post());
        kdv::test::assenta();
        QCOMPARE(s->dados()->state(), kdv::data::DataSetState::Browse);
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM CliAlertasZUP")), 3);
        CONFERE_CAIXAS(a);
    }

    // The types offered are those of classes 0 to 99, by name.
    void zupTiposDasClasses0a99() {
        Ambiente a;
        // Sits on both edges of the range: classes 0 and 99 are in, -1 and 100 are out.
        a.db->exec(QStringLiteral(
            "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf) VALUES (60, 'CLASSE "
            "0', 0), (61, 'CLASSE 99', 99), (62, 'CLASSE 100', 100), (63, 'CLASSE -1', -1)"));
        a.abreCliente();
        kdv::data::DataSet* tipos =
            a.lista(kdv::customers::kListaZup)->escolha(QStringLiteral("TipoNConf"));
        QStringList codigos;
        for (int r = 0; r < tipos->rowCount(); ++r)
            codigos << tipos->valueAt(r, tipos->fieldByName(QStringLiteral("cdtpnconf")).index())
                           .toString();
        // Ordered by name: BAU ABERTO (3), CLASSE 0 (60), CLASSE 99 (61), DESVIO DE ROTA (1),
        // PARADA INDEVIDA (2). Codes 62 and 63 are missing, and so is 50 from the common seed,
        // whose class is 150.
        QCOMPARE(codigos, (QStringList{"3", "60", "61", "1", "2"}));
    }

    // A new link and a changed one, read back whole: the new one with its inclusion only (no
    // "Baixar Alerta GR" given), the changed one with its change stamps beside the inclusion
    // it had; both at the server's time.
    void zupLinhasInteiras() {
        Ambiente a;
        a.db->exec(QStringLiteral(
            "INSERT INTO CliAlertasZUP (cdCli, CdTpNConf, flBaixaAlertaGR, flSituacao, dtIncl, "
            "cdOp) VALUES (101, 1, 1, 1, '2020-01-01 00:00:00', 8), (102, 1, 1, 1, NULL, 8)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaZup);
        // Unticks "Baixar Alerta GR" on a link that operator 8 included in 2020, so the change
        // stamps and the inclusion stamps have different values to show.
        marca(s, linhaDe(s, "CdTpNConf", 1), 1, false);
        s->dados()->post();
        kdv::test::assenta();
        clica(s->pbAdiciona());
        escolhe(s, s->dados()->recNo() - 1, 0, 2);
        s->dados()->post();
        kdv::test::assenta();
        using kdv::test::readRows;
        namespace rows = kdv::test::rows;
        // The columns end in inclusion time, inclusion operator, change time and change operator.
        // The changed link reads 2020 and 8, then agora and 7. The new one has "~" in its flag
        // column because nobody ticked or unticked it. Customer 102's link of the same type stays
        // as seeded.
        KDV_COMPARE_ROWS(rows::CliAlertasZUP, readRows(*a.db, rows::CliAlertasZUP),
                         (QStringList{"101|1|0|1|2020-01-01 00:00:00.000|8|agora|7",
                                      "101|2|~|1|agora|7|~|~", "102|1|1|1|~|8|~|~"}));
        CONFERE_CAIXAS(a);
    }

    // The list makes no check of its own for a repeated type here; the table's key refuses it when
    // the post writes the row. The post does not throw: the failure is told in a box and the row
    // stays in the list as a pending change.
    void zupTipoRepetidoRecusadoPelaChave() {
        Ambiente a;
        a.db->exec(
            QStringLiteral("INSERT INTO CliAlertasZUP (cdCli, CdTpNConf, flSituacao) "
                           "VALUES (101, 1, 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaZup);
        clica(s->pbAdiciona());
        escolhe(s, s->dados()->recNo() - 1, 0, 1);
        // The wording comes from the database's refusal, so any box is answered with its default.
        // The checks below pin the number of boxes and the caption instead.
        a.caixas->answerAllWithDefault(true);
        s->dados()->post();
        kdv::test::assenta();
        QCOMPARE(a.caixas->shown().size(), 1);
        QCOMPARE(a.caixas->shown().first().caption, QStringLiteral("Informação!"));
        QVERIFY(s->dados()->updatesPending());  // left for "Gravar" or a reload
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM CliAlertasZUP")), 1);
    }

    // Switches one link off and another on, then checks the history rows in the table and on the
    // history page. A history row stores the state that was left, so type 1 going inactive leaves
    // a 1 and type 2 going active leaves a 0.
    void zupHistoricoEFiltro() {
        Ambiente a;
        a.db->exec(QStringLiteral(
            "INSERT INTO CliAlertasZUP (cdCli, CdTpNConf, flBaixaAlertaGR, flSituacao) VALUES "
            "(101, 1, 1, 1), (101, 2, 0, 0)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaZup);
        marca(s, linhaDe(s, "CdTpNConf", 1), 2, false);
        s->dados()->post();
        // Puts a minute between the two changes. With equal times, neither the ORDER BY dtincl
        // below nor the order of the history grid would be settled.
        a.relogio.advance(60 * 1000);
        marca(s, linhaDe(s, "CdTpNConf", 2), 2, true);
        s->dados()->post();
        kdv::test::assenta();
        // Each change of state leaves the state before it.
        QCOMPARE(a.db->rows(QStringLiteral("SELECT cdTpNConf, flsituacao, cdop FROM "
                                           "CliAlertasZUPHist ORDER BY dtincl")),
                 (QList<QVariantList>{{1, 1, 7}, {2, 0, 7}}));
        // The second change happened after the clock moved one minute, so its stamp is the
        // server's 08:04:00.
        QCOMPARE(a.db->rows(QStringLiteral(
                     "SELECT cdOpAlter, dtAlter FROM CliAlertasZUP WHERE CdTpNConf = 2")),
                 (QList<QVariantList>{{7, kServidor.addSecs(60)}}));
        // A change of "Baixar Alerta GR" alone is no change of state.
        marca(s, linhaDe(s, "CdTpNConf", 2), 1, true);
        s->dados()->post();
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM CliAlertasZUPHist")), 2);

        auto* paginas = a.filho<QTabWidget>(QStringLiteral("pcAlertasZUP"));
        paginas->setCurrentIndex(1);
        kdv::test::assenta();
        auto* grade = a.filho<kdv::controls::DBGrid>(QStringLiteral("grdAlertasZUPHist"));
        // The grid lists the newest change first, so row 0 is type 2. Its text is worked out from
        // the stored state alone: a stored 0 reads "Inativo => Ativo", since the new state is the
        // opposite of the old one. The operator appears by access name, ANA.
        QCOMPARE(grade->model()->rowCount(), 2);
        QCOMPARE(grade->model()->index(0, 2).data().toString(), QStringLiteral("Inativo => Ativo"));
        QCOMPARE(grade->model()->index(1, 2).data().toString(), QStringLiteral("Ativo => Inativo"));
        QCOMPARE(grade->model()->index(0, 3).data().toString(), QStringLiteral("ANA"));
        // recNo counts from 1, so this selects the older change, of type 1. The filter then keeps
        // the rows of the selected type, here a single one, and unticking it brings both back.
        grade->dataSet()->setRecNo(2);
        a.filho<QCheckBox>(QStringLiteral("cbFiltrarAlertaZUP"))->setChecked(true);
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(grade->model()->index(0, 0).data().toString(), QStringLiteral("DESVIO DE ROTA"));
        a.filho<QCheckBox>(QStringLiteral("cbFiltrarAlertaZUP"))->setChecked(false);
        QCOMPARE(grade->model()->rowCount(), 2);
        CONFERE_CAIXAS(a);
    }

    // --- sender e-mails

    void remetenteDominioEMascara() {
        Ambiente a;
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaRemetentes);
        clica(s->pbAdiciona());
        const int l = s->dados()->recNo() - 1;
        QVERIFY(editavel(s, l, 0));
        escolhe(s, l, 0, 2);
        auto* m = s->grade()->model();
        // The signature cells, phone, name and site, are filled before the address so the test can
        // see them emptied when the address turns out to be in the firm's domain.
        QVERIFY(m->setData(celula(s, l, 2), QStringLiteral("(19) 3234-1122")));
        QVERIFY(m->setData(celula(s, l, 3), QStringLiteral("EMPRESA")));
        QVERIFY(m->setData(celula(s, l, 4), QStringLiteral("www.empresa.invalid")));
        // An address in the firm's domain (letter case counts) empties and locks the signature.
        QVERIFY(m->setData(celula(s, l, 1), QStringLiteral("nc@TARVELLO.com.br")));
        QVERIFY(editavel(s, l, 2));
        QVERIFY(m->setData(celula(s, l, 1), QStringLiteral("nc@tarvello.com.br")));
        QVERIFY(!editavel(s, l, 2));
        QVERIFY(!editavel(s, l, 4));
        QVERIFY(s->dados()->fieldByName(QStringLiteral("dsNomeEmp")).isNull());
        clica(s->pbSalva());
        QVERIFY(s->dados()->fieldByName(QStringLiteral("dsNomeEmp")).isNull());
        // COALESCE is NULL only when all its arguments are, so a single 1 shows that phone, name
        // and site were stored as NULL and that the new row has no change stamp.
        QCOMPARE(a.db->rows(QStringLiteral("SELECT cdCli, cdTpEmailRemetente, cdOpIncl, dtIncl, "
                                           "CASE WHEN COALESCE(nrFone, dsNomeEmp, dsSite, "
                                           "dtAlter) IS NULL THEN 1 ELSE 0 END FROM "
                                           "CliRemetenteEmail")),
                 (QList<QVariantList>{{101, 2, 7, kServidor, 1}}));
        // A written row keeps its kind; the bare phone mask is stored as NULL.
        QVERIFY(!editavel(s, 0, 0));
        QVERIFY(m->setData(celula(s, 0, 1), QStringLiteral("avisos@boamesa.invalid")));
        QVERIFY(m->setData(celula(s, 0, 2), QStringLiteral("( )  -")));
        QVERIFY(m->setData(celula(s, 0, 3), QStringLiteral("BOA MESA")));
        // Moves the clock one second so the change stamp, 08:03:01, differs from the inclusion
        // stamp of the same row.
        a.relogio.advance(1000);
        clica(s->pbSalva());
        QCOMPARE(a.db->rows(QStringLiteral("SELECT dsRemetente, CASE WHEN nrFone IS NULL THEN 1 "
                                           "ELSE 0 END, dsNomeEmp, cdOpAlter, dtAlter FROM "
                                           "CliRemetenteEmail")),
                 (QList<QVariantList>{{QStringLiteral("avisos@boamesa.invalid"), 1,
                                       QStringLiteral("BOA MESA"), 7, kServidor.addSecs(1)}}));
        // The sender list is reached through the last page of the inner tabs, so both levels are
        // turned before the picture is taken.
        a.mostraAba(QStringLiteral("Parâmetros Adicionais"));
        a.w->pcParametrosGerais->setCurrentIndex(a.w->pcParametrosGerais->count() - 1);
        kdv::test::foto(*a.w, QStringLiteral("listascli_remetentes"));
        CONFERE_CAIXAS(a);
    }

    // A sender outside the firm's domain: each grid value in its own column, on insert (no
    // change stamps) and on change (the kind kept, the inclusion stamps kept).
    void remetenteGravadoInteiro() {
        Ambiente a;
        // An operator other than 7, for the inclusion stamp that the test rewrites further down.
        a.db->exec(
            QStringLiteral("INSERT INTO OP (CDOP, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES "
                           "(3, 'LIA', 'LIA', 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaRemetentes);
        clica(s->pbAdiciona());
        const int l = s->dados()->recNo() - 1;
        escolhe(s, l, 0, 2);
        auto* m = s->grade()->model();
        QVERIFY(m->setData(celula(s, l, 1), QStringLiteral("nc@boamesa.invalid")));
        QVERIFY(m->setData(celula(s, l, 2), QStringLiteral("(19) 3234-1122")));
        QVERIFY(m->setData(celula(s, l, 3), QStringLiteral("BOA MESA")));
        QVERIFY(m->setData(celula(s, l, 4), QStringLiteral("www.boamesa.invalid")));
        clica(s->pbSalva());
        const kdv::test::RowKind& k = kdv::test::rows::CliRemetenteEmail;
        // Columns in order: customer, address, kind, phone, name, site, then inclusion time and
        // operator, then change time and operator. Every text is different, so two swapped columns
        // would show.
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*a.db, k),
                         QStringList{QStringLiteral("101|nc@boamesa.invalid|2|(19) 3234-1122|BOA "
                                                    "MESA|www.boamesa.invalid|agora|7|~|~")});

        // Changes the table behind the open list, which loaded operator 7 and today's stamp. If a
        // later save wrote the inclusion columns back from the list, the result would show 7 and
        // agora in place of 3 and the 2020 date.
        a.db->exec(
            QStringLiteral("UPDATE CliRemetenteEmail SET cdOpIncl = 3, dtIncl = "
                           "'2020-01-02 03:04:05'"));
        QVERIFY(!editavel(s, 0, 0));
        QVERIFY(m->setData(celula(s, 0, 1), QStringLiteral("avisos@boamesa.invalid")));
        QVERIFY(m->setData(celula(s, 0, 2), QStringLiteral("(41) 99876-5432")));
        QVERIFY(m->setData(celula(s, 0, 3), QStringLiteral("BOA MESA LTDA")));
        QVERIFY(m->setData(celula(s, 0, 4), QStringLiteral("boamesa.invalid")));
        a.relogio.advance(1000);
        clica(s->pbSalva());
        KDV_COMPARE_ROWS(k, kdv::test::readRows(*a.db, k),
                         QStringList{QStringLiteral("101|avisos@boamesa.invalid|2|(41) "
                                                    "99876-5432|BOA MESA "
                                                    "LTDA|boamesa.invalid|2020-01-02 "
                                                    "03:04:05.000|3|agora|7")});
        CONFERE_CAIXAS(a);
    }

    void remetenteRecusas_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("mensagem");
        const QString verifique = QStringLiteral(" \r\nPor favor, verifique!");
        QTest::newRow("kind used") << 1 << "a@b.com.br"
                                   << QStringLiteral(
                                          "O tipo de rementente de e-mail selecionado "
                                          "já está cadastrado.") +
                                          verifique;
        QTest::newRow("two addresses")
            << 2 << "a@b.com.br;c@d.com.br"
            << QStringLiteral("Informe apenas UM e-mail válido.") + verifique;
        QTest::newRow("invalid") << 2 << "a@"
                                 << QStringLiteral("O e-mail informado não é válido.") + verifique;
        QTest::newRow("ending semicolon passes") << 2 << "a@b.com.br;" << QString();
    }
    // Adds one sender and saves it. A refusal must leave the table with its 1 seeded row and the
    // new row still in insert, so the user can correct it; an accepted row brings the count to 2.
    void remetenteRecusas() {
        QFETCH(int, tipo);
        QFETCH(QString, endereco);
        QFETCH(QString, mensagem);
        Ambiente a;
        a.db->exec(
            QStringLiteral("INSERT INTO CliRemetenteEmail (cdCli, dsRemetente, "
                           "cdTpEmailRemetente) VALUES (101, 'x@y.com.br', 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaRemetentes);
        clica(s->pbAdiciona());
        const int l = s->dados()->recNo() - 1;
        escolhe(s, l, 0, tipo);
        QVERIFY(s->grade()->model()->setData(celula(s, l, 1), endereco));
        if (!mensagem.isEmpty())
            a.caixas->answer(MsgButton::Ok, mensagem);
        clica(s->pbSalva());
        const int linhas = a.conta(QStringLiteral("SELECT COUNT(*) FROM CliRemetenteEmail"));
        if (mensagem.isEmpty()) {
            QCOMPARE(linhas, 2);
        } else {
            QCOMPARE(linhas, 1);
            QCOMPARE(s->dados()->state(), kdv::data::DataSetState::Insert);
            QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Atenção"));
        }
        CONFERE_CAIXAS(a);
    }

    // Removes a sender that exists only in the list and then one that is in the table. The same
    // question is asked both times, but the first removal must leave the table alone and the
    // second must delete from it at once.
    void remetenteNovoExcluidoSemTabela() {
        Ambiente a;
        a.db->exec(
            QStringLiteral("INSERT INTO CliRemetenteEmail (cdCli, dsRemetente, "
                           "cdTpEmailRemetente) VALUES (101, 'x@y.com.br', 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaRemetentes);
        clica(s->pbAdiciona());
        // The seeded sender is grid row 0, so the new one is row 1.
        escolhe(s, 1, 0, 2);
        QVERIFY(!s->pbRemove()->isEnabled());  // a row being edited is saved or cancelled first
        clica(s->pbCancela());
        clica(s->pbAdiciona());
        s->dados()->post();  // posted, not written
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja excluir e-mail do remetente?"));
        clica(s->pbRemove());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Confirma"));
        // Still the seeded row alone: the removed one had been posted in the list but never saved,
        // so there was nothing to delete from the table.
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM CliRemetenteEmail")), 1);
        s->dados()->first();
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Deseja excluir e-mail do remetente?"));
        clica(s->pbRemove());
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM CliRemetenteEmail")), 0);
        CONFERE_CAIXAS(a);
    }

    // The customer's save writes the sender row being edited only when it passes the list's
    // checks; otherwise nothing of the save is written.
    void salvaClienteComRemetente_data() {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("grava");
        QTest::newRow("valid") << "novo@boamesa.com.br" << true;
        QTest::newRow("invalid") << "novo@" << false;
    }
    void salvaClienteComRemetente() {
        QFETCH(QString, endereco);
        QFETCH(bool, grava);
        Ambiente a;
        // Answers the "only without AE" question beforehand. With the flag empty, the customer's
        // save would stop to ask for it, as salvaClientePostaAlertaEPedeSemAE shows.
        a.db->exec(QStringLiteral("UPDATE CLIENTE SET flEmailAlertaSomenteSemAE = 0"));
        a.db->exec(
            QStringLiteral("INSERT INTO CliRemetenteEmail (cdCli, dsRemetente, "
                           "cdTpEmailRemetente) VALUES (101, 'x@y.com.br', 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaRemetentes);
        // The sender cell is changed and left in edit, so the customer's save has to deal with a
        // row that its list has not checked yet.
        QVERIFY(s->grade()->model()->setData(celula(s, 0, 1), endereco));
        // Changes a customer field as well. Its value in the table afterwards tells whether the
        // customer part of the save was written.
        a.w->QueryCli->edit();
        a.w->QueryCli->fieldByName(QStringLiteral("dsUrlBaseApi"))
            .setValue(QStringLiteral("https://api.invalid"));
        kdv::test::assenta();
        // The boxes come in this order: the customer's confirmation first, then the refusal of the
        // sender. The list's check therefore runs after the user has already said yes.
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma ALTERAÇÃO?"));
        if (!grava)
            a.caixas->answer(MsgButton::Ok, QStringLiteral("O e-mail informado não é válido. "
                                                           "\r\nPor favor, verifique!"));
        clica(a.w->pbSalva);
        QCOMPARE(
            a.db->value(QStringLiteral("SELECT dsRemetente FROM CliRemetenteEmail")).toString(),
            grava ? endereco : QStringLiteral("x@y.com.br"));
        QCOMPARE(a.db->value(QStringLiteral("SELECT dsUrlBaseApi FROM CLIENTE WHERE cdcli = 101"))
                     .toString(),
                 grava ? QStringLiteral("https://api.invalid") : QString());
        QCOMPARE(a.caixas->unexpected(), QStringList());
        QCOMPARE(a.caixas->pending(), 0);
    }

    // --- document-operation translation

    void tipoOperacao() {
        Ambiente a;
        // The seeded operation TRF, of type 1, serves as the duplicate in the refusals below and
        // as one of the two rows deleted at the end.
        a.db->exec(
            QStringLiteral("INSERT INTO TipoOperacaoCli (cdCli, dsOperacaoCli, flTpOper) "
                           "VALUES (101, 'TRF', 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaTipoOperacao);
        auto* edit = qobject_cast<QLineEdit*>(s->entrada(QStringLiteral("dsOperacaoCli")));
        auto* tipo = qobject_cast<QComboBox*>(s->entrada(QStringLiteral("flTpOper")));
        // The switch unticked disables everything, whatever the list holds.
        QCOMPARE(s->dados()->recordCount(), 1);
        // The casts give the list one element type: the controls are of different classes, and the
        // braces need a common QWidget pointer.
        for (QWidget* c :
             {static_cast<QWidget*>(s->pbAdiciona()), static_cast<QWidget*>(s->pbRemove()),
              static_cast<QWidget*>(s->pbExporta()), static_cast<QWidget*>(s->grade()),
              static_cast<QWidget*>(edit)})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        auto* chave = qobject_cast<QCheckBox*>(a.w->controle(QStringLiteral("flUsaDeParaOperDoc")));
        // Ticking the switch frees the buttons but not the inputs, which open when a row is added.
        chave->click();
        kdv::test::assenta();
        QVERIFY(s->pbAdiciona()->isEnabled());
        QVERIFY(!edit->isEnabled());

        // Makes one attempt to add a row. The second argument is the position in the combo box,
        // with -1 for nothing chosen. Given a message, it expects the refusal, then cancels and
        // checks that the inputs are emptied for the next attempt. A failed check inside leaves
        // the lambda only, not the test.
        const auto salva = [&](const QString& texto, int item, const QString& mensagem) {
            clica(s->pbAdiciona());
            QVERIFY(edit->isEnabled());
            edit->setText(texto);
            tipo->setCurrentIndex(item);
            if (!mensagem.isEmpty())
                a.caixas->answer(MsgButton::Ok, mensagem);
            clica(s->pbSalva());
            if (!mensagem.isEmpty()) {
                QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Atenção"));
                clica(s->pbCancela());
                QVERIFY(edit->text().isEmpty());
                QCOMPARE(tipo->currentIndex(), -1);
            }
        };
        salva(QStringLiteral("   "), 0,
              QStringLiteral("Favor informar o código da operação no "
                             "cliente."));
        salva(QStringLiteral("COL"), -1, QStringLiteral("Favor informar o tipo de operação."));
        // TRF exists with another type: position 1 would store 2, against the seeded 1. It is
        // refused all the same, so the text alone makes the duplicate within a customer.
        salva(QStringLiteral("TRF"), 1, QStringLiteral("Operação no cliente já configurada!"));
        // Leading blanks are kept as typed, and the query below finds the row only with both of
        // them. A text made of blanks alone was refused above.
        salva(QStringLiteral("  ENT"), 0, QString());
        // This list stamps rows with the workstation's 08:00:00, not with the server's 08:03:00
        // used by the alert, ZUP and sender lists.
        QCOMPARE(a.db->rows(QStringLiteral("SELECT flTpOper, cdOpIncl, dtIncl FROM "
                                           "TipoOperacaoCli WHERE dsOperacaoCli = '  ENT'")),
                 (QList<QVariantList>{{1, 7, kAgora}}));
        const int l = linhaDe(s, "dsOperacaoCli", QStringLiteral("  ENT"));
        // Column 3 shows the operator's full name, ANA PAULA, where the ZUP history shows the
        // access name.
        QCOMPARE(celula(s, l, 1).data().toString(), QStringLiteral("Transferencia"));
        QCOMPARE(celula(s, l, 3).data().toString(), QStringLiteral("ANA PAULA"));
        // Mode 0 is the resting state of a list with entry controls. The dashboards test meets the
        // other two: 1 while adding and 2 while changing.
        QCOMPARE(s->modo(), 0);
        a.mostraAba(QStringLiteral("De\\Para Operação Docto"));
        kdv::test::foto(*a.w, QStringLiteral("listascli_depara"));

        // Export: asked, file chosen, announced.
        kdv::test::ScriptedFileChooser arquivos;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("deppara.xlsx"));
        // The first export is declined and no file is scripted for it. The later count of one file
        // request shows that a "No" never gets as far as the file dialog.
        a.caixas->answer(MsgButton::No, QStringLiteral("Confirma a exportação das configurações "
                                                       "'de\\para' da operação do documento "
                                                       "para o Excel?"));
        clica(s->pbExporta());
        arquivos.answer(arquivo);
        a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma a exportação das configurações "
                                                        "'de\\para' da operação do documento "
                                                        "para o Excel?"));
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Configurações 'de\\para' da operação do "
                                                       "documento exportadas com sucesso!"));
        clica(s->pbExporta());
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Exportação"));
        // The dialog offers the workbook format the file is written in (as the DDR list's does):
        // a name typed without extension ends in ".xlsx", and the file is such a workbook (a zip).
        QCOMPARE(arquivos.requests().size(), 1);
        QCOMPARE(arquivos.requests().last().defaultSuffix, QStringLiteral("xlsx"));
        QCOMPARE(arquivos.requests().last().filters.value(0).patterns,
                 QStringList{QStringLiteral("*.xlsx")});
        QFile planilha(arquivo);
        QVERIFY(planilha.open(QIODevice::ReadOnly));
        QCOMPARE(planilha.read(2), QByteArray("PK"));

        // Delete, then the empty list's warnings.
        for (int i = 0; i < 2; ++i) {
            a.caixas->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão da configuração "
                                                            "'de\\para' da operação do "
                                                            "documento?"));
            clica(s->pbRemove());
        }
        QCOMPARE(a.conta(QStringLiteral("SELECT COUNT(*) FROM TipoOperacaoCli")), 0);
        // With the list empty the buttons can still be clicked. They explain why there is nothing
        // to do instead of asking for confirmation.
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Não existe configuração 'de\\para' da "
                                                       "operação do documento para exclusão!"));
        clica(s->pbRemove());
        QCOMPARE(a.caixas->shown().last().caption, QStringLiteral("Exclusão"));
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Não existem configurações 'de\\para' da "
                                                       "operação do documento para "
                                                       "exportação!"));
        clica(s->pbExporta());
        CONFERE_CAIXAS(a);
    }

    // Each item of "Tipo de Operação" stores its own type; read again, the list names it.
    void tipoOperacaoItens_data() {
        // The stored type is the position plus one, so position 0 stores 1 and position 3 stores
        // 4. Two texts are expected because the new row takes its name from the combo box,
        // "Transferencia", while a list read again brings the accented "Transferência".
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("gravado");
        QTest::addColumn<QString>("lido");
        QTest::addColumn<QString>("mostrado");  // the row just added, before the list is read
        QTest::newRow("0") << 0 << 1 << "Transferência"
                           << "Transferencia";
        QTest::newRow("1") << 1 << 2 << "Coleta"
                           << "Coleta";
        QTest::newRow("2") << 2 << 3 << "Entrega"
                           << "Entrega";
        QTest::newRow("3") << 3 << 4 << "Coleta/Entrega"
                           << "Coleta/Entrega";
    }
    void tipoOperacaoItens() {
        QFETCH(int, item);
        QFETCH(int, gravado);
        QFETCH(QString, lido);
        QFETCH(QString, mostrado);
        Ambiente a;
        // Sets the switch in the table before the window opens, so the list is usable from the
        // start and the test need not tick the box.
        a.db->exec(QStringLiteral("UPDATE CLIENTE SET flUsaDeParaOperDoc = 1"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaTipoOperacao);
        auto* edit = qobject_cast<QLineEdit*>(s->entrada(QStringLiteral("dsOperacaoCli")));
        auto* tipo = qobject_cast<QComboBox*>(s->entrada(QStringLiteral("flTpOper")));
        QStringList itens;
        for (int i = 0; i < tipo->count(); ++i)
            itens << tipo->itemText(i);
        // The blanks after "Coleta" are part of the item's text, yet the grid is expected to show
        // the new row without them.
        QCOMPARE(itens, (QStringList{"Transferencia", "Coleta   ", "Entrega", "Coleta/Entrega"}));
        clica(s->pbAdiciona());
        edit->setText(QStringLiteral("OP"));
        tipo->setCurrentIndex(item);
        clica(s->pbSalva());
        QCOMPARE(a.db->rows(QStringLiteral("SELECT cdCli, dsOperacaoCli, flTpOper, cdOpIncl FROM "
                                           "TipoOperacaoCli")),
                 (QList<QVariantList>{{101, QStringLiteral("OP"), gravado, 7}}));
        QCOMPARE(celula(s, linhaDe(s, "dsOperacaoCli", QStringLiteral("OP")), 1).data().toString(),
                 mostrado);
        // Opens the customer a second time to have the list read from the table. The list is
        // fetched again because the earlier pointer belongs to the first window.
        a.abreCliente();
        s = a.lista(kdv::customers::kListaTipoOperacao);
        QCOMPARE(celula(s, linhaDe(s, "dsOperacaoCli", QStringLiteral("OP")), 1).data().toString(),
                 lido);
        CONFERE_CAIXAS(a);
    }

    // Another customer's operation of the same text is no duplicate: the row is written whole
    // for this customer (inclusion stamped, change left empty) and the other's row stays.
    void tipoOperacaoDeOutroCliente() {
        Ambiente a;
        a.db->exec(QStringLiteral("UPDATE CLIENTE SET flUsaDeParaOperDoc = 1"));
        a.db->exec(
            QStringLiteral("INSERT INTO TipoOperacaoCli (cdCli, dsOperacaoCli, flTpOper) "
                           "VALUES (102, 'COL', 2)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaTipoOperacao);
        clica(s->pbAdiciona());
        qobject_cast<QLineEdit*>(s->entrada(QStringLiteral("dsOperacaoCli")))
            ->setText(QStringLiteral("COL"));
        qobject_cast<QComboBox*>(s->entrada(QStringLiteral("flTpOper")))->setCurrentIndex(3);
        clica(s->pbSalva());
        // Position 3 stores type 4. The inclusion time is spelled out as 08:00:00 because this
        // list uses the workstation's clock, where the server's time would read "agora". The other
        // customer's row, with the same text and type 2, keeps its NULL stamps.
        KDV_COMPARE_ROWS(kdv::test::rows::TipoOperacaoCli,
                         kdv::test::readRows(*a.db, kdv::test::rows::TipoOperacaoCli),
                         (QStringList{QStringLiteral("101|COL|4|7|2024-05-10 08:00:00.000|~|~"),
                                      QStringLiteral("102|COL|2|~|~|~|~")}));
        QCOMPARE(s->modo(), 0);
        CONFERE_CAIXAS(a);
    }

    // --- dashboards

    void dashboards() {
        Ambiente a;
        // The first customer's row is a panel but not active, so the "Sim" and "Não" columns
        // cannot be swapped unnoticed. The second customer holds the name and address that the
        // first is about to use.
        a.db->exec(QStringLiteral(
            "INSERT INTO DashboardClienteConfig (cdCli, dsNome, dsUrlDashboard, flPainel, "
            "flAtivo) VALUES (101, 'Diario', 'https://d.invalid/1', 1, 0), (102, 'Entregas', "
            "'https://d.invalid/2', 0, 1)"));
        a.abreCliente();
        SubCadastro* s = a.lista(kdv::customers::kListaDashboard);
        auto* nome = qobject_cast<QLineEdit*>(s->entrada(QStringLiteral("dsNome")));
        auto* url = qobject_cast<QLineEdit*>(s->entrada(QStringLiteral("dsUrlDashboard")));
        QCOMPARE(celula(s, 0, 2).data().toString(), QStringLiteral("Sim"));
        QCOMPARE(celula(s, 0, 3).data().toString(), QStringLiteral("Não"));
        QVERIFY(!nome->isEnabled());

        clica(s->pbAdiciona());
        QVERIFY(qobject_cast<QCheckBox*>(s->entrada(QStringLiteral("flPainel")))->isChecked());
        QVERIFY(qobject_cast<QCheckBox*>(s->entrada(QStringLiteral("flAtivo")))->isChecked());
        // Separators, the no-break space and the broken bar are dropped as typed.
        QTest::keyClicks(nome, QStringLiteral("E#n;t|r") + QChar(0x00A0) + QStringLiteral("e") +
                                   QChar(0x00A6) + QStringLiteral("gas"));
        QCOMPARE(nome->text(), QStringLiteral("Entregas"));
        // The address is still empty, so this save is refused. The list stays in add mode with the
        // name kept, which is why filling in the address is enough for the next save to pass.
        a.caixas->answer(MsgButton::Ok, QStringLiteral("Favor informar a URL do Dashboard."));
        clica(s->pbSalva());
        // Another customer's name and address are free to use.
        url->setText(QStringLiteral("https://d.invalid/2"));
        clica(s->pbSalva());
        QCOMPARE(a.db->rows(QStringLiteral("SELECT flPainel, flAtivo, cdOpIncl, dtIncl FROM "
                                           "DashboardClienteConfig WHERE cdCli = 101 AND dsNome "
                                           "= 'Entregas'")),
                 (QList<QVariantList>{{1, 1, 7, kAgora}}));
        // The new row whole: the workstation's time, no change stamps yet.
        KDV_COMPARE_ROWS(
            kdv::test::rows::DashboardClienteConfig,
            kdv::test::readRows(*a.db, kdv::test::rows::DashboardClienteConfig,
                                QStringLiteral("dsNome = 'Entregas' AND cdCli = 101")),
            QStringList{QStringLiteral("101|Entregas|https://d.invalid/2|1|1|7|%1|~|~")
                            .arg(kAgora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))});
        QCOMPARE(s->modo(), 0);

        // Tries a row that must be refused, then checks that the list is still adding and that the
        // focus went to the field at fault. It cancels at the end so the next attempt can press
        // "+" again.
        const auto duplicado = [&](const QString& n, const QString& u, const QString& mensagem,
                                   QWidget* foco) {
            clica(s->pbAdiciona());
            nome->setText(n);
            url->setText(u);
            a.caixas->answer(MsgButton::Ok, mensagem);
            clica(s->pbSalva());
            QCOMPARE(s->modo(), 1);
            QCOMPARE(QApplication::focusWidget(), foco);
            clica(s->pbCancela());
        };
        // In each attempt one field alone is wrong: a blank name with an unused address, then the
        // customer's own name Diario with a free address, then a free name with the address Diario
        // already has.
        duplicado(QStringLiteral(" "), QStringLiteral("x"),
                  QStringLiteral("Favor informar o Nome ."), nome);
        duplicado(QStringLiteral("Diario"), QStringLiteral("https://d.invalid/9"),
                  QStringLiteral("Nome de configuração para o Dashboard já cadastrado!"), nome);
        duplicado(QStringLiteral("Outro"), QStringLiteral("https://d.invalid/1"),
                  QStringLiteral("URL do Dashboard já cadastrado!"), url);

        // Changing the address and both boxes keeps the row's own name without a duplicate
        // message; the changed row whole, its inclusion untouched.
        s->dados()->locate({QStringLiteral("dsNome")}, {QStringLiteral("Diario")});
        // Raises the grid's double-click signal directly. It opens the current row for changing,
        // so the locate above has to select it first.
        emit s->grade()->recordDoubleClicked();
        QCOMPARE(s->modo(), 2);
        QCOMPARE(nome->text(), QStringLiteral("Diario"));
        auto* painel = qobject_cast<QCheckBox*>(s->entrada(QStringLiteral("flPainel")));
        auto* ativo = qobject_cast<QCheckBox*>(s->entrada(QStringLiteral("flAtivo")));
        QVERIFY(painel->isChecked());
        QVERIFY(!ativo->isChecked());
        url->setText(QStringLiteral("https://d.invalid/novo"));
        // Flips both boxes from the seeded values, panel 1 to 0 and active 0 to 1, which the row
        // below shows as "0|1".
        painel->click();
        ativo->click();
        clica(s->pbSalva());
        // The inclusion columns stay NULL because the seeded row had none: a change must not fill
        // them in. Operator 7 and the workstation's 08:00:00 go to the change columns.
        KDV_COMPARE_ROWS(
            kdv::test::rows::DashboardClienteConfig,
            kdv::test::readRows(*a.db, kdv::test::rows::DashboardClienteConfig,
                                QStringLiteral("dsNome = 'Diario'")),
            QStringList{QStringLiteral("101|Diario|https://d.invalid/novo|0|1|~|~|7|%1")
                            .arg(kAgora.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))});
        a.mostraAba(QStringLiteral("Dashboard"));
        kdv::test::foto(*a.w, QStringLiteral("listascli_dashboard"));
        CONFERE_CAIXAS(a);
    }
};

// Supplies main(): it creates the application object and runs the slots of the class. The
// generated code included after it is needed because a class with Q_OBJECT is declared in this
// source file and not in a header.
QTEST_MAIN(TestListasCli)
#include "tst_listascli.moc"
