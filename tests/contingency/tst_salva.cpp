// Saving a contingency rule: the checks of "&Salvar", the post's own checks and key, the writes
// in one transaction (row, tracking notice, list steps; another workstation's write lock), new
// rule and delete, the running window and the forbidden-commands dialog. Offscreen, on the
// embedded engine, with scripted boxes and dialogs and the program clock held by the test.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTest>

#include "contingency/PassosGravacao.h"
#include "contingency/RegistraJanelas.h"
#include "contingency/UCMDNaoPermRegra.h"
#include "contingency/UCadContingNew.h"
#include "contingency/UCadContingNewAvisoTpRastr.h"
#include "core/lib/Parametros.h"
#include "core/lib/UBuscaID.h"
#include "core/lib/UDireitosAcesso.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/forms/MdiHost.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "tests/contingency/AmbienteRegra.h"
#include "tests/support/Foto.h"
#include "tests/support/FreshDatabase.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SecondWorkstation.h"
#include "tests/support/TempInstallation.h"
#include "tests/support/WrittenRows.h"

using kdv::ui::MsgButton;
using kdv::ui::MsgIcon;
namespace OG = kdv::contingency::OrdemGravacao;

using namespace kdv::test::regra;

namespace {

// Builds a time of day on 30/12/1899, the date the time columns carry, so hora(8, 0) equals a
// column stored as '1899-12-30 08:00:00.000'. A time on another date would not compare equal.
QDateTime hora(int h, int m) {
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

using Valores = QList<QPair<QString, QVariant>>;

// The server's words for a write lock held past the lock time-out; no rule of the database
// error table matches them, so the box shows them as they are.
const QString kTempoDeBloqueio = QStringLiteral("Lock request time out period exceeded.");

}  // namespace

// Runs the rule window against a real embedded database: a test stores rows, opens the window on a
// rule, sets dataset fields, queues the answers it expects to give, calls the button's handler and
// then compares the database, the window's flags and the boxes shown. The helpers build on one
// another, from abre() to abreNaRegra() to define(), with novaRegra() for inserts. The scripted
// boxes, dialogs, clock and connection come from AmbienteRegra, and init() rebuilds them with the
// same two customers and two rules. Answers have to be queued before the call that opens their
// box.
class TestSalva : public QObject, protected AmbienteRegra {
    Q_OBJECT

    // Rows with every null as a plain null value.
    TfrmCadContingencia* abre(int cdCli) {
        // The window is made by its class name through the registry, and its input fields are set
        // by name too, so the test passes through the same published names that another caller
        // would use.
        kdv::forms::Form* f =
            kdv::forms::WindowRegistry::create(QStringLiteral("TfrmCadContingencia"), nullptr);
        kdv::forms::setWindowField(f, "CdCliente", cdCli);
        kdv::forms::setWindowField(f, "CodModulo", 20);
        // The customer and the module must be in place before this call, since the window starts
        // up from them. Events are then allowed to settle before anyone reads the window.
        kdv::forms::callInicializa(f);
        settle();
        // A window of another class, or none at all, gives nullptr here, which abreNaRegra()
        // checks before touching the dataset.
        return qobject_cast<TfrmCadContingencia*>(f);
    }

    // The window of the customer on one of its rules; nullptr when the rule is not shown.
    TfrmCadContingencia* abreNaRegra(int cdCli, int regra) {
        auto* w = abre(cdCli);
        // The search also moves the dataset to the rule, so whatever the test does next acts on
        // that row. A test that gets nullptr stops at its QVERIFY instead of changing a
        // neighbouring rule.
        return w && w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {regra}) ? w : nullptr;
    }

    // Sets fields straight in the dataset, in the order of the list, so a field named twice ends
    // with its last value. A null value empties the field. Calling it with an empty list still
    // puts the row in edit, which aviso() uses.
    static void define(TfrmCadContingencia* w, const Valores& valores) {
        // A row already being inserted or edited is left in that state. This lets a test call
        // define() again on a new rule, or correct a refused one, without starting another edit.
        if (!w->editando())
            w->QueryPri->edit();
        for (const auto& [campo, v] : valores)
            w->QueryPri->fieldByName(campo).setValue(v);
        w->HabilitaAbasServicos();  // as ticking a service does
        settle();
    }

    // A new rule with its name and band, on the date the combo shows.
    static void novaRegra(TfrmCadContingencia* w, const QString& nome, const Valores& mais = {}) {
        // The insert has to be started first: define() would otherwise put the current stored rule
        // in edit and overwrite its name and band.
        w->pbNovoClick();
        Valores v{{QStringLiteral("dsNomeRegra"), nome},
                  {QStringLiteral("vlIni"), 0},
                  {QStringLiteral("vlFim"), 500}};
        // The extra values come after the usual ones, so a test may replace the 0 to 500 band by
        // naming vlIni or vlFim itself.
        define(w, v + mais);
    }

    // Fills the grid of chosen products without the dialog that picks them. Row 0 is left for the
    // headings, so two products make three rows, with the name in column 0 and the code in column
    // 1. An empty list leaves the heading row alone.
    static void produtos(TfrmCadContingencia* w, const QList<QPair<QString, int>>& lista) {
        w->sgDst->setRows(int(lista.size()) + 1);
        for (int i = 0; i < lista.size(); ++i) {
            w->sgDst->setCell(0, i + 1, lista[i].first);
            w->sgDst->setCell(1, i + 1, QString::number(lista[i].second));
        }
    }

