// The rule's running window: entering its times, the order checks of the two tabs, the removal
// of a stored window (its forbidden commands and a note on every monitoring under way), the
// customer's window for monitorings without one, and the forbidden-commands dialog.

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include "contingency/UCMDNaoPermRegra.h"
#include "contingency/UCadContingNew.h"
#include "core/lib/USessao.h"
#include "core/lib/UVerificaEnvio.h"
#include "core/lib/UpperAscii.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/FormHelpers.h"
#include "platform/data/DataSet.h"
#include "platform/db/Connection.h"

using kdv::contingency::EditHoraRodar;
using kdv::db::Params;
using kdv::ui::MsgButton;

// Pairs the tracking tab's two time edits, which already exist, with two new ones on the
// monitoring tab. Both pairs are bound to the same columns of QueryPri, so a time entered on one
// tab is the time of the other as well.
void TfrmCadContingencia::montaIntervaloRodar() {
    dfDtRodarIniRastrea = qobject_cast<EditHoraRodar*>(controle(QStringLiteral("dtRodarIni")));
    dfDtRodarFimRastrea = qobject_cast<EditHoraRodar*>(controle(QStringLiteral("dtRodarFim")));

    QWidget* monitoracao = conteudoAba(QStringLiteral("tsMonitoracao"));
    auto* grupo = new QGroupBox(QStringLiteral("Intervalo para Rodar:*"), monitoracao);
    grupo->setObjectName(QStringLiteral("gbIntervaloRodarMonit"));
    auto* h = new QHBoxLayout(grupo);
    const auto hora = [&](const char* objeto, const char* legenda, const char* coluna) {
        h->addWidget(new QLabel(QString::fromUtf8(legenda), grupo));
        auto* e = new EditHoraRodar(grupo);
        e->setObjectName(QLatin1String(objeto));
        e->setDataSource(QueryPri, QLatin1String(coluna));
        h->addWidget(e);
        return e;
    };
    dfDtRodarIniMonit = hora("dfDtRodarIniMonit", "Hora inicial", "dtRodarIni");
    dfDtRodarFimMonit = hora("dfDtRodarFimMonit", "Hora final", "dtRodarFim");
    h->addStretch();
    // Position 0 puts the group above what the monitoring tab already holds. The tab's layout has
    // to be a QVBoxLayout, since the cast result is used untested.
    qobject_cast<QVBoxLayout*>(monitoracao->layout())->insertWidget(0, grupo);

    // The tab's content is reached as the grandparent of the start edit. Nesting that edit one
    // level deeper or shallower would put the button into another widget.
    QWidget* rastreamento = dfDtRodarIniRastrea->parentWidget()->parentWidget();
    bpListCMDNaoPermRegra =
        new QPushButton(QStringLiteral("Comandos não permitidos fora do intervalo"), rastreamento);
    bpListCMDNaoPermRegra->setObjectName(QStringLiteral("bpListCMDNaoPermRegra"));
    rastreamento->layout()->addWidget(bpListCMDNaoPermRegra);
    connect(bpListCMDNaoPermRegra, &QPushButton::clicked, this,
            [this] { kdv::forms::guarded([this] { bpListCMDNaoPermRegraClick(); }); });

    // All four edits share the same two handlers: one turns typed text into the column value, the
    // other checks the order of the times when an edit is left.
    for (EditHoraRodar* e :
         {dfDtRodarIniMonit, dfDtRodarFimMonit, dfDtRodarIniRastrea, dfDtRodarFimRastrea}) {
        e->aoDefinirTexto = [this](EditHoraRodar& campo, const QString& texto) {
            ValidaHrRodarSetText(campo, texto);
        };
        e->aoSair = [this](EditHoraRodar& campo) {
            kdv::forms::guarded([&] { ValidaIntervaloRodar(campo); });
        };
    }
}

bool TfrmCadContingencia::HoraValida(const QString& texto) {
    return EditHoraRodar::hora(texto).isValid();
}

