/*
 * Takes the entry of one non-conformity and stores it linked to its monitoring. Inicializa fills
 * the class list from the context members, so these must be set before it is called; the chosen
 * class then decides which types are offered and whether an operator must be named. The drivers
 * are loaded when the form is first shown. pbConfirmaClick checks the input, copies type and
 * description into the result members, lets grava write the rows in one transaction and only then
 * queues the mail. A failed check or write leaves the form open for correction.
 */
#include "trips/UNConfViagInc.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/lib/UConexoes.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/UMascara.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/base/Clock.h"
#include "platform/data/DataSet.h"
#include "tech/lib/UFuncIntegracao.h"
#include "trips/BaixaAlerta.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::ui::MsgButton;

namespace {

// Used both to prefill the date and to parse it back in DataInformada, so the two must keep the
// same pattern.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy hh:mm:ss");
const QString kAviso = QStringLiteral("Aviso");

// The clearing types of the customer's rule for the alert type, as a sub-select on :cdCli and
// :cdTpAlerta.
const QString kTiposQueAnulam = QStringLiteral(
    "SELECT A.cdtpnconf FROM CliGeraNConfAlerta R (NOLOCK) INNER JOIN CliNConfAnulaAlerta A "
    "(NOLOCK) ON A.cdCliGeraNConfAlerta = R.cdCliGeraNConfAlerta WHERE R.cdCli = :cdCli AND "
    "R.cdTpNConf = :cdTpAlerta");

// Expects the code in column 0 and the text in column 1; with comPadrao, column 2 goes into
// UserRole + 1, where cbTipoChange looks for it. Clearing first makes item index r equal to row r.
// When the query fails the combo stays empty.
void carrega(QComboBox* combo, const QString& sql, const kdv::db::Params& params = {},
             bool comPadrao = false) {
    combo->clear();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (kdv::SelectSQL(q, sql, params))
        for (int r = 0; r < q.rowCount(); ++r) {
            combo->addItem(q.valueAt(r, 1).toString(), q.valueAt(r, 0));
            if (comPadrao)
                combo->setItemData(r, q.valueAt(r, 2), Qt::UserRole + 1);
        }
    // Qt selects the first item added to an empty combo by itself. Going back to -1 forces a real
    // choice, and the checks on currentIndex() < 0 depend on it.
    combo->setCurrentIndex(-1);
}

}  // namespace

