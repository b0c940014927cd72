// The consult's search, re-query, export and the operations on the list's current row.

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <memory>

#include "core/data/UDM.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/USituacoes.h"
#include "platform/base/Clock.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"
#include "platform/export/Exporter.h"
#include "platform/forms/FileServices.h"
#include "platform/forms/PublishedFields.h"
#include "platform/forms/WindowRegistry.h"
#include "trips/DialogoViagem.h"
#include "trips/PainelAguarde.h"
#include "trips/UConsViag.h"
#include "trips/USelMot.h"

using kdv::data::ConnectionFamily;
using kdv::data::DataSet;
using kdv::forms::WindowRegistry;
using kdv::trips::AbreDialogoViagem;
using kdv::trips::PedidoDialogo;
using kdv::trips::ResultadoDialogo;
using kdv::ui::MsgIcon;

namespace {

// Shared by the finish and details operations, which both stop with this message when the current
// row gives no trip code above zero.
const QString kNenhumaAE =
    QStringLiteral("Não foi selecionado nenhum registro de Autorização de Embarque");

// A period field: empty (no digit typed), a date (time 00:00:00 when only the date was typed),
// or invalid.
struct DataCampo {
    // Three states come out of the two fields: vazio true means nothing typed, vazio false with a
    // valid valor is a usable date, and vazio false with an invalid valor is text that forms no
    // date. verificaPesquisa tells the last two apart.
    bool vazio = true;
    QDateTime valor;
};

// Works on the digits alone, so separators and mask blanks do not matter. Eight digits are day,
// month and year; fourteen add hour, minute and second. A text of twelve digits, with hour and
// minute but no seconds, comes back as not empty and without a value.
DataCampo leDataCampo(const QLineEdit* campo) {
    static const QRegularExpression naoDigito(QStringLiteral("[^0-9]"));
    const QString digitos = campo->text().remove(naoDigito);
    DataCampo d;
    d.vazio = digitos.isEmpty();
    if (digitos.size() != 8 && digitos.size() != 14)
        return d;
    // QDate takes year, month and day, while the typed order is day, month, year; hence the year
    // is cut from position 4, the month from 2 and the day from 0.
    const QDate data(digitos.mid(4, 4).toInt(), digitos.mid(2, 2).toInt(),
                     digitos.mid(0, 2).toInt());
    const QTime hora = digitos.size() == 14
                           ? QTime(digitos.mid(8, 2).toInt(), digitos.mid(10, 2).toInt(),
                                   digitos.mid(12, 2).toInt())
                           : QTime(0, 0);
    // An impossible day or hour leaves valor invalid while vazio stays false, which is how the
    // caller learns that something was typed but cannot be used.
    if (data.isValid() && hora.isValid())
        d.valor = QDateTime(data, hora);
    return d;
}

// Reads a whole number. Empty text, or text that is not a plain integer such as 10,5, counts as 0,
// so the callers cannot tell a blank field from a typed zero.
qint64 valorCampo(const QLineEdit* campo) {
    bool ok = false;
    const qint64 v = campo->text().trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// No selection gives an invalid variant rather than 0, so a filter field left open stays distinct
// from one whose chosen item carries the code 0.
QVariant escolha(const QComboBox* lista) {
    return lista->currentIndex() >= 0 ? lista->currentData() : QVariant();
}

// Leaves the focus where it is when the field cannot take it at the moment, so the search checks
// can call this without testing first.
void foca(QWidget* campo) {
    if (kdv::forms::canTakeFocus(campo))
        campo->setFocus();
}

}  // namespace

// A closed or empty list gives an invalid variant, which converts to 0 or to empty text. The row
// operations rely on this instead of testing the list themselves.
QVariant TfrmConsAutEmb::valorLinha(const char* campo) const {
    if (!QueryCons->isActive() || QueryCons->isEmpty())
        return {};
    return QueryCons->fieldByName(QLatin1String(campo)).value();
}

// Null, no row and a stored 0 all read as 0. Since 0 is also a valid flSituacao, the start and
// finish operations test the row's key code before they look at the status.
int TfrmConsAutEmb::inteiroLinha(const char* campo) const {
    return valorLinha(campo).toInt();
}

// Looks at the registered classes alone, not at the current row; whether an operation suits the
// row is decided in its click handler.
void TfrmConsAutEmb::ajustaBotoesJanelas() {
    const std::pair<QPushButton*, const QString*> janelas[] = {{pbIniViag, &kViagInicia},
                                                               {pbEncViag, &kViagFinaliza},
                                                               {pbCanViag, &kViagCancela},
                                                               {pbDetViag, &kViagConsulta},
                                                               {btnBaixaDoc, &kBaixaDocumento}};
    // an operation is offered once its window's class is registered
    for (const auto& [botao, classe] : janelas)
        botao->setEnabled(WindowRegistry::isRegistered(*classe));
}

// Runs as the list scrolls. A driver button needs both the registered person window and a CPF that
// is not blank in the row; with no row the CPF reads as blank and the button goes off.
void TfrmConsAutEmb::atualizaBotoesLinha() {
    const bool pessoa = WindowRegistry::isRegistered(kCadPFis);
    btnMot1->setEnabled(pessoa && !valorLinha("nrCPFMot1").toString().trimmed().isEmpty());
    btnMot2->setEnabled(pessoa && !valorLinha("nrCPFMot2").toString().trimmed().isEmpty());
    btnExportarExcel->setEnabled(QueryCons->isActive() && !QueryCons->isEmpty());
    bbVisualRotas->setEnabled(rotaDisponivel());
}

// The order of the checks matters: each date test counts on the earlier ones having passed, so
// moving one changes what the later ones may assume.
bool TfrmConsAutEmb::verificaPesquisa() {
    // Blank fields count as 0 here. An initial value of 100 with a blank final value compares 0
    // with 100 and is refused, while a blank initial value with a final value of 100 passes.
    if (valorCampo(dfValorFim) < valorCampo(dfValorIni)) {
        Mensagem(QStringLiteral("O valor final não pode ser menor que o valor inicial. Verifique."),
                 1);
        return false;
    }
    const DataCampo inicio = leDataCampo(dfDataIni);
    const DataCampo fim = leDataCampo(dfDataFim);
    // A customer asks for a period. This catches the case of both dates blank; a single blank date
    // falls to the next check, which has its own message.
    if (cmbCli->currentIndex() >= 0 && inicio.vazio && fim.vazio) {
        Mensagem(QStringLiteral("Ao selecionar um cliente, preencha o periodo para pesquisa"), 1);
        foca(dfDataIni);
        return false;
    }
    // From here on both dates are filled or both are blank, so the later comparison needs to test
    // inicio.vazio alone.
    if (inicio.vazio != fim.vazio) {
        Mensagem(QStringLiteral("Informe o período de Início/Fim para a pesquisa."), 1);
        foca(dfDataFim);
        return false;
    }
    // a date half typed or impossible (31/02) is no date to search by
    for (const auto& [campo, data] : {std::pair{dfDataIni, inicio}, std::pair{dfDataFim, fim}}) {
        // Has to come before the two dates are compared, since their order means nothing while one
        // of them is invalid.
        if (!data.vazio && !data.valor.isValid()) {
            Mensagem(QStringLiteral("A data informada não é válida. Verifique."), 1);
            foca(campo);
            return false;
        }
    }
    // Equal moments pass, so the same day may be typed in both fields.
    if (!inicio.vazio && inicio.valor > fim.valor) {
        Mensagem(QStringLiteral("A data inicial não pode ser maior que a data final."), 1);
        foca(dfDataIni);
        dfDataIni->selectAll();
        return false;
    }
    // At least one of these has to be given. Period, status, tracking company, cities, route,
    // products and values narrow a search but do not allow one on their own.
    const bool algum = cmbCli->currentIndex() >= 0 || !dfAutEmb->text().trimmed().isEmpty() ||
                       !dfCavalo->text().trimmed().isEmpty() ||
                       !dfCarreta->text().trimmed().isEmpty() || cmbTra->currentIndex() >= 0 ||
                       !dfNumRast->text().trimmed().isEmpty() ||
                       !dfCpfMot->text().trimmed().isEmpty();
    if (!algum) {
        Mensagem(QStringLiteral("Favor preencher o cliente, \na autorização de embarque ou a "
                                "transportadora."),
                 1);
        return false;
    }
    return true;
}

// Turns the page into a filter without checking anything; it counts on verificaPesquisa having
// accepted the fields just before.
kdv::trips::FiltroViagens TfrmConsAutEmb::filtro() const {
    kdv::trips::FiltroViagens f;
    f.cdCli = escolha(cmbCli);
    // A blank field leaves cdViag at its default, so no trip code is asked for. Text that is not a
    // number converts to 0.
    if (const QString ae = dfAutEmb->text().trimmed(); !ae.isEmpty())
        f.cdViag = ae.toLongLong();
    f.cpfMotorista = dfCpfMot->text().trimmed();
    f.placaCavalo = dfCavalo->text().trimmed().toUpper();
    f.placaCarreta = dfCarreta->text().trimmed().toUpper();
    // These numbers are the flSituacao values the row operations test: start and finish accept 0
    // and 1, and cancel refuses 3. With no box ticked the list of statuses stays empty.
    const std::pair<QCheckBox*, int> estados[] = {
        {ckNova, 0}, {ckEmAnda, 1}, {ckEnc, 2}, {ckCan, 3}};
    for (const auto& [caixa, situacao] : estados)
        if (caixa->isChecked())
            f.situacoes.append(situacao);
    f.cdEmpRastrea = escolha(cmbEmpRast);
    f.nrRastreador = dfNumRast->text().trimmed();
    f.cdTransp = escolha(cmbTra);
    f.cdCidOrig = escolha(cmbCidOrig);
    f.cdCidDest = escolha(cmbCidDest);
    f.cdRota = escolha(cmbRota);
    const DataCampo inicio = leDataCampo(dfDataIni);
    const DataCampo fim = leDataCampo(dfDataFim);
    // The period is set as a pair or not at all, the same rule the search check keeps.
    if (!inicio.vazio && !fim.vazio) {
        f.inicio = inicio.valor;
        f.fim = fim.valor;
    }
    // Row 0 is left out and the product code is read from column 1. A cell that is not a number is
    // skipped, so a blank row adds no product.
    for (int linha = 1; linha < sgDst->rows(); ++linha) {
        bool ok = false;
        const int codigo = sgDst->cell(1, linha).toInt(&ok);
        if (ok)
            f.produtos.append(codigo);
    }
    f.valorInicial = valorCampo(dfValorIni);
    f.valorFinal = valorCampo(dfValorFim);
    f.cdOperador = kdv::CodigoUsuario().toInt();
    return f;
}

// Checks, builds the command, opens the query and moves to the list page only when there are rows;
// in the other cases the operator stays on the search page.
void TfrmConsAutEmb::pbPesquisaClick() {
    if (!verificaPesquisa())
        return;
    // A new search drops the ordering chosen on the previous list. It has to be reset before the
    // command is built, because the command carries it.
    ordem_ = kdv::trips::kOrdemInicial;
    const kdv::trips::ComandoConsulta comando = montaConsultaViagens(filtro(), ordem_);
    bool aberta;
    {
        // The inner block ends the wait panel's scope before a message can appear, which is why
        // aberta is declared outside it.
        const kdv::trips::Aguarde aguarde(pnlAguarde);
        aberta = kdv::SelectSQL(*QueryCons, comando.sql, comando.params);
    }
    if (!aberta)
        return;
    if (QueryCons->isEmpty()) {
        lblTotal->hide();
        Mensagem(QStringLiteral("Não foi encontrado nenhum registro de Autorização de Embarque"),
                 0);
        return;
    }
    lblTotal->setText(
        QStringLiteral("Total de viagens listadas: %1").arg(QueryCons->recordCount()));
    lblTotal->show();
    pgConsulta->setCurrentWidget(tbAutEmb);
}

// Used after a dialog has changed something. It notes the current row, runs the same query again
// under the current ordering and then looks for that row in the new result.
void TfrmConsAutEmb::ReexecutaConsulta() {
    if (!QueryCons->isActive() || QueryCons->isEmpty())
        return;
    // the current row, as its trip and which of the rows of that trip it is (a driver in both
    // seats lists a trip twice)
    const QVariant chave = valorLinha("cdViag");
    const int coluna = QueryCons->fieldByName(QStringLiteral("cdViag")).index();
    // recNo counts from 1 while valueAt counts rows from 0; hence the loop bound of posicao - 1
    // here and the r + 1 further down.
    const int posicao = QueryCons->recNo();
    int ocorrencia = 0;
    // Counts the earlier rows of the same trip. With trips 7, 9, 9 and the third row current, one
    // earlier 9 is found and ocorrencia is 1.
    for (int r = 0; r < posicao - 1; ++r)
        if (QueryCons->valueAt(r, coluna) == chave)
            ++ocorrencia;
    const kdv::trips::Aguarde aguarde(pnlAguarde);
    QueryCons->disableControls();
    // Enables the controls again on every way out, including an exception from the open; otherwise
    // the grid would stay frozen.
    const auto reabilita = qScopeGuard([this] { QueryCons->enableControls(); });
    QueryCons->close();
    // a new text forgets the values bound to the old one
    const kdv::db::Params valores = QueryCons->params();
    // Starts from the text that was last run, not from the search page, so fields edited since
    // that search do not change the list. Only the ordering clause is replaced.
    QueryCons->setSql(kdv::trips::trocaOrdem(QueryCons->sql(), ordem_));
    QueryCons->setParams(valores);
    QueryCons->open();
    // The fallback when the row is gone: the same position, or the last row if the list got
    // shorter. Position 5 of a list that now has 4 rows becomes 4, and an empty list gives 0.
    int destino = qMin(posicao, QueryCons->recordCount());
    for (int r = 0, vistas = 0; r < QueryCons->rowCount(); ++r) {
        // vistas grows only on rows of the same trip, because the key is tested first. With
        // ocorrencia 1 and new rows 9, 9, 7, the first 9 is passed over and the second gives
        // destino 2.
        if (QueryCons->valueAt(r, coluna) == chave && vistas++ == ocorrencia) {
            destino = r + 1;
            break;
        }
    }
    // On an emptied list destino is 0 and there is no row to move to.
    if (destino > 0)
        QueryCons->setRecNo(destino);
    lblTotal->setText(
        QStringLiteral("Total de viagens listadas: %1").arg(QueryCons->recordCount()));
}

void TfrmConsAutEmb::actPlanilhaExecute() {
    if (!QueryCons->isActive() || QueryCons->isEmpty())
        return;
    // the driver buttons do not follow the rows the export reads, and the grid keeps still
    disconnect(QueryCons, &DataSet::afterScroll, this, &TfrmConsAutEmb::atualizaBotoesLinha);
    QueryCons->disableControls();
    // Runs at the end of the method on success, failure and early exit alike. Without the new
    // connection the driver and route buttons would stop following the current row after an
    // export.
    const auto restaura = qScopeGuard([this] {
        connect(QueryCons, &DataSet::afterScroll, this, &TfrmConsAutEmb::atualizaBotoesLinha);
        QueryCons->enableControls();
    });
    const auto falhou = [](const QString& motivo) {
        kdv::ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"),
                             QStringLiteral("Ocorreu um erro ao exportar o conteúdo do Grid e não "
                                            "foi possível gerar o arquivo.\nErro: ") +
                                 motivo);
    };
    try {
        // the exporter's own dialog asks for format and destination; no captions are set
        const kdv::exporting::Exporter exportador(kdv::exporting::Exporter::dataSetOptions());
        kdv::exporting::ExportResult r;
        {
            // The panel covers both the reading of the rows and the writing, and its scope ends
            // before the outcome is shown.
            const kdv::trips::Aguarde aguarde(pnlAguarde);
            r = exportador.exportTable(
                kdv::exporting::tableFromDataSet(*QueryCons, exportador.options()));
        }
        // Success is reported when the exporter says it wrote and the file is really there. A
        // cancelled export gives no message.
        if (r.written && QFileInfo::exists(r.fileName))
            kdv::ui::showMessage(MsgIcon::Information, QStringLiteral("Sucesso"),
                                 QStringLiteral("Arquivo exportado com sucesso!"));
        else if (!r.done() && r.error != kdv::exporting::ExportErrorKind::Cancelled)
            // the system's reason, else the data module's text of the error kind
            falhou(r.detail.isEmpty() ? kdv::data::Tdm::TextoErroExportacao(int(r.error))
                                      : r.detail);
    } catch (const kdv::db::DatabaseError& e) {
        falhou(e.message());
    } catch (const std::exception& e) {
        falhou(QString::fromUtf8(e.what()));
    }
}

