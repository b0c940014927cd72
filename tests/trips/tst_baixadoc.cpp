// The manual drop of a trip's documents: the trip list, the recipients and their documents, the
// step buttons by state and right, each step's writes, failing documents, another trip of the
// monitoring, the departure through the database, and the consult opening the window; offscreen,
// rights loaded, boxes scripted, time on a manual clock.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBNavigator.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/support/WrittenRows.h"
#include "tests/trips/TextosJanela.h"
#include "tests/trips/ViagensFixture.h"
#include "trips/UBaixaDocumento.h"
#include "trips/UConsViag.h"

namespace kdv::trips {
void registraJanelas();
}

using namespace kdv;
using test::ViagensFixture;
using Passo = TfrmBaixaDocumento::Passo;

namespace {

// Start of the manual clock. The expected dates are worked out from it: "10/05/2024 10:00:00" in
// the history rows, and 10:03 in the departure test, where the server runs three minutes ahead.
const QDateTime kAgora(QDate(2024, 5, 10), QTime(10, 0));
// The rights in the order of the step buttons: ...13 arrival, ...14 start of unloading, ...15 end
// of unloading, ...16 departure. The rows of buttons_data() with one right alone show this
// pairing.
const QStringList kDireitos{"300013013", "300013014", "300013015", "300013016"};
// Text expected in dsDados of every event these tests compare through eventos(), whichever step
// wrote it.
const QString kEvento = QStringLiteral("BAIXA DE DOCUMENTOS - RORUVODA - MANUAL");

// Monitoring 9 with trips 5 (in progress, the opener's), 6 (in progress), 7 (new) and 8
// (cancelled). Trip 5's recipients: MARIA SOUZA (person 2, document 21, state 5, sequence 1),
// "Mercado Bom Preço" (no person: documents 11, 12 and 13 pending, sequences 2-4), ATACADO
// SERRA (no person: 31 unloading, 32 unloaded, sequences 5-6) and JOSE (person 3, document 41
// at the customer's address 1, sequence 7). Trip 6 has "LOJA SEIS" (document 61, pending);
// document 61 is on trip 5 too.
struct Fixture : ViagensFixture {
    // As a member it outlives the body of ~Fixture(), so the window is deleted while the manual
    // clock still exists.
    base::ManualClock relogio{kAgora};

    Fixture() {
        db.exec(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao, cdCli) VALUES (9, 5, 1, "
            "101)");
        viagem(5, {{"flSituacao", 1}, {"cdMonitViag", 9}});
        viagem(6, {{"flSituacao", 1}, {"cdMonitViag", 9}});
        viagem(7, {{"flSituacao", 0}, {"cdMonitViag", 9}});
        viagem(8, {{"flSituacao", 3}, {"cdMonitViag", 9}});
        // Persons 2 and 3 get a register address unlike the ones written on their documents and in
        // CLIENDERDEST. The street text alone then tells which source the window used.
        db.exec(
            "UPDATE CADASTROPFJ SET dsRua = 'RUA DO REGISTRO', CdCid = 2, nrFone1 = '1333' "
            "WHERE CdPFJ IN (2, 3)");
        // Address 1 of customer 101 for person 3. Document 41 reaches it through its VLSEQDEST of
        // 1; without this row the case of the customer's address has nothing to find.
        db.exec(
            "INSERT INTO CLIENDERDEST (CDCLI, VLSEQCLI, CDCLIDEST, DSRUA, CDCID, NRFONE1) "
            "VALUES (101, 1, 3, 'RUA DO CLIENTE', 1, '1999')");
        // The street on the document must not appear in the window: with a person and no address
        // sequence, the expected street is "RUA DO REGISTRO".
        documento(21, 2, {}, 5, 1, {{"dsRua", "RUA DO DOCUMENTO"}});
        // First of the recipient's three documents by sequence, hence the current one when
        // recipient 2 is chosen. It is the only one of the three with address, coordinates and
        // operation type, and the details tests read it.
        documento(11, 0, "Mercado Bom Preço", 4, 2,
                  {{"dsRua", "RUA DO MERCADO"},
                   {"cdCid", 1},
                   {"vlLat", -22.5},
                   {"vlLong", -47.25},
                   {"flTpDoc", 1},
                   {"flTpOper", 3},
                   {"nrFone1", "1911"}});
        documento(12, 0, "Mercado Bom Preço", 4, 3, {{"flTpDoc", 2}});
        documento(13, 0, "Mercado Bom Preço", 4, 4, {{"flTpDoc", 9}});
        documento(31, 0, "ATACADO SERRA", 6, 5);
        // Arrived two hours and began unloading one hour before the clock's now, with no end date.
        // The departure test checks that the two dates are kept and that the missing one stays
        // null.
        documento(32, 0, "ATACADO SERRA", 1, 6,
                  {{"vlLat", -23.25},
                   {"vlLong", -46.5},
                   {"dtChegadaCli", kAgora.addSecs(-7200)},
                   {"dtIniCarreg", kAgora.addSecs(-3600)}});
        // Both the document and person 3's register have a street, yet the expected one is the
        // customer's address, so this document proves that the address sequence comes first.
        documento(41, 3, {}, 4, 7, {{"VLSEQDEST", 1}, {"dsRua", "RUA DO DOCUMENTO"}});
        documento(61, 0, "LOJA SEIS", 4, 8, {}, 6);
        // The second link is inserted directly because documento() would also insert a second
        // DocsCliente row for 61. It makes LOJA SEIS the fifth recipient of trip 5.
        insere("DocsViagem", {{"cdDoc", 61}, {"cdViag", 5}, {"flSituacao", 4}});
        // The list is shared by the whole program, so it is filled before a window opens and
        // emptied in cleanup(). A test wanting other rights assigns them after building the
        // fixture, as buttons() does.
        ListaDireitosAcesso() = kDireitos;
    }
    // Writes a document and its link to one trip, both with the same state. The arguments
    // overwrite equal keys in colunas. A cdPfj of 0 or an empty name leaves that column out of the
    // insert, which is how a recipient without a person is made.
    void documento(int cdDoc, int cdPfj, const QString& nome, int situacao, int seq,
                   QVariantHash colunas = {}, int cdViag = 5) const {
        colunas.insert("cdDoc", cdDoc);
        colunas.insert("cdCli", 101);
        colunas.insert("nrDoc", QStringLiteral("D-%1").arg(cdDoc));
        colunas.insert("flSituacao", situacao);
        colunas.insert("nrSeq", seq);
        if (cdPfj > 0)
            colunas.insert("cdpfj", cdPfj);
        if (!nome.isEmpty())
            colunas.insert("dsNome", nome);
        insere("DocsCliente", colunas);
        insere("DocsViagem", {{"cdDoc", cdDoc}, {"cdViag", cdViag}, {"flSituacao", situacao}});
    }

