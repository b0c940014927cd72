// The customer window's two-list pickers, one table row each: customer groups and user groups,
// commands the customer forbids, commands not listed on logistics trips, support-point types
// left off the printed AE, alert types not generated without an AE (with their history) and the
// alert types by AE state. Every move is written at once, apart from the customer's save.

#include "customers/VinculosCliente.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/forms/ListaVinculos.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "customers/AbaCliente.h"
#include "customers/ColunasCliente.h"
#include "customers/UCadCli.h"
#include "platform/controls/StringGrid.h"
#include "platform/data/DataSet.h"

namespace kdv::customers {

namespace {

using D = DireitoCliente;
using forms::AposMover;
using forms::DescricaoVinculos;
using forms::LinhasMovidas;
using forms::ModoEscrita;
using forms::MovimentoVinculos;

constexpr int kOrdem = 40;

// Where a list sits: a tab of its own (made here) or a page of the window.
enum class Lugar { AbaPropria, Pagina };

// One row of the table in listas(): where a picker sits, its texts, when it is read and which
// function describes it. The rows are initialised by position, so a new field goes at the end with
// a default, or every row has to be adapted.
struct VinculoCliente {
    const char* nome;  // the picker's object name
    Lugar lugar;
    const char* aba;     // the tab's caption, or the window's page path
    const char* titulo;  // the group's title
    const char* nota;    // a red note over the lists, or none
    // The lists follow every customer shown; else they are read when their page shows.
    bool segueCliente;
    // Called once for each list, while the window is built. The conditions inside the description
    // keep a reference to that window and read its rights at each call, so later changes of the
    // rights are seen.
    DescricaoVinculos (*descricao)(TfrmCadCliente&);
    // Showing the page reads the lists only when this holds (none: a customer is shown).
    bool (*carregaAoMostrar)(const TfrmCadCliente&) = nullptr;
    bool historico = false;         // with the sub-page "Histórico de Alterações"
    bool grupoPeloDireito = false;  // the group follows right 200001042; the buttons check nothing
};

// Packs one move: the statements in order, how they are run, what happens on screen afterwards and
// which rows take part. The mode must fit the parameters of the SQL: texts with :CODIGO go with
// PorLinha, texts that name only the customer with DoDono, and texts with :CODIGOS with
// UmaChamada.
MovimentoVinculos escrita(QStringList sql, ModoEscrita modo = ModoEscrita::PorLinha,
                          AposMover apos = AposMover::Recarrega,
                          LinhasMovidas linhas = LinhasMovidas::Selecionadas) {
    MovimentoVinculos m;
    m.sql = std::move(sql);
    m.modo = modo;
    m.apos = apos;
    m.linhas = linhas;
    return m;
}

// Describes one right-hand list and its four buttons. The order is one in, all in, one out, all
// out, the same as in each row of movimentos, so button and statement are matched by position.
// Object names are plain Latin-1, while titles and hints are UTF-8 because of their accents.
controls::PickerTarget alvo(const char* grade, const char* titulo, const char* umDentro,
                            const char* dicaUmDentro, const char* todosDentro,
                            const char* dicaTodosDentro, const char* umFora, const char* dicaUmFora,
                            const char* todosFora, const char* dicaTodosFora) {
    controls::PickerTarget t;
    t.list = {QLatin1String(grade), QString::fromUtf8(titulo), {}, {}};
    // Columns count from 0: each list has the name in column 0 and the code in column 1. A new
    // list query must keep that order, since this code is what the statements get as :CODIGO.
    t.keyIn = t.keyOut = 1;
    t.oneIn = {QLatin1String(umDentro), QString::fromUtf8(dicaUmDentro)};
    t.allIn = {QLatin1String(todosDentro), QString::fromUtf8(dicaTodosDentro)};
    t.oneOut = {QLatin1String(umFora), QString::fromUtf8(dicaUmFora)};
    t.allOut = {QLatin1String(todosFora), QString::fromUtf8(dicaTodosFora)};
    return t;
}

// The type-ahead of the window's eight command and group grids, shown in the status line.
void buscaAproximada(controls::PickerDescriptor& p, TfrmCadCliente& j) {
    p.typeAhead = true;
    p.typeAheadCurrentColumn = true;
    // The descriptor keeps this callback, so it holds a guarded pointer: once the window is
    // destroyed the pointer reads as null and the text is dropped instead of reaching a dead
    // window.
    QPointer<TfrmCadCliente> w(&j);
    p.status = [w](const QString& texto) {
        if (w)
            w->MsgStatus(texto);
    };
}

// Common start of the pickers. colunas titles the columns after the name, so it has one entry
// fewer than the query has columns, while ocultas counts from the name: {1} hides the code. It
// returns a fresh descriptor with type-ahead off, so buscaAproximada has to be called after it,
// not before.
controls::PickerDescriptor basePicker(const QStringList& colunas, QList<int> ocultas) {
    controls::PickerDescriptor p;
    p.headers = colunas;
    p.widths = {260};
    p.hidden = std::move(ocultas);
    p.typeAhead = false;
    return p;
}

// --- customer groups and user groups

DescricaoVinculos gruposCliente(TfrmCadCliente& j) {
    DescricaoVinculos d;
    d.picker = basePicker({QStringLiteral("Código")}, {1});
    d.picker.source = {QStringLiteral("sgSrc"), QStringLiteral("Grupos disponíveis"), {}, {}};
    d.picker.targets = {alvo("sgDst", "Grupos vinculados", "pbGrpClienteODUm", "Adicionar grupo",
                             "pbGrpClienteODTudo", "Adicionar todos os grupos", "pbGrpClienteDOUm",
                             "Remover grupo selecionado", "pbGrpClienteDOTudo",
                             "Remover todos os grupos")};
    buscaAproximada(d.picker, j);
    // The two queries complement each other: a group is available exactly while no link row of
    // this customer names it, so a group moves from one list to the other as its row is inserted
    // or deleted.
    d.sqlDisponiveis = QStringLiteral(
        "SELECT GC.dsnomegrupocli, GC.cdgrupocli FROM GrupoCliente GC (NOLOCK) WHERE NOT EXISTS "
        "(SELECT GrupoCliente.cdgrupocli, GrupoClienteCli.cdgrupocli FROM GrupoCliente, "
        "GrupoClienteCli (NOLOCK) WHERE GrupoCliente.cdGrupoCli=GrupoClienteCli.cdGrupoCli AND "
        "GrupoClienteCli.cdcli = :CDCLI AND (GrupoCliente.cdgrupocli = GC.cdgrupocli)) ORDER BY "
        "GC.dsnomegrupocli");
    d.sqlVinculados = {QStringLiteral(
        "SELECT GrupoCliente.dsnomegrupocli, GrupoCliente.cdgrupocli FROM "
        "GrupoCliente,GrupoClienteCli (NOLOCK) WHERE "
        "GrupoCliente.cdGrupoCli=GrupoClienteCli.cdGrupoCli AND GrupoClienteCli.cdcli=:CDCLI "
        "ORDER BY GrupoCliente.dsnomegrupocli")};
    // The link carries the workstation's time.
    const MovimentoVinculos inclui = escrita({QStringLiteral(
        "INSERT INTO GrupoClienteCli(cdGrupoCli, CdCli, dtIncl, dtAlter, CdOp)VALUES(:CODIGO, "
        ":CDCLI, :AGORA, :AGORA, :CDOP)")});
    const MovimentoVinculos remove = escrita(
        {QStringLiteral("DELETE FROM GrupoClienteCli WHERE cdGrupoCli=:CODIGO AND CdCli=:CDCLI")});
    // The buttons for all groups reuse the statements for one, so removing all deletes code by
    // code and not by customer alone.
    d.movimentos = {{inclui, inclui, remove, remove}};
    // This is the only list here that sets a question for the user; the others leave it unset.
    d.pergunta =
        QStringLiteral("Deseja realmente aterar as informações de grupos para esse cliente?");
    d.tituloPergunta = QStringLiteral("Modificar GRUPO do cliente?");
    // The right alone decides, for the move and for the buttons; unlike most lists below,
    // Direitos.edicao() is not asked.
    d.podeMover = [&j] { return j.Direitos[D::GruposClientes]; };
    d.habilita = d.podeMover;
    return d;
}

DescricaoVinculos gruposUsuario(TfrmCadCliente& j) {
    DescricaoVinculos d;
    d.picker = basePicker({QStringLiteral("Código")}, {});
    d.picker.source = {QStringLiteral("sgSrcGrupoUsuario"),
                       QStringLiteral("Grupos de usuários disponíveis"),
                       {},
                       {}};
    d.picker.targets = {alvo("sgDstGrupoUsuario", "Grupos de usuários vinculados ao cliente",
                             "btnAddGrpUsuODUm", "Adicionar grupo", "btnAddGrpUsuODTodos",
                             "Adicionar todos os grupos", "btnRemoveGrpUsuDOUm",
                             "Remover grupo selecionado", "btnRemoveGrpUsuDOTodos",
                             "Remover todos os grupos")};
    buscaAproximada(d.picker, j);
    // One text serves both lists, with %1 replaced by "not in" or "in". The filters on code and
    // name apply to both, so a linked group with code 0 or a blank name appears in neither.
    const QString lista = QStringLiteral(
        "Select dsNomeGrupo, cdGrupo from grupousuario gu (nolock) where gu.cdGrupo %1 (select "
        "cdGrupo from GrupoUsuarioCli where cdCli = :CDCLI) and gu.cdGrupo > 0 and "
        "rtrim(gu.dsNomeGrupo) > '' order by gu.dsNomeGrupo ");
    d.sqlDisponiveis = lista.arg(QStringLiteral("not in"));
    d.sqlVinculados = {lista.arg(QStringLiteral("in"))};
    // A group added here is shifted on screen without reading the lists again, unlike the customer
    // groups, which keep the default re-read.
    const MovimentoVinculos inclui = escrita(
        {QStringLiteral("Insert into GrupoUsuarioCli (cdGrupo,cdCli,dtalter,dtincl,cdop) values "
                        "(:CODIGO, :CDCLI, getdate(), getdate(), :CDOP)")},
        ModoEscrita::PorLinha, AposMover::MoveNaTela);
    const MovimentoVinculos remove = escrita(
        {QStringLiteral("Delete from GrupoUsuarioCli where cdGrupo = :CODIGO and cdCli = :CDCLI")},
        ModoEscrita::PorLinha, AposMover::MoveNaTela);
    // Deletes by customer, not by listed code, so links that the lists filter out go too: with
    // groups 5, 8 and 0 linked, the list shows two and this removes three rows. It keeps the
    // default re-read, which brings both lists back in line with the table.
    const MovimentoVinculos removeTodos = escrita(
        {QStringLiteral("Delete from GrupoUsuarioCli where cdCli = :CDCLI")}, ModoEscrita::DoDono);
    d.movimentos = {{inclui, inclui, remove, removeTodos}};
    d.podeMover = [&j] { return j.Direitos[D::GruposUsuarios]; };
    d.habilita = d.podeMover;
    return d;
}

// --- commands: forbidden by the customer, and not listed on logistics trips

QString listaComandos(const QString& tabela, const char* negacao) {
    // Builds the query for either side of a command list; negacao is "in" or "not in". Both values
    // are spliced in as text because a table name and an operator cannot be bound as parameters,
    // so callers must pass literals, not user input. The type column is null for a flTipo other
    // than 0 or 1.
    return QStringLiteral(
               "Select dsCmd, cdComando,case flTipo when 0 then 'Simples' when 1 then 'Composto' "
               "end dsTipoCMD from cmd where rtrim(dsCmd) > '' and cdComando %1 (select cdCMD "
               "from %2 where cdCli = :CDCLI)order by dsCmd")
        .arg(QLatin1String(negacao), tabela);
}

DescricaoVinculos comandosNaoPermitidos(TfrmCadCliente& j) {
    DescricaoVinculos d;
    // The query returns description, code and type; {1} hides the code and leaves the type visible
    // in column 2.
    d.picker = basePicker({QStringLiteral("cdCMD"), QStringLiteral("Tipo")}, {1});
    d.picker.source = {
        QStringLiteral("sgCMDSrc"), QStringLiteral("Comandos disponíveis para o cliente"), {}, {}};
    d.picker.targets = {alvo("sgCMDDst", "Comandos que não devem ser enviados", "btnAddCMDUm",
                             "Adicionar comando", "btnAddCMDTodos", "Adicionar todos os comandos",
                             "btnRemoveCMDUm", "Remover comando selecionado", "btnRemoveCMDTodos",
                             "Remover todos os comandos ")};
    buscaAproximada(d.picker, j);
    d.sqlDisponiveis = listaComandos(QStringLiteral("CliCMDNaoPerm"), "not in");
    d.sqlVinculados = {listaComandos(QStringLiteral("CliCMDNaoPerm"), "in")};
    const QStringList inclui{
        QStringLiteral("INSERT INTO CliCMDNaoPerm (cdCli, cdCMD, dtIncl, cdOpIncl) "
                       "VALUES(:CDCLI, :CODIGO, getDate(), :CDOP)")};
    // The moves differ in the rows they take: adding one uses the selected rows and the current
    // one, removing one uses only the current row even if several are selected, and removing all
    // goes by customer without looking at codes.
    d.movimentos = {
        {escrita(inclui, ModoEscrita::PorLinha, AposMover::Recarrega,
                 LinhasMovidas::SelecionadasEAtual),
         escrita(inclui),
         escrita(
             {QStringLiteral("Delete from CliCMDNaoPerm where cdCli = :CDCLI and cdCMD = :CODIGO")},
             ModoEscrita::PorLinha, AposMover::Recarrega, LinhasMovidas::SoAtual),
         escrita({QStringLiteral("Delete from CliCMDNaoPerm where cdCli = :CDCLI")},
                 ModoEscrita::DoDono)}};
    // Moving needs the right and edicao(), whereas the buttons below follow the right alone, so a
    // button can be enabled and its move still be refused.
    d.podeMover = [&j] { return j.Direitos[D::ComandosNaoAutor] && j.Direitos.edicao(); };
    d.habilita = [&j] { return j.Direitos[D::ComandosNaoAutor]; };
    return d;
}

DescricaoVinculos comandosLogistica(TfrmCadCliente& j) {
    DescricaoVinculos d;
    d.picker = basePicker({QStringLiteral("cdCMD"), QStringLiteral("Tipo")}, {1});
    d.picker.source = {
        QStringLiteral("sgCMDLogisticaSrc"), QStringLiteral("Comandos disponíveis"), {}, {}};
    d.picker.targets = {alvo("sgCMDLogisticaDst", "Comandos que não devem ser enviados",
                             "btCMDLogisticaAdd", "Adicionar comando", "btCMDLogisticaAddAll",
                             "Adicionar todos os comandos", "btCMDLogisticaRemove",
                             "Remover comando selecionado", "btCMDLogisticaRemoveAll",
                             "Remover todos os comandos ")};
    buscaAproximada(d.picker, j);
    d.sqlDisponiveis = listaComandos(QStringLiteral("CMDNaoPermitidosLogistica"), "NOT IN");
    d.sqlVinculados = {listaComandos(QStringLiteral("CMDNaoPermitidosLogistica"), "IN")};
    const QStringList inclui{
        QStringLiteral("INSERT INTO CMDNaoPermitidosLogistica  (cdCli, cdCMD, cdOpIncl)  VALUES "
                       "(:CDCLI, :CODIGO, :CDOP)")};
    // A removal first stamps who removed the row, then deletes it.
    const QStringList remove{
        QStringLiteral("UPDATE CMDNaoPermitidosLogistica SET cdOpAlter = :CDOP WHERE cdCli = "
                       ":CDCLI   AND cdCMD = :CODIGO"),
        QStringLiteral("DELETE FROM CMDNaoPermitidosLogistica  WHERE cdCli = :CDCLI   AND cdCMD "
                       "= :CODIGO")};
    // The same pair of statements for the whole customer. The order matters here as well: after
    // the DELETE the UPDATE would find no row to stamp.
    const QStringList removeTodos{
        QStringLiteral("UPDATE CMDNaoPermitidosLogistica SET cdOpAlter = :CDOP WHERE cdCli = "
                       ":CDCLI"),
        QStringLiteral("DELETE FROM CMDNaoPermitidosLogistica WHERE cdCli = :CDCLI")};
    // For a single removal both statements of the pair get the same code: with command 12, the row
    // of 12 is stamped and then deleted. Unlike the list of forbidden commands, removing one also
    // takes the selected rows, not just the current one.
    d.movimentos = {{escrita(inclui, ModoEscrita::PorLinha, AposMover::Recarrega,
                             LinhasMovidas::SelecionadasEAtual),
                     escrita(inclui),
                     escrita(remove, ModoEscrita::PorLinha, AposMover::Recarrega,
                             LinhasMovidas::SelecionadasEAtual),
                     escrita(removeTodos, ModoEscrita::DoDono)}};
    // This right also enables the group of alert types by AE state, in direitosAplicados, so
    // granting or withdrawing it affects both places.
    d.podeMover = [&j] { return j.Direitos[D::AlertasPorAE] && j.Direitos.edicao(); };
    d.habilita = [&j] { return j.Direitos[D::AlertasPorAE]; };
    return d;
}

// --- support-point types printed on the AE

DescricaoVinculos tiposApoioImpressos(TfrmCadCliente& j) {
    DescricaoVinculos d;
    // The table stores exceptions, so the sides are turned round: the left list holds the types
    // that are printed and the right one those left off. Moving in therefore inserts a row and
    // stops the printing, and moving out deletes it. A customer without rows has every type
    // printed.
    d.picker = basePicker({QStringLiteral("Código")}, {1});
    d.picker.source = {
        QStringLiteral("sgTpApoioImp"), QStringLiteral("Devem ser impressos"), {}, {}};
    d.picker.targets = {alvo("sgTpApoioNaoImp", "Não devem ser impressos", "btnTpApoioNaoImpUm",
                             "Remover tipo ponto de apoio", "btnTpApoioNaoImpTodos",
                             "Remover todos os tipos ponto apoio", "btnTpApoioImpUm",
                             "Adicionar tipo de ponto de apoio", "btnTpApoioImpTodos",
                             "Adicionar todos os tipos ponto apoio")};
    // Types with a blank name are kept out of both lists, so a row that names one exists without
    // being visible.
    d.sqlDisponiveis = QStringLiteral(
        "SELECT T.dsTipoApoio, T.cdTipoApoio FROM TipoPontoApoio T (NOLOCK) WHERE "
        "RTRIM(T.dsTipoApoio) > '' AND NOT EXISTS (SELECT 1 FROM TipoPontoApoioNaoImp N "
        "(NOLOCK) WHERE N.cdCli = :CDCLI AND N.cdTipoApoio = T.cdTipoApoio) ORDER BY "
        "T.dsTipoApoio");
    d.sqlVinculados = {QStringLiteral(
        "SELECT T.dsTipoApoio, T.cdTipoApoio FROM TipoPontoApoioNaoImp N (NOLOCK) INNER JOIN "
        "TipoPontoApoio T (NOLOCK) ON T.cdTipoApoio = N.cdTipoApoio WHERE N.cdCli = :CDCLI AND "
        "RTRIM(T.dsTipoApoio) > '' ORDER BY T.dsTipoApoio")};
    // A type already left off is not inserted twice.
    const MovimentoVinculos naoImprime = escrita({QStringLiteral(
        "INSERT INTO TipoPontoApoioNaoImp (cdCli, cdTipoApoio) SELECT :CDCLI, :CODIGO WHERE NOT "
        "EXISTS (SELECT 1 FROM TipoPontoApoioNaoImp WHERE cdCli = :CDCLI AND cdTipoApoio = "
        ":CODIGO)")});
    // Back all: every row of the customer, those of types with blank names too.
    MovimentoVinculos imprimeTodos =
        escrita({QStringLiteral("DELETE FROM TipoPontoApoioNaoImp WHERE cdCli = :CDCLI")},
                ModoEscrita::DoDono);
    // The visible list can be empty while rows remain. If the only type left off has a blank name,
    // the right list shows nothing, and the move must still run to delete that one row.
    imprimeTodos.exigeLinhas = false;
    d.movimentos = {{naoImprime, naoImprime,
                     escrita({QStringLiteral("DELETE FROM TipoPontoApoioNaoImp WHERE cdCli = "
                                             ":CDCLI AND cdTipoApoio = :CODIGO")}),
                     imprimeTodos}};
    // Here the buttons need edicao() as well, and the table in listas() repeats the same condition
    // for reading the lists when the page shows; change them together.
    d.podeMover = [&j] { return j.Direitos[D::ControlesParametro] && j.Direitos.edicao(); };
    d.habilita = d.podeMover;
    return d;
}

// --- alert types not generated without an AE

DescricaoVinculos alertasSemAe(TfrmCadCliente& j) {
    DescricaoVinculos d;
    d.picker = basePicker({QStringLiteral("Código")}, {1});
    d.picker.source = {
        QStringLiteral("sgAlertasDispSemAE"), QStringLiteral("Alertas disponíveis"), {}, {}};
    d.picker.targets = {alvo("sgAlertasNaoGerarSemAE", "NÃO gerar estes alertas SEM AE",
                             "btnAddAlertaSemAE", "Adicionar alerta", "btnAddTodosAlertasSemAE",
                             "Adicionar todos os alertas", "btnRemoveAlertaSemAE", "Remover alerta",
                             "btnRemoveTodosAlertasSemAE", "Remover todos os alertas")};
    // The class limit is on this side only. A linked type of class 100 is still shown on the
    // right, but once removed it appears in neither list.
    d.sqlDisponiveis = QStringLiteral(
        "SELECT T.dstiponconf, T.cdTpNConf FROM TipoNConf T (NOLOCK) WHERE T.cdClasseNConf < 100 "
        "AND NOT EXISTS (SELECT 1 FROM NConfNgerarSemAe N (NOLOCK) WHERE N.cdCli = :CDCLI AND "
        "N.cdTpNConf = T.cdTpNConf) ORDER BY T.dstiponconf");
    d.sqlVinculados = {QStringLiteral(
        "SELECT T.dstiponconf, T.cdTpNConf FROM NConfNgerarSemAe N (NOLOCK) INNER JOIN TipoNConf "
        "T (NOLOCK) ON T.cdTpNConf = N.cdTpNConf WHERE N.cdCli = :CDCLI ORDER BY T.dstiponconf")};
    // Both directions go through procedures that take one code and the operator, so the buttons
    // for all types call them once for each code.
    const MovimentoVinculos inclui =
        escrita({QStringLiteral("EXEC TabSpNConfNgerarSemAeInsere :CDCLI, :CODIGO, :CDOP ")});
    const MovimentoVinculos remove =
        escrita({QStringLiteral("EXEC TabSpNConfNgerarSemAeExclui :CDCLI, :CODIGO, :CDOP ")});
    d.movimentos = {{inclui, inclui, remove, remove}};
    d.podeMover = [&j] { return j.Direitos[D::LeituraAutomatica] && j.Direitos.edicao(); };
    d.habilita = d.podeMover;
    // Ties removing to there being linked rows; no other list here sets it.
    d.removeSoComLinhas = true;
    return d;
}

// --- alert types by AE state

DescricaoVinculos alertasPorEstadoAe(TfrmCadCliente& j) {
    DescricaoVinculos d;
    d.picker = basePicker({QStringLiteral("Código")}, {});
    // Replaces the single width from basePicker: the code stays visible in this picker and needs a
    // width of its own.
    d.picker.widths = {220, 60};
    d.picker.source = {QStringLiteral("grdAlertasDisp"),
                       QStringLiteral("Alertas disponíveis"),
                       {},
                       QStringLiteral("Alertas disponíveis: ")};
    controls::PickerTarget iniciada =
        alvo("grdAlertasAEIni", "Autorização de embarque iniciada", "btnADDAeIni",
             "Adicionar alertas selecionados", "btnADDAeIniTodos", "Adicionar todos os alertas",
             "btnRemoveAeIni", "Remover alertas selecionados", "btnRemoveAeIniTodos",
             "Remover todos os alertas");
    iniciada.list.counterPrefix = QStringLiteral("Alertas selecionados AE iniciada: ");
    controls::PickerTarget naoIniciada =
        alvo("grdAlertasAENaoIni", "Autorização de embarque não iniciada", "btnADDAeNaoIni",
             "Adicionar alertas selecionados", "btnADDAeNaoIniTodos", "Adicionar todos os alertas",
             "btnRemoveAeNaoIni", "Remover alertas selecionados", "btnRemoveAeNaoIniTodos",
             "Remover todos os alertas");
    naoIniciada.list.counterPrefix = QStringLiteral("Alertas selecionados AE não iniciada: ");
    // Position links everything for the two states: target 0 is the started AE, filled by
    // sqlVinculados[0] and written by movimentos[0]; target 1 is the AE not started, with the
    // entries at index 1. Reordering one of the three without the others would show or write the
    // wrong state.
    d.picker.targets = {iniciada, naoIniciada};
    // An alert type may be linked to both states, so the left list is not reduced by a move, and
    // its query has no customer condition.
    d.picker.sourceKeepsRows = true;
    // With two lists on the right, a double click cannot tell which one is meant, so none is
    // named.
    d.picker.doubleClickTargets = {};
    // The customer's own links: no rule.
    d.valores.set(QStringLiteral("cdGerRiscoCli"), QVariant(QMetaType(QMetaType::Int)));
    // Fields are picked by name, description before code, so the column order of the procedure
    // does not matter and the code still lands in column 1. The query below gives its description
    // the alias dsTipoNConf to match.
    d.campos = {QStringLiteral("dsTipoNConf"), QStringLiteral("cdTpNConf")};
    d.sqlDisponiveis = QStringLiteral(
        "SELECT T.dstiponconf AS dsTipoNConf, T.cdTpNConf FROM TIPONCONF T (NOLOCK) WHERE "
        "T.CDCLASSENCONF < 100 ORDER BY T.dstiponconf");
    const QString vinculados = QStringLiteral(
        "EXEC dbo.TabSPAlertaViolacaoCliVinculados @cdCli = :CDCLI, @cdGerRiscoCli = "
        ":cdGerRiscoCli, @flViagIniciada = %1");
    // The state goes into the text as a number: the first call ends in "@flViagIniciada = 1", the
    // second in "@flViagIniciada = 0".
    d.sqlVinculados = {vinculados.arg(1), vinculados.arg(0)};
    // Builds the insertion for one state. All the codes go to the procedure in a single call
    // through :CODIGOS, instead of one call for each row.
    const auto inclui = [](int estado) {
        MovimentoVinculos m =
            escrita({QStringLiteral("EXEC TabSPAlertaViolacaoCliInsere :CDCLI, "
                                    ":cdGerRiscoCli, :CODIGOS, :CDOP, :flViagIniciada")},
                    ModoEscrita::UmaChamada);
        // Set on the move and not in d.valores, because the two targets need different values, 1
        // and 0, while cdGerRiscoCli is common to both.
        m.valores.set(QStringLiteral("flViagIniciada"), estado);
        m.exigeLinhas = false;
        return m;
    };
    // The removal names no state: the procedure unlinks the type at the customer's level.
    MovimentoVinculos remove =
        escrita({QStringLiteral(
                    "EXEC TabSPAlertaViolacaoCliExclui :CDCLI, :cdGerRiscoCli, :CODIGOS, :CDOP")},
                ModoEscrita::UmaChamada);
    remove.exigeLinhas = false;
    // Both targets share the same removal, and the procedure is not told which list it came from.
    // The default re-read is therefore needed: a type taken out of one list may have left the
    // other too.
    d.movimentos = {{inclui(1), inclui(1), remove, remove}, {inclui(0), inclui(0), remove, remove}};
    QPointer<TfrmCadCliente> w(&j);
    // This list brings its own error display, which shows the database message in the window; the
    // guarded pointer drops it if the window is gone.
    d.mostraErro = [w](const std::exception& e) {
        if (w)
            w->MsgAviso(QStringLiteral("Erro: ") + MensagemDoErro(e), QStringLiteral("ERRO"));
    };
    // Neither podeMover nor habilita is set. The rights act on the group box instead:
    // direitosAplicados disables it, and Qt then disables the picker and buttons inside.
    return d;
}

// True when the customer query is open and holds a row; being open is tested first, so isEmpty is
// asked only of an active query.
bool temParametros(const TfrmCadCliente& j) {
    return j.QueryCli->isActive() && !j.QueryCli->isEmpty();
}

// The table is built on the first call and then stays unchanged. montaLista keeps references to
// its rows in callbacks, and itens_ is matched to it by index, so rows must not be added or moved
// at run time. Lists with a tab of their own get their tabs in the order of the rows.
const std::vector<VinculoCliente>& listas() {
    static const std::vector<VinculoCliente> l{
        {"pkGruposClientes", Lugar::Pagina, "Grupos de Clientes", "Grupos de Clientes", nullptr,
         false, gruposCliente, nullptr},
        {"pkGruposUsuarios", Lugar::AbaPropria, "Grupos de Usuários", "Grupos de Usuários",
         "Não é necessário clicar em \"Salvar\" quando somente os grupos de usuários forem "
         "alterados: cada alteração é gravada imediatamente.",
         false, gruposUsuario, nullptr},
        {"pkCMDNaoPermitidos", Lugar::AbaPropria, "Comandos não Autorizados pelo Cliente",
         "Comandos não Autorizados pelo Cliente",
         "Os comandos relacionados à direita são os que o cliente NÃO deseja que sejam enviados; "
         "eles não aparecerão na lista de comandos oferecidos para os veículos do cliente.",
         false, comandosNaoPermitidos, nullptr},
        {"pkCMDLogistica", Lugar::AbaPropria, "Comandos não autorizados para viagens LOGÍSTICAS",
         "Comandos não autorizados para viagens LOGÍSTICAS",
         "Relacionar os comandos que não serão listados na tela de envio de comandos.", false,
         comandosLogistica, nullptr},
        {"pkTiposApoioImpressao", Lugar::Pagina, "Parâmetros Adicionais/Impressão da AE",
         "Tipos de ponto de apoio impressos na AE", nullptr, true, tiposApoioImpressos,
         [](const TfrmCadCliente& j) {
             // This limits only the reading when the page shows; clienteCarregado reads the list
             // for every customer loaded, since the row follows the customer.
             return j.Direitos[D::ControlesParametro] && j.Direitos.edicao();
         }},
        {"pkAlertasSemAE", Lugar::Pagina, "Alertas/Macros/Mensagens", "Alertas não gerados sem AE",
         nullptr, true, alertasSemAe,
         [](const TfrmCadCliente& j) {
             // edicao() is not asked here although moving needs it, so a user with the right can
             // see the linked alert types without being able to change them.
             return j.Direitos[D::LeituraAutomatica] && temParametros(j);
         },
         true},
        {"pkAlertasPorEstadoAE", Lugar::Pagina, kAbaAlertas, "Alertas por estado da AE", nullptr,
         true, alertasPorEstadoAe, [](const TfrmCadCliente& j) { return temParametros(j); }, false,
         true},
    };
    return l;
}

// The history of the alert types not generated without an AE, newest first.
const QString kHistoricoSemAe = QStringLiteral(
    "SELECT LEFT(dbo.FormataDataHora(H.dtIncl, 'T'), 19) AS dtEvento, CASE H.dsTipoOperacao WHEN "
    "'I' THEN 'INCLUSÃO - NÃO GERAR ALERTAS SEM AE' ELSE 'EXCLUSÃO - NÃO GERAR ALERTAS SEM AE' "
    "END AS dsOperacao, P.dsNome, T.dstiponconf, O.DSNOMEACESSO FROM NConfNgerarSemAeHist H "
    "(NOLOCK) LEFT OUTER JOIN CADASTROPFJ P (NOLOCK) ON P.CdPFJ = H.cdCli LEFT OUTER JOIN "
    "TipoNConf T (NOLOCK) ON T.cdTpNConf = H.cdTpNconf LEFT OUTER JOIN OP O (NOLOCK) ON O.CDOP = "
    "H.cdOp WHERE H.cdCli = :CDCLI ORDER BY H.dtIncl DESC, H.cdNConfNgerarSemAeHist DESC");

// Builds the pickers from the table once, in monta, and afterwards keeps them in step with the
// window: a customer loaded, a new one, lists closed or rights applied. The lists write their own
// moves, so nothing here takes part in saving the customer.
class AbaVinculosCliente : public AbaCliente {
public:
    void monta(TfrmCadCliente& j) override {
        // Set before the lists are built, because their show callbacks do nothing while it is
        // null.
        janela_ = &j;
        for (const VinculoCliente& l : listas())
            montaLista(j, l);
    }