    // The command names a list of the forbidden-commands dialog shows, in its order.
    static QStringList nomesComandos(kdv::data::DataSet* q) {
        QStringList n;
        for (int r = 0; r < q->rowCount(); ++r)
            n << q->valueAt(r, 0).toString();
        return n;
    }

private slots:
    void init() {
        // The operator's name carries angle brackets on purpose: the notice goes out as HTML, and
        // aviso() expects to find JOSÉ &lt;ADM&gt; in its body. The sender address set here is
        // what the notice must show in dsDe.
        kdv::Parametros().setValue(QStringLiteral("NOMEUSR"), QStringLiteral("OPER"));
        kdv::Parametros().setValue(QStringLiteral("NOMEOP"), QStringLiteral("JOSÉ <ADM>"));
        kdv::Parametros().setValue(QStringLiteral("EmailRemetenteRegra"),
                                   QStringLiteral("regras@kdv.invalid"));
        preparaAmbiente();

        // BOA <MESA> has brackets for the same reason as the operator's name. Customer 102 gets no
        // rule here, which gives novaRegraSemData() a window whose date combo is empty.
        exec(
            QStringLiteral("INSERT INTO CADASTROPFJ (CdPFJ, flTipoPessoa, nrCGCCPF, dsNome) "
                           "VALUES (101, 'J', '11222333000181', 'BOA <MESA>'), (102, 'J', "
                           "'22333444000190', 'HORIZONTE')"));
        // Customer 101 runs from 08:00 to 18:00 and customer 102 has no window. The tests that
        // copy the customer's times to its monitorings rely on this difference.
        exec(
            QStringLiteral("INSERT INTO CLIENTE (cdCli, flsituacao, dtRodarIniCli, "
                           "dtRodarFimCli) VALUES (101, 1, '1899-12-30 08:00:00.000', "
                           "'1899-12-30 18:00:00.000'), (102, 1, NULL, NULL)"));
        // Type 1 asks for a notice and type 2 does not, although it has an address too, so the
        // flag and not the address decides. The blanks around the first address must be gone in
        // the queued message.
        exec(QStringLiteral(
            "INSERT INTO TipoRastreamento (cdTpRastreamento, dsTpRastreamento, flativo, "
            "flComunicaRegra, dsEmailComunicaRegra) VALUES (1, 'COM ESCOLTA', 1, 1, "
            "' rastreio@kdv.invalid '), (2, 'SIMPLES', 1, 0, 'nao@kdv.invalid')"));
        // Both rules share a date, so they are shown together, and ALFA comes before BETA when
        // moving to the next one. They belong to operator 3, while a save stamps operator 7, so a
        // changed CdOp proves that the row was posted.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                           "dsNomeRegra, flSituacao, vlIni, vlFim, CdOp) VALUES (11, 101, "
                           "'2026-03-01 00:00:00.000', 'ALFA', 1, 0, 1000, 3), (12, 101, "
                           "'2026-03-01 00:00:00.000', 'BETA', 1, 1000, 2000, 3)"));
    }

    void cleanup() {
        // Save steps live in a registry outside the window and may hold references to a test's
        // local variables. Left registered, they would run in the next test's save with those
        // variables gone. This runs after tests that registered no step as well.
        kdv::contingency::removePassoGravacao(QStringLiteral("teste"));
        desfazAmbiente();
    }

    // The product codes travel as one bound text, split by the database function.
    void divideTexto_data() {
        // The rows give the text, the separator and the pieces expected in order. They fix how
        // blanks, empty pieces, null and long separators are treated.
        QTest::addColumn<QVariant>("texto");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("pecas");
        QTest::newRow("códigos") << QVariant(QStringLiteral("10,2, 33")) << QStringLiteral(",")
                                 << QStringList{QStringLiteral("10"), QStringLiteral("2"),
                                                QStringLiteral("33")};
        // Two separators in a row, or one at either end, make empty pieces, and those give no row:
        // ",7,," yields one piece and not four.
        QTest::newRow("vazias fora") << QVariant(QStringLiteral(",7,,")) << QStringLiteral(",")
                                     << QStringList{QStringLiteral("7")};
        QTest::newRow("outro separador") << QVariant(QStringLiteral("a;b,c")) << QStringLiteral(";")
                                         << QStringList{QStringLiteral("a"), QStringLiteral("b,c")};
        QTest::newRow("nulo") << QVariant() << QStringLiteral(",") << QStringList{};
        // Tabs, line ends, vertical tabs and form feeds are trimmed at both ends of a piece, while
        // blanks inside stay: " 3 0 " becomes "3 0". The last piece is a single blank, so it is
        // empty after trimming and dropped.
        QTest::newRow("brancos das pontas")
            << QVariant(QStringLiteral("\t10 ,\r\n20\v,\f 3 0 , ")) << QStringLiteral(",")
            << QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("3 0")};
        // A separator of two characters must match whole. The single hyphen in "b-c" is part of
        // the piece, and the four hyphens before "d" are two separators with an empty piece
        // between them.
        QTest::newRow("separador de dois")
            << QVariant(QStringLiteral("a--b-c----d--")) << QStringLiteral("--")
            << QStringList{QStringLiteral("a"), QStringLiteral("b-c"), QStringLiteral("d")};
        QTest::newRow("separador vazio é vírgula")
            << QVariant(QStringLiteral("4,5")) << QString()
            << QStringList{QStringLiteral("4"), QStringLiteral("5")};
        // The no-break space counts as a blank: it is trimmed after ÓLEO, and the last piece, made
        // of nothing else, is dropped.
        QTest::newRow("acentos") << QVariant(QStringLiteral("ÁGUA, ÓLEO\u00A0,\u00A0"))
                                 << QStringLiteral(",")
                                 << QStringList{QStringLiteral("ÁGUA"), QStringLiteral("ÓLEO")};
        // The separator here takes more than one byte in UTF-8. A function that skipped one byte
        // after it would leave a broken character at the start of the next piece.
        QTest::newRow("separador acentuado")
            << QVariant(QStringLiteral("1§ 2§")) << QStringLiteral("§")
            << QStringList{QStringLiteral("1"), QStringLiteral("2")};
        // A number bound in place of a text is split by its written form, so a single code need
        // not be turned into text by the caller.
        QTest::newRow("número") << QVariant(25) << QStringLiteral(",")
                                << QStringList{QStringLiteral("25")};
    }
    void divideTexto() {
        QFETCH(QVariant, texto);
        QFETCH(QString, separador);
        QFETCH(QStringList, pecas);
        // The pieces are read in the order the function returns them and compared as a list, so an
        // exchanged order fails as well as a missing piece.
        QStringList lidas;
        for (const QVariantList& l :
             db_->rows(QStringLiteral("SELECT * FROM dbo.f_SplitChar(:T, :S)"),
                       {{QStringLiteral("T"), texto}, {QStringLiteral("S"), separador}}))
            lidas << l.value(0).toString();
        QCOMPARE(lidas, pecas);
    }

    // Each check of "&Salvar": the first failing one shows its box, shows its tab and focuses its
    // control; nothing is written and the save mode is back to idle. Accepted values are saved.
    void checagens_data() {
        // Each row sets some fields of rule 11 and names the box expected, its caption, the tab
        // left in front and the control with the focus. An empty focus means that the focus is not
        // compared, not that nothing may have it.
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("texto");  // empty: accepted
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QString>("foco");
        const QString atencao = QStringLiteral("Atenção!");
        const QString aviso = QStringLiteral("Aviso");
        const QString duracao = QStringLiteral(
            "Valor inválido para duração da AE (Valor deve estar entre 1 e 60 "
            "dias)!");
        const QString tolerancia = QStringLiteral(
            "Valor inválido para Tolerância para emissão do alerta de posição em atraso (Valor "
            "estar entre 0 e 15 minutos)!");
        const QString ppm = QStringLiteral("Valor PPM fora do intervalo permitdo!");
        // These two values make tracking valid, so the rows built on them reach the later checks.
        // Type 2 is used because it sends no notice, which keeps that part of the save out of
        // these rows.
        const Valores rastr{{QStringLiteral("flRastr"), 1},
                            {QStringLiteral("cdTipoRastreamento"), 2}};
        QTest::newRow("nome vazio") << Valores{{QStringLiteral("dsNomeRegra"), QString()}}
                                    << QStringLiteral("Favor informar o nome da regra.") << atencao
                                    << QString() << QStringLiteral("edtDsNomeRegra");
        QTest::newRow("valor final vazio")
            << Valores{{QStringLiteral("vlFim"), QVariant()}}
            << QStringLiteral("Favor informar o valor final.") << atencao << QString()
            << QStringLiteral("cxDBMaskEdit2");
        // The accepted range is 1 to 60 days with both ends included: 0 and 61 are refused, 1 and
        // 60 are saved. The rows stand on each side of each limit, so a check moved by one fails
        // here.
        QTest::newRow("duração 61")
            << Valores{{QStringLiteral("vlDuracaoAe"), 61}} << duracao << aviso
            << QStringLiteral("tsParametros") << QStringLiteral("edtVlDuracaoAe");
        QTest::newRow("duração 0")
            << Valores{{QStringLiteral("vlDuracaoAe"), 0}} << duracao << aviso
            << QStringLiteral("tsParametros") << QStringLiteral("edtVlDuracaoAe");
        QTest::newRow("duração 60") << Valores{{QStringLiteral("vlDuracaoAe"), 60}} << QString()
                                    << QString() << QString() << QString();
        QTest::newRow("duração 1") << Valores{{QStringLiteral("vlDuracaoAe"), 1}} << QString()
                                   << QString() << QString() << QString();
        // On a tab not shown, the field cannot take the focus.
        QTest::newRow("tolerância 16") << Valores{{QStringLiteral("vlToleranciaAtraso"), 16}}
                                       << tolerancia << aviso << QString() << QString();
        // The tolerance runs from 0 to 15 minutes, so 0 is a valid value here, unlike the duration
        // of the authorization. The rows at -1 and 16 stand just outside.
        QTest::newRow("tolerância 15") << Valores{{QStringLiteral("vlToleranciaAtraso"), 15}}
                                       << QString() << QString() << QString() << QString();
        QTest::newRow("tolerância 0") << Valores{{QStringLiteral("vlToleranciaAtraso"), 0}}
                                      << QString() << QString() << QString() << QString();
        QTest::newRow("tolerância -1") << Valores{{QStringLiteral("vlToleranciaAtraso"), -1}}
                                       << tolerancia << aviso << QString() << QString();
        QTest::newRow("tolerância vazia")
            << Valores{{QStringLiteral("vlToleranciaAtraso"), QVariant()}} << QString() << QString()
            << QString() << QString();
        // The rate is accepted from 1 to 32767, the largest value of a 16-bit integer, and is
        // looked at when tracking is ticked. The refusal opens the tracking tab and puts the focus
        // on the field.
        QTest::newRow("taxa 0") << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 0}} << ppm
                                << atencao << QStringLiteral("tsRastreamento")
                                << QStringLiteral("edtIntervMonitBloq");
        QTest::newRow("taxa 32767") << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 32767}}
                                    << QString() << QString() << QString() << QString();
        QTest::newRow("taxa 1") << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 1}}
                                << QString() << QString() << QString() << QString();
        QTest::newRow("taxa 32768")
            << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 32768}} << ppm << atencao
            << QStringLiteral("tsRastreamento") << QStringLiteral("edtIntervMonitBloq");
        // Without "Rastreamento" the rate is not checked.
        const Valores semRastr{{QStringLiteral("flRastr"), 0}};
        // The same 0 that is refused with tracking ticked goes through here and is stored as 0, so
        // the check depends on the box and not on the value alone.
        QTest::newRow("taxa 0 sem rastreamento")
            << semRastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 0}} << QString()
            << QString() << QString() << QString();
        // (32768 does not fit the small-integer column at all: the database refuses it)
        QTest::newRow("taxa 32767 sem rastreamento")
            << semRastr + Valores{{QStringLiteral("vlIntervMonitBloq"), 32767}} << QString()
            << QString() << QString() << QString();
        // The minutes without position that block the authorization: 0 refused, 1 saved.
        const Valores bloqueio =
            rastr + Valores{{QStringLiteral("flBloqAEVeicSemPosicionamento"), 1}};
        // Three conditions must meet for this check to speak: tracking ticked, the blocking box
        // ticked, and minutes that are 0 or empty. The two bad values have different messages,
        // which is why the empty one has its own row.
        QTest::newRow("minutos sem posição 0")
            << bloqueio + Valores{{QStringLiteral("vlTempoSemPosicao"), 0}}
            << QStringLiteral("Valor inválido campo Tempo Estipulado.") << aviso << QString()
            << QString();
        QTest::newRow("minutos sem posição 1")
            << bloqueio + Valores{{QStringLiteral("vlTempoSemPosicao"), 1}} << QString()
            << QString() << QString() << QString();
        QTest::newRow("permanência 0")
            << Valores{{QStringLiteral("vlTempoMaxPermanencia"), 0}}
            << QStringLiteral(
                   "O campo \"Tempo máximo de permanência permitido\" não pode ser "
                   "preenchido com o valor 0 (zero).")
            << QStringLiteral("Atenção") << QString() << QString();
        // An empty limit is accepted and so is 1, while 0 is refused by name: the operator has to
        // leave the field empty for no limit.
        QTest::newRow("permanência 1") << Valores{{QStringLiteral("vlTempoMaxPermanencia"), 1}}
                                       << QString() << QString() << QString() << QString();
        QTest::newRow("valor inicial vazio")
            << Valores{{QStringLiteral("vlIni"), QVariant()}}
            << QStringLiteral("Favor informar o valor inicial.") << atencao << QString()
            << QStringLiteral("cxDBMaskEdit1");
        // Ticking the box makes another field compulsory. The pattern repeats for tracking,
        // simultaneous trips and the embedded technology: each has a row with the box ticked and
        // its field empty, and one with the box unticked that is accepted.
        QTest::newRow("operação sem tipo") << Valores{{QStringLiteral("flOperaEmbarque"), 1},
                                                      {QStringLiteral("cdOpRastr"), QVariant()}}
                                           << QStringLiteral("Favor informar o tipo de operação.")
                                           << atencao << QString() << QString();
        QTest::newRow("rastreamento sem tipo")
            << Valores{{QStringLiteral("flRastr"), 1},
                       {QStringLiteral("cdTipoRastreamento"), QVariant()}}
            << QStringLiteral("? obrigatório informar o tipo de rastreamento.") << atencao
            << QString() << QString();
        QTest::newRow("minutos sem posição vazios")
            << bloqueio + Valores{{QStringLiteral("vlTempoSemPosicao"), QVariant()}}
            << QStringLiteral("Campo Tempo Estipulado deve ser preenchido.") << aviso << QString()
            << QString();
        // Without the box the minutes are not checked.
        QTest::newRow("minutos 0 sem bloqueio")
            << rastr + Valores{{QStringLiteral("flBloqAEVeicSemPosicionamento"), 0},
                               {QStringLiteral("vlTempoSemPosicao"), 0}}
            << QString() << QString() << QString() << QString();
        QTest::newRow("quantidade simultânea vazia")
            << Valores{{QStringLiteral("flNPermAEcomAE"), 1},
                       {QStringLiteral("vlQtViagSimultaneas"), QVariant()}}
            << QStringLiteral("Campo quantidade deve ser preenchido.") << aviso << QString()
            << QString();
        QTest::newRow("quantidade simultânea 1")
            << Valores{{QStringLiteral("flNPermAEcomAE"), 1},
                       {QStringLiteral("vlQtViagSimultaneas"), 1}}
            << QString() << QString() << QString() << QString();
        // Each check with its field left empty, or with the box that asks for it unticked,
        // lets the save go on.
        QTest::newRow("permanência vazia")
            << Valores{{QStringLiteral("vlTempoMaxPermanencia"), QVariant()}} << QString()
            << QString() << QString() << QString();
        // An empty duration is accepted although 0 is refused, so the check must tell a null from
        // a zero and not read the field as a plain number.
        QTest::newRow("duração vazia") << Valores{{QStringLiteral("vlDuracaoAe"), QVariant()}}
                                       << QString() << QString() << QString() << QString();
        QTest::newRow("taxa vazia")
            << rastr + Valores{{QStringLiteral("vlIntervMonitBloq"), QVariant()}} << QString()
            << QString() << QString() << QString();
        QTest::newRow("quantidade vazia sem limite")
            << Valores{{QStringLiteral("flNPermAEcomAE"), 0},
                       {QStringLiteral("vlQtViagSimultaneas"), QVariant()}}
            << QString() << QString() << QString() << QString();
        QTest::newRow("validação vazia sem inteligência")
            << Valores{{QStringLiteral("flExigeVeicPossuiIE"), 0},
                       {QStringLiteral("flBloqueiaVeicPossuiIE"), QVariant()}}
            << QString() << QString() << QString() << QString();
        QTest::newRow("tipo vazio sem rastreamento")
            << Valores{{QStringLiteral("flRastr"), 0},
                       {QStringLiteral("cdTipoRastreamento"), QVariant()}}
            << QString() << QString() << QString() << QString();
        QTest::newRow("operação vazia sem a caixa")
            << Valores{{QStringLiteral("flOperaEmbarque"), 0},
                       {QStringLiteral("cdOpRastr"), QVariant()}}
            << QString() << QString() << QString() << QString();
        // The validation kind is required once the technology is required. The flag alone, with
        // its combo blank, stops the save.
        QTest::newRow("inteligência sem validação")
            << Valores{{QStringLiteral("flExigeVeicPossuiIE"), 1},
                       {QStringLiteral("flBloqueiaVeicPossuiIE"), QVariant()}}
            << QStringLiteral(
                   "Obrigatório informar o tipo de validação da tecnologia "
                   "embarcada, OnixSat.")
            << QStringLiteral("Alerta") << QString() << QString();

        // Two neighbouring checks failing at once: the earlier one speaks, with its own box,
        // tab and focus, and the later one is never reached.
        const QString nome = QStringLiteral("Favor informar o nome da regra.");
        const QString inicial = QStringLiteral("Favor informar o valor inicial.");
        const QString operacao = QStringLiteral("Favor informar o tipo de operação.");
        const QString tipo = QStringLiteral("? obrigatório informar o tipo de rastreamento.");
        const QString minutosZero = QStringLiteral("Valor inválido campo Tempo Estipulado.");
        const QString quantidade = QStringLiteral("Campo quantidade deve ser preenchido.");
        const QString permanencia = QStringLiteral(
            "O campo \"Tempo máximo de permanência permitido\" não pode ser preenchido com o "
            "valor 0 (zero).");
        const QString inteligencia = QStringLiteral(
            "Obrigatório informar o tipo de validação da tecnologia embarcada, OnixSat.");
        // These groups each break one check and are added together below. Keeping them apart lets
        // a pair fail two checks at once without setting a field that belongs to a third.
        const Valores semOperacao{{QStringLiteral("flOperaEmbarque"), 1},
                                  {QStringLiteral("cdOpRastr"), QVariant()}};
        const Valores semTipo{{QStringLiteral("flRastr"), 1},
                              {QStringLiteral("cdTipoRastreamento"), QVariant()}};
        const Valores semQuantidade{{QStringLiteral("flNPermAEcomAE"), 1},
                                    {QStringLiteral("vlQtViagSimultaneas"), QVariant()}};
        const Valores semValidacao{{QStringLiteral("flExigeVeicPossuiIE"), 1},
                                   {QStringLiteral("flBloqueiaVeicPossuiIE"), QVariant()}};
        // The pairs form a chain that fixes the whole order: name, initial value, final value,
        // operation, tracking type, minutes, quantity, duration, tolerance, stay, technology,
        // rate. A check moved or added in the middle needs its pairs with both neighbours changed
        // here.
        QTest::newRow("nome e valor inicial")
            << Valores{{QStringLiteral("dsNomeRegra"), QString()},
                       {QStringLiteral("vlIni"), QVariant()}}
            << nome << atencao << QString() << QStringLiteral("edtDsNomeRegra");
        QTest::newRow("valor inicial e final")
            << Valores{{QStringLiteral("vlIni"), QVariant()}, {QStringLiteral("vlFim"), QVariant()}}
            << inicial << atencao << QString() << QStringLiteral("cxDBMaskEdit1");
        QTest::newRow("valor final e operação")
            << Valores{{QStringLiteral("vlFim"), QVariant()}} + semOperacao
            << QStringLiteral("Favor informar o valor final.") << atencao << QString()
            << QStringLiteral("cxDBMaskEdit2");
        QTest::newRow("operação e tipo de rastreamento")
            << semOperacao + semTipo << operacao << atencao << QString() << QString();
        QTest::newRow("tipo de rastreamento e minutos vazios")
            << semTipo + Valores{{QStringLiteral("flBloqAEVeicSemPosicionamento"), 1},
                                 {QStringLiteral("vlTempoSemPosicao"), QVariant()}}
            << tipo << atencao << QString() << QString();
        // The minutes check needs tracking on, so the valid tracking values stay in and the only
        // faults are the zero minutes and the empty quantity.
        QTest::newRow("minutos 0 e quantidade vazia")
            << bloqueio + Valores{{QStringLiteral("vlTempoSemPosicao"), 0}} + semQuantidade
            << minutosZero << aviso << QString() << QString();
        QTest::newRow("quantidade vazia e duração 61")
            << semQuantidade + Valores{{QStringLiteral("vlDuracaoAe"), 61}} << quantidade << aviso
            << QString() << QString();
        QTest::newRow("duração 0 e tolerância 16")
            << Valores{{QStringLiteral("vlDuracaoAe"), 0},
                       {QStringLiteral("vlToleranciaAtraso"), 16}}
            << duracao << aviso << QStringLiteral("tsParametros")
            << QStringLiteral("edtVlDuracaoAe");
        QTest::newRow("tolerância 16 e permanência 0")
            << Valores{{QStringLiteral("vlToleranciaAtraso"), 16},
                       {QStringLiteral("vlTempoMaxPermanencia"), 0}}
            << tolerancia << aviso << QString() << QString();
        QTest::newRow("permanência 0 e inteligência sem validação")
            << Valores{{QStringLiteral("vlTempoMaxPermanencia"), 0}} + semValidacao << permanencia
            << QStringLiteral("Atenção") << QString() << QString();
        // Tracking has to be ticked here, or the rate of 0 would not be checked at all and the row
        // would prove nothing about which of the two speaks first.
        QTest::newRow("inteligência sem validação e taxa 0")
            << rastr + semValidacao + Valores{{QStringLiteral("vlIntervMonitBloq"), 0}}
            << inteligencia << QStringLiteral("Alerta") << QString() << QString();
    }
    void checagens() {
        QFETCH(Valores, valores);
        QFETCH(QString, texto);
        QFETCH(QString, legenda);
        QFETCH(QString, aba);
        QFETCH(QString, foco);
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        // The initial value 5 goes in before the row's own values. It tells a written rule from an
        // untouched one, which still holds 0, and rows about vlIni itself override it because the
        // later value wins.
        define(w, Valores{{QStringLiteral("vlIni"), 5}} + valores);
        // The first tab is put in front so that a check which opens another tab makes a visible
        // difference.
        w->pg->setCurrentIndex(0);
        // An accepted row needs its confirmation answered, and that box is compared in full, down
        // to No being the default button. A refused row gets the check's own box and no
        // confirmation, so the checks come before the question.
        if (texto.isEmpty())
            caixas_->answer(MsgButton::Yes, {.text = kAlteracao,
                                             .icon = {},
                                             .caption = QStringLiteral("Confirmação"),
                                             .buttons = MsgButton::Yes | MsgButton::No,
                                             .defaultButton = MsgButton::No});
        else
            caixas_->answer(MsgButton::Ok, texto);
        w->pbSalvaClick();
        // The mode is compared before the two outcomes part, since it must return to idle after a
        // refusal as well as after a save. A mode left behind would change what the next save
        // asks.
        QCOMPARE(w->ModoSalvar, ModoSalvarRegra::Ocioso);
        confereCaixas();
        if (texto.isEmpty()) {
            QVERIFY(w->RegraSalva);
            // No accepted row sets vlIni itself, so 5 is the right value for all of them.
            QCOMPARE(valor(QStringLiteral("SELECT vlIni FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                          "11"))
                         .toString(),
                     QStringLiteral("5"));
            // Every value typed is stored as typed.
            for (const auto& [campo, v] : valores)
                if (!v.isNull())
                    QCOMPARE(valor(QStringLiteral("SELECT %1 FROM GerRiscoCli WHERE "
                                                  "cdGerRiscoCli = 11")
                                       .arg(campo))
                                 .toString(),
                             v.toString());
            // An empty tolerance is stored as 0.
            int tolerancia = 0;
            // Runs for every accepted row. Those that set 0 or 15 expect that number; an empty
            // value turns into 0, and so does a row that does not touch the field.
            for (const auto& [campo, v] : valores)
                if (campo == QLatin1String("vlToleranciaAtraso"))
                    tolerancia = v.toInt();
            QCOMPARE(valor(QStringLiteral("SELECT vlToleranciaAtraso FROM GerRiscoCli WHERE "
                                          "cdGerRiscoCli = 11")),
                     QVariant(tolerancia));
            return;
        }
        QCOMPARE(caixas_->shown().last().caption, legenda);
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Warning);
        // A refused save keeps the row in edit, so the operator can correct the field without
        // typing the rest again.
        QVERIFY(w->editando());
        QCOMPARE(valor(QStringLiteral("SELECT vlIni FROM GerRiscoCli WHERE cdGerRiscoCli = 11"))
                     .toString(),
                 QStringLiteral("0"));
        // A check without a tab of its own leaves the first tab shown.
        QCOMPARE(w->pg->currentWidget(),
                 aba.isEmpty() ? w->pg->widget(0) : w->conteudoAba(aba)->parentWidget());
        if (!foco.isEmpty()) {
            // Checked first because the name is read through the pointer: with no widget in focus
            // the next comparison would use a null.
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        }
    }

    // The save stores each technology combo as its item index less one, none for the blank
    // item, whatever the operator chose without a click.
    void combosNaGravacao_data() {
        // Index 0 is the blank item and is stored as null, while index 1 gives 0 and index 2 gives
        // 1. A blank stored as -1 or 0 would look like a choice made by the operator.
        QTest::addColumn<int>("indice");
        QTest::addColumn<QVariant>("guardado");
        QTest::newRow("em branco") << 0 << QVariant();
        QTest::newRow("primeiro") << 1 << QVariant(0);
        QTest::newRow("segundo") << 2 << QVariant(1);
    }
    void combosNaGravacao() {
        QFETCH(int, indice);
        QFETCH(QVariant, guardado);
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        // The technology flag follows the combo: with the flag on and the combo blank, the save
        // would be refused by its check and the blank case could not be tested.
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")},
                   {QStringLiteral("flExigeVeicPossuiIE"), indice > 0 ? 1 : 0}});
        // Setting the index from code is not a click, so no handler tied to the operator's choice
        // has copied it to the field. The right stored value shows that the save reads the combos
        // itself.
        w->cmbBloqueiaVeicPossuiIE->setCurrentIndex(indice);
        w->cmbPermiteEnvioCMD->setCurrentIndex(indice);
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(w->RegraSalva);
        QCOMPARE(linhas(QStringLiteral("SELECT flBloqueiaVeicPossuiIE, flPermiteEnvioCMD FROM "
                                       "GerRiscoCli WHERE cdGerRiscoCli = 11")),
                 (QList<QVariantList>{{guardado, guardado}}));
    }

    // The validity date may be today at any hour, not tomorrow.
    void dataDeVigencia() {
        // One minute before midnight is the hardest hour for this check: a comparison that mixed
        // the date with the time could take tomorrow as being within the allowed day.
        relogio_->setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 59)));
        auto* w = abre(101);
        for (const char* data : {"10/03/2026", "11/03/2026"}) {
            novaRegra(w, QStringLiteral("NOVA"));
            {
                // The typed text is set with the combo's signals held back, so the window does not
                // react as if a date had been picked. The save then reads the text as it stands.
                const QSignalBlocker b(w->cmbData);
                w->cmbData->setEditText(QLatin1String(data));
            }
            // Both rounds are asked to confirm the inclusion, and the date is refused after that
            // answer. This check belongs to the post, unlike the ones in checagens().
            caixas_->answer(MsgButton::Yes, kInclusao);
            if (QLatin1String(data) == QLatin1String("11/03/2026"))
                caixas_->answer(MsgButton::Ok, QStringLiteral("Data de vigência não pode ser "
                                                              "superior ? data atual."));
            w->pbSalvaClick();
            confereCaixas();
        }
        // Both rules have the same name, so a single row dated the 10th shows that the second was
        // not written. The stored date is at 00:00 although the clock says 23:59.
        QCOMPARE(db_->rows(QStringLiteral("SELECT dtVigencia FROM GerRiscoCli WHERE dsNomeRegra "
                                          "= 'NOVA'")),
                 (QList<QVariantList>{{QDateTime(QDate(2026, 3, 10), QTime(0, 0))}}));
        // The flag speaks of the last save, which was the refused one, even though the first round
        // had saved.
        QVERIFY(!w->RegraSalva);
    }

    // A second active return rule of one customer and date is refused, and the refused new
    // rule keeps its key for the next post; another date or an inactive rule does not conflict.
    void regraDeRetorno_data() {
        QTest::addColumn<QString>("vigencia");
        QTest::addColumn<int>("situacao");
        QTest::addColumn<bool>("recusa");
        QTest::newRow("mesma data") << QStringLiteral("2026-03-01") << 1 << true;
        QTest::newRow("outra data") << QStringLiteral("2026-02-01") << 1 << false;
        QTest::newRow("inativa") << QStringLiteral("2026-03-01") << 0 << false;
    }
    void regraDeRetorno() {
        QFETCH(QString, vigencia);
        QFETCH(int, situacao);
        QFETCH(bool, recusa);
        // VOLTA is already marked as the return rule. The date and the status come from the row,
        // and those two decide whether it stands in the way.
        exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                            "dsNomeRegra, flSituacao, flRegraRetorno, vlIni, vlFim) VALUES (13, "
                            "101, '%1 00:00:00.000', 'VOLTA', %2, 1, 0, 1)")
                 .arg(vigencia)
                 .arg(situacao));
        auto* w = abre(101);
        // When VOLTA is on another date the combo has two, so 01/03/2026 is chosen explicitly
        // before the new rule is made. The new rule takes the date shown, and on VOLTA's own date
        // it would be refused.
        if (vigencia != QLatin1String("2026-03-01")) {
            w->cmbData->setCurrentIndex(w->cmbData->findText(QStringLiteral("01/03/2026")));
            w->cmbDataClick();
        }
        novaRegra(w, QStringLiteral("IDA"), {{QStringLiteral("flRegraRetorno"), 1}});
        caixas_->answer(MsgButton::Yes, kInclusao);
        if (recusa)
            caixas_->answer(MsgButton::Ok,
                            QStringLiteral("A regra VOLTA está definida como \"Regra de "
                                           "retorno\", não é possível cadastrar uma nova regra."));
        w->pbSalvaClick();
        confereCaixas();
        const QString gravada =
            QStringLiteral("SELECT cdGerRiscoCli FROM GerRiscoCli WHERE dsNomeRegra = 'IDA'");
        // The conflict is the one case that leaves no IDA in the table. The two accepted rows end
        // at the return below, as they have no second save to make.
        QCOMPARE(db_->rows(gravada).isEmpty(), recusa);
        if (!recusa)
            return;
        // The key was given to the row before the post was refused, and it must stay there.
        const int chave =
            int(w->QueryPri->fieldByName(QStringLiteral("cdGerRiscoCli")).asInteger());
        QVERIFY(chave > 0);
        // With the return flag off, the conflict is gone and the same unsaved row can be posted
        // again.
        define(w, {{QStringLiteral("flRegraRetorno"), 0}});
        caixas_->answer(MsgButton::Yes, kInclusao);
        w->pbSalvaClick();
        confereCaixas();
        // The stored rule has the key seen after the refusal, and the counter still equals it. Had
        // the second post taken another number, the counter would be past the key.
        QCOMPARE(valor(gravada).toInt(), chave);
        QCOMPARE(valor(QStringLiteral("SELECT vlContador FROM Contador WHERE nmCampo = "
                                      "'CDGERRISCOCLI'"))
                     .toInt(),
                 chave);
    }

    // A new rule's key must be 1 or more: the counter's fifth try giving 0 refuses the post
    // and writes nothing; giving 1 stores the rule under 1.
    void chaveDaNovaRegra_data() {
        // The counter goes up by one on each try. From -5 the five tries give -4, -3, -2, -1 and
        // 0, so no usable key comes out; from -4 the fifth try gives 1, the lowest one allowed.
        QTest::addColumn<int>("contador");  // before the five tries, one step each
        QTest::addColumn<QList<QVariantList>>("gravadas");
        QTest::newRow("0 na quinta") << -5 << QList<QVariantList>{};
        QTest::newRow("1 na quinta") << -4 << QList<QVariantList>{{1, QStringLiteral("NOVA")}};
    }
    void chaveDaNovaRegra() {
        QFETCH(int, contador);
        QFETCH(QList<QVariantList>, gravadas);
        // The counter's row is removed before it is written again, so the start value is the one
        // from the table and not a second row beside it.
        exec(QStringLiteral("DELETE FROM Contador WHERE nmCampo = 'CDGERRISCOCLI'"));
        exec(QStringLiteral(
                 "INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDGERRISCOCLI', %1)")
                 .arg(contador));
        auto* w = abre(101);
        novaRegra(w, QStringLiteral("NOVA"));
        caixas_->answer(MsgButton::Yes, kInclusao);
        if (gravadas.isEmpty())
            caixas_->answer(MsgButton::Ok,
                            QStringLiteral("Não foi possível gerar o código da regra."));
        w->pbSalvaClick();
        confereCaixas();
        QCOMPARE(w->RegraSalva, !gravadas.isEmpty());
        // The search also covers codes below 11, so a rule stored under 0 or a negative key would
        // be seen even if its name had been lost. ALFA and BETA, 11 and 12, stay out.
        QCOMPARE(linhas(QStringLiteral("SELECT cdGerRiscoCli, dsNomeRegra FROM GerRiscoCli "
                                       "WHERE cdGerRiscoCli < 11 OR dsNomeRegra = 'NOVA'")),
                 gravadas);
    }

    // After a move the base has asked whether to save: the save asks nothing more.
    void salvaAoNavegar() {
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")}});
        // One answer is queued for the whole move. If the save also asked its usual confirmation,
        // a second box would come up that nothing here answers.
        caixas_->answer(MsgButton::Yes,
                        QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?"));
        // The move goes through Navega(), which is given the handler of the next button. That is
        // the path that makes the offer before it leaves the rule.
        w->Navega(&TfrmCadBaseIP1::pbProximoClick);
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA 2")));
        QCOMPARE(w->ModoSalvar, ModoSalvarRegra::Ocioso);

        // Nothing marked as changed: nothing to save (the rule saved holds its review flag).
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        w->QueryPri->edit();
        // The row is in edit but not marked as changed, so the save has to go by the mark and not
        // by the dataset's state. It says that there is nothing to do and leaves RegraSalva false,
        // although the save before it had succeeded.
        w->Modificado = false;
        caixas_->answer(MsgButton::Ok, QStringLiteral("N?o h? opera??es a consolidar!!!"));
        w->pbSalvaClick();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informa??o"));
        QVERIFY(!w->RegraSalva);
    }

    // A move whose offer to save is answered "Não" (the changes dropped, the move made) or
    // cancelled (the rule stays changed) leaves the next save asking its confirmation.
    void recusaAoNavegar_data() {
        // After a No the window is on the next rule, 12, without the change. After a Cancel it is
        // still on 11. The two paths must both leave the save in its idle mode.
        QTest::addColumn<MsgButton>("resposta");
        QTest::addColumn<int>("regra");  // the rule shown after the move
        QTest::newRow("não") << MsgButton::No << 12;
        QTest::newRow("cancelar") << MsgButton::Cancel << 11;
    }
    void recusaAoNavegar() {
        QFETCH(MsgButton, resposta);
        QFETCH(int, regra);
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")}});
        caixas_->answer(resposta, QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas ?"));
        w->Navega(&TfrmCadBaseIP1::pbProximoClick);
        confereCaixas();
        QCOMPARE(w->regraAtual(), regra);
        // This changes whichever rule is shown: BETA after a No, ALFA after a Cancel. The change
        // makes the next save have something to ask about.
        define(w, {{QStringLiteral("vlIni"), 7}});
        // The confirmation must come up here. If the abandoned move had left its "already asked"
        // mode behind, the save would write without asking. Answering No also keeps the database
        // as it was for the last check.
        caixas_->answer(MsgButton::No, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(!w->RegraSalva);
        // Counts over both rules, so neither the dropped name nor the declined value may have been
        // written anywhere.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCli WHERE vlIni = 7 OR "
                                      "dsNomeRegra = 'ALFA 2'"))
                     .toInt(),
                 0);
    }

    // The tracking team's notice: queued when the rule's tracking type notifies, with the
    // stored type when the combo has none, and its names escaped in the HTML body.
    void aviso_data() {
        // The subject says which tracking type the notice names, and an empty one means that no
        // message may be queued. The list text is what the body must show for the products.
        QTest::addColumn<bool>("nova");
        QTest::addColumn<Valores>("valores");
        QTest::addColumn<QString>("assunto");  // empty: no notice
        QTest::addColumn<QString>("produtos");
        const QString com = QStringLiteral("Ativação/alteração de regra com rastreamento ");
        const Valores rastr1{{QStringLiteral("flRastr"), 1},
                             {QStringLiteral("cdTipoRastreamento"), 1}};
        QTest::newRow("tipo que avisa")
            << false << rastr1 << com + QStringLiteral("COM ESCOLTA") << QString();
        QTest::newRow("tipo que não avisa")
            << false
            << Valores{{QStringLiteral("flRastr"), 1}, {QStringLiteral("cdTipoRastreamento"), 2}}
            << QString() << QString();
        QTest::newRow("nova sem produtos")
            << true << rastr1 << com + QStringLiteral("COM ESCOLTA") << QString();
        // A name with a blank is enclosed in double quotes in the list, and the quotes are then
        // escaped for HTML, so SOM ALTO shows up between two &quot; marks while TV stays bare.
        QTest::newRow("nova com produtos") << true << rastr1 << com + QStringLiteral("COM ESCOLTA")
                                           << QStringLiteral("TV, &quot;SOM ALTO&quot;");
        // Nothing is given for the type, so the combo is emptied below. The stored type 1 still
        // decides that a notice goes out, but its subject says NÃO DEFINIDO because the name comes
        // from the combo.
        QTest::newRow("tipo armazenado")
            << false << Valores{} << com + QStringLiteral("NÃO DEFINIDO") << QString();
    }
    void aviso() {
        QFETCH(bool, nova);
        QFETCH(Valores, valores);
        QFETCH(QString, assunto);
        QFETCH(QString, produtos);
        // The stored rule gets the notifying type. Rows that choose type 2 in the window show that
        // the choice there comes before the stored one.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET cdTipoRastreamento = 1 WHERE cdGerRiscoCli = "
                           "11"));
        exec(
            QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (1, 'TV'), (2, 'SOM "
                           "ALTO')"));
        auto* w = abre(101);
        if (nova) {
            // The new rule is also called ALFA, so the same body can be expected for a new rule
            // and a changed one.
            novaRegra(w, QStringLiteral("ALFA"), valores);
        } else {
            QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
            define(w, valores);
            if (valores.isEmpty())  // the combo without a value
                define(w, {{QStringLiteral("cdTipoRastreamento"), QVariant()}});
        }
        // The class name is needed because the test's own QString produtos hides the helper of
        // that name.
        if (!produtos.isEmpty())
            TestSalva::produtos(w, {{QStringLiteral("TV"), 1}, {QStringLiteral("SOM ALTO"), 2}});
        caixas_->answer(MsgButton::Yes, nova ? kInclusao : kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        // The message is read through the connection directly: the local list has the name of the
        // base's linhas() helper and hides it. These rows keep empty values as the driver gives
        // them, which the null checks below allow for.
        const QList<QVariantList> linhas = db_->rows(QStringLiteral(
            "SELECT dsDe, dsPara, dsAssunto, flSituacao, dsTexto, dsModulo, CdOp, flFormato, "
            "vlQtdeEnvio, dtIncl, cdEmail, dsCopia, dsArqAnexos, arAnexo FROM EnvioEmail"));
        if (assunto.isEmpty()) {
            QCOMPARE(linhas.size(), 0);
            return;
        }
        QCOMPARE(linhas.size(), 1);
        const QVariantList& l = linhas.first();
        // The first four columns are the sender from the parameters, the tracking type's address
        // with its blanks gone, the subject and a status of 0.
        QCOMPARE(l.mid(0, 4), (QVariantList{QStringLiteral("regras@kdv.invalid"),
                                            QStringLiteral("rastreio@kdv.invalid"), assunto, 0}));
        // The body is compared whole. The customer and the operator show their brackets as &lt;
        // and &gt;, so a name typed into a register cannot become markup in the message. Only the
        // products part differs between rows.
        QCOMPARE(l[4].toString(),
                 QStringLiteral("<p><b>Atenção!</b><p/><p><b>Verifique as alterações/inclusões "
                                "abaixo:</b></p><br><p><b>Cliente: </b>BOA &lt;MESA&gt;</p><p><b>"
                                "Regra GR: </b>ALFA</p><p><b>Produtos da regra: </b>") +
                     produtos +
                     QStringLiteral("</p><p><b>Usuário criação/alteração regra: </b>JOSÉ "
                                    "&lt;ADM&gt;</p>"));
        QCOMPARE(l.mid(5, 4), (QVariantList{QStringLiteral("Quintar"), 7, 1, 3}));
        // The time and the key are not predictable here, so they are checked for being present and
        // for being above 0.
        QVERIFY(!l[9].isNull());
        QVERIFY(l[10].toInt() > 0);
        // No copy and no attachment.
        QVERIFY(l[11].isNull() && l[12].isNull() && l[13].isNull());
    }

    // The first rule of an installation (code 1), second by name: a save with nothing typed
    // still posts it (the operator and time stamped), one whose tracking combo has no value
    // sends the notice by the stored type; the window stays on the rule either way.
    void regraDeCodigoUm_data() {
        // Code 1 is the lowest valid key, where a test written as "above 1" would take the rule
        // for an unsaved one. The second row also empties the tracking type.
        QTest::addColumn<bool>("semTipo");
        QTest::addColumn<QString>("assunto");
        const QString com = QStringLiteral("Ativação/alteração de regra com rastreamento ");
        QTest::newRow("nada digitado") << false << com + QStringLiteral("COM ESCOLTA");
        QTest::newRow("tipo armazenado") << true << com + QStringLiteral("NÃO DEFINIDO");
    }
    void regraDeCodigoUm() {
        QFETCH(bool, semTipo);
        QFETCH(QString, assunto);
        // BETA is the one renumbered, so the rule under test is not the first shown. A save that
        // reloaded the list and stayed at the top would end on ALFA and fail.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET cdGerRiscoCli = 1, cdTipoRastreamento = 1 "
                           "WHERE cdGerRiscoCli = 12"));
        auto* w = abreNaRegra(101, 1);
        QVERIFY(w);
        // Opening the window must not put the row in edit by itself. With nothing typed, the save
        // has to start the edit on its own to be able to post.
        QVERIFY(!w->editando());
        if (semTipo)
            define(w, {{QStringLiteral("cdTipoRastreamento"), QVariant()}});
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(w->RegraSalva);
        QCOMPARE(w->regraAtual(), 1);
        // CdOp went from 3 to 7 and the change time is filled, so the row was really posted. The
        // time is reduced to 0 or 1 because its exact value does not matter here.
        QCOMPARE(linhas(QStringLiteral("SELECT CdOp, CASE WHEN dtAlter IS NULL THEN 0 ELSE 1 END "
                                       "FROM GerRiscoCli WHERE cdGerRiscoCli = 1")),
                 (QList<QVariantList>{{7, 1}}));
        QCOMPARE(linhas(QStringLiteral("SELECT dsAssunto FROM EnvioEmail")),
                 (QList<QVariantList>{{assunto}}));
    }

    // The product names in the notice's body: one comma text, a name holding a blank, a comma
    // or a double quote enclosed in double quotes (inner ones doubled), ", " between names.
    void avisoNomesDosProdutos_data() {
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<QString>("texto");
        QTest::newRow("um nome") << QStringList{"TV"} << QStringLiteral("TV");
        QTest::newRow("três nomes")
            << QStringList{"TV", "RADIO", "DVD"} << QStringLiteral("TV, RADIO, DVD");
        QTest::newRow("branco") << QStringList{"SOM ALTO", "TV"}
                                << QStringLiteral("&quot;SOM ALTO&quot;, TV");
        // A blank is put after each comma of the finished list, including the one inside the
        // quoted name, so "A,B" is shown as "A, B".
        QTest::newRow("vírgula") << QStringList{"TV", "A,B"}
                                 << QStringLiteral("TV, &quot;A, B&quot;");
        // The double quote inside the name is doubled and the name is enclosed: TV"12 becomes
        // "TV""12" before the HTML escape, which gives four &quot; marks in all.
        QTest::newRow("aspas") << QStringList{"TV\"12"}
                               << QStringLiteral("&quot;TV&quot;&quot;12&quot;");
        // The name ends in a quote, so its end has three in a row: two for the doubled inner one
        // and one that closes the name.
        QTest::newRow("aspas e branco") << QStringList{"TELA 12\"", "RADIO"}
                                        << QStringLiteral("&quot;TELA 12&quot;&quot;&quot;, RADIO");
    }
    void avisoNomesDosProdutos() {
        QFETCH(QStringList, nomes);
        QFETCH(QString, texto);
        auto* w = abre(101);
        novaRegra(w, QStringLiteral("ALFA"),
                  {{QStringLiteral("flRastr"), 1}, {QStringLiteral("cdTipoRastreamento"), 1}});
        QList<QPair<QString, int>> lista;
        // The codes just count up from 1, and no product is stored for them. The names in the
        // notice therefore come from the grid and not from the product table.
        for (const QString& n : nomes)
            lista.append({n, int(lista.size()) + 1});
        produtos(w, lista);
        caixas_->answer(MsgButton::Yes, kInclusao);
        w->pbSalvaClick();
        confereCaixas();
        const QString corpo = valor(QStringLiteral("SELECT dsTexto FROM EnvioEmail")).toString();
        const QString antes = QStringLiteral("<p><b>Produtos da regra: </b>");
        // The list is cut out of the body, from the end of its heading to the next closing tag, so
        // this test does not depend on the rest of the text. The body is printed when the heading
        // is missing, since the position would be -1.
        const qsizetype i = corpo.indexOf(antes);
        QVERIFY2(i >= 0, qPrintable(corpo));
        QCOMPARE(corpo.mid(i + antes.size()).section(QStringLiteral("</p>"), 0, 0), texto);
    }

    // The notice's key must be above 0: a key of 0 queues nothing, the next one (1) queues it.
    void avisoSemChave() {
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET cdTipoRastreamento = 1, flRastr = 1 WHERE "
                           "cdGerRiscoCli = 11"));
        // With the counter at -1, the first save gets 0 for the message and the second gets 1. The
        // old counter row is removed so that no other value is in play.
        exec(QStringLiteral("DELETE FROM Contador WHERE nmCampo = 'CDEMAIL'"));
        exec(QStringLiteral("INSERT INTO Contador (nmCampo, vlContador) VALUES ('CDEMAIL', -1)"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        for (const char* nome : {"ALFA 2", "ALFA 3"}) {
            define(w, {{QStringLiteral("dsNomeRegra"), QString::fromUtf8(nome)}});
            caixas_->answer(MsgButton::Yes, kAlteracao);
            w->pbSalvaClick();
            confereCaixas();
            // The rule is saved in both rounds: a message without a usable key is left out without
            // undoing the save it belongs to.
            QVERIFY(w->RegraSalva);
        }
        // Two saves and one message, under key 1. A row with key 0 would show up here as well, as
        // the query has no filter.
        QCOMPARE(linhas(QStringLiteral("SELECT cdEmail FROM EnvioEmail")),
                 (QList<QVariantList>{{1}}));
    }

    // A product suggesting another tracking type brings up the notice (the products with a
    // type, by name, whose types go the other way): "&Não" writes nothing, "&Sim" lets the save
    // go on.
    void avisoTipoRastreamento() {
        // With the rule on type 1, SOM is the product that goes another way. RADIO has no type and
        // suggests nothing, so it must stay out of the list shown.
        exec(
            QStringLiteral("INSERT INTO Produtos (cdProd, dsProd, cdTpRastreamento) VALUES (1, "
                           "'TV', 1), (2, 'RADIO', NULL), (3, 'SOM', 2)"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")},
                   {QStringLiteral("flRastr"), 1},
                   {QStringLiteral("cdTipoRastreamento"), 1}});
        produtos(
            w,
            {{QStringLiteral("TV"), 1}, {QStringLiteral("RADIO"), 2}, {QStringLiteral("SOM"), 3}});
        // Kept outside the loop because the dialog fills it while the save is running and it is
        // compared after the save returns.
        QList<QVariantList> mostrados;
        // The refusal has to come first: it leaves the rule changed and unsaved, and the second
        // round saves that same change. In the other order nothing would be left to refuse.
        for (const char* botao : {"btnNao", "btnSim"}) {
            // The button's name is copied into the script, which runs later, inside the save. The
            // script reads the dialog's list before it clicks, because the click ends the dialog.
            modais_->expect([&, botao](QDialog& d) {
                auto* aviso = qobject_cast<TfrmCadContingNewAvisoTpRastr*>(&d);
                Q_ASSERT(aviso);
                kdv::test::foto(*aviso, QStringLiteral("contingencia_aviso_tipo"));
                mostrados.clear();
                for (int r = 0; r < aviso->qryProdutos->rowCount(); ++r)
                    mostrados << QVariantList{aviso->qryProdutos->valueAt(r, 0),
                                              aviso->qryProdutos->valueAt(r, 1)};
                aviso->findChild<QPushButton*>(QLatin1String(botao))->click();
                return d.result();
            });
            caixas_->answer(MsgButton::Yes, kAlteracao);
            w->pbSalvaClick();
            confereCaixas();
            // Both TV and SOM are listed, though TV agrees with the rule: once one product
            // differs, the dialog shows those that have a type, by product name. The list is the
            // same in both rounds.
            QCOMPARE(mostrados,
                     (QList<QVariantList>{{QStringLiteral("SOM"), QStringLiteral("SIMPLES")},
                                          {QStringLiteral("TV"), QStringLiteral("COM ESCOLTA")}}));
            const QVariant nome =
                valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE "
                                     "cdGerRiscoCli = 11"));
            const int avisos = valor(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt();
            if (QLatin1String(botao) == QLatin1String("btnNao")) {
                QCOMPARE(nome, QVariant(QStringLiteral("ALFA")));
                QCOMPARE(avisos, 0);
                // The refused save leaves the change pending, and the next round depends on that.
                QVERIFY(w->GetModificado());
            } else {
                QCOMPARE(nome, QVariant(QStringLiteral("ALFA 2")));
                QCOMPARE(avisos, 1);
            }
        }
    }

    // The notice comes only for a product type other than the rule's; products without a
    // type, or of type 0, suggest nothing.
    void avisoPorTipo_data() {
        // The products are given by code: 1 has type 1, 2 has none, 3 has type 2 and 4 has type 0.
        // With the rule on type 1, product 1 alone brings no notice, while 1 and 3 together do.
        QTest::addColumn<int>("tipoRegra");
        QTest::addColumn<QList<int>>("produtos");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("o mesmo tipo") << 1 << QList<int>{1} << false;
        QTest::newRow("o mesmo tipo e outro") << 1 << QList<int>{1, 3} << true;
        QTest::newRow("outro tipo") << 2 << QList<int>{1} << true;
        QTest::newRow("tipo 0") << 2 << QList<int>{4} << false;
        QTest::newRow("sem tipo") << 2 << QList<int>{2} << false;
    }
    void avisoPorTipo() {
        QFETCH(int, tipoRegra);
        QFETCH(QList<int>, produtos);
        QFETCH(bool, aviso);
        exec(
            QStringLiteral("INSERT INTO Produtos (cdProd, dsProd, cdTpRastreamento) VALUES (1, "
                           "'TV', 1), (2, 'RADIO', NULL), (3, 'SOM', 2), (4, 'PEDRA', 0)"));
        // The position in this list is the product's code, so a name is found with nomes[3].
        // Position 0 is a filler, as no product has that code.
        const QStringList nomes{QString(), QStringLiteral("TV"), QStringLiteral("RADIO"),
                                QStringLiteral("SOM"), QStringLiteral("PEDRA")};
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")},
                   {QStringLiteral("flRastr"), 1},
                   {QStringLiteral("cdTipoRastreamento"), tipoRegra}});
        QList<QPair<QString, int>> lista;
        for (int p : produtos)
            lista.append({nomes[p], p});
        // The local list of codes hides the helper, so the helper is called through this.
        this->produtos(w, lista);
        // A dialog is scripted just for the rows that expect one, and the count of dialogs run is
        // compared at the end. A notice in the other rows would be noticed and so would a missing
        // one.
        if (aviso)
            modais_->expect([](QDialog& d) {
                d.findChild<QPushButton*>(QStringLiteral("btnSim"))->click();
                return d.result();
            });
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QCOMPARE(modais_->ran().size(), aviso ? 1 : 0);
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA 2")));
    }

    // Every write of a save is one transaction: a failing step rolls back the row, the notice
    // and the steps before it, shows one message and keeps the edits; the next save writes all.
    void falhaDesfazTudo_data() {
        // Each row picks the point of the save at which the step fails. The text is the box
        // expected; an empty one means that the database's own words are shown and are checked by
        // their content.
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("texto");
        const QString inclusao = QStringLiteral(
            "Problemas durante a inclusão de regra de contingência.\r\nOperação Cancelada!");
        QTest::newRow("passo da inclusão") << int(OG::Embarcadores) << inclusao;
        QTest::newRow("lista") << int(OG::Rotas) << QString();
        // the transaction's first and last steps, and the product links written before it
        QTest::newRow("primeiro passo da inclusão") << int(OG::ProdutosRemovidos) << inclusao;
        QTest::newRow("último passo da inclusão") << int(OG::SegurancaAdicional) << inclusao;
        QTest::newRow("produtos incluídos") << int(OG::ProdutosIncluidos) << QString();
    }
    void falhaDesfazTudo() {
        QFETCH(int, ordem);
        QFETCH(QString, texto);
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET cdTipoRastreamento = 1, flRastr = 1 WHERE "
                           "cdGerRiscoCli = 11"));
        QStringList ordemVista;
        bool falha = true;
        // Registers a step under the given order number. The step reads the rule, notes what it
        // saw, writes one row through the connection it receives, and may then fail. The name is
        // captured by copy because the parameter is gone by the time the save runs; the rest is
        // shared with the test.
        const auto passo = [&](int onde, const QString& nome) {
            kdv::contingency::registraPassoGravacao(
                {onde,
                 QStringLiteral("teste"),
                 {},
                 [&, nome](TfrmCadContingencia&, kdv::db::Connection& banco) {
                     // The row is already written when the steps run.
                     const QString lida =
                         banco
                             .execute(QStringLiteral(
                                 "SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = 11"))
                             .resultSets.value(0)
                             .rows.value(0)
                             .value(0)
                             .toString();
                     // The name is stored with what the step read. "destinos:ALFA 2" shows that
                     // the rule's row was already changed, but still inside the transaction, when
                     // the step ran.
                     ordemVista << nome + QLatin1Char(':') + lida;
                     banco.execute(QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, dsDesc) "
                                                  "VALUES (1, :D)"),
                                   {{QStringLiteral("D"), nome}});
                     // The failure comes after the step's own insert, so the rollback has to undo
                     // the failing step's work too and not just that of the steps before it.
                     if (nome == QLatin1String("falha") && falha)
                         throw kdv::db::EngineError(QStringLiteral("Falha de teste"));
                 },
                 {},
                 {}});
        };
        passo(ordem, QStringLiteral("falha"));
        // Registered after the failing step and expected before it, so the run does not follow the
        // order of registration. Its row gives the rollback something written by a step that had
        // succeeded.
        passo(OG::Destinos, QStringLiteral("destinos"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")}});
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok, texto);
        w->pbSalvaClick();
        confereCaixas();
        // With no text expected, the caption is compared with itself, which leaves it open. The
        // rows with the inclusion message must have the caption Erro.
        QCOMPARE(caixas_->shown().last().caption,
                 texto.isEmpty() ? caixas_->shown().last().caption : QStringLiteral("Erro"));
        if (texto.isEmpty())
            QVERIFY(caixas_->shown().last().text.contains(QStringLiteral("Falha de teste"),
                                                          Qt::CaseInsensitive));
        QCOMPARE(ordemVista,
                 (QStringList{QStringLiteral("destinos:ALFA 2"), QStringLiteral("falha:ALFA 2")}));
        // The three places a save writes to are read in turn: the rule, the queued message and the
        // steps' rows. Each must be as it was before the save.
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 0);
        // The window must not take the failed save for a good one: the flag is off, the change is
        // still marked and the typed name is still in the field.
        QVERIFY(!w->RegraSalva);
        QVERIFY(w->GetModificado());
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).asString(),
                 QStringLiteral("ALFA 2"));

        // The steps share this variable, so they stay registered and simply stop failing. The
        // second save runs the same steps on the same edits.
        falha = false;
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(w->RegraSalva);
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA 2")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt(), 1);
        // One row from each of the two steps. Three or four would mean that something of the first
        // save had survived its rollback.
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM MONITCHECKPOINT")).toInt(), 2);
    }

    // Another workstation holds the database's write lock past the lock time-out: the operator
    // is told in the database's information box, neither the rule, its products, its audit rows
    // nor the tracking team's notice are written, what was typed stays, and the same save goes
    // through once the lock is gone.
    void travaDeOutraEstacao() {
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET cdTipoRastreamento = 1, flRastr = 1 WHERE "
                           "cdGerRiscoCli = 11"));
        exec(
            QStringLiteral("INSERT INTO Produtos (cdProd, dsProd) VALUES (1, 'TV'), (2, 'SOM "
                           "ALTO')"));
        // The number of audit rows is taken before the window is opened, and the comparison after
        // the refusal is exact, so neither opening nor the failed save may add one.
        const int auditoria = valor(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")).toInt();
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")}});
        produtos(w, {{QStringLiteral("TV"), 1}, {QStringLiteral("SOM ALTO"), 2}});
        // The wait for the lock is cut to 100 milliseconds, so the test meets the time-out
        // quickly. The message is the same as after a long wait.
        exec(QStringLiteral("SET LOCK_TIMEOUT 100"));
        kdv::test::SecondWorkstation outra(*db_);
        // The second connection keeps its transaction open during the whole save, so this window's
        // writes time out while its reads before them still work.
        outra.exec(QStringLiteral("BEGIN TRANSACTION"));
        caixas_->answer(MsgButton::Yes, kAlteracao);
        // The post's audit row, written before the transaction, fails first.
        caixas_->answer(MsgButton::Ok, kTempoDeBloqueio);
        // Three boxes follow the confirmation: the time-out of the audit row, the notice that the
        // log was not written, and the time-out of the save itself. A failed audit row does not
        // stop the save, which is why it goes on to meet the lock again.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Não foi possível gravar log! "));
        caixas_->answer(MsgButton::Ok, kTempoDeBloqueio);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        QCOMPARE(caixas_->shown().last().caption, QStringLiteral("Informação do Banco de Dados"));
        QCOMPARE(caixas_->shown().last().icon, MsgIcon::Information);
        // The lock is released before the database is compared. The state read next is what the
        // failed save left behind.
        outra.exec(QStringLiteral("ROLLBACK"));
        // A transaction left open on the window's connection would take the next save into it, or
        // hold the lock against other stations.
        QVERIFY(!kdv::db::Connection::named(QStringLiteral("db")).inTransaction());
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA")));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliProd")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt(), 0);
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")).toInt(), auditoria);
        QVERIFY(!w->RegraSalva);
        QVERIFY(w->GetModificado());
        // The name and both products are read from the window's controls, so this is what the
        // operator sees and not just what the dataset remembers.
        QCOMPARE(w->edtDsNomeRegra->text(), QStringLiteral("ALFA 2"));
        QCOMPARE(nomes(w->sgDst), (QStringList{QStringLiteral("TV"), QStringLiteral("SOM ALTO")}));

        // Nothing is typed again: the same click now writes the rule, its two products, one
        // message and new audit rows.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        settle();
        confereCaixas();
        QVERIFY(w->RegraSalva);
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA 2")));
        QCOMPARE(db_->rows(QStringLiteral("SELECT cdProd FROM GerRiscoCliProd WHERE "
                                          "cdGerRiscoCli = 11 ORDER BY cdProd")),
                 (QList<QVariantList>{{1}, {2}}));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM EnvioEmail")).toInt(), 1);
        QVERIFY(valor(QStringLiteral("SELECT COUNT(*) FROM LOG_TARV")).toInt() > auditoria);
    }

    // A new rule: without any date the server's date is taken; with dates, one must be shown.
    void novaRegraSemData() {
        // Customer 102 has no rule, so there is no date to show and none to choose.
        auto* w = abre(102);
        QCOMPARE(w->cmbData->count(), 0);
        novaRegra(w, QStringLiteral("PRIMEIRA"));
        QCOMPARE(w->cmbData->currentText(), QStringLiteral("10/03/2026"));
        // The first post fills what is still empty then.
        const QStringList zerados{QStringLiteral("FLCADMOT"),
                                  QStringLiteral("FLCADAJUD"),
                                  QStringLiteral("FLCADVEIC"),
                                  QStringLiteral("FLCADAGENTE"),
                                  QStringLiteral("FLMONITFONE"),
                                  QStringLiteral("FLRASTR"),
                                  QStringLiteral("FLCOMBOIO"),
                                  QStringLiteral("FLESCOLTA"),
                                  QStringLiteral("FLROTA"),
                                  QStringLiteral("FLCERCA"),
                                  QStringLiteral("flTravaBau"),
                                  QStringLiteral("flBloqPernoite"),
                                  QStringLiteral("flVelocidade"),
                                  QStringLiteral("flJornadaTrabalho"),
                                  QStringLiteral("flDirecaoContinua"),
                                  QStringLiteral("flPerDataRetroativa")};
        // The fields are emptied after the new rule was started, so a default given at that moment
        // is wiped out. Whatever the database holds afterwards was filled in by the post.
        Valores vazios{{QStringLiteral("flAlertaParada"), QVariant()}};
        for (const QString& coluna : zerados)
            vazios.append({coluna, QVariant()});
        define(w, vazios);
        caixas_->answer(MsgButton::Yes, {.text = kInclusao,
                                         .icon = {},
                                         .caption = QStringLiteral("Confirmação"),
                                         .buttons = MsgButton::Yes | MsgButton::No,
                                         .defaultButton = MsgButton::No});
        w->pbSalvaClick();
        confereCaixas();
        // Most empty flags are stored as 0, but the stopped-vehicle alert is stored as 1. The date
        // is 10/03/2026 at 00:00, the one the combo received.
        QCOMPARE(linhas(QStringLiteral("SELECT CdCli, dtVigencia, flCadMot, flAlertaParada FROM "
                                       "GerRiscoCli WHERE dsNomeRegra = 'PRIMEIRA'")),
                 (QList<QVariantList>{{102, QDateTime(QDate(2026, 3, 10), QTime(0, 0)), 0, 1}}));
        // Every default a new rule gets on its way to the database.
        for (const QString& coluna : zerados + QStringList{QStringLiteral("vlToleranciaAtraso"),
                                                           QStringLiteral("flExigeVeicPossuiIE"),
                                                           QStringLiteral("flValidaTpRastr"),
                                                           QStringLiteral("flNPermAEcomAE"),
                                                           QStringLiteral("flRevisaRegraAE")})
            QCOMPARE(coluna + QLatin1Char('=') +
                         valor(QStringLiteral("SELECT %1 FROM GerRiscoCli WHERE dsNomeRegra = "
                                              "'PRIMEIRA'")
                                   .arg(coluna))
                             .toString(),
                     coluna + QStringLiteral("=0"));
        QCOMPARE(linhas(QStringLiteral("SELECT flSituacao, flAlertaParada FROM GerRiscoCli WHERE "
                                       "dsNomeRegra = 'PRIMEIRA'")),
                 (QList<QVariantList>{{1, 1}}));

        // Customer 101 has a date but the combo is set to show none, so it is not clear where the
        // new rule would go. The window refuses before it starts the insert.
        auto* w2 = abre(101);
        w2->cmbData->setCurrentIndex(-1);
        caixas_->answer(MsgButton::Ok, QStringLiteral("Campo 'Data de vig?ncia' deve ser "
                                                      "preenchido."));
        w2->pbNovoClick();
        confereCaixas();
        QVERIFY(!w2->editando());
    }

    // A save of a stored rule in which every column the window writes takes a value other than
    // the stored one: the whole row reads back with the new values, the carried and the read-only
    // columns as they were, the change stamped.
    void linhaInteira() {
        // One column of the rule with its stored value, what the operator types and, when the save
        // writes something else, what must be read back.
        struct Coluna {
            const char* nome;
            QVariant antigo;
            QVariant novo;       // null: not touched by the operator
            QVariant escrito{};  // when the save writes other than the field holds
            // Picks the expected value: the one given as written if there is one, then the typed
            // one, then the stored one. vlIni goes from 0 to 7 and must read 7; fltipoequip has no
            // typed value and must still read EQ.
            QVariant lido() const {
                return escrito.isValid() ? escrito : novo.isNull() ? antigo : novo;
            }
        };
        const auto t = [](int h, int m) { return QVariant(hora(h, m)); };
        // The order is that of the row as read back, since the expected values are matched by
        // position. Numbers differ from one column to the next, such as 10 and 11 then 12 and 13,
        // so a value written to a neighbour shows. The typed ones respect the checks of the save:
        // a duration of 29, a tolerance of 5. The last twenty entries are the columns the operator
        // does not touch.
        const QList<Coluna> colunas{
            {"dsNomeRegra", QStringLiteral("ALFA"), QStringLiteral("ALFA NOVA")},
            {"vlIni", 0, 7},
            {"vlFim", 1000, 900},
            {"flSituacao", 1, 0},
            {"flRegraRetorno", 0, 1},
            {"flRevisaRegraAE", 0, 1},
            {"flCadMot", 0, 1},
            {"flCadAjud", 0, 1},
            {"flCadVeic", 0, 1},
            {"flMonitFone", 0, 1},
            {"flRastr", 0, 1},
            {"cdTipoRastreamento", 1, 2},
            {"flViagemLogistica", 0, 1},
            {"flRota", 0, 1},
            {"flCerca", 0, 1},
            {"flComboio", 0, 1},
            {"flEscolta", 0, 1},
            {"flNaoRequerCarreta", 0, 1},
            {"flCadAgente", 0, 1},
            {"flViagemEscolta", 0, 1},
            {"flViagemVazio", 0, 1},
            {"flOperaEmbarque", 0, 1},
            {"cdOpRastr", 3, 4},
            {"cdOperaEmbarque", 5, 6},
            {"dsServEmb", QStringLiteral("SERV A"), QStringLiteral("SERV B")},
            {"cdOperacaoCli", 8, 9},
            {"flMotFuncionario", 0, 1},
            {"flMotAgregado", 0, 1},
            {"flMotTerceiro", 0, 1},
            {"flVeicFrota", 0, 1},
            {"flVeicAgregado", 0, 1},
            {"flVeicTerceiro", 0, 1},
            {"vlTempoCadMot", 10, 11},
            {"vlQtdeViagMot", 12, 13},
            {"vlQtdeViagMonitMot", 14, 15},
            {"vlIdadeMaxVeiculo", 16, 17},
            {"vlIdadeMaxCarreta", 18, 19},
            {"vlIntervMonitRisco", 20, 21},
            {"vlIntervMonitNorm", 22, 23},
            {"vlIntervMonitBloq", 24, 25},
            {"dtRodarIni", t(7, 0), t(6, 30)},
            {"dtRodarFim", t(19, 0), t(20, 15)},
            {"flTravaBau", 0, 1},
            {"flBloqPernoite", 0, 1},
            {"flAlertaParada", 0, 1},
            {"flGeraVeicParadoSBloq", 0, 1},
            {"flAlertaIgnicaoLig", 0, 1},
            {"flExigeVeicPossuiIE", 0, 1},
            {"flBloqueiaVeicPossuiIE", 0, 1},
            {"flPermiteEnvioCMD", 0, 1},
            {"flValidaTpRastr", 0, 2},
            // Rebuilt from the company lists, which hold no company here.
            {"dsValidaRastSatelital", QStringLiteral("|9|"), QStringLiteral("|7|"),
             QVariant(QString(QLatin1String("")))},
            {"dsValidaRastGPRS", QStringLiteral("|8|"), QStringLiteral("|6|"),
             QVariant(QString(QLatin1String("")))},
            {"vltempocontatofone", 26, 27},
            {"vlDuracaoAe", 28, 29},
            {"flBloqAEVeicSemPosicionamento", 0, 1},
            {"vlTempoSemPosicao", 30, 31},
            {"vlTempoSolicitaTemperatura", 32, 33},
            {"flLerAutoMacros", 0, 1},
            {"flLerAutoAlarmes", 0, 1},
            {"flNaoImprimeAE", 0, 1},
            {"flAlertaPosFimViagBxTdsDoc", 0, 1},
            {"flAlertaPosFimViagSaidaUltCli", 0, 1},
            {"flPerDataRetroativa", 0, 1},
            {"vlToleranciaAtraso", 4, 5},
            {"vlTempoMaxPermanencia", 34, 35},
            {"flBloqVeicSemTemp", 0, 1},
            {"vlBloqVeicSemTempMin", 36, 37},
            {"flIgnorarVeicManutAE", 0, 1},
            {"cdGerenciadoraRisco", 38, 39},
            {"flObrigFotoMot", 0, 1},
            {"flBloqueiaEmissaoAeSensorTemp", 0, 1},
            {"flBloqueiaGerarAEMotSuspenso", 0, 1},
            {"flNPermAEcomAE", 0, 1},
            {"vlQtViagSimultaneas", 40, 41},
            {"flCriarAEIniciada", 0, 1},
            {"flPermiteReconstrucaoAut", 0, 1},
            {"vlDistanciaReconRotaAut", 420, 430},
            {"flPermiteParadasKmOrigem", 0, 1},
            {"vlParadaKmOrig", 44, 45},
            {"flPermiteParadasKmDestino", 0, 1},
            {"vlParadaKmDest", 46, 47},
            {"flPontoApoioFixoGR", 0, 1},
            {"flValidaCheckList", 0, 2},
            {"flValidaCheckListTerceiro", 0, 1},
            {"VLVELOCEXCESSO", 80, 90},
            {"flDirecaoContinua", 0, 1},
            {"flVelocidade", 0, 1},
            {"flJornadaTrabalho", 0, 1},
            {"flTipoSeguro", 0, 1},
            {"cdSeg", 48, 49},
            {"cdCliEmbarcadorDDR", 50, 51},
            {"fltipoequip", QStringLiteral("EQ"), {}},
            {"dsmodequip", QStringLiteral("MOD"), {}},
            {"dsfabequip", QStringLiteral("FAB"), {}},
            {"vltempocadajuda", 52, {}},
            {"vlqtdeviagajuda", 53, {}},
            {"vltempocadagente", 54, {}},
            {"vltempocasaagente", 55, {}},
            {"flRespAuto", 1, {}},
            {"flIsca", 1, {}},
            {"fl2Rastreador", 1, {}},
            {"vlMinIsca", 56, {}},
            {"flTpValidaIsca", 1, {}},
            {"flUtilizaRotaDinamica", 1, {}},
            {"flLeituraAutomaticaMacroMsg", 1, {}},
            {"flNaoGerarAlarmes", 1, {}},
            {"cdReguladora", 57, {}},
            {"cdCorret", 58, {}},
            {"vlJornadaTrabalho", 59, {}},
            {"vlTempoMinPernoite", 60, {}},
            {"flValidaANTT", 1, {}},
        };
        // The window stamps the change with the machine's time.
        relogio_->setNow(QDateTime::currentDateTime());
        exec(QStringLiteral("UPDATE CLIENTE SET flUtilizaRotaDinamica = 1 WHERE cdCli = 101"));
        // The stored row starts with operator 3 and fixed times for its creation and last change.
        // After the save the operator must be 7, the creation time the same and the change time
        // new.
        QStringList sets{QStringLiteral("CdOp = 3"),
                         QStringLiteral("dtIncl = '2026-01-02 03:04:05.000'"),
                         QStringLiteral("dtAlter = '2026-01-05 06:07:08.000'")};
        kdv::db::Params antigos;
        // Each column is set through a parameter of its own name, so the times, numbers and texts
        // reach the database with their types and need no quoting here.
        for (const Coluna& c : colunas) {
            sets << QStringLiteral("%1 = :%1").arg(QLatin1String(c.nome));
            antigos.set(QLatin1String(c.nome), c.antigo);
        }
        db_->exec(QStringLiteral("UPDATE GerRiscoCli SET %1 WHERE cdGerRiscoCli = 11")
                      .arg(sets.join(QStringLiteral(", "))),
                  antigos);

        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        // Columns without a new value are left out altogether. Setting them to null would empty
        // them, and the test is there to show that the save carries them over.
        Valores novos;
        for (const Coluna& c : colunas)
            if (!c.novo.isNull())
                novos.append({QLatin1String(c.nome), c.novo});
        define(w, novos);
        // Index 2 stores 1, the value the table of columns expects for both. The save reads these
        // two from the combos, so setting the fields alone would not be enough.
        w->cmbBloqueiaVeicPossuiIE->setCurrentIndex(2);
        w->cmbPermiteEnvioCMD->setCurrentIndex(2);
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(w->RegraSalva);

        // Taken right after the save, so it is close to the change time the window stamped. It
        // goes into the expected row and is also handed to the function that formats it.
        const QDateTime agora = db_->value(QStringLiteral("SELECT GETDATE()")).toDateTime();
        QVariantList esperado{11, 101, QDateTime(QDate(2026, 3, 1), QTime(0, 0))};
        // The operator and the two times sit in the row before the last twenty columns, so the
        // list is cut there. A column added to the untouched group changes this number in both
        // places.
        for (const Coluna& c : colunas.mid(0, colunas.size() - 20))
            esperado << c.lido();
        esperado << 7 << QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)) << agora;
        for (const Coluna& c : colunas.mid(colunas.size() - 20))
            esperado << c.lido();
        // Two more columns follow that are not in the list above, and both must read back as two
        // bars.
        esperado << QStringLiteral("||") << QStringLiteral("||");
        KDV_COMPARE_ROWS(
            kdv::test::rows::GerRiscoCli,
            kdv::test::readRows(kdv::test::rows::GerRiscoCli, QStringLiteral("cdGerRiscoCli = 11")),
            QStringList{kdv::test::rowText(esperado, agora)});
    }

    // Without the right to alter, a stored rule is not saved; a step's own check refuses the
    // save before anything is written.
    void salvaRecusada() {
        // The right is taken from the operator before the window is opened, so the window works
        // without it from its start.
        QStringList direitos = kdv::ListaDireitosAcesso();
        direitos.removeAll(QStringLiteral("200004002"));
        kdv::ListaDireitosAcesso() = direitos;
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 2")}});
        // This is the one box queued: without the right, the operator is told so and is not asked
        // to confirm anything.
        caixas_->answer(MsgButton::Ok, QStringLiteral("Alteração não permitida!"));
        w->pbSalvaClick();
        confereCaixas();

        // The right is given back for the second half, so the refusal there can come only from the
        // step's own check.
        kdv::ListaDireitosAcesso() << QStringLiteral("200004002");
        auto* w2 = abreNaRegra(101, 11);
        QVERIFY(w2);
        define(w2, {{QStringLiteral("dsNomeRegra"), QStringLiteral("ALFA 3")}});
        int verificado = 0;
        // The step has no write, just the last function, which the save calls to ask whether it
        // may go on. It counts its calls and answers no.
        kdv::contingency::registraPassoGravacao({OG::SegurancaAdicional,
                                                 QStringLiteral("teste"),
                                                 {},
                                                 {},
                                                 {},
                                                 [&](TfrmCadContingencia&) {
                                                     ++verificado;
                                                     return false;
                                                 }});
        // No answer is queued here, so the step's check has to run before the confirmation is
        // asked. It is called once, and the save mode returns to idle after the refusal.
        w2->pbSalvaClick();
        confereCaixas();
        QCOMPARE(verificado, 1);
        QCOMPARE(w2->ModoSalvar, ModoSalvarRegra::Ocioso);
        QCOMPARE(valor(QStringLiteral("SELECT dsNomeRegra FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                      "11")),
                 QVariant(QStringLiteral("ALFA")));
    }

    // Delete asks first; only the rule row goes, its lists stay.
    void exclusao() {
        // One row of a list that belongs to rule 11. It must outlive the rule, as the delete does
        // not reach into the lists.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCliOri (cdGerRiscoCli, CdPais) "
                           "VALUES (11, 1)"));
        // A rule of another customer with a lower code stays too.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                           "dsNomeRegra, flSituacao, vlIni, vlFim, CdOp) VALUES (10, 102, "
                           "'2026-03-01 00:00:00.000', 'GAMA', 1, 0, 10, 3)"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        const QString pergunta = QStringLiteral("Confirma exclusão da regra selecionada?");
        // The first question is answered No and is compared in full, with No as the default
        // button, so pressing Enter does not delete. Rules 10, 11 and 12 are still there
        // afterwards.
        caixas_->answer(MsgButton::No, {.text = pergunta,
                                        .icon = {},
                                        .caption = QStringLiteral("Confirmação"),
                                        .buttons = MsgButton::Yes | MsgButton::No,
                                        .defaultButton = MsgButton::No});
        w->pbExcluiClick();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCli")).toInt(), 3);
        caixas_->answer(MsgButton::Yes, pergunta);
        w->pbExcluiClick();
        confereCaixas();
        // Rules 10 and 12 are left. A delete that went by anything wider than the code, such as
        // the date, would have taken them too.
        QCOMPARE(db_->rows(QStringLiteral(
                     "SELECT cdGerRiscoCli FROM GerRiscoCli ORDER BY cdGerRiscoCli")),
                 (QList<QVariantList>{{10}, {12}}));
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM GerRiscoCliOri")).toInt(), 1);
        // The window shows just BETA: the deleted rule is off the list, and rule 10 belongs to
        // another customer.
        QCOMPARE(w->QueryPri->rowCount(), 1);
    }

    // A typed time is stored on 30/12/1899; a text that is no time is refused and empties it.
    void entradaHora_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<bool>("invalida");
        QTest::newRow("22:00") << QStringLiteral("22:00") << QVariant(hora(22, 0)) << false;
        QTest::newRow("07:05") << QStringLiteral("07:05") << QVariant(hora(7, 5)) << false;
        // An untouched input mask counts as empty and not as a wrong time, so it empties the field
        // without a box.
        QTest::newRow("máscara vazia") << QStringLiteral("  :  ") << QVariant() << false;
        QTest::newRow("vazio") << QString() << QVariant() << false;
        QTest::newRow("25:00") << QStringLiteral("25:00") << QVariant() << true;
        // The minutes are checked as well as the hour, and a wrong text is not carried over to the
        // next hour: 12:61 is refused and does not become 13:01.
        QTest::newRow("12:61") << QStringLiteral("12:61") << QVariant() << true;
        // The last minute of the day and the first past it; an hour's last minute and the next.
        QTest::newRow("23:59") << QStringLiteral("23:59") << QVariant(hora(23, 59)) << false;
        QTest::newRow("24:00") << QStringLiteral("24:00") << QVariant() << true;
        QTest::newRow("00:00") << QStringLiteral("00:00") << QVariant(hora(0, 0)) << false;
        QTest::newRow("12:59") << QStringLiteral("12:59") << QVariant(hora(12, 59)) << false;
        QTest::newRow("12:60") << QStringLiteral("12:60") << QVariant() << true;
    }
    void entradaHora() {
        QFETCH(QString, texto);
        QFETCH(QVariant, guardado);
        QFETCH(bool, invalida);
        // The stored start is 09:00, so a field that ends up empty was really emptied. Without a
        // value to begin with, the refused rows would prove nothing.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1, cdTipoRastreamento = 2, "
                           "dtRodarIni = '1899-12-30 09:00:00.000' WHERE cdGerRiscoCli = 11"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        // The edit sits on the tracking tab, and it can take the focus only while that tab is in
        // front.
        w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsRastreamento"))->parentWidget());
        settle();
        if (invalida)
            caixas_->answer(MsgButton::Ok, {.text = QStringLiteral("Hora Inv?lida"),
                                            .icon = kdv::ui::MsgIcon::Information,
                                            .caption = QStringLiteral("Informação!"),
                                            .buttons = MsgButton::Ok});
        w->dfDtRodarIniRastrea->setFocus();
        // The old text is selected and deleted before typing, so the new digits do not mix with
        // 09:00. The row with an empty text types nothing and tests the deletion alone.
        w->dfDtRodarIniRastrea->selectAll();
        QTest::keyClick(w->dfDtRodarIniRastrea, Qt::Key_Delete);
        QTest::keyClicks(w->dfDtRodarIniRastrea, texto);
        // Hands the typed text over as finished. The box for a wrong time has to be scripted
        // before this call.
        w->dfDtRodarIniRastrea->confirmaTexto();
        confereCaixas();
        const QVariant v = w->QueryPri->fieldByName(QStringLiteral("dtRodarIni")).value();
        // The nulls are compared first: converting a null to a date would give an invalid date and
        // a less clear failure.
        QCOMPARE(v.isNull(), guardado.isNull());
        if (!guardado.isNull())
            QCOMPARE(v.toDateTime(), guardado.toDateTime());
        // Both tabs show the one window.
        QCOMPARE(w->dfDtRodarIniMonit->text(), w->dfDtRodarIniRastrea->text());
    }

    // A text the edit got from elsewhere (not typed) is replaced by the field's time at the next
    // move, even to a rule of the same time.
    void horaMostradaDeNovo_data() {
        QTest::addColumn<QString>("posto");
        QTest::newRow("outra hora") << QStringLiteral("07:30");
        QTest::newRow("vazio") << QString();
    }
    void horaMostradaDeNovo() {
        QFETCH(QString, posto);
        // Both rules get the same start, so moving between them does not change the field's value.
        // An edit that refreshed only on a change of value would keep the foreign text.
        exec(QStringLiteral("UPDATE GerRiscoCli SET dtRodarIni = '1899-12-30 09:00:00.000'"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        QCOMPARE(w->dfDtRodarIniRastrea->text(), QStringLiteral("09:00"));
        // Set from code, so the edit does not take it as typed and the field still holds 09:00.
        // The check after it makes sure that the edit really shows something else before the move.
        w->dfDtRodarIniRastrea->setText(posto);
        QVERIFY(w->dfDtRodarIniRastrea->text() != QLatin1String("09:00"));
        QTest::mouseClick(w->pbProximo, Qt::LeftButton);
        settle();
        QCOMPARE(w->regraAtual(), 12);
        QCOMPARE(w->dfDtRodarIniRastrea->text(), QStringLiteral("09:00"));
        // The monitoring tab has its own edit on the same field, and it must show the same time
        // after the move.
        QCOMPARE(w->dfDtRodarIniMonit->text(), QStringLiteral("09:00"));
        confereCaixas();
    }

    // An end before the start: the tracking tab asks (No blanks the start), the monitoring tab
    // only warns and keeps both.
    void ordemDasHoras_data() {
        QTest::addColumn<QString>("aba");
        QTest::addColumn<QDateTime>("fim");
        QTest::addColumn<int>("resposta");  // 0: no box
        QTest::addColumn<bool>("inicioMantido");
        const QString rastr = QStringLiteral("tsRastreamento");
        const QString monit = QStringLiteral("tsMonitoracao");
        // The start is 22:00 in each row, so 06:00 counts as earlier: a window that runs past
        // midnight is taken as out of order and needs the operator's word on the tracking tab.
        QTest::newRow("rastreamento, sim") << rastr << hora(6, 0) << int(MsgButton::Yes) << true;
        QTest::newRow("rastreamento, não") << rastr << hora(6, 0) << int(MsgButton::No) << false;
        QTest::newRow("monitoração") << monit << hora(6, 0) << int(MsgButton::Ok) << true;
        // The end one minute before the start is out of order; the same time is not.
        QTest::newRow("rastreamento, um minuto antes")
            << rastr << hora(21, 59) << int(MsgButton::No) << false;
        // Equal times bring up no box, so the check asks whether the end is before the start and
        // not whether it is after it. The rows at 21:59 stand one minute on the other side.
        QTest::newRow("rastreamento, mesma hora") << rastr << hora(22, 0) << 0 << true;
        QTest::newRow("monitoração, um minuto antes")
            << monit << hora(21, 59) << int(MsgButton::Ok) << true;
        QTest::newRow("monitoração, mesma hora") << monit << hora(22, 0) << 0 << true;
    }
    void ordemDasHoras() {
        QFETCH(QString, aba);
        QFETCH(QDateTime, fim);
        QFETCH(int, resposta);
        QFETCH(bool, inicioMantido);
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET flRastr = 1, cdTipoRastreamento = 2 WHERE "
                           "cdGerRiscoCli = 11"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w,
               {{QStringLiteral("dtRodarIni"), hora(22, 0)}, {QStringLiteral("dtRodarFim"), fim}});
        w->pg->setCurrentWidget(w->conteudoAba(aba)->parentWidget());
        // The same disorder has a different box on each tab: a plain warning on monitoring, a
        // question with No as the default on tracking. A resposta of 0 queues nothing.
        if (aba == QLatin1String("tsMonitoracao") && resposta)
            caixas_->answer(MsgButton(resposta),
                            QStringLiteral("Hora Inicial e Final para Rodar, est?o incorretas!"));
        else if (resposta)
            caixas_->answer(MsgButton(resposta),
                            {.text = QStringLiteral("A Hora inicial ? maior que a final. Confirma "
                                                    "esta informa??o?"),
                             .icon = {},
                             .caption = QStringLiteral("Confirmação"),
                             .buttons = MsgButton::Yes | MsgButton::No,
                             .defaultButton = MsgButton::No});
        // The edit passed to the check tells the window which tab the operator was on, so it must
        // belong to the tab put in front above.
        auto* deixado =
            aba == QLatin1String("tsMonitoracao") ? w->dfDtRodarFimMonit : w->dfDtRodarFimRastrea;
        w->ValidaIntervaloRodar(*deixado);
        confereCaixas();
        // Answering No empties the start and leaves the end alone. In the other rows both times
        // stay, even though they are out of order.
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dtRodarIni")).isNull(), !inicioMantido);
        QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dtRodarFim")).asDateTime(), fim);
    }

    // Removing a stored window with trips under way: confirmed, saved, its commands gone and one
    // note on each monitoring of the rule's trips in progress. Declined or refused: the times
    // come back and nothing changes.
    void remocaoIntervalo_data() {
        // The two numbers are the answers to the two questions, first about the trips and then
        // about the save. A refusal of the first means that the second is not asked.
        QTest::addColumn<QString>("aba");
        QTest::addColumn<int>("confirmaViagens");  // -1: not asked
        QTest::addColumn<int>("confirmaSalva");
        QTest::addColumn<bool>("removida");
        const QString rastr = QStringLiteral("tsRastreamento");
        QTest::newRow("confirmada") << rastr << int(MsgButton::Yes) << int(MsgButton::Yes) << true;
        QTest::newRow("viagens recusada") << rastr << int(MsgButton::No) << -1 << false;
        QTest::newRow("gravação recusada")
            << rastr << int(MsgButton::Yes) << int(MsgButton::No) << false;
        // On the monitoring tab the same emptying asks nothing and removes nothing: the removal
        // belongs to the tracking tab.
        QTest::newRow("na aba monitoração") << QStringLiteral("tsMonitoracao") << -1 << -1 << false;
    }
    void remocaoIntervalo() {
        QFETCH(QString, aba);
        QFETCH(int, confirmaViagens);
        QFETCH(int, confirmaSalva);
        QFETCH(bool, removida);
        // The name has an apostrophe, which must reach the note's text as D'AGUA. A statement put
        // together by joining texts would break on it.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET dsNomeRegra = 'D''AGUA', flRastr = 1, "
                           "cdTipoRastreamento = 2, dtRodarIni = '1899-12-30 08:00:00.000', "
                           "dtRodarFim = '1899-12-30 18:00:00.000' WHERE cdGerRiscoCli = 11"));
        exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO'), (6, "
                           "'SIRENE')"));
        // Rule 10 of another customer, with a lower code, holds a command and a trip too.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                           "dsNomeRegra, flSituacao, vlIni, vlFim, CdOp) VALUES (10, 102, "
                           "'2026-03-01 00:00:00.000', 'GAMA', 1, 0, 10, 3)"));
        // Rule 11 forbids commands 5 and 6, and the other two rules forbid one of these each. A
        // removal that went by the command's code would take theirs too.
        exec(
            QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI) VALUES "
                           "(5, 11), (6, 11), (5, 12), (6, 10)"));
        // Trips: two under way on one monitoring, one 61 days old, one finished, one not
        // started, one under way of each other rule.
        exec(QStringLiteral(
            "INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, cdMonitViag, flSituacao, dtIni, dtFim, "
            "dtPrevIni) VALUES "
            "(1, 11, 701, 1, '2026-03-09 08:00:00.000', NULL, '2026-03-09 08:00:00.000'), "
            "(2, 11, 701, 1, '2026-03-09 09:00:00.000', NULL, '2026-03-09 09:00:00.000'), "
            "(3, 11, 702, 1, '2026-01-08 08:00:00.000', NULL, '2026-01-08 08:00:00.000'), "
            "(4, 11, 703, 1, '2026-03-08 08:00:00.000', '2026-03-09 08:00:00.000', "
            "'2026-03-08 08:00:00.000'), "
            "(5, 11, 704, 1, NULL, NULL, '2026-03-09 08:00:00.000'), "
            "(6, 12, 705, 1, '2026-03-09 08:00:00.000', NULL, '2026-03-09 08:00:00.000'), "
            // an hour inside the sixty days, and an hour beyond them
            "(7, 11, 706, 1, '2026-01-09 11:00:00.000', NULL, '2026-01-09 11:00:00.000'), "
            "(8, 11, 707, 1, '2026-01-09 09:00:00.000', NULL, '2026-01-09 09:00:00.000'), "
            "(9, 10, 708, 1, '2026-03-09 08:00:00.000', NULL, '2026-03-09 08:00:00.000')"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        w->pg->setCurrentWidget(w->conteudoAba(aba)->parentWidget());
        // Both times are emptied in the window while the database still holds 08:00 to 18:00. That
        // difference is what makes this a removal.
        define(w, {{QStringLiteral("dtRodarIni"), QVariant()},
                   {QStringLiteral("dtRodarFim"), QVariant()}});
        // The clock stands at 10/03/2026 10:00, and sixty days before it is 09/01/2026 10:00. Trip
        // 7, from 11:00 that day, counts and trip 8, from 09:00, does not. With trips 1 and 2 that
        // makes the three of the question; the others are too old, finished, not started or of
        // another rule.
        if (confirmaViagens >= 0)
            caixas_->answer(
                MsgButton(confirmaViagens),
                QStringLiteral("Esta regra está vinculada a 3 viagens neste momento e "
                               "esta alteração pode afetar a atuação sobre as mesmas. "
                               "Será gerado Checkpoint desta ação para todas as "
                               "monitorações afetadas. \r\nDeseja realmente prosseguir?"));
        if (confirmaSalva >= 0)
            caixas_->answer(MsgButton(confirmaSalva), kAlteracao);
        w->ValidaIntervaloRodar(aba == QLatin1String("tsMonitoracao") ? *w->dfDtRodarFimMonit
                                                                      : *w->dfDtRodarFimRastrea);
        confereCaixas();
        // The flag stays off even in the confirmed case, where the save did run.
        QVERIFY(!w->RegraSalva);
        const QList<QVariantList> notas =
            linhas(QStringLiteral("SELECT cdMonit, CdOp, cdPonto, CdCid, dsDesc, flOrigem FROM "
                                  "MONITCHECKPOINT ORDER BY cdMonit"));
        const int comandos =
            valor(QStringLiteral("SELECT COUNT(*) FROM CMDREGRANPERMHORARIO WHERE CDGERRISCOCLI "
                                 "= 11"))
                .toInt();
        const QVariantList janela =
            db_
                ->rows(QStringLiteral(
                    "SELECT dtRodarIni, dtRodarFim FROM GerRiscoCli WHERE cdGerRiscoCli = 11"))
                .value(0);
        // Compared before the outcomes part: the commands of rules 10 and 12 must be there whether
        // or not the removal went ahead.
        QCOMPARE(linhas(QStringLiteral("SELECT CDCOMANDO, CDGERRISCOCLI FROM CMDREGRANPERMHORARIO "
                                       "WHERE CDGERRISCOCLI <> 11 ORDER BY CDGERRISCOCLI")),
                 (QList<QVariantList>{{6, 10}, {5, 12}}));
        if (!removida) {
            QCOMPARE(notas.size(), 0);
            QCOMPARE(comandos, 2);
            QCOMPARE(janela, (QVariantList{hora(8, 0), hora(18, 0)}));
            // Where no question was asked, the window has nothing to take back, so the fields are
            // not compared. After a refusal they must hold the stored 08:00 and 18:00 again.
            if (confirmaViagens < 0)  // the pickers stay as the operator left them
                return;
            QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dtRodarIni")).asDateTime(),
                     hora(8, 0));
            QCOMPARE(w->QueryPri->fieldByName(QStringLiteral("dtRodarFim")).asDateTime(),
                     hora(18, 0));
            return;
        }
        QCOMPARE(comandos, 0);
        QVERIFY(janela.value(0).isNull() && janela.value(1).isNull());
        // Three trips but two notes, because trips 1 and 2 run on the same monitoring, 701. Each
        // note carries operator 7 and the rule's code and name.
        QCOMPARE(notas,
                 (QList<QVariantList>{
                     {701, 7, QVariant(), QVariant(),
                      QStringLiteral("O INTERVALO PARA RODAR E COMANDOS QUE NAO DEVERIAM SER "
                                     "ENVIADOS NO INTERVALO FORAM REMOVIDOS MESMO EXISTINDO AES "
                                     "VINCULADAS A REGRA \"11 - D'AGUA\"."),
                      0},
                     {706, 7, QVariant(), QVariant(),
                      QStringLiteral("O INTERVALO PARA RODAR E COMANDOS QUE NAO DEVERIAM SER "
                                     "ENVIADOS NO INTERVALO FORAM REMOVIDOS MESMO EXISTINDO AES "
                                     "VINCULADAS A REGRA \"11 - D'AGUA\"."),
                      0}}));
    }

    // A window stored from 00:00 does not count as removed: no question, the commands stay.
    void remocaoDesdeMeiaNoite() {
        // A start of 00:00 has the value 0 as a time of day, the same as no time, so the window is
        // not seen as one that existed.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET dtRodarIni = '1899-12-30 00:00:00.000', "
                           "dtRodarFim = '1899-12-30 06:00:00.000' WHERE cdGerRiscoCli = 11"));
        exec(
            QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI) VALUES "
                           "(5, 11)"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsRastreamento"))->parentWidget());
        define(w, {{QStringLiteral("dtRodarIni"), QVariant()},
                   {QStringLiteral("dtRodarFim"), QVariant()}});
        // No answer is queued, so a question about trips or a save at this point would stand out.
        w->ValidaIntervaloRodar(*w->dfDtRodarFimRastrea);
        confereCaixas();
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CMDREGRANPERMHORARIO")).toInt(), 1);
        // The ordinary save then empties the window in the database, and the forbidden command is
        // still there because the removal did not run.
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(valor(QStringLiteral("SELECT dtRodarIni FROM GerRiscoCli WHERE cdGerRiscoCli = "
                                     "11"))
                    .isNull());
        QCOMPARE(valor(QStringLiteral("SELECT COUNT(*) FROM CMDREGRANPERMHORARIO")).toInt(), 1);
    }

    // A rule saved without window gives the customer's window to the customer's active
    // monitorings that run under no window of their own.
    void janelaDoCliente_data() {
        QTest::addColumn<int>("cliente");
        QTest::addColumn<QVariant>("ini");
        QTest::addColumn<QVariant>("fim");
        QTest::addColumn<QString>("janela");  // the customer's times changed first, if given
        QTest::newRow("cliente 08:00 a 18:00")
            << 101 << QVariant(hora(8, 0)) << QVariant(hora(18, 0)) << QString();
        QTest::newRow("cliente sem janela") << 102 << QVariant() << QVariant() << QString();
        // One time above 0 is enough; the other goes as 00:00. Both at 00:00 is no window.
        QTest::newRow("cliente só com fim") << 101 << QVariant(hora(0, 0)) << QVariant(hora(18, 0))
                                            << QStringLiteral("dtRodarIniCli = NULL");
        QTest::newRow("cliente só com início")
            << 101 << QVariant(hora(8, 0)) << QVariant(hora(0, 0))
            << QStringLiteral("dtRodarFimCli = '1899-12-30 00:00:00.000'");
        // With both times at 00:00 neither is above 0, so the monitorings stay without a window,
        // just as for customer 102.
        QTest::newRow("cliente 00:00 a 00:00")
            << 101 << QVariant() << QVariant()
            << QStringLiteral(
                   "dtRodarIniCli = '1899-12-30 00:00:00.000', dtRodarFimCli = "
                   "'1899-12-30 00:00:00.000'");
    }
    void janelaDoCliente() {
        QFETCH(int, cliente);
        QFETCH(QVariant, ini);
        QFETCH(QVariant, fim);
        QFETCH(QString, janela);
        if (!janela.isEmpty())
            exec(QStringLiteral("UPDATE CLIENTE SET %1 WHERE cdCli = 101").arg(janela));
        // Customer 102 has no rule of its own, so the stored ones are moved to it. This keeps rule
        // 11 as the rule saved in all the rows.
        if (cliente == 102)
            exec(QStringLiteral("UPDATE GerRiscoCli SET CdCli = 102"));
        // Rule 13 has its own window, from 06:00 to 20:00, and a band apart from the other two.
        // The monitoring that runs on it already has those times.
        exec(QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                            "dsNomeRegra, flSituacao, vlIni, vlFim, dtRodarIni, dtRodarFim) "
                            "VALUES (13, %1, '2026-03-01 00:00:00.000', 'NOITE', 1, 5000, 6000, "
                            "'1899-12-30 06:00:00.000', '1899-12-30 20:00:00.000')")
                 .arg(cliente));
        exec(
            QStringLiteral("INSERT INTO VIAGEM (cdViag, cdGerRiscoCli, flSituacao) VALUES (1, "
                           "11, 1), (2, 13, 1)"));
        // 801 on the rule saved, 802 on a rule with its window, 803 without trip, 804 inactive,
        // 805 of another customer.
        exec(QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag, cdCli, flSituacao, "
                            "dtRodarIni) VALUES (801, 1, %1, 1, NULL), (802, 2, %1, 1, "
                            "'1899-12-30 06:00:00.000'), (803, NULL, %1, 1, NULL), (804, 1, %1, "
                            "0, NULL), (805, NULL, 999, 1, NULL)")
                 .arg(cliente));
        exec(
            QStringLiteral("UPDATE MONITORACAO SET dtRodarFim = '1899-12-30 20:00:00.000' WHERE "
                           "cdMonit = 802"));
        auto* w = abreNaRegra(cliente, 11);
        QVERIFY(w);
        // A harmless change, just so that there is something to save. The rule itself still has no
        // window, which is what starts the copy.
        define(w, {{QStringLiteral("vlFim"), 999}});
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        const QVariantList nada{QVariant(), QVariant()};
        // 801 and 803 receive the customer's window, so a trip is not needed for it. 802 keeps its
        // own times, 804 is inactive and 805 belongs to another customer, so both stay empty.
        QCOMPARE(linhas(QStringLiteral("SELECT cdMonit, dtRodarIni, dtRodarFim FROM "
                                       "MONITORACAO ORDER BY cdMonit")),
                 (QList<QVariantList>{{801, ini, fim},
                                      {802, hora(6, 0), hora(20, 0)},
                                      {803, ini, fim},
                                      QVariantList{804} + nada,
                                      QVariantList{805} + nada}));
    }

    // A save whose post is refused (a second return rule of the date) writes nothing of the
    // rule, yet a rule without window still gives the customer's window (08:00 to 18:00) to
    // the customer's active monitorings under none.
    void janelaDoClienteComPostRecusado() {
        // VOLTA is active on the same date, so marking rule 11 as a return rule as well makes its
        // post fail after the confirmation.
        exec(
            QStringLiteral("INSERT INTO GerRiscoCli (cdGerRiscoCli, CdCli, dtVigencia, "
                           "dsNomeRegra, flSituacao, flRegraRetorno, vlIni, vlFim) VALUES (13, "
                           "101, '2026-03-01 00:00:00.000', 'VOLTA', 1, 1, 5000, 6000)"));
        // 803 is active and 804 is not, both without a trip. This shows that the copy still picks
        // its monitorings with care when the post fails.
        exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag, cdCli, flSituacao, "
                           "dtRodarIni, dtRodarFim) VALUES (803, NULL, 101, 1, NULL, NULL), "
                           "(804, NULL, 101, 0, NULL, NULL)"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("vlFim"), 999}, {QStringLiteral("flRegraRetorno"), 1}});
        caixas_->answer(MsgButton::Yes, kAlteracao);
        caixas_->answer(MsgButton::Ok,
                        QStringLiteral("A regra VOLTA está definida como \"Regra de "
                                       "retorno\", não é possível cadastrar uma nova regra."));
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(!w->RegraSalva);
        // The typed 999 did not reach the rule, which still ends at 1000. The copy to monitoring
        // 803 happened all the same, so it is not part of what a refused post takes back.
        QCOMPARE(valor(QStringLiteral("SELECT vlFim FROM GerRiscoCli WHERE cdGerRiscoCli = 11"))
                     .toString(),
                 QStringLiteral("1000"));
        QCOMPARE(
            linhas(QStringLiteral("SELECT cdMonit, dtRodarIni, dtRodarFim FROM MONITORACAO "
                                  "ORDER BY cdMonit")),
            (QList<QVariantList>{{803, hora(8, 0), hora(18, 0)}, {804, QVariant(), QVariant()}}));
    }

    // A rule keeps a window while either of its times is set: only a save with both empty
    // copies the customer's window (08:00 to 18:00) to the monitorings under no window.
    void janelaDeUmaHora_data() {
        QTest::addColumn<QVariant>("ini");
        QTest::addColumn<QVariant>("fim");
        QTest::addColumn<bool>("copiada");
        QTest::newRow("nenhuma") << QVariant() << QVariant() << true;
        QTest::newRow("só início") << QVariant(hora(6, 0)) << QVariant() << false;
        QTest::newRow("só fim") << QVariant() << QVariant(hora(20, 0)) << false;
        QTest::newRow("as duas") << QVariant(hora(6, 0)) << QVariant(hora(20, 0)) << false;
    }
    void janelaDeUmaHora() {
        QFETCH(QVariant, ini);
        QFETCH(QVariant, fim);
        QFETCH(bool, copiada);
        // A single active monitoring without times is enough, as it would receive 08:00 to 18:00
        // if the copy ran.
        exec(
            QStringLiteral("INSERT INTO MONITORACAO (cdMonit, cdViag, cdCli, flSituacao, "
                           "dtRodarIni, dtRodarFim) VALUES (803, NULL, 101, 1, NULL, NULL)"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        define(w, {{QStringLiteral("vlFim"), 999},
                   {QStringLiteral("dtRodarIni"), ini},
                   {QStringLiteral("dtRodarFim"), fim}});
        caixas_->answer(MsgButton::Yes, kAlteracao);
        w->pbSalvaClick();
        confereCaixas();
        QVERIFY(w->RegraSalva);
        // The rule is stored with exactly the times given, including a single one. A lone start is
        // not completed or dropped by the save.
        QCOMPARE(linhas(QStringLiteral("SELECT dtRodarIni, dtRodarFim FROM GerRiscoCli WHERE "
                                       "cdGerRiscoCli = 11")),
                 (QList<QVariantList>{{ini, fim}}));
        // With 06:00 alone or 20:00 alone, the monitoring stays empty. A test on just one of the
        // two times would copy the customer's window in one of those rows.
        QCOMPARE(linhas(QStringLiteral("SELECT dtRodarIni, dtRodarFim FROM MONITORACAO WHERE "
                                       "cdMonit = 803")),
                 (QList<QVariantList>{copiada ? QVariantList{hora(8, 0), hora(18, 0)}
                                              : QVariantList{QVariant(), QVariant()}}));
    }

    // The forbidden-commands button: its two guards, then the dialog adds and removes commands
    // at once, refuses one another station has just added and shows a failing insert.
    void comandosNaoPermitidos() {
        exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO'), (6, "
                           "'SIRENE'), (7, 'TRAVA')"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        caixas_->answer(MsgButton::Ok,
                        {.text = QStringLiteral("Informe primeiro o Intervalo para Rodar."),
                         .icon = kdv::ui::MsgIcon::Warning,
                         .caption = QStringLiteral("Atenção!"),
                         .buttons = MsgButton::Ok});
        // Rule 11 is saved but has no window, so the second guard is the one that speaks here. The
        // new rule below has a window but no key and meets the first.
        w->bpListCMDNaoPermRegraClick();
        novaRegra(w, QStringLiteral("NOVA"),
                  {{QStringLiteral("dtRodarIni"), hora(8, 0)},
                   {QStringLiteral("dtRodarFim"), hora(18, 0)}});
        caixas_->answer(MsgButton::Ok, {.text = QStringLiteral("Salve primeiro as Informações."),
                                        .icon = kdv::ui::MsgIcon::Warning,
                                        .caption = QStringLiteral("Atenção!"),
                                        .buttons = MsgButton::Ok});
        w->bpListCMDNaoPermRegraClick();
        confereCaixas();
        // The unsaved rule is dropped and the mark cleared, so the dataset can go back to rule 11
        // without an offer to save.
        w->QueryPri->cancel();
        w->Modificado = false;
        QVERIFY(w->QueryPri->locate({QStringLiteral("cdGerRiscoCli")}, {11}));
        // The times are typed and not saved, and the dialog opens all the same: the guard looks at
        // the window's fields and not at the stored rule.
        define(w, {{QStringLiteral("dtRodarIni"), hora(8, 0)},
                   {QStringLiteral("dtRodarFim"), hora(18, 0)}});
        const auto nomes = [](kdv::data::DataSet* q) {
            QStringList n;
            for (int r = 0; r < q->rowCount(); ++r)
                n << q->valueAt(r, 0).toString();
            return n;
        };
        // The script runs inside the dialog, so it collects what the lists show and the
        // comparisons are made after the dialog has closed.
        QStringList disponiveis, selecionados, aposDuplicado, aposRemocao;
        modais_->expect([&](QDialog& d) {
            auto* c = qobject_cast<TfrmCMDNaoPermRegra*>(&d);
            Q_ASSERT(c);
            c->qryCMDDisp->locate({QStringLiteral("CDCOMANDO")}, {5});
            // Moves the current command of the offered list to the forbidden ones and writes it at
            // once, without waiting for the dialog to be accepted.
            c->pbEmpODum->click();
            kdv::test::foto(*c, QStringLiteral("contingencia_comandos"));
            disponiveis = nomes(c->qryCMDDisp);
            selecionados = nomes(c->qryCMDSel);
            // Another station forbids SIRENE while this list still offers it.
            exec(
                QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI) "
                               "VALUES (6, 11)"));
            caixas_->answer(MsgButton::Ok,
                            {.text = QStringLiteral("Este comando ja foi selecionado."),
                             .icon = kdv::ui::MsgIcon::Warning,
                             .caption = QStringLiteral("Aviso"),
                             .buttons = MsgButton::Ok});
            c->qryCMDDisp->locate({QStringLiteral("CDCOMANDO")}, {6});
            c->pbEmpODum->click();
            // The refused command does not appear here yet: the list still shows what it loaded
            // before the other station's row came in.
            aposDuplicado = nomes(c->qryCMDSel);
            c->qryCMDSel->locate({QStringLiteral("DSCMD")}, {QStringLiteral("BLOQUEIO")});
            c->pbEmpDOum->click();
            // The removal loads the list again, so BLOQUEIO is gone and SIRENE, written by the
            // other station, shows up for the first time.
            aposRemocao = nomes(c->qryCMDSel);
            // A failing insert is shown.
            db_->execNative(QStringLiteral(
                "CREATE TRIGGER recusa BEFORE INSERT ON CMDREGRANPERMHORARIO BEGIN SELECT "
                "RAISE(ABORT, 'insercao recusada'); END"));
            caixas_->answer(MsgButton::Ok);
            c->qryCMDDisp->locate({QStringLiteral("CDCOMANDO")}, {7});
            c->pbEmpODum->click();
            return int(QDialog::Accepted);
        });
        w->pg->setCurrentWidget(w->conteudoAba(QStringLiteral("tsRastreamento"))->parentWidget());
        kdv::test::foto(*w, QStringLiteral("contingencia_intervalo"));
        w->bpListCMDNaoPermRegraClick();
        confereCaixas();
        QCOMPARE(modais_->ran(), QStringList{QStringLiteral("frmCMDNaoPermRegra")});
        QCOMPARE(disponiveis, (QStringList{QStringLiteral("SIRENE"), QStringLiteral("TRAVA")}));
        QCOMPARE(selecionados, QStringList{QStringLiteral("BLOQUEIO")});
        QCOMPARE(aposDuplicado, QStringList{QStringLiteral("BLOQUEIO")});
        QCOMPARE(aposRemocao, QStringList{QStringLiteral("SIRENE")});
        // The text is searched for the trigger's words, not compared whole, since the engine may
        // put its own around them.
        QVERIFY(caixas_->shown().last().text.contains(QStringLiteral("insercao recusada"),
                                                      Qt::CaseInsensitive));
        // The one row left is the other station's, recognised by its empty operator. BLOQUEIO was
        // removed and TRAVA was refused by the trigger.
        QCOMPARE(linhas(QStringLiteral("SELECT CDCOMANDO, CDOP FROM CMDREGRANPERMHORARIO")),
                 (QList<QVariantList>{{6, QVariant()}}));
    }

    // Both lists of the forbidden-commands dialog by the command's name.
    void comandosPorNome() {
        exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'TRAVA'), (6, "
                           "'BLOQUEIO'), (7, 'ABRIR'), (8, 'ALARME')"));
        exec(
            QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI) VALUES "
                           "(5, 11), (8, 11)"));
        // The dialog is used without being opened, which is enough for its lists. The rule, its
        // operator and the customer must be set before Inicializa(), which loads by them.
        TfrmCMDNaoPermRegra c;
        c.CdGerRiscoCli = 11;
        c.CdOpRegra = 3;
        c.CdCli = 101;
        c.Inicializa();
        // The codes run against the alphabet, with TRAVA as 5 and ABRIR as 7, so a list sorted by
        // code would come out in another order.
        QCOMPARE(nomesComandos(c.qryCMDDisp), (QStringList{"ABRIR", "BLOQUEIO"}));
        QCOMPARE(nomesComandos(c.qryCMDSel), (QStringList{"ALARME", "TRAVA"}));
    }

    // The dialog keeps one rule's list: another rule forbidding the same commands neither
    // hides them from the offer nor lists them as forbidden, and a removal takes only the
    // rule's own row.
    void comandosDeOutraRegra() {
        exec(
            QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO'), (6, "
                           "'SIRENE'), (7, 'TRAVA')"));
        // Command 5 is forbidden by both rules and command 6 by rule 12 alone, each with its own
        // operator. This covers a shared command and one that is only the neighbour's.
        exec(
            QStringLiteral("INSERT INTO CMDREGRANPERMHORARIO (CDCOMANDO, CDGERRISCOCLI, CDOP) "
                           "VALUES (5, 12, 4), (5, 11, 3), (6, 12, 4)"));
        TfrmCMDNaoPermRegra c;
        c.CdGerRiscoCli = 11;
        c.CdOpRegra = 3;
        c.CdCli = 101;
        c.Inicializa();
        QCOMPARE(nomesComandos(c.qryCMDDisp), (QStringList{"SIRENE", "TRAVA"}));
        QCOMPARE(nomesComandos(c.qryCMDSel), QStringList{"BLOQUEIO"});
        // BLOQUEIO is the only command listed, so it is the current one and no search is needed.
        // After the removal it goes back to the offered list in its place by name.
        c.pbEmpDOum->click();
        QCOMPARE(nomesComandos(c.qryCMDDisp), (QStringList{"BLOQUEIO", "SIRENE", "TRAVA"}));
        QCOMPARE(nomesComandos(c.qryCMDSel), QStringList{});
        // Command 5 is still forbidden for rule 12, with operator 4. A removal by the command's
        // code alone would have taken that row too.
        QCOMPARE(linhas(QStringLiteral("SELECT CDCOMANDO, CDGERRISCOCLI, CDOP FROM "
                                       "CMDREGRANPERMHORARIO ORDER BY CDCOMANDO")),
                 (QList<QVariantList>{{5, 12, 4}, {6, 12, 4}}));
        // A command the other rule forbids is added to this one without a word.
        QVERIFY(c.qryCMDDisp->locate({QStringLiteral("CDCOMANDO")}, {6}));
        c.pbEmpODum->click();
        QCOMPARE(nomesComandos(c.qryCMDSel), QStringList{"SIRENE"});
        // Command 6 now has two rows, one for each rule, with operator 3 on the new one. The
        // "already selected" check must therefore look at the rule together with the command.
        QCOMPARE(linhas(QStringLiteral("SELECT CDCOMANDO, CDGERRISCOCLI, CDOP FROM "
                                       "CMDREGRANPERMHORARIO ORDER BY CDCOMANDO, CDGERRISCOCLI")),
                 (QList<QVariantList>{{5, 12, 4}, {6, 11, 3}, {6, 12, 4}}));
        confereCaixas();
    }

    // The rule's operator and the workstation's time go with a command added.
    void comandoAdicionado() {
        exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO')"));
        TfrmCMDNaoPermRegra c;
        c.CdGerRiscoCli = 11;
        c.CdOpRegra = 3;
        c.CdCli = 101;
        c.Inicializa();
        c.pbEmpODum->click();
        // The time stored is 10/03/2026 10:00, where the test's clock stands, and not the real
        // time of the machine that runs the test.
        QCOMPARE(db_->rows(QStringLiteral("SELECT CDCOMANDO, CDGERRISCOCLI, CDOP, DTINCL FROM "
                                          "CMDREGRANPERMHORARIO")),
                 (QList<QVariantList>{{5, 11, 3, QDateTime(QDate(2026, 3, 10), QTime(10, 0))}}));
        QCOMPARE(c.qryCMDSel->rowCount(), 1);
    }

    // Opened from the rule window, the dialog stamps an added command with the operator of the
    // rule's last save, not with the operator at the workstation.
    void comandoComOperadorDaRegra() {
        exec(QStringLiteral("INSERT INTO CMD (CDCOMANDO, DSCMD) VALUES (5, 'BLOQUEIO')"));
        // Operator 4 is given to the rule because it differs from 3, which init() stores, and from
        // 7, who is at the workstation. The code that ends up on the command then tells where it
        // came from.
        exec(
            QStringLiteral("UPDATE GerRiscoCli SET dtRodarIni = '1899-12-30 08:00:00.000', "
                           "dtRodarFim = '1899-12-30 18:00:00.000', CdOp = 4 WHERE "
                           "cdGerRiscoCli = 11"));
        auto* w = abreNaRegra(101, 11);
        QVERIFY(w);
        QList<QVariantList> gravadas;
        modais_->expect([&](QDialog& d) {
            auto* c = qobject_cast<TfrmCMDNaoPermRegra*>(&d);
            Q_ASSERT(c);
            c->pbEmpODum->click();
            // Read while the dialog is still open, so the row is there as soon as the button is
            // clicked and does not depend on how the dialog ends.
            gravadas =
                linhas(QStringLiteral("SELECT CDCOMANDO, CDGERRISCOCLI, CDOP FROM "
                                      "CMDREGRANPERMHORARIO"));
            return int(QDialog::Accepted);
        });
        w->bpListCMDNaoPermRegraClick();
        confereCaixas();
        QCOMPARE(modais_->ran(), QStringList{QStringLiteral("frmCMDNaoPermRegra")});
        QCOMPARE(gravadas, (QList<QVariantList>{{5, 11, 4}}));
    }
};

QTEST_MAIN(TestSalva)
#include "tst_salva.moc"