// Turns the text of a time edit into the column's value: a blank or digitless mask gives null, an
// invalid hour gives a message and null, and a valid one gives the value from valorHora. An edit
// without a field is ignored.
void TfrmCadContingencia::ValidaHrRodarSetText(EditHoraRodar& campo, const QString& texto) {
    kdv::data::Field* f = campo.dataLink().field();
    if (!f)
        return;
    // The row is put into edit state first when it is not there yet, because the value is written
    // straight to the field.
    const auto grava = [&](const QVariant& valor) {
        if (!editando())
            QueryPri->edit();
        f->setValue(valor);
    };
    try {
        if (texto.trimmed().isEmpty() || texto == QLatin1String("  :  ") ||
            texto.trimmed() == QLatin1String(":")) {
            grava({});
        } else if (!HoraValida(texto)) {
            Mensagem(QStringLiteral("Hora Inv?lida"), 0);
            grava({});
        } else {
            grava(EditHoraRodar::valorHora(EditHoraRodar::hora(texto)));
        }
    } catch (const std::exception&) {
        // A failed write leaves the column empty instead of half entered. An error while clearing
        // is dropped too, so no standard exception leaves this method from the write.
        try {
            if (editando())
                f->clear();
        } catch (const std::exception&) {
        }
    }
}

// True only when neither tracking edit shows an hour. One remaining time still counts as a window,
// both for its removal and for the forbidden-commands dialog.
bool TfrmCadContingencia::semIntervaloRastreamento() const {
    return !dfDtRodarIniRastrea->mostraHora() && !dfDtRodarFimRastrea->mostraHora();
}

// Runs when one of the four time edits is left, and works by the tab on show. Monitoring gets the
// order check alone; tracking gets the order question and then the removal of a stored window.
// deixado is the edit to which the focus returns.
void TfrmCadContingencia::ValidaIntervaloRodar(EditHoraRodar& deixado) {
    QWidget* aba = pg->currentWidget();
    // Both hours must be shown and valid. 22:00 to 06:00 is inverted because 06:00 < 22:00, while
    // 08:00 to 08:00 is not, so equal hours pass.
    const auto invertido = [](EditHoraRodar* ini, EditHoraRodar* fim) {
        if (!ini->mostraHora() || !fim->mostraHora())
            return false;
        const QTime i = EditHoraRodar::hora(ini->displayText());
        const QTime f = EditHoraRodar::hora(fim->displayText());
        return i.isValid() && f.isValid() && f < i;
    };
    // conteudoAba gives the widget inside the page, so its parent is what can be compared with the
    // tab control's current page.
    if (aba == conteudoAba(QStringLiteral("tsMonitoracao"))->parentWidget()) {
        if (invertido(dfDtRodarIniMonit, dfDtRodarFimMonit)) {
            Mensagem(QStringLiteral("Hora Inicial e Final para Rodar, est?o incorretas!"), 0);
            kdv::controls::FocaControle(&deixado);
        }
        return;
    }
    if (aba != conteudoAba(QStringLiteral("tsRastreamento"))->parentWidget())
        return;
    // Here an inverted window is allowed once the user confirms it, whereas the monitoring tab
    // just reports it as wrong.
    if (invertido(dfDtRodarIniRastrea, dfDtRodarFimRastrea) &&
        ConfirmaSimNao(QStringLiteral("A Hora inicial ? maior que a final. Confirma esta "
                                      "informa??o?"),
                       QStringLiteral("Confirmação")) != MsgButton::Yes) {
        // Without the confirmation the start time is dropped: " : " trims to ":", which
        // ValidaHrRodarSetText takes as empty and writes as null. The final time stays as typed.
        dfDtRodarIniRastrea->setText(QStringLiteral(" : "));
        ValidaHrRodarSetText(*dfDtRodarIniRastrea, dfDtRodarIniRastrea->displayText());
        kdv::controls::FocaControle(&deixado);
    }

    // Removing a stored window: only once the save is written.
    if (!QueryPri->isActive() || QueryPri->rowCount() == 0 || !semIntervaloRastreamento())
        return;
    kdv::data::Field& ini = QueryPri->fieldByName(QStringLiteral("dtRodarIni"));
    kdv::data::Field& fim = QueryPri->fieldByName(QStringLiteral("dtRodarFim"));
    // The old values are what the row held before the pending change. They tell a window being
    // removed from a rule that had none, and they are what gets put back if the removal does not
    // go through. Both must pass acimaDeZero, otherwise there is nothing to remove.
    const QVariant antigoIni = ini.oldValue();
    const QVariant antigoFim = fim.oldValue();
    if (!EditHoraRodar::acimaDeZero(antigoIni) || !EditHoraRodar::acimaDeZero(antigoFim))
        return;
    if (kdv::lib::ConfirmaAlteracaoRegraGR(edtCdGerRiscoCli->text())) {
        removeIntervalo_ = true;
        // The flag marks this one save as a window removal. The guard resets it even when salva()
        // throws, so that a later ordinary save is not taken for a removal.
        const auto fimRemocao = qScopeGuard([this] { removeIntervalo_ = false; });
        salva();
    }
    // Reached both after a refusal and after a save that did not complete. In either case the old
    // times return to the row, which may need to be put into edit state again.
    if (!RegraSalva) {
        if (!editando())
            QueryPri->edit();
        ini.setValue(antigoIni);
        fim.setValue(antigoFim);
    }
    // Reset so that the next removal starts from false and cannot take this save for its own.
    RegraSalva = false;
}

