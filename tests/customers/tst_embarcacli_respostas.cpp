// Both questions of the "Integração" title of a customer's shippers, each with every answer on a
// fresh window: Yes marks every selected shipper in the list, No leaves every flag; neither writes
// before the save.

#include <QHeaderView>
#include <QTest>

#include "customers/UCadEmbarcaCli.h"
#include "platform/controls/StringGrid.h"
#include "tests/customers/AmbienteCliente.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/Varreduras.h"

using kdv::controls::StringGrid;
using kdv::ui::MsgButton;

// Clicks the title of grid column 4 and checks the question it raises, then the flags shown, the
// window's Modificado mark and the stored rows. The path runs from marcaTodos_data, which gives a
// customer, the expected question and the flags before and after, to marcaTodos, which hands
// cadaResposta a preparation, the click and one check for Yes and one for No. recomeca is that
// preparation: it replaces both the database and the window, so one answer's changes cannot reach
// the next. amb_ and w_ are the shared state, and the window has to be deleted before the
// environment whose database it was opened on.
class TestEmbarcaCliRespostas : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::AmbienteCliente> amb_;
    TfrmCadEmbarcaCli* w_ = nullptr;

    // ALFA uses the integration with HORIZONTE (102) and not with BOA MESA (101); BETA the other
    // way round.
    void recomeca(int cdCli) {
        // The old environment is reset before the new one is made: a plain assignment would
        // construct the second while the first was still alive.
        delete w_;
        w_ = nullptr;
        amb_.reset();
        amb_ = std::make_unique<kdv::test::AmbienteCliente>();
        QStringList direitos;
        // Gives the rights 200210001 to 200210005.
        for (int i = 1; i <= 5; ++i)
            direitos << QStringLiteral("20021000%1").arg(i);
        kdv::ListaDireitosAcesso() = direitos;
        amb_->db->exec(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(150, 'J', '41222333000142', 'ALFA ALIMENTOS'), (151, 'J', '41222333000223', "
            "'BETA GRAOS')"));
        amb_->db->exec(QStringLiteral("INSERT INTO EMBARCADOR (cdEmbarcador) VALUES (150), (151)"));
        // The two customers hold mirrored flags, so the same current row, ALFA, leads to one
        // question for 102 and to the other for 101.
        amb_->db->exec(QStringLiteral(
            "INSERT INTO EMBARCACLI (CDCLI, CDEMBARCADOR, DSSIGLA, CDOP, FLINTEGRACAO) VALUES "
            "(102, 150, 'A', 1, 1), (102, 151, 'B', 1, 0), (101, 150, 'A', 1, 0), "
            "(101, 151, 'B', 1, 1)"));
        auto* w = kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadEmbarcaCli"), nullptr);
        kdv::forms::setWindowField(w, "CdCliente", QString::number(cdCli));
        kdv::forms::setWindowField(w, "CodOperador", 7);
        kdv::forms::setWindowField(w, "CodModulo", 20);
        w->show();
        kdv::test::assenta();
        w_ = qobject_cast<TfrmCadEmbarcaCli*>(w);
        QVERIFY(w_);
        StringGrid& g = *w_->dbgEmbarcadorDir;
        // cell takes the column first and counts the title as row 0, while setCurrentCell counts
        // data rows only: ALFA found at row 1 becomes current row 0.
        for (int r = 1; r < g.rows(); ++r)
            if (g.cell(0, r) == u"ALFA ALIMENTOS")
                g.setCurrentCell(r - 1, 0);
    }
    // Column 4 of the first two data rows, ALFA and then BETA; the expected lists rely on that
    // order.
    QStringList integracao() const {
        return {w_->dbgEmbarcadorDir->cell(4, 1), w_->dbgEmbarcadorDir->cell(4, 2)};
    }
    QList<QVariantList> gravados() const {
        return amb_->db->rows(QStringLiteral(
            "SELECT CDCLI, CDEMBARCADOR, FLINTEGRACAO FROM EMBARCACLI ORDER BY 1, 2"));
    }
    // The rows recomeca inserts, sorted by customer and shipper as gravados reads them; both
    // answers must leave them so, since only the save writes.
    const QList<QVariantList> kGravados{{101, 150, 0}, {101, 151, 1}, {102, 150, 1}, {102, 151, 0}};

private slots:
    void cleanup() {
        delete w_;
        w_ = nullptr;
        amb_.reset();
    }

    // The current row's flag chooses the question: set, the one that clears every flag; clear,
    // the one that sets them all.
    void marcaTodos_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QStringList>("sim");
        QTest::newRow("flag set") << 102
                                  << "Deseja marcar todos os embarcadores para não utilizarem a "
                                     "integração?"
                                  << QStringList{"SIM", "NÃO"} << QStringList{"NÃO", "NÃO"};
        QTest::newRow("flag clear") << 101
                                    << "Deseja marcar todos os embarcadores para utilizarem a "
                                       "integração?"
                                    << QStringList{"NÃO", "SIM"} << QStringList{"SIM", "SIM"};
    }
    void marcaTodos() {
        QFETCH(int, cliente);
        QFETCH(QString, pergunta);
        QFETCH(QStringList, antes);
        QFETCH(QStringList, sim);
        kdv::test::cadaResposta(
            {.caixa = {.text = pergunta,
                       .caption = QStringLiteral("ATENÇÃO"),
                       .buttons = MsgButton::Yes | MsgButton::No,
                       .defaultButton = MsgButton::No},
             .prepara =
                 [&] {
                     recomeca(cliente);
                     QCOMPARE(integracao(), antes);
                 },
             .passo =
                 [&] {
                     // The click goes to the header's viewport, 5 pixels inside the left edge of
                     // section 4 and at half height; sectionViewportPosition takes any horizontal
                     // scrolling into account.
                     QHeaderView* titulo = w_->dbgEmbarcadorDir->horizontalHeader();
                     QTest::mouseClick(
                         titulo->viewport(), Qt::LeftButton, {},
                         QPoint(titulo->sectionViewportPosition(4) + 5, titulo->height() / 2));
                 }},
            {{MsgButton::Yes,
              [&] {
                  // For customer 102 ALFA is set, so Yes clears both flags: SIM, NÃO becomes NÃO,
                  // NÃO. Modificado is set though the table has not changed.
                  QCOMPARE(integracao(), sim);
                  QVERIFY(w_->Modificado);
                  QCOMPARE(gravados(), kGravados);
              }},
             {MsgButton::No, [&] {
                  QCOMPARE(integracao(), antes);
                  QVERIFY(!w_->Modificado);
                  QCOMPARE(gravados(), kGravados);
              }}});
        QCOMPARE(amb_->caixas->unexpected(), QStringList());
    }
};

// The class has Q_OBJECT inside a source file, so its generated .moc has to be included after the
// class.
QTEST_MAIN(TestEmbarcaCliRespostas)
#include "tst_embarcacli_respostas.moc"