// Only builds controls and connections. The context members still hold their defaults here, so the
// combos stay empty until Inicializa and FormShow.
TfrmNConfViagInc::TfrmNConfViagInc(QWidget* owner) : TfrmBase(owner) {
    setObjectName(QStringLiteral("frmNConfViagInc"));
    setWindowTitle(QStringLiteral("Incluindo Alerta"));
    setPosition(Position::OwnerFormCenter);
    // CustomizeWindowHint with only the title hint asks for a title bar without a close button,
    // which leaves the two buttons as the visible ways out.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    lTitulo = new QLabel(QStringLiteral("Inclusão de Não Conformidade"), client());
    lTitulo->setObjectName(QStringLiteral("lTitulo"));
    QFont titulo = lTitulo->font();
    titulo.setBold(true);
    titulo.setPointSize(titulo.pointSize() + 4);
    lTitulo->setFont(titulo);

    const auto combo = [this](const char* nome) {
        auto* c = new QComboBox(client());
        c->setObjectName(QLatin1String(nome));
        return c;
    };
    cbClasse = combo("cbClasse");
    cbTipo = combo("cbTipo");
    cbOperador = combo("cbOperador");
    cbMotorista = combo("cbMotorista");
    dfData = new QLineEdit(client());
    dfData->setObjectName(QStringLiteral("dfData"));
    dfData->setMaximumWidth(160);
    dfData->installEventFilter(this);
    mmDescricao = new QPlainTextEdit(client());
    mmDescricao->setObjectName(QStringLiteral("mmDescricao"));
    mmDescricao->installEventFilter(this);
    btnCarregaOperadores =
        kdv::forms::newButton(client(), "btnCarregaOperadores", QStringLiteral("..."),
                              "Carregar cadastro de operadores.|Carregar cadastro de operadores.");
    btnCarregaOperadores->setMaximumWidth(30);
    pbConfirma = kdv::forms::newButton(client(), "pbConfirma", QStringLiteral("C&onfirma"),
                                       "Confirma|Inclui a Não Conformidade");
    pbCancela = kdv::forms::newButton(client(), "pbCancela", QStringLiteral("&Cancela"),
                                      "Cancela|Retorna sem incluir");
    setCancelButton(pbCancela);

    auto* operador = new QHBoxLayout;
    operador->addWidget(cbOperador, 1);
    operador->addWidget(btnCarregaOperadores);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Classe da Não Conformidade"), cbClasse);
    campos->addRow(QStringLiteral("Não Conformidade"), cbTipo);
    campos->addRow(QStringLiteral("Data do Alerta"), dfData);
    campos->addRow(QStringLiteral("Descrição da Não Conformidade"), mmDescricao);
    campos->addRow(QStringLiteral("Operador gerador da Ñ. Conf."), operador);
    campos->addRow(QStringLiteral("Motorista"), cbMotorista);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(pbConfirma);
    botoes->addWidget(pbCancela);
    auto* vertical = new QVBoxLayout(client());
    vertical->addWidget(lTitulo);
    vertical->addLayout(campos, 1);
    vertical->addLayout(botoes);
    resize(600, 460);

    // cbClasseChange enables the type once a class is chosen, and the operator button for GP
    // classes. cbOperador itself opens only after that button has loaded some operators.
    cbTipo->setEnabled(false);
    cbOperador->setEnabled(false);
    btnCarregaOperadores->setEnabled(false);
    dfData->setText(kdv::base::now().toString(kFormatoData));

    connect(cbClasse, &QComboBox::currentIndexChanged, this,
            [this] { kdv::forms::guarded([this] { cbClasseChange(); }); });
    connect(cbTipo, &QComboBox::currentIndexChanged, this,
            [this] { kdv::forms::guarded([this] { cbTipoChange(); }); });
    kdv::forms::connectGuarded(btnCarregaOperadores, this, [this] { btnCarregaOperadoresClick(); });
    kdv::forms::connectGuarded(pbConfirma, this, [this] { pbConfirmaClick(); });
    kdv::forms::connectGuarded(pbCancela, this, [this] { pbCancelaClick(); });
}

// Loads the classes: with FlExigeNConf only those owning a type that clears the alert, otherwise
// codes 100 to 200. Reads CdCli, CdTpNConfAlerta and FlExigeNConf, so later changes to them do not
// alter the class list.
void TfrmNConfViagInc::Inicializa() {
    const kdv::db::Params regra{{QStringLiteral("cdCli"), CdCli.trimmed().toInt()},
                                {QStringLiteral("cdTpAlerta"), CdTpNConfAlerta}};
    // Filling and selecting would each fire cbClasseChange, and with it a type query per index
    // change. Blocked here, it runs once, by the direct call at the end.
    QSignalBlocker bloqueio(cbClasse);
    if (FlExigeNConf)
        carrega(cbClasse,
                QStringLiteral("SELECT DISTINCT C.cdcodigo, C.dsdesc FROM COMBOFIXA C (NOLOCK) "
                               "INNER JOIN tiponconf T (NOLOCK) ON T.cdclassenconf = C.cdcodigo "
                               "WHERE C.dschave = 'NCONFCLASSE' AND T.cdTpNConf IN (") +
                    kTiposQueAnulam + QStringLiteral(") ORDER BY C.dsdesc"),
                regra);
    else
        carrega(cbClasse, QStringLiteral("SELECT cdcodigo, dsdesc FROM COMBOFIXA (NOLOCK) WHERE "
                                         "dschave = 'NCONFCLASSE' AND cdcodigo BETWEEN 100 AND "
                                         "200 ORDER BY dsdesc"));
    // A single class is selected at once. With several, class 102 is preselected if it is among
    // them; otherwise findData gives -1 and nothing is selected.
    cbClasse->setCurrentIndex(cbClasse->count() == 1 ? 0 : cbClasse->findData(102));
    bloqueio.unblock();
    cbClasseChange();
}

