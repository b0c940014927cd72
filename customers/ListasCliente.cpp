/*
 * Describes five lists that belong to a customer as plain data (queries, columns, entries,
 * duplicate checks, texts) and ties them to the customer window through one tab part. The part's
 * monta has to run first, because it builds the list widgets the other methods use. After that
 * clienteCarregado opens or closes the lists for a customer. When the customer is saved, salvar
 * posts a pending alert row and grava applies a pending sender row, and then gravado or naoGravado
 * settles what grava left open. Descriptions are fetched by list name, so the name constants link
 * the data to the widgets.
 */
#include "customers/ListasCliente.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/RegisterCommon.h"
#include "core/forms/SubCadastro.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UTexto.h"
#include "customers/AbaCliente.h"
#include "customers/ColunasCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/FieldDataLink.h"
#include "platform/data/DataSet.h"
#include "platform/data/Values.h"
#include "platform/db/Connection.h"
#include "platform/forms/InputBox.h"

namespace kdv::customers {

namespace {

using data::DataSet;
using data::DataSetState;
using forms::ColunaSubCadastro;
using forms::DescricaoSubCadastro;
using forms::EntradaSubCadastro;
using forms::SubCadastro;
using ui::MsgButton;
using ui::MsgIcon;

// The first three captions are handed to j.aba to get the page a list is placed on, so they have
// to agree with the window's own tabs. The last is the title of a page that montaRemetentes adds
// itself.
constexpr const char* kAbaZup = "ZUP/PPA";
constexpr const char* kAbaDePara = "De\\Para Operação Docto";
constexpr const char* kAbaDashboard = "Dashboard";
constexpr const char* kPaginaRemetente = "Remetente e-mail";

// A column is read-only unless the caller passes false, so a list that is typed straight into its
// grid has to say so for each column.
ColunaSubCadastro coluna(const char* campo, const char* titulo, bool leitura = true) {
    ColunaSubCadastro c;
    c.campo = QString::fromUtf8(campo);
    c.titulo = QString::fromUtf8(titulo);
    c.somenteLeitura = leitura;
    return c;
}

EntradaSubCadastro entrada(const char* campo, const char* legenda, EntradaSubCadastro::Tipo tipo,
                           int tamanho = 0, const char* vazia = "") {
    // An entry without a length or an "is empty" message keeps 0 and an empty text, as the two
    // tick boxes of the dashboards do.
    EntradaSubCadastro e;
    e.campo = QString::fromUtf8(campo);
    e.legenda = QString::fromUtf8(legenda);
    e.tipo = tipo;
    e.tamanho = tamanho;
    e.vazia = QString::fromUtf8(vazia);
    return e;
}

QString simNao(const QVariant& v) {
    // Null and numbers other than 1 all read as "Não".
    return v.toInt() == 1 ? QStringLiteral("Sim") : QStringLiteral("Não");
}

DescricaoSubCadastro alertas() {
    DescricaoSubCadastro d;
    d.nome = QString::fromUtf8(kListaAlertas);
    // PAI is the customer's code. The rows come in the order of their own code, so a newly added
    // alert is listed after the older ones.
    d.select = QStringLiteral(
        "SELECT ca.cdClienteAlerta, ca.CdCli, ca.cdTipoAlerta, ca.dsEmailAlerta, ca.dtIncl, "
        "ca.dtAlter, ca.cdOp, ca.cdOpAlter FROM clienteAlerta ca (NOLOCK) WHERE ca.CdCli = :PAI "
        "ORDER BY ca.cdClienteAlerta");
    d.insert = QStringLiteral(
        "INSERT INTO clienteAlerta (CdCli, cdTipoAlerta, dsEmailAlerta, dtIncl, dtAlter, cdOp, "
        "cdOpAlter) VALUES (:CdCli, :cdTipoAlerta, :dsEmailAlerta, :dtIncl, :dtAlter, :cdOp, "
        ":cdOpAlter)");
    // The inclusion time stays as first written.
    d.update = QStringLiteral(
        "UPDATE clienteAlerta SET CdCli = :CdCli, cdTipoAlerta = :cdTipoAlerta, dsEmailAlerta = "
        ":dsEmailAlerta, dtAlter = :dtAlter, cdOp = :cdOp, cdOpAlter = :cdOpAlter WHERE "
        "cdClienteAlerta = :OLD_cdClienteAlerta");
    d.exclusao =
        QStringLiteral("DELETE FROM clienteAlerta WHERE cdClienteAlerta = :OLD_cdClienteAlerta");
    // The insert does not name this column, so the database gives a new row its number, and the
    // update and delete find the row by it.
    d.chave = QStringLiteral("cdClienteAlerta");
    d.localiza = {QStringLiteral("cdTipoAlerta")};
    d.carimbos = {.inclusao = "dtIncl",
                  .alteracao = "dtAlter",
                  .operador = "cdOp",
                  .alteracaoSoEmEdicao = true,
                  .horaServidor = true};
    // The lower-case aliases are the names used below as key and text, and montaAlertas binds its
    // combo box to them too. replica() takes the first choice of this description and reads its
    // "cdcodigo", so this entry must stay first and keep that alias.
    d.escolhas = {{QStringLiteral("TipoAlerta"),
                   QStringLiteral("SELECT dsChave AS dschave, dsCodigo AS dscodigo, dsDesc AS "
                                  "dsdesc, cdCodigo AS cdcodigo FROM combofixa (NOLOCK) WHERE "
                                  "dsChave = 'TIPOALERTA' ORDER BY cdCodigo"),
                   QStringLiteral("cdcodigo"), QStringLiteral("dsdesc")}};
    ColunaSubCadastro tipo = coluna("cdTipoAlerta", "Alerta");
    tipo.escolha = QStringLiteral("TipoAlerta");
    // All four columns are read-only in the grid: the type and the e-mail are edited in the two
    // bound controls that montaAlertas puts above the list.
    d.colunas = {tipo, coluna("dsEmailAlerta", "Email"), coluna("dtIncl", "Inclusão"),
                 coluna("dtAlter", "Alteração")};
    // A post goes straight to the database. The part's salvar counts on it when it posts a pending
    // row and then asks whether updates are left.
    d.gravacao = forms::GravacaoSubCadastro::ACadaPost;
    // A customer has one row per alert type. VALOR stands for the value of the named field, and on
    // a duplicate montaAlertas sends the focus back to the type box through focoDuplicidade.
    d.duplicidades = {{.campo = QStringLiteral("cdTipoAlerta"),
                       .sql = QStringLiteral("select cdCli from clienteAlerta (nolock) where cdCli "
                                             "= :PAI and cdTipoAlerta = :VALOR"),
                       .mensagem = QStringLiteral("Alerta já relacionado para o cliente."),
                       .titulo = QStringLiteral("Informação!"),
                       .icone = MsgIcon::Information,
                       .limpa = true}};
    d.perguntaExclusao = {.titulo = QStringLiteral("Aviso"),
                          .confirma = QStringLiteral("Confirma a exclusão deste registro?")};
    d.botoes.adiciona = QStringLiteral("Adicionar alerta");
    d.botoes.remove = QStringLiteral("Remover alerta");
    d.botoes.salva = QStringLiteral("Salvar alterações do alertas e emails");
    return d;
}

DescricaoSubCadastro zup() {
    DescricaoSubCadastro d;
    d.nome = QString::fromUtf8(kListaZup);
    // The inner join supplies the type's name for display and sorting. A link whose type is not in
    // TipoNConf is therefore not listed.
    d.select = QStringLiteral(
        "SELECT ca.cdCli, ca.CdTpNConf, ca.flBaixaAlertaGR, ca.flSituacao, ca.dtIncl, ca.cdOp, "
        "ca.dtAlter, ca.cdOpAlter, tn.dsTipoNConf FROM CliAlertasZUP ca (NOLOCK) JOIN TipoNConf "
        "tn (NOLOCK) ON tn.cdTpNConf = ca.CdTpNConf WHERE ca.cdCli = :PAI ORDER BY "
        "tn.dsTipoNConf");
    d.insert = QStringLiteral(
        "INSERT INTO CliAlertasZUP (cdCli, CdTpNConf, flBaixaAlertaGR, flSituacao, dtIncl, cdOp, "
        "dtAlter, cdOpAlter) VALUES (:cdCli, :CdTpNConf, :flBaixaAlertaGR, :flSituacao, :dtIncl, "
        ":cdOp, :dtAlter, :cdOpAlter)");
    d.update = QStringLiteral(
        "UPDATE CliAlertasZUP SET cdCli = :cdCli, CdTpNConf = :CdTpNConf, flBaixaAlertaGR = "
        ":flBaixaAlertaGR, flSituacao = :flSituacao, dtIncl = :dtIncl, cdOp = :cdOp, dtAlter = "
        ":dtAlter, cdOpAlter = :cdOpAlter WHERE cdCli = :OLD_cdCli AND CdTpNConf = "
        ":OLD_CdTpNConf");
    // A link has no number of its own: customer and alert type together identify it. The WHERE
    // uses separate OLD_ parameters because the SET part of the update can write new values to the
    // same two columns.
    d.exclusao = QStringLiteral(
        "DELETE FROM CliAlertasZUP WHERE cdCli = :OLD_cdCli AND CdTpNConf = :OLD_CdTpNConf");
    d.localiza = {QStringLiteral("CdTpNConf")};
    d.exigido = QStringLiteral("CdTpNConf");
    d.carimbos = {.inclusao = "dtIncl",
                  .alteracao = "dtAlter",
                  .alteracaoSoEmEdicao = true,
                  .horaServidor = true,
                  .operadorInclusao = "cdOp",
                  .operadorAlteracao = "cdOpAlter"};
    // Only types of class 0 to 99, both ends included, are offered for a new link. The list's own
    // query has no such limit, so an existing link of another class still shows its name from the
    // join.
    d.escolhas = {{QStringLiteral("TipoNConf"),
                   QStringLiteral("select cdtpnconf, dstiponconf from tiponconf (nolock) where "
                                  "cdClasseNConf between 0 and 99 order by dsTipoNConf"),
                   QStringLiteral("cdtpnconf"), QStringLiteral("dstiponconf")}};
    // A row without a flag counts as active here, which keeps it editable. The test of the same
    // name in montaZup, used for colours, takes a missing flag as inactive.
    const auto ativa = [](const data::RecordView& r) {
        const QVariant s = r.value(QStringLiteral("flSituacao"));
        return s.isNull() || s.toInt() == 1;
    };
    ColunaSubCadastro tipo = coluna("CdTpNConf", "Descrição do Alerta", false);
    tipo.escolha = QStringLiteral("TipoNConf");
    // The grid shows the joined name instead of the code. The copy below carries the name of the
    // picked choice into the row, so a new link has its text before the list is read again.
    tipo.mostra = QStringLiteral("dsTipoNConf");
    tipo.copia = {{QStringLiteral("dstiponconf"), QStringLiteral("dsTipoNConf")}};
    // The type is picked only on a row being linked (its customer is set when it is posted).
    tipo.editavelNaLinha = [ativa](const data::RecordView& r) {
        return ativa(r) && r.value(QStringLiteral("cdCli")).isNull();
    };
    ColunaSubCadastro baixa = coluna("flBaixaAlertaGR", "Baixar Alerta GR", false);
    baixa.caixa = true;
    baixa.editavelNaLinha = ativa;
    // Unlike the two columns above, this one has no row condition. If it had the same one, an
    // alert that was switched off could not be switched on again.
    ColunaSubCadastro situacao = coluna("flSituacao", "Ativo", false);
    situacao.caixa = true;
    d.colunas = {tipo, baixa, situacao};
    d.gravacao = forms::GravacaoSubCadastro::ACadaPost;
    // The condition that the "Ocultar alertas inativos" box turns on and off through filtra. Rows
    // with 0 or without a flag drop out while it is on.
    d.filtro = QStringLiteral("flSituacao = 1");
    d.botoes.adiciona = QStringLiteral("Vincular novo alerta");
    d.botoes.salva = QStringLiteral("Gravar as informações ainda não gravadas");
    return d;
}

DescricaoSubCadastro remetentes() {
    DescricaoSubCadastro d;
    d.nome = QString::fromUtf8(kListaRemetentes);
    // The two tables spell the type's column differently: cdTpEmailRementente in
    // TipoEmailRemetente and cdTpEmailRemetente in CliRemetenteEmail. Both spellings are needed as
    // they stand. The left join keeps a sender whose type is not found, with an empty type name.
    d.select = QStringLiteral(
        "SELECT r.cdCliRemetenteEmail, r.cdCli, r.dsRemetente, r.cdTpEmailRemetente, r.nrFone, "
        "r.dsNomeEmp, r.dsSite, r.dtIncl, r.cdOpIncl, r.dtAlter, r.cdOpAlter, "
        "t.dsTpEmailRemetente FROM CliRemetenteEmail r (NOLOCK) LEFT JOIN TipoEmailRemetente t "
        "(NOLOCK) ON t.cdTpEmailRementente = r.cdTpEmailRemetente WHERE r.cdCli = :PAI ORDER BY "
        "r.cdCliRemetenteEmail");
    d.insert = QStringLiteral(
        "INSERT INTO CliRemetenteEmail (cdCli, dsRemetente, cdTpEmailRemetente, nrFone, dtIncl, "
        "cdOpIncl, dtAlter, cdOpAlter, dsNomeEmp, dsSite) VALUES (:cdCli, :dsRemetente, "
        ":cdTpEmailRemetente, :nrFone, GETDATE(), :cdOpIncl, NULL, NULL, :dsNomeEmp, :dsSite)");
    // The kind of a written row never changes.
    d.update = QStringLiteral(
        "UPDATE CliRemetenteEmail SET dsRemetente = :dsRemetente, nrFone = :nrFone, cdOpAlter = "
        ":cdOpAlter, dsNomeEmp = :dsNomeEmp, dsSite = :dsSite, dtAlter = GETDATE() WHERE "
        "cdCliRemetenteEmail = :OLD_cdCliRemetenteEmail");
    d.exclusao = QStringLiteral(
        "DELETE FROM CliRemetenteEmail WHERE cdCliRemetenteEmail = :OLD_cdCliRemetenteEmail");
    d.chave = QStringLiteral("cdCliRemetenteEmail");
    d.localiza = {QStringLiteral("cdTpEmailRemetente")};
    // Only the operators are stamped from here. Both times come from GETDATE() inside the insert
    // and the update, so the server's clock decides them.
    d.carimbos = {.operadorInclusao = "cdOpIncl", .operadorAlteracao = "cdOpAlter"};
    d.escolhas = {{QStringLiteral("TipoEmail"),
                   QStringLiteral("SELECT cdTpEmailRementente, dsTpEmailRemetente FROM "
                                  "TipoEmailRemetente (NOLOCK) ORDER BY dsTpEmailRemetente"),
                   QStringLiteral("cdTpEmailRementente"), QStringLiteral("dsTpEmailRemetente")}};
    ColunaSubCadastro tipo = coluna("cdTpEmailRemetente", "Tipo e-mail", false);
    tipo.escolha = QStringLiteral("TipoEmail");
    tipo.mostra = QStringLiteral("dsTpEmailRemetente");
    tipo.copia = {{QStringLiteral("dsTpEmailRemetente"), QStringLiteral("dsTpEmailRemetente")}};
    // A row has no number until it has been inserted and read back, so the kind can be picked on a
    // new row only. This has to match the update, which leaves the kind out: a change made later
    // would not be stored.
    tipo.editavelNaLinha = [](const data::RecordView& r) {
        return r.value(QStringLiteral("cdCliRemetenteEmail")).isNull();
    };
    d.colunas = {tipo, coluna("dsRemetente", "E-mail remetente", false),
                 coluna("nrFone", "Telefone assinatura", false),
                 coluna("dsNomeEmp", "Empresa assinatura", false),
                 coluna("dsSite", "Site assinatura", false)};
    // A post alone does not write the row, unlike in the alerts list. It is applied by the list's
    // own save or, together with the customer, by AbaListas::grava.
    d.gravacao = forms::GravacaoSubCadastro::PropriaSalva;
    // One sender address per kind of e-mail and customer. grava runs this check as well, through
    // semDuplicidade, before it applies a pending row.
    d.duplicidades = {
        {.campo = QStringLiteral("cdTpEmailRemetente"),
         .sql = QStringLiteral("SELECT cdCliRemetenteEmail FROM CliRemetenteEmail (NOLOCK) WHERE "
                               "cdCli = :PAI AND cdTpEmailRemetente = :VALOR"),
         .mensagem = QStringLiteral("O tipo de rementente de e-mail selecionado já está "
                                    "cadastrado. \r\nPor favor, verifique!")}};
    d.perguntaExclusao = {.titulo = QStringLiteral("Confirma"),
                          .confirma = QStringLiteral("Deseja excluir e-mail do remetente?")};
    d.botoes = {.adiciona = QStringLiteral("Incluir registro"),
                .remove = QStringLiteral("Excluir registro"),
                .salva = QStringLiteral("Salvar registro"),
                .cancela = QStringLiteral("Cancelar inclusão/edição")};
    return d;
}

DescricaoSubCadastro tiposOperacao() {
    DescricaoSubCadastro d;
    d.nome = QString::fromUtf8(kListaTipoOperacao);
    // The type's text and the operators' names exist in this query only and are not columns
    // written by the insert or the update. Both operator joins are outer ones, so a row without a
    // known operator, or never altered, is still listed.
    d.select = QStringLiteral(
        "SELECT t.cdCli, t.dsOperacaoCli, t.flTpOper, t.cdOpIncl, t.dtIncl, t.cdOpAlter, "
        "t.dtAlter, CASE t.flTpOper WHEN 1 THEN 'Transferência' WHEN 2 THEN 'Coleta' WHEN 3 THEN "
        "'Entrega' WHEN 4 THEN 'Coleta/Entrega' ELSE '' END AS dsTpOper, oi.dsnomeop AS "
        "dsNomeOpIncl, oa.dsnomeop AS dsNomeOpAlter FROM TipoOperacaoCli t (NOLOCK) LEFT OUTER "
        "JOIN op oi (NOLOCK) ON oi.cdop = t.cdOpIncl LEFT OUTER JOIN op oa (NOLOCK) ON oa.cdop = "
        "t.cdOpAlter WHERE  t.cdCli = :PAI ORDER BY t.dsOperacaoCli, dsTpOper");
    // Shared by the update and the delete, and it starts with a blank because it is appended
    // directly to their text. All three columns make up the key. The update can change each of
    // them, so the row has to be found by the OLD_ values.
    const QString chave = QStringLiteral(
        " WHERE cdCli = :OLD_cdCli AND dsOperacaoCli = :OLD_dsOperacaoCli AND flTpOper = "
        ":OLD_flTpOper");
    d.insert = QStringLiteral(
        "INSERT INTO TipoOperacaoCli (cdCli, dsOperacaoCli, flTpOper, cdOpIncl, dtIncl, "
        "cdOpAlter, dtAlter) VALUES (:cdCli, :dsOperacaoCli, :flTpOper, :cdOpIncl, :dtIncl, "
        ":cdOpAlter, :dtAlter)");
    d.update = QStringLiteral(
                   "UPDATE TipoOperacaoCli SET cdCli = :cdCli, dsOperacaoCli = :dsOperacaoCli, "
                   "flTpOper = :flTpOper, cdOpIncl = :cdOpIncl, dtIncl = :dtIncl, cdOpAlter = "
                   ":cdOpAlter, dtAlter = :dtAlter") +
               chave;
    d.exclusao = QStringLiteral("DELETE FROM TipoOperacaoCli") + chave;
    d.carimbos = {.inclusao = "dtIncl", .operadorInclusao = "cdOpIncl"};
    d.colunas = {coluna("dsOperacaoCli", "Operação cliente"),
                 coluna("dsTpOper", "Tipo de operação"), coluna("dtIncl", "Incluído em"),
                 coluna("dsNomeOpIncl", "Incluído por")};
    d.gravacao = forms::GravacaoSubCadastro::PropriaSalva;
    // The grid columns are read-only; values are typed into the entries described in d.entradas.
    d.edicao = forms::EdicaoSubCadastro::Controles;
    // A row added shows its type as typed here until the list is read again.
    d.reabreAoGravar = false;
    EntradaSubCadastro operacao =
        entrada("dsOperacaoCli", "Operação cliente", EntradaSubCadastro::Tipo::Texto, 50,
                "Favor informar o código da operação no cliente.");
    EntradaSubCadastro tipo =
        entrada("flTpOper", "Tipo de Operação", EntradaSubCadastro::Tipo::Lista, 0,
                "Favor informar o tipo de operação.");
    // The order carries meaning: codes 1 to 4 stand for these texts in the CASE of the query and
    // in kTipos, used when a row is posted. "Entrega" is third and has code 3. Moving an item, or
    // putting one in between, would make stored codes show the wrong type.
    tipo.itens = {QStringLiteral("Transferencia"), QStringLiteral("Coleta   "),
                  QStringLiteral("Entrega"), QStringLiteral("Coleta/Entrega")};
    d.entradas = {operacao, tipo};
    // A customer's operation stands for one type only.
    d.duplicidades = {{.campo = QStringLiteral("dsOperacaoCli"),
                       .sql = QStringLiteral("SELECT cdCli FROM TipoOperacaoCli WHERE cdCli = :PAI "
                                             "AND dsOperacaoCli = :VALOR"),
                       .mensagem = QStringLiteral("Operação no cliente já configurada!")}};
    d.falhaGravacao = QStringLiteral(
        "Falha durante a tentativa de salvar a configuração 'de\\para' da operação do documento!");
    d.perguntaExclusao = {
        .titulo = QStringLiteral("Exclusão"),
        .vazia = QStringLiteral(
            "Não existe configuração 'de\\para' da operação do documento para exclusão!"),
        .confirma = QStringLiteral(
            "Confirma a exclusão da configuração 'de\\para' da operação do documento?"),
        .falha = QStringLiteral("Falha durante a tentativa de exclusão da configuração "
                                "'de\\para' da operação do documento!")};
    d.exportacao = {
        .titulo = QStringLiteral("Exportação"),
        .vazia = QStringLiteral("Não existem configurações 'de\\para' da operação do documento "
                                "para exportação!"),
        .confirma = QStringLiteral("Confirma a exportação das configurações 'de\\para' da "
                                   "operação do documento para o Excel?"),
        .sucesso = QStringLiteral(
            "Configurações 'de\\para' da operação do documento exportadas com sucesso!"),
        .falha = QStringLiteral(
            "Falha ao exportar as configurações 'de\\para' da operação do documento!")};
    // The DDR list's dialog: the exporter writes the current workbook format, so the name the
    // operator is offered must say so, or Excel warns that the file does not match its name.
    d.filtroExportacao = QStringLiteral("Arquivos Excel|*.xlsx");
    d.extensaoExportacao = QStringLiteral("xlsx");
    d.botoes = {
        .adiciona = QStringLiteral("Adiciona configuração ''de\\para'' da operação do documento"),
        .remove = QStringLiteral("Excluir configuração ''de\\para'' da operação do documento"),
        .salva = QStringLiteral("Salvar configuração ''de\\para'' da operação do documento"),
        .cancela = QStringLiteral(
            "Cancelar alterações da configuração ''de\\para'' da operação do documento"),
        .exporta = QStringLiteral("Exportar configurações ''de\\para'' da operação do documento "
                                  "para o Excel")};
    return d;
}

DescricaoSubCadastro dashboards() {
    DescricaoSubCadastro d;
    d.nome = QString::fromUtf8(kListaDashboard);
    // The part hides this list's remove button and the description has no delete statement. A
    // dashboard is taken out of use by clearing flAtivo, so inactive rows are read here too.
    d.select = QStringLiteral(
        "SELECT d.idConfig, d.cdCli, d.dsNome, d.dsUrlDashboard, d.flPainel, d.flAtivo, "
        "d.cdOpIncl, d.dtIncl, d.cdOpAlter, d.dtAlter FROM DashboardClienteConfig d (NOLOCK) "
        "WHERE d.cdCli = :PAI ORDER BY d.dsNome");
    d.insert = QStringLiteral(
        "INSERT INTO DashboardClienteConfig (cdCli, dsNome, dsUrlDashboard, flPainel, flAtivo, "
        "cdOpIncl, dtIncl, cdOpAlter, dtAlter) VALUES (:cdCli, :dsNome, :dsUrlDashboard, "
        ":flPainel, :flAtivo, :cdOpIncl, :dtIncl, :cdOpAlter, :dtAlter)");
    d.update = QStringLiteral(
        "UPDATE DashboardClienteConfig SET cdCli = :cdCli, dsNome = :dsNome, dsUrlDashboard = "
        ":dsUrlDashboard, flPainel = :flPainel, flAtivo = :flAtivo, cdOpIncl = :cdOpIncl, dtIncl "
        "= :dtIncl, cdOpAlter = :cdOpAlter, dtAlter = :dtAlter WHERE idConfig = :OLD_idConfig");
    // The number is left out of the insert because the database assigns it. The update finds the
    // row by it, so name and URL can both be changed freely.
    d.chave = QStringLiteral("idConfig");
    d.localiza = {QStringLiteral("dsNome")};
    d.carimbos = {.inclusao = "dtIncl",
                  .alteracao = "dtAlter",
                  .alteracaoSoEmEdicao = true,
                  .operadorInclusao = "cdOpIncl",
                  .operadorAlteracao = "cdOpAlter"};
    ColunaSubCadastro painel = coluna("flPainel", "Painel");
    // The grid shows the stored 0 or 1 as words. The field itself keeps the number, which the tick
    // box entry below edits.
    painel.calculada = [](const data::RecordView& r) {
        return simNao(r.value(QStringLiteral("flPainel")));
    };
    ColunaSubCadastro ativo = coluna("flAtivo", "Ativo");
    ativo.calculada = [](const data::RecordView& r) {
        return simNao(r.value(QStringLiteral("flAtivo")));
    };
    d.colunas = {coluna("dsNome", "Nome"), coluna("dsUrlDashboard", "URL do Dashboard"), painel,
                 ativo};
    d.gravacao = forms::GravacaoSubCadastro::PropriaSalva;
    d.edicao = forms::EdicaoSubCadastro::Controles;
    d.alteraPorDuploClique = true;
    EntradaSubCadastro nome =
        entrada("dsNome", "Nome", EntradaSubCadastro::Tipo::Texto, 100, "Favor informar o Nome .");
    // Characters the dashboards' own texts use as separators, the no-break space and the broken
    // bar.
    nome.recusados = QStringLiteral("#;|") + QChar(0x00A0) + QChar(0x00A6);
    EntradaSubCadastro painelE = entrada("flPainel", "Painel", EntradaSubCadastro::Tipo::Marca);
    painelE.novaMarcada = true;
    EntradaSubCadastro ativoE = entrada("flAtivo", "Ativo", EntradaSubCadastro::Tipo::Marca);
    ativoE.novaMarcada = true;
    d.entradas = {nome,
                  entrada("dsUrlDashboard", "URL do Dashboard", EntradaSubCadastro::Tipo::Texto,
                          500, "Favor informar a URL do Dashboard."),
                  painelE, ativoE};
    // The two checks are independent of each other: a known name with a new URL is refused, and so
    // is a new name with a known URL. Another customer may use the same name or URL, since both
    // queries are limited to PAI.
    d.duplicidades = {
        {.campo = QStringLiteral("dsNome"),
         .sql = QStringLiteral("SELECT cdCli FROM DashboardClienteConfig WHERE cdCli = :PAI AND "
                               "dsNome = :VALOR"),
         .mensagem = QStringLiteral("Nome de configuração para o Dashboard já cadastrado!")},
        {.campo = QStringLiteral("dsUrlDashboard"),
         .sql = QStringLiteral("SELECT cdCli FROM DashboardClienteConfig WHERE cdCli = :PAI AND "
                               "dsUrlDashboard = :VALOR"),
         .mensagem = QStringLiteral("URL do Dashboard já cadastrado!")}};
    d.falhaGravacao =
        QStringLiteral("Falha durante a tentativa de salvar a configuração para o Dashboard!");
    d.botoes = {.adiciona = QStringLiteral("Adicionar configuração para o Dashboard"),
                .salva = QStringLiteral("Salvar configuração para o Dashboard"),
                .cancela = QStringLiteral("Cancelar alterações da configuração para o Dashboard")};
    return d;
}

// Builds all the descriptions and returns a copy of the one asked for, so a caller can change its
// copy without touching the others, as montaRemetentes does. A name that is not found gives an
// empty description with no queries and no choices.
DescricaoSubCadastro porNome(const char* nome) {
    for (const DescricaoSubCadastro& d : descricoesListasCliente())
        if (d.nome == QLatin1String(nome))
            return d;
    return {};
}

// A box below the page's groups, across its two columns, that a list fills.
QWidget* faixa(QWidget* pagina, const QString& nome) {
    auto* w = new QWidget(pagina);
    w->setObjectName(nome);
    new QVBoxLayout(w);
    w->layout()->setContentsMargins(0, 0, 0, 0);
    // The page must already be laid out by a QGridLayout. Its rowCount() is the first row below
    // those in use: with rows 0 to 2 taken the box goes to row 3, spanning two columns.
    auto* grade = qobject_cast<QGridLayout*>(pagina->layout());
    grade->addWidget(w, grade->rowCount(), 0, 1, 2);
    // The page lays its groups out to their own width; a list needs room for its columns.
    w->setMinimumSize(900, 220);
    return w;
}

// In these two states the current row holds input that has not been posted. A row already posted
// but not yet written does not count here; callers ask updatesPending() for that.
bool editando(const DataSet& ds) {
    return ds.state() == DataSetState::Edit || ds.state() == DataSetState::Insert;
}

// The firm's own mail domain (empty when not set).
QString dominioEmpresa() {
    // A failed or empty read returns a null string, not just an empty one. doDominio relies on the
    // difference: null means "not read yet", and it asks the database again the next time.
    DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!kdv::SelectSQL(q, QStringLiteral("SELECT dsDominioEmailEmpresa FROM PARAM (NOLOCK)"),
                        false) ||
        q.isEmpty())
        return {};
    return q.fieldByName(QStringLiteral("dsDominioEmailEmpresa")).asString();
}

// Ties the five lists to one customer window. The window owns the widgets, so the lists are kept
// as QPointer and the other controls as plain pointers. monta has to come before the other calls,
// since most methods use the lists without testing them. The functions given to the lists capture
// this object, which is why the destructor takes them back.
class AbaListas : public AbaCliente {
public:
    // The window outlives its tab parts only while it is being destroyed: nothing of the lists
    // reaches back into this part from then on.
    ~AbaListas() override {
        for (const QPointer<SubCadastro>& s :
             {alertas_, zup_, remetentes_, tipoOperacao_, dashboard_})
            if (s) {
                // A list the window has already deleted reads as null and is skipped. A new
                // callback that captures this part and is set on a list has to be cleared here as
                // well, or it could run on a destroyed object.
                s->podeAdiciona = nullptr;
                s->antesDePostar = nullptr;
                s->ativo = nullptr;
                s->aoAdicionar = nullptr;
                s->validaLinha = nullptr;
                s->antesDeSalvar = nullptr;
                s->estadoMudou = nullptr;
                s->erroGravacao = nullptr;
                s->focoDuplicidade = nullptr;
            }
    }

