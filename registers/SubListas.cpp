/*
 * Describes the child lists of the vehicle and person registers as data: each Descricao function
 * returns the SQL, the grid columns and the choice lists that a forms::SubCadastro works from. In
 * the statements, :PAI is the parent's key and the :OLD_ parameters hold a row's key from before
 * the edit. A column names its choice list by text, which must equal the name of an entry in
 * escolhas. For the customer links, AplicaRegrasVinculo attaches one check for the pick and one
 * for validation, and AdicionaSubCadastro ties a list to the group that prepares, opens and
 * validates it.
 */
#include "registers/SubListas.h"

#include <QSet>

#include "core/forms/RegisterCommon.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBGrid.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "registers/ContratoCliente.h"

namespace kdv::registers {

using forms::ColunaSubCadastro;
using forms::DescricaoSubCadastro;
using forms::ListaEscolha;

namespace {

// A column picked from a choice list; the row shows the choice's text it read or copied.
ColunaSubCadastro escolhida(const QString& campo, const QString& titulo, const QString& lista,
                            const QString& texto) {
    ColunaSubCadastro c;
    c.campo = campo;
    c.titulo = titulo;
    c.escolha = lista;
    c.mostra = texto;
    // Source and target carry the same name, so the choice list and the grid's own select must
    // both return that column.
    c.copia = {{texto, texto}};
    return c;
}

// A typed column; a text column takes at most its width (0: the field has none).
ColunaSubCadastro simples(const QString& campo, const QString& titulo, int largura = 0) {
    ColunaSubCadastro c;
    c.campo = campo;
    c.titulo = titulo;
    c.digitacao.maxLength = largura;
    return c;
}

// The kinds of link, as the fixed list of a grid column.
ListaEscolha tiposVinculo(const char* f) {
    // Only the text for F differs between the registers, Frota or Funcionário. It is pasted
    // between quotes in the SQL, so it must hold no apostrophe, and fromUtf8 keeps its accents.
    return {QStringLiteral("Vinculo"),
            QStringLiteral("SELECT 'F' AS flVinculo, '%1' AS dsVinculo UNION ALL SELECT 'A', "
                           "'Agregado' UNION ALL SELECT 'T', 'Terceiro'")
                .arg(QString::fromUtf8(f)),
            QStringLiteral("flVinculo"), QStringLiteral("dsVinculo")};
}

// The customers with their contract in force ("Ativo"/"Inativo"); the drop-down shows both.
ListaEscolha clientes(const QString& condicao) {
    // A customer without a contract in force comes through the LEFT JOIN with NULL, which falls to
    // the ELSE and reads Inativo.
    const QString contrato =
        QStringLiteral("CASE WHEN CT.FLSITCONTRATO = 1 THEN 'Ativo' ELSE 'Inativo' END");
    // arg() applies to the first literal alone and fills both of its marks before the other pieces
    // are joined on. condicao lands between the ON and the ORDER BY, so it must be empty or a
    // whole WHERE clause with a leading space. The drop-down shows dsLista, while dsNome is there
    // to be copied into the row.
    return {listas::kCliente,
            QStringLiteral("SELECT P.CdPFJ AS cdCli, P.dsNome, CT.FLSITCONTRATO, %1 AS Contrato, "
                           "CONCAT(P.dsNome, ' - ', %1) AS dsLista FROM CADASTROPFJ P (NOLOCK) "
                           "JOIN CLIENTE CL (NOLOCK) ON CL.cdCli = P.CdPFJ LEFT JOIN ")
                    .arg(contrato) +
                ContratoVigenteCliente(QStringLiteral("CT")) +
                QStringLiteral(" ON CT.cdCli = P.CdPFJ") + condicao +
                QStringLiteral(" ORDER BY P.dsNome"),
            QStringLiteral("cdCli"), QStringLiteral("dsLista")};
}

// The customer column: picked on new rows only (a saved link keeps its customer), with the
// contract flag the painting and the refusal read.
ColunaSubCadastro colunaCliente(const QString& campo) {
    ColunaSubCadastro c =
        escolhida(campo, QStringLiteral("Cliente"), listas::kCliente, QStringLiteral("dsNome"));
    c.copia.append({QStringLiteral("FLSITCONTRATO"), QStringLiteral("FLSITCONTRATO")});
    // Both link UPDATE statements leave the customer out of SET, so a change to it on a saved row
    // would not be stored.
    c.soEmNovas = true;
    return c;
}

void atencao(const QString& titulo, const QString& texto) {
    ui::showMessage(ui::MsgIcon::Warning, titulo, texto);
}

}  // namespace

// A row is identified by vehicle and accessory type. The select is looser than the drop-down: it
// does not ask that the body type still be allowed for the vehicle type, so a saved row can stay
// visible although its accessory is no longer offered.
DescricaoSubCadastro DescricaoAcessorios() {
    DescricaoSubCadastro d;
    d.nome = listas::kAcessorios;
    // The vehicle's accessories of types active for its type or its body type, while the
    // vehicle type is active.
    d.select = QStringLiteral(
        "SELECT A.cdVeic, A.cdTpAcess, A.vlAcessVeic, A.dtIncl, A.CdOp, A.dtAlter, T.dsTpAcess "
        "FROM AcessVeic A (NOLOCK) "
        "JOIN TipoAcessorio T (NOLOCK) ON T.cdTpAcess = A.cdTpAcess "
        "JOIN VEICULO V (NOLOCK) ON V.cdVeic = A.cdVeic "
        "JOIN TipoVeic TV (NOLOCK) ON TV.cdTpVeic = V.cdTpVeic AND TV.flAtivo = 1 "
        "WHERE A.cdVeic = :PAI AND (EXISTS (SELECT 1 FROM VeicAcessorios VA (NOLOCK) "
        "WHERE VA.cdTpVeic = V.cdTpVeic AND VA.cdTpAcess = A.cdTpAcess AND VA.flAtivo = 1) "
        "OR EXISTS (SELECT 1 FROM TipoCarroceriaAcessorio TA (NOLOCK) WHERE TA.cdTipoCar = "
        "V.cdTipoCar AND TA.cdTpAcess = A.cdTpAcess AND TA.flAtivo = 1)) ORDER BY T.dsTpAcess");
    d.insert = QStringLiteral(
        "INSERT INTO AcessVeic (cdVeic, cdTpAcess, vlAcessVeic, dtIncl, CdOp, dtAlter) "
        "VALUES (:cdVeic, :cdTpAcess, :vlAcessVeic, :dtIncl, :CdOp, :dtAlter)");
    // The accessory type is part of the key and can be changed in the grid, so SET writes the new
    // one while the WHERE finds the row by the old.
    d.update = QStringLiteral(
        "UPDATE AcessVeic SET cdTpAcess = :cdTpAcess, vlAcessVeic = :vlAcessVeic, "
        "dtIncl = :dtIncl, CdOp = :CdOp, dtAlter = :dtAlter "
        "WHERE cdVeic = :OLD_cdVeic AND cdTpAcess = :OLD_cdTpAcess");
    d.exclusao = QStringLiteral(
        "DELETE FROM AcessVeic WHERE cdVeic = :OLD_cdVeic AND cdTpAcess = :OLD_cdTpAcess");
    d.chavePai = QStringLiteral("cdVeic");
    d.carimbos = {"dtIncl", "dtAlter", "CdOp"};
    ColunaSubCadastro tipo = escolhida(QStringLiteral("cdTpAcess"), QStringLiteral("Acessórios"),
                                       listas::kTipoAcessorio, QStringLiteral("dsTpAcess"));
    tipo.postaAoEscolher = true;
    // Copies tipo, so the column has to be finished before this line. In the choice list, UNION
    // drops repeats: an accessory allowed by both the vehicle type and the body type is offered
    // once.
    d.colunas = {tipo};
    // The types active for the vehicle type, and those active for the body type within it.
    d.escolhas = {
        {listas::kTipoAcessorio,
         QStringLiteral("SELECT T.cdTpAcess, T.dsTpAcess FROM TipoAcessorio T (NOLOCK) "
                        "WHERE T.cdTpAcess IN (SELECT VA.cdTpAcess FROM VeicAcessorios VA "
                        "(NOLOCK) JOIN TipoVeic TV (NOLOCK) ON TV.cdTpVeic = VA.cdTpVeic AND "
                        "TV.flAtivo = 1 WHERE VA.cdTpVeic = :tipo AND VA.flAtivo = 1 "
                        "UNION SELECT TA.cdTpAcess FROM TipoCarroceriaAcessorio TA (NOLOCK) "
                        "JOIN VeicCarroceria VC (NOLOCK) ON VC.cdTipoCar = TA.cdTipoCar AND "
                        "VC.flAtivo = 1 JOIN TipoVeic TC (NOLOCK) ON TC.cdTpVeic = VC.cdTpVeic "
                        "AND TC.flAtivo = 1 WHERE VC.cdTpVeic = :tipo AND TA.cdTipoCar = "
                        ":carroceria AND TA.flAtivo = 1) ORDER BY T.dsTpAcess"),
         QStringLiteral("cdTpAcess"), QStringLiteral("dsTpAcess")}};
    return d;
}

// Serves two lists kept in one table and told apart by tpAcesSeg. The same word, ATUADOR or
// SENSOR, goes into the select, the fixed value of new rows and the choice list; if they
// disagreed, a saved row would vanish from its own list or be offered the wrong choices.
DescricaoSubCadastro DescricaoSensores(bool atuadores) {
    const QString tipo = atuadores ? QStringLiteral("ATUADOR") : QStringLiteral("SENSOR");
    DescricaoSubCadastro d;
    d.nome = atuadores ? listas::kAtuadores : listas::kSensores;
    d.select = QStringLiteral(
                   "SELECT S.cdVeic, S.tpAcesSeg, S.cdAcesSeg, S.nrPorta, S.vlLiga, S.vlDesliga, "
                   "S.CdOp, S.dtIncl, S.dtAlter, C.dsDesc FROM VeicSensor S (NOLOCK) "
                   "LEFT JOIN COMBOFIXA C (NOLOCK) ON C.dsChave = S.tpAcesSeg AND "
                   "C.cdCodigo = S.cdAcesSeg WHERE S.cdVeic = :PAI AND S.TPACESSEG = '%1' "
                   "ORDER BY S.nrPorta")
                   .arg(tipo);
    d.insert = QStringLiteral(
        "INSERT INTO VeicSensor (cdVeic, tpAcesSeg, cdAcesSeg, nrPorta, vlLiga, vlDesliga, CdOp, "
        "dtIncl, dtAlter) VALUES (:cdVeic, :tpAcesSeg, :cdAcesSeg, :nrPorta, :vlLiga, "
        ":vlDesliga, :CdOp, :dtIncl, :dtAlter)");
    // tpAcesSeg is matched but not set, so an edit cannot move a row to the other list; cdAcesSeg
    // is both, as the user can pick another.
    d.update = QStringLiteral(
        "UPDATE VeicSensor SET cdAcesSeg = :cdAcesSeg, CdOp = :CdOp, nrPorta = :nrPorta, "
        "vlLiga = :vlLiga, vlDesliga = :vlDesliga, dtIncl = :dtIncl, dtAlter = :dtAlter "
        "WHERE cdVeic = :OLD_cdVeic AND tpAcesSeg = :OLD_tpAcesSeg AND "
        "cdAcesSeg = :OLD_cdAcesSeg");
    d.exclusao = QStringLiteral(
        "DELETE FROM VeicSensor WHERE cdVeic = :OLD_cdVeic AND tpAcesSeg = :OLD_tpAcesSeg AND "
        "cdAcesSeg = :OLD_cdAcesSeg");
    d.chavePai = QStringLiteral("cdVeic");
    // No column shows tpAcesSeg, yet the INSERT binds it and the select filters by it, so new rows
    // get it from here.
    d.fixos = {{QStringLiteral("tpAcesSeg"), tipo}};
    d.colunas = {escolhida(QStringLiteral("cdAcesSeg"),
                           atuadores ? QStringLiteral("Atuador") : QStringLiteral("Sensor"),
                           QStringLiteral("AcesSeg"), QStringLiteral("dsDesc")),
                 simples(QStringLiteral("nrPorta"), QStringLiteral("Porta")),
                 simples(QStringLiteral("vlLiga"), QStringLiteral("Ligado")),
                 simples(QStringLiteral("vlDesliga"), QStringLiteral("Desligado"))};
    d.escolhas = {{QStringLiteral("AcesSeg"),
                   QStringLiteral("SELECT cdCodigo, dsDesc FROM COMBOFIXA (NOLOCK) "
                                  "WHERE dsChave = '%1' ORDER BY dsdesc")
                       .arg(tipo),
                   QStringLiteral("cdCodigo"), QStringLiteral("dsDesc")}};
    return d;
}

DescricaoSubCadastro DescricaoVinculosVeiculo() {
    DescricaoSubCadastro d;
    d.nome = listas::kVinculosVeiculo;
    // The INNER JOIN lists a link only when the contract source has a row for its customer, while
    // a customer missing from CADASTROPFJ still shows, with a NULL name. The text around
    // ContratoVigenteCliente supplies the JOIN, the ON and their spaces.
    d.select =
        QStringLiteral(
            "SELECT L.cdVeicCli, L.cdVeic, L.cdCli, L.flVinculo, L.CdOpIncl, L.dtIncl, "
            "L.dtAlter, L.vlMetaDiariaKM, CT.FLSITCONTRATO, CASE WHEN CT.FLSITCONTRATO = 1 "
            "THEN 'ATIVO' ELSE 'INATIVO' END AS CONTRATO, CASE WHEN CT.FLCADASTRO = 1 THEN "
            "'SIM' ELSE 'NÃO' END AS CADASTRO, P.dsNome FROM VeicCli L (NOLOCK) INNER JOIN ") +
        ContratoVigenteCliente(QStringLiteral("CT")) +
        QStringLiteral(
            " ON CT.cdCli = L.cdCli LEFT JOIN CADASTROPFJ P (NOLOCK) ON "
            "P.CdPFJ = L.cdCli WHERE L.cdVeic = :PAI ORDER BY L.cdVeicCli");
    // The database's clock stamps dtIncl, and dtAlter starts as NULL. cdVeicCli, which the select
    // reads and sorts by, is not among the columns written.
    d.insert = QStringLiteral(
        "INSERT INTO VeicCli (cdVeic, cdCli, dtIncl, CdOpIncl, dtVctoCapacitacao, "
        "nrMetaFinanceiraKm, nrMetaFinanceiraRs, flVinculo, dtAlter, vlMetaDiariaKM) VALUES "
        "(:cdVeic, :cdCli, GETDATE(), :CdOpIncl, NULL, NULL, NULL, :flVinculo, NULL, "
        ":vlMetaDiariaKM)");
    // Finds the row by vehicle and customer and not by cdVeicCli, so a customer linked twice would
    // have both rows changed; ValidaVinculos refuses such a repeat.
    d.update = QStringLiteral(
        "UPDATE VeicCli SET flVinculo = :flVinculo, dtAlter = :dtAlter, "
        "vlMetaDiariaKM = :vlMetaDiariaKM WHERE cdVeic = :OLD_cdVeic AND cdCli = :OLD_cdCli");
    d.exclusao =
        QStringLiteral("DELETE FROM VeicCli WHERE cdVeic = :OLD_cdVeic AND cdCli = :OLD_cdCli");
    d.chavePai = QStringLiteral("cdVeic");
    d.carimbos = {"dtIncl", "dtAlter", "CdOpIncl"};
    // The customer must stay the first column: AplicaRegrasVinculo and ValidaVinculos take its
    // field name from colunas.first().
    d.colunas = {colunaCliente(QStringLiteral("cdCli")),
                 escolhida(QStringLiteral("flVinculo"), QStringLiteral("Vínculo"),
                           QStringLiteral("Vinculo"), QString())};
    // The empty text made escolhida build a copy pair of two empty names, so it is removed; index
    // 1 is the link column just above.
    d.colunas[1].copia.clear();
    // Customers with flsituacao 1 are offered whether or not they have a contract; the check set
    // by AplicaRegrasVinculo refuses those without an active one.
    d.escolhas = {clientes(QStringLiteral(" WHERE CL.flsituacao = 1")), tiposVinculo("Frota")};
    return d;
}

DescricaoSubCadastro DescricaoReferencias() {
    DescricaoSubCadastro d;
    d.nome = listas::kReferencias;
    d.select = QStringLiteral(
        "SELECT R.CdPFJ, R.cdRefPes, R.dsNome, R.cdTipoRelac, R.dsRua, R.nrRua, R.dsComplRua, "
        "R.dsBairro, R.nrCEP, R.CdCid, R.nrDDD1, R.nrFone1, R.nrDDD2, R.nrFone2, R.dsObs, "
        "R.dtVerificacao, R.flClassifRef, R.CdOp, R.dtIncl, R.dtAlter, T.dsTipoRelac "
        "FROM RefPes R (NOLOCK) LEFT JOIN TipoRelacionamento T (NOLOCK) ON "
        "T.cdTipoRelac = R.cdTipoRelac WHERE R.CdPFJ = :PAI ORDER BY R.cdRefPes");
    d.insert = QStringLiteral(
        "INSERT INTO RefPes (CdPFJ, cdRefPes, dsNome, cdTipoRelac, dsRua, nrRua, dsComplRua, "
        "dsBairro, nrCEP, CdCid, nrDDD1, nrFone1, nrDDD2, nrFone2, dsObs, dtVerificacao, "
        "flClassifRef, CdOp, dtIncl, dtAlter) VALUES (:CdPFJ, :cdRefPes, :dsNome, :cdTipoRelac, "
        ":dsRua, :nrRua, :dsComplRua, :dsBairro, :nrCEP, :CdCid, :nrDDD1, :nrFone1, :nrDDD2, "
        ":nrFone2, :dsObs, :dtVerificacao, :flClassifRef, :CdOp, :dtIncl, :dtAlter)");
    // The grid has columns for the name and the relationship only, but this writes address, phones
    // and remarks too, so the row must hold all of them when it is saved or they are overwritten.
    d.update = QStringLiteral(
        "UPDATE RefPes SET dsNome = :dsNome, cdTipoRelac = :cdTipoRelac, dsRua = :dsRua, "
        "nrRua = :nrRua, dsComplRua = :dsComplRua, dsBairro = :dsBairro, nrCEP = :nrCEP, "
        "CdCid = :CdCid, nrDDD1 = :nrDDD1, nrFone1 = :nrFone1, nrDDD2 = :nrDDD2, "
        "nrFone2 = :nrFone2, dsObs = :dsObs, dtVerificacao = :dtVerificacao, "
        "flClassifRef = :flClassifRef, CdOp = :CdOp, dtIncl = :dtIncl, dtAlter = :dtAlter "
        "WHERE CdPFJ = :OLD_CdPFJ AND cdRefPes = :OLD_cdRefPes");
    d.exclusao =
        QStringLiteral("DELETE FROM RefPes WHERE CdPFJ = :OLD_CdPFJ AND cdRefPes = :OLD_cdRefPes");
    d.chavePai = QStringLiteral("CdPFJ");
    // cdRefPes tells one person's references apart within the key; no column shows it, so it is
    // numbered and not typed.
    d.numeracao = QStringLiteral("cdRefPes");
    d.carimbos = {"dtIncl", "dtAlter", "CdOp"};
    d.colunas = {simples(QStringLiteral("dsNome"), QStringLiteral("Nome"), 50),
                 escolhida(QStringLiteral("cdTipoRelac"), QStringLiteral("Relacionamento"),
                           QStringLiteral("TipoRelac"), QStringLiteral("dsTipoRelac"))};
    d.escolhas = {{QStringLiteral("TipoRelac"),
                   QStringLiteral("SELECT cdTipoRelac, dsTipoRelac FROM TipoRelacionamento "
                                  "(NOLOCK) ORDER BY dsTipoRelac"),
                   QStringLiteral("cdTipoRelac"), QStringLiteral("dsTipoRelac")},
                  // The reference's city, from the cities in use, with its area code.
                  {listas::kCidade,
                   QStringLiteral("SELECT C.cdCid, CONCAT(C.DSNOMECID, '/', E.dsSiglaUF) AS "
                                  "DSCIDADE, C.NRDDD FROM CIDADE C (NOLOCK) LEFT JOIN estado E "
                                  "(NOLOCK) ON E.cdUF = C.CDUF WHERE ISNULL(C.FLDESATIVARCIDADE, "
                                  "0) <> 1 ORDER BY C.DSNOMECID, E.dsSiglaUF"),
                   QStringLiteral("cdCid"), QStringLiteral("DSCIDADE")}};
    return d;
}

// The key is the person plus cdContaBanco, a number given to the row, so bank, branch and account
// can all be corrected without losing track of the row. An account whose bank is not in banco
// still shows, with a NULL name.
DescricaoSubCadastro DescricaoContas() {
    DescricaoSubCadastro d;
    d.nome = listas::kContas;
    d.select = QStringLiteral(
        "SELECT C.CdPFJ, C.cdContaBanco, C.nrBanco, C.nrAgencia, C.nrCC, C.dsObs, C.CdOp, "
        "C.dtIncl, C.dtAlter, B.dsBanco FROM ContaBanco C (NOLOCK) LEFT JOIN banco B (NOLOCK) "
        "ON B.nrBanco = C.nrBanco WHERE C.CdPFJ = :PAI ORDER BY C.cdContaBanco");
    d.insert = QStringLiteral(
        "INSERT INTO ContaBanco (CdPFJ, cdContaBanco, nrBanco, nrAgencia, nrCC, dsObs, CdOp, "
        "dtIncl, dtAlter) VALUES (:CdPFJ, :cdContaBanco, :nrBanco, :nrAgencia, :nrCC, :dsObs, "
        ":CdOp, :dtIncl, :dtAlter)");
    d.update = QStringLiteral(
        "UPDATE ContaBanco SET nrBanco = :nrBanco, nrAgencia = :nrAgencia, nrCC = :nrCC, "
        "dsObs = :dsObs, CdOp = :CdOp, dtIncl = :dtIncl, dtAlter = :dtAlter "
        "WHERE CdPFJ = :OLD_CdPFJ AND cdContaBanco = :OLD_cdContaBanco");
    d.exclusao = QStringLiteral(
        "DELETE FROM ContaBanco WHERE CdPFJ = :OLD_CdPFJ AND cdContaBanco = :OLD_cdContaBanco");
    d.chavePai = QStringLiteral("CdPFJ");
    d.numeracao = QStringLiteral("cdContaBanco");
    d.colunas = {escolhida(QStringLiteral("nrBanco"), QStringLiteral("Banco"),
                           QStringLiteral("Banco"), QStringLiteral("dsBanco")),
                 simples(QStringLiteral("nrAgencia"), QStringLiteral("Agencia"), 5),
                 simples(QStringLiteral("nrCC"), QStringLiteral("Conta Corrente"), 10)};
    d.escolhas = {{QStringLiteral("Banco"),
                   QStringLiteral("SELECT nrBanco, dsBanco FROM banco (NOLOCK) ORDER BY dsBanco"),
                   QStringLiteral("nrBanco"), QStringLiteral("dsBanco")}};
    return d;
}

// Differs from the vehicle's links in that rows are sorted by customer name and the INSERT binds
// both dates, where the vehicle's takes dtIncl from the database. Here too a link is hidden when
// the contract source has no row for its customer.
DescricaoSubCadastro DescricaoVinculosPessoa() {
    DescricaoSubCadastro d;
    d.nome = listas::kVinculosPessoa;
    d.select =
        QStringLiteral(
            "SELECT L.cdpfj, L.CdCli, L.flVinculo, L.CdOp, L.dtIncl, L.dtAlter, "
            "L.nrMatriculaCliente, L.dtContratacaoCliente, CT.FLSITCONTRATO, CASE WHEN "
            "CT.FLSITCONTRATO = 1 THEN 'Ativo' ELSE 'Inativo' END AS Contrato, CT.FLCADASTRO, "
            "CASE WHEN CT.FLCADASTRO = 1 THEN 'Sim' ELSE 'Não' END AS Cadastro, P.dsNome "
            "FROM PFCli L (NOLOCK) INNER JOIN ") +
        ContratoVigenteCliente(QStringLiteral("CT")) +
        QStringLiteral(
            " ON CT.cdCli = L.CdCli LEFT JOIN CADASTROPFJ P (NOLOCK) ON "
            "P.CdPFJ = L.CdCli WHERE L.cdpfj = :PAI ORDER BY P.dsNome");
    d.insert = QStringLiteral(
        "INSERT INTO PFCli (cdpfj, CdCli, flVinculo, CdOp, dtIncl, dtAlter, nrMatriculaCliente, "
        "dtContratacaoCliente) VALUES (:cdpfj, :CdCli, :flVinculo, :CdOp, :dtIncl, :dtAlter, "
        ":nrMatriculaCliente, :dtContratacaoCliente)");
    d.update = QStringLiteral(
        "UPDATE PFCli SET flVinculo = :flVinculo, CdOp = :CdOp, dtIncl = :dtIncl, "
        "dtAlter = :dtAlter, nrMatriculaCliente = :nrMatriculaCliente, "
        "dtContratacaoCliente = :dtContratacaoCliente "
        "WHERE cdpfj = :OLD_cdpfj AND CdCli = :OLD_CdCli");
    d.exclusao =
        QStringLiteral("DELETE FROM PFCli WHERE cdpfj = :OLD_cdpfj AND CdCli = :OLD_CdCli");
    d.chavePai = QStringLiteral("cdpfj");
    d.carimbos = {"dtIncl", "dtAlter", "CdOp", true};
    d.colunas = {colunaCliente(QStringLiteral("CdCli")),
                 escolhida(QStringLiteral("flVinculo"), QStringLiteral("Vínculo"),
                           QStringLiteral("Vinculo"), QString()),
                 simples(QStringLiteral("dtContratacaoCliente"),
                         QStringLiteral("Dt. contratação do cliente"))};
    d.colunas[1].copia.clear();
    // The empty condition offers customers whatever their flsituacao, unlike the vehicle's list.
    d.escolhas = {clientes(QString()), tiposVinculo("Funcionário")};
    return d;
}

// The texts go in order: caption of the refusal at the pick, message for a repeated customer,
// message for a second link of kind F. ValidaVinculos uses a caption of its own.
TextosVinculo TextosVinculosVeiculo() {
    return {forms::kAviso, QStringLiteral("Existe cliente repetido, favor verificar. "),
            QStringLiteral("Um veículo não pode ser vinculado como Frota para mais de um "
                           "cliente.")};
}

TextosVinculo TextosVinculosPessoa() {
    return {QStringLiteral("Atenção!"), QStringLiteral("Existe cliente repetido, favor verificar."),
            QStringLiteral("O profissional não pode ser vinculado como funcionário para mais de "
                           "um cliente.")};
}

// Stores two callbacks in vinculos that point back at vinculos itself, so the object must keep its
// address for as long as they can run; the texts and the field name are copied into them.
void AplicaRegrasVinculo(forms::SubCadastro& vinculos, const TextosVinculo& textos) {
    forms::SubCadastro* lista = &vinculos;
    const QString campoCliente = vinculos.descricao().colunas.first().campo;
    vinculos.aceita = [lista, textos, campoCliente](const QString& campo, const QVariant& cliente) {
        if (campo != campoCliente)
            return true;
        // A customer absent from the list gives a negative line and is refused without reading the
        // list, since the && stops there. toInt turns a NULL flag into 0, so a customer passes
        // only with FLSITCONTRATO equal to 1.
        const int linha = lista->linhaDaEscolha(listas::kCliente, cliente);
        const data::DataSet* clientes = lista->escolha(listas::kCliente);
        if (linha >= 0 &&
            clientes->valueAt(linha, clientes->fieldByName(QStringLiteral("FLSITCONTRATO")).index())
                    .toInt() == 1)
            return true;
        atencao(textos.tituloRecusa, QStringLiteral("Cliente não possui contrato ativo."));
        return false;
    };
    vinculos.regras = [lista, textos] { return ValidaVinculos(*lista, textos); };
}

// Walks the rows once and stops at the first broken rule. With customers 10 F, 20 A, 30 F the
// third row fails with segundoF; with 10 F, 10 F the second fails with repetido, since the repeat
// is tested first.
bool ValidaVinculos(forms::SubCadastro& vinculos, const TextosVinculo& textos) {
    data::DataSet& ds = *vinculos.dados();
    // A list that is not open has no rows to judge, so it passes before any field is looked up.
    if (!ds.isActive())
        return true;
    const QString campoCliente = vinculos.descricao().colunas.first().campo;
    const int cliente = ds.fieldByName(campoCliente).index();
    const int vinculo = ds.fieldByName(QStringLiteral("flVinculo")).index();
    QSet<QString> vistos;
    bool frota = false;
    QString falha;
    for (int r = 0; r < ds.rowCount() && falha.isEmpty(); ++r) {
        const QString codigo = ds.valueAt(r, cliente).toString();
        // Codes are compared as text, so two rows still without a customer both read as empty and
        // count as a repeat.
        if (vistos.contains(codigo)) {
            falha = textos.repetido;
        } else if (ds.valueAt(r, vinculo).toString().trimmed() == QLatin1String("F")) {
            // The first F only raises the flag; a later one finds it raised and fails.
            if (frota)
                falha = textos.segundoF;
            frota = true;
        }
        vistos.insert(codigo);
    }
    if (falha.isEmpty())
        return true;
    // The grid's pages are brought forward before the message, and the focus is set after it,
    // because a message box takes the focus while it is open.
    controls::ShowPagesOf(vinculos.grade());
    atencao(QStringLiteral("Atenção!"), falha);
    controls::FocaControle(vinculos.grade());
    return false;
}

// The hooks keep a bare pointer to lista, so it must outlive the group's use of them.
void AdicionaSubCadastro(PendingGroup& grupo, forms::SubCadastro& lista) {
    forms::SubCadastro* sub = &lista;
    PendingGroup::Lista l = PendingGroup::Lista::filha(lista.descricao().nome, lista.dados(), {});
    l.prepara = [sub](data::DataSet&, const QVariant& chave) { sub->prepara(chave); };
    l.abre = [sub](int codigo) { sub->abre(codigo); };
    l.valida = [sub] { return sub->valida(); };
    // l is local, so the group has to keep its own copy; hooks set after this line would not reach
    // it.
    grupo.adiciona(l);
}

}  // namespace kdv::registers
