/*
 * Tests the broker and insurer registers by driving their real windows and then reading what a
 * save or delete left in the database. Before each data row, init builds an environment that holds
 * the database and the scripted message boxes, and the helpers reach both through amb_. A case
 * opens a register, fills it through the dataset or by typing, and queues the answers to the boxes
 * it expects; the click comes last, because the boxes come up while it is handled. Expected keys
 * and counts rest on the rows init adds: with the counter at 500, the next new firm is 501.
 */
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "customers/CadPapelPJ.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// These texts go with the scripted answers, so they also tell which path the register took: the
// first belongs to a new record, the second to a stored one, including a firm adopted while typing
// a new record.
const QString kConfirmaInclusao = QStringLiteral("Confirma INCLUSÃO?");
const QString kConfirmaAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");

}  // namespace

// Each case runs for both roles: the register's class, its role table and key, and the other
// role's table and key.
class TestCorretoras : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;

    // Takes a query that yields a single number, in practice a SELECT COUNT(*).
    int conta(const QString& sql) { return amb_->db->value(sql).toInt(); }
    // Checks the boxes in both directions: none came up that was not scripted, and no scripted
    // answer is left unused. Call it after the clicks. By default a failed QCOMPARE returns from
    // this helper only, so the test is marked as failed but the calling case runs on.
    void confereCaixas() {
        // Joining the texts into one string makes a failure print the boxes that were not
        // expected, instead of just a number.
        QCOMPARE(amb_->caixas->unexpected().join(QLatin1Char('|')), QString());
        QCOMPARE(amb_->caixas->pending(), 0);
    }

    // QTest needs the columns before the first newRow and matches the streamed values to them by
    // position, so the order here and in papeis must stay the same. A case may fetch fewer
    // columns: digitadoEGravado takes just classe and tabela.
    static void colunasDosPapeis() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("outra");
        QTest::addColumn<QString>("outraChave");
    }
    static void papeis() {
        colunasDosPapeis();
        // The row's tag is what QTest prints on failure and what selects a single row on the
        // command line.
        QTest::newRow("corretora") << "TfrmCadCorretora"
                                   << "CORRETORA"
                                   << "cdCorret"
                                   << "SEGURADORA"
                                   << "cdSeg";
        QTest::newRow("seguradora") << "TfrmCadSeguradora"
                                    << "SEGURADORA"
                                    << "cdSeg"
                                    << "CORRETORA"
                                    << "cdCorret";
    }

    // Opens a register by its class name, through the window registry. With a codigo above 0 it
    // comes up on that stored firm; with the default 0 the mode and code stay untouched, and the
    // case goes on to click pbNovo itself. Both roles come back as TfrmCadPapelPJ, which is why
    // one case can serve the two.
    TfrmCadPapelPJ* abre(const QString& classe, int codigo = 0) {
        auto* w =
            qobject_cast<TfrmCadPapelPJ*>(kdv::forms::WindowRegistry::create(classe, nullptr));
        if (codigo > 0) {
            // The mode and the code have to be in place before InicializaCadastro runs, since
            // nothing after it tells the window which firm to show.
            w->Modo = QLatin1Char('C');
            w->CdPapel = codigo;
        }
        w->InicializaCadastro();
        w->show();
        kdv::test::assenta();
        return w;
    }

    // Starts a new record and gives it the three values the save insists on: name, document and
    // city, as obrigatorios shows. Cases that need more add it with digita afterwards.
    void novo(TfrmCadPapelPJ* w, const QString& nome, const QString& doc) {
        w->pbNovo->click();
        // Stops here if the button did not put the dataset into insert state, as the setValue
        // calls below need a record being edited.
        QCOMPARE(w->QueryPri->state(), DataSetState::Insert);
        w->QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(nome);
        w->QueryPri->fieldByName(QStringLiteral("nrcgccpf")).setValue(doc);
        w->QueryPri->fieldByName(QStringLiteral("cdcid")).setValue(1);
        // The values above go straight into the fields and not through the boxes, so the record is
        // marked as changed by hand.
        w->Modificado = true;
    }

    // A new broker typed and saved; without a key the save tells so and writes nothing.
    void salvaNovaCorretora(bool comChave) {
        auto* w = abre(QStringLiteral("TfrmCadCorretora"));
        novo(w, QStringLiteral("NOVA FIRMA"), QStringLiteral("12345678000195"));
        // The confirmation is asked before the key is drawn, so it is queued in both variants and
        // the message about the missing key comes second.
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        if (!comChave)
            amb_->caixas->answer(MsgButton::Ok,
                                 QStringLiteral("Não foi possível gerar o código para gravar o "
                                                "registro. \rPor favor, tente novamente."));
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
    }

    // Types each text into its box (replacing what it shows) and leaves the box.
    static void digita(TfrmCadPapelPJ* w,
                       std::initializer_list<std::pair<const char*, const char*>> caixas) {
        // The pairs are handled in the order given, and each box is left before the next one is
        // entered. What leaving a box sets off, such as the lookup by CNPJ, has therefore happened
        // before the next text is typed.
        for (const auto& [nome, texto] : caixas) {
            auto* e = w->findChild<QLineEdit*>(QLatin1String(nome));
            // Passing the name as the message makes a failure say which box was not found. The
            // check leaves this helper only, not the case that called it.
            QVERIFY2(e, nome);
            e->setFocus();
            // Without the selection the keys would be added to the text already shown, which
            // matters in alteradoInteiro, where the boxes open filled.
            e->selectAll();
            // The text is read as Latin-1, so keep it to plain ASCII: an accented letter in this
            // UTF-8 source would arrive as two characters.
            QTest::keyClicks(e, QLatin1String(texto));
            // Moving the focus to the save button makes the box lose it and run its exit handling.
            // The button is not clicked, so nothing is saved yet.
            w->pbSalva->setFocus();
            kdv::test::assenta();
        }
    }