    // Sets the opener's codes before Inicializa(), after which the lists are filled and a trip is
    // current. A cdMonit of 0 opens the window without a monitoring. The window is kept in baixa
    // for the helpers below and for the destructor.
    TfrmBaixaDocumento* abreBaixa(int cdViag = 5, int cdMonit = 9) {
        baixa = forms::Forms::create<TfrmBaixaDocumento>(nullptr);
        baixa->CdViag = cdViag;
        baixa->CdMonit = cdMonit;
        baixa->CdCli = 101;
        baixa->Inicializa();
        return baixa;
    }
    // The pointer is null when a test never opened the window through the fixture or the window is
    // already gone, and deleting null does nothing.
    ~Fixture() { delete baixa.data(); }

    // The operator picks the recipient of that number.
    void destinatario(int numero) const { QVERIFY(baixa->qryDest->locate({"nrDest"}, {numero})); }
    // Reads a column by row index instead of walking the records, so the current record can still
    // be checked afterwards, as opening() does. A closed data set gives an empty list, but the
    // field must exist.
    QStringList coluna(data::DataSet* q, const char* campo) const {
        QStringList r;
        const int c = q->fieldByName(QLatin1String(campo)).index();
        for (int i = 0; q->isActive() && i < q->rowCount(); ++i)
            r << q->valueAt(i, c).toString();
        return r;
    }
    // The four buttons as "1" enabled or "0" disabled.
    QString botoes() const {
        QString r;
        for (QPushButton* b :
             {baixa->btnChegada, baixa->btnIniDescarga, baixa->btnFimDescarga, baixa->btnSaida})
            r += b->isEnabled() ? u'1' : u'0';
        return r;
    }
    // One text per document linked to trip 5: its number, its state in DocsCliente and its state
    // in DocsViagem. "11|5|5" means that document 11 is in state 5 on both. A document without a
    // link to trip 5 is left out of the result.
    QStringList situacoes(const QString& docs) const {
        return linhas(QStringLiteral("SELECT d.cdDoc, d.flSituacao, dv.flSituacao FROM DocsCliente "
                                     "d INNER JOIN DocsViagem dv ON dv.cdDoc = d.cdDoc AND "
                                     "dv.cdViag = 5 WHERE d.cdDoc IN (%1) ORDER BY d.cdDoc")
                          .arg(docs));
    }
    // All events in the order written, with null columns shown as "null". "9|5|7|...|7|null|null"
    // reads as monitoring 9, trip 5, event 7, the text, operator 7, then no cdNConf and no cdMsg.
    QStringList eventos() const {
        return linhas(
            "SELECT cdMonit, cdViag, cdEvento, dsDados, cdop, cdNConf, cdMsg FROM "
            "MonitEvento ORDER BY cdMonitEvento",
            {}, "null");
    }
    // Empties itself when the window is deleted elsewhere, so the destructor cannot delete it
    // twice.
    QPointer<TfrmBaixaDocumento> baixa;
};

// Asks the model for the colour of the row's first cell. When the model gives none the result is
// an invalid QColor, which is what the isValid() checks rely on.
QColor fundo(const controls::DBGrid* g, int linha) {
    return g->model()->index(linha, 0).data(Qt::BackgroundRole).value<QColor>();
}
QColor texto(const controls::DBGrid* g, int linha) {
    return g->model()->index(linha, 0).data(Qt::ForegroundRole).value<QColor>();
}

}  // namespace

