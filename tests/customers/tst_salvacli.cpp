// The customer's save driven as the operator drives it: "Salvar", "Excluir" and the situation's
// pop-up menu, with scripted boxes, offscreen on the embedded engine. Checks, the rows written
// (person, side row, customer, roles, monitorings and their notes, insurer, driving profile),
// all or nothing (also under another workstation's write lock), delete and reactivation.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "customers/EditHoraMinuto.h"
#include "customers/RegistraJanelas.h"
#include "customers/TiposRastreamento.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBRadioGroup.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/RadioGroup.h"
#include "platform/data/DataSet.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/customers/CaixasCliente.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedProcedure.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;

namespace {

// A macro and not a function, so that a failure is reported at the line of the test and its return
// leaves the test itself. The do/while makes it a single statement. Unexpected boxes are compared
// first, since their texts tell more about a failure than a count of answers left over.
#define CONFERE_CAIXAS()                                \
    do {                                                \
        QCOMPARE(caixas_->unexpected(), QStringList()); \
        QCOMPARE(caixas_->pending(), 0);                \
    } while (false)

// The second pass takes what handlers of the first one put in the queue, such as a refresh that
// follows a change. Callers read controls and datasets right afterwards.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// The question for a stored customer. A new one is asked "Confirma INCLUSÃO?", so a save taken for
// the wrong kind leaves this answer unused and fails.
const QString kAltera = QStringLiteral("Confirma ALTERAÇÃO?");
// The server's words for a write lock held past the lock time-out; no rule of the database
// error table matches them, so the box shows them as they are.
const QString kTempoDeBloqueio = QStringLiteral("Lock request time out period exceeded.");
// Compared with the text of the box as it is, so its spelling must follow the window's.
const QString kPPM = QStringLiteral("Valor PPM fora do intervalo permitdo!");
// Names icon, caption and buttons besides the text, so a question that differs in one of them does
// not count as this one.
const kdv::test::ExpectedBox kReativar{.text = QStringLiteral("Deseja reativar este cliente?"),
                                       .icon = MsgIcon::Question,
                                       .caption = QStringLiteral("Confirmação"),
                                       .buttons = MsgButton::Yes | MsgButton::No};

// A time of day as the database holds it: a date-time on 30 December 1899, day zero of Delphi's
// date type. hora(8, 0) is 1899-12-30 08:00, and the tests compare just its time part.
QVariant hora(int h, int m) {
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

}  // namespace

// The usual course of a test is: change rows with exec, open the window with abre, type with edita
// or clica, script the boxes, call salvar, and then read the tables with valor or linhas. The
// order matters twice: rows the window must load go in before abre, and answers are queued before
// the click that opens the boxes.
class TestSalvaCli : public QObject {
    Q_OBJECT

    std::unique_ptr<kdv::test::TempInstallation> inst_;
    // The database that the window writes and the tests read directly. init makes a new one for
    // each data row, so keys and row counts are predictable.
    std::unique_ptr<kdv::test::FreshDatabase> db_;
    // Holds the script of answers and the record of boxes shown. It grows over a whole test, so
    // shown().last() is the latest box and a test with several saves either consumes its answers
    // or calls clear.
    std::unique_ptr<kdv::test::ScriptedMessages> caixas_;
    std::unique_ptr<QMdiArea> area_;

    // These three go straight to the test's database and past the window, so they see what was
    // really written and not what the datasets hold in memory.
    void exec(const QString& sql, const kdv::db::Params& p = {}) const { db_->exec(sql, p); }
    QVariant valor(const QString& sql) const { return db_->value(sql); }
    QList<QVariantList> linhas(const QString& sql) const { return db_->rows(sql); }

    // A code above 0 opens the window in mode "C" on that customer; abre(0) sets neither field and
    // is the start for a new one. The fields are set before callInicializa, which loads by them.
    // Returns nullptr when the class is not registered or is not a TfrmCadCliente.
    TfrmCadCliente* abre(int cdCli = 101) {
        kdv::forms::Form* w =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadCliente"), nullptr);
        if (!w)
            return nullptr;
        if (cdCli > 0) {
            kdv::forms::setWindowField(w, "FlModo", QStringLiteral("C"));
            kdv::forms::setWindowField(w, "CdCliConsulta", cdCli);
        }
        kdv::forms::setWindowField(w, "CodModulo", 20);
        kdv::forms::callInicializa(w);
        settle();
        return qobject_cast<TfrmCadCliente*>(w);
    }

    // Values typed into the customer's row, as its controls write them.
    // The flags first, as the operator ticks a box before typing the numbers it opens (a box
    // that changes what it shows runs its rule, which may empty those numbers).
    static void edita(TfrmCadCliente* w, const QVariantMap& campos) {
        // edit() is called only from Browse. A new customer's row is already being inserted, and a
        // second call to edita finds the row in edit; both are left in their state.
        if (w->QueryCli->state() == kdv::data::DataSetState::Browse)
            w->QueryCli->edit();
        // The prefix is looked for after the last underscore, so "BriefFrota_flEnviaAlerta" counts
        // as a flag through "flEnviaAlerta", while "BriefFrota_NumeroVezes" does not. A name
        // without underscore is taken whole.
        const auto marca = [](const QString& coluna) {
            return coluna.section(u'_', -1).startsWith(QLatin1String("fl"), Qt::CaseInsensitive);
        };
        // Two passes over the map, flags and then the rest. The map is sorted by key, with
        // capitals before small letters, so a single pass would write "BriefFrota_NumeroVezes"
        // before "BriefFrota_flEnviaAlerta". Keys that begin with "#" are instructions to the test
        // and not columns, and are skipped.
        for (const bool marcas : {true, false})
            for (auto it = campos.cbegin(); it != campos.cend(); ++it)
                if (!it.key().startsWith(QLatin1Char('#')) && marca(it.key()) == marcas)
                    w->QueryCli->fieldByName(it.key()).setValue(it.value());
        settle();
    }

    // The one row a statement reads, as whole numbers or NULL.
    void confereInteiros(const QString& sql, const QVariantList& esperado) const {
        // Null is compared apart from the number, because toInt() of a NULL is 0: an expected
        // QVariant() does not match a stored 0, nor the reverse. A statement that finds no row or
        // several fails at the first comparison.
        const QList<QVariantList> lido = linhas(sql);
        QCOMPARE(lido.size(), 1);
        QCOMPARE(lido[0].size(), esperado.size());
        for (int i = 0; i < esperado.size(); ++i) {
            QCOMPARE(lido[0][i].isNull(), esperado[i].isNull());
            QCOMPARE(lido[0][i].toInt(), esperado[i].toInt());
        }
    }

    // The button is checked first because a click on a disabled one does nothing, and the failure
    // would then appear only as an unused answer. Boxes open while the click is handled, so their
    // answers must be queued before this call.
    static void salvar(TfrmCadCliente* w) {
        QVERIFY(w->pbSalva->isEnabled());
        QTest::mouseClick(w->pbSalva, Qt::LeftButton);
        settle();
    }

    // "Permitido movimentar até" ticked as the operator ticks it: the distance edit enabled.
    static void marcaMovimento(TfrmCadCliente* w) {
        // Clicks only an unticked box, since a click on a ticked one would turn it off. The edit
        // must be open afterwards: the checks on the distance concern a field the operator can
        // reach.
        auto* ck =
            qobject_cast<QCheckBox*>(w->controle(QStringLiteral("flDistanciaPermiteMovimento")));
        QVERIFY(ck);
        if (!ck->isChecked())
            clica(ck);
        QVERIFY(ck->isChecked());
        QVERIFY(w->controle(QStringLiteral("vlDistanciaPermiteMovimento"))->isEnabled());
    }

    // The pages that hold the control are brought to the front before the click. The point lies 4
    // pixels from the left edge, on a check box's square: a box can be wider than its text, and a
    // click in the empty part to the right does not toggle it.
    static void clica(QWidget* w) {
        kdv::controls::ShowPagesOf(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2));
        settle();
    }

    // A typed text left with Tab: the edit's exit check runs.
    static void digitaESai(QLineEdit* e, const QString& texto) {
        // selectAll makes the typed text replace the old one instead of adding to it. The exit
        // check is run directly, so its result does not depend on the window having the real
        // keyboard focus.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        kdv::controls::ExitCheck::of(e)->run();
        settle();
    }

    // Customer 101 changed in every table its save writes: its phone (person), the end of its
    // monitoring hours (customer row, its monitorings and their notes, rule 9), the insurer
    // (customer row and rule 9), the PPM and the shipper role.
    TfrmCadCliente* alteraEmTudo() {
        // The rows must be in place before abre. Rule 9 carries insurer 141, the one customer 101
        // is loaded with, so the change to 142 has a rule to follow it; its code stays clear of
        // rules 1 to 3 of the fixture.
        propagacaoFixture();
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, cdSeg) VALUES (9, 101, "
                           "141)"));
        auto* w = abre();
        // The phone belongs to the person's dataset, which edita does not touch, so it is put in
        // edit here.
        w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("nrFone1")).setValue(QStringLiteral("55556666"));
        clica(w->ckEmbarcador);
        edita(w, {{QStringLiteral("dtRodarFimCli"), hora(19, 0)},
                  {QStringLiteral("cdSeg"), 142},
                  {QStringLiteral("vlIntervMonitBloq"), 20}});
        return w;
    }

    // After a failed save of alteraEmTudo: every table as it was, the window still modified.
    void confereNadaGravado(TfrmCadCliente* w) const {
        // The expected values are those of init and of the fixture: phone 33334444, PPM 10,
        // insurer 141, end at 18:00. The reads are spread over the tables the save writes, so a
        // part that was committed on its own shows up.
        QCOMPARE(valor(QStringLiteral("SELECT nrFone1 FROM CADASTROPFJ WHERE CdPFJ = 101")),
                 QVariant(QStringLiteral("33334444")));
        confereInteiros(QStringLiteral("SELECT vlIntervMonitBloq, cdSeg FROM CLIENTE WHERE "
                                       "cdcli = 101"),
                        {10, 141});
        QCOMPARE(valor(QStringLiteral("SELECT dtRodarFimCli FROM CLIENTE WHERE cdcli = 101"))
                     .toDateTime()
                     .time(),
                 QTime(18, 0));
        QVERIFY(
            valor(QStringLiteral("SELECT dtRodarFim FROM MONITORACAO WHERE cdMonit = 1")).isNull());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EMBARCADOR")).toInt(), 0);
        QCOMPARE(
            valor(QStringLiteral("SELECT cdSeg FROM GerRiscoCli WHERE cdGerRiscoCli = 9")).toInt(),
            141);
        // init leaves DtAlter empty and a successful save fills it, so NULL means that the side
        // row was not written either.
        QVERIFY(valor(QStringLiteral("SELECT DtAlter FROM PJ WHERE cdpfj = 101")).isNull());
        // The window must still count as modified with its button open, because the callers repeat
        // the same save without typing anything again.
        QVERIFY(w->Modificado);
        QVERIFY(w->pbSalva->isEnabled());
    }

    // After the save of alteraEmTudo went through: every change in its table.
    void confereTudoGravado(TfrmCadCliente* w) const {
        QCOMPARE(valor(QStringLiteral("SELECT nrFone1 FROM CADASTROPFJ WHERE CdPFJ = 101")),
                 QVariant(QStringLiteral("55556666")));
        confereInteiros(QStringLiteral("SELECT vlIntervMonitBloq, cdSeg FROM CLIENTE WHERE "
                                       "cdcli = 101"),
                        {20, 142});
        QCOMPARE(valor(QStringLiteral("SELECT dtRodarFimCli FROM CLIENTE WHERE cdcli = 101"))
                     .toDateTime()
                     .time(),
                 QTime(19, 0));
        // The three notes belong to monitorings 1, 2 and 4 of the fixture. Of the others, 3 has a
        // rule with its own hours, 5 is inactive and 6 is another customer's.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 3);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EMBARCADOR")).toInt(), 1);
        QCOMPARE(
            valor(QStringLiteral("SELECT cdSeg FROM GerRiscoCli WHERE cdGerRiscoCli = 9")).toInt(),
            142);
        QVERIFY(!valor(QStringLiteral("SELECT DtAlter FROM PJ WHERE cdpfj = 101")).isNull());
        QVERIFY(!w->Modificado);
    }