    void monta(TfrmCadCliente& j) override {
        janela_ = &j;
        // A function rather than a number, so the operator is asked for when a row is stamped and
        // not fixed when the window is built.
        const auto operador = [] { return kdv::CodigoUsuario().toInt(); };
        montaAlertas(j, operador);
        montaZup(j, operador);
        montaRemetentes(j, operador);

        tipoOperacao_ = new SubCadastro(
            porNome(kListaTipoOperacao),
            faixa(j.aba(QString::fromUtf8(kAbaDePara)), QStringLiteral("pnTipoOperacaoCli")),
            operador);
        // Two conditions: a stored customer, and the customer's own box for this mapping ticked.
        // usaDePara reads the box's column, so the answer changes while the customer is being
        // edited.
        tipoOperacao_->ativo = [this] { return janela_->codigoAtual() > 0 && usaDePara(); };
        // Runs just before a row is posted. Besides the customer it fills the two columns that
        // only the query computes, because this list is not read again after a save and a new row
        // would otherwise show blanks there.
        tipoOperacao_->antesDePostar = [this] {
            DataSet& ds = *tipoOperacao_->dados();
            ds.fieldByName(QStringLiteral("cdCli")).setValue(janela_->codigoAtual());
            static const char* const kTipos[] = {"Transferencia", "Coleta", "Entrega",
                                                 "Coleta/Entrega"};
            const int t = ds.fieldByName(QStringLiteral("flTpOper")).asInteger();
            // Code 3 reads kTipos[2], "Entrega". A code outside 1 to 4 gives an empty text, like
            // the ELSE of the query.
            ds.fieldByName(QStringLiteral("dsTpOper"))
                .setValue(t >= 1 && t <= 4 ? QString::fromUtf8(kTipos[t - 1]) : QString());
            DataSet op(data::ConnectionFamily::Bde, QStringLiteral("db"));
            kdv::SelectSQL(op, QStringLiteral("SELECT dsnomeop FROM op (NOLOCK) WHERE cdop = :CD"),
                           db::Params{{QStringLiteral("CD"), kdv::CodigoUsuario().toInt()}});
            // If the lookup fails or finds no operator the name stays null. The row is still
            // posted, since the name is for display only.
            ds.fieldByName(QStringLiteral("dsNomeOpIncl"))
                .setValue(op.isActive() && !op.isEmpty()
                              ? op.fieldByName(QStringLiteral("dsnomeop")).value()
                              : QVariant());
        };
        if (auto* ck = qobject_cast<QCheckBox*>(j.controle(QStringLiteral("flUsaDeParaOperDoc"))))
            // After the box's own click has set the column.
            QObject::connect(ck, &QCheckBox::clicked, &guarda_,
                             [this] { tipoOperacao_->defineModo(0); });

        dashboard_ = new SubCadastro(
            porNome(kListaDashboard),
            faixa(j.aba(QString::fromUtf8(kAbaDashboard)), QStringLiteral("pnDashboardCliente")),
            operador);
        // There is no delete statement behind this button in the dashboards' description.
        dashboard_->pbRemove()->hide();
        dashboard_->ativo = [this] { return janela_->codigoAtual() > 0; };
        // The customer is set when the row is posted and not when it is added, so the row gets the
        // code the window holds at that moment.
        dashboard_->antesDePostar = [this] {
            dashboard_->dados()
                ->fieldByName(QStringLiteral("cdCli"))
                .setValue(janela_->codigoAtual());
        };
    }

