/*
 * Narrows a window's command list to what a provider's web service reports for one vehicle.
 * GeoControl opens the list first and then trims its loaded rows by position, while Cielo and
 * Sitrack ask first, store the unit's level in the window and put the returned codes into the
 * query before opening it. Each path returns false to keep the window from being shown. A failed
 * GeoControl exchange is thrown instead, where the other two show it as a message.
 */
#include "tech/forms/FontesServico.h"

#include <QHash>
#include <QPushButton>

#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "tech/forms/UMonitEnviaCmdPadrao.h"
#include "tech/lib/ServicosProvedores.h"

namespace kdv::tech {

namespace {

using ui::MsgIcon;

// Added only to a list that already has codes. On its own it would turn an empty list, which means
// no narrowing, into a filter.
const QString kCodigoAdicionalCielo = QStringLiteral("9999");

void mensagemSimples(const QString& texto) {
    ui::showMessage(MsgIcon::None, QString(), texto);
}

void falhaListaGeoControl() {
    ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"),
                    QStringLiteral("Não foi possivel obter a lista de comandos para este veículo!"),
                    ui::MsgButton::Ok);
}

// Posts a GeoControl request and hands its answer to the reader. An unreadable answer shows
// the window's message (false); a failed exchange raises.
template <typename Leitor>
bool pedeGeoControl(const QString& endereco, const QByteArray& pedido, Leitor&& le) {
    // The exchange is judged before the body, so the reader sees only the answer of a successful
    // request and a connection failure is not mistaken for an unreadable list.
    const http::PostResponse r = PostaServico(Tecnologia::GeoControl, endereco, pedido);
    if (!r.ok)
        throw ErroServicoWeb(r.error.toStdString());
    QString erro;
    if (!le(r.body, erro)) {
        falhaListaGeoControl();
        return false;
    }
    return true;
}

// The list keeps only the offered rows, each shown with its item's text. The items are the
// window's own: the rows change in the list alone and never reach the database.
void aplicaItens(data::DataSet& q, const QList<ItemGeoControl>& itens) {
    // Here comando is a zero-based row position, not a command code. If two items name the same
    // row, the later text replaces the earlier one.
    QHash<int, QString> textos;
    for (const ItemGeoControl& item : itens)
        textos.insert(item.comando, item.texto);
    q.setCachedUpdates(true);
    q.disableControls();
    // Runs backwards because deleting a record renumbers those after it. With 4 rows and items for
    // 0 and 2, record 4 looks up 3 and is deleted, record 3 takes item 2's text, record 2 looks up
    // 1 and is deleted, and record 1 takes item 0's text.
    for (int registro = q.recordCount(); registro >= 1; --registro) {
        q.setRecNo(registro);
        const auto texto = textos.constFind(registro - 1);
        if (texto == textos.cend()) {
            q.deleteRecord();
            continue;
        }
        q.edit();
        q.fieldByName(QStringLiteral("DESCRICAO")).setValue(*texto);
        q.post();
    }
    q.first();
    q.enableControls();
}

// Narrows the list to the provider's codes, when it named any.
void codigosDoProvedor(ConsultaComandos& consulta, const QStringList& codigos,
                       const QVariantList& extras = {}) {
    if (codigos.isEmpty())
        return;
    QVariantList lista;
    for (const QString& c : codigos)
        lista << c;
    consulta.emLista(QStringLiteral("E.cdCmdEmpRastr"), lista + extras, QStringLiteral("PC"));
}

// One exchange with Cielo and its cleaned answer; false with the error's text.
bool pedeCielo(const QString& endereco, const QByteArray& pedido, RespostaCielo& resposta,
               QString& erro) {
    // Nothing is shown or thrown here, unlike pedeGeoControl: both kinds of failure end up in erro
    // and the caller words the message.
    const http::PostResponse r = PostaServico(Tecnologia::Cielo, endereco, pedido);
    if (!r.ok) {
        erro = r.error;
        return false;
    }
    return LeRespostaCielo(LimpaRespostaCielo(r.body), resposta, erro);
}

}  // namespace

bool ListaGeoControl(TfrmMonitEnviaCmdPadrao& janela) {
    ConsultaComandos consulta = janela.consultaComandos();
    // This order also becomes the order of comandos below, whose positions the items refer back
    // to.
    consulta.ordem = QStringLiteral("C.cdComando");
    janela.abreListaComandos(consulta);

    const std::optional<ParametrosServico> p = LeParametrosServico(Tecnologia::GeoControl);
    if (!p)
        return false;
    // Filled by the first exchange from the unit's EndRastr. The second request carries it to ask
    // about that one vehicle, so the two exchanges cannot be swapped.
    QString idVeiculo;
    if (!pedeGeoControl(p->endereco, RequisicaoGeoControl(p->usuarioClaro(), p->senhaClara()),
                        [&](const QByteArray& corpo, QString& erro) {
                            return LeListaGeoControl(corpo, janela.EndRastr, idVeiculo, erro);
                        }))
        return false;
    // The commands come first: they say how many outputs the vehicle's answer can name.
    data::DataSet& q = *janela.QueryCmd;
    QList<ComandoGeoControl> comandos;
    // With the list closed, comandos stays empty but the vehicle is still asked for, so an unknown
    // vehicle keeps the window unshown in that case too.
    if (q.isActive()) {
        const int descricao = q.fieldByName(QStringLiteral("DESCRICAO")).index();
        const int partes = q.fieldByName(QStringLiteral("flVisualizaCMDComposto")).index();
        for (int linha = 0; linha < q.rowCount(); ++linha)
            comandos.append(
                {q.valueAt(linha, descricao).toString(), q.valueAt(linha, partes).toInt()});
    }
    VeiculoGeoControl veiculo;
    if (!pedeGeoControl(
            p->endereco, RequisicaoGeoControl(p->usuarioClaro(), p->senhaClara(), idVeiculo),
            [&](const QByteArray& corpo, QString& erro) {
                return LeVeiculoGeoControl(corpo, SaidasGeoControl(comandos), veiculo, erro);
            }))
        return false;
    // A readable answer that holds no vehicle is treated like an unreadable one.
    if (!veiculo.existe) {
        falhaListaGeoControl();
        return false;
    }
    if (!q.isActive())
        return true;  // the list's error was shown; nothing to offer
    aplicaItens(q, ItensGeoControl(comandos, veiculo));
    return true;
}

