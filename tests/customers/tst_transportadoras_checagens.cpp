// The save checks of a customer's carriers as a chain: neighbouring checks broken together show
// the first one's message and focus and write nothing; the length limit of each of the three
// e-mail lists on both sides.

#include <QPushButton>
#include <QTest>

#include "core/lib/UBuscaID.h"
#include "customers/UCadTranspCli.h"
#include "platform/controls/DBMemo.h"
#include "platform/data/DataSet.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::data::DataSetState;
using kdv::ui::MsgButton;

namespace {

// Ties a dataset field (campo) to the memo that edits it, found by object name (memo), and to the
// label the messages quote (rotulo). Both messages decode rotulo as UTF-8 because it holds
// accented text.
struct Lista {
    const char* campo;
    const char* memo;
    const char* rotulo;
};
// The order is part of the test: cadeiaDaGravacao builds its expected sequence by walking this
// array, and limiteDeCadaLista picks entries by index 0 to 2.
const Lista kListas[] = {
    {"DSEMAILNCONF", "mmoEmailNConf", "E-mails para Envio de NÃO CONFORMIDADES da Transportadora"},
    {"DSEMAILFIMVIAG", "mmoEmailFimViag", "E-mails para envio de aviso de FIM DE VIAGEM"},
    {"DSEMAILINIVIAG", "mmoEmailIniViag", "E-mails para envio de aviso de INÍCIO DE VIAGEM"}};

// tamanho is the current length the message reports, so 8001 characters must appear as 8001 beside
// the fixed limit of 8000.
QString longa(const Lista& l, int tamanho) {
    return QStringLiteral(
               "O campo '%1' esta limitado a 8000 caracteres porém atualmente possui %2 "
               "caracteres.\r\nFavor realizar os devidos ajustes!")
        .arg(QString::fromUtf8(l.rotulo))
        .arg(tamanho);
}
QString invalida(const Lista& l) {
    return QStringLiteral("Favor verificar os endereços de e-mail informados no campo '%1'.")
        .arg(QString::fromUtf8(l.rotulo));
}

}  // namespace

class TestTransportadorasChecagens : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    TfrmCadTranspCli* w_ = nullptr;

    // Carriers 301 ALFA (with a valid list of each kind) and 302 BETA of customer 101.
    void recomeca() {
        // The old environment is destroyed before the new one is built; assigning make_unique
        // alone would keep both alive for a moment. Each call therefore starts from freshly seeded
        // rows and a new window.
        w_ = nullptr;
        amb_.reset();
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        kdv::lib::setPausaBuscaID([](int) {});
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(301, 'J', '11444777000161', 'ALFA CARGAS'), (302, 'J', '33444555000181', "
            "'BETA LOG')"));
        amb_->db->exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (301), (302)"));
        // Carrier 301 starts with three valid lists, so only what a test breaks can fail. CDOP is
        // left out here, and gravadas reads it back as 0.
        amb_->db->exec(
            QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp, DsEmailNConf, DsEmailFimViag, "
                           "DsEmailIniViag) VALUES (101, 301, 'n@alfa.com.br', 'f@alfa.com.br', "
                           "'i@alfa.com.br'), (101, 302, NULL, NULL, NULL)"));
        w_ = qobject_cast<TfrmCadTranspCli*>(
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadTranspCli"), nullptr));
        w_->CdCliente = 101;
        w_->NomeCliente = QStringLiteral("BOA MESA");
        w_->CnpjCliente = QStringLiteral("11222333000181");
        w_->CodOperador = 7;
        w_->CarregaTransportadoras();
        w_->show();
        kdv::test::assenta();
        // poe writes to the current record, so the cursor must be on 301 and the dataset in Edit
        // before a test changes anything.
        QVERIFY(w_->QueryPri->locate({QStringLiteral("CDTRANSP")}, {301}));
        w_->pbAlterar->click();
        QCOMPARE(w_->QueryPri->state(), DataSetState::Edit);
    }
    void poe(const char* campo, const QVariant& valor) {
        w_->QueryPri->fieldByName(QLatin1String(campo)).setValue(valor);
    }
    // ISNULL turns a NULL list into '~', which keeps it distinct from an empty string. The
    // ordering by carrier makes the rows comparable with a fixed list.
    QList<QVariantList> gravadas() {
        return amb_->db->rows(QStringLiteral(
            "SELECT cdtransp, ISNULL(DsEmailNConf, '~'), ISNULL(DsEmailFimViag, '~'), "
            "ISNULL(DsEmailIniViag, '~'), ISNULL(CDOP, 0) FROM TranspCli WHERE cdcli = 101 "
            "ORDER BY 1"));
    }