    void clienteCarregado(TfrmCadCliente& j, int cdCli) override {
        // Alerts and senders need a loaded customer record as well as a code. A call with -1, as
        // novoCliente and fechaListas make, takes the closing branches below.
        const bool cliente = cdCli > 0 && j.QueryCli->isActive() && !j.QueryCli->isEmpty();
        if (cliente) {
            zup_->abreEscolhas();
            zup_->abre(cdCli);
            // Takes the code from the window and not from cdCli, so the window must already stand
            // on the new customer when this method is called.
            abreHistorico();
            remetentes_->abreEscolhas();
            remetentes_->abre(cdCli);
        } else {
            for (SubCadastro* s : {zup_, remetentes_})
                s->dados()->close();
            historico_->close();
        }
        // These two open on the code alone. The mode is set after both opening and closing, so
        // that a list's controls follow the answer its `ativo` gives for the new customer.
        for (SubCadastro* s : {tipoOperacao_, dashboard_}) {
            if (cdCli > 0)
                s->abre(cdCli);
            else
                s->dados()->close();
            s->defineModo(0);
        }
        // The alerts are not opened directly: they are read only if their tab is the one showing,
        // otherwise when the operator goes to it.
        alertasPelaAba();
        ajustaZup();
    }

    void novoCliente(TfrmCadCliente& j) override { clienteCarregado(j, -1); }
    void fechaListas(TfrmCadCliente& j) override { clienteCarregado(j, -1); }
    void direitosAplicados(TfrmCadCliente&) override { ajustaZup(); }