    void clienteCarregado(TfrmCadCliente& j, int) override {
        // itens_[i] belongs to listas()[i] because monta appends the items in table order. For a
        // hidden tab that does not follow the customer, such as the command lists, the rows are
        // cleared now and read by the show callback when the tab is opened.
        for (size_t i = 0; i < itens_.size(); ++i) {
            const VinculoCliente& l = listas()[i];
            // A list read only on its page is emptied, so no other customer's rows stay on it.
            if (l.segueCliente || itens_[i].grupo->isVisible())
                itens_[i].lista->carrega();
            else
                itens_[i].lista->limpa();
            // Comes after the rows were read or cleared, so the buttons are judged on the present
            // contents.
            itens_[i].lista->habilitaBotoes();
        }
        // A hidden history is left as it is: showing its page reads it again for the current
        // customer before the old rows could matter.
        if (historico_ && historico_->isVisible())
            carregaHistorico(j);
    }

    // A customer not yet stored has no links to show, so this is the same as closing the lists:
    // emptied, with the buttons updated.
    void novoCliente(TfrmCadCliente& j) override { fechaListas(j); }

    void fechaListas(TfrmCadCliente&) override {
        for (Item& i : itens_) {
            i.lista->limpa();
            i.lista->habilitaBotoes();
        }
    }