// The forbidden commands go with the window; every monitoring of the rule's trips under way
// gets a note, all at one time taken from the database clock.
void TfrmCadContingencia::gravaRemocaoIntervalo(kdv::db::Connection& banco) {
    // The statements all run on the connection passed in, so they share whatever transaction the
    // caller has open on it.
    const int cd = regraAtual();
    banco.execute(
        QStringLiteral("DELETE FROM CMDREGRANPERMHORARIO WHERE CDGERRISCOCLI = :CDGERRISCOCLI"),
        Params{{QStringLiteral("CDGERRISCOCLI"), cd}});
    const kdv::db::ExecResult agora = banco.execute(QStringLiteral("SELECT GETDATE() AS AGORA"));
    const QVariant momento = agora.resultSets.value(0).rows.value(0).value(0);
    // Rule 12 named "Sul" ends the note with "12 - SUL" in quotation marks and a full stop.
    const QString nota =
        kdv::upperAscii(QStringLiteral("O intervalo para rodar e comandos que ") +
                        QStringLiteral("nao deveriam ser enviados no intervalo foram removidos ") +
                        QStringLiteral("mesmo existindo AEs vinculadas a Regra ") +
                        QLatin1Char('"') + QString::number(cd) + QStringLiteral(" - ") +
                        QueryPri->fieldByName(QStringLiteral("dsNomeRegra")).asString() +
                        QLatin1Char('"') + QLatin1Char('.'));
    // DISTINCT gives one note per monitoring even when several trips share it. A trip counts when
    // it is active, started and not ended, with a planned start later than 60 days ago; older open
    // trips get no note.
    banco.execute(
        QStringLiteral("INSERT INTO MONITCHECKPOINT (cdMonit, CdOp, cdPonto, CdCid, dtCheckPoint, "
                       "dsDesc, flOrigem, dtIncl) SELECT DISTINCT V.cdMonitViag, :CDOP, NULL, "
                       "NULL, :DTCHECKPOINT, :DSDESC, 0, GETDATE() FROM VIAGEM V (NOLOCK) WHERE "
                       "V.cdGerRiscoCli = :CDGERRISCOCLI AND V.flsituacao = 1 AND V.dtini IS NOT "
                       "NULL AND V.dtfim IS NULL AND V.dtPrevIni > DATEADD(DAY, -60, GETDATE()) "
                       "AND V.cdMonitViag IS NOT NULL"),
        Params{{QStringLiteral("CDOP"), kdv::CodigoUsuario()},
               {QStringLiteral("DTCHECKPOINT"), momento},
               {QStringLiteral("DSDESC"), nota},
               {QStringLiteral("CDGERRISCOCLI"), cd}});
}

