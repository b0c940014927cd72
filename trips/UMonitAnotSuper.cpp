/*
 * Asks the operator for the reason, description and kind of a notice to the supervisor, and shows
 * the notices the monitoring already has. The opener sets CdMonit and FlSinistro after
 * construction, so what depends on them waits for showEvent, the history page or a click.
 * Confirming first records the new sending on the notices still pending and then accepts; the
 * opener reads the choices and writes the new notice itself. QueryHist serves both the grid and
 * the loop in bbtConfirmaClick.
 */
#include "trips/UMonitAnotSuper.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "trips/AvisosSupervisor.h"
#include "trips/DialogoViagem.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;

namespace {

// Returns a coloured label for the history legend, owned by pai. A QLabel paints no background of
// its own, so without autoFillBackground the Window colour set below would not show.
QLabel* legenda(QWidget* pai, const QString& texto, const QColor& fundo, const QColor& letra) {
    auto* l = new QLabel(texto, pai);
    l->setAutoFillBackground(true);
    l->setMargin(3);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::WindowText, letra);
    l->setPalette(p);
    return l;
}

}  // namespace

// Builds both pages, loads the reasons, applies the access rights and connects the signals last,
// so that adding the tabs starts no handler. CdMonit is still 0 here, which is why no history is
// read yet.
TfrmMonitAnotSuper::TfrmMonitAnotSuper(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmMonitAnotSuper"));
    setWindowTitle(QStringLiteral("Anotação Motivo de Envio ao Supervisor"));
    setPosition(Position::OwnerFormCenter);
    QWidget* c = client();

    pgSuper = new QTabWidget(c);
    pgSuper->setObjectName(QStringLiteral("pgSuper"));
    tbMensagem = new QWidget(pgSuper);
    tbMensagem->setObjectName(QStringLiteral("tbMensagem"));
    tbHistorico = new QWidget(pgSuper);
    tbHistorico->setObjectName(QStringLiteral("tbHistorico"));
    pgSuper->addTab(tbMensagem, QStringLiteral("Mensagem"));
    pgSuper->addTab(tbHistorico, QStringLiteral("Histórico"));

    // --- page "Mensagem"
    qryMotivo = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryMotivo->setObjectName(QStringLiteral("qryMotivo"));
    cmbMotivo = new kdv::controls::DBLookupComboBox(tbMensagem);
    cmbMotivo->setObjectName(QStringLiteral("cmbMotivo"));
    mmMotivo = new QPlainTextEdit(tbMensagem);
    mmMotivo->setObjectName(QStringLiteral("mmMotivo"));
    mmMotivo->installEventFilter(this);
    auto* envio = new QGroupBox(QStringLiteral(" Envio para "), tbMensagem);
    envio->setObjectName(QStringLiteral("rgEnvioPara"));
    rbSupervisor = new QRadioButton(QStringLiteral("Supervisor"), envio);
    rbSupervisor->setObjectName(QStringLiteral("rbSupervisor"));
    rbGRS = new QRadioButton(QStringLiteral("GRS"), envio);
    rbGRS->setObjectName(QStringLiteral("rbGRS"));
    rbSinistro = new QRadioButton(QStringLiteral("Sinistro"), envio);
    rbSinistro->setObjectName(QStringLiteral("rbSinistro"));
    // Radio buttons with one parent exclude each other, so one is checked from here on and
    // FlSupervisor starts at 1.
    rbSupervisor->setChecked(true);
    auto* radios = new QHBoxLayout(envio);
    radios->addWidget(rbSupervisor);
    radios->addWidget(rbGRS);
    radios->addWidget(rbSinistro);
    auto* mensagem = new QVBoxLayout(tbMensagem);
    mensagem->addWidget(new QLabel(QStringLiteral("Motivo:"), tbMensagem));
    mensagem->addWidget(cmbMotivo);
    mensagem->addWidget(new QLabel(QStringLiteral("Descrição"), tbMensagem));
    mensagem->addWidget(mmMotivo, 1);
    mensagem->addWidget(envio);

    // --- page "Histórico"
    QueryHist = new DataSet(ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryHist->setObjectName(QStringLiteral("QueryHist"));
    grdHist = new kdv::controls::DBGrid(tbHistorico);
    grdHist->setObjectName(QStringLiteral("grdHist"));
    grdHist->setDataSet(QueryHist);
    grdHist->dataModel()->setColumns(
        kdv::trips::ColunasAvisosSupervisor({{"dsOpIncl", "Operador inclusão"},
                                             {"dtIncl", "Data inclusão"},
                                             {"dsOpLeitura", "Operador leitura"},
                                             {"dtLeitura", "Data leitura"},
                                             {"dsOpBaixa", "Operador baixa"},
                                             {"dtBaixa", "Data baixa"},
                                             {"dsMotivoSupervisor", "Descrição do Motivo"}}));
    grdHist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdHist->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* legendas = new QHBoxLayout;
    legendas->addWidget(legenda(tbHistorico, QStringLiteral("Não lidas"), Qt::red, Qt::white));
    legendas->addWidget(
        legenda(tbHistorico, QStringLiteral("Lidas e Não Baixadas"), Qt::blue, Qt::white));
    legendas->addWidget(legenda(tbHistorico, QStringLiteral("Baixadas"), Qt::white, Qt::gray));
    legendas->addStretch();
    auto* historico = new QVBoxLayout(tbHistorico);
    historico->addWidget(grdHist, 1);
    historico->addLayout(legendas);

    btnLeituraBaixa = kdv::forms::newButton(
        c, "btnLeituraBaixa", QStringLiteral("Leitura/Baixa de Sinalização ao Supervisor"),
        "Leitura/Baixa de Sinalização ao Supervisor");
    bbtConfirma = kdv::forms::newButton(c, "bbtConfirma", QStringLiteral("C&onfirma"),
                                        "Confirma|Envia a monitoração ao supervisor");
    bbtRetornar = kdv::forms::newButton(c, "bbtRetornar", QStringLiteral("&Retornar"),
                                        "Retornar|Retorna sem enviar");
    setCancelButton(bbtRetornar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnLeituraBaixa);
    botoes->addStretch();
    botoes->addWidget(bbtConfirma);
    botoes->addWidget(bbtRetornar);
    auto* vertical = new QVBoxLayout(c);
    vertical->addWidget(pgSuper, 1);
    vertical->addLayout(botoes);
    resize(760, 420);

    DataSet& motivos = *qryMotivo;
    kdv::SelectSQL(motivos, QStringLiteral("SELECT cdCodigo, dsDesc FROM combofixa WHERE dschave = "
                                           "'MOTSUPER' ORDER BY dsDesc"));
    cmbMotivo->setListSource(qryMotivo, QStringLiteral("cdCodigo"), QStringLiteral("dsDesc"));
    // No reason is preselected: a null key reads as 0 in FlMotivoSuper, and bbtConfirmaClick
    // refuses 0, so the operator has to choose.
    cmbMotivo->setKeyValue(QVariant());
    btnLeituraBaixa->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300001005")));
    bbtConfirma->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300013011")));

    // The history is read each time its page comes to the front. The test compares the page widget
    // and not its index, so the order of the tabs may change.
    connect(pgSuper, &QTabWidget::currentChanged, this, [this](int) {
        if (pgSuper->currentWidget() == tbHistorico)
            kdv::forms::guarded([this] { CarregaHistorico(); });
    });
    kdv::forms::connectGuarded(btnLeituraBaixa, this, [this] { btnLeituraBaixaClick(); });
    kdv::forms::connectGuarded(bbtConfirma, this, [this] { bbtConfirmaClick(); });
    kdv::forms::connectGuarded(bbtRetornar, this, [this] { reject(); });
}

// FlSinistro is set after the constructor has run, so the claim's title and access right can only
// be applied here. The right replaces the one tested in the constructor: an operator who has only
// the claim right gets Confirma enabled, one who has only the common right gets it disabled.
void TfrmMonitAnotSuper::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    if (FlSinistro == 1) {
        setWindowTitle(QStringLiteral("Motivo de Envio para Sinistro"));
        bbtConfirma->setEnabled(kdv::PossuiDireitoAcesso(QStringLiteral("300013040")));
    }
}