    // Every list evaluates its button condition again under the new rights; the list without such
    // a condition has its whole group box switched as well.
    void direitosAplicados(TfrmCadCliente& j) override {
        for (size_t i = 0; i < itens_.size(); ++i) {
            itens_[i].lista->habilitaBotoes();
            if (listas()[i].grupoPeloDireito)
                itens_[i].grupo->setEnabled(j.Direitos[D::AlertasPorAE]);
        }
    }

private:
    // Plain pointers: the widgets are handed a Qt parent when created, and this class does not
    // delete them.
    struct Item {
        QGroupBox* grupo;
        forms::ListaVinculos* lista;
    };

    // Gives the widget that will hold the list: an existing page found by its path, such as
    // "Parâmetros Adicionais/Impressão da AE", or a new tab added to the window.
    QWidget* pagina(TfrmCadCliente& j, const VinculoCliente& l) {
        const QString caminho = QString::fromUtf8(l.aba);
        if (l.lugar == Lugar::Pagina)
            return j.container(caminho);
        auto* p = new QWidget(j.PCCliente);
        // mid(2) drops the "pk" of the picker's name: pkCMDLogistica gives the tab tsCMDLogistica,
        // and montaLista names the group gbCMDLogistica in the same way.
        p->setObjectName(QStringLiteral("ts") + QLatin1String(l.nome).mid(2));
        // The layout attaches itself to the page. montaLista adds to pag->layout() without testing
        // for null, so a new page must have one.
        new QVBoxLayout(p);
        j.PCCliente->addTab(p, caminho);
        return p;
    }