    bool salvar(PassoSalvar passo, TfrmCadCliente&) override {
        // True lets the customer's save go on. The other steps do not concern these lists, and
        // neither does a save without an alert row being edited.
        if (passo != PassoSalvar::EmailsAlerta)
            return true;
        DataSet& ds = *alertas_->dados();
        if (!ds.isActive() || !editando(ds))
            return true;
        try {
            ds.post();  // written and read again at once
        } catch (const data::Abort&) {
            // An Abort stops the save without a message here, whereas other errors are shown
            // first.
            return false;
        } catch (const std::exception& e) {
            controls::showControlError(e);
            return false;
        }
        // A row still waiting to be written means the post did not reach the database, so the save
        // is stopped even though nothing was thrown.
        return !ds.updatesPending();
    }

    void grava(PassoGravacao passo, TfrmCadCliente&, db::Connection&) override {
        if (passo == PassoGravacao::DepoisPostCliente) {
            dashboard_->defineModo(0);
            return;
        }
        if (passo != PassoGravacao::Remetentes)
            return;
        // The current sender row goes with the customer, once it passes the list's own checks.
        DataSet& ds = *remetentes_->dados();
        // Without a sender row being typed there is nothing to add to the customer's write.
        if (!ds.isActive() || !editando(ds))
            return;
        // Both checks tell the operator what is wrong themselves, so a silent Abort is enough to
        // break off the customer's write. The order matters: the duplicate query runs only on a
        // row that passed validaRemetente.
        if (!remetentes_->validaLinha() || !remetentes_->semDuplicidade())
            throw data::Abort();
        ds.post();
        // The row is sent to the database but its change stays in the cache, because the
        // customer's write may still fail after this step. gravado drops the cached change once
        // all has been written; until then the flag below remembers that there is something to
        // settle.
        ds.applyUpdatesKept();
        remetentesAplicados_ = true;
    }