bool TfrmMonitAnotSuper::eventFilter(QObject* watched, QEvent* event) {
    // the description is one paragraph: Enter does not break it
    if (watched == mmMotivo && event->type() == QEvent::KeyPress) {
        // The cast is valid because the event type was tested just above. key() leaves the
        // modifiers out, so Shift+Enter is stopped as well.
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return true;
    }
    return TfrmBase::eventFilter(watched, event);
}

int TfrmMonitAnotSuper::FlMotivoSuper() const {
    return cmbMotivo->keyValue().toInt();
}

// Each break becomes one space and the length stays the same: the lines "porta" and "aberta" come
// out as "porta aberta", and an empty line between them gives two spaces. Needed besides
// eventFilter, which stops only the Enter keys.
QString TfrmMonitAnotSuper::DsMotivo() const {
    // a pasted text loses its line breaks too
    return mmMotivo->toPlainText().replace(u'\n', u' ');
}

int TfrmMonitAnotSuper::FlSupervisor() const {
    return rbSinistro->isChecked() ? 3 : rbGRS->isChecked() ? 2 : 1;
}

// Closing after a failure matters to bbtConfirmaClick as well: it could otherwise loop over rows
// left from an earlier load and record the sending on them.
void TfrmMonitAnotSuper::CarregaHistorico() {
    if (!kdv::SelectSQL(*QueryHist, kdv::trips::SqlAvisosSupervisor(), false,
                        {{QStringLiteral("CDMONIT"), CdMonit}}))
        QueryHist->close();
}