// Each test builds its own Fixture, so no rows written by one test reach the next. Functions
// ending in _data supply rows for the test of the same name, which runs once per row.
class TestBaixaDocumento : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and again before each of its data rows, so registraJanelas()
    // is called many times in one process.
    void init() { trips::registraJanelas(); }
    // Qt Test calls this even when a comparison has ended the test early, so one test's rights
    // don't leak into the next.
    void cleanup() { ListaDireitosAcesso().clear(); }

    // The monitoring's trips newest first on the opener's (lime; cancelled light red, others
    // grey), its state, the recipients numbered by their first sequence and then name.
    void opening() {
        Fixture f;
        TfrmBaixaDocumento* w = f.abreBaixa();
        // The list runs from the highest trip code down while the current record is the opener's
        // trip, the last row. The colour checks below use these positions: row 0 is trip 8, row 1
        // is trip 7 and row 3 is trip 5.
        QCOMPARE(f.coluna(w->qryViagens, "cdViag"), (QStringList{"8", "7", "6", "5"}));
        QCOMPARE(w->qryViagens->fieldByName("cdViag").value().toInt(), 5);
        QCOMPARE(w->ViagemMostrada(), 5);
        QCOMPARE(w->lbSitViagem->text(), QStringLiteral("Sit: EM ANDAMENTO"));
        QCOMPARE(w->pgBaixa->currentIndex(), 0);
        QCOMPARE(w->pgBaixa->tabText(1), QStringLiteral("Detalhes do Documento"));
        QCOMPARE(fundo(w->grdViagens, 3), QColor(0x00, 0xFF, 0x00));
        QCOMPARE(texto(w->grdViagens, 0), QColor(0xFF, 0x80, 0x80));
        QCOMPARE(texto(w->grdViagens, 1), QColor(Qt::gray));
        // A trip that isn't the opener's is marked by its text colour alone, with no background.
        QVERIFY(!fundo(w->grdViagens, 1).isValid());

        // Trip 5's eight documents fall into five recipients. Their first sequences are 1, 2, 5, 7
        // and 8, which become numbers 1 to 5. The other tests choose recipients by these numbers.
        QCOMPARE(f.coluna(w->qryDest, "nrDest"), (QStringList{"1", "2", "3", "4", "5"}));
        // The name typed on the documents is expected in capitals. Documents 21 and 41 are stored
        // without a name, so theirs comes through the person.
        QCOMPARE(f.coluna(w->qryDest, "dsNome"),
                 (QStringList{"MARIA SOUZA", "MERCADO BOM PREÇO", "ATACADO SERRA",
                              "JOSE SEM VIAGEM", "LOJA SEIS"}));
        QCOMPARE(w->lbQtdeDest->text(), QStringLiteral("5 destinatários listados"));
        QVERIFY(f.caixas.unexpected().isEmpty());

        // without a monitoring, the opener's trip alone
        TfrmBaixaDocumento* sozinha = f.abreBaixa(6, 0);
        // Trip 6 still belongs to monitoring 9 in its own row, so it is the CdMonit of 0 given to
        // the window that keeps the other trips out.
        QCOMPARE(f.coluna(sozinha->qryViagens, "cdViag"), (QStringList{"6"}));
        QCOMPARE(sozinha->lbQtdeDest->text(), QStringLiteral("1 destinatários listados"));
    }

    // What the operator reads: the title bar, the pages, the groups, every grid's column
    // titles, the step buttons and the label before each field of the details page.
    void texts_data() {
        // Says where the texts are read: an empty text for the title bar, the name of a control,
        // "grupos" for the group boxes, or "rotulo:" and a field's name for the label that belongs
        // to it.
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QStringList>("textos");
        QTest::newRow("title bar") << QString() << QStringList{"Baixa de Documentos"};
        QTest::newRow("pages") << "pgBaixa" << QStringList{"Documentos", "Detalhes do Documento"};
        QTest::newRow("groups") << "grupos"
                                << QStringList{"Lista de AEs", "Selecione o Destinatário"};
        QTest::newRow("trips") << "grdViagens" << QStringList{"Nº AE"};
        QTest::newRow("documents")
            << "grdDocs"
            << QStringList{"Nome/Descrição do Local de Entrega", "Cidade (UF)", "Tipo Documento",
                           "Nº Doc.", "Sit. Doc."};
        // The ampersand marks the shortcut letter and is part of the compared text, so moving or
        // losing a shortcut fails the test.
        QTest::newRow("arrival") << "btnChegada" << QStringList{"&Chegada ao Cliente"};
        QTest::newRow("unloading start") << "btnIniDescarga" << QStringList{"&Início de Descarga"};
        QTest::newRow("unloading end") << "btnFimDescarga" << QStringList{"&Fim de Descarga"};
        QTest::newRow("departure") << "btnSaida" << QStringList{"&Saída do Cliente"};
        QTest::newRow("return") << "btnRetornar" << QStringList{"&Retornar"};
        QTest::newRow("detail Nº Documento") << "rotulo:ednrDoc" << QStringList{"Nº Documento"};
        QTest::newRow("detail Tipo Documento")
            << "rotulo:eddsTpDoc" << QStringList{"Tipo Documento"};
        QTest::newRow("detail Data Prev Chegada")
            << "rotulo:eddtPrevista" << QStringList{"Data Prev Chegada"};
        QTest::newRow("detail Data Prev Saída")
            << "rotulo:eddtPrevistaSaida" << QStringList{"Data Prev Saída"};
        QTest::newRow("detail Data Realizada")
            << "rotulo:eddtRealizada" << QStringList{"Data Realizada"};
        QTest::newRow("detail Nome") << "rotulo:eddsNome" << QStringList{"Nome"};
        QTest::newRow("detail Logradouro") << "rotulo:eddsRua" << QStringList{"Logradouro"};
        QTest::newRow("detail Número") << "rotulo:ednrRua" << QStringList{"Número"};
        QTest::newRow("detail Complemento") << "rotulo:eddsComplRua" << QStringList{"Complemento"};
        QTest::newRow("detail Bairro") << "rotulo:eddsBairro" << QStringList{"Bairro"};
        QTest::newRow("detail CEP") << "rotulo:ednrCEP" << QStringList{"CEP"};
        QTest::newRow("detail Cidade") << "rotulo:eddsCidade" << QStringList{"Cidade"};
        QTest::newRow("detail Telefone Fixo") << "rotulo:ednrFone1" << QStringList{"Telefone Fixo"};
        QTest::newRow("detail Celular") << "rotulo:ednrFone2" << QStringList{"Celular"};
        QTest::newRow("detail Latitude") << "rotulo:eddsLat" << QStringList{"Latitude"};
        QTest::newRow("detail Longitude") << "rotulo:eddsLong" << QStringList{"Longitude"};
        QTest::newRow("detail Tipo de Operação")
            << "rotulo:eddsTpOper" << QStringList{"Tipo de Operação"};
        QTest::newRow("detail Nº CNPJ") << "rotulo:ednrCGCCPF" << QStringList{"Nº CNPJ"};
    }
    void texts() {
        QFETCH(QString, onde);
        QFETCH(QStringList, textos);
        Fixture f;
        const TfrmBaixaDocumento* w = f.abreBaixa();
        KDV_COMPARE_TEXTS(w, onde, textos);
    }

    // A recipient's documents with the grid's texts and colours, and where the address comes
    // from: the document without a person, the customer's address with a sequence, else the
    // recipient's register.
    void documentsOfARecipient_data() {
        // The recipient's number in the list (nrDest), not the person's code: number 4 is person
        // 3.
        QTest::addColumn<int>("numero");
        QTest::addColumn<QStringList>("docs");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<QStringList>("situacoes");
        QTest::addColumn<QString>("rua");
        QTest::addColumn<QString>("cidade");
        QTest::addColumn<QString>("fone");
        // Type 1 reads as NOTA FISCAL, 2 as CONHECIMENTO DE FRETE, and the unlisted 9 as OUTROS.
        // The address is the one written on document 11, the first of the three.
        QTest::newRow("no person: the document")
            << 2 << QStringList{"D-11", "D-12", "D-13"}
            << QStringList{"NOTA FISCAL", "CONHECIMENTO DE FRETE", "OUTROS"}
            << QStringList{"PENDENTE", "PENDENTE", "PENDENTE"} << "RUA DO MERCADO"
            << "CAMPINAS/SP"
            << "1911";
        // Document 21 was stored without a type, which also reads as OUTROS. City and phone must
        // come from the register together with the street, so a mix of sources would fail.
        QTest::newRow("person: its register")
            << 1 << QStringList{"D-21"} << QStringList{"OUTROS"}
            << QStringList{"CHEGADA NO CLIENTE"} << "RUA DO REGISTRO"
            << "SANTOS/SP"
            << "1333";
        QTest::newRow("address sequence: the customer's address")
            << 4 << QStringList{"D-41"} << QStringList{"OUTROS"} << QStringList{"PENDENTE"}
            << "RUA DO CLIENTE"
            << "CAMPINAS/SP"
            << "1999";
    }
    void documentsOfARecipient() {
        QFETCH(int, numero);
        Fixture f;
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(numero);
        QTEST(f.coluna(w->qryDocs, "nrDoc"), "docs");
        QTEST(f.coluna(w->qryDocs, "dsTpDoc"), "tipos");
        QTEST(f.coluna(w->qryDocs, "dsSituacao"), "situacoes");
        // These fields follow the current document, which is the recipient's first one right after
        // the recipient is chosen.
        QTEST(w->findChild<QLineEdit*>("eddsRua")->text(), "rua");
        QTEST(w->findChild<QLineEdit*>("eddsCidade")->text(), "cidade");
        QTEST(w->findChild<QLineEdit*>("ednrFone1")->text(), "fone");
        QCOMPARE(w->grdDocs->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Nome/Descrição do Local de Entrega"));
    }

    // The document's operation type, every listed code and one that is not.
    void operationTypes_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << 1 << "TRANSFERÊNCIA";
        QTest::newRow("2") << 2 << "COLETA";
        QTest::newRow("3") << 3 << "ENTREGA";
        QTest::newRow("4") << 4 << "COLETA/ENTREGA";
        // A code outside the list leaves the field blank, with no fallback such as the OUTROS of
        // the document type.
        QTest::newRow("5, not listed") << 5 << "";
    }
    void operationTypes() {
        QFETCH(int, tipo);
        Fixture f;
        // Changed before the window opens, so that the first read already carries the code.
        // Document 11 is the one current when recipient 2 is chosen.
        f.db.exec("UPDATE DocsCliente SET flTpOper = :t WHERE cdDoc = 11", {{"t", tipo}});
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(2);
        QTEST(w->findChild<QLineEdit*>("eddsTpOper")->text(), "texto");
    }

    // The details page: coordinates as degrees, operation type, navigator over the list; the
    // document colours by state.
    void detailsAndColours() {
        Fixture f;
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(2);
        // The sign becomes the hemisphere letter and the fraction becomes minutes: for -22.5, 0.5
        // x 60 = 30, giving 22:30:00(S). For -47.25, 0.25 x 60 = 15, and the longitude's degrees
        // take three digits: 047:15:00(O).
        QCOMPARE(w->findChild<QLineEdit*>("eddsLat")->text(), QStringLiteral("22:30:00(S)"));
        QCOMPARE(w->findChild<QLineEdit*>("eddsLong")->text(), QStringLiteral("047:15:00(O)"));
        QCOMPARE(w->findChild<QLineEdit*>("eddsTpOper")->text(), QStringLiteral("ENTREGA"));
        // The navigator moves the same data set that the fields show, so the last document,
        // sequence 4, replaces D-11 in the details.
        w->nvDocs->btnLast->click();
        QCOMPARE(w->findChild<QLineEdit*>("ednrDoc")->text(), QStringLiteral("D-13"));
        QVERIFY(!fundo(w->grdDocs, 0).isValid());

        // Only the link to the trip changes while DocsCliente stays in state 4, so the colours
        // below show that the grid follows the state in DocsViagem.
        f.db.exec("UPDATE DocsViagem SET flSituacao = 7 WHERE cdDoc = 12");
        f.db.exec("UPDATE DocsViagem SET flSituacao = 99 WHERE cdDoc = 13");
        f.db.exec("UPDATE DocsViagem SET flSituacao = 5 WHERE cdDoc = 11");
        // Leaving the recipient and coming back makes the window read its documents again. Without
        // this the grid would still show the states read before the updates.
        f.destinatario(1);
        f.destinatario(2);
        QCOMPARE(fundo(w->grdDocs, 0), QColor(0xC9, 0xED, 0xCD));
        QCOMPARE(fundo(w->grdDocs, 1), QColor(0xB0, 0x09, 0xC4));
        QCOMPARE(texto(w->grdDocs, 1), QColor(Qt::white));
        QCOMPARE(fundo(w->grdDocs, 2), QColor(0xB8, 0xB3, 0xD9));
        // Recipient 3 covers the two states left: document 31 unloading (6) on row 0 and document
        // 32 unloaded (1) on row 1.
        f.destinatario(3);
        QCOMPARE(fundo(w->grdDocs, 0), QColor(0xAE, 0xC9, 0xAD));
        QCOMPARE(fundo(w->grdDocs, 1), QColor(0xD0, 0xCC, 0xE6));
    }

    // Each button by the current document's state, its departure date and the rights; a trip
    // not in progress disables them all.
    void buttons_data() {
        // State of document 21 in its link to the trip. The expected texts follow the order of
        // botoes(): arrival, start of unloading, end of unloading, departure.
        QTest::addColumn<int>("situacao");
        QTest::addColumn<bool>("saiu");
        QTest::addColumn<QStringList>("direitos");
        QTest::addColumn<int>("sitViagem");
        QTest::addColumn<QString>("botoes");
        QTest::newRow("pending") << 4 << false << kDireitos << 1 << "1000";
        // Without the right to the step that is due, departure is offered instead, provided its
        // own right is there. State 4 with rights ...14 to ...16 gives "0001", not "0000".
        QTest::newRow("pending without the arrival right: departure")
            << 4 << false << QStringList{"300013014", "300013015", "300013016"} << 1 << "0001";
        QTest::newRow("arrived") << 5 << false << kDireitos << 1 << "0100";
        QTest::newRow("unloading") << 6 << false << kDireitos << 1 << "0010";
        QTest::newRow("unloaded") << 1 << false << kDireitos << 1 << "0001";
        // An unloaded document has only the departure left, so without that right there is nothing
        // to fall back on and no button is enabled.
        QTest::newRow("unloaded without the departure right")
            << 1 << false << QStringList{"300013013", "300013014", "300013015"} << 1 << "0000";
        QTest::newRow("left") << 99 << true << kDireitos << 1 << "0000";
        // each step's own right, alone and missing
        QTest::newRow("pending, its right alone")
            << 4 << false << QStringList{"300013013"} << 1 << "1000";
        QTest::newRow("arrived, its right alone")
            << 5 << false << QStringList{"300013014"} << 1 << "0100";
        QTest::newRow("arrived without the unloading right")
            << 5 << false << QStringList{"300013013", "300013015", "300013016"} << 1 << "0001";
        QTest::newRow("unloading, its right alone")
            << 6 << false << QStringList{"300013015"} << 1 << "0010";
        QTest::newRow("unloading without the end right")
            << 6 << false << QStringList{"300013013", "300013014", "300013016"} << 1 << "0001";
        QTest::newRow("unloaded, its right alone")
            << 1 << false << QStringList{"300013016"} << 1 << "0001";
        // State 7 enables none of the first three steps, even with all the rights, and leaves just
        // the departure.
        QTest::newRow("state 7") << 7 << false << kDireitos << 1 << "0001";
        // The same document and rights give "1000" when the trip is in progress, so the trip's
        // state alone turns the buttons off.
        QTest::newRow("trip new") << 4 << false << kDireitos << 0 << "0000";
        QTest::newRow("trip concluded, unloaded") << 1 << false << kDireitos << 2 << "0000";
    }
    void buttons() {
        QFETCH(int, situacao);
        QFETCH(bool, saiu);
        QFETCH(QStringList, direitos);
        QFETCH(int, sitViagem);
        Fixture f;
        // Only the link's state is changed, so the buttons are shown to depend on DocsViagem and
        // not on the state in DocsCliente.
        f.db.exec("UPDATE DocsViagem SET flSituacao = :s WHERE cdDoc = 21", {{"s", situacao}});
        if (saiu)
            f.db.exec("UPDATE DocsCliente SET dtSaidaCli = GETDATE() WHERE cdDoc = 21");
        f.db.exec("UPDATE VIAGEM SET flSituacao = :s WHERE cdViag = 5", {{"s", sitViagem}});
        // Replaces the full list set by the fixture, before the window opens and reads the rights.
        ListaDireitosAcesso() = direitos;
        TfrmBaixaDocumento* w = f.abreBaixa();
        // Recipient 1 has document 21 alone, so the document altered above is surely the current
        // one.
        f.destinatario(1);
        QTEST(f.botoes(), "botoes");
        Q_UNUSED(w);
    }

    // Three pending documents arrive: each in state 5 on both tables with the date and the
    // manual kind, two history rows each, one event 7 of the monitoring; the list shows it.
    void arrivalOfThreeDocuments() {
        Fixture f;
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(2);
        // One click records the step for every document of the chosen recipient, not only for the
        // current one.
        w->btnChegada->click();
        QCOMPARE(f.situacoes("11, 12, 13"), (QStringList{"11|5|5", "12|5|5", "13|5|5"}));
        for (int doc : {11, 12, 13}) {
            QCOMPARE(
                f.db.value("SELECT dtChegadaCli FROM DocsCliente WHERE cdDoc = :d", {{"d", doc}})
                    .toDateTime(),
                kAgora);
            QCOMPARE(f.db.value("SELECT dtAlter FROM DocsViagem WHERE cdDoc = :d", {{"d", doc}})
                         .toDateTime(),
                     kAgora);
        }
        QCOMPARE(f.linhas("SELECT flTipoBaixaDocumento FROM DocsCliente WHERE cdDoc IN (11, 12, "
                          "13)"),
                 QStringList(3, "1"));
        const QString agora = QStringLiteral("10/05/2024 10:00:00");
        // Two rows per document. Field 1 is the state, from 4 to 5; field 2 is the arrival date,
        // with nothing before it. The closing 7 is the operator.
        QStringList historico;
        for (int doc : {11, 12, 13})
            historico << QStringLiteral("%1|1|4|5|Situação alterada|7").arg(doc)
                      << QStringLiteral("%1|2||%2|Chegada no Cliente|7").arg(doc).arg(agora);
        QCOMPARE(f.linhas("SELECT cdDoc, cdCampo, vlAnterior, vlAtual, dsJustificativa, cdOpIncl "
                          "FROM histDocumentoManual ORDER BY cdDoc, cdCampo"),
                 historico);
        // One event covers the three documents. The first 7 is the event's code and the one after
        // the text is the operator.
        QCOMPARE(f.eventos(), (QStringList{"9|5|7|" + kEvento + "|7|null|null"}));
        QCOMPARE(f.db.value("SELECT dtEvt FROM MonitEvento").toDateTime(), kAgora);
        // the same writes whole: every column of the document, its trip link and history
        const QString t = QStringLiteral("agora");  // the manual clock's now
        // Here the whole rows are compared, so a write to a column that should have stayed empty
        // shows up too. Dates equal to the clock's now read as "agora" and columns without a value
        // as "~".
        QStringList docs, links, hist;
        for (int doc : {11, 12, 13}) {
            docs << QStringLiteral("%1|5|%2|1|%2|~|~|~|~|~|~|~").arg(doc).arg(t);
            links << QStringLiteral("%1|5|5|%2").arg(doc).arg(t);
            hist << QStringLiteral("%1|%2|7|1|4|5|Situação alterada").arg(doc).arg(t)
                 << QStringLiteral("%1|%2|7|2|~|%3|Chegada no Cliente").arg(doc).arg(t, agora);
        }
        const QString nosDocs = QStringLiteral("cdDoc IN (11, 12, 13)");
        KDV_COMPARE_ROWS(test::rows::DocsCliente,
                         test::readRows(f.db, test::rows::DocsCliente, nosDocs), docs);
        KDV_COMPARE_ROWS(test::rows::DocsViagem,
                         test::readRows(f.db, test::rows::DocsViagem, nosDocs), links);
        // Read without a filter, unlike the two tables above, so a history row for a document of
        // another recipient would also fail.
        KDV_COMPARE_ROWS(test::rows::HistDocumentoManual,
                         test::readRows(f.db, test::rows::HistDocumentoManual), hist);
        QCOMPARE(f.coluna(w->qryDocs, "dsSituacao"), QStringList(3, "CHEGADA NO CLIENTE"));
        // The window has moved on to the next step by itself: the documents are now arrived, so
        // start of unloading is enabled and arrival no longer is.
        QCOMPARE(f.botoes(), QStringLiteral("0100"));
        QVERIFY(w->FlAlterou);
        QVERIFY(f.caixas.shown().isEmpty());
        // the documents of the other recipients were not touched
        QCOMPARE(f.situacoes("21, 31"), (QStringList{"21|5|5", "31|6|6"}));
    }

    // The next two steps: start and end of unloading with their dates, codes, texts and events.
    void unloadingSteps_data() {
        QTest::addColumn<int>("numero");
        // The step travels as an int and is turned back into Passo by the test.
        QTest::addColumn<int>("passo");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<QStringList>("historico");
        const QString agora = QStringLiteral("10/05/2024 10:00:00");
        // "21|6|6|5|6|3|Inicio de descarga|8" is document 21, state 6 on both tables, the history
        // change from 5 to 6, then date field 3 with its text, and event 8. A T in the later
        // columns is changed to "agora" by the test.
        QTest::newRow("start") << 1 << int(Passo::InicioDescarga) << "dtIniCarreg"
                               << "21|6|6|5|6|3|Inicio de descarga|8"
                               << "21|6|T|1|~|T|~|~|~|~|~|~"
                               << "21|5|6|T"
                               << QStringList{"21|T|7|1|5|6|Situação alterada",
                                              "21|T|7|3|~|" + agora + "|Inicio de descarga"};
        // The end of unloading takes document 31 from state 6 to 1, a lower number, so the states
        // can't be compared by size to tell how far a document has gone. Its date is field 4 and
        // its event 9.
        QTest::newRow("end") << 3 << int(Passo::FimDescarga) << "dtFimCarreg"
                             << "31|1|1|6|1|4|Fim de descarga|9"
                             << "31|1|T|1|~|~|T|~|~|~|~|~"
                             << "31|5|1|T"
                             << QStringList{"31|T|7|1|6|1|Situação alterada",
                                            "31|T|7|4|~|" + agora + "|Fim de descarga"};
    }
    void unloadingSteps() {
        QFETCH(int, numero);
        QFETCH(int, passo);
        QFETCH(QString, coluna);
        Fixture f;
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(numero);
        f.db.exec("DELETE FROM DocsViagem WHERE cdDoc = 32");  // 31 alone listed
        f.destinatario(numero);
        // Calls the step directly, without going through its button or that button's enabled
        // state.
        w->RegistraPasso(Passo(passo));
        // The inner joins give a row only if both tables, both history rows and the event were
        // written. The cross join repeats it for each event, so a size of 1 also proves that there
        // was a single event.
        const QStringList r = f.linhas(
            QStringLiteral(
                "SELECT d.cdDoc, d.flSituacao, dv.flSituacao, h1.vlAnterior, h1.vlAtual, "
                "h2.cdCampo, h2.dsJustificativa, e.cdEvento FROM DocsCliente d INNER JOIN "
                "DocsViagem dv ON dv.cdDoc = d.cdDoc INNER JOIN histDocumentoManual h1 ON "
                "h1.cdDoc = d.cdDoc AND h1.cdCampo = 1 INNER JOIN histDocumentoManual h2 ON "
                "h2.cdDoc = d.cdDoc AND h2.cdCampo > 1 CROSS JOIN MonitEvento e WHERE d.%1 IS "
                "NOT NULL")
                .arg(coluna));
        QCOMPARE(r.size(), 1);
        QTEST(r.value(0), "esperado");
        // the document, its trip link and its two history rows whole
        const QString t = QStringLiteral("agora");  // the manual clock's now
        QFETCH(QString, documento);
        QFETCH(QString, vinculo);
        QFETCH(QStringList, historico);
        // Recipient 1 stands for document 21 and recipient 3 for document 31, the only two numbers
        // in the data rows.
        const QString doc = QStringLiteral("cdDoc = %1").arg(numero == 1 ? 21 : 31);
        KDV_COMPARE_ROWS(test::rows::DocsCliente,
                         test::readRows(f.db, test::rows::DocsCliente, doc),
                         {QString(documento).replace("T", t)});
        KDV_COMPARE_ROWS(test::rows::DocsViagem, test::readRows(f.db, test::rows::DocsViagem, doc),
                         {QString(vinculo).replace("T", t)});
        // Replaces the T only between separators, so the free text of the history rows is left
        // alone. The loop changes the test's own fetched copy.
        for (QString& h : historico)
            h.replace("|T|", "|" + t + "|");
        KDV_COMPARE_ROWS(test::rows::HistDocumentoManual,
                         test::readRows(f.db, test::rows::HistDocumentoManual, doc), historico);
    }

    // A failing second document: the first stays recorded, the second is wholly undone (its
    // document change too), the third untouched; the event is written, the database's message
    // shown and the list read again. A failing first one writes nothing and no event.
    void failingDocument_data() {
        // Number of the document whose link the trigger refuses to update. The three documents are
        // handled in sequence order, so 12 fails after 11 is done and 11 fails before anything is.
        QTest::addColumn<int>("falha");
        QTest::addColumn<QStringList>("situacoes");
        QTest::addColumn<int>("historicos");
        QTest::addColumn<int>("eventos");
        QTest::addColumn<QStringList>("lista");
        const QString c = QStringLiteral("CHEGADA NO CLIENTE"), p = QStringLiteral("PENDENTE");
        // The two history rows are document 11's pair. Document 13 stays pending because the step
        // stops at the first failure, and the event is still written for the one document
        // recorded.
        QTest::newRow("second") << 12 << QStringList{"11|5|5", "12|4|4", "13|4|4"} << 2 << 1
                                << QStringList{c, p, p};
        // With nothing recorded there is nothing to report, so the monitoring gets no event,
        // though the message is still shown.
        QTest::newRow("first") << 11 << QStringList{"11|4|4", "12|4|4", "13|4|4"} << 0 << 0
                               << QStringList{p, p, p};
    }
    void failingDocument() {
        QFETCH(int, falha);
        Fixture f;
        // The trigger blocks the update of the link in DocsViagem, not that of DocsCliente. A
        // state still at 4 on both tables therefore shows that the document's writes stand or fall
        // together.
        QCOMPARE(f.db.execNative(QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON DocsViagem "
                                                "WHEN NEW.cdDoc = %1 BEGIN SELECT RAISE(ABORT, "
                                                "'documento bloqueado'); END")
                                     .arg(falha)),
                 QString());
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(2);
        w->btnChegada->click();
        QTEST(f.situacoes("11, 12, 13"), "situacoes");
        QTEST(int(f.db.value("SELECT COUNT(*) FROM histDocumentoManual").toInt()), "historicos");
        QTEST(int(f.db.value("SELECT COUNT(*) FROM MonitEvento WHERE cdEvento = 7").toInt()),
              "eventos");
        QCOMPARE(f.caixas.shown().size(), 1);
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Informação do Banco de Dados"));
        QVERIFY(f.caixas.shown().first().text.contains("documento bloqueado"));
        // The list must show what the database really holds: an arrived first document beside two
        // pending ones in the case of document 12.
        QTEST(f.coluna(w->qryDocs, "dsSituacao"), "lista");
    }

    // Another trip of the monitoring chosen in the list: its documents are shown, written and
    // read again; the opener's trip link of the same document stays as it was.
    void anotherTripChosen() {
        Fixture f;
        TfrmBaixaDocumento* w = f.abreBaixa();
        // Moving the current record of the trip list is all it takes: the recipients, their
        // documents and the trip used by the step buttons all follow it.
        QVERIFY(w->qryViagens->locate({"cdViag"}, {6}));
        QCOMPARE(w->ViagemMostrada(), 6);
        QCOMPARE(f.coluna(w->qryDest, "dsNome"), QStringList{"LOJA SEIS"});
        w->btnChegada->click();
        // Document 61 is linked to both trips. Only the link of trip 6 moves to state 5, so the
        // update has to be limited by trip as well as by document.
        QCOMPARE(f.linhas("SELECT cdViag, flSituacao FROM DocsViagem WHERE cdDoc = 61 ORDER BY "
                          "cdViag"),
                 (QStringList{"5|4", "6|5"}));
        // The event carries the chosen trip 6, not the opener's trip 5, under the same monitoring
        // 9.
        QCOMPARE(f.eventos(), (QStringList{"9|6|7|" + kEvento + "|7|null|null"}));
        QCOMPARE(f.coluna(w->qryDocs, "dsSituacao"), QStringList{"CHEGADA NO CLIENTE"});

        // a trip not in progress: nothing to record
        QVERIFY(w->qryViagens->locate({"cdViag"}, {7}));
        QCOMPARE(w->lbSitViagem->text(), QStringLiteral("Sit: NOVA"));
        // With no recipients the count is left blank; it doesn't read as zero listed.
        QCOMPARE(w->lbQtdeDest->text(), QString());
        QCOMPARE(f.botoes(), QStringLiteral("0000"));
    }

    // "&Saída do Cliente" through the database: state 99 on both tables, the server's time as
    // departure and drop, the document's own dates and coordinates, the operator's reference,
    // the two history rows and event 4.
    void departureThroughTheProcedure() {
        Fixture f;
        // Puts the server three minutes ahead (3 x 60 x 1000 ms), so that 10:03 in the results can
        // only be the server's time and 10:00 only the local clock's.
        f.relogio.setServerOffsetMs(3 * 60 * 1000);
        TfrmBaixaDocumento* w = f.abreBaixa();
        f.destinatario(3);
        f.db.exec("DELETE FROM DocsViagem WHERE cdDoc = 31");  // 32 alone listed
        // Going to another recipient and back reads the documents again after the link of 31 was
        // deleted. The check on qryDocs below confirms that 32 is the only one left before the
        // button is clicked.
        f.destinatario(1);
        f.destinatario(3);
        QCOMPARE(f.coluna(w->qryDocs, "cdDoc"), QStringList{"32"});
        QCOMPARE(f.botoes(), QStringLiteral("0001"));
        w->btnSaida->click();
        const QList<QVariantList> d = f.db.rows(
            "SELECT dtSaidaCli, dtRealizada, dtChegadaCli, dtIniCarreg, dtFimCarreg FROM "
            "DocsCliente WHERE cdDoc = 32");
        // Departure and drop both take the server's time, kAgora plus 180 seconds.
        QCOMPARE(d.value(0).value(0).toDateTime(), kAgora.addSecs(180));
        QCOMPARE(d.value(0).value(1).toDateTime(), kAgora.addSecs(180));
        // The dates already on the document are kept, and the end of unloading stays null because
        // it was never recorded; the departure doesn't fill it in.
        QCOMPARE(d.value(0).value(2).toDateTime(), kAgora.addSecs(-7200));
        QCOMPARE(d.value(0).value(3).toDateTime(), kAgora.addSecs(-3600));
        QVERIFY(d.value(0).value(4).isNull());
        // State 99 with the position of the drop copied from the document's own -23.25 and -46.5,
        // and operator 7.
        QCOMPARE(f.linhas("SELECT flSituacao, vlLatBaixa, vlLongBaixa, dsReferenciaBaixa, "
                          "flTipoBaixaDocumento, CdOp FROM DocsCliente WHERE cdDoc = 32"),
                 QStringList{"99|-23.25|-46.5|BAIXADO PELO OPERADOR - RORUVODA|1|7"});
        QCOMPARE(f.situacoes("32"), QStringList{"32|99|99"});
        // Document 31 has the same recipient but no longer a link to the trip, so the departure
        // must leave it in state 6.
        QCOMPARE(f.db.value("SELECT flSituacao FROM DocsCliente WHERE cdDoc = 31").toInt(), 6);
        // Field 1 is the state, from 1 to 99, and field 5 the departure date, again in the
        // server's time.
        QCOMPARE(f.linhas("SELECT cdCampo, vlAnterior, vlAtual, dsJustificativa, cdOpIncl FROM "
                          "histDocumentoManual WHERE cdDoc = 32 ORDER BY cdCampo"),
                 (QStringList{"1|1|99|Situação alterada|7",
                              "5||10/05/2024 10:03:00|Entrega Realizada|7"}));
        QCOMPARE(f.eventos(), (QStringList{"9|5|4|" + kEvento + "|7|null|null"}));
        QCOMPARE(f.botoes(), QStringLiteral("0000"));
    }

    // With the vehicle's position known the recipient nearest to it is chosen.
    void nearestRecipientChosen() {
        Fixture f;
        // Person 3 is put about 0.01 degree from the vehicle's position set below and person 2
        // about one degree away in latitude, so the choice doesn't hang on rounding.
        f.db.exec("UPDATE CADASTROPFJ SET vlLat = -22.9, vlLong = -47.06 WHERE CdPFJ = 3");
        f.db.exec("INSERT INTO CliDestinatario (cdCli, cdCliDest) VALUES (101, 2), (101, 3)");
        f.db.exec("UPDATE CADASTROPFJ SET vlLat = -23.9, vlLong = -46.3 WHERE CdPFJ = 2");
        // Opened by hand because abreBaixa() calls Inicializa() itself, and the vehicle's position
        // has to be set before that call.
        auto* w = forms::Forms::create<TfrmBaixaDocumento>(nullptr);
        // Hands the window to the fixture, whose destructor deletes it.
        f.baixa = w;
        w->CdViag = 5;
        w->CdMonit = 9;
        w->CdCli = 101;
        w->VlUltPosLat = -22.91;
        w->VlUltPosLong = -47.07;
        w->Inicializa();
        // Number 4 is person 3, whose only document on the trip is 41.
        QCOMPARE(w->qryDest->fieldByName("nrDest").value().toInt(), 4);
        QCOMPARE(f.coluna(w->qryDocs, "nrDoc"), QStringList{"D-41"});
    }

    // The consult's "Baixa/Consulta documentos da viagem." opens this window on its trip.
    void openedFromTheConsult() {
        Fixture f;
        // Gives trip 5 the plate that the consult searches by below, so that the search finds it.
        f.db.exec("UPDATE VIAGEM SET nrPlacaCavalo = 'AAA1111' WHERE cdViag = 5");
        TfrmConsAutEmb& c = *f.ViagensFixture::abre();
        c.dfCavalo->setText("AAA1111");
        c.pbPesquisa->click();
        QVector<int> vistos;
        // The handler is set before the click because the window opens as a modal dialog inside
        // it. Returning Rejected closes it so that click() can return.
        f.modal.expect([&vistos](QDialog& d) {
            // If another kind of dialog opens, the cast gives null, vistos stays empty and the
            // comparison at the end fails.
            auto* w = qobject_cast<TfrmBaixaDocumento*>(&d);
            if (w)
                vistos << w->ViagemMostrada() << w->qryDest->recordCount();
            return int(QDialog::Rejected);
        });
        c.btnBaixaDoc->click();
        // The first 5 is the trip shown and the second its number of recipients.
        QCOMPARE(vistos, (QVector<int>{5, 5}));
    }

    // The demo installation: trip 606 of monitoring 2001 with three recipients and documents in
    // every state; the window is grabbed for a look.
    void demoTrip() {
        // Declared before the window, so the folder is removed only after the window has been
        // destroyed.
        QTemporaryDir pasta;
        QString erro;
        QVERIFY2(test::ConectaDemo(pasta, &erro), qPrintable(erro));
        test::ScriptedMessages caixas;
        ListaDireitosAcesso() = kDireitos;
        // There is no Fixture here to delete the window, so the unique_ptr owns it.
        std::unique_ptr<TfrmBaixaDocumento> w(forms::Forms::create<TfrmBaixaDocumento>(nullptr));
        w->CdViag = 606;
        w->CdMonit = 2001;
        w->CdCli = 101;
        w->Inicializa();
        QCOMPARE(w->lbQtdeDest->text(), QStringLiteral("3 destinatários listados"));
        QStringList situacoes;
        // Visits the recipients by number and gathers the states of their documents in list order,
        // so the expected list checks the grouping and the order as well as the states.
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(w->qryDest->locate({"nrDest"}, {i}));
            const int c = w->qryDocs->fieldByName("flSituacao").index();
            for (int r = 0; r < w->qryDocs->rowCount(); ++r)
                situacoes << w->qryDocs->valueAt(r, c).toString();
        }
        QCOMPARE(situacoes, (QStringList{"99", "1", "5", "6", "4", "4", "7"}));
        // The loop has left the last recipient current, so its current document is a pending one.
        QVERIFY(w->btnChegada->isEnabled());
        w->resize(1000, 560);
        // The pictures go to the temporary folder to be looked at; no check compares them. The
        // second shows the details page.
        w->grab().save(QDir::temp().filePath("kdv_baixadocumento.png"));
        w->pgBaixa->setCurrentIndex(1);
        w->grab().save(QDir::temp().filePath("kdv_baixadocumento_detalhes.png"));
        QCOMPARE(caixas.texts(), QStringList());
    }
};

QTEST_MAIN(TestBaixaDocumento)
#include "tst_baixadoc.moc"