    void gravado(TfrmCadCliente&) override {
        if (!remetentesAplicados_)
            return;
        // Cleared first, so that a later save without a sender row does nothing here.
        // commitUpdates then marks the cached changes as written, and reading the list again
        // brings the number and the times the database assigned.
        remetentesAplicados_ = false;
        remetentes_->dados()->commitUpdates();
        remetentes_->reabre();
    }

    // The changes stay in the cache and remain pending for another try. Only the flag goes back,
    // otherwise the next successful save would take them as written.
    void naoGravado(TfrmCadCliente&) override { remetentesAplicados_ = false; }

    bool pendenteAoFechar(const TfrmCadCliente&) const override {
        // Both stages count: a row still being typed, and one posted but not yet written. The
        // operation mapping and the dashboards are not asked.
        for (SubCadastro* s : {alertas_, zup_, remetentes_})
            if (s->dados()->isActive() && (editando(*s->dados()) || s->dados()->updatesPending()))
                return true;
        return false;
    }

private:
    // Reads the loaded customer record, including a change not yet saved, so ticking the box opens
    // up the list at once. Without a customer the answer is false.
    bool usaDePara() const {
        const DataSet& cli = *janela_->QueryCli;
        return cli.isActive() && !cli.isEmpty() &&
               cli.fieldByName(QStringLiteral("flUsaDeParaOperDoc")).asInteger() == 1;
    }

