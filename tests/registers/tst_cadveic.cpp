// The vehicle register through its fields and buttons on the demo installation: loading by
// plate, the tracker checks, the Save button's checks, the owner by document, the alienator,
// one transaction for the whole save (also under another workstation's write lock) and the key
// generator's failures.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "core/forms/SubCadastro.h"
#include "platform/controls/DBCheckBox.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "registers/UCadVeic.h"
#include "registers/UPesqCPFPlaca.h"
#include "tests/registers/PessoaFixture.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/WrittenRows.h"

using namespace kdv;
using ui::MsgButton;
using ui::MsgIcon;

namespace {

// The question the Save button asks for a vehicle already stored, and the default of salva. The
// queued text has to match the box shown, so a change of wording in the register has to be
// repeated here.
const QString kAlteracao = QStringLiteral("Confirma ALTERAÇÃO?");
// The same question for a vehicle still in Insert. Tests that start from novoVeiculo queue this
// one, because such a save inserts a row and does not change one.
const QString kInclusao = QStringLiteral("Confirma INCLUSÃO?");
// The Cancel button's question: No preselected.
const test::ExpectedBox kCancelar{QStringLiteral("Deseja CANCELAR a inclusão/edição do registro?"),
                                  std::nullopt, QStringLiteral("Confirmação"),
                                  MsgButton::Yes | MsgButton::No, MsgButton::No};
// Kept as a constant because checagensDoDono_data joins it to a two-character prefix: "?N" answers
// No and the save stops there, "?S" answers Yes and the save goes on to its next check.
const QString kSemRNTRC =
    QStringLiteral("O campo ANTT/RNTRC não foi preenchido. Deseja continuar?");

// Picks an entry as the operator does. setCurrentIndex alone never emits activated, which Qt keeps
// for the user's own choice, so the signal is emitted by hand and the handlers connected to it
// run. A missing text records a failure and returns from this helper only; the calling test goes
// on.
void escolhe(QComboBox* lista, const QString& texto) {
    const int i = lista->findText(texto);
    QVERIFY2(i >= 0, qPrintable(texto));
    lista->setCurrentIndex(i);
    emit lista->activated(i);
}

// The entries in list order, blank ones included, so a comparison with the result checks the order
// and the blank entry as well as the names.
QStringList itens(const QComboBox* lista) {
    QStringList textos;
    for (int i = 0; i < lista->count(); ++i)
        textos << lista->itemText(i);
    return textos;
}

// Meant for COUNT queries, which give one row even when nothing matches. toInt turns NULL into 0,
// so with another query a missing value could not be told from a zero.
int contagem(const QString& sql, const QVariantMap& p = {}) {
    return test::PessoaFixture::valor(sql, p).toInt();
}

// BuscaID failing for one counter (answering -1, or with an error when erro) and counting up
// from 50000 for the others.
std::unique_ptr<test::ScriptedProcedure> chaveFalhaPara(const QString& campoFalho,
                                                        bool erro = false) {
    // The procedure is handed over as an owning pointer. chaveNaoGerada makes it before it opens
    // the window and keeps it in a local until the test ends, so the scripted answers are there
    // for the whole save.
    return std::make_unique<test::ScriptedProcedure>(
        QStringLiteral("BuscaID"), QStringList{QStringLiteral("Campo"), QStringLiteral("inc")},
        [campoFalho, erro](db::ProcedureContext&, QList<db::ProcParam>& params) {
            // Static, so the count goes on through later calls and later data rows in the same
            // run, and no key is handed out twice. The increment comes before the value is used:
            // the first key is 50001, the next 50002.
            static int proxima = 50000;
            QString campo;
            // The counter's name is looked for by part of the parameter's name, whatever the case
            // and whatever stands around it. If no parameter matches, campo stays empty and the
            // call counts as one for another counter.
            for (const db::ProcParam& p : params)
                if (p.name.contains(QLatin1String("Campo"), Qt::CaseInsensitive))
                    campo = p.value.toString();
            // Compared without regard to case, so "CDPFJ" and "CDVEIC" in the test data match
            // however the register spells the counter.
            const bool falha = campo.compare(campoFalho, Qt::CaseInsensitive) == 0;
            // The error leaves before a result set is built, so the caller sees a failed call and
            // not an empty answer.
            if (falha && erro)
                throw db::EngineError(QStringLiteral("Timeout expired"));
            // The answer has the shape of one row with the single integer column NovoCod. Just the
            // chosen side of the conditional is evaluated, so a -1 does not use up a number of the
            // counter.
            db::ResultSet rs;
            rs.columns.append(db::Column{QStringLiteral("NovoCod"), {}, QMetaType::Int});
            rs.rows.append(QVariantList{falha ? -1 : ++proxima});
            db::ProcResult r;
            r.resultSets.append(rs);
            return r;
        });
}

}  // namespace

// The base fixture supplies the SQL helpers, the window area and caixas_, the script of message
// boxes. The pattern shared by the tests is to queue the expected answers, act on the window, call
// confereCaixas, and then compare the fields or the stored rows. The answers must be queued before
// the click, because the boxes open while the click is still running.
class TestCadVeic : public test::PessoaFixture {
    Q_OBJECT

    TfrmCadVeic* abreVeiculo() {
        // The window can come back null. It is then left alone and returned as it is, so a test
        // that goes on to use it would fail at its first access.
        auto* w = forms::Forms::create<TfrmCadVeic>(nullptr);
        if (w) {
            // The module code is set before Inicializa, so it is already in place while the window
            // sets itself up. Keep this order.
            w->setProperty("CodModulo", 20);
            w->Inicializa();
        }
        assenta();
        return w;
    }
    // The vehicle of the demo with that plate, loaded as the plate field's exit does.
    TfrmCadVeic* abrePorPlaca(const QString& placa) {
        // Typing the plate does nothing by itself; the lookup belongs to leaving the field. The
        // result of the exit is not checked here, so tests check codigoVeiculo or the dataset's
        // state. An unknown plate also comes through here and leaves the window in Insert, which
        // novoVeiculo relies on.
        TfrmCadVeic* w = abreVeiculo();
        digita(w->dfPlaca, placa);
        sai(w->dfPlaca);
        return w;
    }
    // The operator selects the field's text and types over it; in a masked edit only the
    // digits are typed, the mask puts the separators.
    static void troca(QLineEdit* edit, const QString& texto) {
        // The old text goes by a real Delete key on the selection, not by setText, so the edit
        // reports the change as one made by the user. An empty texto stops there, which is how
        // tests empty a field.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // With an input mask the cursor can stand in the middle of the blank positions, so it is
        // put back to the start for the first digit to fill the first place.
        edit->setCursorPosition(0);
        // A '9' in the mask marks a digit position. For such a mask "01/02/2020" would be typed as
        // "01022020", the slashes being already there; for a field without it the text is typed
        // unchanged.
        QString teclas = texto;
        if (!edit->inputMask().isEmpty() && edit->inputMask().contains(QLatin1Char('9')))
            teclas.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        tecla(edit, teclas);
    }
    // The operator enters the field.
    static void entra(QWidget* campo) {
        // The event is sent straight to the widget, so its entry handler runs even when the test
        // window is not the active one. It does not move the real focus; paginasComOFoco, which is
        // about the focus, does not use this helper.
        QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(campo, &foco);
    }
    // Queues a single Yes, clicks and waits. It fits saves that show just their question; a save
    // that shows another box has to queue its own answers. Whether the box really appeared is left
    // to the caller's confereCaixas.
    void salva(TfrmCadVeic* w, const QString& pergunta = kAlteracao) {
        caixas_->answer(MsgButton::Yes, pergunta);
        w->pbSalva->click();
        assenta();
    }

    // A new vehicle with every required field and a new owner (person or firm), ready to save.
    TfrmCadVeic* novoVeiculo(const QString& documento) {
        // No demo vehicle has this plate, so leaving the field starts an Insert that already holds
        // it.
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("NEW1A23"));
        digita(w->dfChassi, QStringLiteral("9BWZZZ377VT004251"));
        // The brand comes before the model because the model list holds just the models of the
        // chosen brand; the other way round the text would not be found.
        escolhe(w->cbMarca, QStringLiteral("VOLVO"));
        escolhe(w->cbModelo, QStringLiteral("FH 540"));
        digita(w->dfRenavam, QStringLiteral("12345678901"));
        escolhe(w->cbCidadeLicencia, QStringLiteral("CAMPINAS/SP"));
        troca(w->dfDtEmis, QStringLiteral("01022020"));
        // The owner's document is typed and left before the owner's other fields. Its exit looks
        // the document up and, finding nobody, opens a new owner row, so the name and address
        // typed afterwards go into that row.
        w->pg->setCurrentWidget(w->tbProprietario);
        digita(w->dfCGCCPF, documento);
        sai(w->dfCGCCPF);
        digita(w->dfNomeProp, QStringLiteral("Dono Novo"));
        // The quote in the street is part of the test: it has to reach the table as text, and
        // novoVeiculoComDonoNovo reads it back as RUA D'AJUDA.
        digita(w->dfRua, QStringLiteral("Rua d'Ajuda"));
        escolhe(w->cbCidadeProp, QStringLiteral("CAMPINAS/SP"));  // DDDs come with the city
        // The phone comes after the city, which has already filled the area code. A phone without
        // its DDD would stop the save, as the case "telefone sem DDD" shows.
        digita(w->dfFone1, QStringLiteral("32324545"));
        digita(w->dfRNTRC, QStringLiteral("12345678"));
        troca(w->dfValidadeRNTRC, QStringLiteral("01012030"));
        // Eleven digits are a person's CPF, fourteen a firm's CNPJ. The parents, birth date and
        // birth city are required of a person; for a firm their group is closed, so nothing is
        // typed into it.
        if (documento.size() == 11) {
            digita(w->dfMae, QStringLiteral("Mae do Dono"));
            digita(w->dfPai, QStringLiteral("Pai do Dono"));
            troca(w->dfDtNasc, QStringLiteral("01011980"));
            escolhe(w->cbNaturalidade, QStringLiteral("CAMPINAS/SP"));
        }
        return w;
    }

    // One step of a case of checagensDoDono on the vehicle shown.
    bool prepara(TfrmCadVeic* w, const QString& caso) {
        // Makes one change to the vehicle shown and returns false if a step was refused, since
        // QVERIFY cannot be used in a function with a result. The cases "ddd" and "fone" name the
        // half that stays: "ddd" empties the phone and "fone" empties the area code. A name that
        // is not in the chain changes nothing and returns true, so a new case needs its own
        // branch.
        if (caso == QLatin1String("sem chassi"))
            troca(w->dfChassi, QString());
        else if (caso == QLatin1String("ddd"))
            troca(w->dfFone1, QString());
        else if (caso == QLatin1String("fone"))
            troca(w->dfDDD1, QString());
        else if (caso == QLatin1String("rntrc curto"))
            troca(w->dfRNTRC, QStringLiteral("1234567"));
        else if (caso == QLatin1String("sem validade"))
            troca(w->dfValidadeRNTRC, QString());
        else if (caso == QStringLiteral("sem rntrc não"))
            troca(w->dfRNTRC, QString());
        else if (caso == QLatin1String("validade sem rntrc"))
            troca(w->dfRNTRC, QString());
        else if (caso == QLatin1String("alienador sem nome")) {
            // The document is typed and not left, and the name is emptied, so the save meets one
            // half of the pair. The explicit edit() puts the vehicle row in edit, because neither
            // of the two fields is left here.
            digita(w->edAlienadoDoc, QStringLiteral("99000111000165"));
            troca(w->edAlienadoNome, QString());
            w->QueryPri->edit();
        } else if (caso == QLatin1String("alienador novo")) {
            // Nobody in the demo has this document, so its exit opens the name for typing. Both
            // exits are checked in turn: a refused document stops the step before the name is
            // tried.
            digita(w->edAlienadoDoc, QStringLiteral("60010020000175"));
            if (!sai(w->edAlienadoDoc))
                return false;
            if (!w->edAlienadoNome->isEnabled())
                return false;
            digita(w->edAlienadoNome, QStringLiteral("Banco Novo"));
            if (!sai(w->edAlienadoNome))
                return false;
        } else if (caso == QLatin1String("alienador no nome")) {
            // The fleet number gives the vehicle a pending change of its own. The alienator's name
            // is typed last and its field is not left, so when Save is clicked the text is still
            // just in the edit.
            troca(w->dfFrota, QStringLiteral("77"));
            digita(w->edAlienadoDoc, QStringLiteral("60010020000175"));
            if (!sai(w->edAlienadoDoc))
                return false;
            digita(w->edAlienadoNome, QStringLiteral("Banco Novo"));
        } else if (caso == QLatin1String("alienador achado")) {
            // This document is in the register, so leaving it is the whole step; the name is
            // expected to come from the person found, and checagensDoDono reads it back as ANTÔNIO
            // MARCOS OLIVEIRA.
            digita(w->edAlienadoDoc, QStringLiteral("34567891228"));  // person 3
            if (!sai(w->edAlienadoDoc))
                return false;
        }
        return true;
    }