// The selector is freed on leaving the method, so its results are copied into the fields before
// that.
void TfrmConsAutEmb::sbtPesMotClick() {
    std::unique_ptr<TfrmSelMot> seletor(kdv::forms::Forms::create<TfrmSelMot>(this));
    if (!seletor)
        return;
    // Leaving the selector without a choice clears the driver, so an earlier CPF does not stay in
    // the next search. The filter uses the CPF; the name is there for display.
    if (kdv::ui::ModalRunner::current().run(*seletor) == QDialog::Accepted) {
        dfNomeMot->setText(seletor->DsNome);
        dfCpfMot->setText(seletor->NrCGCCPF);
    } else {
        dfNomeMot->clear();
        dfCpfMot->clear();
    }
}

// --- operations on the current row

namespace {

// What the life-cycle windows take of the monitoring: its last position, planned start and end,
// tracking and customer (the trip's own when the monitoring has none).
struct Monitoracao {
    // Both coordinates stay 0 when the monitoring has no row, and go to the dialogs like that.
    double lat = 0;
    double lng = 0;
    QDateTime inicio;
    QDateTime fim;
    QVariant cdEmpRastrea;
    QVariant cdEndRastr;
    QVariant nrPlaca;
    QVariant cdCli;
};

// A failed read was shown and logged; the operation stops.
Monitoracao leMonitoracao(int cdMonit) {
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    // The exception leaves the click handler before a dialog opens, so no window starts with half
    // the monitoring's data.
    if (!kdv::SelectSQL(q,
                        QStringLiteral("SELECT vlUltPosLat, vlUltPosLong, DTINIMONIT, DTFIMMONIT, "
                                       "cdEmpRastrea, cdEndRastr, nrPlacaVeic, cdCli FROM "
                                       "MONITORACAO WHERE cdMonit = :CDMONIT"),
                        {{QStringLiteral("CDMONIT"), cdMonit}}))
        throw kdv::data::Abort();
    Monitoracao m;
    // Without a row the codes stay null, which makes the finish operation take them from the list,
    // and inicio stays invalid. fim still gets a value below.
    if (!q.isEmpty()) {
        m.lat = q.fieldByName(QStringLiteral("vlUltPosLat")).asFloat();
        m.lng = q.fieldByName(QStringLiteral("vlUltPosLong")).asFloat();
        m.inicio = q.fieldByName(QStringLiteral("DTINIMONIT")).value().toDateTime();
        m.fim = q.fieldByName(QStringLiteral("DTFIMMONIT")).value().toDateTime();
        m.cdEmpRastrea = q.fieldByName(QStringLiteral("cdEmpRastrea")).value();
        m.cdEndRastr = q.fieldByName(QStringLiteral("cdEndRastr")).value();
        m.nrPlaca = q.fieldByName(QStringLiteral("nrPlacaVeic")).value();
        m.cdCli = q.fieldByName(QStringLiteral("cdCli")).value();
    }
    // without a planned end the monitoring is taken to run ten more days
    if (!m.fim.isValid())
        m.fim = kdv::base::now().addDays(10);
    return m;
}

// Only a null gives way to b. A 0 stored in the monitoring is kept and hides the list's value.
QVariant ou(const QVariant& a, const QVariant& b) {
    return a.isNull() ? b : a;
}

}  // namespace