    void montaLista(TfrmCadCliente& j, const VinculoCliente& l) {
        QWidget* pag = pagina(j, l);
        auto* grupo = new QGroupBox(QString::fromUtf8(l.titulo), pag);
        grupo->setObjectName(QStringLiteral("gb") + QLatin1String(l.nome).mid(2));
        auto* box = new QVBoxLayout(grupo);
        if (l.nota) {
            auto* nota = new QLabel(QString::fromUtf8(l.nota), grupo);
            nota->setWordWrap(true);
            nota->setStyleSheet(QStringLiteral("color: red;"));
            box->addWidget(nota);
        }
        QPointer<TfrmCadCliente> w(&j);
        // The customer code is asked through the callback each time, so one list object serves
        // whichever customer is shown. A destroyed window yields 0, the value that stands for no
        // customer.
        auto* lista = new forms::ListaVinculos(
            l.descricao(j), [w] { return w ? w->codigoAtual() : 0; }, grupo);
        lista->picker()->setObjectName(QLatin1String(l.nome));
        lista->picker()->setMinimumHeight(260);
        box->addWidget(lista->picker(), 1);
        // With a history, the group becomes a page of an inner tab widget, and that widget is what
        // goes into the window's page.
        QWidget* conteudo = grupo;
        if (l.historico)
            conteudo = comHistorico(j, pag, grupo);
        // In a grid the content takes a new row under the existing ones and spans two columns:
        // with rows 0 to 3 in use, rowCount() is 4 and the group goes into row 4. Other layouts
        // just append it.
        if (auto* grade = qobject_cast<QGridLayout*>(pag->layout()))
            grade->addWidget(conteudo, grade->rowCount(), 0, 1, 2);
        else
            pag->layout()->addWidget(conteudo);
        // Runs when the group is shown. Capturing l by reference holds because the table is
        // static. If the row's condition fails, the rows stay as they are and only the buttons are
        // updated; without a condition the lists are read each time.
        forms::aoMostrar(grupo, [this, lista, &l] {
            if (!janela_)
                return;
            if (!l.carregaAoMostrar || l.carregaAoMostrar(*janela_))
                lista->carrega();
            lista->habilitaBotoes();
        });
        itens_.push_back({grupo, lista});
    }