private slots:
    // Runs before each data row. The parameters, rights and window classes are set before a test
    // can open a window, because abre creates it by its registered name and the window then works
    // as this operator.
    void init() {
        inst_ = std::make_unique<kdv::test::TempInstallation>();
        db_ = std::make_unique<kdv::test::FreshDatabase>();
        // Operator 7 is the code the tests expect in the written rows, as in CdOp and cdOpAlter.
        kdv::Parametros().setValue(QStringLiteral("CODUSR"), QStringLiteral("7"));
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPERADOR"));
        QStringList direitos;
        // Gives the operator the rights "200001001" to "200001042": the number is padded with
        // zeros to three digits, so 7 becomes "007".
        for (int i = 1; i <= 42; ++i)
            direitos << QStringLiteral("200001%1").arg(i, 3, 10, QLatin1Char('0'));
        kdv::ListaDireitosAcesso() = direitos;
        kdv::lib::setPausaBuscaID([](int) {});
        kdv::customers::registraJanelas();
        // In place before a window exists, so a box opened while the window loads is recorded as
        // well.
        caixas_ = std::make_unique<kdv::test::CaixasCliente>();
        area_ = std::make_unique<QMdiArea>();
        area_->resize(1400, 900);
        area_->show();
        kdv::forms::MdiHost::attach(area_.get());

        exec(QStringLiteral("INSERT INTO estado (cdUF, dsSiglaUF) VALUES (1, 'SP')"));
        exec(
            QStringLiteral("INSERT INTO CIDADE (cdCid, CDUF, DSNOMECID) VALUES (1, 1, "
                           "'CAMPINAS')"));
        // Brokers and insurers take their codes from the persons, so 140 to 142 need a row here
        // before their own tables get one. novoClienteSemChave counts these rows: five persons,
        // two of them with a PJ row and a customer row. Adding one here changes its numbers.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome, CdCid, "
                           "nrFone1) VALUES "
                           "(101, 'J', '11222333000181', 'BOA MESA', 1, '33334444'), "
                           "(102, 'J', '22333444000190', 'HORIZONTE', 1, NULL), "
                           "(140, 'J', '33444555000102', 'CORRETORA UM', 1, NULL), "
                           "(141, 'J', '44555666000103', 'SEGURADORA UM', 1, NULL), "
                           "(142, 'J', '55666777000104', 'SEGURADORA DOIS', 1, NULL)"));
        exec(QStringLiteral("INSERT INTO PJ (cdpfj, cdcid) VALUES (101, 1), (102, 1)"));
        exec(QStringLiteral("INSERT INTO CORRETORA (cdCorret) VALUES (140)"));
        exec(QStringLiteral("INSERT INTO SEGURADORA (cdSeg) VALUES (141), (142)"));
        // A complete customer: hours 08:00-18:00, insurer 141, "Normal" tracking ticked.
        exec(QStringLiteral(
                 "INSERT INTO CLIENTE (cdcli, flsituacao, vlIntervMonitBloq, flTpOpPadrao, "
                 "flTpOpTransf, cdTpRastreamentoSemAE, dtRodarIniCli, dtRodarFimCli, cdCorret, "
                 "cdSeg, flNPermAEcomAE) VALUES (101, 1, 10, 1, 1, '1', :INI, :FIM, 140, 141, 0), "
                 "(102, 3, 10, 1, 1, '1', NULL, NULL, NULL, NULL, 0)"),
             {{QStringLiteral("INI"), hora(8, 0)}, {QStringLiteral("FIM"), hora(18, 0)}});
        // 101 is a carrier as well as a customer, and 60 is a carrier with no customer behind it.
        exec(QStringLiteral("INSERT INTO Transp (cdTransp) VALUES (101), (60)"));
        // The three links tell the cases apart when 101 stops being a carrier or is deleted: its
        // link to itself goes, while its link to carrier 60 and customer 102's link to carrier 101
        // must stay.
        exec(
            QStringLiteral("INSERT INTO TranspCli (cdcli, cdtransp) VALUES (101, 101), (101, 60), "
                           "(102, 101)"));
    }

    void cleanup() {
        // The order is the reverse of init. The area goes first, and the events still queued run
        // while the boxes and the database they may use exist; the installation goes last.
        area_.reset();
        settle();
        caixas_.reset();
        db_.reset();
        inst_.reset();
    }

    // --- the checks of a save -------------------------------------------------------------

    void checagens_data() {
        // Keys with "#" ask checagens for a preparation no column can express: "#alerta" adds an
        // alert recipient, "#retirar" ticks the removal box, "#movimento" ticks the movement box
        // and "#semTipos" unticks the tracking types. The remaining keys are typed by edita.
        QTest::addColumn<QVariantMap>("campos");
        QTest::addColumn<bool>("confirma");  // the check runs after "Confirma ALTERAÇÃO?"
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("legenda");  // empty: not checked
        QTest::addColumn<QString>("foco");     // column of the control focused; empty: none

        const QString obrig = QStringLiteral("Campo obrigatório não preenchido: ");
        const QString brief = QStringLiteral("\r\rCampo obrigatório não preenchido:\r");
        const QString vezes = QStringLiteral("Número de vezes a ser realizado o Briefing.");
        const QString dias = QStringLiteral("Refazer Briefing após quantos dias (intervalo).");
        // 0 and 32768 are the first values outside the range on either side; their neighbours 1
        // and 32767 are accepted in ppmNosLimites.
        QTest::newRow("PPM 0") << QVariantMap{{"vlIntervMonitBloq", 0}} << false << kPPM
                               << "Atenção!"
                               << "";
        QTest::newRow("PPM 32768")
            << QVariantMap{{"vlIntervMonitBloq", 32768}} << false << kPPM << "Atenção!"
            << "";
        QTest::newRow("PPM em branco")
            << QVariantMap{{"vlIntervMonitBloq", QVariant()}} << false << kPPM << "Atenção!"
            << "";
        // The recipient is a row of the database and changes nothing in the window. The PPM of 11
        // is there to give the operator something to save.
        QTest::newRow("destinatários de alerta sem resposta")
            << QVariantMap{{"#alerta", true}, {"vlIntervMonitBloq", 11}} << false
            << "Informe se deseja enviar alerta para veículo somente sem AE!"
            << "Atenção!"
            << "";
        // -1 is the value the window itself leaves when no default operation applies, as
        // operacaoPadrao shows.
        QTest::newRow("operação padrão -1")
            << QVariantMap{{"flTpOpPadrao", -1}} << false << "Informe a operação padrão."
            << "Informação!"
            << "";
        QTest::newRow("BIS 4 obrigatório")
            << QVariantMap{{"flObrigControleBis4", 1}} << false << obrig + "Controle BIS 4"
            << "Avisos"
            << "dsControleBis4";
        // The last of each list is checked as well.
        QTest::newRow("BIS 10 obrigatório")
            << QVariantMap{{"flObrigControleBis10", 1}} << false << obrig + "Controle BIS 10"
            << "Avisos"
            << "dsControleBis10";
        // From this kind of check on, "confirma" is true: the window asks its question first and
        // refuses afterwards. A wrong flag in a new row fails either by a box nobody scripted or
        // by an answer left over.
        QTest::newRow("viagem 10 obrigatório")
            << QVariantMap{{"flObrigControleViag10", 1}} << true << obrig + "Controle Viagem 10"
            << "Avisos"
            << "dsControleViag10";
        QTest::newRow("controle de carga") << QVariantMap{{"flObrigControleCarga", 1}} << true
                                           << "Campo Obrigatório não preenchido: Controle de Carga"
                                           << "Avisos"
                                           << "dsControleCarga";
        // Three cases in one. Control 1 is required and filled and passes; control 3 holds three
        // blanks, which count as not filled; control 7 is empty. The message must name 3, the
        // lower of the two at fault.
        QTest::newRow("viagem 3 e 7: a menor") << QVariantMap{{"flObrigControleViag7", 1},
                                                              {"flObrigControleViag3", 1},
                                                              {"dsControleViag3", "   "},
                                                              {"flObrigControleViag1", 1},
                                                              {"dsControleViag1", "PEDIDO"}}
                                               << true << obrig + "Controle Viagem 3"
                                               << "Avisos"
                                               << "dsControleViag3";
        // With the alert on, zero times is refused. The focus expected is the count's own control.
        QTest::newRow("briefing frota")
            << QVariantMap{{"BriefFrota_flEnviaAlerta", 1}, {"BriefFrota_NumeroVezes", 0}} << false
            << "Briefing/Frota" + brief + vezes << "Atenção"
            << "BriefFrota_NumeroVezes";
        // Two times pass the first check, so the refusal is about the interval: more than one
        // briefing needs a number of days between them, and 0 is not one.
        QTest::newRow("briefing agregado")
            << QVariantMap{{"BriefAgregado_flEnviaAlerta", 1},
                           {"BriefAgregado_NumeroVezes", 2},
                           {"BriefAgregado_RefazerAposDias", 0}}
            << false << "Briefing/Agregado" + brief + dias << "Atenção"
            << "BriefAgregado_RefazerAposDias";
        // "Each shipment" has to be off here, because with it on the count is not needed and is
        // cleared, as briefingGravado shows.
        QTest::newRow("briefing terceiro")
            << QVariantMap{{"BriefTerceiro_flEnviaAlerta", 1},
                           {"BriefTerceiro_flCadaEmbarque", 0},
                           {"BriefTerceiro_NumeroVezes", 0}}
            << false << "Briefing/Terceiro" + brief + vezes << "Atenção"
            << "";
        // Broker and insurer are both missing and the broker is asked for. The next row leaves the
        // broker 140 in place and so reaches the insurer's message.
        QTest::newRow("apólice sem corretora nem seguradora")
            << QVariantMap{{"dsApolice", "AP-1"}, {"cdCorret", QVariant()}, {"cdSeg", QVariant()}}
            << false << "Corretora é de preenchimento obrigatório!!!"
            << "Aviso"
            << "";
        QTest::newRow("apólice sem seguradora")
            << QVariantMap{{"dsApolice", "AP-1"}, {"cdSeg", QVariant()}} << false
            << "Seguradora é de preenchimento obrigatório!!!"
            << "Aviso"
            << "";
        // The limit of simultaneous trips is checked only with flNPermAEcomAE on; limitesAceitos
        // stores the same 0 with it off.
        QTest::newRow("AEs simultâneas 0")
            << QVariantMap{{"flNPermAEcomAE", 1}, {"vlQtViagSimultaneas", 0}} << false
            << "Valor inválido!\r\nO valor deve ser igual ou maior que 1 (um)."
            << ""
            << "";
        // One above the upper limit of 365; the row with -1 is one below the lower limit. Both
        // need the box ticked, hence "#retirar".
        QTest::newRow("dias no grid 366")
            << QVariantMap{{"#retirar", true}, {"qtDiasManterMonit", 366}} << false
            << "O valor do campo deve ficar entre 0 e 365!"
            << "Atenção!"
            << "qtDiasManterMonit";
        // An empty distance and a distance of 0 have different messages, so both are tried.
        QTest::newRow("distância vazia")
            << QVariantMap{{"#movimento", true}, {"vlDistanciaPermiteMovimento", QVariant()}}
            << false << "Distância para não gerar alerta de movimento indevido deve ser preenchida!"
            << "Atenção!"
            << "vlDistanciaPermiteMovimento";
        QTest::newRow("distância 0")
            << QVariantMap{{"#movimento", true}, {"vlDistanciaPermiteMovimento", 0}} << false
            << "Distância para não gerar alerta de movimento indevido deve ser maior que 0 (zero)!"
            << "Atenção!"
            << "vlDistanciaPermiteMovimento";
        QTest::newRow("dias no grid -1")
            << QVariantMap{{"#retirar", true}, {"qtDiasManterMonit", -1}} << false
            << "O valor do campo deve ficar entre 0 e 365!"
            << "Atenção!"
            << "qtDiasManterMonit";
        // A blank count has its own message and is not reported as outside 0 to 365.
        QTest::newRow("dias no grid vazio")
            << QVariantMap{{"#retirar", true}, {"qtDiasManterMonit", QVariant()}} << false
            << "Informe o valor para o campo!"
            << "Atenção!"
            << "qtDiasManterMonit";
        QTest::newRow("nenhum tipo de rastreamento")
            << QVariantMap{{"#semTipos", true}} << false
            << "Selecionar ao menos um Tipo de Rastreamento!"
            << "Atenção!"
            << "";
        // The daily count is a valid 4, so the refusal can come only from the sequential one. The
        // next row turns it round, with 3 for the sequential count and the daily one blank.
        QTest::newRow("excesso sequencial")
            << QVariantMap{{"flVelocidade", 1},
                           {"QTVERIFICAEXCESSOVELOC", 0},
                           {"qtVerificaExcessoVelocDiario", 4}}
            << true << "Deve ser informado a \"Qtde. excesso de velocidade sequêncial.\""
            << "Atenção"
            << "";
        QTest::newRow("excesso diário")
            << QVariantMap{{"flVelocidade", 1},
                           {"QTVERIFICAEXCESSOVELOC", 3},
                           {"qtVerificaExcessoVelocDiario", QVariant()}}
            << true << "Deve ser informado a \"Qtde. excesso de velocidade diário.\""
            << "Atenção"
            << "";
        QTest::newRow("e-mail do dashboard")
            << QVariantMap{{"dsEmailDashboard", "sem arroba"}} << true
            << "O e-mail informado não é válido. \r\nPor favor, verifique!"
            << "Atenção"
            << "";
    }

    // Each refused check shows its text and focus, writes nothing and leaves the window modified.
    void checagens() {
        QFETCH(QVariantMap, campos);
        QFETCH(bool, confirma);
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(QString, foco);
        // Inserted before abre, so the window finds a recipient when it loads the customer.
        if (campos.contains(QStringLiteral("#alerta")))
            exec(QStringLiteral("INSERT INTO ClienteAlerta (cdCli) VALUES (101)"));
        auto* w = abre();
        QVERIFY(w);
        if (campos.contains(QStringLiteral("#retirar"))) {
            // The box and its day count as the trip parameters' tab leaves them when ticked.
            w->ckRetirarVeiculo->setChecked(true);
            w->controle(QStringLiteral("qtDiasManterMonit"))->setEnabled(true);
        }
        if (campos.contains(QStringLiteral("#movimento")))
            marcaMovimento(w);
        if (campos.contains(QStringLiteral("#semTipos"))) {
            // The customer of init has one type ticked. The items are unticked one by one in the
            // list's model, which leaves none for the save to store.
            auto* m = qobject_cast<QStandardItemModel*>(
                kdv::customers::listaTiposRastreamento(*w)->model());
            for (int i = 0; i < m->rowCount(); ++i)
                m->item(i)->setCheckState(Qt::Unchecked);
        }
        // The "#" keys are still in the map here; edita skips them.
        edita(w, campos);
        // The answers are queued in the order of the boxes: the question, where there is one, and
        // then the refusal.
        if (confirma)
            caixas_->answer(MsgButton::Yes, kAltera);
        caixas_->answer(MsgButton::Ok, texto);
        salvar(w);
        CONFERE_CAIXAS();
        if (!legenda.isEmpty())
            QCOMPARE(caixas_->shown().last().caption, legenda);
        // focusWidget gives the child of the window that last received the focus, which also works
        // when the window is not the active one. Rows with no column here leave the focus
        // untested.
        if (!foco.isEmpty())
            QCOMPARE(w->focusWidget(), w->controle(foco));
        QVERIFY(w->Modificado);
        // init leaves dtalter empty and a save that goes through stamps it, so NULL shows that the
        // customer's row was not written.
        QVERIFY(valor(QStringLiteral("SELECT dtalter FROM CLIENTE WHERE cdcli = 101")).isNull());
        // 10 is the value of init. It holds for the rows that type another PPM as well as for
        // those that do not touch it.
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 10);
    }

    // A customer with alert recipients and no answer to "Enviar alerta somente para veículo sem
    // AE" shows the box greyed; the refused save brings tab "Alertas" to the front and gives the
    // box the focus. A click answers it, and the save goes through.
    void alertaSemAEMostraACaixa() {
        exec(QStringLiteral("INSERT INTO ClienteAlerta (cdCli) VALUES (101)"));
        auto* w = abre();
        QVERIFY(w);
        w->show();
        // The window has to be on screen here, since isVisible further down is true only for a
        // control whose window and page are both shown.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto* caixa =
            qobject_cast<QCheckBox*>(w->controle(QStringLiteral("flEmailAlertaSomenteSemAE")));
        QVERIFY(caixa);
        QCOMPARE(caixa->text(), QStringLiteral("Enviar alerta somente para veículo sem AE"));
        // The half-ticked state stands for a column that is NULL, so neither yes nor no has been
        // answered.
        QCOMPARE(caixa->checkState(), Qt::PartiallyChecked);
        // Starts from the first tab, so the change to "Alertas" after the refusal is the work of
        // the save.
        QCOMPARE(w->PCCliente->currentIndex(), 0);
        // Edits another field and leaves the box unanswered, so that the save has something to
        // write and reaches the check.
        edita(w, {{"vlIntervMonitBloq", 11}});
        caixas_->answer(
            MsgButton::Ok,
            QStringLiteral("Informe se deseja enviar alerta para veículo somente sem AE!"));
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(w->PCCliente->tabText(w->PCCliente->currentIndex()), QStringLiteral("Alertas"));
        QVERIFY(caixa->isVisible());
        QCOMPARE(w->focusWidget(), caixa);
        QVERIFY(valor(QStringLiteral("SELECT dtalter FROM CLIENTE WHERE cdcli = 101")).isNull());

        // Answers the question the refused save asked. The PPM typed before is still in the
        // window, and this second save reaches the confirmation the first one did not get to.
        clica(caixa);
        QCOMPARE(caixa->checkState(), Qt::Checked);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(
            valor(QStringLiteral("SELECT flEmailAlertaSomenteSemAE FROM CLIENTE WHERE cdcli = 101"))
                .toInt(),
            1);
    }

    // The briefing of each kind as stored: a single time clears the interval, an alert switched
    // off (or the third party's "each shipment") clears both, the smallest numbers pass.
    void briefingGravado_data() {
        QTest::addColumn<QString>("prefixo");
        QTest::addColumn<QVariantMap>("campos");
        QTest::addColumn<QVariantList>("gravado");  // times, interval
        const QVariant nulo;
        for (const char* tipo : {"Frota", "Agregado"}) {
            // The three kinds have the same columns under different prefixes. For "Frota" the
            // prefix is "BriefFrota_", and the count is "BriefFrota_NumeroVezes".
            const QString p = QStringLiteral("Brief%1_").arg(QLatin1String(tipo));
            // One briefing has no interval to the next, so the 5 days typed are stored as NULL.
            QTest::addRow("%s once", tipo) << p
                                           << QVariantMap{{p + "flEnviaAlerta", 1},
                                                          {p + "NumeroVezes", 1},
                                                          {p + "RefazerAposDias", 5}}
                                           << QVariantList{1, nulo};
            // Two times and one day are the smallest pair in which the interval counts, and both
            // are kept.
            QTest::addRow("%s twice, one day apart", tipo)
                << p
                << QVariantMap{{p + "flEnviaAlerta", 1},
                               {p + "NumeroVezes", 2},
                               {p + "RefazerAposDias", 1}}
                << QVariantList{2, 1};
            // With the alert off, the 3 and the 4 typed are dropped and not stored for later.
            QTest::addRow("%s alert off", tipo) << p
                                                << QVariantMap{{p + "flEnviaAlerta", 0},
                                                               {p + "NumeroVezes", 3},
                                                               {p + "RefazerAposDias", 4}}
                                                << QVariantList{nulo, nulo};
        }
        // The third party has one flag more, flCadaEmbarque, so its rows are written out instead
        // of sharing the loop.
        const QString p = QStringLiteral("BriefTerceiro_");
        // The alert is on and the numbers are valid, and still both are cleared: a briefing for
        // each shipment needs no count and no interval.
        QTest::newRow("Terceiro each shipment") << p
                                                << QVariantMap{{p + "flEnviaAlerta", 1},
                                                               {p + "flCadaEmbarque", 1},
                                                               {p + "NumeroVezes", 3},
                                                               {p + "RefazerAposDias", 4}}
                                                << QVariantList{nulo, nulo};
        QTest::newRow("Terceiro once") << p
                                       << QVariantMap{{p + "flEnviaAlerta", 1},
                                                      {p + "flCadaEmbarque", 0},
                                                      {p + "NumeroVezes", 1},
                                                      {p + "RefazerAposDias", 9}}
                                       << QVariantList{1, nulo};
        QTest::newRow("Terceiro twice, one day apart") << p
                                                       << QVariantMap{{p + "flEnviaAlerta", 1},
                                                                      {p + "flCadaEmbarque", 0},
                                                                      {p + "NumeroVezes", 2},
                                                                      {p + "RefazerAposDias", 1}}
                                                       << QVariantList{2, 1};
        QTest::newRow("Terceiro alert off") << p
                                            << QVariantMap{{p + "flEnviaAlerta", 0},
                                                           {p + "flCadaEmbarque", 0},
                                                           {p + "NumeroVezes", 3},
                                                           {p + "RefazerAposDias", 4}}
                                            << QVariantList{nulo, nulo};
    }
    void briefingGravado() {
        QFETCH(QString, prefixo);
        QFETCH(QVariantMap, campos);
        QFETCH(QVariantList, gravado);
        auto* w = abre();
        edita(w, campos);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QVERIFY(!w->Modificado);
        // The prefix replaces both places marked %1 in the statement, so a single argument gives
        // the two column names.
        confereInteiros(QStringLiteral("SELECT %1NumeroVezes, %1RefazerAposDias FROM CLIENTE WHERE "
                                       "cdcli = 101")
                            .arg(prefixo),
                        gravado);
    }

    // The delay tolerance as its edit holds it: blank is stored as 0, a number as it is.
    void toleranciaGravada_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("gravada");
        QTest::newRow("blank") << "" << 0;
        QTest::newRow("spaces") << "  " << 0;
        QTest::newRow("15") << "15" << 15;
    }
    void toleranciaGravada() {
        QFETCH(QString, texto);
        QFETCH(int, gravada);
        // The stored 30 lets the blank rows prove something: a save that ignored the emptied edit
        // would leave 30 and not 0.
        exec(QStringLiteral("UPDATE CLIENTE SET vlToleranciaAtraso = 30 WHERE cdcli = 101"));
        auto* w = abre();
        auto* tolerancia =
            qobject_cast<QLineEdit*>(w->controle(QStringLiteral("vlToleranciaAtraso")));
        QVERIFY(tolerancia);
        // setText sends no signal of a user's edit, so the tolerance alone might not open the
        // save. The PPM puts the row in edit.
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), 11}});
        // The text is set without leaving the edit, so the save itself has to take over what the
        // edit holds at that moment.
        tolerancia->setText(texto);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        const QVariant lida =
            valor(QStringLiteral("SELECT vlToleranciaAtraso FROM CLIENTE WHERE cdcli = 101"));
        // Checked apart from the number, because a NULL would read as 0 too and the blank must be
        // stored as a real 0.
        QVERIFY(!lida.isNull());
        QCOMPARE(lida.toInt(), gravada);
    }

    // The dynamic route's automatic rebuild as stored: no dynamic route, no rebuild; no
    // rebuild, no distance.
    void reconstrucaoGravada_data() {
        // Both flags and a distance of 500 go into each row; what changes is how much of it
        // survives. Only with both flags at 1 is the 500 kept. In the other two the rebuild is
        // stored as 0 and the distance as NULL, which confereInteiros tells apart.
        QTest::addColumn<int>("dinamica");
        QTest::addColumn<int>("reconstrucao");
        QTest::addColumn<QVariantList>("gravado");  // flPermiteReconstrucaoAut, distance
        QTest::newRow("dynamic, rebuild") << 1 << 1 << QVariantList{1, 500};
        QTest::newRow("dynamic, no rebuild") << 1 << 0 << QVariantList{0, QVariant()};
        QTest::newRow("not dynamic") << 0 << 1 << QVariantList{0, QVariant()};
    }
    void reconstrucaoGravada() {
        QFETCH(int, dinamica);
        QFETCH(int, reconstrucao);
        QFETCH(QVariantList, gravado);
        auto* w = abre();
        edita(w, {{QStringLiteral("flUtilizaRotaDinamica"), dinamica},
                  {QStringLiteral("flPermiteReconstrucaoAut"), reconstrucao},
                  {QStringLiteral("vlDistanciaReconRotaAut"), 500}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        confereInteiros(QStringLiteral("SELECT flPermiteReconstrucaoAut, vlDistanciaReconRotaAut "
                                       "FROM CLIENTE WHERE cdcli = 101"),
                        gravado);
    }

    // The limits of the blocked PPM are accepted and stored.
    void ppmNosLimites_data() {
        // The last accepted values next to 0 and 32768, which checagens_data refuses.
        QTest::addColumn<int>("ppm");
        QTest::newRow("1") << 1;
        QTest::newRow("32767") << 32767;
    }

    void ppmNosLimites() {
        QFETCH(int, ppm);
        auto* w = abre();
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), ppm}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QVERIFY(!w->Modificado);
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 ppm);
        // The stamp shows that the row was written by this save. checagens relies on the opposite,
        // a NULL here after a refusal.
        QVERIFY(!valor(QStringLiteral("SELECT dtalter FROM CLIENTE WHERE cdcli = 101")).isNull());
        // The customer window writes no audit row of the register bases for the customer.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM log_tarv")).toInt(), 0);
    }

    // A stored blocked PPM below 1 stops a save that changes only the person's phone (the
    // customer's row is not being edited): the phone stays as it was.
    void ppmGuardadoNoLimite_data() {
        // 0 is the last refused value and 1 the first accepted one; 2 shows that the rule is a
        // lower limit and not a test for 1.
        QTest::addColumn<int>("ppm");
        QTest::addColumn<bool>("grava");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << true;
    }

    void ppmGuardadoNoLimite() {
        QFETCH(int, ppm);
        QFETCH(bool, grava);
        // Written straight into the table, since the window would refuse a 0 typed into it.
        exec(QStringLiteral("UPDATE CLIENTE SET vlIntervMonitBloq = :P WHERE cdcli = 101"),
             {{QStringLiteral("P"), ppm}});
        auto* w = abre();
        // Leaves the first tab on purpose, so that the return to tab 0 after the refusal can be
        // seen.
        w->PCCliente->setCurrentIndex(1);
        w->QueryPri->edit();
        w->QueryPri->fieldByName(QStringLiteral("nrFone1")).setValue(QStringLiteral("55556666"));
        settle();
        // The question is queued in the refused case as well: here the PPM is looked at after the
        // operator has confirmed, whereas a PPM edited in the window is refused before the
        // question.
        caixas_->answer(MsgButton::Yes, kAltera);
        if (!grava)
            caixas_->answer(
                MsgButton::Ok,
                {.text = kPPM, .caption = QStringLiteral("Atenção!"), .buttons = MsgButton::Ok});
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->texts().size(), grava ? 1 : 2);
        QCOMPARE(valor(QStringLiteral("SELECT nrFone1 FROM CADASTROPFJ WHERE CdPFJ = 101")),
                 QVariant(grava ? QStringLiteral("55556666") : QStringLiteral("33334444")));
        // The stored PPM stays as it was in each case; the save neither corrects nor overwrites
        // it.
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 ppm);
        if (!grava)
            QCOMPARE(w->PCCliente->currentIndex(), 0);
        // Modified exactly when the save was refused: the phone typed is then still waiting in the
        // window.
        QCOMPARE(w->Modificado, !grava);
    }

    // The accepted side of the trip parameters' limits: saved as typed.
    void limitesAceitos_data() {
        // "coluna" is the column read back from the table, and it can have another name than the
        // field typed into: the days typed into qtDiasManterMonit are stored in
        // qtDiasSemAEparaFinalizarMonitoracao.
        QTest::addColumn<QVariantMap>("campos");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("gravado");
        QTest::newRow("dias no grid 365")
            << QVariantMap{{"#retirar", true}, {"qtDiasManterMonit", 365}}
            << "qtDiasSemAEparaFinalizarMonitoracao" << 365;
        QTest::newRow("dias no grid 0") << QVariantMap{{"#retirar", true}, {"qtDiasManterMonit", 0}}
                                        << "qtDiasSemAEparaFinalizarMonitoracao" << 0;
        QTest::newRow("distância 1")
            << QVariantMap{{"#movimento", true}, {"vlDistanciaPermiteMovimento", 1}}
            << "vlDistanciaPermiteMovimento" << 1;
        QTest::newRow("AEs simultâneas 1")
            << QVariantMap{{"flNPermAEcomAE", 1}, {"vlQtViagSimultaneas", 1}}
            << "vlQtViagSimultaneas" << 1;
        // A speeding count of 1 passes; with the guards off, values the checks refuse pass.
        QTest::newRow("AEs simultâneas 0, sem limite")
            << QVariantMap{{"flNPermAEcomAE", 0}, {"vlQtViagSimultaneas", 0}}
            << "vlQtViagSimultaneas" << 0;
        // A count of 1 is the lowest the check accepts with flVelocidade on. This row reads back
        // the sequential count and the next one the daily count.
        QTest::newRow("excesso sequencial 1") << QVariantMap{{"flVelocidade", 1},
                                                             {"QTVERIFICAEXCESSOVELOC", 1},
                                                             {"qtVerificaExcessoVelocDiario", 1}}
                                              << "QTVERIFICAEXCESSOVELOC" << 1;
        QTest::newRow("excesso diário 1") << QVariantMap{{"flVelocidade", 1},
                                                         {"QTVERIFICAEXCESSOVELOC", 1},
                                                         {"qtVerificaExcessoVelocDiario", 1}}
                                          << "qtVerificaExcessoVelocDiario" << 1;
        QTest::newRow("excesso 0, sem velocidade")
            << QVariantMap{{"flVelocidade", 0},
                           {"QTVERIFICAEXCESSOVELOC", 0},
                           {"qtVerificaExcessoVelocDiario", 0}}
            << "QTVERIFICAEXCESSOVELOC" << 0;
    }
    void limitesAceitos() {
        QFETCH(QVariantMap, campos);
        QFETCH(QString, coluna);
        QFETCH(int, gravado);
        auto* w = abre();
        // remove returns how many entries it took out, so the condition tests for the marker and
        // drops it from the map in one step.
        if (campos.remove(QStringLiteral("#retirar"))) {
            w->ckRetirarVeiculo->setChecked(true);
            w->controle(QStringLiteral("qtDiasManterMonit"))->setEnabled(true);
        }
        if (campos.remove(QStringLiteral("#movimento")))
            marcaMovimento(w);
        edita(w, campos);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QVERIFY(!w->Modificado);
        QCOMPARE(
            valor(QStringLiteral("SELECT %1 FROM CLIENTE WHERE cdcli = 101").arg(coluna)).toInt(),
            gravado);
    }

    // "Bloqueio de geração de AE para veiculo sem sinal": ticked keeps the minutes typed,
    // unticked stores 0.
    void semSinalGravado_data() {
        // "guardado" is chosen as the opposite of the wanted state: 0 minutes opens with the box
        // unticked and 360 with it ticked, so one click brings about "marcada".
        QTest::addColumn<int>("guardado");
        QTest::addColumn<bool>("marcada");
        QTest::addColumn<int>("gravado");
        QTest::newRow("ticked") << 0 << true << 120;
        QTest::newRow("unticked") << 360 << false << 0;
    }
    void semSinalGravado() {
        QFETCH(int, guardado);
        QFETCH(bool, marcada);
        QFETCH(int, gravado);
        exec(QStringLiteral("UPDATE CLIENTE SET hrVerificaUltimaPosicaoVeic = :H WHERE cdcli = "
                            "101"),
             {{QStringLiteral("H"), guardado}});
        auto* w = abre();
        // Makes sure that the box followed the stored minutes when the window loaded. Without
        // this, a click could go the wrong way.
        QCOMPARE(w->ckBloqueioSemSinal->isChecked(), !marcada);
        clica(w->ckBloqueioSemSinal);
        QCOMPARE(w->ckBloqueioSemSinal->isChecked(), marcada);
        // The minutes are typed only with the box ticked. In the other case the PPM gives the save
        // another change, and the 360 must turn into 0 without being edited here.
        if (marcada)
            edita(w, {{QStringLiteral("hrVerificaUltimaPosicaoVeic"), 120}});
        else
            edita(w, {{QStringLiteral("vlIntervMonitBloq"), 11}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT hrVerificaUltimaPosicaoVeic FROM CLIENTE WHERE "
                                      "cdcli = 101"))
                     .toInt(),
                 gravado);
    }

    // A PPM typed beyond what the small-number column takes is refused as the PPM.
    void ppmDigitadoForaDoCampo() {
        auto* w = abre();
        auto* ppm = qobject_cast<QLineEdit*>(w->controle(QStringLiteral("vlIntervMonitBloq")));
        caixas_->answer(MsgButton::Ok, kPPM);
        // 40000 is above 32767, the most a small integer holds. The edit's exit check refuses it
        // before a save is tried, in an error box whose caption is "Atenção", without the
        // exclamation mark of the save's own check.
        digitaESai(ppm, QStringLiteral("40000"));
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Error);
        // The refused text has not reached the dataset, which still holds the 10 loaded.
        QCOMPARE(w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).asInteger(), 10);
    }

    // --- operation types, sender, average speed -------------------------------------------

    void operacaoPadrao() {
        // Follows the default through the boxes. The customer starts with transfer ticked as its
        // default. Off: none is left, -1. Collection on: it is the one ticked, 2. Delivery on as
        // well: two to choose from, -1. Delivery off: 2 again. A single ticked type becomes the
        // default by itself, and with none or several ticked it is left open.
        auto* w = abre();
        const auto caixa = [w](const char* c) {
            return qobject_cast<QCheckBox*>(w->controle(QLatin1String(c)));
        };
        const auto padrao = [w] {
            return w->QueryCli->fieldByName(QStringLiteral("flTpOpPadrao")).asInteger();
        };
        clica(caixa("flTpOpTransf"));  // off
        QCOMPARE(padrao(), -1);
        clica(caixa("flTpOpColeta"));
        QCOMPARE(padrao(), 2);
        clica(caixa("flTpOpEntrega"));
        QCOMPARE(padrao(), -1);
        // Choosing a type whose box is unticked leaves no default either.
        clica(caixa("flTpOpEntrega"));
        QCOMPARE(padrao(), 2);
        // The first button of the group is transfer, whose box was unticked at the start of this
        // test, so the choice is not kept.
        w->rgOperacaoPadrao->findChildren<QRadioButton*>().at(0)->click();  // Transferência
        settle();
        QCOMPARE(padrao(), -1);
        // Only the refusal is scripted, without the confirmation, because this check comes before
        // the question.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Informe a operação padrão."));
        salvar(w);
        CONFERE_CAIXAS();
    }

    // At most one address: an empty text is accepted, and two joined by a semicolon are refused
    // even though both are well formed.
    void remetenteNC_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("um") << "nc@cliente.com.br" << true;
        QTest::newRow("vazio") << "" << true;
        QTest::newRow("dois") << "a@cliente.com.br;b@cliente.com.br" << false;
        QTest::newRow("sem arroba") << "cliente.com.br" << false;
    }

    void remetenteNC() {
        QFETCH(QString, texto);
        QFETCH(bool, aceito);
        auto* w = abre();
        auto* e = qobject_cast<QLineEdit*>(w->controle(QStringLiteral("dsRemetenteEmailNConf")));
        e->setText(texto);
        if (!aceito)
            caixas_->answer(MsgButton::Ok,
                            QStringLiteral("E-mail inválido ou existe mais de um e-mail definido "
                                           "como remetente.\r\n Verifique."));
        // run returns whether the edit may be left. The accepted rows script no box, so
        // CONFERE_CAIXAS also shows that the check kept quiet there.
        QCOMPARE(kdv::controls::ExitCheck::of(e)->run(), aceito);
        CONFERE_CAIXAS();
    }

    void velocidadeMedia() {
        auto* w = abre();
        auto* calcula =
            qobject_cast<QCheckBox*>(w->controle(QStringLiteral("flCalculaVelocidadeMedia")));
        // Run with no average speed typed: the box must then be free for the operator. This is the
        // starting point against which the lock below is checked.
        w->AtualizaVelocidadeMedia();
        QVERIFY(calcula->isEnabled());
        w->dfVMColeta->setFocus();
        QTest::keyClicks(w->dfVMColeta, QStringLiteral("60"));
        // The key strokes do not end the edit, so its signal is sent by hand; the window reacts to
        // that and not to the single digits.
        emit w->dfVMColeta->editingFinished();
        settle();
        // A typed speed makes the calculation compulsory: the window ticks the box and locks it,
        // and the column gets 2.
        QVERIFY(calcula->isChecked());
        QVERIFY(!calcula->isEnabled());
        QCOMPARE(w->QueryCli->fieldByName(QStringLiteral("flCalculaVelocidadeMedia")).asInteger(),
                 2);
    }

    // --- hh:mm and the driving profile ----------------------------------------------------

    void horaMinuto_data() {
        // "minutos" is the time counted from midnight. In rows with an error or a blank time it is
        // a filler the test does not compare.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("vazia");
        QTest::addColumn<int>("minutos");
        QTest::addColumn<QString>("erro");
        const QString formato = QStringLiteral(
            "O tempo informado não esta em um formato válido.\r\nFavor preencher utilizando o "
            "formato (HH:MM)!");
        // An underscore is a place of the mask not typed in. "7_" is read as 70 and refused as
        // minutes, while "3_" further down is read as 30 and accepted.
        QTest::newRow("08:7_") << "08:7_" << false << 0 << "Os minutos devem estar entre 00 e 59.";
        QTest::newRow("08:60") << "08:60" << false << 0 << "Os minutos devem estar entre 00 e 59.";
        // 8 * 60 + 59 = 539, the last minute that still belongs to the hour; the row before is one
        // minute beyond it.
        QTest::newRow("08:59") << "08:59" << false << 539 << "";
        QTest::newRow("24:00") << "24:00" << false << 0 << "As horas deve estar entre 00 e 23.";
        // A mask with no digit is an empty time and not a wrong one: no message, and the flag set.
        QTest::newRow("em branco") << "  :  " << true << 0 << "";
        // Four characters instead of the five of the mask, so the refusal is about the format and
        // the digits are not looked at.
        QTest::newRow("curto") << "8:00" << false << 0 << formato;
        // 8 * 60 + 30 = 510: the missing first digit counts as 0 in the hours, the missing last
        // one as 0 in the minutes.
        QTest::newRow("_8:3_") << "_8:3_" << false << 510 << "";
        QTest::newRow("23:59") << "23:59" << false << 1439 << "";
    }

    void horaMinuto() {
        QFETCH(QString, texto);
        QFETCH(bool, vazia);
        QFETCH(int, minutos);
        QFETCH(QString, erro);
        const kdv::customers::HoraDigitada h = kdv::customers::interpretaHora(texto);
        QCOMPARE(h.erro, erro);
        QCOMPARE(h.vazia, vazia);
        // The minutes have a meaning only for a time that is neither refused nor blank.
        if (erro.isEmpty() && !vazia)
            QCOMPARE(h.minutos, minutos);
    }

    // The profile loads with the customer; a refused time puts the previous one back; a change
    // is stored with the customer's save, an untouched edit as NULL.
    void perfilConducao() {
        // 480 minutes must appear as 08:00 and the NULL as an empty edit. Operator 3 made the row,
        // which is not the 7 of this session, so the two stamps can be told apart after the save.
        exec(
            QStringLiteral("INSERT INTO PerfilConducaoCli (cdCli, vlJornadaTrabalho, "
                           "vlTempoMinPernoite, cdOpIncl) VALUES (101, 480, NULL, 3)"));
        auto* w = abre();
        QCOMPARE(w->edJornadaTrabalho->text(), QStringLiteral("08:00"));
        QVERIFY(w->edTempoMinPernoite->vazia());
        kdv::controls::ShowPagesOf(w->edJornadaTrabalho);
        kdv::test::foto(*w, QStringLiteral("salvacli_controles"));
        QVERIFY(w->CdPerfilConducao > 0);

        caixas_->answer(MsgButton::Ok, QStringLiteral("As horas deve estar entre 00 e 23."));
        // Only digits are typed; the mask of the edit supplies the colon. After the refusal the
        // edit shows the loaded 08:00 again and the window does not count as modified.
        digitaESai(w->edJornadaTrabalho, QStringLiteral("2400"));
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção"));
        QCOMPARE(w->edJornadaTrabalho->text(), QStringLiteral("08:00"));
        QVERIFY(!w->Modificado);

        caixas_->answer(MsgButton::Ok, QStringLiteral("Os minutos devem estar entre 00 e 59."));
        w->edJornadaTrabalho->setFocus();
        w->edJornadaTrabalho->setText(QStringLiteral("08:7"));
        // The check is run here directly and not through digitaESai, because the test needs its
        // result: false keeps the operator in the edit.
        QVERIFY(!kdv::controls::ExitCheck::of(w->edJornadaTrabalho)->run());
        CONFERE_CAIXAS();

        // 09:30 is 9 * 60 + 30 = 570 minutes, the number expected in the row.
        digitaESai(w->edJornadaTrabalho, QStringLiteral("0930"));
        QVERIFY(w->Modificado);
        QVERIFY(w->PerfilConducaoAlterado);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        const QList<QVariantList> perfil = linhas(
            QStringLiteral("SELECT vlJornadaTrabalho, vlTempoMinPernoite, cdOpIncl, cdOpAlter FROM "
                           "PerfilConducaoCli"));
        QCOMPARE(perfil.size(), 1);
        QCOMPARE(perfil[0][0].toInt(), 570);
        // The edit nobody touched is stored as NULL and not as 0, which would mean a rest of no
        // length.
        QVERIFY(perfil[0][1].isNull());
        QCOMPARE(perfil[0][2].toInt(), 3);
        // The change is stamped with the session's operator while the inclusion above keeps its 3.
        QCOMPARE(perfil[0][3].toInt(), 7);
        QVERIFY(!w->PerfilConducaoAlterado);
    }

    // A stored profile's two times changed with the customer's save: each to its own column,
    // the inclusion and its operator kept, the change stamped.
    void perfilAlteradoInteiro() {
        // The columns are read in this order and joined with "|", which is the form of the
        // expected row at the end. The last argument is the column the rows are sorted by.
        static constexpr kdv::test::RowKind kPerfil{
            "PerfilConducaoCli",
            "cdPerfilConducaoCli, cdCli, vlJornadaTrabalho, vlTempoMinPernoite, cdOpIncl, dtIncl, "
            "cdOpAlter, dtAlter",
            "cdPerfilConducaoCli"};
        // IDENTITY_INSERT lets the row carry the chosen key 55, so the expected text can name it.
        // Both stamps are in the past and by other operators, which makes a kept stamp differ from
        // a renewed one.
        exec(QStringLiteral(
            "SET IDENTITY_INSERT PerfilConducaoCli ON;"
            "INSERT INTO PerfilConducaoCli (cdPerfilConducaoCli, cdCli, vlJornadaTrabalho, "
            "vlTempoMinPernoite, cdOpIncl, dtIncl, cdOpAlter, dtAlter) VALUES (55, 101, 480, 600, "
            "3, '2020-01-02 03:04:05', 4, '2020-02-03 04:05:06');"
            "SET IDENTITY_INSERT PerfilConducaoCli OFF"));
        auto* w = abre();
        digitaESai(w->edJornadaTrabalho, QStringLiteral("0930"));
        digitaESai(w->edTempoMinPernoite, QStringLiteral("0045"));
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        // 570 and 45 are the typed 09:30 and 00:45 in minutes. Operator 3 and his date stay,
        // operator 4 gives way to 7, and "agora" stands for a stamp made during the test.
        KDV_COMPARE_ROWS(
            kPerfil, kdv::test::readRows(*db_, kPerfil),
            QStringList{QStringLiteral("55|101|570|45|3|2020-01-02 03:04:05.000|7|agora")});
    }

    // Two windows on one customer's profile: the one saved last wins.
    void perfilDeDuasJanelas() {
        exec(
            QStringLiteral("INSERT INTO PerfilConducaoCli (cdCli, vlJornadaTrabalho) VALUES (101, "
                           "480)"));
        // Both windows load the 480 before either is saved, so the second one works from a value
        // that is out of date by the time it saves.
        auto* a = abre();
        auto* b = abre();
        QVERIFY(a && b && a != b);
        digitaESai(a->edJornadaTrabalho, QStringLiteral("0900"));
        digitaESai(b->edJornadaTrabalho, QStringLiteral("1000"));
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(a);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(b);
        CONFERE_CAIXAS();
        // 600 is the 10:00 of window b, saved last; the 540 of window a is gone. The single row
        // also shows that the second save updated the profile and did not add another.
        QCOMPARE(linhas(QStringLiteral("SELECT cdCli, vlJornadaTrabalho FROM PerfilConducaoCli")),
                 (QList<QVariantList>{{101, 600}}));
    }

    // The profile window made the customer's profile after this window loaded it empty: the
    // times go onto that row, which keeps its speeds and its insert stamp.
    void perfilCriadoDepoisDeCarregar() {
        auto* w = abre();
        // 0 means that no profile was found when the window loaded, which is what would lead the
        // save to insert a new one.
        QCOMPARE(w->CdPerfilConducao, 0);
        // Must come after abre: the window is meant not to know this row. It has a speed and
        // operator 3 but no times.
        exec(
            QStringLiteral("SET IDENTITY_INSERT PerfilConducaoCli ON;"
                           "INSERT INTO PerfilConducaoCli (cdPerfilConducaoCli, cdCli, "
                           "vlVelocMaxSemChuva, cdOpIncl) VALUES (55, 101, 90, 3);"
                           "SET IDENTITY_INSERT PerfilConducaoCli OFF"));
        digitaESai(w->edJornadaTrabalho, QStringLiteral("0930"));
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        // ISNULL turns the empty rest time into -1, so that it can stand in the list of numbers
        // compared. One row means that the save looked for the profile again and did not rely on
        // the 0 it had loaded.
        QCOMPARE(
            linhas(QStringLiteral("SELECT cdPerfilConducaoCli, vlVelocMaxSemChuva, "
                                  "vlJornadaTrabalho, ISNULL(vlTempoMinPernoite, -1), cdOpIncl, "
                                  "cdOpAlter FROM PerfilConducaoCli WHERE cdCli = 101")),
            (QList<QVariantList>{{55, 90, 570, -1, 3, 7}}));
        // The window has taken over the key of the row it found.
        QCOMPARE(w->CdPerfilConducao, 55);
    }

    // --- allowed hours of the running monitorings -----------------------------------------

    void propagacaoFixture() {
        // Rules: 1 without hours, 2 at 00:00, 3 with hours; 4 is another customer's.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtRodarIni, dtRodarFim) "
                           "VALUES (1, 101, NULL, NULL), (2, 101, :Z, :Z), (3, 101, :I, :F)"),
            {{QStringLiteral("Z"), hora(0, 0)},
             {QStringLiteral("I"), hora(6, 0)},
             {QStringLiteral("F"), hora(20, 0)}});
        // Trip 11 belongs to rule 1, 12 to rule 2 and 13 to rule 3. A monitoring reaches its rule
        // through the trip, so its trip decides which hours it follows.
        exec(
            QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdCli) VALUES (11, 1, 101), "
                           "(12, 2, 101), (13, 3, 101)"));
        // 1: rule without hours; 2: rule at 00:00; 3: rule with hours; 4: no trip; 5: inactive;
        // 6: another customer's.
        exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao, cdCli, "
                           "dtRodarIni, dtRodarFim) VALUES (1, 11, 1, 101, NULL, NULL), (2, 12, 1, "
                           "101, NULL, NULL), (3, 13, 1, 101, :I, :F), (4, NULL, 1, 101, NULL, "
                           "NULL), (5, 11, 2, 101, NULL, NULL), (6, NULL, 1, 102, NULL, NULL)"),
            {{QStringLiteral("I"), hora(6, 0)}, {QStringLiteral("F"), hora(20, 0)}});
    }

    // Four saves in the same window, each starting from the hours the one before left. Changing an
    // early step changes the "ANTERIOR" part expected in later notes.
    void propagacao() {
        propagacaoFixture();
        auto* w = abre();
        edita(w, {{QStringLiteral("dtRodarFimCli"), hora(19, 30)}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        const QList<QVariantList> monit = linhas(QStringLiteral(
            "SELECT cdMonit, dtRodarIni, dtRodarFim FROM MONITORACAO ORDER BY cdMonit"));
        QCOMPARE(monit.size(), 6);
        // Positions in the list, counted from 0: monitorings 1, 2 and 4. Their rules have no
        // hours, have 00:00, or do not exist because there is no trip, and in these three cases
        // the customer's hours apply.
        for (int i : {0, 1, 3}) {
            QCOMPARE(monit[i][1].toDateTime().time(), QTime(8, 0));
            QCOMPARE(monit[i][2].toDateTime().time(), QTime(19, 30));
        }
        QCOMPARE(monit[2][1].toDateTime().time(), QTime(6, 0));  // rule with its own hours
        QVERIFY(monit[4][1].isNull());                           // inactive
        QVERIFY(monit[5][1].isNull());                           // another customer
        // Only the end was changed, but the note gives both pairs in full. The previous times are
        // written with seconds and the new ones without.
        const QString nota = QStringLiteral(
            "FOI ALTERADO O HORARIO PERMITIDO PARA RODAR.  ANTERIOR: DAS: 08:00:00 ATE 18:00:00 ; "
            "ATUAL: DAS: 08:00 ATE 19:30.");
        // The same three monitorings have one note each, signed by operator 7.
        QCOMPARE(linhas(QStringLiteral("SELECT cdMonit, dsDesc, CdOp, flOrigem FROM "
                                       "MONITCHECKPOINT ORDER BY cdMonit")),
                 (QList<QVariantList>{{1, nota, 7, 0}, {2, nota, 7, 0}, {4, nota, 7, 0}}));

        // A second save without a change of hours writes no note.
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), 12}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        // Still the three notes of the first save. The PPM changed the customer's row but not its
        // hours.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 3);

        // Both at 00:00: no restriction.
        edita(w, {{QStringLiteral("dtRodarIniCli"), hora(0, 0)},
                  {QStringLiteral("dtRodarFimCli"), hora(0, 0)}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        // A monitoring has several notes by now, so the highest key is read first to get the
        // latest one. Monitoring 4 is used because it has no trip, and so no rule that could
        // interfere.
        QCOMPARE(valor(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT WHERE cdMonit = 4 ORDER "
                                      "BY cdCheckPoint DESC"))
                     .toString(),
                 QStringLiteral("FOI ALTERADO O HORARIO PERMITIDO PARA RODAR. CONFIGURADO PARA QUE "
                                "NAO TENHA RESTRICAO NO HORARIO."));

        // From no restriction to hours: the note says there was none before.
        edita(w, {{QStringLiteral("dtRodarIniCli"), hora(7, 0)},
                  {QStringLiteral("dtRodarFimCli"), hora(17, 0)}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT dsDesc FROM MONITCHECKPOINT WHERE cdMonit = 4 ORDER "
                                      "BY cdCheckPoint DESC"))
                     .toString(),
                 QStringLiteral("FOI ALTERADO O HORARIO PERMITIDO PARA RODAR.  ANTERIOR: DAS: SEM "
                                "RESTRICAO PARA RODAR ; ATUAL: DAS: 07:00 ATE 17:00."));
    }

    // Only the running monitorings (situation 1) take the new hours and a note.
    void propagacaoSoEmAndamento() {
        // None of the four has a trip, so no rule plays a part and the situation is the only
        // difference between them: 0, 1, 2 and NULL.
        exec(QStringLiteral(
            "INSERT INTO MONITORACAO (cdMonit, cdViag, flSituacao, cdCli, dtRodarIni, "
            "dtRodarFim) VALUES (1, NULL, 0, 101, NULL, NULL), (2, NULL, 1, 101, NULL, NULL), "
            "(3, NULL, 2, 101, NULL, NULL), (4, NULL, NULL, 101, NULL, NULL)"));
        auto* w = abre();
        edita(w, {{QStringLiteral("dtRodarFimCli"), hora(19, 30)}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(linhas(QStringLiteral(
                     "SELECT cdMonit FROM MONITORACAO WHERE dtRodarFim IS NOT NULL ORDER BY 1")),
                 (QList<QVariantList>{{2}}));
        QCOMPARE(linhas(QStringLiteral("SELECT cdMonit FROM MONITCHECKPOINT ORDER BY 1")),
                 (QList<QVariantList>{{2}}));
    }

    // "Limpar" empties the interval and propagates nothing; nor does a customer whose start was
    // null when loaded.
    void semPropagacao() {
        propagacaoFixture();
        auto* w = abre();
        // The button empties the start and the end. Empty is not the same as both at 00:00: that
        // pair is passed on in propagacao with a note of no restriction.
        clica(w->btnLimparIntervalo);
        QVERIFY(w->QueryCli->fieldByName(QStringLiteral("dtRodarIniCli")).isNull());
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QVERIFY(
            valor(QStringLiteral("SELECT dtRodarIniCli FROM CLIENTE WHERE cdcli = 101")).isNull());
        // Monitoring 1 is one that takes the customer's hours in propagacao, so its NULL shows
        // that nothing was passed on.
        QVERIFY(
            valor(QStringLiteral("SELECT dtRodarIni FROM MONITORACAO WHERE cdMonit = 1")).isNull());

        edita(w, {{QStringLiteral("dtRodarIniCli"), hora(7, 0)},
                  {QStringLiteral("dtRodarFimCli"), hora(17, 0)}});
        // The second save goes from an empty start to 07:00. The hours are stored on the customer,
        // but with no earlier start to compare with, the monitorings are left alone.
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 0);
        QVERIFY(
            valor(QStringLiteral("SELECT dtRodarIni FROM MONITORACAO WHERE cdMonit = 1")).isNull());
    }

    // --- a new customer, roles, insurer ---------------------------------------------------

    void novoClientePessoaFisica() {
        // Makes 70001 the key handed out while this object lives, so the new rows can be looked up
        // by a known code. It stays in scope until the end of the test.
        kdv::test::ScriptedKeys chave(70001);
        auto* w = abre(0);
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        // After "Novo" the person's dataset is already being inserted, so the fields are set
        // without calling edit.
        w->QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(QStringLiteral("ANA LIMA"));
        // Eleven digits make a natural person: the row is expected with type "F" and its side row
        // in PF. The fourteen digits of the next test belong to a company.
        w->QueryPri->fieldByName(QStringLiteral("nrcgccpf"))
            .setValue(QStringLiteral("12345678909"));
        w->QueryPri->fieldByName(QStringLiteral("CdCid")).setValue(1);
        w->dfNome->setText(QStringLiteral("ANA LIMA"));
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), 15}, {QStringLiteral("flTpOpPadrao"), 1}});
        auto* m =
            qobject_cast<QStandardItemModel*>(kdv::customers::listaTiposRastreamento(*w)->model());
        // A new customer needs at least one tracking type, or the save is refused. The first one
        // is stored as "1" in cdTpRastreamentoSemAE.
        m->item(0)->setCheckState(Qt::Checked);
        // 10:00 becomes 600 minutes. The profile must get the new customer's code, which is not
        // known before the save has fetched the key.
        digitaESai(w->edJornadaTrabalho, QStringLiteral("1000"));
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        salvar(w);
        CONFERE_CAIXAS();
        // Looked up by name, so that the code in the result is a finding and not a condition of
        // the query.
        QCOMPARE(linhas(QStringLiteral("SELECT CdPFJ, flTipoPessoa FROM CADASTROPFJ WHERE dsNome = "
                                       "'ANA LIMA'")),
                 (QList<QVariantList>{{70001, QStringLiteral("F")}}));
        QVERIFY(!valor(QStringLiteral("SELECT DtIncl FROM PF WHERE CdPFJ = 70001")).isNull());
        QCOMPARE(
            linhas(QStringLiteral("SELECT flsituacao, flGeraParadaNProg, cdTpRastreamentoSemAE "
                                  "FROM CLIENTE WHERE cdcli = 70001")),
            (QList<QVariantList>{{1, 0, QStringLiteral("1")}}));
        // The carrier box a new customer starts with creates its row.
        QCOMPARE(valor(QStringLiteral("SELECT cdop FROM Transp WHERE cdTransp = 70001")).toInt(),
                 7);
        const QList<QVariantList> perfil =
            linhas(QStringLiteral("SELECT cdCli, vlJornadaTrabalho, vlTempoMinPernoite FROM "
                                  "PerfilConducaoCli"));
        QCOMPARE(perfil.size(), 1);
        QCOMPARE(perfil[0][0].toInt(), 70001);
        QCOMPARE(perfil[0][1].toInt(), 600);
        QVERIFY(perfil[0][2].isNull());
    }

    void novoClienteSemChave() {
        // Scripts a key that cannot be used, as when the server gives none. The rest of the entry
        // is valid, so the save gets past its checks and as far as asking for the key.
        kdv::test::ScriptedKeys chave(-1);
        auto* w = abre(0);
        QTest::mouseClick(w->pbNovo, Qt::LeftButton);
        settle();
        w->QueryPri->fieldByName(QStringLiteral("dsnome")).setValue(QStringLiteral("SEM CHAVE"));
        w->QueryPri->fieldByName(QStringLiteral("nrcgccpf"))
            .setValue(QStringLiteral("11444777000161"));
        w->QueryPri->fieldByName(QStringLiteral("CdCid")).setValue(1);
        w->dfNome->setText(QStringLiteral("SEM CHAVE"));
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), 15}, {QStringLiteral("flTpOpPadrao"), 1}});
        qobject_cast<QStandardItemModel*>(kdv::customers::listaTiposRastreamento(*w)->model())
            ->item(0)
            ->setCheckState(Qt::Checked);
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma INCLUSÃO?"));
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("Não foi possível gerar o código para gravar o registro. "
                                       "\rPor favor, tente novamente."));
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Atenção!"));
        // The counts are those of init: five persons, two customers and two PJ rows. Nothing of
        // the new customer may be there without a code.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ")).toInt(), 5);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE")).toInt(), 2);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM PJ")).toInt(), 2);
    }

    // Unticking the carrier box removes the carrier row and its self-link only; ticking the
    // shipper box creates the shipper row.
    void papeis() {
        // 101 starts with a carrier row and without a shipper row, so each click below reverses
        // one of the roles.
        auto* w = abre();
        QVERIFY(w->ckTransportadora->isChecked());
        QVERIFY(!w->ckEmbarcador->isChecked());
        clica(w->ckTransportadora);
        clica(w->ckEmbarcador);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Transp WHERE cdTransp = 101")).toInt(),
                 0);
        // Of the three links of init, only the one of 101 to itself is gone. The link of customer
        // 102 to carrier 101 stays although the carrier row was removed.
        QCOMPARE(linhas(QStringLiteral("SELECT cdcli, cdtransp FROM TranspCli ORDER BY cdcli, "
                                       "cdtransp")),
                 (QList<QVariantList>{{101, 60}, {102, 101}}));
        // The role row whole: the code, the operator, both times set and equal.
        QCOMPARE(linhas(QStringLiteral(
                     "SELECT cdEmbarcador, CdOp, CASE WHEN DtIncl IS NOT NULL THEN 1 ELSE 0 END, "
                     "CASE WHEN DtIncl = DtAlter THEN 1 ELSE 0 END FROM EMBARCADOR")),
                 (QList<QVariantList>{{101, 7, 1, 1}}));

        // Ticked again on the saved customer: the carrier row comes back, nothing twice.
        clica(w->ckTransportadora);
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        // The row of init had neither operator nor times. Operator 7 and two equal times show that
        // this is a new row written by the save.
        QCOMPARE(
            linhas(QStringLiteral("SELECT cdTransp, cdop, CASE WHEN dtincl IS NOT NULL THEN 1 ELSE "
                                  "0 END, CASE WHEN dtincl = dtalter THEN 1 ELSE 0 END FROM Transp "
                                  "WHERE cdTransp = 101")),
            (QList<QVariantList>{{101, 7, 1, 1}}));
        // The shipper box was ticked in both saves, and the second one must not add its row again.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EMBARCADOR")).toInt(), 1);
    }

    void seguradora() {
        // Four rules for four cases: 1 has the insurer the customer was loaded with and follows; 2
        // has one of its own, 999; 3 has the old insurer but belongs to customer 102; 4 has none
        // and gets none.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, cdSeg) VALUES (1, 101, "
                           "141), (2, 101, 999), (3, 102, 141), (4, 101, NULL)"));
        auto* w = abre();
        edita(w, {{QStringLiteral("cdSeg"), 142}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, cdSeg FROM GerRiscoCli WHERE cdSeg "
                                       "IS NOT NULL ORDER BY 1")),
                 (QList<QVariantList>{{1, 142}, {2, 999}, {3, 141}}));
        QVERIFY(valor(QStringLiteral("SELECT cdSeg FROM GerRiscoCli WHERE cdGerRiscoCli = 4"))
                    .isNull());
        // The window takes the new insurer as the loaded one, so a further change in the same
        // window would look for rules with 142.
        QCOMPARE(w->CdSegCarregado.toInt(), 142);
    }

    // Only an insurer that was set (above 0) when loaded passes its change on to the rules.
    void seguradoraCarregada_data() {
        // The rule has the same insurer as the customer in both rows. A 0 therefore matches too,
        // and it stays only because 0 does not count as an insurer.
        QTest::addColumn<int>("carregada");
        QTest::addColumn<int>("nasRegras");
        QTest::newRow("0 stays") << 0 << 0;
        QTest::newRow("1 follows") << 1 << 142;
    }
    void seguradoraCarregada() {
        QFETCH(int, carregada);
        QFETCH(int, nasRegras);
        exec(QStringLiteral("UPDATE CLIENTE SET cdSeg = :S WHERE cdcli = 101"),
             {{QStringLiteral("S"), carregada}});
        exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, cdSeg) VALUES (1, 101, "
                            ":S)"),
             {{QStringLiteral("S"), carregada}});
        auto* w = abre();
        edita(w, {{QStringLiteral("cdSeg"), 142}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(
            valor(QStringLiteral("SELECT cdSeg FROM GerRiscoCli WHERE cdGerRiscoCli = 1")).toInt(),
            nasRegras);
        // The customer's own row takes the new insurer in both cases; only the passing on to the
        // rules depends on what was loaded.
        QCOMPARE(valor(QStringLiteral("SELECT cdSeg FROM CLIENTE WHERE cdcli = 101")).toInt(), 142);
    }

    // The research expiry time typed on a customer that had none is stored as that time.
    void horaDeVencimentoDasPesquisas() {
        auto* w = abre();
        auto* marca =
            qobject_cast<QCheckBox*>(w->controle(QStringLiteral("flUtilizaHrEspecVencPesq")));
        auto* hora = qobject_cast<QTimeEdit*>(w->controle(QStringLiteral("hrEspecVencPesq")));
        QVERIFY(marca && hora);
        // The tick opens the time edit. The column is NULL at this point, so the time set next is
        // the first one the row gets.
        clica(marca);
        QVERIFY(hora->isEnabled());
        hora->setTime(QTime(8, 30));
        settle();
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        const QVariantList linha = linhas(QStringLiteral("SELECT flUtilizaHrEspecVencPesq, "
                                                         "hrEspecVencPesq FROM CLIENTE WHERE "
                                                         "cdcli = 101"))
                                       .value(0);
        QCOMPARE(linha.value(0).toInt(), 1);
        // Only the time is compared, because the column holds a date-time whose date has no
        // meaning here.
        QCOMPARE(linha.value(1).toDateTime().time(), QTime(8, 30));
    }

    // --- all or nothing -------------------------------------------------------------------

    // A failure after the person row leaves no row of the save written and the window with its
    // changes; the same save succeeds once the failure is gone.
    void tudoOuNada() {
        // execNative returns the error text, so an empty string means that the trigger exists.
        // Without this check a trigger that was not made would let the save through and blame the
        // window. It sits on the notes, which leaves the tables written before them to be undone.
        QCOMPARE(db_->execNative(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON "
                                                "MONITCHECKPOINT BEGIN SELECT RAISE(ABORT, "
                                                "'nota recusada'); END")),
                 QString());
        auto* w = alteraEmTudo();
        caixas_->answer(MsgButton::Yes, kAltera);
        // The failure may bring up boxes that are not listed one by one, so they get their default
        // button. It is switched off right after the save, so that later boxes have to be scripted
        // again.
        caixas_->answerAllWithDefault(true);
        salvar(w);
        caixas_->answerAllWithDefault(false);
        QVERIFY(caixas_->texts().join(QLatin1Char('|')).contains(QStringLiteral("nota recusada")));
        confereNadaGravado(w);

        QCOMPARE(db_->execNative(QStringLiteral("DROP TRIGGER falha")), QString());
        // Drops the boxes of the failed attempt. CONFERE_CAIXAS below then judges the second save
        // alone.
        caixas_->clear();
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        confereTudoGravado(w);
    }

    // Another workstation holds the database's write lock past the lock time-out: the operator
    // is told in the database's information box, none of the tables the save writes changes,
    // the typed values stay, and the same save goes through once the lock is gone.
    void travaDeOutraEstacao() {
        // The window is opened and filled before the lock is taken, so only the save runs into it.
        auto* w = alteraEmTudo();
        // The value is in milliseconds: the save gives up after a tenth of a second and the test
        // does not have to sit through a longer wait.
        exec(QStringLiteral("SET LOCK_TIMEOUT 100"));
        kdv::test::SecondWorkstation outra(*db_);
        // The transaction stays open until the ROLLBACK below, and with it the lock of the other
        // station.
        outra.exec(QStringLiteral("BEGIN TRANSACTION"));
        caixas_->answer(MsgButton::Yes, kAltera);
        caixas_->answer(MsgButton::Ok, kTempoDeBloqueio);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        // Released before the tables are read, so the reads that follow do not depend on the lock.
        outra.exec(QStringLiteral("ROLLBACK"));
        // The failed save must have closed its own transaction. One left open would take in the
        // statements of the next save and keep the database locked for others.
        QVERIFY(!kdv::db::Connection::named(QStringLiteral("db")).inTransaction());
        confereNadaGravado(w);
        // what the operator typed is still there to be saved
        QVERIFY(w->ckEmbarcador->isChecked());
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("nrFone1")).asString(),
                 QStringLiteral("55556666"));
        QCOMPARE(w->QueryCli->fieldByName(QStringLiteral("vlIntervMonitBloq")).asInteger(), 20);
        QCOMPARE(w->QueryCli->fieldByName(QStringLiteral("cdSeg")).asInteger(), 142);

        caixas_->clear();
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        confereTudoGravado(w);
    }

    // A profile that cannot be stored shows its message and leaves the save unwritten.
    void perfilNaoGravado() {
        // Customer 101 has no profile in init, so its first time makes the save insert a row, and
        // a trigger on INSERT is enough to stop it.
        QCOMPARE(db_->execNative(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON "
                                                "PerfilConducaoCli BEGIN SELECT RAISE(ABORT, "
                                                "'perfil'); END")),
                 QString());
        auto* w = abre();
        digitaESai(w->edTempoMinPernoite, QStringLiteral("0800"));
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), 30}});
        caixas_->answer(MsgButton::Yes, kAltera);
        // The window's own message is expected here, not the trigger's text as in tudoOuNada.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Problemas durante a tentativa de "
                                                      "atualização das informações do Perfil de "
                                                      "Condução!"));
        salvar(w);
        CONFERE_CAIXAS();
        // The PPM was valid and the operator confirmed it, but it is undone with the profile.
        // Customer and profile are written together or not at all.
        QCOMPARE(valor(QStringLiteral("SELECT vlIntervMonitBloq FROM CLIENTE WHERE cdcli = 101"))
                     .toInt(),
                 10);
        QVERIFY(valor(QStringLiteral("SELECT DtAlter FROM PJ WHERE cdpfj = 101")).isNull());
        // The typed time stays in the edit, so the operator can save again without typing it.
        QCOMPARE(w->edTempoMinPernoite->text(), QStringLiteral("08:00"));
        QVERIFY(w->Modificado);
    }

    // --- delete and reactivation ----------------------------------------------------------

    void exclusao() {
        // Deletes what makes 101 a customer and a carrier: both rows and its link to itself. The
        // person and its PJ row stay, as do the links to carrier 60 and from customer 102.
        auto* w = abre();
        QVERIFY(w->pbExclui->isEnabled());
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão deste registro?"));
        QTest::mouseClick(w->pbExclui, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE cdcli = 101")).toInt(),
                 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Transp WHERE cdTransp = 101")).toInt(),
                 0);
        QCOMPARE(linhas(QStringLiteral("SELECT cdcli, cdtransp FROM TranspCli ORDER BY cdcli")),
                 (QList<QVariantList>{{101, 60}, {102, 101}}));
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) FROM CADASTROPFJ WHERE CdPFJ = 101")).toInt(), 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM PJ WHERE cdpfj = 101")).toInt(), 1);
    }

    // Refusing the deletion question leaves the customer and its carrier row.
    void exclusaoRecusada() {
        auto* w = abre();
        // The caption and the buttons of the question are checked here; the other delete tests
        // compare the text alone.
        caixas_->answer(MsgButton::No,
                        kdv::test::ExpectedBox{.text = QStringLiteral("Confirma a exclusão deste "
                                                                      "registro?"),
                                               .caption = QStringLiteral("Aviso"),
                                               .buttons = MsgButton::Yes | MsgButton::No});
        QTest::mouseClick(w->pbExclui, Qt::LeftButton);
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE cdcli = 101")).toInt(),
                 1);
        // The carrier row is read as well, since a deletion that did its side rows before asking
        // would show there first.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Transp WHERE cdTransp = 101")).toInt(),
                 1);
    }

    void exclusaoQueFalha() {
        // Refuses the deletion of the customer's row itself, so that work done on its side rows
        // has to be taken back.
        QCOMPARE(db_->execNative(QStringLiteral("CREATE TRIGGER falha BEFORE DELETE ON CLIENTE "
                                                "BEGIN SELECT RAISE(ABORT, 'cliente preso'); END")),
                 QString());
        auto* w = abre();
        caixas_->answer(MsgButton::Yes, QStringLiteral("Confirma a exclusão deste registro?"));
        caixas_->answerAllWithDefault(true);
        QTest::mouseClick(w->pbExclui, Qt::LeftButton);
        settle();
        QVERIFY(caixas_->texts().join(QLatin1Char('|')).contains(QStringLiteral("cliente preso")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE cdcli = 101")).toInt(),
                 1);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM Transp WHERE cdTransp = 101")).toInt(),
                 1);
        // The three links of init: the self-link, which a deletion that goes through removes, is
        // there again or still.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM TranspCli")).toInt(), 3);
        // The window must go on showing the customer, since the row still exists.
        QVERIFY(!w->QueryCli->isEmpty());
    }

    // Reactivation sets the situation at once, and a later save keeps it.
    void reativacao() {
        auto* w = abre(102);
        // The group counts from 0 and the codes from 1: situation 3 is position 2, and after the
        // reactivation situation 1 is position 0.
        QCOMPARE(w->rgSituacao->itemIndex(), 2);
        caixas_->answer(MsgButton::Yes, kReativar);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Cliente reativado!"));
        w->Reativarcliente1->trigger();
        settle();
        CONFERE_CAIXAS();
        QCOMPARE(caixas_->shown().first().caption, QStringLiteral("Confirmação"));
        // Read before a save is made: the menu writes the situation by itself.
        QCOMPARE(valor(QStringLiteral("SELECT flsituacao FROM CLIENTE WHERE cdcli = 102")).toInt(),
                 1);
        QCOMPARE(w->rgSituacao->itemIndex(), 0);

        // Changes another field and saves, to see that the window does not write back the 3 it was
        // loaded with.
        edita(w, {{QStringLiteral("vlIntervMonitBloq"), 11}});
        caixas_->answer(MsgButton::Yes, kAltera);
        salvar(w);
        CONFERE_CAIXAS();
        QCOMPARE(linhas(QStringLiteral("SELECT flsituacao, vlIntervMonitBloq FROM CLIENTE WHERE "
                                       "cdcli = 102")),
                 (QList<QVariantList>{{1, 11}}));
    }

    void reativacaoRecusada() {
        auto* w = abre(102);
        // With No there is no second box: "Cliente reativado!" is not scripted and would be
        // reported as unexpected.
        caixas_->answer(MsgButton::No, kReativar);
        w->Reativarcliente1->trigger();
        settle();
        CONFERE_CAIXAS();
        // Still the 3 that init gave customer 102.
        QCOMPARE(valor(QStringLiteral("SELECT flsituacao FROM CLIENTE WHERE cdcli = 102")).toInt(),
                 3);
    }
};

QTEST_MAIN(TestSalvaCli)
#include "tst_salvacli.moc"