private slots:
    // QTest calls this before every data row, not once per test function, so each row starts from
    // the same firms and the same counter.
    void init() {
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        // The pause used by the key search is replaced with a function that returns at once, so
        // cases in which no key can be had do not wait. It has to be set before a save draws a
        // key.
        kdv::lib::setPausaBuscaID([](int) {});
        auto& db = *amb_->db;
        // The next key drawn for a person is 500 + 1 = 501. That number is written out in the
        // expected rows and in a trigger below, so changing the 500 means changing those too.
        db.exec(QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDPFJ', 500)"));
        // 140 a broker, 141 an insurer, neither with a PJ row; 142 shares customer 101's CNPJ.
        db.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) VALUES "
            "(140, 'J', '44555666000177', 'PROTEGE CORRETORA', 1), (141, 'J', "
            "'77888999000166', 'ESTRADA SEGURA', 1), (142, 'J', '11222333000181', 'BOA MESA "
            "SEGUROS', 1)"));
        // 101 and 142 hold both roles, while 140 is a broker only and 141 an insurer only. Each
        // role table thus starts with three rows, the count falhaDepoisDaPessoa expects to find
        // again.
        db.exec(QStringLiteral("INSERT INTO CORRETORA (cdCorret) VALUES (140), (101), (142)"));
        db.exec(QStringLiteral("INSERT INTO SEGURADORA (cdSeg) VALUES (141), (101), (142)"));
    }
    // Drops the environment with its database and boxes, so that the triggers, the dropped table
    // and the leftover answers of one data row do not reach the next.
    void cleanup() { amb_.reset(); }

    // A new record typed with the exact name of the other role's firm (letter case aside)
    // becomes that firm; the save adds its role and PJ rows and keeps its person row.
    void adotaFirmaExistente_data() { papeis(); }
    void adotaFirmaExistente() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        QFETCH(QString, outra);
        // The firm has to hold the other role only. For the broker register outra is SEGURADORA,
        // which gives 141, the insurer; for the insurer register it gives 140.
        const int firma = outra == u"SEGURADORA" ? 141 : 140;
        // The firm must have no row in the tested role before the save; only then does the count
        // of 1 further down prove that the save wrote it.
        amb_->db->exec(
            QStringLiteral("DELETE FROM %1 WHERE %2 = %3").arg(tabela, chave).arg(firma));
        const QString nome =
            firma == 141 ? QStringLiteral("estrada segura") : QStringLiteral("protege corretora");
        auto* w = abre(classe);
        w->pbNovo->click();
        w->QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(nome);
        // The lookup is called directly instead of by leaving the name box. On a hit it replaces
        // the new record by the stored one: the code becomes the firm's, and the dataset goes from
        // insert to browse.
        QVERIFY(w->LocalizaCadastro(QStringLiteral("DSNOME"), nome));
        QCOMPARE(w->CdPapel, firma);
        QCOMPARE(w->QueryPri->state(), DataSetState::Browse);
        // The adopted record must count as changed although its dataset is only browsing, because
        // the role row is still to be written.
        QVERIFY(w->Modificado);
        // The question is the one for a change, not for an inclusion, since the person already
        // exists.
        amb_->caixas->answer(MsgButton::Yes, kConfirmaAlteracao);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // CdOp = 7 ties the row to this save: 7 is the operator the saves here record, and the
        // role rows added by init name none.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND CdOp = 7")
                           .arg(tabela, chave)
                           .arg(firma)),
                 1);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM PJ WHERE cdpfj = %1 AND cdcid = 1")
                           .arg(firma)),
                 1);
        // The environment brings two persons and init adds three, so 5 means that no second person
        // row was made for the adopted firm.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ")), 5);
    }

    // The type follows from the document: the 14 digits of a CNPJ give J, the 11 digits of a CPF
    // give F.
    void tipoPessoa_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("corretora cnpj") << "TfrmCadCorretora"
                                        << "12345678000195"
                                        << "J";
        QTest::newRow("corretora cpf") << "TfrmCadCorretora"
                                       << "11144477735"
                                       << "F";
        QTest::newRow("seguradora cnpj") << "TfrmCadSeguradora"
                                         << "12345678000195"
                                         << "J";
        QTest::newRow("seguradora cpf") << "TfrmCadSeguradora"
                                        << "11144477735"
                                        << "F";
    }
    void tipoPessoa() {
        QFETCH(QString, classe);
        QFETCH(QString, documento);
        QFETCH(QString, tipo);
        auto* w = abre(classe);
        novo(w, QStringLiteral("NOVA FIRMA"), documento);
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->db
                     ->value(QStringLiteral("SELECT fltipopessoa FROM CADASTROPFJ WHERE "
                                            "cdpfj = 501"))
                     .toString(),
                 tipo);
        // The role table and its key are derived from the class here, because this case has its
        // own columns and does not use papeis.
        const QString tabela = classe == u"TfrmCadCorretora" ? QStringLiteral("CORRETORA")
                                                             : QStringLiteral("SEGURADORA");
        const QString chave =
            classe == u"TfrmCadCorretora" ? QStringLiteral("cdCorret") : QStringLiteral("cdSeg");
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 501 AND dtIncl IS NOT "
                                      "NULL")
                           .arg(tabela, chave)),
                 1);
        // The PJ row is expected for both types, so a firm entered with a CPF gets one as well.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM PJ WHERE cdpfj = 501")), 1);
    }

    // Every box typed reaches its own column of the person, PJ and role rows; all but the e-mail
    // and the observation in upper case. (The base stamps no change time on a new person row.)
    void digitadoEGravado_data() { papeis(); }
    void digitadoEGravado() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        auto* w = abre(classe);
        novo(w, QStringLiteral("NOVA FIRMA"), QStringLiteral("12345678000195"));
        // Name, document and city are already set by novo. The typed texts are lower case or mixed
        // and differ from each other, so a value in the wrong column or a missing change of case
        // shows up in the row.
        digita(w, {{"dfFantasia", "fantasia"},
                   {"dfIE", "isento"},
                   {"dfRua", "rua a"},
                   {"dfNumero", "12b"},
                   {"dfComplemento", "sala 1"},
                   {"dfBairro", "centro"},
                   {"dfCEP", "13010000"},
                   {"dfFone1", "32341122"},
                   {"dfFone2", "99887766"},
                   {"dfFax", "32341133"},
                   {"dfEmail", "Firma@X.com"},
                   {"dfObs", "Obs livre"}});
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // Whole rows are compared, joined with bars in column order. A time stamped by the save
        // reads as agora, and a column without a value as ~. The first ~ after operator 7 is the
        // change time, which a new person row does not get.
        KDV_COMPARE_ROWS(kdv::test::rows::CadastroPFJ,
                         kdv::test::readRows(*amb_->db, kdv::test::rows::CadastroPFJ,
                                             QStringLiteral("CdPFJ = 501")),
                         QStringList{QStringLiteral(
                             "501|J|12345678000195|NOVA FIRMA|1|RUA A|12B|SALA 1|CENTRO|13010000|"
                             "32341122|99887766|32341133|Firma@X.com|Obs livre|agora|7|~|~|~|~|~|"
                             "~")});
        KDV_COMPARE_ROWS(
            kdv::test::rows::PJ,
            kdv::test::readRows(*amb_->db, kdv::test::rows::PJ, QStringLiteral("cdpfj = 501")),
            QStringList{QStringLiteral("501|1|agora|agora|7|FANTASIA|ISENTO")});
        const kdv::test::RowKind& papel =
            tabela == u"CORRETORA" ? kdv::test::rows::Corretora : kdv::test::rows::Seguradora;
        // The order column of the row kind is the role's key, so it also serves as the column of
        // the filter, and one comparison covers both role tables.
        KDV_COMPARE_ROWS(
            papel,
            kdv::test::readRows(*amb_->db, papel,
                                QStringLiteral("%1 = 501").arg(QString::fromLatin1(papel.order))),
            QStringList{QStringLiteral("501|agora|agora|7")});
    }

    // A stored firm changed in every box: each value to its own column of the person, PJ and
    // role rows; the inclusion times kept, the operator set, the change stamped on the PJ and
    // role rows (the person row's insert names no CDOPALTER, so the base leaves its DtAlter).
    void alteradoInteiro_data() { papeis(); }
    void alteradoInteiro() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        auto& db = *amb_->db;
        // A second city is needed so that the change of cdcid from 1 to 2 has a row to point to.
        db.exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (2, 1, "
                           "'VALINHOS')"));
        // The stored inclusion and change times differ from each other, and the operator is 1, not
        // 7. A time that was swapped, kept or overwritten can therefore be told apart in the rows
        // compared below.
        db.exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid, dsRua, nrRua, "
            "dsComplRua, dsBairro, nrCEP, nrFone1, nrFone2, nrFax, dsemail, dsObs, DtIncl, CdOp, "
            "DtAlter) VALUES (150, 'J', '55666777000188', 'VELHA FIRMA', 1, 'RUA VELHA', '1', "
            "'SALA V', 'BAIRRO V', '13000000', '11111111', '22222222', '33333333', "
            "'velho@x.invalid', 'obs velha', '2020-01-02 03:04:05', 1, '2020-02-03 04:05:06')"));
        db.exec(QStringLiteral(
            "INSERT INTO PJ (cdpfj, cdcid, dtincl, dtalter, cdop, dsnomefantasia, nrinscrest) "
            "VALUES (150, 1, '2020-01-02 03:04:05', '2020-02-03 04:05:06', 1, 'FANT VELHA', "
            "'IE VELHA')"));
        db.exec(QStringLiteral("INSERT INTO %1 (%2, dtAlter, dtIncl, CdOp) VALUES (150, "
                               "'2020-02-03 04:05:06', '2020-01-02 03:04:05', 1)")
                    .arg(tabela, chave));
        auto* w = abre(classe, 150);
        // Makes sure the window really shows firm 150 before anything is typed; otherwise the
        // typing would change another record.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdpfj")).value().toInt(), 150);
        digita(w, {{"dfNome", "nova razao"},
                   {"dfFantasia", "fant nova"},
                   {"dfIE", "ie nova"},
                   {"dfRua", "rua nova"},
                   {"dfNumero", "99c"},
                   {"dfComplemento", "sala n"},
                   {"dfBairro", "bairro n"},
                   {"dfCEP", "14000000"},
                   {"dfFone1", "44444444"},
                   {"dfFone2", "55555555"},
                   {"dfFax", "66666666"},
                   {"dfEmail", "Novo@Y.com"},
                   {"dfObs", "Obs nova"}});
        // The document and the city are set on the dataset, after the boxes are done; the typing
        // above has already started the edit.
        w->QueryPri->fieldByName(QStringLiteral("nrcgccpf"))
            .setValue(QStringLiteral("12345678000195"));
        w->QueryPri->fieldByName(QStringLiteral("cdcid")).setValue(2);
        amb_->caixas->answer(MsgButton::Yes, kConfirmaAlteracao);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // The person row keeps both old times while its operator goes from 1 to 7. The PJ and role
        // rows below keep the inclusion time only, and their change time becomes agora.
        KDV_COMPARE_ROWS(
            kdv::test::rows::CadastroPFJ,
            kdv::test::readRows(db, kdv::test::rows::CadastroPFJ, QStringLiteral("CdPFJ = 150")),
            QStringList{
                QStringLiteral("150|J|12345678000195|NOVA RAZAO|2|RUA NOVA|99C|SALA N|BAIRRO N|"
                               "14000000|44444444|55555555|66666666|Novo@Y.com|Obs nova|"
                               "2020-01-02 03:04:05.000|7|2020-02-03 04:05:06.000|~|~|~|~|~")});
        KDV_COMPARE_ROWS(
            kdv::test::rows::PJ,
            kdv::test::readRows(db, kdv::test::rows::PJ, QStringLiteral("cdpfj = 150")),
            QStringList{QStringLiteral("150|2|2020-01-02 03:04:05.000|agora|7|FANT NOVA|IE NOVA")});
        const kdv::test::RowKind& papel =
            tabela == u"CORRETORA" ? kdv::test::rows::Corretora : kdv::test::rows::Seguradora;
        // The role row lists its change time before its inclusion time, the reverse of the PJ row,
        // so agora comes first here.
        KDV_COMPARE_ROWS(
            papel,
            kdv::test::readRows(db, papel,
                                QStringLiteral("%1 = 150").arg(QString::fromLatin1(papel.order))),
            QStringList{QStringLiteral("150|agora|2020-01-02 03:04:05.000|7")});
    }

    // "Razão Social", then "CNPJ", then "Cidade " must be filled; nothing is written.
    void obrigatorios_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("mensagem");
        // Each row fills one more field than the one before, so the message shows which check
        // comes first. The last text has two spaces after Cidade, because the label itself ends in
        // a space.
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "Razão Social é de preenchimento obrigatório!!!";
        QTest::newRow("no document") << "NOVA FIRMA"
                                     << ""
                                     << "CNPJ é de preenchimento obrigatório!!!";
        QTest::newRow("no city") << "NOVA FIRMA"
                                 << "12345678000195"
                                 << "Cidade  é de preenchimento obrigatório!!!";
    }
    void obrigatorios() {
        QFETCH(QString, nome);
        QFETCH(QString, documento);
        QFETCH(QString, mensagem);
        auto* w = abre(QStringLiteral("TfrmCadCorretora"));
        w->pbNovo->click();
        if (!nome.isEmpty())
            w->QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(nome);
        if (!documento.isEmpty())
            w->QueryPri->fieldByName(QStringLiteral("nrcgccpf")).setValue(documento);
        w->Modificado = true;
        // The register asks for confirmation before it checks the fields, so even an empty record
        // needs the Yes first.
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        amb_->caixas->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("Aviso"));
        // Still the two persons of the environment and the three of init, so the refused save
        // added none.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ")), 5);
    }

    // The broker locks when it is itself a customer; the insurer when any customer has its
    // document (142 is not a customer but shares 101's CNPJ).
    void bloqueio_data() {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("bloqueado");
        QTest::newRow("corretora cliente") << "TfrmCadCorretora" << 101 << true;
        // The same firm, 142, is open as a broker and locked as an insurer; this pair of rows
        // holds the difference between the two rules.
        QTest::newRow("corretora mesmo cnpj") << "TfrmCadCorretora" << 142 << false;
        QTest::newRow("corretora comum") << "TfrmCadCorretora" << 140 << false;
        QTest::newRow("seguradora cliente") << "TfrmCadSeguradora" << 101 << true;
        QTest::newRow("seguradora mesmo cnpj") << "TfrmCadSeguradora" << 142 << true;
        QTest::newRow("seguradora comum") << "TfrmCadSeguradora" << 141 << false;
    }
    void bloqueio() {
        QFETCH(QString, classe);
        QFETCH(int, codigo);
        QFETCH(bool, bloqueado);
        // The firms opened here are in city 1, so its area code 19 must appear in the label as
        // (0xx19).
        amb_->db->exec(QStringLiteral("UPDATE CIDADE SET NRDDD = '19' WHERE cdCid = 1"));
        auto* w = abre(classe, codigo);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdpfj")).value().toInt(), codigo);
        QCOMPARE(w->lDDD->text(), QStringLiteral("(0xx19)"));
        // The lock is seen on three boxes that must agree: name, CNPJ and IE are all read-only or
        // all open to typing.
        QCOMPARE(w->dfNome->isReadOnly(), bloqueado);
        QCOMPARE(w->dfCNPJ->isReadOnly(), bloqueado);
        QCOMPARE(w->dfIE->isReadOnly(), bloqueado);
        // The picture's name comes from the data tag with its spaces replaced: the row "corretora
        // cliente" gives papel_corretora_cliente.
        kdv::test::foto(
            *w, QStringLiteral("papel_") + QString::fromLatin1(QTest::currentDataTag())
                                               .replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    // The delete removes the role row only and leaves a "D" audit row.
    void excluiSoOPapel_data() { papeis(); }
    void excluiSoOPapel() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        // Firm 142 holds both roles, so its person row is still needed by the other one after this
        // delete.
        auto* w = abre(classe, 142);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão deste registro?"));
        w->pbExclui->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 142").arg(tabela, chave)),
                 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE cdpfj = 142")), 1);
        // The audit row must also name operator 7, the one the windows run under here.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM log_tarv WHERE flOperacao = 'D' AND "
                                      "cdOp = 7")),
                 1);
    }

    // An audit row that cannot be written after a delete is told with the base's text; the
    // delete stays.
    void excluiSemLog_data() { papeis(); }
    void excluiSemLog() {
        QFETCH(QString, tabela);
        QFETCH(QString, chave);
        QFETCH(QString, classe);
        // An empty string from execNative means the statement worked. The trigger makes SQLite
        // refuse each insert into log_tarv, and the delete of the role row does not touch that
        // table until its audit row is written.
        QCOMPARE(amb_->db->execNative(
                     QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON log_tarv BEGIN SELECT "
                                    "RAISE(ABORT, 'log travado'); END")),
                 QString());
        auto* w = abre(classe, 142);
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão deste registro?"));
        // Given without a text, as the wording comes from the database. The order of the three
        // answers is part of the test: question, database error, then the register's own message.
        amb_->caixas->answer(MsgButton::Ok);  // the database's error
        amb_->caixas->answer(MsgButton::Ok, QStringLiteral("Não foi possível gravar log! "));
        w->pbExclui->click();
        kdv::test::assenta();
        confereCaixas();
        QCOMPARE(amb_->caixas->texts().last(), QStringLiteral("Não foi possível gravar log! "));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 142").arg(tabela, chave)),
                 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE cdpfj = 142")), 1);
        // The refused insert leaves the log empty, while the role row checked above is gone: the
        // delete is not taken back when its audit row fails.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM log_tarv")), 0);
    }

    // The search finds the role's firms by the name's beginning; a deleted broker is a firm
    // still, but no longer found.
    void pesquisa() {
        auto* w = abre(QStringLiteral("TfrmCadCorretora"), 140);
        w->pbPesquisa->click();
        kdv::test::assenta();
        // The search window is reached through the register's own pointer; the cast and the check
        // below stop the case if no window or one of another class was opened.
        auto* p = qobject_cast<TfrmConPapelPJ*>(w->FormPesquisa.data());
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Consulta de Corretora"));
        p->dfNome->setText(QStringLiteral("PROT"));
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), 1);
        p->dfNome->setText(QStringLiteral("ESTRADA"));  // an insurer only
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), 0);
        // The name goes back to PROT before the delete. The last search was for ESTRADA and found
        // nothing already, so repeating it would prove nothing about the deleted broker.
        p->dfNome->setText(QStringLiteral("PROT"));
        amb_->caixas->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão deste registro?"));
        // The register is still on firm 140, so this deletes the very broker the first search
        // found; the search window stays open and is asked again.
        w->pbExclui->click();
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), 0);
        confereCaixas();
    }

    // The name box finds from the name's beginning only.
    void pesquisaPeloInicioDoNome_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("achadas");
        QTest::newRow("início") << "PROTEGE" << 1;
        // CORRETORA and SEGUROS do occur in the names of brokers 140 and 142, but not at the
        // beginning, so a search inside the name would find them and fail these rows.
        QTest::newRow("meio") << "CORRETORA" << 0;
        QTest::newRow("fim") << "SEGUROS" << 0;
        // Of the three brokers, 101 and 142 have names that begin with BOA, hence 2.
        QTest::newRow("início de duas") << "BOA" << 2;
    }
    void pesquisaPeloInicioDoNome() {
        QFETCH(QString, nome);
        QFETCH(int, achadas);
        auto* w = abre(QStringLiteral("TfrmCadCorretora"), 140);
        w->pbPesquisa->click();
        kdv::test::assenta();
        auto* p = qobject_cast<TfrmConPapelPJ*>(w->FormPesquisa.data());
        QVERIFY(p);
        p->dfNome->setText(nome);
        p->pbPesq->click();
        QCOMPARE(p->QueryCons->recordCount(), achadas);
        confereCaixas();
    }

    // Leaving the CNPJ box of a new record with the number of a stored firm takes that firm.
    void cnpjDeFirmaGuardada() {
        // This firm has a person row but no role at all, so the lookup must go by the person table
        // and not by a role table.
        amb_->db->exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid) "
                           "VALUES (160, 'J', '11444777000161', 'FIRMA SEM PAPEL', 1)"));
        auto* w = abre(QStringLiteral("TfrmCadCorretora"));
        w->pbNovo->click();
        digita(w, {{"dfCNPJ", "11444777000161"}});
        // No answer was scripted, so this also shows that the firm is taken without asking.
        confereCaixas();
        QCOMPARE(w->CdPapel, 160);
        QCOMPARE(w->QueryPri->state(), DataSetState::Browse);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dsnome")).asString(),
                 QStringLiteral("FIRMA SEM PAPEL"));
    }

    // A stored record given another firm's name keeps being itself: only a new record looks
    // the name up.
    void nomeDeOutraFirmaNoRegistroGuardado() {
        auto* w = abre(QStringLiteral("TfrmCadCorretora"), 140);
        digita(w, {{"dfNome", "ESTRADA SEGURA"}});
        confereCaixas();
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("cdpfj")).value().toInt(), 140);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dsnome")).asString(),
                 QStringLiteral("ESTRADA SEGURA"));
        // Typing has put the stored record into edit state and nothing is saved; an adopted firm
        // would have left the dataset in browse, as in cnpjDeFirmaGuardada.
        QCOMPARE(w->QueryPri->state(), DataSetState::Edit);
    }

    // The generator's key 0 is no key: the message and nothing written; 1 is the first good one.
    void chaveNosLimites_data() {
        QTest::addColumn<int>("chave");
        QTest::addColumn<bool>("grava");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
    }
    void chaveNosLimites() {
        QFETCH(int, chave);
        QFETCH(bool, grava);
        // The scripted key has to be set up before the save and kept alive through it, so it stays
        // a named local; a temporary would be gone before the click.
        kdv::test::ScriptedKeys chaves(chave);
        salvaNovaCorretora(grava);
        // The person is looked up by name and not by key, so that a row written under any key
        // would be noticed when none is expected.
        QCOMPARE(
            conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE dsNome = 'NOVA FIRMA'")),
            grava ? 1 : 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CORRETORA WHERE cdCorret = 1")),
                 grava ? 1 : 0);
    }

    // No key: the message, nothing written.
    void semChave() {
        // Without the counter table no key can be drawn, which reaches the same message as key 0
        // by another way.
        amb_->db->exec(QStringLiteral("DROP TABLE Contador"));
        salvaNovaCorretora(false);
        QCOMPARE(amb_->caixas->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ")), 5);
        // The two PJ rows belong to the environment; init adds none.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM PJ")), 2);
    }

    // The PJ row refused after the person row: nothing of the three is written.
    void falhaDepoisDaPessoa_data() { papeis(); }
    void falhaDepoisDaPessoa() {
        QFETCH(QString, classe);
        QFETCH(QString, tabela);
        // The condition on 501 limits the refusal to the firm about to be saved. It depends on the
        // counter that init sets to 500.
        QCOMPARE(amb_->db->execNative(QStringLiteral(
                     "CREATE TRIGGER falha BEFORE INSERT ON PJ WHEN NEW.cdpfj = 501 BEGIN "
                     "SELECT RAISE(ABORT, 'pj travado'); END")),
                 QString());
        auto* w = abre(classe);
        novo(w, QStringLiteral("NOVA FIRMA"), QStringLiteral("12345678000195"));
        amb_->caixas->answer(MsgButton::Yes, kConfirmaInclusao);
        amb_->caixas->answer(MsgButton::Ok);  // the database's error
        w->pbSalva->click();
        kdv::test::assenta();
        confereCaixas();
        // The person row is written before the PJ row, so finding none here means that it was
        // taken back when the PJ insert failed.
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE cdpfj = 501")), 0);
        QCOMPARE(conta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela)), 3);
    }

    // Opened from the customer window under module 20, the register follows the operator's
    // rights: here only edit and search.
    void direitosDoModulo20_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QStringList>("direitos");
        QTest::newRow("corretora") << "pbCorretora"
                                   << "TfrmCadCorretora" << QStringList{"200013002", "200013004"};
        QTest::newRow("seguradora") << "pbSeguradora"
                                    << "TfrmCadSeguradora" << QStringList{"200012001", "200012004"};
    }
    void direitosDoModulo20() {
        QFETCH(QString, botao);
        QFETCH(QString, classe);
        QFETCH(QStringList, direitos);
        // The rights go into the shared list before the customer window and the register are
        // opened, so that both find them when they set up their buttons.
        kdv::ListaDireitosAcesso() << direitos;
        TfrmCadCliente* cli = amb_->abre(101);
        QVERIFY(cli);
        auto* pb = cli->findChild<QPushButton*>(botao);
        QVERIFY(pb && pb->isVisible());
        pb->click();
        kdv::test::assenta();
        TfrmCadPapelPJ* w = nullptr;
        for (QMdiSubWindow* s : amb_->area->subWindowList())
            if (auto* p = qobject_cast<TfrmCadPapelPJ*>(s->widget());
                p && p->metaObject()->className() == classe)
                w = p;
        QVERIFY(w);
        QCOMPARE(w->CodModulo, 20);
        // isHidden tells whether the button itself was hidden, whatever the state of the windows
        // around it, which isVisible would mix in.
        QVERIFY(w->pbNovo->isHidden());
        QVERIFY(w->pbExclui->isHidden());
        QVERIFY(!w->pbPesquisa->isHidden());
        QVERIFY(!w->pbSalva->isHidden());
        // The flags must agree with the buttons: the save button stays because changing is
        // allowed, although including is not.
        QVERIFY(!w->PermiteIncluir && w->PermiteAlterar && !w->PermiteExcluir);
    }
};

// Supplies main with the application object the windows need. The class with Q_OBJECT is declared
// in this source and not in a header, so its moc file has to be included after it.
QTEST_MAIN(TestCorretoras)
#include "tst_corretoras.moc"
