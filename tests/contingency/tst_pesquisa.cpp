// The rule search as the rule window opens it: the criteria over a customer's rules of every
// date, the value band, services, places, vehicle age and order, the typed texts bound; the
// chosen rule and the listed ones handed back to the rule window, which filters by them.
// Offscreen on the embedded engine, boxes and dialogs scripted.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "contingency/uConContingencia.h"
#include "platform/controls/CheckComboBox.h"
#include "platform/data/DataSet.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
using namespace kdv::test::regra;

namespace {

using Campos = QList<QPair<QString, QString>>;  // edit name, text

}  // namespace

// Two kinds of test share one set of rules. Some open the search window alone through abrePesquisa
// and read its fields and QueryCons; the others open the rule window and reach the search through
// pbPesquisa, with the dialog's behaviour queued in modais_ beforehand. The expected lists rest on
// the rows inserted in init, so a change to one of those rows can alter many results. QObject has
// to stay the first base, as moc requires.
class TestPesquisa : public QObject, protected AmbienteRegra {
    Q_OBJECT

    TfrmConContingencia* abrePesquisa(int cdCli) {
        // Created without a parent, so the test that asked for the window deletes it at its end.
        QWidget* w =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmConContingencia"), nullptr,
                                               kdv::forms::WindowOptions{.modal = true});
        auto* p = qobject_cast<TfrmConContingencia*>(w);
        // QVERIFY expands to a bare return and cannot be used in a function that returns a value,
        // so a wrong window type is reported as null and the callers check it.
        if (!p)
            return nullptr;
        // The customer is set before show, so that it is already there for whatever the window
        // does on opening.
        kdv::forms::setWindowField(p, "CdCliente", cdCli);
        // show returns at once, unlike exec, which leaves the test free to click and inspect the
        // window although it was created as modal.
        p->show();
        settle();
        return p;
    }

    // A search opened from the rule window and cancelled: the search filter is gone.
    void pesquisaCancelada(TfrmCadContingencia* w) {
        // The handler is queued before the click because the dialog opens and is answered while
        // the click is being processed.
        modais_->expect([](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w->pbPesquisa, Qt::LeftButton);
        settle();
        // A failure here returns from this helper only; the calling test is marked as failed but
        // goes on with its next line.
        QVERIFY(w->FiltroPesquisa.isEmpty());
    }

    // The full qualification is needed: inside the class the plain name finds this member first
    // and hides the function of the namespace.
    void pesquisaPorNome(TfrmCadContingencia* w, const QString& nome) {
        kdv::test::regra::pesquisaPorNome(*modais_, w, nome);
    }

    // Reads the result by moving the query's own cursor, which is left past the last row, so a
    // test that needs a current row must locate it afterwards. A closed query and an open one
    // without rows both give an empty list; where the difference matters, check isActive.
    static QList<int> listadas(TfrmConContingencia* p) {
        QList<int> l;
        if (!p->QueryCons->isActive())
            return l;
        for (p->QueryCons->first(); !p->QueryCons->eof(); p->QueryCons->next())
            l << p->QueryCons->fieldByName(QStringLiteral("cdGerRiscoCli")).asInteger();
        return l;
    }

    // setText sends no key events, so texts entered this way do not pass through a filter on typed
    // keys. The edits are found by object name, and one that was renamed fails with its name in
    // the message.
    static void preenche(TfrmConContingencia* p, const Campos& campos) {
        for (const auto& [nome, texto] : campos) {
            auto* e = p->findChild<QLineEdit*>(nome);
            QVERIFY2(e, qPrintable(nome));
            e->setText(texto);
        }
    }

    static void marcaServicos(TfrmConContingencia* p, const QStringList& servicos) {
        // Every item is set, not just the named ones, so earlier checks are undone and an empty
        // list clears the combo. A name that matches no item is ignored without a failure.
        for (int i = 0; i < p->cmbServicos->count(); ++i)
            p->cmbServicos->setChecked(i, servicos.contains(p->cmbServicos->itemText(i)));
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so rows that a
    // test adds, such as customer 103, are not there for the next one.
    void init() {
        preparaAmbiente();
        // 150 gets no row in CLIENTE; it serves only as the shipper that rule 11 refers to.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (101, 'J', '11222333000181', 'BOA MESA'), (102, 'J', "
                           "'22333444000190', 'HORIZONTE'), (150, 'J', '1', 'VALE VERDE')"));
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (101, 1), (102, 1)"));
        exec(
            QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (1, 'MILHO'), "
                           "(2, 'ARROZ')"));
        exec(QStringLiteral("INSERT INTO pais (cdPais, dsNomePais) VALUES (1, 'BRASIL')"));
        exec(
            QStringLiteral("INSERT INTO estado (cdUF, cdPais, dsNomeUF, dsSiglaUF) VALUES "
                           "(35, 1, 'SÃO PAULO', 'SP'), (41, 1, 'PARANÁ', 'PR')"));
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES "
                           "(3550308, 35, 'SÃO PAULO'), (3509502, 35, 'CAMPINAS'), "
                           "(4106902, 41, 'CURITIBA')"));
        // The bands sit around 1000 to 5000: rule 11 matches it exactly, 12 starts one below, 13
        // ends one above and 14 lies inside. Rule 15 copies the name, band and flags of 11 for
        // customer 102, so a search that lost its customer criterion would list it too. Rule 12
        // alone has the earlier date and flSituacao 0, and 13 has no vehicle age.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, "
            "flSituacao, flCadMot, flRastr, vlIdadeMaxVeiculo) VALUES "
            "(11, 101, '2026-03-01 00:00:00.000', 'ALFA', 1000, 5000, 1, 1, 1, 10), "
            "(12, 101, '2025-01-01 00:00:00.000', 'BETA', 999, 5000, 0, 1, 0, 15), "
            "(13, 101, '2026-03-01 00:00:00.000', 'GAMA', 1000, 5001, 1, 0, 1, NULL), "
            "(14, 101, '2026-03-01 00:00:00.000', 'D''ÁGUA', 2000, 3000, 1, 0, 0, 5), "
            "(15, 102, '2026-03-01 00:00:00.000', 'ALFA', 1000, 5000, 1, 1, 1, 1)"));
        // Product 1 belongs to rule 15 as well, so the product search also depends on the customer
        // criterion.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliProd (cdGerRiscoProd, cdGerRiscoCli, cdProd) "
                           "VALUES (1, 11, 1), (2, 12, 2), (3, 15, 1)"));
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliEmb (cdGerRiscoCli, cdEmbarcador) VALUES "
                           "(11, 150)"));
        // Rule 12 has a state but no city, which shows that a search by state or country does not
        // need a city to be filled in.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais, CdUF, CdCid) "
                           "VALUES (11, 1, 35, 3550308), (14, 1, 35, 3509502), "
                           "(12, 1, 35, NULL), (15, 1, 35, 3509502)"));
        // Rule 13 is the only one with a destination, so the three destination searches each
        // expect just it.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliDest (cdGerRiscoDest, cdGerRiscoCli, CdPais, "
                           "CdUF, CdCid) VALUES (1, 13, 1, 41, 4106902)"));
    }

    // Qt Test calls this after each row even when the test stopped at a failed check.
    void cleanup() { desfazAmbiente(); }

    // The criteria, each alone or with the one it works with; the customer always.
    void criterios_data() {
        // The column names and types must match the QFETCH lines of criterios, and each row
        // streams its values in this same order. The column ordem is the index in cmbOrderBy: 0 is
        // by name, 1 by date, 2 by initial value and 3 by final value.
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<bool>("entre");
        QTest::addColumn<QStringList>("servicos");
        QTest::addColumn<bool>("ou");
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QList<int>>("regras");
        const QStringList nenhum;
        // By name the order is ALFA, BETA, D'ÁGUA, GAMA, hence 14 before 13.
        QTest::newRow("nenhum: todas as datas, por nome")
            << Campos{} << false << nenhum << false << 0 << QList<int>{11, 12, 14, 13};
        QTest::newRow("nome começa")
            << Campos{{"edtNomeRegra", "AL"}} << false << nenhum << false << 0 << QList<int>{11};
        // GAMA holds "AM" in the middle; without a leading "%" the text has to match from the
        // start of the name, so nothing is listed.
        QTest::newRow("nome contém, não começa")
            << Campos{{"edtNomeRegra", "AM"}} << false << nenhum << false << 0 << QList<int>{};
        QTest::newRow("% no início: contém")
            << Campos{{"edtNomeRegra", "%AM"}} << false << nenhum << false << 0 << QList<int>{13};
        QTest::newRow("nome com aspa")
            << Campos{{"edtNomeRegra", "D'"}} << false << nenhum << false << 0 << QList<int>{14};
        // Joined into the SQL, this text would close the string and add a condition that is true
        // for every row. As a bound value it is only a name that no rule has.
        QTest::newRow("aspa não executa") << Campos{{"edtNomeRegra", "X' OR '1'='1"}} << false
                                          << nenhum << false << 0 << QList<int>{};
        // In a LIKE pattern "_" stands for any one character and "_LFA" would find ALFA. The empty
        // list requires it to be taken literally, unlike "%".
        QTest::newRow("sublinhado é só um sublinhado")
            << Campos{{"edtNomeRegra", "_LFA"}} << false << nenhum << false << 0 << QList<int>{};
        QTest::newRow("produto") << Campos{{"edtNomeProduto", "MIL"}} << false << nenhum << false
                                 << 0 << QList<int>{11};
        QTest::newRow("embarcador") << Campos{{"edtNomeEmbarcador", "VALE"}} << false << nenhum
                                    << false << 0 << QList<int>{11};
        // Exact compares both ends for equality: 12 fails with 999, 13 with 5001, and 14 is inside
        // the band but equal at neither end.
        QTest::newRow("exata") << Campos{{"edtVlrInicial", "1000"}, {"edtVlrFinal", "5000"}}
                               << false << nenhum << false << 0 << QList<int>{11};
        // The whole band of the rule must lie within the typed one, ends included: 11 touches both
        // limits and stays, while 12 and 13 go past one of them by 1.
        QTest::newRow("entre, inclusive")
            << Campos{{"edtVlrInicial", "1000"}, {"edtVlrFinal", "5000"}} << true << nenhum << false
            << 0 << QList<int>{11, 14};
        // 1999,5 is below the start of rule 14, 2000, and 3000,0 equals its end, so only 14 fits.
        QTest::newRow("entre, vírgula decimal")
            << Campos{{"edtVlrInicial", "1999,5"}, {"edtVlrFinal", "3000,0"}} << true << nenhum
            << false << 0 << QList<int>{14};
        // The upper limit is read as 2999.99, one hundredth short of the 3000 where rule 14 ends,
        // so it drops out.
        QTest::newRow("entre, milhar com ponto")
            << Campos{{"edtVlrInicial", "2.000"}, {"edtVlrFinal", "2.999,99"}} << true << nenhum
            << false << 0 << QList<int>{};
        QTest::newRow("exata, centavos")
            << Campos{{"edtVlrInicial", "2000,00"}, {"edtVlrFinal", "3000"}} << false << nenhum
            << false << 0 << QList<int>{14};
        // With one field filled, only that end is compared, and for equality under Exact: 11 and
        // 13 start at 1000, while 14, starting at 2000, is not listed.
        QTest::newRow("só inicial") << Campos{{"edtVlrInicial", "1000"}} << false << nenhum << false
                                    << 0 << QList<int>{11, 13};
        QTest::newRow("só final") << Campos{{"edtVlrFinal", "5000"}} << false << nenhum << false
                                  << 0 << QList<int>{11, 12};
        // E asks for both flags on the same rule, which only 11 has.
        QTest::newRow("serviços E")
            << Campos{} << false << QStringList{"Cadastro de motorista", "Rastreamento"} << false
            << 0 << QList<int>{11};
        // Ou accepts either flag: 12 comes in by flCadMot alone, 13 by flRastr alone, and 14 has
        // neither.
        QTest::newRow("serviços Ou")
            << Campos{} << false << QStringList{"Cadastro de motorista", "Rastreamento"} << true
            << 0 << QList<int>{11, 12, 13};
        // CAMPINAS is also the origin of rule 15, which stays out because of its customer.
        QTest::newRow("cidade sem estado") << Campos{{"edtCidadeOrigem", "CAMP"}} << false << nenhum
                                           << false << 0 << QList<int>{14};
        // Place names match anywhere in the text, without a "%": PAULO is the second word of the
        // state's name. Rule names, by contrast, match from the start.
        QTest::newRow("estado sem cidade") << Campos{{"edtEstadoOrigem", "PAULO"}} << false
                                           << nenhum << false << 0 << QList<int>{11, 12, 14};
        QTest::newRow("país de origem") << Campos{{"edtPaisOrigem", "ASI"}} << false << nenhum
                                        << false << 0 << QList<int>{11, 12, 14};
        QTest::newRow("cidade de destino") << Campos{{"edtCidadeDestino", "CURI"}} << false
                                           << nenhum << false << 0 << QList<int>{13};
        QTest::newRow("estado de destino") << Campos{{"edtEstadoDestino", "PARAN"}} << false
                                           << nenhum << false << 0 << QList<int>{13};
        QTest::newRow("país de destino") << Campos{{"edtPaisDestino", "ASI"}} << false << nenhum
                                         << false << 0 << QList<int>{13};
        // The typed age is an upper limit, itself included: 10 and 5 pass, 15 does not, and rule
        // 13, whose age is NULL, is left out.
        QTest::newRow("idade máxima") << Campos{{"edtVlIdadeMaxVeiculo", "10"}} << false << nenhum
                                      << false << 0 << QList<int>{11, 14};
        QTest::newRow("idade máxima um abaixo") << Campos{{"edtVlIdadeMaxVeiculo", "9"}} << false
                                                << nenhum << false << 0 << QList<int>{14};
        // 11 and 13 both start at 1000 and follow the 999 of rule 12.
        QTest::newRow("ordem por valor inicial")
            << Campos{} << false << nenhum << false << 2 << QList<int>{12, 11, 13, 14};
        QTest::newRow("ordem por valor final")
            << Campos{} << false << nenhum << false << 3 << QList<int>{14, 11, 12, 13};
        // The three rules of 01/03/2026 share a date and come by name, ALFA, D'ÁGUA, GAMA; by
        // code, 13 would come before 14.
        QTest::newRow("ordem por vigência")
            << Campos{} << false << nenhum << false << 1 << QList<int>{12, 11, 14, 13};
    }
    void criterios() {
        QFETCH(Campos, campos);
        QFETCH(bool, entre);
        QFETCH(QStringList, servicos);
        QFETCH(bool, ou);
        QFETCH(int, ordem);
        QFETCH(QList<int>, regras);
        auto* p = abrePesquisa(101);
        QVERIFY(p);
        preenche(p, campos);
        (entre ? p->rbEntre : p->rbExata)->setChecked(true);
        marcaServicos(p, servicos);
        // Index 0 joins the checked services with E, index 1 with Ou.
        p->cbxLogicaServicos->setCurrentIndex(ou ? 1 : 0);
        p->cmbOrderBy->setCurrentIndex(ordem);
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        // The lists are compared in order, so each row checks the sorting as well as the rules
        // found.
        QCOMPARE(listadas(p), regras);
        // A result without rows must leave the select button disabled, which is why selecao calls
        // its handler directly.
        QCOMPARE(p->pbSel->isEnabled(), !regras.isEmpty());
        // The typed texts travel as values only.
        for (const auto& [nome, texto] : campos)
            QVERIFY2(!p->SQLWhere.contains(texto), qPrintable(p->SQLWhere));
        confereCaixas();
        delete p;
    }

    // Every service of the check combo, in the combo's order, searches its own flag: customer
    // 103 has one rule per service with only that service's flag set.
    void cadaServico_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("servico");
        // The order is part of the test: the position of a name is its index in cmbServicos, its
        // index in the flags of cadaServico and the offset of its rule's code.
        const char* const servicos[] = {"Cadastro de motorista",
                                        "Cadastro de ajudantes",
                                        "Cadastro de veículo",
                                        "Cadastro de agente",
                                        "Rastreamento",
                                        "Não requer carreta",
                                        "Monitoração por telefone",
                                        "Rota",
                                        "Cerca eletrônica",
                                        "Logística",
                                        "Comboio",
                                        "Escolta",
                                        "Motorista Funcionário",
                                        "Motorista Agregado",
                                        "Motorista Terceiro"};
        int i = 0;
        for (const char* s : servicos) {
            QTest::newRow(s) << i << QString::fromUtf8(s);
            ++i;
        }
    }
    void cadaServico() {
        QFETCH(int, item);
        QFETCH(QString, servico);
        // Must run parallel to the names in cadaServico_data. "Rota" is at 7 in both lists, so
        // flRota is set on rule 307 and the search for it must give 307 alone.
        const char* const flags[] = {"flCadMot",          "flCadAjud",     "flCadVeic",
                                     "flCadAgente",       "flRastr",       "flNaoRequerCarreta",
                                     "flMonitFone",       "flRota",        "flCerca",
                                     "flViagemLogistica", "flComboio",     "flEscolta",
                                     "flMotFuncionario",  "flMotAgregado", "flMotTerceiro"};
        exec(QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao) VALUES (103, 1)"));
        int cd = 300;
        for (const char* f : flags) {
            // The column name is part of the SQL text and cannot be a bound value, so it goes in
            // by arg. The second arg fills both places of %2: code 307 gets the name R307.
            exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                                "dsNomeRegra, vlIni, vlFim, flSituacao, %1) VALUES (%2, 103, "
                                "'2026-03-01 00:00:00.000', 'R%2', 0, 1, 1, 1)")
                     .arg(QLatin1String(f))
                     .arg(cd));
            ++cd;
        }
        auto* p = abrePesquisa(103);
        QVERIFY(p);
        // Ties the combo to the two lists: a service added to the window fails here until it has a
        // name and a flag in them.
        QCOMPARE(p->cmbServicos->count(), 15);
        QCOMPARE(p->cmbServicos->itemText(item), servico);
        marcaServicos(p, {servico});
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        // The other fourteen rules have just a different flag set, so a service tied to the wrong
        // column would list the wrong code.
        QCOMPARE(listadas(p), QList<int>{300 + item});
        confereCaixas();
        delete p;
    }

    // The same value in both fields is refused before any search.
    void valoresIguais() {
        auto* p = abrePesquisa(101);
        QVERIFY(p);
        preenche(p, {{"edtVlrInicial", "1000"}, {"edtVlrFinal", "1000"}});
        // The answer has to be queued before the click, since the box opens during it.
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Os campos de Valor Inicial e Final devem possuir valores "
                                       "diferentes."));
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        QCOMPARE(caixas_->shown().size(), 1);
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Aviso"));
        QCOMPARE(caixas_->shown().first().icon, MsgIcon::Warning);
        // Checked on the query itself, because listadas would return an empty list for a search
        // that ran and found nothing.
        QVERIFY(!p->QueryCons->isActive());
        // The window's own focusWidget gives the child that last took the focus in it, whether or
        // not the window is the active one.
        QCOMPARE(p->focusWidget(), p->edtVlrInicial);
        confereCaixas();
        delete p;
    }

    // Ctrl+Enter and the edit's button put a "%" in front once; the caret goes to the end. A
    // change of a name closes the result; "Limpar" puts every criterion back.
    void percentualELimpar() {
        auto* p = abrePesquisa(101);
        QVERIFY(p);
        p->edtNomeRegra->setFocus();
        QTest::keyClicks(p->edtNomeRegra, QStringLiteral("AM"));
        // The caret is put after the first letter on purpose: inserting the "%" alone would move
        // it to 2, so the 3 below shows that it was sent to the end.
        p->edtNomeRegra->setCursorPosition(1);
        QTest::keyClick(p->edtNomeRegra, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(p->edtNomeRegra->text(), QStringLiteral("%AM"));
        QCOMPARE(p->edtNomeRegra->cursorPosition(), 3);
        // Key_Enter is the keypad key, with a code other than Key_Return, so this covers the
        // second key and the rule against a second "%" together.
        QTest::keyClick(p->edtNomeRegra, Qt::Key_Enter, Qt::ControlModifier);
        QCOMPARE(p->edtNomeRegra->text(), QStringLiteral("%AM"));
        QTest::keyClicks(p->edtNomeProduto, QStringLiteral("MIL"));
        // The button inside the edit is a QAction; triggering it does what a click on it would, as
        // long as it stays the first action of the edit.
        p->edtNomeProduto->actions().first()->trigger();
        QCOMPARE(p->edtNomeProduto->text(), QStringLiteral("%MIL"));

        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        // Open but without rows: GAMA is the only name with "AM" and it has no product. An active
        // query does not mean that something was found.
        QVERIFY(p->QueryCons->isActive());
        QTest::keyClicks(p->edtNomeEmbarcador, QStringLiteral("V"));
        QVERIFY(!p->QueryCons->isActive());

        // Moves the criteria that are not plain text away from their starting values, so that the
        // checks after "Limpar" cannot pass by chance.
        p->edtVlrInicial->setText(QStringLiteral("10"));
        p->rbEntre->setChecked(true);
        p->cmbOrderBy->setCurrentIndex(2);
        marcaServicos(p, {QStringLiteral("Rota")});
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        // Every criteria edit holds something before "Limpar".
        for (QLineEdit* e : p->pnCriterios->findChildren<QLineEdit*>())
            if (e->text().isEmpty())
                e->setText(QStringLiteral("1"));
        p->edtNomeRegra->setFocus();
        QTest::keyClick(p->edtNomeRegra, Qt::Key_End);
        QTest::mouseClick(p->pbLimpa, Qt::LeftButton);
        for (QLineEdit* e : p->pnCriterios->findChildren<QLineEdit*>())
            QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
        QCOMPARE(QApplication::focusWidget(), p->edtNomeRegra);
        QCOMPARE(p->cmbServicos->checkedCount(), 0);
        QCOMPARE(p->cmbOrderBy->currentIndex(), 0);
        QVERIFY(p->rbExata->isChecked());
        QVERIFY(!p->QueryCons->isActive());
        QVERIFY(!p->pbSel->isEnabled());
        // The key filter of the value edits.
        QTest::keyClicks(p->edtVlrFinal, QStringLiteral("1a2,5.x"));
        // Typed key by key, the letters a and x are dropped while digits, comma and point stay.
        // The filter looks at single keys, not at whether the whole text is a number.
        QCOMPARE(p->edtVlrFinal->text(), QStringLiteral("12,5."));
        delete p;
    }

    // Selecting hands back the chosen rule, its date and every listed rule; on an empty result
    // the window closes with Cancel.
    void selecao() {
        auto* p = abrePesquisa(101);
        QVERIFY(p);
        marcaServicos(p, {QStringLiteral("Cadastro de motorista"), QStringLiteral("Rastreamento")});
        p->cbxLogicaServicos->setCurrentIndex(1);
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        // Moves off the first row, so that getting 12 back shows that the current row is taken and
        // not the first one listed.
        QVERIFY(p->QueryCons->locate({QStringLiteral("cdGerRiscoCli")}, {12}));
        QTest::mouseClick(p->pbSel, Qt::LeftButton);
        QCOMPARE(p->result(), int(QDialog::Accepted));
        QVERIFY(p->Selecionou);
        QCOMPARE(p->ValorChave.toInt(), 12);
        kdv::test::foto(*p, QStringLiteral("contingencia_pesquisa"));
        QCOMPARE(p->DataVigencia, QStringLiteral("01/01/2025"));
        // The listed rules come in the order of the result, here by name: ALFA, BETA, GAMA.
        QCOMPARE(p->RegrasListadas, (QVariantList{11, 12, 13}));
        delete p;

        p = abrePesquisa(101);
        p->edtNomeRegra->setText(QStringLiteral("ZZZ"));
        QTest::mouseClick(p->pbPesq, Qt::LeftButton);
        QVERIFY(p->QueryCons->isEmpty());
        // Called directly because the button is disabled on an empty result and a mouse click
        // would not reach the handler.
        p->pbSelClick();
        QCOMPARE(p->result(), int(QDialog::Rejected));
        QVERIFY(!p->Selecionou);
        QVERIFY(!p->isVisible());
        delete p;
    }

    // The rule window shows the chosen rule and lists only the listed ones until the filter comes
    // off; a cancelled search changes nothing.
    void janelaFiltra() {
        // Two dates: the operator chooses one.
        auto* w = abre(101, 0);
        QVERIFY(w);
        // The date is looked up by its text, so the test does not depend on the order of the
        // dates. Setting the index from code does not emit the combo's activated signal, so the
        // handler is called by hand.
        w->cmbData->setCurrentIndex(w->cmbData->findText(QStringLiteral("01/03/2026")));
        w->cmbDataClick();
        settle();
        // Rules 11, 13 and 14; rule 12 has the other date.
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 3);
        // The whole use of the search happens in this handler, while the click on pbPesquisa is
        // still being processed. It needs no capture because marcaServicos is static.
        modais_->expect([](QDialog& d) {
            auto* p = qobject_cast<TfrmConContingencia*>(&d);
            if (!p)
                return int(QDialog::Rejected);
            p->show();
            marcaServicos(p, {QStringLiteral("Rastreamento")});
            QTest::mouseClick(p->pbPesq, Qt::LeftButton);
            p->QueryCons->locate({QStringLiteral("cdGerRiscoCli")}, {13});
            QTest::mouseClick(p->pbSel, Qt::LeftButton);
            // The result was set by the click on pbSel; passing it on tells the rule window
            // whether the search was accepted.
            return p->result();
        });
        QTest::mouseClick(w->pbPesquisa, Qt::LeftButton);
        settle();
        QCOMPARE(w->regraAtual(), 13);
        QCOMPARE(w->cmbData->currentText(), QStringLiteral("01/03/2026"));
        // The search listed 11 and 13, the rules with flRastr, so 14 disappears from the date's
        // three until the filter comes off.
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 2);
        QCOMPARE(w->QueryPri->recordCount(), 2);
        QVERIFY(w->btnFiltrarRegrasOff->isEnabled());
        QTest::mouseClick(w->btnFiltrarRegrasOff, Qt::LeftButton);
        QCOMPARE(w->QueryPri->recordCount(), 3);

        pesquisaCancelada(w);
        QCOMPARE(w->QueryPri->recordCount(), 3);
        confereCaixas();
    }

    // The first rule of an installation (code 1), chosen in the search from another date, is
    // shown as any other, filtered to what the search listed.
    void janelaRegraUm() {
        // Two rules on the earlier date, of which the search finds one: without ZETA there would
        // be no other new rule for the filter to hide.
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, "
            "flSituacao) VALUES (1, 101, '2025-01-01 00:00:00.000', 'EPSILON', 0, 100, 1), (17, "
            "101, '2025-01-01 00:00:00.000', 'ZETA', 0, 100, 1)"));
        auto* w = abre(101, 0);
        QVERIFY(w);
        // Starts on the other date, so that showing the chosen rule forces the window to change
        // dates.
        w->cmbData->setCurrentIndex(w->cmbData->findText(QStringLiteral("01/03/2026")));
        w->cmbDataClick();
        settle();
        pesquisaPorNome(w, QStringLiteral("EPS"));
        QCOMPARE(w->cmbData->currentText(), QStringLiteral("01/01/2025"));
        QCOMPARE(w->regraAtual(), 1);
        QCOMPARE(w->edtDsNomeRegra->text(), QStringLiteral("EPSILON"));
        QCOMPARE(w->QueryPri->recordCount(), 1);
        QVERIFY(w->btnFiltrarRegrasOn->isEnabled());
        confereCaixas();
    }

    // A rule of another date chosen: that date is shown, filtered to what the search listed; a
    // new search takes the filter off even when cancelled, and the filter button then has
    // nothing to put back; pending changes not saved stop the search before it opens.
    void janelaOutraData() {
        exec(QStringLiteral(
            "INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, dsNomeRegra, vlIni, vlFim, "
            "flSituacao) VALUES (16, 101, '2025-01-01 00:00:00.000', 'EPSILON', 0, 100, 1), (17, "
            "101, '2025-01-01 00:00:00.000', 'ZETA', 0, 100, 1)"));
        auto* w = abre(101, 0);
        QVERIFY(w);
        QCOMPARE(w->btnFiltrarRegrasOn->toolTip(),
                 QStringLiteral("Re-aplicar o último filtro de acordo com a útlima pesquisa de "
                                "Regras realizada."));
        QCOMPARE(w->btnFiltrarRegrasOff->toolTip(), QStringLiteral("Desfazer filtro"));
        w->cmbData->setCurrentIndex(w->cmbData->findText(QStringLiteral("01/03/2026")));
        w->cmbDataClick();
        settle();
        pesquisaPorNome(w, QStringLiteral("EPS"));
        QCOMPARE(w->cmbData->currentText(), QStringLiteral("01/01/2025"));
        QCOMPARE(w->regraAtual(), 16);
        QCOMPARE(w->edtDsNomeRegra->text(), QStringLiteral("EPSILON"));
        QCOMPARE(w->QueryPri->recordCount(), 1);
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 1);
        QVERIFY(w->btnFiltrarRegrasOn->isEnabled());
        QVERIFY(w->btnFiltrarRegrasOff->isEnabled());

        pesquisaCancelada(w);
        // EPSILON and ZETA are both back. Rule 12 has the same date but flSituacao 0, and the
        // expected count does not include it.
        QCOMPARE(w->QueryPri->recordCount(), 2);
        QCOMPARE(w->qryRegrasVigencia->recordCount(), 2);
        QVERIFY(!w->btnFiltrarRegrasOff->isEnabled());
        // The handler is run directly, whatever the state of its button. The cancelled search
        // emptied FiltroPesquisa, so the count stays at 2 and there is still no filter to undo.
        w->btnFiltrarRegrasOnClick();
        QCOMPARE(w->QueryPri->recordCount(), 2);
        QVERIFY(!w->btnFiltrarRegrasOff->isEnabled());

        w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).setValue(QStringLiteral("ETA"));
        // The change is made in the data set and not typed in the window, so the flag is set by
        // hand.
        w->Modificado = true;
        caixas_->answer(MsgButton::Cancel,
                        QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?"));
        QTest::mouseClick(w->pbPesquisa, Qt::LeftButton);
        settle();
        // No handler was queued in modais_ for this click, so a search window that opened would be
        // reported here.
        QCOMPARE(modais_->unexpected(), QStringList());
        QVERIFY(w->editando());
        // Drops the pending edit so that the window is not left with unsaved changes when the
        // environment is taken down.
        w->QueryPri->cancel();
        confereCaixas();
    }
};

// Supplies main with the QApplication that widgets need. The .moc include must follow the class,
// because Q_OBJECT is used in a .cpp file and its generated code needs the full declaration.
QTEST_MAIN(TestPesquisa)
#include "tst_pesquisa.moc"