// pedido is taken by value so the callback can be added to it, and the callback holds its own copy
// of the message. Any result other than Alterou leaves the list as it is.
void TfrmConsAutEmb::abreDialogo(PedidoDialogo pedido, const QString& semViagem) {
    if (!semViagem.isEmpty())
        pedido.listaVazia = [this, semViagem] { Mensagem(semViagem, 1); };
    if (AbreDialogoViagem(pedido) == ResultadoDialogo::Alterou)
        ReexecutaConsulta();
}

// Starts from the monitoring code, not the trip code, so a row without a trip can pass too; the
// trip is looked at only to refuse one already under way.
void TfrmConsAutEmb::pbIniViagClick() {
    const int cdMonit = inteiroLinha("cdmonit");
    if (cdMonit <= 0) {
        Mensagem(QStringLiteral("Nenhuma monitoração foi selecionada."), 1);
        return;
    }
    const int situacao = inteiroLinha("flSituacao");
    // Tests the status shown in the list, which is a first filter. A row shown as 1 passes here
    // and is settled by the fresh read below.
    if (situacao != 0 && situacao != 1) {
        Mensagem(QStringLiteral("A situação atual da monitoração (") +
                     kdv::DescSituacaoViagem(situacao) +
                     QStringLiteral(") não permite iniciar viagem."),
                 1);
        return;
    }
    const QVariant cdViag = valorLinha("cdViag");
    if (!cdViag.isNull()) {
        // the list may be older than the trip's state
        DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
        if (!kdv::SelectSQL(q,
                            QStringLiteral("SELECT flSituacao FROM viagem WHERE cdViag = :CDVIAG"),
                            {{QStringLiteral("CDVIAG"), cdViag}}))
            return;
        // The stored status decides: a row listed as 0 but stored as 1 is refused, while one
        // listed as 1 but stored as 0 goes on. A trip that is not found goes on as well.
        if (!q.isEmpty() && q.field(0)->asInteger() == 1) {
            Mensagem(QStringLiteral("Já existe uma viagem em andamento: (AE Nº ") +
                         cdViag.toString() + QStringLiteral(")."),
                     0);
            return;
        }
    }
    const Monitoracao m = leMonitoracao(cdMonit);
    abreDialogo({kViagInicia,
                 this,
                 pbIniViag,
                 {{"CdMonit", cdMonit}, {"VlUltPosLat", m.lat}, {"VlUltPosLong", m.lng}}},
                QStringLiteral("Não existe viagem para ser iniciada."));
}