// A rule without window: the customer's window goes to the customer's active monitorings that
// run under no window of their own (a monitoring without trip or rule counts as such).
void TfrmCadContingencia::gravaJanelaCliente(kdv::db::Connection& banco) {
    const QVariant cdCli = QueryPri->fieldByName(QStringLiteral("CdCli")).value();
    const kdv::db::ExecResult cli = banco.execute(
        QStringLiteral("SELECT dtRodarIniCli, dtRodarFimCli FROM CLIENTE (NOLOCK) WHERE cdcli = "
                       ":CDCLI"),
        Params{{QStringLiteral("CDCLI"), cdCli}});
    const QVariantList linha = cli.resultSets.value(0).rows.value(0);
    // When just one of the customer's times is missing it is taken as midnight, so 06:00 with no
    // end is written as 06:00 to 00:00.
    const auto valor = [](const QVariant& v) {
        return v.isNull() || !v.isValid() ? EditHoraRodar::valorHora(QTime(0, 0)) : v;
    };
    QVariant ini, fim;
    if (EditHoraRodar::acimaDeZero(linha.value(0)) || EditHoraRodar::acimaDeZero(linha.value(1))) {
        ini = valor(linha.value(0)).toDateTime();
        fim = valor(linha.value(1)).toDateTime();
    } else {
        // Without any time above zero both columns become null, which also clears a window that
        // the monitorings held before. The null carries the date-time type, so the parameter is
        // still typed as one.
        ini = fim = QVariant(QMetaType::fromType<QDateTime>());
    }
    // The subquery finds a trip whose rule has a window, and such monitorings are skipped. Both
    // times null or both 00:00 count as none. With one null and the other 00:00 the test is
    // unknown in SQL, finds no row, and the monitoring is updated; with one null and the other
    // 08:00 it is a window and the monitoring is left alone.
    banco.execute(
        QStringLiteral(
            "UPDATE monitoracao SET dtRodarIni = :DTRODARINI, dtRodarFim = :DTRODARFIM WHERE "
            "cdcli = :CDCLI AND flsituacao = 1 AND NOT EXISTS (SELECT 1 FROM VIAGEM V (NOLOCK) "
            "INNER JOIN GerRiscoCli G (NOLOCK) ON G.cdGerRiscoCli = V.cdGerRiscoCli WHERE "
            "V.cdViag = monitoracao.cdViag AND NOT ((G.dtRodarIni IS NULL AND G.dtRodarFim IS "
            "NULL) OR (DATEPART(HOUR, G.dtRodarIni) = 0 AND DATEPART(MINUTE, G.dtRodarIni) = 0 "
            "AND DATEPART(HOUR, G.dtRodarFim) = 0 AND DATEPART(MINUTE, G.dtRodarFim) = 0)))"),
        Params{{QStringLiteral("DTRODARINI"), ini},
               {QStringLiteral("DTRODARFIM"), fim},
               {QStringLiteral("CDCLI"), cdCli}});
}

void TfrmCadContingencia::bpListCMDNaoPermRegraClick() {
    // The dialog needs the code of a rule that is already stored. Inserted covers a new row that
    // was posted locally, whose state is no longer Insert although the database does not have it
    // yet.
    const bool semCodigo = !QueryPri->isActive() || QueryPri->rowCount() == 0 ||
                           QueryPri->fieldByName(QStringLiteral("CDGERRISCOCLI")).isNull() ||
                           QueryPri->state() == kdv::data::DataSetState::Insert ||
                           QueryPri->updateStatus() == kdv::data::UpdateStatus::Inserted;
    if (semCodigo) {
        Mensagem(QStringLiteral("Salve primeiro as Informações."), 1);
        kdv::controls::FocaControle(dfDtRodarIniRastrea);
        return;
    }
    if (semIntervaloRastreamento()) {
        Mensagem(QStringLiteral("Informe primeiro o Intervalo para Rodar."), 1);
        kdv::controls::FocaControle(dfDtRodarIniRastrea);
        return;
    }
    // The rule's code, its operator and its customer are handed over before Inicializa runs, and
    // the dialog lives on the stack until the modal run ends.
    TfrmCMDNaoPermRegra dialogo(this);
    dialogo.CdGerRiscoCli = regraAtual();
    dialogo.CdOpRegra = QueryPri->fieldByName(QStringLiteral("CDOP")).value();
    dialogo.CdCli = int(QueryPri->fieldByName(QStringLiteral("CDCLI")).asInteger());
    dialogo.Inicializa();
    kdv::ui::ModalRunner::current().run(dialogo);
}