// Brings everything that depends on the class into line with it. It also handles "no class" (-1),
// which empties the types and disables type, date, description and confirmation.
void TfrmNConfViagInc::cbClasseChange() {
    const bool escolhida = cbClasse->currentIndex() >= 0;
    for (QWidget* w : {static_cast<QWidget*>(cbTipo), static_cast<QWidget*>(dfData),
                       static_cast<QWidget*>(mmDescricao), static_cast<QWidget*>(pbConfirma)})
        w->setEnabled(escolhida);
    {
        // Without the block, the first item added would become current for a moment and
        // cbTipoChange would put its default text into the description. The scope ends before the
        // selection below, which should fire normally.
        QSignalBlocker bloqueio(cbTipo);
        cbTipo->clear();
        if (escolhida) {
            kdv::db::Params p{{QStringLiteral("classe"), cbClasse->currentData()}};
            QString sql = QStringLiteral(
                "SELECT cdTpNConf, dstiponconf, dsPadrao FROM tiponconf (NOLOCK) WHERE "
                "cdclassenconf = :classe");
            // The appended sub-select brings in :cdCli and :cdTpAlerta, so both values are added
            // only together with it.
            if (FlExigeNConf) {
                sql += QStringLiteral(" AND cdTpNConf IN (") + kTiposQueAnulam + u')';
                p.set(QStringLiteral("cdCli"), CdCli.trimmed().toInt());
                p.set(QStringLiteral("cdTpAlerta"), CdTpNConfAlerta);
            }
            carrega(cbTipo, sql + QStringLiteral(" ORDER BY dstiponconf"), p, true);
        }
    }
    // No types: the text left by the former class goes. One type: it is chosen for the operator.
    // Several: the index stays at -1 and cbTipoChange returns without doing anything.
    if (cbTipo->count() == 0)
        mmDescricao->clear();
    else if (cbTipo->count() == 1)
        cbTipo->setCurrentIndex(0);
    cbTipoChange();
    const bool gp = classeGP();
    btnCarregaOperadores->setEnabled(gp);
    // An operator picked for a GP class must not survive a change to another class, because grava
    // stores whatever cbOperador holds, whatever the class.
    if (!gp) {
        cbOperador->clear();
        cbOperador->setEnabled(false);
    }
}

// Looks for 109 or 110 within the class code as text; no class gives an empty string and so false.
// The answer opens the operator list and makes an operator mandatory in pbConfirmaClick, so both
// follow the same rule.
bool TfrmNConfViagInc::classeGP() const {
    const QString classe =
        cbClasse->currentIndex() >= 0 ? cbClasse->currentData().toString() : QString();
    return classe.contains(QLatin1String("109")) || classe.contains(QLatin1String("110"));
}

// Replaces the whole description with the default text of the type, including anything typed
// before. With no type selected the description is left as it is.
void TfrmNConfViagInc::cbTipoChange() {
    if (cbTipo->currentIndex() < 0)
        return;
    mmDescricao->setPlainText(cbTipo->currentData(Qt::UserRole + 1).toString());
}

// Active operators are read only on request. None is preselected, so pbConfirmaClick still insists
// on a choice.
void TfrmNConfViagInc::btnCarregaOperadoresClick() {
    carrega(cbOperador, QStringLiteral("SELECT cdop, dsnomeop FROM op (NOLOCK) WHERE flAtivo = 1 "
                                       "ORDER BY dsnomeop"));
    cbOperador->setEnabled(cbOperador->count() > 0);
}

// Only reacts to focus changes and passes each event on to the base class, so the fields keep
// their normal handling.
bool TfrmNConfViagInc::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dfData &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        kdv::forms::guarded([this] { preencheDataVazia(); });
    if (watched == mmDescricao && event->type() == QEvent::FocusIn) {
        // Puts the cursor before the default text on each entry into the field.
        QTextCursor inicio = mmDescricao->textCursor();
        inicio.movePosition(QTextCursor::Start);
        mmDescricao->setTextCursor(inicio);
    }
    return TfrmBase::eventFilter(watched, event);
}