// Here the trip code is the key. The monitoring's own tracking, plate and customer are preferred,
// and each one that is null is taken from the list's row.
void TfrmConsAutEmb::pbEncViagClick() {
    const int cdViag = inteiroLinha("cdViag");
    if (cdViag <= 0) {
        Mensagem(kNenhumaAE, 1);
        return;
    }
    const int situacao = inteiroLinha("flSituacao");
    if (situacao != 0 && situacao != 1) {
        Mensagem(QStringLiteral("Não é permitido encerrar a Autorização de Embarque"), 2);
        return;
    }
    const int cdMonit = inteiroLinha("cdmonit");
    // The monitoring code is not tested first. When it finds no row, the dialog gets the list's
    // codes, coordinates of 0 and an end ten days from now.
    const Monitoracao m = leMonitoracao(cdMonit);
    abreDialogo({kViagFinaliza,
                 this,
                 pbEncViag,
                 {{"CdMonit", cdMonit},
                  {"CdViag", cdViag},
                  {"DtFimMonit", m.fim},
                  {"DtIniMonit", m.inicio},
                  {"CdOp", kdv::CodigoUsuario().toInt()},
                  {"CdEmpRastrea", ou(m.cdEmpRastrea, valorLinha("cdEmpRastrea")).toInt()},
                  {"CdEndRastr", ou(m.cdEndRastr, valorLinha("cdEndRastr")).toString()},
                  {"NrPlaca", ou(m.nrPlaca, valorLinha("nrPlacaCavalo")).toString()},
                  {"CdCli", ou(m.cdCli, valorLinha("CdCli")).toString()},
                  {"VlUltPosLat", m.lat},
                  {"VlUltPosLong", m.lng}}},
                QStringLiteral("Não existe viagem para ser Finalizada"));
}