private slots:
    void cleanup() { amb_.reset(); }

    // The carrier first, then the three lengths, then the three address lists, each list in the
    // order non-conformity, end of trip, start of trip.
    void cadeiaDaGravacao() {
        // An invalid QVariant clears the carrier. This entry leaves its focus widget unspecified,
        // unlike the six that follow.
        QList<kdv::test::Checagem> cadeia{
            {QStringLiteral("É necessário informar uma Transportadora para que o registro possa "
                            "ser gravado."),
             [&] { poe("CDTRANSP", QVariant()); },
             {}}};
        // The lambdas run after the loop has ended, so l is captured by value. The memo is looked
        // up only when asked for, because recomeca replaces the window. Neighbours never write the
        // same field: the last length entry breaks DSEMAILINIVIAG and the first address entry
        // DSEMAILNCONF, so both faults can stand together.
        for (const Lista& l : kListas)
            cadeia << kdv::test::Checagem{
                longa(l, 8001), [&, l] { poe(l.campo, QString(8001, QLatin1Char('a'))); },
                [&, l]() -> QWidget* { return w_->findChild<QWidget*>(l.memo); }};
        for (const Lista& l : kListas)
            cadeia << kdv::test::Checagem{
                invalida(l), [&, l] { poe(l.campo, QStringLiteral("não é e-mail")); },
                [&, l]() -> QWidget* { return w_->findChild<QWidget*>(l.memo); }};
        // The rows as recomeca seeds them; carrier 302 shows '~' for its three NULL lists.
        const QList<QVariantList> antes{{301, "n@alfa.com.br", "f@alfa.com.br", "i@alfa.com.br", 0},
                                        {302, "~", "~", "~", 0}};
        kdv::test::checagensEmPares({.prepara = [&] { recomeca(); },
                                     .salva =
                                         [&] {
                                             w_->pbSalva->click();
                                             kdv::test::assenta();
                                         },
                                     .focado = [&] { return w_->focusWidget(); },
                                     .nadaGravado =
                                         [&] {
                                             // A refused save must leave the table as seeded, keep
                                             // the record in Edit and raise no message box beyond
                                             // the expected one.
                                             QCOMPARE(gravadas(), antes);
                                             QCOMPARE(w_->QueryPri->state(), DataSetState::Edit);
                                             QCOMPARE(amb_->caixas->unexpected(), QStringList());
                                         }},
                                    cadeia);
    }

    // Each list at 8000 characters passes the length check (and then fails as an address list),
    // at 8001 fails it; 7999 and 8000 hold one or no more character typed into the memo.
    void limiteDeCadaLista_data() {
        QTest::addColumn<int>("lista");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("mensagem");
        // A run of 'a' is no address, so at 8000 the expected message is the invalid-address one:
        // reaching it proves the length check let the text through. At 8001 the length message
        // must come instead.
        for (int i = 0; i < 3; ++i) {
            QTest::addRow("%s 8000", kListas[i].campo) << i << 8000 << invalida(kListas[i]);
            QTest::addRow("%s 8001", kListas[i].campo) << i << 8001 << longa(kListas[i], 8001);
        }
    }
    void limiteDeCadaLista() {
        QFETCH(int, lista);
        QFETCH(int, tamanho);
        QFETCH(QString, mensagem);
        recomeca();
        poe(kListas[lista].campo, QString(tamanho, QLatin1Char('a')));
        // The answer is queued first because the box opens inside ValidaEmails.
        amb_->caixas->answer(MsgButton::Ok,
                             kdv::test::ExpectedBox{.text = mensagem,
                                                    .icon = kdv::ui::MsgIcon::Warning,
                                                    .caption = QStringLiteral("ATENÇÃO")});
        QVERIFY(!w_->ValidaEmails());
        QCOMPARE(amb_->caixas->unexpected(), QStringList());
        // Zero pending shows that the expected box really appeared; a false result alone would not
        // prove it.
        QCOMPARE(amb_->caixas->pending(), 0);
        QCOMPARE(w_->focusWidget(), w_->findChild<QWidget*>(kListas[lista].memo));
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(TestTransportadorasChecagens)
#include "tst_transportadoras_checagens.moc"