    // The lists and the sub-page "Histórico de Alterações", which reads the history when shown.
    QWidget* comHistorico(TfrmCadCliente& j, QWidget* pag, QGroupBox* grupo) {
        auto* paginas = new QTabWidget(pag);
        paginas->setObjectName(QStringLiteral("pcAlertasSemAE"));
        paginas->addTab(grupo, QStringLiteral("Alertas"));
        // The 5 has to agree with the titles below, the columns of kHistoricoSemAe and the loop in
        // carregaHistorico; a new column means changing all four.
        historico_ = new controls::StringGrid(5, paginas);
        historico_->setObjectName(QStringLiteral("sgHistoricoSemAE"));
        const QStringList titulos{QStringLiteral("Data/Hora do evento"), QStringLiteral("Operação"),
                                  QStringLiteral("Cliente"),
                                  QStringLiteral("Tipo de Alerta/Não Conformidade"),
                                  QStringLiteral("Operador")};
        for (int c = 0; c < titulos.size(); ++c)
            historico_->setCell(c, 0, titulos[c]);
        paginas->addTab(historico_, QStringLiteral("Histórico de Alterações"));
        // Read on each showing, so alert types moved a moment ago on the other page are included.
        forms::aoMostrar(historico_, [this, &j] { carregaHistorico(j); });
        return paginas;
    }