// Slashes and colons are removed before the test, so a field holding only the separators "/ / :"
// counts as empty. A partly typed date is kept. The text set here has no seconds, which is why
// DataInformada accepts a second format.
void TfrmNConfViagInc::preencheDataVazia() {
    if (dfData->text().remove(u'/').remove(u':').trimmed().isEmpty())
        dfData->setText(kdv::base::now().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
}

void TfrmNConfViagInc::showEvent(QShowEvent* event) {
    TfrmBase::showEvent(event);
    // exchange returns the old value while setting the flag, so FormShow runs on the first showing
    // only; hiding and showing again keeps the chosen driver.
    if (!std::exchange(mostrada_, true))
        kdv::forms::guarded([this] { FormShow(); });
}

// An empty or non-numeric CdViag converts to 0 and counts as no trip, as does "0".
bool TfrmNConfViagInc::comViagem() const {
    return CdViag.trimmed().toInt() > 0;
}

// Offers the drivers of StrCdMotoristas. With no driver codes it only warns, and only if there is
// a trip; entry remains possible.
void TfrmNConfViagInc::FormShow() {
    const QList<int> motoristas = kdv::trips::BaixaAlerta::codigos(StrCdMotoristas);
    if (!motoristas.isEmpty()) {
        kdv::db::Params p;
        QStringList marcas;
        // One named parameter per driver: "12,15" gives "IN (:m0, :m1)" with m0 = 12 and m1 = 15.
        // The list must not be empty here, as "IN ()" is not valid SQL.
        for (int i = 0; i < motoristas.size(); ++i) {
            marcas << QStringLiteral(":m%1").arg(i);
            p.set(QStringLiteral("m%1").arg(i), motoristas[i]);
        }
        carrega(cbMotorista,
                QStringLiteral("SELECT cdpfj, dsnome FROM cadastropfj (NOLOCK) WHERE cdpfj IN (") +
                    marcas.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY dsnome"),
                p);
        // If CdMot is not among the loaded drivers, findData gives -1 and no driver is selected;
        // with a trip, pbConfirmaClick then asks for confirmation.
        cbMotorista->setCurrentIndex(cbMotorista->findData(CdMot.trimmed().toInt()));
    } else if (comViagem()) {
        Mensagem(QStringLiteral("A monitoração atual possui uma viagem mas não possui nenhum "
                                "motorista informado. Verifique esta situação e corrija-a, antes "
                                "de efetuar o envio. Caso envie assim mesmo, será gerado um "
                                "CheckPoint do envio de NC sem motorista."),
                 1);
    }
}

// Tries the format with seconds first, then the one without: "14:30:15" passes at once, "14:30" on
// the second try as 14:30:00. Callers must test isValid() before using the result.
QDateTime TfrmNConfViagInc::DataInformada() const {
    const QString texto = dfData->text().trimmed();
    QDateTime d = QDateTime::fromString(texto, kFormatoData);
    if (!d.isValid())
        d = QDateTime::fromString(texto, QStringLiteral("dd/MM/yyyy hh:mm"));
    return d;
}

// Every check that fails returns before anything is written. The note about the missing driver is
// only composed here and reaches the database through grava, so giving up at a later question
// leaves no trace of it.
void TfrmNConfViagInc::pbConfirmaClick() {
    // Disabled while the questions and the write run, so one entry cannot be confirmed twice. The
    // guard restores it on every way out, enabled only if a class is still selected.
    pbConfirma->setEnabled(false);
    const auto devolve =
        qScopeGuard([this] { pbConfirma->setEnabled(cbClasse->currentIndex() >= 0); });
    QString nota;
    if (comViagem() && cbMotorista->currentIndex() < 0) {
        if (ConfirmaSimNao(QStringLiteral("A monitoração atual possui uma viagem mas não há nenhum "
                                          "motorista selecionado. Confirma o envio mesmo assim?"),
                           QStringLiteral("Confirmação")) != MsgButton::Yes)
            return;
        nota = QStringLiteral(
                   "O envio da NC \"%1\" (%2) ref. o veiculo placas \"%3\", rastreador "
                   "\"%4\" e AE \"%5\" foi confirmado pelo operador mesmo sem ter um "
                   "Motorista informado.")
                   .arg(cbTipo->currentText(), cbClasse->currentText(),
                        kdv::FormataMascara(QStringLiteral("LLl-0000"), NrPlaca), CdEndRastr,
                        CdViag.trimmed());
    }
    if (cbTipo->currentIndex() < 0) {
        MsgAviso(QStringLiteral("Você deve selecionar um Tipo de Não Conformidade."), kAviso);
        return;
    }
    const QDateTime data = DataInformada();
    // Compared with the server's time, not this machine's. An invalid date skips this test and is
    // caught further down, after the operator check.
    if (data.isValid() && data > kdv::DataHoraServidor()) {
        MsgAviso(QStringLiteral(
                     "Data da Não Conformidade não pode ser posterior à data atual. Verifique!"),
                 kAviso);
        dfData->setFocus();
        return;
    }
    if (classeGP() && cbOperador->currentIndex() < 0) {
        MsgAviso(QStringLiteral("Para Não Conformidades das Classes \"Eventos GP\" e \"Eventos GP "
                                "Filial\" é obrigatória a seleção do Operador que as gerou."),
                 kAviso);
        return;
    }
    if (!data.isValid()) {
        MsgAviso(QStringLiteral("Data da Não Conformidade está incorreta."), kAviso);
        dfData->setFocus();
        return;
    }
    if (ConfirmaSimNao(QStringLiteral("Confirma a inclusão da Não Conformidade do tipo \"") +
                           cbTipo->currentText() + QStringLiteral("\"?"),
                       QStringLiteral("Atenção")) != MsgButton::Yes)
        return;
    // grava reads these two members instead of the controls, so they must be set before the call.
    // They keep their values if it fails, so they do not prove that anything was stored.
    CdTpNConf = cbTipo->currentData().toInt();
    DsNConf = mmDescricao->toPlainText();
    if (!grava(data, nota))
        return;
    // queued once the non-conformity is stored; the queue reports its own refusals
    kdv::tech::EnviaEmailNConf(CdViag.trimmed(), CdCli.trimmed(), QString::number(CdMonit),
                               CdMot.trimmed(), QString::number(CdTpNConf), false, false, QString(),
                               QString::number(CdNConf));
    // Set only once grava has committed, so it is the result that tells a stored entry from a
    // cancelled or failed one.
    FlInseriu = true;
    accept();
}

// Writes NCONF first, because MONITNCONF needs its generated code, then the link and last the
// optional note. All of it uses the one connection that holds the transaction.
bool TfrmNConfViagInc::grava(const QDateTime& data, const QString& notaSemMotorista) {
    kdv::db::Connection& conexao = kdv::lib::conexaoDb();
    DataSet q(ConnectionFamily::Bde, conexao.name());
    // Taken once so that DTINCL and DTALTER of the new row are identical.
    const QDateTime agora = kdv::DataHoraServidor();
    const int cdOp = kdv::CodigoUsuario().toInt();
    // A null typed as integer, bound wherever an optional code or the priority has no value, so
    // that the column gets NULL and not 0.
    const QVariant nulo{QMetaType(QMetaType::Int)};
    conexao.beginTransaction();
    try {
        DataSet tipo(ConnectionFamily::Bde, conexao.name());
        kdv::SelectSQL(tipo,
                       QStringLiteral("SELECT vlPrioridade FROM tiponconf (NOLOCK) WHERE cdTpNConf "
                                      "= :t"),
                       {{QStringLiteral("t"), CdTpNConf}});
        // A type that is not found, or a query that did not open, gives a null priority; it does
        // not stop the entry.
        const QVariant prioridade =
            tipo.isActive() && !tipo.isEmpty() ? tipo.field(0)->value() : nulo;
        // CDOPINCL is the user logged in, CDOP the operator chosen as the cause, which is null
        // unless one was selected.
        conexao.execute(
            QStringLiteral("INSERT INTO NCONF (CDTPNCONF, DTNCONF, MMNCONF, DTINCL, DTALTER, "
                           "CDOPINCL, CDOP, CDMOT, FLSITUACAO, VLPRIORIDADE) VALUES (:CDTPNCONF, "
                           ":DTNCONF, :MMNCONF, :DTINCL, :DTALTER, :CDOPINCL, :CDOP, :CDMOT, 0, "
                           ":VLPRIORIDADE)"),
            {{QStringLiteral("CDTPNCONF"), CdTpNConf},
             {QStringLiteral("DTNCONF"), data},
             {QStringLiteral("MMNCONF"), DsNConf},
             {QStringLiteral("DTINCL"), agora},
             {QStringLiteral("DTALTER"), agora},
             {QStringLiteral("CDOPINCL"), cdOp},
             {QStringLiteral("CDOP"),
              cbOperador->currentIndex() >= 0 ? cbOperador->currentData() : nulo},
             {QStringLiteral("CDMOT"),
              cbMotorista->currentIndex() >= 0 ? cbMotorista->currentData() : nulo},
             {QStringLiteral("VLPRIORIDADE"), prioridade}});
        // @@IDENTITY holds the last identity value generated on this connection, so it must be
        // read before the next INSERT.
        const kdv::db::ExecResult id =
            conexao.execute(QStringLiteral("SELECT @@IDENTITY numCdNConf"));
        const QVariant codigo = id.resultSets.value(0).rows.value(0).value(0);
        // Without a code the link cannot be written; throwing also takes back the NCONF row just
        // inserted.
        if (codigo.isNull())
            throw kdv::data::DataSetError(
                QStringLiteral("Código da Não Conformidade não foi obtido."));
        CdNConf = codigo.toInt();

        // Finds the last position at or before the date entered. With positions at 10:00 and 10:20
        // and an entry for 10:15, DTULTPOS becomes 10:00; with none that early, it becomes 10:15
        // itself.
        const kdv::db::ExecResult pos = conexao.execute(
            QStringLiteral("SELECT TOP 1 dtpos FROM monithistpos (NOLOCK) WHERE cdmonit = :m AND "
                           "dtpos <= :d ORDER BY dtpos DESC"),
            {{QStringLiteral("m"), CdMonit}, {QStringLiteral("d"), data}});
        QVariant ultimaPos = pos.resultSets.value(0).rows.value(0).value(0);
        if (ultimaPos.isNull() || !ultimaPos.toDateTime().isValid())
            ultimaPos = data;
        else
            ultimaPos = ultimaPos.toDateTime();

        // Here CDOP is the user logged in, null if the code is not a positive number, and DTINCL
        // takes the date entered, whereas in NCONF it takes the server time.
        conexao.execute(
            QStringLiteral("INSERT INTO MONITNCONF (CDMONIT, CDNCONF, CDTPNCONF, DTINCL, CDOP, "
                           "FLSITUACAO, DTULTPOS, CDVIAG) VALUES (:CDMONIT, :CDNCONF, :CDTPNCONF, "
                           ":DTINCL, :CDOP, 0, :DTULTPOS, :CDVIAG)"),
            {{QStringLiteral("CDMONIT"), CdMonit},
             {QStringLiteral("CDNCONF"), CdNConf},
             {QStringLiteral("CDTPNCONF"), CdTpNConf},
             {QStringLiteral("DTINCL"), data},
             {QStringLiteral("CDOP"), cdOp > 0 ? QVariant(cdOp) : nulo},
             {QStringLiteral("DTULTPOS"), ultimaPos},
             {QStringLiteral("CDVIAG"), comViagem() ? QVariant(CdViag.trimmed().toInt()) : nulo}});
        // The note belongs to the same unit: if it cannot be written, Abort undoes the
        // non-conformity and its link too.
        if (!notaSemMotorista.isEmpty() &&
            !kdv::lib::GravaNotaMonitoracao(q, {CdMonit, cdOp, notaSemMotorista, {}}))
            throw kdv::data::Abort();
        conexao.commit();
        return true;
    } catch (const std::exception& e) {
        // Rolls back only if the transaction is still open, as the error may have come after it
        // ended.
        if (conexao.inTransaction())
            conexao.rollback();
        // The code was assigned before the commit; resetting it keeps the form from reporting a
        // row that was rolled back.
        CdNConf = 0;
        // Abort ends the write without MostraErroBanco; any other exception is shown there.
        // Neither leaves this method, so the caller has only the false to go by.
        if (!dynamic_cast<const kdv::data::Abort*>(&e))
            kdv::MostraErroBanco(e);
        return false;
    }
}

void TfrmNConfViagInc::pbCancelaClick() {
    FlInseriu = false;
    reject();
}