    // --- alert e-mails: open only while their tab shows
    void montaAlertas(TfrmCadCliente& j, const std::function<int()>& operador) {
        QWidget* pagina = j.aba(QString::fromUtf8(kAbaAlertas));
        QWidget* caixa = faixa(pagina, QStringLiteral("pnClienteAlerta"));
        // The name, type and e-mail controls go into a box of their own, added to the layout
        // before the list is created so that they stand above it.
        auto* topo = new QWidget(caixa);
        auto* lt = new QGridLayout(topo);
        lt->setContentsMargins(0, 0, 0, 0);
        auto* nome = new controls::DBEdit(topo);
        nome->setObjectName(QStringLiteral("dfNomeAlertas"));
        nome->setDataSource(j.QueryPri, QStringLiteral("dsnome"));
        nome->setReadOnly(true);
        // The widget and its link are both made read-only: the first stops typing, the second
        // keeps this box from writing to the customer's data set.
        nome->dataLink().setReadOnly(true);
        lt->addWidget(nome, 0, 0, 1, 2);
        caixa->layout()->addWidget(topo);
        alertas_ = new SubCadastro(porNome(kListaAlertas), caixa, operador);
        DataSet* ds = alertas_->dados();
        // Created only after the list, because it is bound to the list's data set and choices.
        // Type and e-mail belong to the current row: moving through the grid changes what they
        // show, and typing here edits that row.
        tipoAlerta_ = new controls::DBLookupComboBox(topo);
        tipoAlerta_->setObjectName(QStringLiteral("DBLkpCbBxTipoAlerta"));
        tipoAlerta_->setDataSource(ds, QStringLiteral("cdTipoAlerta"));
        tipoAlerta_->setListSource(alertas_->escolha(QStringLiteral("TipoAlerta")),
                                   QStringLiteral("cdcodigo"), QStringLiteral("dsdesc"));
        email_ = new controls::DBEdit(topo);
        email_->setObjectName(QStringLiteral("DBEmail"));
        email_->setDataSource(ds, QStringLiteral("dsEmailAlerta"));
        email_->setMaxLength(500);
        lt->addWidget(new QLabel(QStringLiteral("Selecione alerta(s)"), topo), 1, 0);
        lt->addWidget(tipoAlerta_, 1, 1);
        lt->addWidget(new QLabel(QStringLiteral("Email para envio"), topo), 2, 0);
        lt->addWidget(email_, 2, 1);
        btnReplicar_ = new QPushButton(QStringLiteral("Replicar"), caixa);
        btnReplicar_->setObjectName(QStringLiteral("btnReplicarEmail"));
        btnReplicar_->setToolTip(QStringLiteral("Replicar email para todos os Alertas"));
        // Inside a dialog Qt makes push buttons auto-default, and Enter in the e-mail box could
        // then start the replication.
        btnReplicar_->setAutoDefault(false);
        alertas_->corpo()->addWidget(btnReplicar_, 0, Qt::AlignRight);
        QObject::connect(btnReplicar_, &QPushButton::clicked, &guarda_,
                         [this] { forms::guarded([this] { replica(); }); });

        // Adding needs both boxes filled. The first empty one gets the message and the focus, and
        // false stops the add.
        alertas_->podeAdiciona = [this] {
            if (tipoAlerta_->keyValue().isNull()) {
                janela_->Mensagem(QStringLiteral("Informe o alerta!"), 1);
                tipoAlerta_->setFocus();
                return false;
            }
            if (email_->text().isEmpty()) {
                janela_->Mensagem(QStringLiteral("Informe o e-mail!"), 1);
                email_->setFocus();
                return false;
            }
            return true;
        };
        alertas_->antesDePostar = [this] {
            alertas_->dados()
                ->fieldByName(QStringLiteral("CdCli"))
                .setValue(janela_->codigoAtual());
        };
        alertas_->focoDuplicidade = [this](const QString&) { tipoAlerta_->setFocus(); };
        // The customer's own pending changes are saved first; that save posts this row too.
        alertas_->antesDeSalvar = [this] {
            // The click runs the whole customer save, whose alert step reaches salvar above. The
            // answer is true whether or not that save worked, so the list's own save goes on
            // afterwards in either case.
            if (editando(*alertas_->dados()) && janela_->pbSalva->isEnabled())
                janela_->pbSalvaClick();
            return true;
        };
        QObject::connect(j.PCCliente, &QTabWidget::currentChanged, &guarda_,
                         [this] { alertasPelaAba(); });
    }

    void alertasPelaAba() {
        const int i = janela_->PCCliente->currentIndex();
        // The tab is recognised by its caption, not its position, so tabs may be moved or hidden.
        // An index of -1 means no tab is current.
        const bool mostra = i >= 0 &&
                            janela_->PCCliente->tabText(i) == QString::fromUtf8(kAbaAlertas) &&
                            janela_->codigoAtual() > 0;
        if (mostra) {
            // A list already open is left alone, which keeps the current row and input when this
            // is called again with the tab showing.
            if (!alertas_->dados()->isActive()) {
                alertas_->abreEscolhas();
                alertas_->abre(janela_->codigoAtual());
            }
        } else {
            // Leaving the tab closes the choices along with the rows, so both are read afresh when
            // the operator comes back.
            alertas_->dados()->close();
            alertas_->escolha(QStringLiteral("TipoAlerta"))->close();
        }
    }

    // Every alert type the customer has no row of gets one with the same e-mail, all or none.
    void replica() {
        QString texto = email_->text();
        // The e-mail of the current row is used if there is one; only an empty box leads to the
        // question. Cancelling the question or confirming it empty ends here, before the database
        // is touched.
        if (texto.isEmpty() &&
            !ui::InputQuery(QStringLiteral("Email"), QStringLiteral("Digite o(s) email(s)"), texto))
            return;
        if (texto.isEmpty())
            return;
        const int cdCli = janela_->codigoAtual();
        if (cdCli <= 0)
            return;
        DataSet tipos(data::ConnectionFamily::Bde, QStringLiteral("db"));
        // Uses the query behind the type box, so the types replicated are the very ones the
        // operator can pick by hand.
        if (!kdv::SelectSQL(tipos, porNome(kListaAlertas).escolhas.first().sql))
            return;
        db::Connection& banco = db::Connection::named(QStringLiteral("db"));
        try {
            banco.beginTransaction();
            // Read once, so all rows added by this run carry the same inclusion time.
            const QVariant agora = kdv::DataHoraServidor();
            for (tipos.first(); !tipos.eof(); tipos.next()) {
                const QVariant tipo = tipos.fieldByName(QStringLiteral("cdcodigo")).value();
                const db::Params chave{{QStringLiteral("cdCli"), cdCli},
                                       {QStringLiteral("cdAlerta"), tipo}};
                // A type the customer already has is skipped and its e-mail stays as it is. With
                // types 1, 2 and 3 and a row for 2, only 1 and 3 are inserted.
                if (!banco
                         .execute(QStringLiteral("select * from clienteAlerta (nolock) where "
                                                 "cdCli = :cdCli and cdTipoAlerta = :cdAlerta"),
                                  chave)
                         .resultSets.value(0)
                         .rows.isEmpty())
                    continue;
                banco.execute(
                    QStringLiteral("insert into clienteAlerta (CdCli, cdTipoAlerta, "
                                   "dsEmailAlerta, dtIncl, cdOp) values (:CdCli, :cdTipoAlerta, "
                                   ":dsEmailAlerta, :dtIncl, :cdOp)"),
                    db::Params{{QStringLiteral("CdCli"), cdCli},
                               {QStringLiteral("cdTipoAlerta"), tipo},
                               {QStringLiteral("dsEmailAlerta"), texto},
                               {QStringLiteral("dtIncl"), agora},
                               {QStringLiteral("cdOp"), kdv::CodigoUsuario().toInt()}});
            }
            banco.commit();
        } catch (const std::exception& e) {
            // If beginTransaction was the call that failed there is no transaction to roll back.
            if (banco.inTransaction())
                banco.rollback();
            controls::showControlError(e);
        }
        // Done after success and failure alike, so the grid shows what is really stored.
        alertas_->reabre();
    }