// Status 3 is the one refused here; every other status goes on to the window. With no current row
// the status and both codes read as 0.
void TfrmConsAutEmb::pbCanViagClick() {
    if (inteiroLinha("flSituacao") == 3) {
        Mensagem(QStringLiteral("A Autorização de Embarque já está cancelada"), 0);
        return;
    }
    const int cdMonit = inteiroLinha("cdmonit");
    const Monitoracao m = leMonitoracao(cdMonit);
    abreDialogo({kViagCancela,
                 this,
                 pbCanViag,
                 {{"CdMonit", cdMonit}, {"CdViag", inteiroLinha("cdViag")}, {"DtFimMonit", m.fim}}},
                QStringLiteral("Não existe viagem para cancelar"));
}

void TfrmConsAutEmb::pbDetViagClick() {
    const int cdViag = inteiroLinha("cdViag");
    if (cdViag <= 0) {
        Mensagem(kNenhumaAE, 1);
        return;
    }
    // Details need the trip code and the module code alone, so neither the status nor the
    // monitoring is read. No message for an empty list is given either.
    PedidoDialogo pedido{
        kViagConsulta, this, pbDetViag, {{"CodModulo", CodModulo}, {"CdViag", cdViag}}};
    pedido.inicializa = "CarregaViagem";
    abreDialogo(std::move(pedido));
}

