// The alert window's action log: the actions taken on the current alert, entered in the grid as
// cached changes and applied together with the alert's move to in progress.

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UDireitosAcesso.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/controls/DBGrid.h"
#include "platform/data/DataSet.h"
#include "platform/forms/Forms.h"
#include "trips/UAlertaMonit.h"
#include "trips/uExibeTexto.h"

using kdv::data::DataSet;
using kdv::data::DataSetState;
using kdv::data::RecordView;

namespace {

// Used both to show dtAcao and to parse what the operator types, and its digits line up with the
// cell mask of the Data column. The three have to change together, or typed dates stop parsing.
const QString kFormatoAcao = QStringLiteral("dd/MM/yyyy hh:mm:ss");
const QString kErro = QStringLiteral("Erro!");
// An action's date may differ this much (whole minutes) from the moment it is checked against.
constexpr qint64 kMinutosAcao = 15;

bool direito(const char* codigo) {
    return kdv::PossuiDireitoAcesso(QLatin1String(codigo));
}

bool editando(const DataSet& q) {
    return q.state() == DataSetState::Edit || q.state() == DataSetState::Insert;
}

}  // namespace

// Builds the log's data sets, grid and buttons inside pai and wires the hooks. QueryAcao is not
// opened here: QueryNConfAfterScroll does that for each alert the cursor reaches.
void TfrmAlerta::montaAcoes(QWidget* pai) {
    auto* caixa = new QVBoxLayout;
    caixa->addWidget(new QLabel(QStringLiteral("Ações Tomadas"), pai));

    qryTpAcao = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    qryOperadores = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryAcao = new DataSet(kdv::data::ConnectionFamily::Bde, QStringLiteral("db"), this);
    QueryAcao->setObjectName(QStringLiteral("QueryAcao"));
    // With cached updates a post changes only the copy in memory. The three statements below run
    // when aplicaAcoes applies the cache inside its transaction.
    QueryAcao->setCachedUpdates(true);
    // A stored action is changed or removed only as it was read: a change another workstation
    // made meanwhile (its key or its last change) fails the apply.
    const QString mesmaLinha = QStringLiteral(
        "WHERE cdNConf = :OLD_cdNConf AND dtAcao = :OLD_dtAcao AND (dtAlter = :OLD_dtAlter OR "
        "(dtAlter IS NULL AND :OLD_dtAlter IS NULL))");
    QueryAcao->updateStatements().setInsertSql(
        QStringLiteral("INSERT INTO NConfAcao (cdNConf, dtAcao, dtIncl, CdOp, dtAlter, dsAcao, "
                       "cdTpAcao) VALUES (:cdNConf, :dtAcao, :dtIncl, :CdOp, :dtAlter, :dsAcao, "
                       ":cdTpAcao)"));
    // cdNConf and dtIncl are not in the SET list: an edit keeps the action on its alert and keeps
    // its inclusion time. dtAlter is rewritten with each change, which is what lets mesmaLinha
    // notice that someone else changed the row.
    QueryAcao->updateStatements().setModifySql(
        QStringLiteral("UPDATE NConfAcao SET dtAcao = :dtAcao, CdOp = :CdOp, dtAlter = :dtAlter, "
                       "dsAcao = :dsAcao, cdTpAcao = :cdTpAcao ") +
        mesmaLinha);
    QueryAcao->updateStatements().setDeleteSql(QStringLiteral("DELETE FROM NConfAcao ") +
                                               mesmaLinha);

    grdAcao = new kdv::controls::DBGrid(pai);
    grdAcao->setObjectName(QStringLiteral("grdAcao"));
    grdAcao->setDataSet(QueryAcao);
    grdAcao->setEditable(true);
    grdAcao->verticalHeader()->setDefaultSectionSize(3 * grdAcao->fontMetrics().lineSpacing() + 6);
    // Two degrees of editing. The type can be changed in any situation but 10; date and text also
    // need camposLiberados_, which pbMaisAcaoClick turns on and a post, save, cancel or change of
    // alert turns off.
    const auto aberto = [this](const RecordView&) { return situacaoAtual() != 10; };
    const auto liberado = [this](const RecordView&) {
        return camposLiberados_ && situacaoAtual() != 10;
    };
    kdv::controls::GridColumn data{QStringLiteral("dtAcao"), QStringLiteral("Data")};
    data.calculated = [](const RecordView& r) {
        return r.value(QStringLiteral("dtAcao")).toDateTime().toString(kFormatoAcao);
    };
    data.editable = liberado;
    data.cellEdit.mask = QStringLiteral("99/99/9999 99:99:99;1;_");
    // Blank text clears the date to null, which QueryAcaoBeforePost later refuses. Text that is
    // not a real date, such as 31/02/2024 10:00:00, returns false and leaves the field as it was.
    data.assign = [](kdv::data::Field& campo, const QString& texto) {
        const QDateTime valor = QDateTime::fromString(texto.trimmed(), kFormatoAcao);
        if (!valor.isValid() && !texto.trimmed().isEmpty())
            return false;
        campo.setValue(valor.isValid() ? QVariant(valor) : QVariant());
        return true;
    };
    kdv::controls::GridColumn tipo{QStringLiteral("cdTpAcao"), QStringLiteral("Tipo Ação")};
    tipo.lookup = {qryTpAcao, QStringLiteral("cdtpacao"), QStringLiteral("dstpacao")};
    tipo.editable = aberto;
    kdv::controls::GridColumn descricao{QStringLiteral("dsAcao"), QStringLiteral("Descrição")};
    descricao.editable = liberado;
    descricao.cellEdit.caretAtEnd = true;
    // The text is stored in upper case, and an empty cell becomes null rather than an empty
    // string. QueryAcaoAfterPost treats a row without text as one to remove.
    descricao.assign = [](kdv::data::Field& campo, const QString& texto) {
        campo.setValue(texto.isEmpty() ? QVariant() : QVariant(texto.toUpper()));
        return true;
    };
    kdv::controls::GridColumn operador{QStringLiteral("CdOp"), QStringLiteral("Operador")};
    operador.lookup = {qryOperadores, QStringLiteral("CDOP"), QStringLiteral("DSNOMEACESSO")};
    // This order must match the ColunaAcao enum, because focaColunaAcao uses the enum values as
    // column indexes of the grid model.
    grdAcao->dataModel()->setColumns({data, tipo, descricao, operador});
    caixa->addWidget(grdAcao, 1);

    pbMaisAcao =
        kdv::forms::newButton(pai, "pbMaisAcao", QStringLiteral("Nova"), "Nova|Incluir nova ação");
    pbSalvaAcao = kdv::forms::newButton(pai, "pbSalvaAcao", QStringLiteral("&Salvar"),
                                        "Salvar|Salvar inclusão");
    btnCancelarAcao = kdv::forms::newButton(pai, "btnCancelarAcao", QStringLiteral("Cancelar"),
                                            "Cancelar|Cancelar inclusão");
    pbDescricao = kdv::forms::newButton(pai, "pbDescricao", QStringLiteral("&Descrição"),
                                        "Descrição|Mostra o texto da ação");
    btnCopiarRef = kdv::forms::newButton(pai, "btnCopiarRef", QStringLiteral("Copiar"),
                                         "Copiar|Copia o texto da ação");
    auto* botoes = new QHBoxLayout;
    // The buttons start disabled because no alert is loaded yet; from then on ajustaBotoesAcao
    // decides their state.
    for (QPushButton* b : {pbMaisAcao, pbSalvaAcao, btnCancelarAcao, pbDescricao, btnCopiarRef}) {
        b->setEnabled(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    caixa->addLayout(botoes);
    // pai must already have a QVBoxLayout. With any other layout, or none, the cast gives null and
    // this call would go through a null pointer.
    qobject_cast<QVBoxLayout*>(pai->layout())->addLayout(caixa, 2);

    kdv::forms::connectGuarded(pbMaisAcao, this, [this] { pbMaisAcaoClick(); });
    kdv::forms::connectGuarded(pbSalvaAcao, this, [this] { pbSalvaAcaoClick(); });
    kdv::forms::connectGuarded(btnCancelarAcao, this, [this] { btnCancelarAcaoClick(); });
    kdv::forms::connectGuarded(pbDescricao, this, [this] { pbDescricaoClick(); });
    kdv::forms::connectGuarded(btnCopiarRef, this, [this] { btnCopiarRefClick(); });
    connect(QueryAcao, &DataSet::beforeEdit, this, [this] { QueryAcaoBeforeEdit(); });
    // Throwing Abort here stops the insert itself, so the right is enforced even when a new row is
    // started by some way other than the "Nova" button.
    connect(QueryAcao, &DataSet::beforeInsert, this, [] {
        if (!direito("300003001"))
            throw kdv::data::Abort();
    });
    connect(QueryAcao, &DataSet::beforePost, this, [this] { QueryAcaoBeforePost(); });
    connect(QueryAcao, &DataSet::afterPost, this, [this] { QueryAcaoAfterPost(); });
    connect(QueryAcao, &DataSet::dataChanged, this,
            [this](kdv::data::Field* campo) { QueryAcaoCampoMudou(campo); });
    connect(QueryAcao, &DataSet::stateChanged, this, [this] { ajustaBotoesAcao(); });
    connect(QueryAcao, &DataSet::afterScroll, this, [this] { ajustaBotoesAcao(); });
}

// Runs for each alert the cursor lands on. The action types and operators are read once and kept,
// ahead of the actions, whose type and operator columns look their names up in them. The entry
// state is reset because a start time belongs to the alert it was taken on.
void TfrmAlerta::QueryNConfAfterScroll() {
    mostraAlerta();
    if (!qryTpAcao->isActive()) {
        kdv::SelectSQL(*qryTpAcao, QStringLiteral("SELECT cdtpacao, dstpacao, dstextopadrao FROM "
                                                  "tipoacao (NOLOCK) ORDER BY dstpacao"));
        kdv::SelectSQL(*qryOperadores,
                       QStringLiteral("SELECT CDOP, DSNOMEACESSO FROM OP (NOLOCK)"));
    }
    camposLiberados_ = false;
    inicioAcao_ = {};
    const int alerta = alertaAtual();
    // Without a current alert the key sent is -1, so the query still opens and the grid and
    // buttons have an active data set to work with.
    kdv::SelectSQL(*QueryAcao,
                   QStringLiteral("SELECT cdNConf, dtAcao, dtIncl, CdOp, dtAlter, dsAcao, cdTpAcao "
                                  "FROM NConfAcao (NOLOCK) WHERE cdNConf = :cdNConf ORDER BY "
                                  "dtAcao DESC"),
                   {{QStringLiteral("cdNConf"), alerta > 0 ? alerta : -1}});
    if (grdAcao->model()->columnCount() > ColDescricao)
        grdAcao->setColumnWidth(ColDescricao, 380);
    ajustaBotoesAcao();
}

// Recomputes every button from the present state instead of tracking changes, so it can be called
// at any point. The state and scroll signals of QueryAcao call it, as do the methods that reset
// the entry.
void TfrmAlerta::ajustaBotoesAcao() {
    const bool temAlerta = QueryNConf->isActive() && !QueryNConf->isEmpty();
    const bool emEdicao = QueryAcao->isActive() && editando(*QueryAcao);
    // Either the right to include or the right to change actions is enough here; which of the two
    // a given row needs is checked by the beforeInsert and beforeEdit hooks. Closing and
    // rescheduling build on this flag and add their own right.
    podeSalvar_ =
        temAlerta && (direito("300003001") || direito("300003002")) && situacaoAtual() != 10;
    // A row already posted but not applied, for instance after a failed save, still counts as
    // something to save, so the button stays enabled outside edit mode.
    pbSalvaAcao->setEnabled(podeSalvar_ && (emEdicao || QueryAcao->updatesPending()));
    btnCancelarAcao->setEnabled(emEdicao);
    pbBaixa->setEnabled(direito("300003011") && podeSalvar_);
    pbReagendamento->setEnabled(direito("300003010") && podeSalvar_);
    btnInclNConf->setEnabled(direito("300003009") && temAlerta && !emEdicao);
    pbMaisAcao->setEnabled(direito("300003001") && temAlerta);
    const bool temTexto = QueryAcao->isActive() && !QueryAcao->isEmpty() &&
                          !QueryAcao->fieldByName(QStringLiteral("dsAcao")).asString().isEmpty();
    pbDescricao->setEnabled(temTexto);
    btnCopiarRef->setEnabled(temTexto);
}

// Covers both stages of an unsaved action: the row still being typed, and rows posted to the cache
// that have not reached the database.
bool TfrmAlerta::acaoPendente() const {
    return QueryAcao->isActive() && (editando(*QueryAcao) || QueryAcao->updatesPending());
}

// The open row is cancelled first, then the posted changes in the cache are dropped, so after this
// acaoPendente has nothing left to report.
void TfrmAlerta::descartaAcao() {
    QueryAcao->cancel();
    QueryAcao->cancelUpdates();
    camposLiberados_ = false;
    inicioAcao_ = {};
    ajustaBotoesAcao();
}

bool TfrmAlerta::podeSairDoAlerta() {
    if (!acaoPendente())
        return true;
    switch (ConfirmaSimNaoCancela(QStringLiteral("Deseja salvar as MODIFICAÇÕES efetuadas?"),
                                  QStringLiteral("Registro Modificado"))) {
        case kdv::ui::MsgButton::Yes: {
            // Starts as false so that an error inside the guarded call, which never reaches the
            // assignment, counts as not saved and keeps the operator on the alert.
            bool salvou = false;
            // the list is refreshed once the move is over
            kdv::forms::guarded([this, &salvou] { salvou = salvaAcao(false); });
            if (salvou)
                QMetaObject::invokeMethod(
                    this, [this] { kdv::forms::guarded([this] { AtualizaLista(); }); },
                    Qt::QueuedConnection);
            return salvou;
        }
        case kdv::ui::MsgButton::No:
            descartaAcao();
            return true;
        default:
            return false;
    }
}

void TfrmAlerta::pbMaisAcaoClick() {
    if (!QueryNConf->isActive() || QueryNConf->isEmpty() || situacaoAtual() == 10)
        return;
    if (!direito("300003001"))
        return;
    QueryAcao->append();
    // shown and entered to the second
    const QDateTime agora = kdv::DataHoraServidor();
    // Drops the milliseconds: 14:30:05.730 becomes 14:30:05. The value then equals what the grid
    // shows and parses back, and the later comparison in QueryAcaoBeforePost works on whole
    // seconds.
    inicioAcao_ = QDateTime(
        agora.date(), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
    QueryAcao->fieldByName(QStringLiteral("dtAcao")).setValue(inicioAcao_);
    camposLiberados_ = true;
    focaColunaAcao(ColTipo);
}

void TfrmAlerta::focaColunaAcao(int coluna) {
    // recNo counts from 1 and the grid rows from 0. With no current record the result is negative
    // and the focus is left alone.
    const int linha = QueryAcao->recNo() - 1;
    if (linha < 0)
        return;
    grdAcao->setCurrentIndex(grdAcao->model()->index(linha, coluna));
    grdAcao->setFocus();
}

void TfrmAlerta::QueryAcaoBeforeEdit() {
    // a stored action changes only with its right; otherwise the attempt is refused silently
    if (!direito("300003002") || situacaoAtual() == 10)
        throw kdv::data::Abort();
}

// Checks the row, then stamps it. Each refusal throws Abort, which keeps the row in edit mode;
// salvaAcao catches it and returns false without a second message.
void TfrmAlerta::QueryAcaoBeforePost() {
    const kdv::data::Field& tipo = QueryAcao->fieldByName(QStringLiteral("cdTpAcao"));
    const kdv::data::Field& data = QueryAcao->fieldByName(QStringLiteral("dtAcao"));
    if (tipo.isNull()) {
        Mensagem(QStringLiteral("É obrigatório o preenchimento do tipo de ação!"), 2);
        focaColunaAcao(ColTipo);
        throw kdv::data::Abort();
    }
    if (data.isNull()) {
        Mensagem(QStringLiteral("É obrigatório o preenchimento da data da ação!"), 2);
        focaColunaAcao(ColData);
        throw kdv::data::Abort();
    }
    // A new action is checked against the moment "Nova" was pressed; a stored one against the
    // date it had when stored, since every save ends the entry that had a start.
    const bool nova = QueryAcao->state() == DataSetState::Insert;
    const QDateTime referencia = nova ? inicioAcao_ : data.oldValue().toDateTime();
    // The distance counts in both directions, so a date too far ahead is refused like one too far
    // back. The division drops the seconds: 959 seconds give 15 and pass, 960 give 16 and are
    // refused. Without a valid reference date the post is refused as well.
    if (!referencia.isValid() || qAbs(referencia.secsTo(data.asDateTime())) / 60 > kMinutosAcao) {
        Mensagem(QStringLiteral("Data da ação não pode ser anterior a 15 minutos da data atual "
                                "(servidor). Por favor, corrija!"),
                 0);
        throw kdv::data::Abort();
    }
    const QDateTime agora = kdv::DataHoraServidor();
    // The alert key and the inclusion time are set only on a new row. Operator and change time are
    // set on every post, so a changed action carries the code of whoever changed it last.
    if (nova) {
        QueryAcao->fieldByName(QStringLiteral("cdNConf")).setValue(alertaAtual());
        QueryAcao->fieldByName(QStringLiteral("dtIncl")).setValue(agora);
    }
    QueryAcao->fieldByName(QStringLiteral("CdOp")).setValue(kdv::CodigoUsuario().toInt());
    QueryAcao->fieldByName(QStringLiteral("dtAlter")).setValue(agora);
}

// An action is not kept without a description. For a stored action whose text was emptied, the
// deletion goes to the cache and reaches the database with the next apply.
void TfrmAlerta::QueryAcaoAfterPost() {
    camposLiberados_ = false;
    if (QueryAcao->fieldByName(QStringLiteral("dsAcao")).asString().isEmpty())
        QueryAcao->deleteRecord();
}

// Reacts only to the type column. Setting the description below fires the same signal again, and
// the field name test ends that second call at once.
void TfrmAlerta::QueryAcaoCampoMudou(kdv::data::Field* campo) {
    if (!campo || !editando(*QueryAcao) ||
        campo->fieldName().compare(QLatin1String("cdTpAcao"), Qt::CaseInsensitive) != 0)
        return;
    kdv::data::Field& descricao = QueryAcao->fieldByName(QStringLiteral("dsAcao"));
    // The type's standard text is only a starting point: it fills an empty description and never
    // replaces what was typed. Switching from one type to another therefore keeps the text of the
    // first.
    if (descricao.asString().isEmpty() && !campo->isNull() &&
        qryTpAcao->locate({QStringLiteral("cdtpacao")}, {campo->value()})) {
        const QString padrao = qryTpAcao->fieldByName(QStringLiteral("dstextopadrao")).asString();
        if (!padrao.isEmpty())
            descricao.setValue(padrao);
    }
    focaColunaAcao(ColDescricao);
}

bool TfrmAlerta::pbSalvaAcaoClick() {
    return salvaAcao(true);
}

bool TfrmAlerta::salvaAcao(bool atualizaLista) {
    return salvaAcao(atualizaLista, {});
}

// The steps depend on each other: the post runs the checks and fills the stamps, then aplicaAcoes
// writes to the database. If the second step fails, the posted row stays in the cache and the save
// can be tried again.
bool TfrmAlerta::salvaAcao(bool atualizaLista, const std::function<void()>& junto) {
    if (!QueryAcao->isActive())
        return false;
    try {
        QueryAcao->post();
    } catch (const kdv::data::Abort&) {
        return false;
    }
    if (!aplicaAcoes(junto))
        return false;
    inicioAcao_ = {};
    camposLiberados_ = false;
    if (atualizaLista) {
        AtualizaLista();
        if (pbBaixa->isEnabled())
            pbBaixa->setFocus();
    }
    ajustaBotoesAcao();
    return true;
}

// Everything written here succeeds or is undone as a whole. junto must write on this same
// connection, and an exception derived from std::exception thrown by it rolls back the actions
// too.
bool TfrmAlerta::aplicaAcoes(const std::function<void()>& junto) {
    kdv::db::Connection& conexao = QueryAcao->connection();
    const QVariant situacao = QueryNConf->fieldByName(QStringLiteral("flSituacao")).value();
    const int alerta = alertaAtual();
    conexao.beginTransaction();
    try {
        // The changes are sent but stay in the cache until commitUpdates after the commit.
        // Clearing them earlier would lose the operator's entry on a rollback.
        QueryAcao->applyUpdatesKept();
        // the first action puts a new alert in progress, once whoever saves first
        if ((situacao.isNull() || situacao.toInt() == 0) && !QueryAcao->isEmpty())
            conexao.execute(QStringLiteral("UPDATE NCONF SET FLSITUACAO = 6, DTALTER = :DTALTER "
                                           "WHERE CDNCONF = :CDNCONF AND (FLSITUACAO IS NULL OR "
                                           "FLSITUACAO = 0)"),
                            {{QStringLiteral("DTALTER"), kdv::DataHoraServidor()},
                             {QStringLiteral("CDNCONF"), alerta}});
        if (junto)
            junto();
        conexao.commit();
    } catch (const std::exception& e) {
        // The failure may already have ended the transaction, so the rollback is asked for only
        // while one is open.
        if (conexao.inTransaction())
            conexao.rollback();
        kdv::MostraErroBanco(e);
        ajustaBotoesAcao();
        return false;
    }
    QueryAcao->commitUpdates();
    return true;
}

void TfrmAlerta::btnCancelarAcaoClick() {
    if (ConfirmaSimNao(QStringLiteral("Existe uma Ação iniciada, que ainda não foi gravada. "
                                      "Deseja descartá-la?"),
                       QStringLiteral("Confirmação")) != kdv::ui::MsgButton::Yes)
        return;
    // Drops only the row being typed. Changes posted earlier remain in the cache, unlike in
    // descartaAcao, which clears both.
    QueryAcao->cancel();
    camposLiberados_ = false;
    inicioAcao_ = {};
    ajustaBotoesAcao();
}

// The first replacement removes breaks already there so the second does not double them:
// "A[1]\r\n[2]" becomes "A[1][2]" and then "A\r\n[1]\r\n[2]". Running it on its own result changes
// nothing. A text that begins with "[" gets an empty first line.
QString TfrmAlerta::TextoDescricao(const QString& texto) {
    QString t = texto;
    t.replace(QStringLiteral("\r\n["), QStringLiteral("["));
    t.replace(QStringLiteral("["), QStringLiteral("\r\n["));
    return t;
}

void TfrmAlerta::pbDescricaoClick() {
    if (!QueryAcao->isActive() || QueryAcao->isEmpty())
        return;
    const QString texto = QueryAcao->fieldByName(QStringLiteral("dsAcao")).asString();
    if (texto.isEmpty())
        return;
    // The QPointer turns null if the window is destroyed while it runs, so the test after the
    // modal loop does not touch a deleted object.
    QPointer<TfrmExibeTexto> janela = kdv::forms::Forms::create<TfrmExibeTexto>(this);
    if (!janela)
        return;
    janela->mmTexto->setPlainText(TextoDescricao(texto).replace(QStringLiteral("\r\n"), "\n"));
    kdv::ui::ModalRunner::current().run(*janela);
    // it frees itself once closed
    if (janela && !janela->isClosed())
        janela->close();
}

void TfrmAlerta::btnCopiarRefClick() {
    if (!QueryAcao->isActive() || QueryAcao->isEmpty())
        return;
    // Copies the text as stored, without the line breaks that TextoDescricao adds for display.
    QApplication::clipboard()->setText(QueryAcao->fieldByName(QStringLiteral("dsAcao")).asString());
}