    // --- ZUP alerts and their history
    void montaZup(TfrmCadCliente& j, const std::function<int()>& operador) {
        QWidget* pagina = j.aba(QString::fromUtf8(kAbaZup));
        QWidget* caixa = faixa(pagina, QStringLiteral("pnAlertasZUP"));
        auto* paginas = new QTabWidget(caixa);
        paginas->setObjectName(QStringLiteral("pcAlertasZUP"));
        caixa->layout()->addWidget(paginas);
        auto* lista = new QWidget(paginas);
        lista->setObjectName(QStringLiteral("tsAlertasZUP"));
        new QVBoxLayout(lista);
        paginas->addTab(lista, QStringLiteral("Alertas visualizados/tratados no ZUP"));
        zup_ = new SubCadastro(porNome(kListaZup), lista, operador);
        // A linked alert is switched off with its "Ativo" box instead of being removed, which
        // leaves it in the list as inactive.
        zup_->pbRemove()->hide();
        cbOculta_ = new QCheckBox(QStringLiteral("Ocultar alertas inativos"), lista);
        cbOculta_->setObjectName(QStringLiteral("cbAlertasZUP"));
        zup_->corpo()->addWidget(cbOculta_);
        // The caption names what the next click will do, so it changes together with the filter.
        QObject::connect(cbOculta_, &QCheckBox::toggled, &guarda_, [this](bool oculta) {
            zup_->filtra(oculta);
            cbOculta_->setText(oculta ? QStringLiteral("Exibir alertas inativos")
                                      : QStringLiteral("Ocultar alertas inativos"));
        });
        zup_->ativo = [this] {
            return janela_->Direitos[DireitoCliente::ZupPpa] && janela_->codigoAtual() > 0;
        };
        zup_->podeAdiciona = [this] {
            // The list may be closed when the operator presses add, so it is opened first. The add
            // goes on only if that worked.
            if (!zup_->dados()->isActive())
                zup_->abre(janela_->codigoAtual());
            return zup_->dados()->isActive();
        };
        // A new link starts active. Otherwise it would drop out of the list at once while inactive
        // alerts are hidden, and its first two columns could not be edited.
        zup_->aoAdicionar = [this] {
            zup_->dados()->fieldByName(QStringLiteral("flSituacao")).setValue(1);
        };
        zup_->antesDePostar = [this] {
            data::Field& cli = zup_->dados()->fieldByName(QStringLiteral("cdCli"));
            // Only a new row lacks a customer. The description keeps the type editable for just as
            // long as cdCli is null, so setting it here also fixes the type.
            if (cli.isNull())
                cli.setValue(janela_->codigoAtual());
        };
        zup_->erroGravacao = [this](const QString&, const QString& erro) {
            janela_->Mensagem(erro, 0);
        };
        // Buttons depend on whether a row is being edited, so they are worked out again when the
        // list's state changes.
        zup_->estadoMudou = [this] { ajustaZup(); };
        const auto ativa = [](const data::RecordView& r) {
            return r.value(QStringLiteral("flSituacao")).toInt() == 1;
        };
        zup_->letra = [ativa](const data::RecordView& r) {
            return ativa(r) ? QColor(Qt::darkBlue) : QColor(Qt::gray);
        };
        // For an active row the colour is an invalid QColor, which means no background of its own.
        zup_->fundo = [ativa](const data::RecordView& r) {
            return ativa(r) ? QColor() : QColor(219, 219, 219);
        };
        zup_->negrito = ativa;

        auto* hist = new QWidget(paginas);
        hist->setObjectName(QStringLiteral("tsAlertasZUPHist"));
        auto* lh = new QVBoxLayout(hist);
        paginas->addTab(hist, QStringLiteral("Histórico de ativação/inativação"));
        historico_ = new DataSet(data::ConnectionFamily::Bde, QStringLiteral("db"), hist);
        historico_->setObjectName(QStringLiteral("qryAlertasZUPHist"));
        auto* grade = new controls::DBGrid(hist);
        grade->setObjectName(QStringLiteral("grdAlertasZUPHist"));
        grade->setDataSet(historico_);
        // The colours look reversed against the list but are not: flsituacao holds the state
        // before the change. In the query 1 is "Ativo => Inativo", so the alert ended inactive and
        // is grey; 0 ended active and is dark blue.
        const auto cor = [](const data::RecordView& r) {
            return r.value(QStringLiteral("flsituacao")).toInt() == 1 ? QColor(Qt::gray)
                                                                      : QColor(Qt::darkBlue);
        };
        QList<controls::GridColumn> colunas;
        for (const auto& [campo, titulo] :
             {std::pair{"dsTipoNConf", "Descrição do Alerta"},
              std::pair{"dtAlteracao", "Data da Alteração"}, std::pair{"dsStatus", "Status"},
              std::pair{"dsNomeAcesso", "Alterado por"}}) {
            controls::GridColumn c;
            c.fieldName = QString::fromUtf8(campo);
            c.title = QString::fromUtf8(titulo);
            c.foreground = cor;
            // The query has no such column. The text is made from dtincl, with the seconds, and an
            // empty time gives an empty cell.
            if (c.fieldName == QLatin1String("dtAlteracao"))
                c.calculated = [](const data::RecordView& r) {
                    return r.value(QStringLiteral("dtincl"))
                        .toDateTime()
                        .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                };
            colunas.append(c);
        }
        grade->dataModel()->setColumns(colunas);
        lh->addWidget(grade);
        cbFiltro_ = new QCheckBox(QStringLiteral("Aplicar filtro"), hist);
        cbFiltro_->setObjectName(QStringLiteral("cbFiltrarAlertaZUP"));
        cbFiltro_->setToolTip(
            QStringLiteral("Selecione o alerta que deseja visualizar e aplique o filtro"));
        lh->addWidget(cbFiltro_);
        // The filter is taken from the row that is current when the box is ticked: on a row of
        // type 12 it becomes "cdTpNConf = 12". Moving to another row does not change it; the box
        // has to be cleared and ticked again. With no rows there is no type to filter by, and the
        // filter stays off.
        QObject::connect(cbFiltro_, &QCheckBox::toggled, &guarda_, [this](bool ligado) {
            if (!historico_->isActive())
                return;
            if (ligado && !historico_->isEmpty())
                historico_->setFilter(
                    QStringLiteral("cdTpNConf = ") +
                    QString::number(
                        historico_->fieldByName(QStringLiteral("cdTpNConf")).asInteger()));
            historico_->setFiltered(ligado && !historico_->isEmpty());
        });
        // The history is read again whenever its page is shown, so switches made on the first page
        // appear without reloading the customer.
        QObject::connect(paginas, &QTabWidget::currentChanged, &guarda_, [this, paginas, hist] {
            if (paginas->currentWidget() == hist)
                abreHistorico();
        });
    }

    void abreHistorico() {
        const int cdCli = janela_->codigoAtual();
        if (cdCli <= 0)
            return;
        // The filter of the earlier reading must not hide rows of the new one. Clearing the box
        // also runs its handler, which only switches the filter off once more.
        historico_->setFiltered(false);
        cbFiltro_->setChecked(false);
        // Newest changes come first, and the history's own number settles entries of the same
        // instant. The operator is joined with a left join, so a change stays visible even if its
        // operator is not found.
        kdv::SelectSQL(
            *historico_,
            QStringLiteral(
                "SELECT cah.cdTpNConf, tn.dstiponconf AS dsTipoNConf, cah.dtincl, CASE "
                "cah.flsituacao WHEN 0 THEN 'Inativo => Ativo' WHEN 1 THEN 'Ativo => Inativo' END "
                "AS dsStatus, o.dsNomeAcesso, cah.flsituacao FROM CliAlertasZUPHist cah (NOLOCK) "
                "JOIN tiponconf tn (NOLOCK) ON tn.cdtpnconf = cah.cdTpNConf LEFT JOIN op o "
                "(NOLOCK) ON o.cdop = cah.cdop WHERE cah.cdcli = :CDCLI order by cah.dtIncl desc, "
                "cah.cdCliAlertasZUPHist desc"),
            db::Params{{QStringLiteral("CDCLI"), cdCli}});
    }