bool ListaCielo(TfrmMonitEnviaCmdPadrao& janela) {
    const std::optional<ParametrosServico> p = LeParametrosServico(Tecnologia::Cielo);
    if (!p)
        return false;
    const QByteArray pedido = RequisicaoCielo(p->usuarioClaro(), p->senhaClara(), janela.EndRastr);
    RespostaCielo resposta;
    // The first request is not a repeat: if RepeticoesCielo() were 3, up to 4 requests would go
    // out. A failed exchange ends the loop at once, and only an answer with children but no
    // commands is asked again.
    for (int repeticao = 0;; ++repeticao) {
        QString erro;
        if (!pedeCielo(p->endereco, pedido, resposta, erro)) {
            mensagemSimples(QStringLiteral("Ocorreu um erro ao selecionar os comandos!"));
            mensagemSimples(erro);
            return false;
        }
        if (!resposta.temFilhos || resposta.temComandos || repeticao >= RepeticoesCielo())
            break;
    }
    // The level is this unit's, never another window's.
    janela.NivelOBC = resposta.nivel.value_or(QString());
    // Still true here only when the repeats ran out. The window opens all the same, but with
    // nothing to choose or send.
    const bool semComandos = resposta.temFilhos && !resposta.temComandos;
    if (semComandos)
        janela.MsgAviso(QStringLiteral("Nenhum comando disponível para este veículo."),
                        QStringLiteral("Atenção!"));

    ConsultaComandos consulta = janela.consultaComandos();
    QStringList codigos = CodigosValidos(resposta.codigos);
    if (!codigos.isEmpty())
        codigos << kCodigoAdicionalCielo;
    // An administrator also sees the technology's commands that have no code of the provider.
    codigosDoProvedor(consulta, codigos, janela.Administrador ? QVariantList{0} : QVariantList{});
    janela.abreListaComandos(consulta);
    if (semComandos) {
        janela.cmbCmd->setEnabled(false);
        janela.pbEnviaCmd->setEnabled(false);
    }
    return true;
}

bool ListaSitrack(TfrmMonitEnviaCmdPadrao& janela) {
    const std::optional<ParametrosServico> p = LeParametrosServico(Tecnologia::Sitrack);
    if (!p)
        return false;
    const http::PostResponse r =
        PostaServico(Tecnologia::Sitrack, p->endereco,
                     RequisicaoSitrack(p->usuarioClaro(), p->senhaClara(), janela.EndRastr));
    QStringList codigos;
    // Starts with the exchange's own error, because the reader is skipped when the exchange failed
    // and could not supply one.
    QString erro = r.error;
    if (!r.ok || !LeRespostaSitrack(r.body, codigos, erro)) {
        mensagemSimples(erro + QStringLiteral(" Verifique o campo dsHostSitrack na tabela Param"));
        return false;
    }
    // The unit's level: the vehicle's, by its plate.
    janela.NivelOBC.clear();
    // The level was emptied first, so a failed query or a plate without a row leaves it empty
    // instead of keeping an earlier value.
    if (SelectSQL(
            *janela.qryAux,
            QStringLiteral("SELECT NRNIVELSEG FROM VEICULO (NOLOCK) WHERE NRPLACA = :NRPLACA"),
            db::Params{{QStringLiteral("NRPLACA"), janela.NrPlaca}}) &&
        !janela.qryAux->isEmpty())
        janela.NivelOBC = janela.qryAux->field(0)->asString();

    ConsultaComandos consulta = janela.consultaComandos();
    // If no valid code remains, the query is left as it was and the list shows the technology's
    // registered commands unnarrowed.
    codigosDoProvedor(consulta, CodigosValidos(codigos));
    janela.abreListaComandos(consulta);
    return true;
}

bool NivelCielo(const TfrmMonitEnviaCmdPadrao& janela, bool partes) {
    // With an empty level an operator's list is still filtered but his parts are not, and an
    // administrator has neither filtered. With a known level both have the list filtered, and only
    // the administrator the parts.
    const bool conhecido = !janela.NivelOBC.isEmpty();
    return partes ? janela.Administrador && conhecido : !janela.Administrador || conhecido;
}

bool NivelSitrack(const TfrmMonitEnviaCmdPadrao& janela, bool partes) {
    // The level itself is not tested, so an empty one filters as well.
    return partes || !janela.Administrador;
}

}  // namespace kdv::tech