private slots:
    // QtTest calls init and cleanup around each test function and around each data row of one. The
    // tests depend on it: they change the demo's rows by SQL and expect LOG_TARV to hold exactly 0
    // or 1 rows after a single save.
    void init() { inicia(); }
    void cleanup() { termina(); }

    // One window opening vehicle after vehicle: the lists that follow the vehicle (models of its
    // brand, body types of its type, security levels of its principal tracking company, accessory
    // types of its type and body type) hold the vehicle's own rows and show its values, whether
    // the next vehicle shares the key or not.
    void listasSeguemOVeiculo() {
        // The order of the steps is what is tested. The first two vehicles share brand and
        // accessories but not the security levels; the third changes every list; the fourth and
        // fifth keep the body types and change the rest; the last returns to the first. A list
        // that is not read again when its key changes, or that loses its value when the key stays
        // the same, fails at one of these steps.
        const struct {
            const char* placa;
            QStringList modelos;
            const char* modelo;
            QStringList carrocerias;
            const char* carroceria;
            QStringList niveis;
            const char* nivel;
            QList<int> acessorios;
            const char* documento;  // the owner's, in its mask
        } passos[] = {
            {"QRS9012",
             {"G 410", "R 450"},
             "G 410",
             {""},
             "",
             {"BÁSICO - 1", "AVANÇADO - 2"},
             "BÁSICO - 1",
             {3, 6, 7, 8, 19, 47},
             "11.222.333/0001-81"},
            {"ABC1D23",
             {"G 410", "R 450"},
             "R 450",
             {""},
             "",
             {"PADRÃO - 0", "INTELIGENTE - 06", "INTELIGENTE PLUS - 08"},
             "INTELIGENTE - 06",
             {3, 6, 7, 8, 19, 47},
             "345.678.912-28"},
            {"GHI8J90",
             {"ACTROS 2651", "ATEGO 2426"},
             "ATEGO 2426",
             {"", "BAÚ", "BAÚ FRIGORÍFICO", "SIDER"},
             "BAÚ",
             {"NÍVEL 44 - 44", "NÍVEL A - A", "NÍVEL B - B"},
             "NÍVEL 44 - 44",
             {1, 2, 3, 5, 6, 19},
             "678.912.345-82"},
            {"MNO6P78",
             {"FH 540", "VM 270"},
             "VM 270",
             {"", "BAÚ", "BAÚ FRIGORÍFICO", "SIDER"},
             "SIDER",
             {"BÁSICO - 1", "AVANÇADO - 2"},
             "AVANÇADO - 2",
             {2, 3, 5, 6, 19},
             "11.222.333/0001-81"},
            {"JKL2345",
             {"CONSTELLATION 24.280", "DELIVERY 11.180"},
             "CONSTELLATION 24.280",
             {"", "BAÚ", "BAÚ FRIGORÍFICO", "SIDER"},
             "BAÚ FRIGORÍFICO",
             {"PADRÃO - 0", "INTELIGENTE - 06", "INTELIGENTE PLUS - 08"},
             "PADRÃO - 0",
             {1, 2, 3, 5, 6, 19},
             "11.222.333/0001-81"},
            {"QRS9012",
             {"G 410", "R 450"},
             "G 410",
             {""},
             "",
             {"BÁSICO - 1", "AVANÇADO - 2"},
             "BÁSICO - 1",
             {3, 6, 7, 8, 19, 47},
             "11.222.333/0001-81"},
        };
        TfrmCadVeic* w = abreVeiculo();
        // One window serves all the steps. Opening a new window for each would hide rows left over
        // from the vehicle before.
        for (const auto& p : passos) {
            troca(w->dfPlaca, QString::fromLatin1(p.placa));
            QVERIFY(sai(w->dfPlaca));
            assenta();
            QCOMPARE(w->dfPlaca->text(), QString::fromLatin1(p.placa));
            // The expected document is written in its mask, where a CPF takes 14 characters and a
            // CNPJ 18. The next check uses that length to tell a person from a firm.
            QCOMPARE(w->dfCGCCPF->text(), QString::fromLatin1(p.documento));
            // The person group is open for an owner with a CPF only.
            QCOMPARE(w->gbPerfil->isEnabled(), qstrlen(p.documento) == 14);
            QCOMPARE(itens(w->cbModelo), p.modelos);
            QCOMPARE(w->cbModelo->currentText(), QString::fromUtf8(p.modelo));
            QCOMPARE(itens(w->cbCarroceria), p.carrocerias);
            QCOMPARE(w->cbCarroceria->currentText(), QString::fromUtf8(p.carroceria));
            QCOMPARE(itens(w->cbNivelSeg), p.niveis);
            QCOMPARE(w->cbNivelSeg->currentText(), QString::fromUtf8(p.nivel));
            // The accessory types are read from the choice list behind the accessory grid, with
            // the code in column 0. They are sorted before the comparison, so the test checks
            // which types are offered and not their order.
            data::DataSet* tipos = w->scAcessorios->escolha(QStringLiteral("TipoAcessorio"));
            QList<int> acessorios;
            for (int r = 0; r < tipos->rowCount(); ++r)
                acessorios << tipos->valueAt(r, 0).toInt();
            std::sort(acessorios.begin(), acessorios.end());
            QCOMPARE(acessorios, p.acessorios);
        }
    }

    // A plate looked up while the vehicle shown has changes pending: the other vehicle is read
    // and nothing is pending any more, Modificado and the three buttons say so after each.
    void botoesDeCadaVeiculoLido() {
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        // The Exclui button is enabled together with Save because, while something is pending, it
        // is the Cancel button, as cancelarDescarta shows. The text passed in is the failure
        // message, so it names the step. A failure in here returns from the lambda and the test
        // continues with the next step.
        const auto confere = [&](bool pendente, const char* quando) {
            QVERIFY2(w->Modificado == pendente, quando);
            QVERIFY2(w->pbSalva->isEnabled() == pendente, quando);
            QVERIFY2(w->pbExclui->isEnabled() == pendente, quando);
            QVERIFY2(w->pbNovo->isEnabled() == !pendente, quando);
        };
        confere(false, "veículo 1");
        troca(w->dfChassi, QStringLiteral("OUTRO"));
        confere(true, "chassi mudado");
        // Called directly and not through the plate field, with no box queued: the other vehicle
        // is read over the pending chassis without a question.
        w->CarregaVeiculoPorPlaca(QStringLiteral("QRS9012"));
        QCOMPARE(w->codigoVeiculo(), 7);
        confere(false, "veículo 7");
        // This change is in the owner's row and leaves the vehicle's row alone. It has to count as
        // pending just as the chassis did.
        troca(w->dfNomeProp, QStringLiteral("Outro Nome"));
        confere(true, "dono mudado");
        w->CarregaVeiculoPorPlaca(QStringLiteral("ABC1D23"));
        QCOMPARE(w->codigoVeiculo(), 1);
        // The stored chassis again and not OUTRO: what was pending when vehicle 7 was read has not
        // come back with vehicle 1.
        QCOMPARE(w->dfChassi->text(), QStringLiteral("9BSR4X200A3456789"));
        confere(false, "veículo 1 de novo");
    }

    // A known plate loads its vehicle and owner; an unknown one starts a new vehicle holding it,
    // and leaving the field again looks nothing up; an invalid one is refused.
    void carregaPorPlaca() {
        // Two windows are open in this test. w stays on known plates and n gets an unknown one, so
        // a flag shared between them would show in the checks that follow.
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("QRS9012"));
        QCOMPARE(w->codigoVeiculo(), 7);
        QCOMPARE(w->dfChassi->text(), QStringLiteral("9BSG4X200B1239876"));
        QCOMPARE(w->cbMarca->currentText(), QStringLiteral("SCANIA"));
        QCOMPARE(w->cbModelo->currentText(), QStringLiteral("G 410"));
        QCOMPARE(w->dfRastreador->text(), QStringLiteral("2345678"));
        QCOMPARE(w->codigoProprietario(), 50);
        QCOMPARE(w->dfNomeProp->text(), QStringLiteral("TRANSPORTES RODOVALE LTDA"));
        QVERIFY(!w->pbSalva->isEnabled());

        TfrmCadVeic* n = abrePorPlaca(QStringLiteral("ZZZ9Z99"));
        QCOMPARE(n->QueryPri->state(), data::DataSetState::Insert);
        QCOMPARE(n->QueryPri->fieldByName("nrPlaca").asString(), QStringLiteral("ZZZ9Z99"));
        QVERIFY(n->IgnoraSaidaPlaca);
        // Another window's lookups are its own: the first still loads a known plate.
        troca(w->dfPlaca, QStringLiteral("ABC1D23"));
        QVERIFY(sai(w->dfPlaca));
        QCOMPARE(w->codigoVeiculo(), 1);
        // Leaving the new vehicle's plate once more does not look it up, even for a known plate.
        troca(n->dfPlaca, QStringLiteral("ABC1D23"));
        QVERIFY(sai(n->dfPlaca));
        // n is still the new vehicle although ABC1D23 is stored: the flag made this exit skip the
        // lookup. The exit also used the flag up, so it covers one exit and is false at the end.
        QCOMPARE(n->QueryPri->state(), data::DataSetState::Insert);
        QCOMPARE(n->codigoVeiculo(), 0);
        QVERIFY(!n->IgnoraSaidaPlaca);

        caixas_->answer(MsgButton::Ok, QStringLiteral("A placa informada não é válida, favor "
                                                      "verificar!"));
        // Four characters are no plate. The exit is refused, so sai returns false, and the one box
        // is shown during it.
        troca(w->dfPlaca, QStringLiteral("AB12"));
        QVERIFY(!sai(w->dfPlaca));
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
    }

    void rastreadores_data() {
        // Each row names a stored vehicle and what is changed in its two tracker pairs. An empty
        // number is a case of its own, the number erased, so a number left alone needs the
        // separate mark "-"; a company is never emptied here, so for it the empty string can mean
        // unchanged.
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("empresa1");  // "" keeps the vehicle's
        QTest::addColumn<QString>("numero1");   // "-" keeps the vehicle's
        QTest::addColumn<QString>("empresa2");
        QTest::addColumn<QString>("numero2");
        QTest::addColumn<QString>("novaPlaca");  // the plate changed in the same edit
        QTest::addColumn<QString>("mensagem");   // "" the save goes on

        const QString kRastreador = QStringLiteral(
            "O número do Rastreador não está de acordo com o formato da "
            "tecnologia informada no campo Empresa de Rastreamento.");
        // Vehicle 5: JABUR 654321 and AUTOTRAC 7654321 as tracker 2.
        QTest::newRow("mesmo número e empresa")
            << "JKL2345"
            << ""
            << "-"
            << "JABUR"
            << "654321"
            << ""
            << QStringLiteral(
                   "Não é permitido informar o mesmo número do Rastreador como Principal e "
                   "Secundário tendo ambos a mesma Empresa de Rastreamento.");
        // A letter in a JABUR number is refused by that company's format. The last row shows the
        // other side: AUTOSAT accepts AB12CD, so the check depends on the company and not on the
        // field.
        QTest::newRow("formato") << "JKL2345"
                                 << ""
                                 << "65A321"
                                 << ""
                                 << "-"
                                 << "" << kRastreador;
        // The pair belongs to vehicle MNO6P78 as its principal tracker, and the message names that
        // plate.
        QTest::newRow("principal de outro veículo")
            << "JKL2345"
            << "AUTOTRAC"
            << "3456789"
            << ""
            << "-"
            << ""
            << QStringLiteral(
                   "Este Número de Rastreador Principal está vinculado ao veículo de "
                   "placas \"MNO6P78\". Verifique!");
        // The same check looks into the other vehicles' second pair too: AUTOTRAC 7654321 is
        // tracker 2 of JKL2345 and still may not become the principal one of ABC1D23.
        QTest::newRow("principal que é rastreador 2 de outro")
            << "ABC1D23"
            << "AUTOTRAC"
            << "7654321"
            << ""
            << "-"
            << ""
            << QStringLiteral(
                   "Este Número de Rastreador Principal está vinculado ao veículo de "
                   "placas \"JKL2345\". Verifique!");
        // The mirror case, with tracker 2 taken from another vehicle. The message says Rastreador
        // 2, so each pair is reported under its own name.
        QTest::newRow("rastreador 2 de outro")
            << "ABC1D23"
            << ""
            << "-"
            << "OMNILINK"
            << "OM00067890"
            << ""
            << QStringLiteral(
                   "Este Número de Rastreador 2 está vinculado ao veículo de placas "
                   "\"QRS9012\". Verifique!");
        // Two checks failing at once: the earlier one's message.
        QTest::newRow("mesmo número e empresa, formato errado")
            << "JKL2345"
            << ""
            << "65A321"
            << "JABUR"
            << "65A321"
            << ""
            << QStringLiteral(
                   "Não é permitido informar o mesmo número do Rastreador como Principal e "
                   "Secundário tendo ambos a mesma Empresa de Rastreamento.");
        // Both pairs belong to others, the principal to MNO6P78 and the second to QRS9012. The
        // principal one is checked first, so only MNO6P78 is named.
        QTest::newRow("os dois de outros veículos")
            << "ABC1D23"
            << "AUTOTRAC"
            << "3456789"
            << "OMNILINK"
            << "OM00067890"
            << ""
            << QStringLiteral(
                   "Este Número de Rastreador Principal está vinculado ao veículo de "
                   "placas \"MNO6P78\". Verifique!");
        // Same company twice and both numbers empty. Two empty numbers do not count as the same
        // number: the message is the one for a missing number, not the one for equal pairs.
        QTest::newRow("a mesma empresa nas duas listas, sem números")
            << "BRA2E19"
            << "AUTOTRAC"
            << ""
            << "AUTOTRAC"
            << ""
            << ""
            << QStringLiteral(
                   "Cadastrando ou havendo uma Empresa de Rastreamento cadastrada, "
                   "\né necessário cadastrar também o número do Rastreador.");
        QTest::newRow("empresa sem número")
            << "BRA2E19"
            << "AUTOTRAC"
            << ""
            << ""
            << "-"
            << ""
            << QStringLiteral(
                   "Cadastrando ou havendo uma Empresa de Rastreamento cadastrada, "
                   "\né necessário cadastrar também o número do Rastreador.");
        // Both companies without their numbers: company 1's message comes first.
        QTest::newRow("as duas empresas sem número")
            << "BRA2E19"
            << "AUTOTRAC"
            << ""
            << "JABUR"
            << ""
            << ""
            << QStringLiteral(
                   "Cadastrando ou havendo uma Empresa de Rastreamento cadastrada, "
                   "\né necessário cadastrar também o número do Rastreador.");
        // Company 1 is complete here, so the check goes on to the second pair, which has its own
        // text naming Empresa de Rastreamento 2.
        QTest::newRow("empresa 2 sem número")
            << "ABC1D23"
            << ""
            << "-"
            << "AUTOTRAC"
            << ""
            << ""
            << QStringLiteral(
                   "Cadastrando ou havendo uma Empresa de Rastreamento 2 "
                   "cadastrada, \né necessário cadastrar também o número do "
                   "Rastreador 2.");
        // Its own stored pairs, swapped, are never reported against it, also with its plate
        // changed in the same edit.
        QTest::newRow("o próprio, placa trocada") << "JKL2345"
                                                  << "AUTOTRAC"
                                                  << "7654321"
                                                  << "JABUR"
                                                  << "654321"
                                                  << "JKL2346"
                                                  << "";
        // Vehicle 1's tracker, loaded and left as it was, is not compared with vehicle 102's.
        QTest::newRow("intocado não é comparado") << "ABC1D23"
                                                  << ""
                                                  << "-"
                                                  << ""
                                                  << "-"
                                                  << ""
                                                  << "";
        // The accepted counterpart of the row "formato": letters are allowed for this company, so
        // the save goes through and writes its audit row.
        QTest::newRow("letras para tecnologia alfanumérica") << "BRA2E19"
                                                             << "AUTOSAT"
                                                             << "AB12CD"
                                                             << ""
                                                             << "-"
                                                             << ""
                                                             << "";
    }
    void rastreadores() {
        QFETCH(QString, placa);
        QFETCH(QString, empresa1);
        QFETCH(QString, numero1);
        QFETCH(QString, empresa2);
        QFETCH(QString, numero2);
        QFETCH(QString, novaPlaca);
        QFETCH(QString, mensagem);
        // Vehicle 1's tracker is also held by vehicle 102 as its tracker 2.
        executa(
            QStringLiteral("UPDATE VEICULO SET cdEmpRastrea2 = 17803, cdEnderRastr2 = "
                           "'123456' WHERE cdVeic = 102"));
        // Opened after the UPDATE, so the row "intocado não é comparado" really meets a second
        // vehicle with the same pair already stored.
        TfrmCadVeic* w = abrePorPlaca(placa);
        QVERIFY(w->codigoVeiculo() > 0);
        w->pg->setCurrentWidget(w->tbRastreador);
        // In each pair the company is chosen before the number is typed, because a number field is
        // open only while its company is set. Vehicle BRA2E19 would otherwise take no number.
        if (!empresa1.isEmpty())
            escolhe(w->cbEmpRastr, empresa1);
        if (numero1 != QLatin1String("-"))
            troca(w->dfRastreador, numero1);
        if (!empresa2.isEmpty())
            escolhe(w->cbEmpRastr2, empresa2);
        if (numero2 != QLatin1String("-"))
            troca(w->dfRastreador2, numero2);
        if (!novaPlaca.isEmpty())
            troca(w->dfPlaca, novaPlaca);  // not left: saved with the rest of the edit
        // The tracker checks run in the save itself, after its question.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        if (!mensagem.isEmpty())
            caixas_->answer(MsgButton::Ok, mensagem);
        // Gives every row a pending change. In "intocado não é comparado" nothing else is touched,
        // and without this the Save button would have nothing to save.
        troca(w->dfFrota, QStringLiteral("99"));
        w->pbSalva->click();
        assenta();
        confereCaixas();
        // A refused save leaves the changes pending and no audit row; an accepted one clears the
        // flag and writes exactly one. The LOG_TARV count therefore tells whether the save reached
        // the database.
        if (!mensagem.isEmpty()) {
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aviso"));
            QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
            QVERIFY(w->Modificado);
            QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
        } else {
            QVERIFY(!w->Modificado);
            QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 1);
        }
    }

    // The required fields in their order, each with its caption after showing its page.
    void obrigatorios_data() {
        QTest::addColumn<QString>("campo");  // the control emptied
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("pagina");
        // The common end of every message. Some captions end in a space of their own, so "Nome da
        // Mãe " joined to it gives two spaces, and the expected text needs both to match the box.
        const QString fim = QStringLiteral(" é de preenchimento obrigatório!!!");
        QTest::newRow("placa") << "dfPlaca"
                               << "Placa" + fim << "tbVeiculo";
        QTest::newRow("chassi") << "dfChassi"
                                << "Nº do Chassis" + fim << "tbVeiculo";
        QTest::newRow("renavam") << "dfRenavam"
                                 << "Nº do Renavam" + fim << "tbVeiculo";
        QTest::newRow("emissão") << "dfDtEmis"
                                 << "Data da Emissão" + fim << "tbVeiculo";
        QTest::newRow("nome do dono") << "dfNomeProp"
                                      << "Nome/Razao Social" + fim << "tbProprietario";
        QTest::newRow("mãe") << "dfMae"
                             << "Nome da Mãe " + fim << "tbProprietario";
        QTest::newRow("pai") << "dfPai"
                             << "Nome do Pai " + fim << "tbProprietario";
    }
    void obrigatorios() {
        QFETCH(QString, campo);
        QFETCH(QString, mensagem);
        QFETCH(QString, pagina);
        // The vehicle has to belong to a person for the rows of the mother and the father: for a
        // firm those fields are closed and not required.
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));  // owner: person 3
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // The field is emptied but not left, so the check under test is the one of the Save button
        // and not one of the field's exit.
        edit->setFocus();
        edit->selectAll();
        edit->del();
        // The message is the only box queued. The required fields are checked before the question
        // about the change, which therefore does not appear.
        caixas_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aviso"));
        // The vehicle page is the one shown at the start, so the rows of the owner's fields also
        // prove that the window turns to the page of the empty field.
        QCOMPARE(w->pg->currentWidget()->objectName(), pagina);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
    }

    // Two neighbouring required fields empty at once: the earlier one's message, page and focus.
    void obrigatoriosAosPares_data() {
        // Each field as "v:" the vehicle, "d:" the owner or "p:" the owner's PF row, then its
        // column.
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("pagina");
        QTest::addColumn<QString>("foco");
        const QString fim = QStringLiteral(" é de preenchimento obrigatório!!!");
        // The order of this table is the order in which the fields are expected to be checked.
        // Inserting a field in the register's checks means inserting it here at the same place.
        const struct {
            const char* campo;
            const char* nome;
            const char* pagina;
            const char* controle;
        } ordem[] = {
            {"v:nrPlaca", "Placa", "tbVeiculo", "dfPlaca"},
            {"v:nrChassi", "Nº do Chassis", "tbVeiculo", "dfChassi"},
            {"v:cdMarcaVeic", "Marca do Veículo", "tbVeiculo", "cbMarca"},
            {"v:cdModVeic", "Modelo do Veículo", "tbVeiculo", "cbModelo"},
            {"v:nrRenavam", "Nº do Renavam", "tbVeiculo", "dfRenavam"},
            {"v:CdCidLicencia", "Cidade de Licenciamento", "tbVeiculo", "cbCidadeLicencia"},
            {"v:dtEmis", "Data da Emissão", "tbVeiculo", "dfDtEmis"},
            {"d:nrCGCCPF", "CPF/CNPJ", "tbProprietario", "dfCGCCPF"},
            {"d:dsNome", "Nome/Razao Social", "tbProprietario", "dfNomeProp"},
            {"p:DtNasc", "Data de Nascimento ", "tbProprietario", "dfDtNasc"},
            {"p:CdCid", "Naturalidade ", "tbProprietario", "cbNaturalidade"},
            {"p:dsMae", "Nome da Mãe ", "tbProprietario", "dfMae"},
            {"p:dsPai", "Nome do Pai ", "tbProprietario", "dfPai"},
            {"d:CdCid", "Cidade do Proprietário ", "tbProprietario", "cbCidadeProp"},
        };
        // Each row pairs a field with the one after it and expects the message of the first. The
        // 14 entries give 13 rows, and together they fix the whole order: Placa before Nº do
        // Chassis, Nº do Chassis before Marca, and so on. The condition i + 1 < size keeps the
        // second index inside the table.
        for (size_t i = 0; i + 1 < std::size(ordem); ++i)
            QTest::addRow("%s, %s", ordem[i].campo, ordem[i + 1].campo)
                << QStringList{QString::fromUtf8(ordem[i].campo),
                               QString::fromUtf8(ordem[i + 1].campo)}
                << QString::fromUtf8(ordem[i].nome) + fim << ordem[i].pagina << ordem[i].controle;
    }
    void obrigatoriosAosPares() {
        QFETCH(QStringList, campos);
        QFETCH(QString, mensagem);
        QFETCH(QString, pagina);
        QFETCH(QString, foco);
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));  // owner: person 3, a CPF
        for (const QString& c : campos) {
            // The fields are cleared in the datasets, because brand, model and the cities are
            // lists with no text to erase. The first letter picks the dataset and mid(2) drops it
            // with the colon: "p:dsMae" clears dsMae in qPFProp.
            data::DataSet* ds = c.startsWith('v')   ? w->QueryPri
                                : c.startsWith('d') ? w->qProp
                                                    : w->qPFProp;
            // A field can be changed only in a row being edited. For a pair in the same dataset
            // this runs twice, the second time on a row already in edit.
            ds->edit();
            ds->fieldByName(c.mid(2)).clear();
        }
        caixas_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QVERIFY(!caixas_->shown().isEmpty());
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Aviso"));
        QCOMPARE(w->pg->currentWidget()->objectName(), pagina);
        // The window's own focusWidget is read, not the application's, so the check also works
        // when the window is not active.
        QVERIFY(w->focusWidget());
        QCOMPARE(w->focusWidget()->objectName(), foco);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
    }

    // A new vehicle with a new natural-person owner: owner "F" with its key, its PF row with
    // the same key, the vehicle with its key, the owner and country 1, body type -1 as NULL, a
    // street with a quote as typed, one audit row; all in one save.
    void novoVeiculoComDonoNovo() {
        TfrmCadVeic* w = novoVeiculo(QStringLiteral("11144477735"));
        // Nobody has this CPF, so the save has to create the owner as well as the vehicle.
        QCOMPARE(w->qProp->state(), data::DataSetState::Insert);
        w->pg->setCurrentWidget(w->tbVeiculo);
        // The vehicle type comes first because the body types offered depend on it. TRUCK is read
        // back from the table as type 2.
        escolhe(w->cbTipoVeic, QStringLiteral("TRUCK"));
        // The first entry is the blank one, so it is chosen by index, with activated emitted by
        // hand as escolhe does. The dataset then holds -1, and the save has to turn that into
        // NULL.
        w->cbCarroceria->setCurrentIndex(0);
        emit w->cbCarroceria->activated(0);
        QCOMPARE(w->QueryPri->fieldByName("cdTipoCar").value().toInt(), -1);
        caixas_->answer(MsgButton::Yes, kInclusao);
        w->pbSalva->click();
        assenta();
        confereCaixas();
        // The columns are read by position below: 0 is the key, 1 the person type, 2 the name, 3
        // the street, 4 the area code, 5 the RNTRC and 6 the operator.
        const QList<QVariantList> dono = linhas(
            QStringLiteral("SELECT CdPFJ, flTipoPessoa, dsNome, dsRua, nrddd1, NRRNTRC, CdOp "
                           "FROM CADASTROPFJ WHERE nrCGCCPF = '11144477735'"));
        QCOMPARE(dono.size(), 1);
        const int cdDono = dono[0][0].toInt();
        QVERIFY(cdDono >= 40001);
        QCOMPARE(dono[0][1].toString(), QStringLiteral("F"));
        // Typed as Dono Novo and stored in capitals, like the street and the mother's name below.
        QCOMPARE(dono[0][2].toString(), QStringLiteral("DONO NOVO"));
        QCOMPARE(dono[0][3].toString(), QStringLiteral("RUA D'AJUDA"));
        // The test typed no area code; 19 came with the choice of CAMPINAS/SP.
        QCOMPARE(dono[0][4].toString(), QStringLiteral("19"));
        QCOMPARE(dono[0][5].toString(), QStringLiteral("12345678"));
        QCOMPARE(dono[0][6].toInt(), 1);
        // Looked up by the key of the owner just stored, so finding the mother's name also proves
        // that the PF row carries the same key.
        QCOMPARE(valor(QStringLiteral("SELECT dsMae FROM PF WHERE CdPFJ = :c"), {{"c", cdDono}})
                     .toString(),
                 QStringLiteral("MAE DO DONO"));
        const QList<QVariantList> veiculo =
            linhas(QStringLiteral("SELECT cdVeic, cdPropVeic, cdPaisOrigem, cdTipoCar, cdTpVeic "
                                  "FROM VEICULO WHERE nrPlaca = 'NEW1A23'"));
        QCOMPARE(veiculo.size(), 1);
        QCOMPARE(veiculo[0][1].toInt(), cdDono);
        QCOMPARE(veiculo[0][2].toInt(), 1);
        QVERIFY(veiculo[0][3].isNull());
        QCOMPARE(veiculo[0][4].toInt(), 2);
        // The audit has one row in all, "I", although the save wrote an owner, a PF row and a
        // vehicle. The status log stays empty: a new PF row does not write to it, while the change
        // in donoPorDocumento does.
        QCOMPARE(linhas(QStringLiteral("SELECT flOperacao FROM LOG_TARV")),
                 (QList<QVariantList>{{QStringLiteral("I")}}));
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM log_korvid")), 0);
        // The window takes over the key given during the save, so a further save would change this
        // vehicle.
        QCOMPARE(w->codigoVeiculo(), veiculo[0][0].toInt());
        QVERIFY(!w->Modificado);
    }

    // A firm's document: "J", no PF row, the profile group closed.
    void donoFirmaSemPF() {
        TfrmCadVeic* w = novoVeiculo(QStringLiteral("60010020000175"));
        QVERIFY(!w->gbPerfil->isEnabled());
        // Fourteen digits get the firm's mask when the field is left.
        QCOMPARE(w->dfCGCCPF->text(), QStringLiteral("60.010.020/0001-75"));
        salva(w, kInclusao);
        confereCaixas();
        // The key is read back first because the two checks after it need it: the person type, and
        // the absence of a PF row with that key.
        const QVariant codigo = valor(
            QStringLiteral("SELECT CdPFJ FROM CADASTROPFJ WHERE nrCGCCPF = '60010020000175'"));
        QCOMPARE(valor(QStringLiteral("SELECT flTipoPessoa FROM CADASTROPFJ WHERE CdPFJ = :c"),
                       {{"c", codigo}})
                     .toString(),
                 QStringLiteral("J"));
        QCOMPARE(
            contagem(QStringLiteral("SELECT COUNT(*) FROM PF WHERE CdPFJ = :c"), {{"c", codigo}}),
            0);
    }

    // A person found by the document becomes the owner with its data; a change to its PF row
    // writes the status-log row. A customer's data are read-only.
    void donoPorDocumento() {
        // The stored row's operator differs from the one saving (1); the owner page carries the
        // PF columns it does not show unchanged, the operator among them.
        executa(
            QStringLiteral("UPDATE PF SET CdOp = 7, flSitPF = 2, dtUltPesq = '2023-04-05 "
                           "06:07:08.000' WHERE CdPFJ = 1"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("BRA2E19"));  // owner: person 3
        w->pg->setCurrentWidget(w->tbProprietario);
        // Entering the field shows the bare digits, so the new document replaces them without the
        // mask's separators. Leaving it looks the person up and puts the mask back, which is what
        // the check of 123.456.789-09 sees.
        entra(w->dfCGCCPF);
        troca(w->dfCGCCPF, QStringLiteral("12345678909"));  // person 1
        QVERIFY(sai(w->dfCGCCPF));
        QCOMPARE(w->codigoProprietario(), 1);
        QCOMPARE(w->dfNomeProp->text(), QStringLiteral("JOÃO CARLOS PEREIRA"));
        QCOMPARE(w->dfMae->text(), QStringLiteral("ANA MARIA PEREIRA"));
        QCOMPARE(w->dfCGCCPF->text(), QStringLiteral("123.456.789-09"));
        QVERIFY(!w->dfNomeProp->isReadOnly());
        // Choosing another owner is by itself a change of the vehicle, so Save is open before the
        // mother's name is touched.
        QVERIFY(w->pbSalva->isEnabled());
        troca(w->dfMae, QStringLiteral("Ana Maria Pereira Lima"));
        salva(w);
        confereCaixas();
        // One save stores both halves: the vehicle's link to person 1 and the new mother's name in
        // that person's PF row.
        QCOMPARE(valor(QStringLiteral("SELECT cdPropVeic FROM VEICULO WHERE cdVeic = 2")).toInt(),
                 1);
        QCOMPARE(valor(QStringLiteral("SELECT dsMae FROM PF WHERE CdPFJ = 1")).toString(),
                 QStringLiteral("ANA MARIA PEREIRA LIMA"));
        // The status-log row whole: situation, research date and operator kept.
        KDV_COMPARE_ROWS(test::rows::LogKorvid, test::readRows(test::rows::LogKorvid),
                         QStringList{QStringLiteral("1|2|2|~|~|~|2023-04-05 06:07:08.000|"
                                                    "2023-04-05 06:07:08.000|agora|7|7")});

        // Person 10 is a customer: its data are the customer register's.
        entra(w->dfCGCCPF);
        troca(w->dfCGCCPF, QStringLiteral("13579246828"));
        QVERIFY(sai(w->dfCGCCPF));
        QCOMPARE(w->codigoProprietario(), 10);
        QVERIFY(w->dfNomeProp->isReadOnly());
        QVERIFY(w->dfRua->isReadOnly());
        QVERIFY(!w->cbCidadeProp->isEnabled());
        QVERIFY(w->dfMae->isReadOnly());
        // A document nobody has: a new owner holding it, open to typing.
        entra(w->dfCGCCPF);
        troca(w->dfCGCCPF, QStringLiteral("98765432100"));
        QVERIFY(sai(w->dfCGCCPF));
        // Code 0 together with Insert means an owner not stored yet. The fields closed for the
        // customer just before are open again, and the name shows nothing of person 10.
        QCOMPARE(w->codigoProprietario(), 0);
        QCOMPARE(w->qProp->state(), data::DataSetState::Insert);
        QCOMPARE(w->qProp->fieldByName("nrCGCCPF").asString(), QStringLiteral("98765432100"));
        QVERIFY(!w->dfNomeProp->isReadOnly());
        QVERIFY(w->dfNomeProp->text().isEmpty());
    }

    // A vehicle without an owner, read after one whose owner is a customer, opens the owner's
    // data and its PF data to typing again; reading the customer's vehicle again closes them.
    void semDonoDepoisDeCliente() {
        // Done before the window opens. BRA2E19 normally belongs to person 3, and the demo row is
        // changed here to have no owner.
        executa(QStringLiteral("UPDATE VEICULO SET cdPropVeic = NULL WHERE cdVeic = 2"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("TUV3W45"));  // owner: person 10, a customer
        QCOMPARE(w->codigoProprietario(), 10);
        // Twice round, so opening the fields is tested after the first reading and again after
        // they were closed by a return to the customer. Save stays off each time: opening and
        // closing the fields is no change of the record.
        for (int vez = 0; vez < 2; ++vez) {
            troca(w->dfPlaca, QStringLiteral("BRA2E19"));
            QVERIFY(sai(w->dfPlaca));
            QCOMPARE(w->codigoVeiculo(), 2);
            QCOMPARE(w->codigoProprietario(), 0);
            QVERIFY(!w->dfNomeProp->isReadOnly());
            QVERIFY(!w->dfRua->isReadOnly());
            QVERIFY(w->cbCidadeProp->isEnabled());
            QVERIFY(!w->dfMae->isReadOnly());
            QVERIFY(!w->dfPai->isReadOnly());
            QVERIFY(!w->pbSalva->isEnabled());
            troca(w->dfPlaca, QStringLiteral("TUV3W45"));
            QVERIFY(sai(w->dfPlaca));
            QCOMPARE(w->codigoProprietario(), 10);
            QVERIFY(w->dfNomeProp->isReadOnly());
            QVERIFY(w->dfRua->isReadOnly());
            QVERIFY(!w->cbCidadeProp->isEnabled());
            QVERIFY(w->dfMae->isReadOnly());
            QVERIFY(w->dfPai->isReadOnly());
        }
    }

    // The operator clicks from page to page with the focus in the vehicle's plate: the focus
    // follows into each page's first control. Entering the owner's document shows its digits
    // without the mask and leaves the record as it was; leaving the tracking company on the way
    // puts the record in edit.
    void paginasComOFoco_data() {
        QTest::addColumn<QStringList>("paginas");
        // Tells whether the route leaves the vehicle in edit. It does so just for the route
        // through the tracker page, where the focus passes through the company list.
        QTest::addColumn<bool>("editando");
        QTest::newRow("Proprietário") << QStringList{"Proprietário"} << false;
        QTest::newRow("Rastreador, Proprietário")
            << QStringList{"Rastreador", "Proprietário"} << true;
        QTest::newRow("Proprietário, Veículo, Proprietário")
            << QStringList{"Proprietário", "Veículo", "Proprietário"} << false;
    }
    void paginasComOFoco() {
        QFETCH(QStringList, paginas);
        QFETCH(bool, editando);
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        // This test needs the real keyboard focus, which Qt gives only in an active window, so the
        // window is activated and waited for. The other tests get by with events sent straight to
        // the fields.
        QApplication::setActiveWindow(area_.get());
        QVERIFY(QTest::qWaitForWindowActive(area_.get()));
        w->dfPlaca->setFocus(Qt::MouseFocusReason);
        QVERIFY(w->dfPlaca->hasFocus());
        QTabBar* abas = w->pg->tabBar();
        for (const QString& pagina : paginas) {
            // The tab texts carry '&' for their shortcut keys, and it is removed before the
            // comparison. If no tab matches, i ends at count() and the next check names the
            // missing page.
            int i = 0;
            while (i < abas->count() && abas->tabText(i).remove(QLatin1Char('&')) != pagina)
                ++i;
            QVERIFY2(i < abas->count(), qPrintable(pagina));
            // A mouse click in the middle of the tab, not setCurrentWidget, because the focus has
            // to move the way it does for an operator.
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
            assenta();
        }
        QVERIFY(w->dfCGCCPF->hasFocus());
        // What the edit itself shows, as painted.
        const QLineEdit* documento = w->dfCGCCPF;
        QCOMPARE(documento->echoMode(), QLineEdit::Normal);
        QCOMPARE(documento->displayText(), QStringLiteral("34567891228"));
        QCOMPARE(w->QueryPri->state(),
                 editando ? data::DataSetState::Edit : data::DataSetState::Browse);
        // Having entered the document puts neither dataset in edit by itself; the owner's row
        // stays in Browse even on the route that puts the vehicle's in Edit.
        QCOMPARE(w->qProp->state(), data::DataSetState::Browse);
        QCOMPARE(w->pbSalva->isEnabled(), editando);
        QCOMPARE(w->pbNovo->isEnabled(), !editando);
    }

    // The owner's phone pair, the transport licence and the alienator stop the save.
    void checagensDoDono_data() {
        // The case is a list of steps for prepara joined with '+'. The boxes are in the order they
        // must appear: "?S" and "?N" before the text mean a question answered Yes or No, anything
        // else is a notice answered with Ok.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("caixas");  // texts answered in order ("?": Yes/No)
        QTest::addColumn<bool>("grava");
        const QString avisos = QStringLiteral("Avisos");
        QTest::newRow("DDD sem telefone")
            << "ddd" << QStringList{"Como o campo DDD 1 está preenchido, o número do Telefone 1 do "
                                    "proprietário também deve ser informado."}
            << false;
        QTest::newRow("telefone sem DDD")
            << "fone" << QStringList{"Como o campo Telefone 1 está preenchido, o DDD 1 também deve "
                                     "ser informado."}
            << false;
        QTest::newRow("RNTRC curto") << "rntrc curto"
                                     << QStringList{"Valor informado para o campo ANTT/RNTRC não "
                                                    "é válido! Informe ao menos 8 dígitos."}
                                     << false;
        QTest::newRow("RNTRC sem validade")
            << "sem validade"
            << QStringList{"A data de Validade é obrigatória quando o campo ANTT/RNTRC está "
                           "preenchido."}
            << false;
        // No to the question stops the save without another message, so one box is all that is
        // queued.
        QTest::newRow("sem RNTRC, Não")
            << "sem rntrc não" << QStringList{"?N" + kSemRNTRC} << false;
        // Same change as the row before but answered Yes: the save goes on and then finds the
        // validity date that stayed behind without its number.
        QTest::newRow("validade sem RNTRC")
            << "validade sem rntrc"
            << QStringList{"?S" + kSemRNTRC,
                           "Informe a Validade apenas se o campo ANTT/RNTRC "
                           "estiver preenchido."}
            << false;
        QTest::newRow("alienador sem nome")
            << "alienador sem nome" << QStringList{"Deve ser informado os dois dados do alienador"}
            << false;
        // Two checks failing at once: the earlier one's message only.
        QTest::newRow("chassi vazio e DDD sem telefone")
            << "sem chassi+ddd"
            << QStringList{QStringLiteral("Nº do Chassis é de preenchimento obrigatório!!!")}
            << false;
        // The length of the number is checked before its date, so a seven-digit number without a
        // date gets the message about the digits.
        QTest::newRow("RNTRC curto e sem validade")
            << "rntrc curto+sem validade"
            << QStringList{"Valor informado para o campo ANTT/RNTRC não é válido! Informe ao "
                           "menos 8 dígitos."}
            << false;
        // Fixes the order between groups: the licence is checked before the alienator.
        QTest::newRow("RNTRC curto e alienador sem nome")
            << "rntrc curto+alienador sem nome"
            << QStringList{"Valor informado para o campo ANTT/RNTRC não é válido! Informe ao "
                           "menos 8 dígitos."}
            << false;
        QTest::newRow("alienador novo digitado")
            << "alienador novo" << QStringList{"?S" + kAlteracao} << true;
        // A document found in the register fills the name; the save copies both.
        QTest::newRow("alienador achado")
            << "alienador achado" << QStringList{"?S" + kAlteracao} << true;
        // The name typed and saved without leaving its edit: the save copies it.
        QTest::newRow("alienador salvo no nome")
            << "alienador no nome" << QStringList{"?S" + kAlteracao} << true;
    }
    void checagensDoDono() {
        QFETCH(QString, caso);
        QFETCH(QStringList, caixas);
        QFETCH(bool, grava);
        // The owner is a firm, so the parents and the birth data are not required and cannot stop
        // the save before the checks tested here.
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("QRS9012"));  // owner: firm 50
        w->pg->setCurrentWidget(w->tbProprietario);
        // All the steps are applied before the click, so in a combined case both faults are there
        // at once and the save alone decides which one is reported.
        for (const QString& passo : caso.split(QLatin1Char('+')))
            QVERIFY(prepara(w, passo));
        // The second character gives the answer and mid(2) the text: "?SConfirma ALTERAÇÃO?"
        // queues Yes for "Confirma ALTERAÇÃO?".
        for (const QString& c : caixas) {
            if (c.startsWith(QLatin1Char('?')))
                caixas_->answer(c.at(1) == QLatin1Char('S') ? MsgButton::Yes : MsgButton::No,
                                c.mid(2));
            else
                caixas_->answer(MsgButton::Ok, c);
        }
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), grava ? 1 : 0);
        if (caso.startsWith(QLatin1String("rntrc")) || caso == QLatin1String("sem validade"))
            QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Avisos"));
        // The kind of box each refusal shows; the licence question preselects No.
        const QMap<QString, MsgIcon> icones{
            {QStringLiteral("ddd"), MsgIcon::Information},
            {QStringLiteral("fone"), MsgIcon::Information},
            {QStringLiteral("rntrc curto"), MsgIcon::Warning},
            {QStringLiteral("sem validade"), MsgIcon::Warning},
            {QStringLiteral("alienador sem nome"), MsgIcon::Warning}};
        // Just the single cases are in the map. The combined ones show the same boxes and are
        // passed over here.
        if (icones.contains(caso))
            QCOMPARE(caixas_->shown().last().icon, icones.value(caso));
        // The default is taken through effectiveDefault because it is the button Enter would press
        // that matters; here it has to be No.
        if (caso == QLatin1String("sem rntrc não")) {
            const test::ShownBox& pergunta = caixas_->shown().last();
            QCOMPARE(pergunta.caption, QStringLiteral("Confirmação"));
            QCOMPARE(pergunta.buttons, MsgButton::Yes | MsgButton::No);
            QCOMPARE(test::effectiveDefault(pergunta.buttons, pergunta.defaultButton),
                     MsgButton::No);
        }
        // With the name left or not, the same row is expected: the document as typed and the name
        // in capitals. If the save read the name only after the field's exit, "alienador no nome"
        // would store the old one.
        if (caso == QLatin1String("alienador novo") || caso == QLatin1String("alienador no nome"))
            QCOMPARE(linhas(QStringLiteral("SELECT nrCGCCPFAlienado, dsNomeAlienado FROM VEICULO "
                                           "WHERE cdVeic = 7")),
                     (QList<QVariantList>{
                         {QStringLiteral("60010020000175"), QStringLiteral("BANCO NOVO")}}));
        if (caso == QLatin1String("alienador achado"))
            QCOMPARE(linhas(QStringLiteral("SELECT nrCGCCPFAlienado, dsNomeAlienado FROM VEICULO "
                                           "WHERE cdVeic = 7")),
                     (QList<QVariantList>{{QStringLiteral("34567891228"),
                                           QStringLiteral("ANTÔNIO MARCOS OLIVEIRA")}}));
    }

    void soDigitos_data() {
        QTest::addColumn<QString>("campo");
        for (const char* campo :
             {"dfAnoFab", "dfAnoMod", "dfRenavam", "dfCert", "dfOdometro", "dfCapPeso", "dfCapVol",
              "dfCapPallets", "dfTara", "edAlienadoDoc"})
            QTest::newRow(campo) << campo;
    }
    // The vehicle's numeric fields and the alienator's document take digits only.
    void soDigitos() {
        QFETCH(QString, campo);
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // The fields lie on different pages, so the page holding this one is looked up and shown
        // before the keys are sent.
        for (int i = 0; i < w->pg->count(); ++i)
            if (w->pg->widget(i)->isAncestorOf(edit))
                w->pg->setCurrentIndex(i);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Keys that are not digits are dropped one at a time and the digits around them stay: of
        // 1, a, -, 2, space, comma and 3 the field keeps 123.
        tecla(edit, QStringLiteral("1a-2 ,3"));
        QCOMPARE(edit->text(), QStringLiteral("123"));
    }

    void alienadorAoAbrir_data() {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("nome");
        QTest::newRow("com alienador") << "MNO6P78"
                                       << "99000111000165"
                                       << "BANCO FINANCIADOR DE VEÍCULOS S.A.";
        QTest::newRow("sem alienador") << "ABC1D23" << QString() << QString();
    }
    // Opening a vehicle shows its alienator; the name can be edited only beside a document.
    void alienadorAoAbrir() {
        QFETCH(QString, placa);
        QFETCH(QString, documento);
        QFETCH(QString, nome);
        TfrmCadVeic* w = abrePorPlaca(placa);
        w->pg->setCurrentWidget(w->tbProprietario);
        QCOMPARE(w->edAlienadoDoc->text(), documento);
        QCOMPARE(w->edAlienadoNome->text(), nome);
        // Without a document the name is closed, so a name alone cannot be typed. The row without
        // an alienator covers that side.
        QCOMPARE(w->edAlienadoNome->isEnabled(), !documento.isEmpty());
    }

    // The embedded-intelligence flags follow the company.
    void inteligenciaEmbarcada_data() {
        QTest::addColumn<QString>("empresa");  // "" clears it
        QTest::addColumn<int>("flag");         // -1: left as it was
        QTest::addColumn<bool>("caixas");
        // The three rows are the three outcomes: JABUR opens both boxes and keeps their values,
        // another company sets both to 1 and closes them, no company sets both to 0 and closes
        // them.
        QTest::newRow("17803") << "JABUR" << -1 << true;
        QTest::newRow("outra") << "OMNILINK" << 1 << false;
        QTest::newRow("nenhuma") << "" << 0 << false;
    }
    void inteligenciaEmbarcada() {
        QFETCH(QString, empresa);
        QFETCH(int, flag);
        QFETCH(bool, caixas);
        // The two flags start out different, 0 and 1. A company that leaves them alone keeps 0 and
        // 1, while the other cases make them equal, so no outcome can pass for another.
        executa(
            QStringLiteral("UPDATE VEICULO SET flPermiteIE = 0, flPossuiIE = 1, "
                           "cdEmpRastrea = 211 WHERE cdVeic = 6"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("MNO6P78"));
        w->pg->setCurrentWidget(w->tbRastreador);
        QVERIFY(!w->ckPermiteIE->isEnabled());
        // The principal list has no blank entry, so the company is taken away with its clear
        // button.
        if (empresa.isEmpty())
            w->pbLimpaEmpRastr->click();
        else
            escolhe(w->cbEmpRastr, empresa);
        QCOMPARE(w->ckPermiteIE->isEnabled(), caixas);
        QCOMPARE(w->ckPossuiIE->isEnabled(), caixas);
        const int permite = w->QueryPri->fieldByName("flPermiteIE").value().toInt();
        const int possui = w->QueryPri->fieldByName("flPossuiIE").value().toInt();
        // For flag -1 the starting values 0 and 1 are expected back; otherwise both columns must
        // equal the flag.
        QCOMPARE(permite, flag < 0 ? 0 : flag);
        QCOMPARE(possui, flag < 0 ? 1 : flag);
        QCOMPARE(w->dfRastreador->isEnabled(), !empresa.isEmpty());
    }

    // Each tracker number is open exactly while its own company is chosen.
    void rastreadorPorEmpresa() {
        // The vehicle starts with just the principal company, so the first two checks already see
        // one number open and one closed.
        executa(
            QStringLiteral("UPDATE VEICULO SET cdEmpRastrea = 211, cdEmpRastrea2 = NULL, "
                           "cdEnderRastr2 = NULL WHERE cdVeic = 6"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("MNO6P78"));
        w->pg->setCurrentWidget(w->tbRastreador);
        QVERIFY(w->dfRastreador->isEnabled());
        QVERIFY(!w->dfRastreador2->isEnabled());
        escolhe(w->cbEmpRastr2, QStringLiteral("OMNILINK"));
        QVERIFY(w->dfRastreador->isEnabled());
        QVERIFY(w->dfRastreador2->isEnabled());
        // Company 1 is cleared while company 2 is set, the reverse of the start. A number field
        // that followed the wrong company would show here.
        w->pbLimpaEmpRastr->click();
        QVERIFY(!w->dfRastreador->isEnabled());
        QVERIFY(w->dfRastreador2->isEnabled());
        w->pbLimpaEmpRastr2->click();
        QVERIFY(!w->dfRastreador->isEnabled());
        QVERIFY(!w->dfRastreador2->isEnabled());
    }

    void datasEAnos_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("guardadas");  // the stored issue and transfer dates, if any
        const QDate amanha = QDate::currentDate().addDays(2);
        const QString futuro = amanha.toString(QStringLiteral("ddMMyyyy"));
        // Vehicle 1: issued a year ago, no transfer; made 2019, model 2020.
        QTest::newRow("emissão futura")
            << "dfDtEmis" << futuro
            << "A Data de Emissão do Licenciamento não pode ser posterior à data atual. Por "
               "favor, corrija!"
            << QString();
        QTest::newRow("transferência futura")
            << "dfDtTransf" << futuro
            << "A Data de Transferência não pode ser posterior à data atual. Por favor, corrija!"
            << QString();
        QTest::newRow("transferência antes da emissão")
            << "dfDtTransf"
            << "01012000"
            << "A Data de Transferência do Licenciamento não pode ser anterior à sua data de "
               "Emissão. Por favor, corrija!"
            << QString();
        QTest::newRow("ano modelo antes da fabricação")
            << "dfAnoMod"
            << "2018"
            << "O Ano Modelo não pode ser anterior ao Ano de Fabricação. Por favor, corrija!"
            << QString();
        // 31 February fits the mask but is no date. The exit is refused before the comparison with
        // today or with the other date.
        QTest::newRow("data inválida") << "dfDtEmis"
                                       << "31022020"
                                       << "Data inválida." << QString();
        // Accepted: no box, the exit goes on.
        QTest::newRow("ano modelo igual à fabricação") << "dfAnoMod"
                                                       << "2019"
                                                       << "" << QString();
        // Zero is below the year of manufacture, 2019, and is accepted all the same: it counts as
        // no model year.
        QTest::newRow("ano modelo zero") << "dfAnoMod"
                                         << "0"
                                         << "" << QString();
        // Each date limit at the limit and one day beyond it.
        const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
        const QString diaSeguinte =
            QDate::currentDate().addDays(1).toString(QStringLiteral("ddMMyyyy"));
        // The stored dates as an ISO issue date, optionally followed by "|" and a transfer date.
        // With fixed dates stored, the limits below can be tried to the day.
        const QString emitido = QStringLiteral("2020-02-01");
        const QString transferido = QStringLiteral("2020-02-01|2021-03-10");
        QTest::newRow("emissão hoje") << "dfDtEmis" << hoje << ""
                                      << "";
        QTest::newRow("emissão amanhã")
            << "dfDtEmis" << diaSeguinte
            << "A Data de Emissão do Licenciamento não pode ser posterior à data atual. Por "
               "favor, corrija!"
            << "";
        QTest::newRow("transferência hoje") << "dfDtTransf" << hoje << "" << emitido;
        QTest::newRow("transferência amanhã")
            << "dfDtTransf" << diaSeguinte
            << "A Data de Transferência não pode ser posterior à data atual. Por favor, corrija!"
            << emitido;
        // The transfer may fall on the issue date itself, 1 February 2020. The next row takes 31
        // January, one day less, and is refused.
        QTest::newRow("transferência no dia da emissão") << "dfDtTransf"
                                                         << "01022020"
                                                         << "" << emitido;
        QTest::newRow("transferência na véspera da emissão")
            << "dfDtTransf"
            << "31012020"
            << "A Data de Transferência do Licenciamento não pode ser anterior à sua data de "
               "Emissão. Por favor, corrija!"
            << emitido;
        // The same limit from the other side: with a transfer on 10 March 2021 stored, an issue
        // date of the 10th passes and one of the 11th is refused.
        QTest::newRow("emissão no dia da transferência") << "dfDtEmis"
                                                         << "10032021"
                                                         << "" << transferido;
        QTest::newRow("emissão no dia seguinte à transferência")
            << "dfDtEmis"
            << "11032021"
            << "A Data de Emissão do Licenciamento não pode ser posterior à sua data de "
               "Transferência. Por favor, corrija!"
            << transferido;
    }
    void datasEAnos() {
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(QString, guardadas);
        // The dates are stored before the window opens, so the vehicle is read with them. A single
        // date leaves d with one item, and the transfer date is then stored as NULL.
        if (!guardadas.isEmpty()) {
            const QStringList d = guardadas.split(QLatin1Char('|'));
            executa(
                QStringLiteral("UPDATE VEICULO SET dtEmis = :e, dtTransf = :t WHERE cdVeic = 1"),
                {{"e", QDate::fromString(d.at(0), Qt::ISODate).startOfDay()},
                 {"t", d.size() > 1 ? QVariant(QDate::fromString(d.at(1), Qt::ISODate).startOfDay())
                                    : QVariant()}});
        }
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        auto* edit = w->findChild<QLineEdit*>(campo);
        edit->setFocus();
        troca(edit, texto);
        // An accepted value means that the exit succeeds and no box appears at all. The test ends
        // here, as the checks below are about the refusal.
        if (mensagem.isEmpty()) {
            QVERIFY(sai(edit));
            QVERIFY(caixas_->shown().isEmpty());
            return;
        }
        caixas_->answer(MsgButton::Ok, mensagem);
        // sai returns false because the field keeps the operator in it until the value is
        // corrected.
        QVERIFY(!sai(edit));
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
    }

    // No key for the owner or for the vehicle (-1, or an error on every try): its message,
    // nothing of the save written (the owner's rows before the vehicle's key undone), all still
    // pending; the key generator's five trace rows for support, written on the general
    // connection, stay.
    void chaveNaoGerada_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("erro");
        QTest::addColumn<QString>("mensagem");
        const QString dono =
            QStringLiteral("Erro na criação do código do proprietário. Avise setor de Suporte.");
        const QString veiculo =
            QStringLiteral("Erro na criação do código. Avise setor de Suporte.");
        // The register asks for the owner's key under CDPFJ and the vehicle's under CDVEIC. A key
        // of -1 and a failing call lead to the same message; just the trace rows tell them apart.
        QTest::newRow("dono, -1") << "CDPFJ" << false << dono;
        QTest::newRow("veículo, -1") << "CDVEIC" << false << veiculo;
        QTest::newRow("dono, erro") << "CDPFJ" << true << dono;
        QTest::newRow("veículo, erro") << "CDVEIC" << true << veiculo;
    }
    void chaveNaoGerada() {
        QFETCH(QString, campo);
        QFETCH(bool, erro);
        QFETCH(QString, mensagem);
        // Made before the window and held in a local, so it answers during the save. The other
        // counter keeps giving keys: in the CDVEIC rows the owner gets his and the failure comes
        // later in the same save.
        const auto buscaID = chaveFalhaPara(campo, erro);
        TfrmCadVeic* w = novoVeiculo(QStringLiteral("11144477735"));
        // Two boxes in this order: the question, then the error that ends the save.
        caixas_->answer(MsgButton::Yes, kInclusao);
        caixas_->answer(MsgButton::Ok, mensagem);
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Error);
        // The vehicle's key is asked for after the owner's rows are written, so for CDVEIC this
        // count proves that they were rolled back and not just never reached.
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE nrCGCCPF = "
                                         "'11144477735'")),
                 0);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM VEICULO WHERE nrPlaca = 'NEW1A23'")),
                 0);
        // The owner has no stored key to search by after a failure, so the PF row is looked for by
        // the mother's name that novoVeiculo typed.
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM PF WHERE dsMae = 'MAE DO DONO'")),
                 0);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
        QVERIFY(w->Modificado);
        // The mark of a running save is taken down on the failing path too, so the window can try
        // again.
        QVERIFY(!w->Salvando);
        // every column of the trace rows: no company for this program, no rule nor process
        const auto rastro = linhas(
            QStringLiteral("SELECT cdEmpRastrea, dsRotina, dsRegra, dsAcao, dsProcesso, dsExcecao, "
                           "dtLog FROM LogIntegracao ORDER BY cdLog"));
        // A -1 is an answer and leaves no trace; an error is tried five times and leaves a row for
        // each. The save stops at the first missing key, so the other counter adds none. These
        // rows survive the rollback because they go through another connection.
        QCOMPARE(rastro.size(), erro ? 5 : 0);
        for (const QVariantList& linha : rastro) {
            QCOMPARE(linha.value(0).toInt(), 0);
            QCOMPARE(linha.value(1).toString(), QStringLiteral("vrFuncDBV5.BuscaID - 3"));
            QCOMPARE(linha.value(2).toString(), QString());
            QCOMPARE(linha.value(3).toString(),
                     QStringLiteral("Entrar em contao com o desenvolvimento informando o cdLog."));
            QVERIFY(linha.value(4).isNull());
            // The text ends with the counter's name, so all five rows must be about the counter
            // that failed.
            QCOMPARE(linha.value(5).toString(),
                     QStringLiteral("Erro ocorrido ao efetuar open na query e passar o NovoCod "
                                    "para o Result. Exceção: Timeout expired. Parametros: "
                                    "pstrNomeTab => CONTADOR pstrNomeCampo => ") +
                         campo);
            QVERIFY(linha.value(6).toDateTime().isValid());
        }
    }

    // The pending-changes question's Yes runs the Save button's checks: a vehicle without a
    // chassis is not stored, and the window keeps its changes.
    void perguntaPendenteRodaChecagens() {
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        troca(w->dfChassi, QString());
        // Yes to the pending-changes question starts the save, whose check then shows the second
        // box. The question about ALTERAÇÃO is not queued, as the missing chassis stops the save
        // before it.
        caixas_->answer(MsgButton::Yes, QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"));
        caixas_->answer(MsgButton::Ok, QStringLiteral("Nº do Chassis é de preenchimento "
                                                      "obrigatório!!!"));
        w->pbPesquisa->click();  // the search asks about the pending changes first
        assenta();
        confereCaixas();
        QCOMPARE(w->codigoVeiculo(), 1);
        QVERIFY(w->Modificado);
        // Read from the table and not from the window, where the chassis is still empty.
        QCOMPARE(valor(QStringLiteral("SELECT nrChassi FROM VEICULO WHERE cdVeic = 1")).toString(),
                 QStringLiteral("9BSR4X200A3456789"));
    }

    // Choosing the owner's city or birth city fills only the owner's empty DDDs with the city's
    // area code; a DDD already typed stays.
    void dddsDoDono() {
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));  // owner 3: DDD 1 "41"
        w->pg->setCurrentWidget(w->tbProprietario);
        escolhe(w->cbCidadeProp, QStringLiteral("CAMPINAS/SP"));
        QCOMPARE(w->dfDDD1->text(), QStringLiteral("41"));
        QCOMPARE(w->dfDDD2->text(), QStringLiteral("19"));
        QCOMPARE(w->dfDDDFax->text(), QStringLiteral("19"));
        // DDD 2 is emptied so that the choice of the birth city has something to fill. It gets 19
        // again, from CAMPINAS, the owner's city, although SÃO PAULO was the one just chosen.
        troca(w->dfDDD2, QString());
        escolhe(w->cbNaturalidade, QStringLiteral("SÃO PAULO/SP"));
        QCOMPARE(w->dfDDD1->text(), QStringLiteral("41"));
        QCOMPARE(w->dfDDD2->text(), QStringLiteral("19"));  // the owner's city's code
        QCOMPARE(w->dfDDDFax->text(), QStringLiteral("19"));
    }

    // The search button: the plate dialog titled "Pesquisa Veículo" loads the vehicle found with
    // its research list; an unknown plate leaves the window empty; a cancelled dialog changes
    // nothing.
    void pesquisaPorPlaca() {
        test::ScriptedModalRunner modal;
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        // Prepares the answer for the next dialog: result 1 accepts the plate and 0 cancels. The
        // plate and result are captured by value, as the inner function runs at the later click. A
        // dialog with the wrong title or open choices gets 0, so the checks on the loaded vehicle
        // then fail.
        const auto responde = [&modal](const QString& placa, int resultado) {
            modal.expect([placa, resultado](QDialog& d) {
                // The runner hands over a plain QDialog. The cast is unchecked and holds because
                // the search button opens this dialog class.
                auto& dialogo = static_cast<TFrmPesqCPFPlaca&>(d);
                if (dialogo.windowTitle() != QStringLiteral("Pesquisa Veículo") ||
                    !dialogo.rbPlaca->isChecked() || dialogo.rbCPF->isEnabled() ||
                    dialogo.rbRastreador->isEnabled())
                    return 0;
                dialogo.EdtPlaca->setText(placa);
                return resultado;
            });
        };
        responde(QStringLiteral("QRS9012"), 1);
        w->pbPesquisa->click();
        assenta();
        QCOMPARE(w->codigoVeiculo(), 7);
        QCOMPARE(w->FlModo, QLatin1Char('C'));
        QCOMPARE(w->dfChassi->text(), QStringLiteral("9BSG4X200B1239876"));
        // The research list has to come with the vehicle found: for vehicle 7 it holds the single
        // customer 102.
        QList<int> clientes;
        for (const registers::LinhaPesquisa& l : w->tbPesq->linhas())
            clientes << l.cdCli;
        QCOMPARE(clientes, QList<int>{102});

        // The pending chassis makes the window ask first. No lets the search go on to its dialog,
        // which is then cancelled, and vehicle 7 stays loaded.
        responde(QStringLiteral("QRS9012"), 0);
        troca(w->dfChassi, QStringLiteral("X"));
        caixas_->answer(MsgButton::No, QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"));
        w->pbPesquisa->click();
        confereCaixas();
        QCOMPARE(w->codigoVeiculo(), 7);

        // Unlike the plate field, which starts a new vehicle for an unknown plate, the search
        // leaves nothing loaded: code 0, an empty plate and an empty research list.
        responde(QStringLiteral("ZZZ9Z99"), 1);
        w->pbPesquisa->click();
        assenta();
        QCOMPARE(w->codigoVeiculo(), 0);
        QVERIFY(w->dfPlaca->text().trimmed().isEmpty());
        QVERIFY(w->tbPesq->linhas().isEmpty());
        // One dialog for each of the three clicks, so the cancelled search did open its dialog and
        // the pending question did not replace it.
        QCOMPARE(modal.ran().size(), 3);
    }

    // Both tracking-company lists show the trade names in name order; the principal one leaves
    // out the companies whose trade name is blank or missing, the second one keeps them.
    void empresasSemNomeFantasia() {
        // The third company is registered as ZETA RASTREIO with the trade name ALFA. It must be
        // listed first, as ALFA, which proves that both the text and the order come from the trade
        // name.
        executa(QStringLiteral(
            "INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) VALUES "
            "(9001, 'J', '11222333000272', 'BRANCOS'), (9002, 'J', '11222333000353', 'NENHUM'), "
            "(9003, 'J', '11222333000434', 'ZETA RASTREIO')"));
        // Two kinds of empty trade name are needed, three spaces and NULL, because a condition
        // that drops one of them may let the other through.
        executa(
            QStringLiteral("INSERT INTO PJ (cdpfj, dsnomefantasia) VALUES (9001, '   '), "
                           "(9002, NULL), (9003, 'ALFA')"));
        executa(
            QStringLiteral("INSERT INTO EmpRastreamento (CdEmpRastrea, flTpRastreador) "
                           "VALUES (9001, 0), (9002, 0), (9003, 0)"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        w->pg->setCurrentWidget(w->tbRastreador);
        const QStringList nomeadas{"ALFA", "AUTOSAT", "AUTOTRAC", "JABUR", "OMNILINK"};
        QCOMPARE(itens(w->cbEmpRastr), nomeadas);
        // The second list keeps both: the NULL one shows as an empty text and the other as its
        // three spaces, ahead of the names.
        QCOMPARE(itens(w->cbEmpRastr2), QStringList({"", "   "}) + nomeadas);
    }

    // Two companies the lists show alike, with the same number in both pairs: refused.
    void mesmaEmpresaMostradaMesmoNumero() {
        executa(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (9001, 'J', '11222333000272', 'JABUR FILIAL')"));
        // The second company gets the same trade name, JABUR, under another code, so the lists
        // show two entries that look the same.
        executa(QStringLiteral("INSERT INTO PJ (cdpfj, dsnomefantasia) VALUES (9001, 'JABUR')"));
        executa(QStringLiteral(
            "INSERT INTO EmpRastreamento (CdEmpRastrea, flTpRastreador) VALUES (9001, 0)"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));  // JABUR 123456
        w->pg->setCurrentWidget(w->tbRastreador);
        w->QueryPri->edit();
        // Set by code in the dataset, because searching the list for the text JABUR would stop at
        // the first of the two entries.
        w->QueryPri->fieldByName("cdEmpRastrea2").setValue(9001);
        troca(w->dfRastreador2, QStringLiteral("123456"));
        QCOMPARE(w->cbEmpRastr2->currentText(), QStringLiteral("JABUR"));
        // Comparing codes would find two different companies here. The refusal therefore has to
        // come from the names shown, and it has a text of its own, unlike the message for equal
        // codes in rastreadores_data.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("O número informado para o rastreador principal \nnão "
                                       "pode ser o mesmo para o rastreador 2 quando as duas "
                                       "Empresas de Rastreamento forem iguais."));
        w->pbSalva->click();
        assenta();
        confereCaixas();
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
    }

    // Cancel asks first; Yes drops every pending change and shows the vehicle as stored.
    void cancelarDescarta() {
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        // One change in the vehicle's row and one in the owner's, so the cancel has to drop
        // changes in two datasets.
        troca(w->dfChassi, QStringLiteral("OUTRO"));
        troca(w->dfNomeProp, QStringLiteral("Outro Nome"));
        QVERIFY(w->pbExclui->isEnabled());
        QCOMPARE(w->pbExclui->text(), QStringLiteral("&Cancelar"));
        // No comes first and must leave the typed chassis in place; the second click, answered
        // Yes, then has something to drop.
        caixas_->answer(MsgButton::No, kCancelar);
        w->pbExclui->click();
        QCOMPARE(w->dfChassi->text(), QStringLiteral("OUTRO"));
        caixas_->answer(MsgButton::Yes, kCancelar);
        w->pbExclui->click();
        assenta();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Confirmação"));
        QCOMPARE(w->codigoVeiculo(), 1);
        QCOMPARE(w->dfChassi->text(), QStringLiteral("9BSR4X200A3456789"));
        QCOMPARE(w->dfNomeProp->text(), QStringLiteral("ANTÔNIO MARCOS OLIVEIRA"));
        QVERIFY(!w->Modificado);
        QVERIFY(!w->pbSalva->isEnabled());
    }

    // A save stores what the register keeps of the typed values and the rest of the row as it
    // was read: a blank or all-blank fleet number as NULL, the body type's blank entry as NULL,
    // an emptied alienator as NULL in both columns; the saving operator in CdOp.
    void salvarGuardaOQueFoiDigitado_data() {
        QTest::addColumn<QString>("placa");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("colunas");
        QTest::addColumn<QStringList>("gravados");  // "~": NULL
        // The text after "frota:" is what is typed, here nothing. Nothing typed and three blanks
        // must both end up as NULL, while 77 is stored as it is.
        QTest::newRow("frota apagada") << "ABC1D23"
                                       << "frota:" << QStringList{"nrFrota"} << QStringList{"~"};
        QTest::newRow("frota de brancos")
            << "ABC1D23"
            << "frota:   " << QStringList{"nrFrota"} << QStringList{"~"};
        QTest::newRow("frota digitada")
            << "BRA2E19"
            << "frota:77" << QStringList{"nrFrota"} << QStringList{"77"};
        QTest::newRow("carroceria em branco")
            << "BRA2E19"
            << "carroceria" << QStringList{"cdTipoCar"} << QStringList{"~"};
        QTest::newRow("alienador apagado")
            << "MNO6P78"
            << "alienador" << QStringList{"nrCGCCPFAlienado", "dsNomeAlienado"}
            << QStringList{"~", "~"};
    }
    void salvarGuardaOQueFoiDigitado() {
        QFETCH(QString, placa);
        QFETCH(QString, caso);
        QFETCH(QStringList, colunas);
        QFETCH(QStringList, gravados);
        // The operator in the row is set to one who is not saving, so the CdOp=1 expected at the
        // end can only come from this save.
        executa(QStringLiteral("UPDATE VEICULO SET CdOp = 7 WHERE nrPlaca = :p"), {{"p", placa}});
        const QString onde = QStringLiteral("nrPlaca = :p");
        const db::Params params{{QStringLiteral("p"), placa}};
        // The whole row is read before the window opens. The expected row is this one with just
        // the listed columns replaced, so a column changed by accident makes the comparison fail
        // even if no case mentions it.
        const QStringList lido = test::readRows(test::rows::Veiculo, onde, params);
        QCOMPARE(lido.size(), 1);
        TfrmCadVeic* w = abrePorPlaca(placa);
        if (caso.startsWith(QLatin1String("frota:"))) {
            // mid(6) drops the word "frota:" and leaves the text to type, blanks included.
            troca(w->dfFrota, caso.mid(6));
        } else if (caso == QLatin1String("carroceria")) {
            w->cbCarroceria->setCurrentIndex(0);
            emit w->cbCarroceria->activated(0);
            QCOMPARE(w->QueryPri->fieldByName("cdTipoCar").value().toInt(), -1);
        } else {
            w->pg->setCurrentWidget(w->tbProprietario);
            // Both halves of the alienator are emptied and left, document first. One half left
            // filled would stop the save, as checagensDoDono shows.
            troca(w->edAlienadoDoc, QString());
            QVERIFY(sai(w->edAlienadoDoc));
            troca(w->edAlienadoNome, QString());
            QVERIFY(sai(w->edAlienadoNome));
        }
        salva(w);
        confereCaixas();
        // The operator changes in each case, so it is always in the list; the case adds its own
        // columns in the form name=value, for example nrFrota=~ for a fleet number that became
        // NULL.
        QStringList novas{QStringLiteral("CdOp=1")};
        for (int i = 0; i < colunas.size(); ++i)
            novas << colunas[i] + QLatin1Char('=') + gravados[i];
        KDV_COMPARE_ROWS(test::rows::Veiculo, test::readRows(test::rows::Veiculo, onde, params),
                         QStringList{comColunas(test::rows::Veiculo, lido.first(), novas)});
    }

    // Another workstation holds the database's write lock past the lock time-out: the operator
    // is told in the database's information box, neither the vehicle, its owner nor an audit
    // row is written, what was typed stays, and the same save goes through once the lock is
    // gone.
    void travaDeOutraEstacao() {
        const QString veiculo = QStringLiteral("SELECT nrFrota FROM VEICULO WHERE cdVeic = 7");
        const QString dono = QStringLiteral(
            "SELECT dsBairro FROM CADASTROPFJ WHERE CdPFJ = "
            "(SELECT cdPropVeic FROM VEICULO WHERE cdVeic = 7)");
        // The values before the save are read from the tables, so the test does not depend on what
        // the demo holds for this vehicle and its owner.
        const QVariant frota = valor(veiculo);
        const QVariant bairro = valor(dono);
        const int auditoria = contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("QRS9012"));
        // The vehicle's row and the owner's are both changed. With a single change the test could
        // not show that the failed save left both tables as they were.
        troca(w->dfFrota, QStringLiteral("77"));
        w->pg->setCurrentWidget(w->tbProprietario);
        troca(w->dfBairro, QStringLiteral("BAIRRO NOVO"));
        salvaSobTrava(w->pbSalva, kAlteracao);
        QCOMPARE(valor(veiculo), frota);
        QCOMPARE(valor(dono), bairro);
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), auditoria);
        QCOMPARE(w->dfFrota->text(), QStringLiteral("77"));
        QCOMPARE(w->dfBairro->text(), QStringLiteral("BAIRRO NOVO"));
        QVERIFY(w->Modificado);
        QVERIFY(w->pbSalva->isEnabled());

        // The fields are not typed again: the second save has to work from what the failed one
        // left in the window.
        salva(w);
        confereCaixas();
        QCOMPARE(valor(veiculo), QVariant(QStringLiteral("77")));
        QCOMPARE(valor(dono), QVariant(QStringLiteral("BAIRRO NOVO")));
        QVERIFY(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")) > auditoria);
        QVERIFY(!w->Modificado);
    }

    // Browsing vehicles whose Renavam holds dots writes nothing and asks nothing; the save
    // stores it clean.
    void renavamComPontos() {
        executa(QStringLiteral("UPDATE VEICULO SET nrRenavam = '011.2233.445-5' WHERE cdVeic = 1"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        // Reading a number with dots and a dash must not mark the vehicle as changed, or leaving
        // it for the next plate would ask about changes the operator never made.
        QVERIFY(!w->Modificado);
        troca(w->dfPlaca, QStringLiteral("QRS9012"));
        QVERIFY(sai(w->dfPlaca));
        QCOMPARE(w->codigoVeiculo(), 7);
        confereCaixas();
        QCOMPARE(contagem(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")), 0);
        troca(w->dfPlaca, QStringLiteral("ABC1D23"));
        QVERIFY(sai(w->dfPlaca));
        // The save needs a pending change, and the fleet number gives one. The Renavam is not
        // touched, yet the save has to store 011.2233.445-5 as 01122334455.
        troca(w->dfFrota, QStringLiteral("77"));
        salva(w);
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT nrRenavam FROM VEICULO WHERE cdVeic = 1")).toString(),
                 QStringLiteral("01122334455"));
    }

    // Each clear button empties its own company and tracker number and leaves the other pair.
    void botoesLimpaEmpresa_data() {
        QTest::addColumn<int>("qual");
        QTest::newRow("empresa 1") << 1;
        QTest::newRow("empresa 2") << 2;
    }
    void botoesLimpaEmpresa() {
        QFETCH(int, qual);
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("JKL2345"));
        // The order carries meaning: positions 0 and 1 are the first pair, 2 and 3 the second. The
        // check below works out the pair from the position.
        const QStringList campos{"cdEmpRastrea", "cdEnderRastr", "cdEmpRastrea2", "cdEnderRastr2"};
        QVariantList antes;
        for (const QString& c : campos) {
            // All four fields have to hold something at the start; an empty one could not show
            // that the button cleared it.
            antes << w->QueryPri->fieldByName(c).value();
            QVERIFY2(!antes.last().isNull(), qPrintable(c));
        }
        w->pg->setCurrentWidget(w->tbRastreador);
        (qual == 1 ? w->pbLimpaEmpRastr : w->pbLimpaEmpRastr2)->click();
        QCOMPARE(w->QueryPri->state(), data::DataSetState::Edit);
        for (int i = 0; i < campos.size(); ++i) {
            const QVariant agora = w->QueryPri->fieldByName(campos[i]).value();
            // i / 2 + 1 turns the position into the pair: 0 and 1 give pair 1, 2 and 3 give pair
            // 2. The cleared pair must be NULL and the other must keep its values.
            if (i / 2 + 1 == qual)
                QVERIFY2(agora.isNull(), qPrintable(campos[i]));
            else
                QVERIFY2(agora == antes[i], qPrintable(campos[i]));
        }
    }

    // The address and contact fields take at most their column's width: one character more is
    // not typed.
    void largurasDoEndereco_data() { largurasDoEnderecoData(); }
    void largurasDoEndereco() {
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        // A new owner is used because his address fields are open to typing; those of an owner who
        // is a customer would be read-only.
        TfrmCadVeic* w = novoVeiculo(QStringLiteral("11144477735"));
        w->pg->setCurrentWidget(w->tbProprietario);
        auto* edit = w->tbProprietario->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // One character more than the width is typed and exactly the width must remain, so a limit
        // set too low and one set too high both fail.
        troca(edit, QString(largura + 1, letra));
        QCOMPARE(edit->text(), QString(largura, letra));
    }

    // The vehicle's own fields and the alienator's take at most their widths: one character more
    // is not typed.
    void largurasDoVeiculo_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QChar>("letra");
        // Each row carries a character that its field accepts unchanged. A field that takes digits
        // only needs a digit here, or nothing at all would be typed.
        QTest::newRow("Nº da Frota") << "dfFrota" << 7 << QChar(u'7');
        QTest::newRow("Nº Chassis") << "dfChassi" << 50 << QChar(u'C');
        QTest::newRow("Ano Fab.") << "dfAnoFab" << 4 << QChar(u'2');
        QTest::newRow("Ano Mod") << "dfAnoMod" << 4 << QChar(u'2');
        QTest::newRow("Nº do Renavam") << "dfRenavam" << 20 << QChar(u'1');
        QTest::newRow("Nº Certificado") << "dfCert" << 20 << QChar(u'1');
        QTest::newRow("Odômetro") << "dfOdometro" << 7 << QChar(u'1');
        QTest::newRow("Peso") << "dfCapPeso" << 14 << QChar(u'1');
        QTest::newRow("Volume") << "dfCapVol" << 8 << QChar(u'1');
        QTest::newRow("Pallet's") << "dfCapPallets" << 35 << QChar(u'1');
        QTest::newRow("Tara") << "dfTara" << 35 << QChar(u'1');
        QTest::newRow("alienador, documento") << "edAlienadoDoc" << 14 << QChar(u'1');
        QTest::newRow("alienador, nome") << "edAlienadoNome" << 50 << QChar(u'A');
    }
    void largurasDoVeiculo() {
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        // The vehicle gets an alienator first, because the alienator's name is closed while there
        // is no document beside it.
        executa(
            QStringLiteral("UPDATE VEICULO SET nrCGCCPFAlienado = '11144477735', "
                           "dsNomeAlienado = 'ALIENADOR' WHERE cdVeic = 1"));
        TfrmCadVeic* w = abrePorPlaca(QStringLiteral("ABC1D23"));
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // Fields not visible on the page shown at the start are the alienator's, which lie on the
        // owner's page.
        if (!edit->isVisible())
            w->pg->setCurrentWidget(w->tbProprietario);
        QVERIFY(edit->isEnabled());
        troca(edit, QString(largura + 1, letra));
        QCOMPARE(edit->text(), QString(largura, letra));
    }

    // The owner's own fields, those of a person owner's profile and the tracker page's take at
    // most their widths: the width typed stays whole, one character more is not typed.
    void largurasDoDonoEDoRastreador_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QChar>("letra");
        QTest::newRow("Nome/Razão Social") << "dfNomeProp" << 50 << QChar(u'N');
        QTest::newRow("Email") << "dfEmail" << 50 << QChar(u'E');
        QTest::newRow("ANTT/RNTRC") << "dfRNTRC" << 20 << QChar(u'8');
        QTest::newRow("Nome da Mãe") << "dfMae" << 50 << QChar(u'M');
        QTest::newRow("Nome do Pai") << "dfPai" << 50 << QChar(u'P');
        QTest::newRow("RG") << "dfRG" << 12 << QChar(u'4');
        QTest::newRow("Rastreador principal") << "dfRastreador" << 50 << QChar(u'R');
        QTest::newRow("Rastreador 2") << "dfRastreador2" << 50 << QChar(u'S');
        QTest::newRow("Versão firmware") << "dfVersaoFirmware" << 10 << QChar(u'V');
    }
    void largurasDoDonoEDoRastreador() {
        QFETCH(QString, campo);
        QFETCH(int, largura);
        QFETCH(QChar, letra);
        // The owner is a new person, so his name, contact and profile fields are open to typing,
        // the parents and the RG among them.
        TfrmCadVeic* w = novoVeiculo(QStringLiteral("11144477735"));
        w->pg->setCurrentWidget(w->tbRastreador);
        // Both tracker numbers stay closed until their company is chosen. The last entry is taken
        // because the second list may begin with a blank one, which would leave its number closed.
        for (auto* empresa : {w->cbEmpRastr, w->cbEmpRastr2})
            escolhe(empresa, empresa->itemText(empresa->count() - 1));
        auto* edit = w->findChild<QLineEdit*>(campo);
        QVERIFY(edit);
        // The tracker page is shown first and its fields are tested there; a field that is not
        // visible on it is one of the owner's, so the page is turned.
        if (!edit->isVisible())
            w->pg->setCurrentWidget(w->tbProprietario);
        QVERIFY(edit->isVisible());
        QVERIFY(edit->isEnabled());
        confereLargura(edit, largura, letra);
    }
};

// Builds the QApplication that the widgets need and runs the private slots. The class is declared
// in this source file, so the moc output has to be included after it for its meta-object to be
// linked.
QTEST_MAIN(TestCadVeic)
#include "tst_cadveic.moc"