    void ajustaZup() {
        // There is no list before montaZup has run or after the window has deleted it, and the
        // window pointer may not be set then either.
        if (!zup_)
            return;
        const bool direito = janela_->Direitos[DireitoCliente::ZupPpa];
        const DataSet& ds = *zup_->dados();
        // While a row is being edited, adding, saving and the hide box are all off. With the
        // right, a customer and an empty list, only adding is on.
        const bool livre = direito && !editando(ds);
        zup_->pbAdiciona()->setEnabled(livre && janela_->codigoAtual() > 0);
        const bool comLinhas = livre && ds.isActive() && !ds.isEmpty();
        cbOculta_->setEnabled(comLinhas);
        zup_->pbSalva()->setEnabled(comLinhas);
        // Typing in the grid follows the window's general editing state and not the ZUP right that
        // governs the buttons.
        zup_->grade()->setEditTriggers(janela_->podeEditar() ? QAbstractItemView::AllEditTriggers
                                                             : QAbstractItemView::NoEditTriggers);
    }

    // --- sender e-mails: signatures only outside the firm's domain
    void montaRemetentes(TfrmCadCliente& j, const std::function<int()>& operador) {
        // This list gets a page of its own among the general parameters, so it needs no box below
        // existing groups as the others do.
        auto* pagina = new QWidget(j.pcParametrosGerais);
        pagina->setObjectName(QStringLiteral("tsRemetenteEmail"));
        new QVBoxLayout(pagina);
        j.pcParametrosGerais->addTab(pagina, QString::fromUtf8(kPaginaRemetente));
        // A copy of the description, completed before the list is created from it. Phone, company
        // and site become editable only on rows whose address is outside the firm's domain, a
        // condition that needs this object and so cannot be part of the plain description.
        DescricaoSubCadastro d = porNome(kListaRemetentes);
        for (ColunaSubCadastro& c : d.colunas)
            if (c.campo == QLatin1String("nrFone") || c.campo == QLatin1String("dsNomeEmp") ||
                c.campo == QLatin1String("dsSite"))
                c.editavelNaLinha = [this](const data::RecordView& r) {
                    return !doDominio(r.value(QStringLiteral("dsRemetente")).toString());
                };
        remetentes_ = new SubCadastro(d, pagina, operador);
        DataSet* ds = remetentes_->dados();
        // The kinds of e-mail are opened before a row is added, so that one can be picked on it.
        // It does not refuse the add.
        remetentes_->podeAdiciona = [this] {
            remetentes_->abreEscolhas();
            return true;
        };
        remetentes_->antesDePostar = [this] {
            remetentes_->dados()
                ->fieldByName(QStringLiteral("cdCli"))
                .setValue(janela_->codigoAtual());
        };
        // Used on two paths: the list calls it in its own save, and grava calls it when the
        // customer is saved with a sender row still open.
        remetentes_->validaLinha = [this] { return validaRemetente(); };
        remetentes_->erroGravacao = [](const QString&, const QString& erro) {
            ui::showMessage(MsgIcon::Error, QStringLiteral("Erro"),
                            QStringLiteral("Erro: ") + erro);
        };
        // The signal can come without a field, hence the test. Clearing the signature changes
        // other fields, which are not dsRemetente, so the handler does not set itself off again.
        QObject::connect(ds, &DataSet::dataChanged, &guarda_, [this](data::Field* f) {
            if (f && f->fieldName().compare(QLatin1String("dsRemetente"), Qt::CaseInsensitive) == 0)
                limpaAssinatura();
        });
    }

    bool doDominio(const QString& endereco) {
        // The domain is read on first use and then kept for as long as the window's part lives.
        if (dominio_.isNull())
            dominio_ = dominioEmpresa();
        // The test for an empty domain is needed because each string contains the empty one:
        // without a configured domain all addresses would count as the firm's own. The comparison
        // respects case, so "Empresa" in an address does not match a domain written "empresa".
        return !dominio_.isEmpty() && endereco.contains(dominio_, Qt::CaseSensitive);
    }

    void limpaAssinatura() {
        DataSet& ds = *remetentes_->dados();
        // Fields may be cleared only while the row is being edited. An address outside the domain
        // keeps its signature.
        if (!editando(ds) || !doDominio(ds.fieldByName(QStringLiteral("dsRemetente")).asString()))
            return;
        for (const char* c : {"nrFone", "dsNomeEmp", "dsSite"})
            if (!ds.fieldByName(QLatin1String(c)).isNull())
                ds.fieldByName(QLatin1String(c)).clear();
    }

    bool validaRemetente() {
        DataSet& ds = *remetentes_->dados();
        const QString endereco = ds.fieldByName(QStringLiteral("dsRemetente")).asString();
        // Looks at the first semicolon only. "a;b" is refused here as two addresses, while "a;"
        // has nothing after the semicolon and goes on to the general check below. The length test
        // keeps at() inside the text.
        const qsizetype pv = endereco.indexOf(QLatin1Char(';'));
        if (pv >= 0 && pv + 1 < endereco.size() && endereco.at(pv + 1) != QLatin1Char(' ')) {
            ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                            QStringLiteral("Informe apenas UM e-mail válido. \r\nPor favor, "
                                           "verifique!"));
            return false;
        }
        if (!kdv::ValidaListaEmails(endereco)) {
            ui::showMessage(MsgIcon::Warning, QStringLiteral("Atenção"),
                            QStringLiteral("O e-mail informado não é válido. \r\nPor favor, "
                                           "verifique!"));
            return false;
        }
        // An input mask with no digits leaves only its own signs and blanks, such as "(  ) -".
        // Without the blanks that is "()-", and it is stored as null instead of as a phone number.
        data::Field& fone = ds.fieldByName(QStringLiteral("nrFone"));
        if (!fone.isNull() && fone.asString().remove(QLatin1Char(' ')) == QLatin1String("()-"))
            fone.clear();
        // Repeated at the end because a signature may have been filled without the address
        // changing, in which case the change handler did not run.
        limpaAssinatura();
        return true;
    }

    // The context of every connection that reaches this part.
    QObject guarda_;
    TfrmCadCliente* janela_ = nullptr;
    // These become null when the window deletes its widgets, which is what the destructor and
    // ajustaZup test for.
    QPointer<SubCadastro> alertas_;
    QPointer<SubCadastro> zup_;
    QPointer<SubCadastro> remetentes_;
    QPointer<SubCadastro> tipoOperacao_;
    QPointer<SubCadastro> dashboard_;
    controls::DBLookupComboBox* tipoAlerta_ = nullptr;
    controls::DBEdit* email_ = nullptr;
    QPushButton* btnReplicar_ = nullptr;
    QCheckBox* cbOculta_ = nullptr;
    QCheckBox* cbFiltro_ = nullptr;
    DataSet* historico_ = nullptr;
    // Null until the domain has been read; see doDominio.
    QString dominio_;
    // True between grava sending a sender row to the database and the end of the customer's write,
    // reported by gravado or naoGravado.
    bool remetentesAplicados_ = false;
};

}  // namespace

// Put together anew on each call and without touching the database, so it can be used without a
// window.
QList<DescricaoSubCadastro> descricoesListasCliente() {
    return {alertas(), zup(), remetentes(), tiposOperacao(), dashboards()};
}

// Searches the whole widget tree below the window, since the lists sit deep inside its pages. The
// result is null for an unknown name and before the part has built its lists; the window keeps
// ownership of what is returned.
forms::SubCadastro* listaCliente(const TfrmCadCliente& janela, const QString& nome) {
    for (auto* s : janela.findChildren<SubCadastro*>())
        if (s->descricao().nome == nome)
            return s;
    return nullptr;
}

void registraListas() {
    // The factory makes a new part each time it is called, so windows do not share lists, the
    // domain read or the pending flag.
    registraAba({30, [] { return std::make_unique<AbaListas>(); }});
}

}  // namespace kdv::customers
