// The package service editor, the closing questions of both editors, and the item and package
// procedures called alone, offscreen on the embedded engine with scripted boxes.

#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "contracts/VerificacaoCampos.h"
#include "contracts/dialogs/UCadContratoNewServicoPacote.h"
#include "contracts/dialogs/uCadContratoNewServico.h"
#include "core/lib/UTabelaERP.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateEdit.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "tests/contracts/ServicoFixture.h"
#include "tests/support/Foto.h"
#include "tests/support/WrittenRows.h"

using namespace servico_teste;
using kdv::ui::MsgButton;

namespace {

// Opens the package editor on a service that does not exist yet: key 0 marks it as new, and after
// a save the editor puts the row's key in the same member. The period, customer, billing company
// and payer are set before Inicializa. The 2024 period given here is the one newServiceIsWritten
// later finds in the stored row.
std::unique_ptr<TfrmCadContratoNewPacoteServico> novoServico(int pacote, int empresa = 1) {
    std::unique_ptr<TfrmCadContratoNewPacoteServico> w(
        kdv::forms::Forms::create<TfrmCadContratoNewPacoteServico>(nullptr));
    w->CdItemContrato = pacote;
    w->CdItemContratoPacote = 0;
    w->DtVigencia = dt(1, 1, 2024);
    w->DtTermino = dt(31, 12, 2024, 23, 59, 59);
    w->CdCliente = 101;
    w->CdEmpresaFaturamento = empresa;
    w->NrCGCCPFPagador = QStringLiteral("22333444000181");
    w->Inicializa();
    return w;
}

// Opens the editor on stored service cd. The package item is fixed at 31, so a row inserted for
// this helper has to belong to that package, as row 60 of wholeRows does. Dates, customer and
// payer are not passed in. With somenteLeitura false the dataset is already in edit state when
// this returns.
std::unique_ptr<TfrmCadContratoNewPacoteServico> servicoExistente(int cd, bool somenteLeitura) {
    std::unique_ptr<TfrmCadContratoNewPacoteServico> w(
        kdv::forms::Forms::create<TfrmCadContratoNewPacoteServico>(nullptr));
    w->CdItemContrato = 31;
    w->CdItemContratoPacote = cd;
    w->CdEmpresaFaturamento = 1;
    w->SomenteLeitura = somenteLeitura;
    w->Inicializa();
    return w;
}

// Tests write through the dataset field instead of the widget, and the editor reacts to the
// change: excessServiceLabels sees its labels and enabled controls follow a new service code. The
// reference belongs to the editor's dataset and must not outlive the editor.
kdv::data::Field& campo(EditorServico& w, const char* nome) {
    return w.qryServico->fieldByName(QString::fromLatin1(nome));
}

// The arguments of a procedure in the order the caller passes them, as "?" placeholders.
kdv::db::ExecResult executa(const Fixture& f, const char* procedimento,
                            const QVariantList& argumentos) {
    // One placeholder is built for each argument, so three arguments give "EXEC name ?, ?, ?". The
    // binding is purely positional: one argument missing in the middle shifts the ones after it
    // into the wrong parameters. A refusal by the procedure comes out as kdv::db::EngineError.
    QStringList marcas;
    kdv::db::Params p;
    for (const QVariant& a : argumentos) {
        marcas << QStringLiteral("?");
        p.add(a);
    }
    return f.base.exec(
        QStringLiteral("EXEC %1 %2").arg(QLatin1String(procedimento), marcas.join(", ")), p);
}

// The text takes a decimal comma, as in "12,34". The amount travels as a Decimal inside the
// variant, so it can go both to a money field and to a procedure argument without passing through
// a double.
QVariant money(const char* texto) {
    return QVariant::fromValue(valor(texto));
}

// FATspItemContratoIncluir's 41 arguments: a new item of service 100 in contract cd.
QVariantList inclusaoItem(int contrato, const QVariant& centroReceita = 3) {
    // The leading null is the slot of the key, which the procedure hands out itself and returns.
    // The start date is the 19th argument and the revenue centre the 20th, the reverse of
    // alteracaoItem. Both lists are filled by position, and itemInsertAnswersTheKey checks their
    // lengths before using them.
    return {QVariant(),
            contrato,
            100,
            1,
            money("150"),
            QVariant(),
            QVariant(),
            0,
            QVariant(),
            QVariant(),
            QVariant(),
            1,
            "obs",
            QVariant(),
            0,
            QVariant(),
            QVariant(),
            QVariant(),
            dt(1, 2, 2024),
            centroReceita,
            1,
            kOperador,
            QVariant(),
            QVariant(),
            QVariant(),
            QVariant(),
            QVariant(),
            QVariant(),
            dt(31, 12, 2024, 23, 59, 59),
            QVariant(),
            0,
            QVariant(),
            QVariant(),
            QVariant(),
            QVariant(),
            "22333444000181",
            1,
            0,
            QVariant(),
            QVariant(),
            "FX-1"};
}

// FATspItemContratoAlterar's 40 arguments for item cd: value, cdCentroReceita (18th) and
// dtVigencia (19th) as given, the rest as in the fixture's item 20/22.
QVariantList alteracaoItem(int cd, const char* vl, const QDateTime& inicio,
                           const QDateTime& termino) {
    // There is no contract argument here, so whatever follows the key sits one place earlier than
    // in the insert: the value is index 3 instead of 4, and 41 arguments become 40. The exception
    // is the pair at 17 and 18, which is also swapped. invoicedItemRefusesItsLockedColumns
    // overwrites entries by index and depends on this layout.
    return {
        cd,         100,        1,          money(vl),  QVariant(), QVariant(), 0,
        QVariant(), QVariant(), QVariant(), 1,          "original", QVariant(), 0,
        QVariant(), QVariant(), QVariant(), 4,          inicio,     1,          kOperador,
        QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), termino,
        QVariant(), 0,          QVariant(), QVariant(), QVariant(), QVariant(), "22333444000181",
        1,          0,          QVariant(), QVariant(), QVariant()};
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with _data added supplies
// its rows. Every test, and every row of one, builds its own Fixture, so keys and row counts start
// from the same state. The Fixture is declared before the editor, which makes C++ destroy the
// editor first. Message boxes are scripted through f.caixas before the click that opens them.
class TestPacote : public QObject {
    Q_OBJECT
private slots:
    // Each row names a service, the field changes applied on top of a valid service, the exact
    // text of the box and the controls that must end up red. Service 0 means that no service, unit
    // or value is filled in. The messages follow one another in one box, each closed by a carriage
    // return.
    void checks_data() {
        QTest::addColumn<int>("servico");
        // The list must have an even length, since checks() reads it two entries at a time, column
        // name first.
        QTest::addColumn<QVariantList>("valores");  // pairs: column, value
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("vermelhos");
        // The payer has to be cleared explicitly because novoServico supplies one. One missing
        // service turns both look-ups red, the one by name and the one by code, so four messages
        // go with five red controls. The payer source is not reported, since a new service starts
        // with source 1.
        QTest::newRow("nothing chosen")
            << 0 << QVariantList{"NRCGCCPFPAGADOR", QVariant()}
            << "- É necessário selecionar o serviço!\r- É necessário selecionar a unidade do "
               "serviço!\r- É necessário informar o valor do serviço!\r- É necessário informar "
               "o cliente pagador!\r"
            << QStringList{"dblServico", "dblCdProdutoFaturamento", "cmbUnidade", "edValor",
                           "cmbClientePagador"};
        // Service 5 demands exactly one of the two: with neither chosen this message appears, and
        // with both chosen the one of the next row does. Both controls turn red in either case, as
        // the fault lies in the pair.
        QTest::newRow("neither non-conformity nor class")
            << 5 << QVariantList{}
            << "- É necessário selecionar a não conformidade ou a classe da não conformidade!\r"
            << QStringList{"cmbNaoConformidade", "cmbClasseNaoConformidade"};
        QTest::newRow("both") << 5 << QVariantList{"CDTPNCONF", 2, "CDCLASSENCONF", 100}
                              << "- Não é permitido que seja selecionado ao mesmo tempo a não "
                                 "conformidade e a classe da não conformidade!\r"
                              << QStringList{"cmbNaoConformidade", "cmbClasseNaoConformidade"};
        // The amount is rounded to a whole number before it is tested, so 0,4 becomes 0 and counts
        // as missing.
        QTest::newRow("0,4 rounds to no value")
            << 100 << QVariantList{"VLPRODUTOFATURAMENTO", money("0,4")}
            << "- É necessário informar o valor do serviço!\r" << QStringList{"edValor"};
        // The franchise quantity goes through the same rounding: 0,49 becomes 0, which leaves a
        // unit without a quantity. In the next row 0,5 becomes 1, a quantity without a unit.
        QTest::newRow("franchise unit without quantity")
            << 100 << QVariantList{"CDUNIDADEFATFRANQUIA", 1, "VLFRANQUIA", money("0,49")}
            << "- É necessário informar a quantidade da franquia!\r" << QStringList{"edQtFranquia"};
        QTest::newRow("franchise quantity without unit")
            << 100 << QVariantList{"VLFRANQUIA", money("0,5")}
            << "- É necessário informar a unidade da franquia!\r"
            << QStringList{"dblUnidadeFranquia"};
        // A new service starts with a payer source, so the field must be set to null to reach this
        // message.
        QTest::newRow("no payer source")
            << 100 << QVariantList{"CDFONTEPAGADORA", QVariant()}
            << "- É necessário informar a fonte pagadora!\r" << QStringList{"cmbFontePagadora"};
    }
    void checks() {
        QFETCH(int, servico);
        QFETCH(QVariantList, valores);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, vermelhos);
        Fixture f;
        auto w = novoServico(30);
        // A valid service, unit and value are filled in first, so that the fault set by the row is
        // the only one left to report.
        if (servico > 0) {
            campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
            campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
            campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("3"));
        }
        // Applied after the defaults above, so a row can replace one of them, as the 0,4 row does
        // with the value 3.
        for (int i = 0; i < valores.size(); i += 2)
            campo(*w, valores[i].toString().toLatin1().constData()).setValue(valores[i + 1]);
        // The ten controls the check may colour. A control missing from this list would be neither
        // painted beforehand nor compared afterwards.
        const QList<QWidget*> pintados{w->dblServico,         w->dblCdProdutoFaturamento,
                                       w->cmbNaoConformidade, w->cmbClasseNaoConformidade,
                                       w->cmbUnidade,         w->edValor,
                                       w->edQtFranquia,       w->dblUnidadeFranquia,
                                       w->cmbFontePagadora,   w->cmbClientePagador};
        // Everything starts in the failure colour. The save therefore has to turn the valid
        // controls back to white as well as mark the faulty ones; starting from white, a forgotten
        // reset would go unnoticed.
        for (QWidget* c : pintados)
            kdv::contracts::pintaControle(c, kdv::contracts::kCorFalha);
        // The answer must be queued before the click, because the box opens and is answered inside
        // click(). Passing the text makes the wording part of the expectation.
        f.caixas.answer(MsgButton::Ok, mensagem);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // The fixture holds two package services, so a count of 2 proves that the refused save
        // wrote nothing.
        QCOMPARE(f.conta("FATITEMCONTRATOPACOTE"), 2);
        // The colours are written out here instead of taken from kCorFalha, so a change of that
        // constant shows up as a failure.
        for (QWidget* c : pintados)
            QVERIFY2(kdv::contracts::VerificacaoCampos::corDe(c) ==
                         (vermelhos.contains(c->objectName()) ? QColor(255, 117, 117)
                                                              : QColor(Qt::white)),
                     qPrintable(c->objectName()));
    }

    // A package without value takes only services billed in it; a package with a value only
    // services billing an excess.
    void packageValueRule_data() {
        // Package 30 is the one without a value and package 31 the one with a value. In recusa, an
        // empty text means the service is accepted without a box, "dup" that it is accepted after
        // the duplicate question, and anything else is the text of the refusal.
        QTest::addColumn<int>("pacote");
        QTest::addColumn<int>("servico");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("no value, an excess service")
            << 30 << 500 << "Este serviço não pode ser adicionado a um Pacote com valor zero.";
        QTest::newRow("no value, a plain service") << 30 << 100 << "";
        QTest::newRow("a value, a plain service")
            << 31 << 2 << "Este serviço não pode ser adicionado a um Pacote com valor.";
        QTest::newRow("a value, an excess service") << 30 + 1 << 500 << "dup";
    }
    void packageValueRule() {
        QFETCH(int, pacote);
        QFETCH(int, servico);
        QFETCH(QString, recusa);
        Fixture f;
        auto w = novoServico(pacote);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        // 2,5 is still a value after rounding, so the required-value check stays quiet and the
        // package rule is what decides.
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("2,5"));
        // "dup" is a marker and not a box text. Service 500 passes the value rule for package 31
        // and then meets the duplicate question, which is answered Yes so that the save can
        // finish.
        if (recusa == QLatin1String("dup"))  // 500 is already in package 31
            f.caixas.answer(MsgButton::Yes);
        else if (!recusa.isEmpty())
            f.caixas.answer(MsgButton::Ok, recusa);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // The duplicate row carries a text in recusa but still ends in a save, so it has to be
        // told apart from a real refusal.
        const bool recusado = !recusa.isEmpty() && recusa != QLatin1String("dup");
        if (recusado) {
            QCOMPARE(f.caixas.shown().size(), 1);
            QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção"));
        }
        // Starting from two rows, a refusal leaves 2 and an accepted service makes 3. The editor
        // closes only in the second case.
        QCOMPARE(f.conta("FATITEMCONTRATOPACOTE"), recusado ? 2 : 3);
        QCOMPARE(w->isClosed(), !recusado);
    }

    // An excess service exchanges two inputs: the product quantity closes and the franchise
    // quantity opens, and the value is labelled as an excess. The test goes to service 500 and
    // back to 100, because the second change must undo what the first one did.
    void excessServiceLabels() {
        Fixture f;
        auto w = novoServico(31);
        // Before a service is chosen the unit cannot be picked.
        QVERIFY(!w->cmbUnidade->isEnabled());
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(500);
        QCOMPARE(w->rotulo(w->edValor)->text(), QStringLiteral("Valor excedente"));
        test::foto(*w, QStringLiteral("pacote_excedente"));
        QVERIFY(!w->edQtProdutoServico->isEnabled());
        QVERIFY(w->edQtFranquia->isEnabled());
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        QCOMPARE(w->rotulo(w->edValor)->text(), QStringLiteral("Valor"));
        QVERIFY(w->edQtProdutoServico->isEnabled());
        QVERIFY(!w->edQtFranquia->isEnabled());
        // the package editor has no transshipment, notes, flow or bands
        QVERIFY(w->ckTransbordo->isHidden());
        // Tabs are addressed by index, so inserting a tab before this one would make the check
        // look at a different page.
        QVERIFY(!w->pgcServico->isTabVisible(1));
        // classes 100 to 104 only
        QCOMPARE(w->cmbClasseNaoConformidade->count(), 1);
    }

    // The expiry terms follow the chosen service: a person research opens all three terms, a
    // vehicle research the one of its kind under the vehicle titles, a person consultation all
    // three under the consultation title; a service of neither kind none.
    void termsByService_data() {
        // The three inputs are reused under different labels. For a vehicle research, for example,
        // edtFrota is labelled Veículo and edtAgregado Carreta. The labels and the open flags are
        // therefore listed in the order edtFrota, edtAgregado, edtTerceiro.
        QTest::addColumn<int>("servico");
        QTest::addColumn<QString>("titulo");  // null: the title disabled
        QTest::addColumn<QStringList>("rotulos");
        QTest::addColumn<QList<bool>>("abertos");  // Frota/Veículo, Agregado/Carreta, ...
        const QString pesquisa = QStringLiteral("Prazos de expiração da pesquisa (em meses)");
        const QStringList pessoa{"Frota", "Agregado", "Terceiro"};
        const QStringList veiculo{"Veículo", "Carreta", "Proprietário"};
        QTest::newRow("person research")
            << 11 << pesquisa << pessoa << QList<bool>{true, true, true};
        QTest::newRow("vehicle research")
            << 12 << pesquisa << veiculo << QList<bool>{true, false, false};
        QTest::newRow("trailer research")
            << 13 << pesquisa << veiculo << QList<bool>{false, true, false};
        QTest::newRow("owner research")
            << 14 << pesquisa << veiculo << QList<bool>{false, false, true};
        QTest::newRow("person consultation")
            << 2 << QStringLiteral("Prazos de expiração da consulta (em meses)") << pessoa
            << QList<bool>{true, true, true};
        // QString() is null and not merely empty, and termsByService tests isNull() to expect a
        // disabled title. The empty label list skips the label comparison, since a service of
        // neither kind promises no particular labels.
        QTest::newRow("neither") << 100 << QString() << QStringList{}
                                 << QList<bool>{false, false, false};
    }
    void termsByService() {
        QFETCH(int, servico);
        QFETCH(QString, titulo);
        QFETCH(QStringList, rotulos);
        QFETCH(QList<bool>, abertos);
        Fixture f;
        auto w = novoServico(30);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
        // Enabled state and text are checked apart: for a service without terms the title only has
        // to be disabled, whatever text it still shows.
        QCOMPARE(w->lblTituloPrazos->isEnabled(), !titulo.isNull());
        if (!titulo.isNull())
            QCOMPARE(w->lblTituloPrazos->text(), titulo);
        // The order must match the flags and labels of the data rows, which are read by the same
        // index.
        const QList<kdv::controls::DBEdit*> prazos{w->edtFrota, w->edtAgregado, w->edtTerceiro};
        for (int i = 0; i < prazos.size(); ++i) {
            QCOMPARE(prazos[i]->isEnabled(), abertos[i]);
            if (!rotulos.isEmpty())
                QCOMPARE(w->rotulo(prazos[i])->text(), rotulos[i]);
        }
    }

    // The package editor offers the classes 100 to 104, by name, and no other.
    void classesOffered() {
        // The added rows are out of order by both code and name, and one has code 102, inside the
        // range, but under another key. The expected list thus proves the filter by key and the
        // sorting by name at once. GRAVE comes from the fixture, which explains the single class
        // counted in excessServiceLabels.
        Fixture f;
        f.base.exec(QStringLiteral(
            "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 104, "
            "'LEVE'), ('NCONFCLASSE', 101, 'CRITICA'), ('OUTRACHAVE', 102, 'ALHEIA')"));
        // The editor is opened after the insert so that its list is loaded with the new classes in
        // place.
        auto w = novoServico(31);
        QStringList nomes;
        for (int i = 0; i < w->cmbClasseNaoConformidade->count(); ++i)
            nomes << w->cmbClasseNaoConformidade->itemText(i);
        QCOMPARE(nomes, (QStringList{"CRITICA", "GRAVE", "LEVE"}));
    }

    // The value is rounded to a whole number before the check: 0,49 is no value, 0,5 is one.
    void valueRoundingBounds_data() {
        // The two values sit on either side of the rounding limit: 0,49 becomes 0 and is refused,
        // 0,5 becomes 1 and is saved.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("0,49") << "0,49" << false;
        QTest::newRow("0,5") << "0,5" << true;
    }
    void valueRoundingBounds() {
        QFETCH(QString, valor);
        QFETCH(bool, gravado);
        Fixture f;
        auto w = novoServico(30);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money(valor.toLatin1().constData()));
        if (!gravado)
            f.caixas.answer(MsgButton::Ok,
                            QStringLiteral("- É necessário informar o valor do serviço!\r"));
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        // No scripted answer may be left over. Without this check the 0,49 row could pass even if
        // the box had not appeared.
        QCOMPARE(f.caixas.pending(), 0);
        QCOMPARE(f.conta("FATITEMCONTRATOPACOTE"), gravado ? 3 : 2);
        // The rounding serves the check alone: the stored amount is still 0,50 and not 1.
        if (gravado)
            QCOMPARE(f.base
                         .value(QStringLiteral("SELECT VLPRODUTOFATURAMENTO FROM "
                                               "FATITEMCONTRATOPACOTE WHERE CDITEMCONTRATO = "
                                               "30 AND CDPRODUTOFATURAMENTO = 100"))
                         .value<kdv::base::Decimal>()
                         .toText(),
                     QStringLiteral("0,50"));
    }

    // A new service opens with the focus on the service code and both service look-ups open;
    // an existing one keeps its service.
    void serviceLookups() {
        // A service can be chosen only while the row is new; once stored, both look-ups are
        // closed.
        Fixture f;
        auto w = novoServico(31);
        w->show();
        // focusWidget() names the child the window has given its focus to, which does not require
        // the offscreen window to be the active one, as hasFocus() would.
        QCOMPARE(w->focusWidget(), w->dblCdProdutoFaturamento);
        QVERIFY(w->dblServico->isEnabled());
        QVERIFY(w->dblCdProdutoFaturamento->isEnabled());
        auto e = servicoExistente(1, false);
        QVERIFY(!e->dblServico->isEnabled());
        QVERIFY(!e->dblCdProdutoFaturamento->isEnabled());
        e->qryServico->cancel();  // leaves without the closing question
    }

    // The payer and the order sequence stand in the group "Faturamento do excedente".
    void excessBillingGroup() {
        Fixture f;
        auto w = novoServico(31);
        auto* grupo = w->findChild<QGroupBox*>(QStringLiteral("gbPagador"));
        QVERIFY(grupo);
        QCOMPARE(grupo->title(), QStringLiteral("Faturamento do excedente"));
        // The casts give the braced list one element type. The controls are of different classes,
        // and a range-for cannot deduce a list from mixed pointer types.
        for (QWidget* c :
             {static_cast<QWidget*>(w->cmbFontePagadora),
              static_cast<QWidget*>(w->cmbClientePagador), static_cast<QWidget*>(w->edSeqPedido)})
            QVERIFY2(grupo->isAncestorOf(c), qPrintable(c->objectName()));
        // The label is checked besides its control, since a control moved into the group without
        // its label would still pass the loop above.
        QCOMPARE(w->rotulo(w->edSeqPedido)->parentWidget(), grupo);
        // a new service's order sequence 1 reads with three digits
        QCOMPARE(w->edSeqPedido->displayText(), QStringLiteral("001"));
    }

    // The same service twice in one package is asked whatever the periods.
    void duplicateQuestion() {
        // Service 500 is already in package 31. Answering No must cancel the save completely: no
        // third row is written and the editor stays open with the entry.
        Fixture f;
        auto w = novoServico(31);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(500);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("2"));
        f.caixas.answer(MsgButton::No,
                        QStringLiteral("Já existe este serviço cadastrado no pacote dentro do "
                                       "período. Deseja realmente cadastrá-lo novamente?"));
        w->btnSalvar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QCOMPARE(f.caixas.shown().size(), 1);
        // No is the preselected button, so pressing Enter by reflex does not create a second copy.
        QCOMPARE(f.caixas.shown().first().defaultButton, MsgButton::No);
        QCOMPARE(f.conta("FATITEMCONTRATOPACOTE"), 2);
        QVERIFY(!w->isClosed());
    }

    // Only the same service in the same package is asked about: package 30 holds service 100
    // (2020), package 31 holds service 2 (2020).
    void duplicateQuestionOnlyForTheSameService_data() {
        // The new service runs through 2024 and the inserted rows through 2020. Being asked about
        // service 100 therefore shows that the periods are not compared, and not being asked about
        // service 2 shows that other packages are left out.
        QTest::addColumn<int>("servico");
        QTest::addColumn<bool>("perguntado");
        QTest::newRow("held by this package, another period") << 100 << true;
        QTest::newRow("held by another package only") << 2 << false;
    }
    void duplicateQuestionOnlyForTheSameService() {
        QFETCH(int, servico);
        QFETCH(bool, perguntado);
        Fixture f;
        // The rows go straight into the table, because the editor would itself raise the question
        // under test. They bring the count from 2 to 4.
        f.base.exec(QStringLiteral(
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATO, CDPRODUTOFATURAMENTO, "
            "CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, CDFONTEPAGADORA, NRCGCCPFPAGADOR, "
            "VLSEQNF, DTVIGENCIA, DTTERMINO, FLFATURADO) VALUES "
            "(30, 100, 1, CAST('1.00' AS MONEY), 1, '22333444000181', 1, "
            "'2020-01-01 00:00:00.000', '2020-12-31 23:59:59.000', 0),"
            "(31, 2, 1, CAST('1.00' AS MONEY), 1, '22333444000181', 1, "
            "'2020-01-01 00:00:00.000', '2020-12-31 23:59:59.000', 0)"));
        auto w = novoServico(30);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(servico);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("2,5"));
        if (perguntado)
            f.caixas.answer(MsgButton::No,
                            QStringLiteral("Já existe este serviço cadastrado no pacote dentro do "
                                           "período. Deseja realmente cadastrá-lo novamente?"));
        w->btnSalvar->click();
        QVERIFY2(f.caixas.unexpected().isEmpty(), qPrintable(f.caixas.unexpected().join('\n')));
        QCOMPARE(f.caixas.shown().size(), perguntado ? 1 : 0);
        // Four rows are the fixture's two plus the two inserted above. Answering No leaves 4,
        // while the service that raises no question is saved as the fifth.
        QCOMPARE(f.conta("FATITEMCONTRATOPACOTE"), perguntado ? 4 : 5);
        QCOMPARE(w->isClosed(), !perguntado);
    }

    // The save must pass without a box and write exactly what was chosen plus the defaults. In the
    // row text the columns are separated by bars, a tilde stands for null and "agora" for the
    // fixture's current time. Reading by package item 30 is enough to isolate the row, as that
    // package starts empty.
    void newServiceIsWritten() {
        Fixture f;
        auto w = novoServico(30);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("12,34"));
        campo(*w, "QTPRODUTOFATURAMENTO").setValue(4);
        w->btnSalvar->click();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        QVERIFY(w->isClosed());
        // The member was 0 when the editor opened; the save replaces it with the key the insert
        // returned, and the checks below look the row up by it.
        const int chave = w->CdItemContratoPacote;
        QVERIFY(chave > 0);
        QCOMPARE(f.pacote(chave, "CDITEMCONTRATO").toInt(), 30);
        QCOMPARE(f.pacote(chave, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(),
                 valor("12,34"));
        QCOMPARE(f.pacote(chave, "QTPRODUTOFATURAMENTO").toInt(), 4);
        QCOMPARE(f.pacote(chave, "DTVIGENCIA").toDateTime(), dt(1, 1, 2024));
        QCOMPARE(f.pacote(chave, "CDOPINCL").toInt(), kOperador);
        QCOMPARE(f.pacote(chave, "DTINCL").toDateTime(), kAgora);
        // the whole row: the package's period, payer source 1 paid by the customer, order
        // sequence 1, no pro-rata; nothing else chosen is written
        KDV_COMPARE_ROWS(
            kdv::test::rows::FatItemContratoPacote,
            kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPacote,
                                "CDITEMCONTRATO = 30"),
            QStringList{QStringLiteral("%1|30|100|1|12.34|~|~|~|~|~|~|1|~|~|0|~|~|~|"
                                       "2024-01-01 00:00:00.000|~|~|~|~|~|~|~|~|"
                                       "2024-12-31 23:59:59.000|~|~|~|~|4|22333444000181|1|~|"
                                       "agora|7|~|~|0|0|~")
                            .arg(chave)});
    }

    // Every argument of the package procedures lands in its own column: a new service and a
    // stored one whose every column the editor sends takes a value of its own; the columns it
    // has no control for go as null on the insert and as stored on the update.
    void wholeRows() {
        Fixture f;
        // These values are set on both the new and the stored service. The neighbouring columns
        // that are easily confused differ, such as 4, 5 and 6 for the three terms, 7 for the
        // quantity and 8 for the order sequence, so two exchanged arguments change the row text.
        const QList<std::pair<const char*, QVariant>> comuns{
            {"CDUNIDADEFATFRANQUIA", 1},
            {"VLFRANQUIA", money("2")},
            {"FLTRANSBORDOFRANQUIA", 1},
            {"CDPRODUTOFATURAMENTOTRANSBORDO", 400},
            {"CDUNIDADEFATTRANSBORDO", 1},
            {"VLPRODUTOFATTRANSBORDO", money("5,5")},
            {"CDFONTEPAGADORA", 3},
            {"NRCGCCPFPAGADOR", QStringLiteral("11222333000144")},
            {"FLPRORATA", 1},
            {"CDTPNCONF", 3},
            {"CDCLASSENCONF", 101},
            {"VLTEMPOEXP1", 4},
            {"VLTEMPOEXP2", 5},
            {"VLTEMPOEXP3", 6},
            {"QTPRODUTOFATURAMENTO", 7},
            {"VLSEQNF", 8},
            {"FLINIBECOBRANCACONSREGRAGR", 1}};
        auto w = novoServico(30);
        campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        campo(*w, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("12,34"));
        campo(*w, "DSOBSERVACAO").setValue(QStringLiteral("novo"));
        // Both dates differ from the ones novoServico hands to the editor, so the stored row shows
        // whether the fields or the editor's initial period reached the procedure.
        campo(*w, "DTVIGENCIA").setValue(dt(1, 2, 2024));
        campo(*w, "DTTERMINO").setValue(dt(30, 11, 2024));
        // The list holds a non-conformity and a class together. Service 100 is expected to save
        // with both, unlike service 5 in the checks.
        for (const auto& [coluna, v] : comuns)
            campo(*w, coluna).setValue(v);
        w->btnSalvar->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QVERIFY(w->isClosed());
        KDV_COMPARE_ROWS(
            kdv::test::rows::FatItemContratoPacote,
            kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPacote,
                                "CDITEMCONTRATO = 30"),
            QStringList{QStringLiteral("%1|30|100|1|12.34|1|2|1|400|1|5.5|3|novo|~|1|~|~|~|"
                                       "2024-02-01 00:00:00.000|~|~|~|~|~|~|3|101|"
                                       "2024-11-30 00:00:00.000|~|4|5|6|7|11222333000144|8|1|"
                                       "agora|7|~|~|0|0|~")
                            .arg(w->CdItemContratoPacote)});

        // IDENTITY_INSERT lets the row take the chosen key 60 and is switched off again
        // afterwards. The columns without a control hold numbers of their own, such as 23, 24, 25
        // and 26, so that each can be recognised after the update. The columns with a control get
        // values different from those the test sets later, so an update that skipped one would
        // show.
        f.base.exec(QStringLiteral(
            "SET IDENTITY_INSERT FATITEMCONTRATOPACOTE ON;"
            "INSERT INTO FATITEMCONTRATOPACOTE (CDITEMCONTRATOPACOTE, CDITEMCONTRATO, "
            "CDPRODUTOFATURAMENTO, CDUNIDADEFATURAMENTO, VLPRODUTOFATURAMENTO, "
            "CDUNIDADEFATFRANQUIA, VLFRANQUIA, FLTRANSBORDOFRANQUIA, "
            "CDPRODUTOFATURAMENTOTRANSBORDO, CDUNIDADEFATTRANSBORDO, VLPRODUTOFATTRANSBORDO, "
            "CDFONTEPAGADORA, DSOBSERVACAO, VLCARENCIAFATURAMENTO, FLPRORATA, VLDESCONTO, "
            "QTPARCELADESCONTO, CDCENTROCUSTOCLIENTE, DTVIGENCIA, CDCENTRORECEITA, "
            "CDEMPRESAFATURAMENTO, CDUNIDADEFATDESCONTO, CDUNIDADEFATCARENCIA, CDTIPORASTREAMENTO, "
            "FLTIPOOPERACAO, CDTPNCONF, CDCLASSENCONF, DTTERMINO, CDFONTEPAGADORACLIENTE, "
            "VLTEMPOEXP1, VLTEMPOEXP2, VLTEMPOEXP3, QTPRODUTOFATURAMENTO, NRCGCCPFPAGADOR, "
            "VLSEQNF, "
            "FLINIBECOBRANCACONSREGRAGR, DTINCL, CDOPINCL, FLFATURADO, FLEXPORTADO) VALUES (60, "
            "31, 100, 9, CAST('20' AS MONEY), 8, CAST('21' AS MONEY), 0, 500, 9, "
            "CAST('22' AS MONEY), 1, 'antes', CAST('23' AS MONEY), 0, CAST('24' AS MONEY), 25, 26, "
            "'2024-03-01 00:00:00.000', 27, 28, 29, 30, 31, 32, 2, 100, "
            "'2024-09-30 00:00:00.000', 33, 34, 35, 36, 37, '22333444000181', 38, 0, "
            "'2024-01-05 08:00:00.000', 41, 0, 42);"
            "SET IDENTITY_INSERT FATITEMCONTRATOPACOTE OFF"));
        auto e = servicoExistente(60, false);
        // The row must be in edit state before the fields are changed, without any further call by
        // the test.
        QCOMPARE(e->qryServico->state(), kdv::data::DataSetState::Edit);
        campo(*e, "CDUNIDADEFATURAMENTO").setValue(1);
        campo(*e, "VLPRODUTOFATURAMENTO").setValue(money("51"));
        campo(*e, "DSOBSERVACAO").setValue(QStringLiteral("depois"));
        campo(*e, "DTVIGENCIA").setValue(dt(2, 3, 2024));
        campo(*e, "DTTERMINO").setValue(dt(29, 9, 2024));
        // The same values as for the insert now replace others: the three terms go from 34, 35 and
        // 36 to 4, 5 and 6. Values such as 23 or 42, in columns the editor has no control for,
        // must come back unchanged, as must the original insertion time and operator 41.
        for (const auto& [coluna, v] : comuns)
            campo(*e, coluna).setValue(v);
        e->btnSalvar->click();
        QCOMPARE(f.caixas.unexpected(), QStringList());
        QVERIFY(e->isClosed());
        KDV_COMPARE_ROWS(kdv::test::rows::FatItemContratoPacote,
                         kdv::test::readRows(f.base, kdv::test::rows::FatItemContratoPacote,
                                             "CDITEMCONTRATOPACOTE = 60"),
                         QStringList{"60|31|100|1|51|1|2|1|400|1|5.5|3|depois|23|1|24|25|26|"
                                     "2024-03-02 00:00:00.000|27|28|29|30|31|32|3|101|"
                                     "2024-09-29 00:00:00.000|33|4|5|6|7|11222333000144|8|1|"
                                     "2024-01-05 08:00:00.000|41|agora|7|0|42|~"});
    }

    // What a copied row and an invoiced row lock stays locked, even for a service whose rules
    // open the non-conformity, the terms and the consultation box.
    void lockedControls_data() {
        // travados lists the controls that must be disabled and abertos those that must stay
        // enabled. comuns holds what both kinds of row lock; the save button, end date and
        // pro-rata are closed for the copy and open for the invoiced row. The paying customer is
        // checked for the invoiced row only.
        QTest::addColumn<int>("servico");
        QTest::addColumn<bool>("somenteLeitura");
        QTest::addColumn<QStringList>("travados");
        QTest::addColumn<QStringList>("abertos");
        const QStringList comuns{"edtDtVigencia",
                                 "dblServico",
                                 "dblCdProdutoFaturamento",
                                 "cmbNaoConformidade",
                                 "cmbClasseNaoConformidade",
                                 "cmbUnidade",
                                 "edQtProdutoServico",
                                 "edValor",
                                 "dblUnidadeFranquia",
                                 "edQtFranquia",
                                 "edtFrota",
                                 "edtAgregado",
                                 "edtTerceiro",
                                 "cmbFontePagadora",
                                 "edSeqPedido",
                                 "ckNaoCobrarConsulta"};
        QTest::newRow("copied") << 1 << true
                                << comuns +
                                       QStringList{"btnSalvar", "edDtTermino", "edtUtilizaProRata"}
                                << QStringList{};
        QTest::newRow("invoiced") << 2 << false << comuns + QStringList{"cmbClientePagador"}
                                  << QStringList{"btnSalvar", "edDtTermino", "edtUtilizaProRata"};
    }
    void lockedControls() {
        QFETCH(int, servico);
        QFETCH(bool, somenteLeitura);
        QFETCH(QStringList, travados);
        QFETCH(QStringList, abertos);
        Fixture f;
        // Allowing non-conformity and person consultation on both services makes their rules ask
        // for those controls to be open. The lock has to win over them. The change is made before
        // the editor opens, so that it loads the altered services.
        f.base.exec(
            QStringLiteral("UPDATE FATPRODUTOFATURAMENTO SET FLPERMITENCONF = 1, FLCONSULTAPF = 1 "
                           "WHERE CDPRODUTOFATURAMENTO IN (100, 500)"));
        auto w = servicoExistente(servico, somenteLeitura);
        for (const QString& nome : travados) {
            auto* c = w->findChild<QWidget*>(nome);
            // The null test makes a misspelt or renamed control fail under its name instead of
            // crashing the test.
            QVERIFY2(c && !c->isEnabled(), qPrintable(nome));
        }
        for (const QString& nome : abertos) {
            auto* c = w->findChild<QWidget*>(nome);
            QVERIFY2(c && c->isEnabled(), qPrintable(nome));
        }
        // The label is disabled along with its input, which the name lists do not cover.
        QVERIFY(!w->rotulo(w->edSeqPedido)->isEnabled());
    }

    void readOnlyAndInvoiced() {
        // Row 1 is opened as a copy and row 2 is the invoiced one. Both editors share one fixture,
        // so the box log is cumulative and the last check on it covers both of them.
        Fixture f;
        // a copied row: nothing to change, closes without the question
        auto copia = servicoExistente(1, true);
        QVERIFY(!copia->btnSalvar->isEnabled());
        QVERIFY(!copia->edValor->isEnabled());
        QVERIFY(!copia->edDtTermino->isEnabled());
        copia->btnFechar->click();
        QVERIFY(copia->isClosed());
        QVERIFY(f.caixas.shown().isEmpty());
        // an invoiced row keeps its end date and pro-rata open
        auto faturado = servicoExistente(2, false);
        QCOMPARE(faturado->qryServico->state(), kdv::data::DataSetState::Edit);
        QVERIFY(faturado->edDtTermino->isEnabled());
        QVERIFY(faturado->edtUtilizaProRata->isEnabled());
        // What the invoice was based on is closed. The casts again give the list a single element
        // type.
        for (QWidget* c :
             {static_cast<QWidget*>(faturado->edtDtVigencia),
              static_cast<QWidget*>(faturado->edValor), static_cast<QWidget*>(faturado->cmbUnidade),
              static_cast<QWidget*>(faturado->cmbFontePagadora),
              static_cast<QWidget*>(faturado->cmbClientePagador),
              static_cast<QWidget*>(faturado->edSeqPedido)})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        // The date goes in through the control and not through the field, so the path from the
        // date box to the dataset is exercised too.
        faturado->edDtTermino->setDate(QDate(2024, 10, 31));
        faturado->btnSalvar->click();
        QVERIFY2(f.caixas.shown().isEmpty(), qPrintable(f.caixas.texts().join('\n')));
        // Only the day is compared; the time of day stored with the end date is left open here.
        QCOMPARE(f.pacote(2, "DTTERMINO").toDate(), QDate(2024, 10, 31));
        QCOMPARE(f.pacote(2, "CDOPALTER").toInt(), kOperador);
    }

    // The payers of the ERP by billing company; deleted ERP customers are never offered.
    void erpPayers_data() {
        // Companies 1 and 2 read one customer table, 3 and 4 the second. Company 5 has a third
        // table in the item editor only. A company without a table of its own leaves the list of
        // the first table in place, which is why the package editor still offers that list for
        // company 5.
        QTest::addColumn<bool>("pacote");
        QTest::addColumn<int>("empresa");
        QTest::addColumn<QStringList>("oferecidos");
        const QStringList sa1010{"ALFA TRANSPORTES - 10000000000101"};
        const QStringList sa1020{"GAMA LOGÍSTICA - 20000000000202"};
        const QStringList sa1030{"DELTA CARGAS - 30000000000303"};
        // every company of both lists, and one beyond them
        QTest::newRow("package, company 1") << true << 1 << sa1010;
        QTest::newRow("package, company 2") << true << 2 << sa1010;
        QTest::newRow("package, company 3") << true << 3 << sa1020;
        QTest::newRow("package, company 4") << true << 4 << sa1020;
        QTest::newRow("package, company 5 keeps the list") << true << 5 << sa1010;
        QTest::newRow("item, company 1") << false << 1 << sa1010;
        QTest::newRow("item, company 2") << false << 2 << sa1010;
        QTest::newRow("item, company 3") << false << 3 << sa1020;
        QTest::newRow("item, company 4") << false << 4 << sa1020;
        QTest::newRow("item, company 5") << false << 5 << sa1030;
        QTest::newRow("item, company 6 keeps the list") << false << 6 << sa1010;
    }
    void erpPayers() {
        QFETCH(bool, pacote);
        QFETCH(int, empresa);
        QFETCH(QStringList, oferecidos);
        Fixture f;
        // The ERP tables live in a second database attached beside the fixture's. It is attached
        // and filled before an editor opens, because the editor loads the payers from it.
        f.base.addBeside(kdv::db::DatabaseKind::Erp, QStringLiteral("Protheus.db"));
        Parametros().setValue(kdv::kChaveServidorERP, QStringLiteral("SRVERP"));
        Parametros().setValue(QStringLiteral("FLBASECLIENTE"), QStringLiteral("0"));
        // The tables are named by the program's own function, after the two parameters above are
        // set, so the test does not spell out where the ERP tables are found.
        const auto tabela = [](const char* t) { return kdv::NomeTabelaERP(QLatin1String(t)); };
        // The last column is the ERP's deletion mark: a blank is a live customer and an asterisk a
        // deleted one. The first two tables hold one of each, so a list that ignored the mark
        // would show two names.
        f.base.exec(QStringLiteral("INSERT INTO %1 (A1_COD, A1_NOME, A1_CGC, D_E_L_E_T_) VALUES "
                                   "('1', 'ALFA TRANSPORTES', '10000000000101', ' '), "
                                   "('2', 'BETA EXCLUÍDA', '10000000000102', '*')")
                        .arg(tabela("SA1010")));
        f.base.exec(QStringLiteral("INSERT INTO %1 (A1_COD, A1_NOME, A1_CGC, D_E_L_E_T_) VALUES "
                                   "('1', 'GAMA LOGÍSTICA', '20000000000202', ' '), "
                                   "('2', 'ÉPSILON EXCLUÍDA', '20000000000203', '*')")
                        .arg(tabela("SA1020")));
        f.base.exec(QStringLiteral("INSERT INTO %1 (A1_COD, A1_NOME, A1_CGC, D_E_L_E_T_) VALUES "
                                   "('1', 'DELTA CARGAS', '30000000000303', ' ')")
                        .arg(tabela("SA1030")));
        std::unique_ptr<EditorServico> w;
        if (pacote) {
            w = novoServico(31, empresa);
            campo(*w, "CDPRODUTOFATURAMENTO").setValue(100);
        } else {
            // The item's settings are made on its own type, and only then does ownership move to
            // the shared base pointer, from which the rest of the test handles both editors alike.
            std::unique_ptr<TfrmCadContratoNewServico> item(
                kdv::forms::Forms::create<TfrmCadContratoNewServico>(nullptr));
            item->CdContrato = 10;
            item->CdEmpresaFaturamento = empresa;
            item->Inicializa();
            w = std::move(item);
        }
        QStringList itens;
        for (int i = 0; i < w->cmbClientePagador->count(); ++i)
            itens << w->cmbClientePagador->itemText(i);
        // A blank entry of the combo box is not a payer, so it is dropped before the comparison.
        itens.removeAll(QString());
        QCOMPARE(itens, oferecidos);
        QCOMPARE(w->rotulo(w->cmbClientePagador)->text(),
                 QStringLiteral("Cliente pagador (Protheus)"));
        // an insurer that pays is chosen from the same list, under its own label
        campo(*w, "CDFONTEPAGADORA").setValue(3);
        // The two editors word this label differently, one with parentheses and one with a dash,
        // and the difference is part of the expectation.
        QCOMPARE(w->rotulo(w->cmbClientePagador)->text(),
                 pacote ? QStringLiteral("Seguradora pagadora (Protheus)")
                        : QStringLiteral("Seguradora pagadora - Protheus"));
    }

    void closingQuestions_data() {
        // The two questions differ in a single place: the item editor has a full stop before
        // "Deseja" and the package editor a comma. The texts are compared as they stand, so making
        // them uniform in one place breaks the other.
        QTest::addColumn<bool>("pacote");
        QTest::addColumn<QString>("pergunta");
        QTest::newRow("item") << false
                              << "Existem alterações pendentes, se você fechar o formulário, as "
                                 "alterações serão perdidas. Deseja realmente sair?";
        QTest::newRow("package service")
            << true
            << "Existem alterações pendentes, se você fechar o formulário, as alterações serão "
               "perdidas, Deseja realmente sair?";
    }
    void closingQuestions() {
        QFETCH(bool, pacote);
        QFETCH(QString, pergunta);
        Fixture f;
        std::unique_ptr<EditorServico> w;
        if (pacote) {
            w = servicoExistente(1, false);  // put in edit as soon as shown
        } else {
            // The item side uses a new item of contract 10, while the package side uses stored row
            // 1. The last two checks match this: one looks for an item that was not added, the
            // other for a value that was not changed.
            std::unique_ptr<TfrmCadContratoNewServico> item(
                kdv::forms::Forms::create<TfrmCadContratoNewServico>(nullptr));
            item->CdContrato = 10;
            item->Inicializa();
            w = std::move(item);
        }
        // An unsaved change is made so that closing has something to ask about.
        campo(*w, "VLPRODUTOFATURAMENTO").setValue(money("9"));
        // The first answer keeps the editor open, and the change stays pending. That is why the
        // second click must bring up the same question again.
        f.caixas.answer(MsgButton::No, pergunta);
        w->btnFechar->click();
        QVERIFY(!w->isClosed());
        f.caixas.answer(MsgButton::Yes, pergunta);
        w->btnFechar->click();
        QVERIFY(f.caixas.unexpected().isEmpty());
        QVERIFY(w->isClosed());
        QCOMPARE(f.caixas.shown().first().caption, QStringLiteral("Atenção"));
        // Leaving with Yes discards the entry: the fixture's six items are still six, and package
        // service 1 keeps its value 3 instead of the 9 typed in.
        QCOMPARE(f.conta("FATITEMCONTRATO"), 6);
        QCOMPARE(f.pacote(1, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("3"));
    }

    // --- the procedures alone ---------------------------------------------------------------

    void itemInsertAnswersTheKey() {
        Fixture f;
        // The lengths are checked first, because with purely positional arguments a lost entry
        // would otherwise surface as a puzzling value in some other column.
        QCOMPARE(inclusaoItem(10).size(), 41);
        QCOMPARE(alteracaoItem(20, "1", {}, {}).size(), 40);
        // The new key is the first column of the first row of the first result set. The value(0)
        // calls answer an empty default when something is missing, so a procedure that returned
        // nothing would read as 0 and fail the comparison instead of crashing.
        const kdv::db::ExecResult r = executa(f, "FATspItemContratoIncluir", inclusaoItem(10));
        // Keys come from a counter that stands at 700 in the fixture, so the first insert takes
        // 701 and the second one 702.
        QCOMPARE(r.resultSets.value(0).rows.value(0).value(0).toInt(), 701);
        QCOMPARE(f.item(701, "CDCONTRATO").toInt(), 10);
        QCOMPARE(f.item(701, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("150"));
        QCOMPARE(f.item(701, "DTVIGENCIA").toDateTime(), dt(1, 2, 2024));
        QCOMPARE(f.item(701, "CDCENTRORECEITA").toInt(), 3);
        QCOMPARE(f.item(701, "CDOPINCL").toInt(), kOperador);
        QCOMPARE(f.item(701, "DTINCL").toDateTime(), kAgora);
        // Trimmed so that padding in the stored text does not decide the comparison.
        QCOMPARE(f.item(701, "NRCGCCPFPAGADOR").toString().trimmed(),
                 QStringLiteral("22333444000181"));
        QCOMPARE(f.item(701, "VLSEQNF").toInt(), 1);
        QCOMPARE(f.item(701, "DSFLUXO").toString().trimmed(), QStringLiteral("FX-1"));
        // the next one takes the next key
        QCOMPARE(executa(f, "FATspItemContratoIncluir", inclusaoItem(10))
                     .resultSets.value(0)
                     .rows.value(0)
                     .value(0)
                     .toInt(),
                 702);
    }

    void itemInsertNeedsALiveContract_data() {
        QTest::addColumn<int>("contrato");
        QTest::newRow("missing") << 99;
        QTest::newRow("cancelled") << 11;
        QTest::newRow("closed") << 12;
    }
    void itemInsertNeedsALiveContract() {
        QFETCH(int, contrato);
        Fixture f;
        try {
            executa(f, "FATspItemContratoIncluir", inclusaoItem(contrato));
            // Reached only if the procedure accepted the contract, so it turns a missing refusal
            // into a failure.
            QFAIL("inserted");
        } catch (const kdv::db::EngineError& e) {
            // The code is compared as well, so that an unrelated engine error, such as a wrong
            // argument count, does not pass for the refusal.
            QCOMPARE(e.nativeCode(), 50000);
        }
        QCOMPARE(f.conta("FATITEMCONTRATO"), 6);
        // A refused insert must not use up a key: the counter still reads 700, and the next item
        // would again be 701.
        QCOMPARE(f.base
                     .value(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = "
                                           "'cdItemContrato'"))
                     .toInt(),
                 700);
    }

    // cdCentroReceita comes before dtVigencia in the update, after it in the insert.
    void itemUpdateTakesItsOrder() {
        Fixture f;
        executa(f, "FATspItemContratoAlterar",
                alteracaoItem(20, "151,5", dt(15, 1, 2024), dt(30, 11, 2024, 23, 59, 59)));
        // The centre 4 and the start date are adjacent arguments, and this pair of checks is what
        // shows that each arrived in its own column.
        QCOMPARE(f.item(20, "CDCENTRORECEITA").toInt(), 4);
        QCOMPARE(f.item(20, "DTVIGENCIA").toDateTime(), dt(15, 1, 2024));
        QCOMPARE(f.item(20, "DTTERMINO").toDateTime(), dt(30, 11, 2024, 23, 59, 59));
        QCOMPARE(f.item(20, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("151,5"));
        QCOMPARE(f.item(20, "CDOPALTER").toInt(), kOperador);
        QCOMPARE(f.item(20, "DTALTER").toDateTime(), kAgora);
    }

    // An invoiced item refuses a change to what its invoice used; its end date may change.
    void invoicedItemRefusesItsLockedColumns_data() {
        // Item 22 is stored with the value 90, the start 1 February 2024 and the end 31 December
        // 2024. The end date sent is 30 June in each row, so the first row differs from the stored
        // item in nothing else, and the other two add one change to a locked column.
        QTest::addColumn<QString>("vl");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("the end date only") << "90" << dt(1, 2, 2024) << true;
        QTest::newRow("the value") << "91" << dt(1, 2, 2024) << false;
        QTest::newRow("the start date") << "90" << dt(2, 2, 2024) << false;
    }
    void invoicedItemRefusesItsLockedColumns() {
        QFETCH(QString, vl);
        QFETCH(QDateTime, inicio);
        QFETCH(bool, aceito);
        Fixture f;
        QVariantList args =
            alteracaoItem(22, vl.toLatin1().constData(), inicio, dt(30, 6, 2024, 23, 59, 59));
        // alteracaoItem fills these places with the values of an ordinary item. They are put back
        // to what item 22 holds; otherwise the update could be refused for one of them, and the
        // row's own change would prove nothing.
        args[6] = QVariant();  // as stored: no transshipment flag, no pro-rata
        args[13] = QVariant();
        args[11] = "faturado";
        args[17] = QVariant();
        args[29] = 1;  // additional, as stored
        args[35] = 2;
        try {
            executa(f, "FATspItemContratoAlterar", args);
            // Comes after the call inside the try block, so it is reached when the procedure did
            // not refuse; the catch block holds the opposite expectation.
            QVERIFY(aceito);
        } catch (const kdv::db::EngineError& e) {
            QVERIFY(!aceito);
            QCOMPARE(e.nativeCode(), 50000);
        }
        // A refusal must leave the whole row alone: the end date, which could be changed by
        // itself, also stays at 31 December.
        QCOMPARE(f.item(22, "DTTERMINO").toDateTime(),
                 aceito ? dt(30, 6, 2024, 23, 59, 59) : dt(31, 12, 2024, 23, 59, 59));
        QCOMPARE(f.item(22, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("90"));
    }

    void packageProcedures() {
        // The package pair is called in sequence on one row: insert a service, change it, then
        // meet the two refusals. The update list is derived from the insert list, so a change in
        // the order of the first moves the second with it.
        Fixture f;
        // 37 arguments: the key (null), the package item, then the columns
        const QVariantList inclusao{QVariant(),
                                    30,
                                    100,
                                    1,
                                    money("4,5"),
                                    QVariant(),
                                    QVariant(),
                                    0,
                                    QVariant(),
                                    QVariant(),
                                    QVariant(),
                                    1,
                                    QVariant(),
                                    QVariant(),
                                    0,
                                    QVariant(),
                                    QVariant(),
                                    QVariant(),
                                    dt(1, 3, 2024),
                                    5,
                                    1,
                                    kOperador,
                                    QVariant(),
                                    QVariant(),
                                    QVariant(),
                                    QVariant(),
                                    QVariant(),
                                    QVariant(),
                                    dt(31, 12, 2024, 23, 59, 59),
                                    QVariant(),
                                    6,
                                    7,
                                    8,
                                    9,
                                    "22333444000181",
                                    1,
                                    0};
        QCOMPARE(inclusao.size(), 37);
        const kdv::db::ExecResult r = executa(f, "FATspItemContratoPacoteIncluir", inclusao);
        const int chave = r.resultSets.value(0).rows.value(0).value(0).toInt();
        // The fixture's two package services have the keys 1 and 2, so the next one is 3.
        QCOMPARE(chave, 3);
        QCOMPARE(f.pacote(3, "CDITEMCONTRATO").toInt(), 30);
        QCOMPARE(f.pacote(3, "CDCENTRORECEITA").toInt(), 5);
        // The four consecutive arguments 6, 7, 8 and 9 are the three terms and the quantity.
        // Finding 8 in the third term and 9 in the quantity shows that the group is not shifted.
        QCOMPARE(f.pacote(3, "VLTEMPOEXP3").toInt(), 8);
        QCOMPARE(f.pacote(3, "QTPRODUTOFATURAMENTO").toInt(), 9);
        QCOMPARE(f.pacote(3, "DTINCL").toDateTime(), kAgora);
        // 36 arguments: the key, then the columns from the service on
        QVariantList alteracao = inclusao.mid(2);
        // Dropping the key and the package item and putting the key back in front gives 37 - 2 + 1
        // = 36 arguments. An argument at index n of the insert is at n - 1 here: the value moves
        // from 4 to 3 and the start date from 18 to 17.
        alteracao.prepend(3);
        alteracao[3] = money("5");
        QCOMPARE(alteracao.size(), 36);
        // the insert's order: dtVigencia, then cdCentroReceita
        alteracao[17] = dt(2, 3, 2024);
        // In the package procedures the centre follows the date in both lists, unlike the item
        // update, where the centre comes first.
        alteracao[18] = 6;
        executa(f, "FATspItemContratoPacoteAlterar", alteracao);
        QCOMPARE(f.pacote(3, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("5"));
        QCOMPARE(f.pacote(3, "CDCENTRORECEITA").toInt(), 6);
        QCOMPARE(f.pacote(3, "DTVIGENCIA").toDateTime(), dt(2, 3, 2024));
        // The update has no argument for the package item, so the service must still belong to
        // item 30.
        QCOMPARE(f.pacote(3, "CDITEMCONTRATO").toInt(), 30);
        // a package item of a cancelled contract takes no service
        f.base.exec(QStringLiteral("UPDATE FATCONTRATO SET FLSITUACAO = 3 WHERE CDCONTRATO = 10"));
        // The same argument list was accepted earlier in this test; what changed in between is the
        // state of the contract to which package item 30 belongs.
        QVERIFY_THROWS_EXCEPTION(kdv::db::EngineError,
                                 executa(f, "FATspItemContratoPacoteIncluir", inclusao));
        // an invoiced package service keeps its value
        alteracao[0] = 2;
        QVERIFY_THROWS_EXCEPTION(kdv::db::EngineError,
                                 executa(f, "FATspItemContratoPacoteAlterar", alteracao));
        // The value sent was 5; the stored 1 shows that the refusal left the row as it was.
        QCOMPARE(f.pacote(2, "VLPRODUTOFATURAMENTO").value<kdv::base::Decimal>(), valor("1"));
    }
};

// Supplies main() with the application object that widgets need. Because the Q_OBJECT class is
// defined in a .cpp, its generated meta-object code has to be included at the end of the same
// file, or the link fails.
QTEST_MAIN(TestPacote)
#include "tst_pacote.moc"