    // The grid is filled even when nothing was read: with no customer, or when SelectSQL returns
    // false, linhas stays empty and the rows of the previous customer disappear.
    void carregaHistorico(TfrmCadCliente& j) {
        const int cdCli = j.codigoAtual();
        QList<QStringList> linhas;
        if (cdCli > 0) {
            data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
            if (SelectSQL(q, kHistoricoSemAe, db::Params{{QStringLiteral("CDCLI"), cdCli}}))
                for (q.first(); !q.eof(); q.next()) {
                    QStringList l;
                    for (int c = 0; c < 5; ++c)
                        l << q.field(c)->asString().trimmed();
                    linhas << l;
                }
        }
        forms::preencheLista(*historico_, linhas);
    }

    TfrmCadCliente* janela_ = nullptr;
    std::vector<Item> itens_;
    // Stays null unless a row of the table asks for a history, hence the test in clienteCarregado.
    // There is a single pointer and one query, so only one row may ask for it.
    controls::StringGrid* historico_ = nullptr;
};

}  // namespace

void registraVinculosCliente() {
    // Registers a factory, not an object, so each call of it makes a separate instance with its
    // own window pointer and items.
    registraAba({kOrdem, [] { return std::make_unique<AbaVinculosCliente>(); }});
}

}  // namespace kdv::customers