// The dialog is asked for by class name and gets CdMonit as a named value. The history is read
// again only when it reports a change, since reading or releasing a notice alters the rows shown
// here.
void TfrmMonitAnotSuper::btnLeituraBaixaClick() {
    kdv::trips::PedidoDialogo pedido{
        QStringLiteral("TfrmMonitBaixaSuper"), this, btnLeituraBaixa, {{"CdMonit", CdMonit}}};
    if (kdv::trips::AbreDialogoViagem(pedido) == kdv::trips::ResultadoDialogo::Alterou)
        CarregaHistorico();
}

// Checks the reason, records the sending on each pending notice and accepts. A missing reason
// returns before anything is written and leaves the dialog open with the focus on the list of
// reasons.
void TfrmMonitAnotSuper::bbtConfirmaClick() {
    if (FlMotivoSuper() <= 0) {
        Mensagem(QStringLiteral("Selecione o motivo do envio."), 1);
        cmbMotivo->setFocus();
        return;
    }
    // sent again while notices are pending: each pending one records it
    CarregaHistorico();
    if (QueryHist->isActive()) {
        const QVariant operador = kdv::CodigoUsuario().toInt();
        // A data set of its own, so that the commands leave QueryHist and the rows being read
        // untouched.
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        const int chave = QueryHist->fieldByName(QStringLiteral("cdmonitHistSuper")).index();
        const int situacao = QueryHist->fieldByName(QStringLiteral("flSituacao")).index();
        const int baixa = QueryHist->fieldByName(QStringLiteral("dtBaixa")).index();
        for (int r = 0; r < QueryHist->rowCount(); ++r) {
            const kdv::db::Params p{{QStringLiteral("CDOP"), operador},
                                    {QStringLiteral("CHAVE"), QueryHist->valueAt(r, chave)}};
            // The two tests are independent. An unread notice (flSituacao 0 or null, dtBaixa null)
            // gets both calls, first with @flsituacao and then with @flbaixa; one read but not
            // released (1, null) gets only the second; a released one (1 with a date) gets none.
            // Three notices in those three states make 2 + 1 + 0 = 3 calls.
            if (QueryHist->valueAt(r, situacao).toInt() == 0)
                kdv::ExecuteSQL(q,
                                QStringLiteral("EXEC SPverificaPendenciaMonitoracaoSuper "
                                               "@flsituacao = 0, @cdOP = :CDOP, "
                                               "@cdmonitHistSuper = :CHAVE"),
                                p);
            if (QueryHist->valueAt(r, baixa).isNull())
                kdv::ExecuteSQL(q,
                                QStringLiteral("EXEC SPverificaPendenciaMonitoracaoSuper "
                                               "@flbaixa = 0, @cdOP = :CDOP, "
                                               "@cdmonitHistSuper = :CHAVE"),
                                p);
        }
    }
    accept();
}