void TfrmConsAutEmb::btnBaixaDocClick() {
    // Calls the dialog directly and drops its result, so the list is not run again after this
    // window closes.
    AbreDialogoViagem({kBaixaDocumento,
                       this,
                       btnBaixaDoc,
                       {{"CdViag", inteiroLinha("cdViag")},
                        {"CdMonit", inteiroLinha("cdmonit")},
                        {"CdCli", inteiroLinha("CdCli")}}});
}

// The row holds the driver's CPF, but the person window works by code, so the code is looked up
// first.
void TfrmConsAutEmb::abreMotorista(const char* campoCpf) {
    const QString cpf = valorLinha(campoCpf).toString().trimmed();
    DataSet q(ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, QStringLiteral("SELECT CdPFJ FROM CADASTROPFJ WHERE NRCGCCPF = :CPF"),
                        {{QStringLiteral("CPF"), cpf}}))
        return;
    // A CPF that is not registered gives code 0, and the window still opens with it.
    const int codigo = q.isEmpty() ? 0 : int(q.field(0)->asInteger());
    // an ordinary child window of its own, not a dialog of this one
    QWidget* janela = WindowRegistry::create(kCadPFis, nullptr);
    // The window has no owner and its pointer is not kept, so it stays open after this click and
    // does not close with a scope here.
    if (!janela)
        return;
    // The fields are set before the window's initialization runs so that it can read them, and
    // dfCPFExit comes last, on a window already initialized.
    kdv::forms::setWindowField(janela, "FlModo", QStringLiteral("C"));
    kdv::forms::setWindowField(janela, "CdPFJConsulta", codigo);
    kdv::forms::callInicializa(janela);
    kdv::forms::callWindowMethod(janela, "dfCPFExit");
}

// Does not test the CPF; it counts on atualizaBotoesLinha keeping the button off while the row has
// none.
void TfrmConsAutEmb::btnMot1Click() {
    abreMotorista("nrCPFMot1");
}

void TfrmConsAutEmb::btnMot2Click() {
    abreMotorista("nrCPFMot2");
}
