/*
 * Holds the SQL text for reading, finding and writing a vehicle and for filling the lists its
 * fields choose from. kSelectVeiculo ends without a condition and is completed by one of the WHERE
 * texts after it; the tracking company list is put together in the same way from a select, an
 * optional filter and an order. The INSERT and the UPDATE bind the same columns by name, so a
 * column added to one belongs in the other and in the select too.
 */
#pragma once
// The vehicle register's statements: the vehicle with its brand and type, its lookup lists, and
// its writing. Shared by the window and its benchmark.

#include <QString>

namespace kdv::registers::sql {

// The vehicle: the brand comes from the model, the type only while it is active; the level is
// read in upper case and the four flags with NULL as 0.
inline const QString kSelectVeiculo = QStringLiteral(
    "SELECT V.cdVeic, V.nrPlaca, V.nrFrota, V.nrChassi, MA.cdMarcaVeic, V.cdModVeic, V.cdTpComb, "
    "TV.cdTpVeic, V.cdTipoCar, V.cdCor, V.nrAnoFab, V.nrAnoMod, V.nrRenavam, V.nrCert, "
    "V.vlOdometro, V.vlCapPeso, V.vlCapVol, V.vlCapPallets, V.vlTara, V.CdCidLicencia, V.dtEmis, "
    "V.dtTransf, V.cdEmpRastrea, V.cdEnderRastr, V.cdEmpRastrea2, V.cdEnderRastr2, "
    "UPPER(V.nrNivelSeg) AS nrNivelSeg, V.nrVersaoFirmware, ISNULL(V.flPermiteIE, 0) AS "
    "flPermiteIE, ISNULL(V.flPossuiIE, 0) AS flPossuiIE, ISNULL(V.flTpRastSatelital, 0) AS "
    "flTpRastSatelital, ISNULL(V.flTpRastGPRS, 0) AS flTpRastGPRS, V.cdPropVeic, "
    "V.nrCGCCPFAlienado, V.dsNomeAlienado, V.cdPaisOrigem, V.dtIncl, V.CdOp, V.CdTransp, V.dsObs, "
    "V.flSitVeic, V.dtAlter, V.dtUltPesq, V.vlDiasExpir, V.flNConf, V.nrContaEmpRastr, "
    "V.nrContaEmpRastr2, V.flOrigemCad, V.dsServidor, V.dtExpProvisoria "
    "FROM VEICULO V (NOLOCK) "
    "LEFT JOIN ModeloVeic MO (NOLOCK) ON MO.cdModVeic = V.cdModVeic "
    "LEFT JOIN MarcaVeic MA (NOLOCK) ON MA.cdMarcaVeic = MO.cdMarcaVeic AND MA.flAtivo = 1 "
    "LEFT JOIN TipoVeic TV (NOLOCK) ON TV.cdTpVeic = V.cdTpVeic AND TV.flAtivo = 1");
// The leading space keeps this apart from the select it is appended to, and V is the alias that
// select gives VEICULO.
inline const QString kWhereVeiculo = QStringLiteral(" WHERE V.cdVeic = :CDVEIC");
// Appended in place of kWhereVeiculo, this yields the select's columns without a row, as long as
// no vehicle has the code -999.
inline const QString kWhereVazio = QStringLiteral(" WHERE V.cdveic = -999");

// The statement neither trims the plate nor limits the answer: a plate held by several vehicles
// returns several codes, in no stated order.
inline const QString kVeiculoPorPlaca =
    QStringLiteral("SELECT CDVEIC FROM VEICULO (NOLOCK) WHERE NRPLACA = :placa");

// Every column the window reads but the brand, which is the model's.
inline const QString kInsertVeiculo = QStringLiteral(
    "INSERT INTO VEICULO (cdVeic, nrPlaca, nrFrota, nrChassi, cdModVeic, cdTpComb, cdTpVeic, "
    "cdTipoCar, cdCor, nrAnoFab, nrAnoMod, nrRenavam, nrCert, vlOdometro, vlCapPeso, vlCapVol, "
    "vlCapPallets, vlTara, CdCidLicencia, dtEmis, dtTransf, cdEmpRastrea, cdEnderRastr, "
    "cdEmpRastrea2, cdEnderRastr2, nrNivelSeg, nrVersaoFirmware, flPermiteIE, flPossuiIE, "
    "flTpRastSatelital, flTpRastGPRS, cdPropVeic, nrCGCCPFAlienado, dsNomeAlienado, "
    "cdPaisOrigem, dtIncl, CdOp, CdTransp, dsObs, flSitVeic, dtAlter, dtUltPesq, vlDiasExpir, "
    "flNConf, nrContaEmpRastr, nrContaEmpRastr2, flOrigemCad, dsServidor, dtExpProvisoria) "
    "VALUES (:cdVeic, :nrPlaca, :nrFrota, :nrChassi, :cdModVeic, :cdTpComb, :cdTpVeic, "
    ":cdTipoCar, :cdCor, :nrAnoFab, :nrAnoMod, :nrRenavam, :nrCert, :vlOdometro, :vlCapPeso, "
    ":vlCapVol, :vlCapPallets, :vlTara, :CdCidLicencia, :dtEmis, :dtTransf, :cdEmpRastrea, "
    ":cdEnderRastr, :cdEmpRastrea2, :cdEnderRastr2, :nrNivelSeg, :nrVersaoFirmware, "
    ":flPermiteIE, :flPossuiIE, :flTpRastSatelital, :flTpRastGPRS, :cdPropVeic, "
    ":nrCGCCPFAlienado, :dsNomeAlienado, :cdPaisOrigem, :dtIncl, :CdOp, :CdTransp, :dsObs, "
    ":flSitVeic, :dtAlter, :dtUltPesq, :vlDiasExpir, :flNConf, :nrContaEmpRastr, "
    ":nrContaEmpRastr2, :flOrigemCad, :dsServidor, :dtExpProvisoria)");
// Finds the row by :OLD_cdVeic, the code before the edit, while SET writes :cdVeic, so both must
// be bound even when the code is unchanged. Each listed column is overwritten at every save,
// dtIncl among them, so values the user did not touch must be bound as well. The brand is left out
// because it follows from cdModVeic.
inline const QString kUpdateVeiculo = QStringLiteral(
    "UPDATE VEICULO SET cdVeic = :cdVeic, nrPlaca = :nrPlaca, nrFrota = :nrFrota, "
    "nrChassi = :nrChassi, cdModVeic = :cdModVeic, cdTpComb = :cdTpComb, cdTpVeic = :cdTpVeic, "
    "cdTipoCar = :cdTipoCar, cdCor = :cdCor, nrAnoFab = :nrAnoFab, nrAnoMod = :nrAnoMod, "
    "nrRenavam = :nrRenavam, nrCert = :nrCert, vlOdometro = :vlOdometro, "
    "vlCapPeso = :vlCapPeso, vlCapVol = :vlCapVol, vlCapPallets = :vlCapPallets, "
    "vlTara = :vlTara, CdCidLicencia = :CdCidLicencia, dtEmis = :dtEmis, dtTransf = :dtTransf, "
    "cdEmpRastrea = :cdEmpRastrea, cdEnderRastr = :cdEnderRastr, "
    "cdEmpRastrea2 = :cdEmpRastrea2, cdEnderRastr2 = :cdEnderRastr2, nrNivelSeg = :nrNivelSeg, "
    "nrVersaoFirmware = :nrVersaoFirmware, flPermiteIE = :flPermiteIE, "
    "flPossuiIE = :flPossuiIE, flTpRastSatelital = :flTpRastSatelital, "
    "flTpRastGPRS = :flTpRastGPRS, cdPropVeic = :cdPropVeic, "
    "nrCGCCPFAlienado = :nrCGCCPFAlienado, dsNomeAlienado = :dsNomeAlienado, "
    "cdPaisOrigem = :cdPaisOrigem, dtIncl = :dtIncl, CdOp = :CdOp, CdTransp = :CdTransp, "
    "dsObs = :dsObs, flSitVeic = :flSitVeic, dtAlter = :dtAlter, dtUltPesq = :dtUltPesq, "
    "vlDiasExpir = :vlDiasExpir, flNConf = :flNConf, nrContaEmpRastr = :nrContaEmpRastr, "
    "nrContaEmpRastr2 = :nrContaEmpRastr2, flOrigemCad = :flOrigemCad, "
    "dsServidor = :dsServidor, dtExpProvisoria = :dtExpProvisoria WHERE cdVeic = :OLD_cdVeic");

// Lookup lists.
inline const QString kSelectMarcas = QStringLiteral(
    "SELECT cdMarcaVeic, dsMarcaVeic FROM MarcaVeic (NOLOCK) WHERE flAtivo = 1 "
    "ORDER BY dsmarcaveic");
// With :marca NULL the comparison matches nothing and the list is empty. kSelectVeiculo does not
// test the model's flAtivo, so a saved model can be missing from this list.
inline const QString kSelectModelos = QStringLiteral(
    "SELECT cdModVeic, dsModVeic FROM ModeloVeic (NOLOCK) WHERE cdMarcaVeic = :marca "
    "AND flAtivo = 1 ORDER BY dsmodveic");
inline const QString kSelectCombustiveis =
    QStringLiteral("SELECT cdTpComb, dsTpComb FROM TipoComb (NOLOCK) ORDER BY dstpcomb");
// Tests flAtivo just as the join in kSelectVeiculo does, so a type which that select returns is
// also found in this list.
inline const QString kSelectTiposVeiculo = QStringLiteral(
    "SELECT cdTpVeic, dsTpVeic FROM TipoVeic (NOLOCK) WHERE flAtivo = 1 ORDER BY dstpveic");
// A blank first entry (-1), then the active body types the vehicle type allows, by name.
inline const QString kSelectCarrocerias = QStringLiteral(
    "SELECT cdTipoCar, dsTipoCar FROM (SELECT -1 AS cdTipoCar, '' AS dsTipoCar, 0 AS ordem "
    "UNION ALL SELECT C.cdTipoCar, C.dsTipoCar, 1 AS ordem FROM TipoCarroceria C (NOLOCK) "
    "JOIN VeicCarroceria VC (NOLOCK) ON VC.cdTipoCar = C.cdTipoCar AND VC.flAtivo = 1 "
    "WHERE VC.cdTpVeic = :tipo AND C.flAtivo = 1) T ORDER BY ordem, dsTipoCar");
inline const QString kSelectCores =
    QStringLiteral("SELECT cdCor, dsCor FROM Cor (NOLOCK) ORDER BY dscor");
// The tracking companies by trade name; the first list leaves out blank names.
inline const QString kSelectEmpresasRastreamento = QStringLiteral(
    "SELECT C.CdPFJ AS cdEmpRastrea, PJ.dsnomefantasia FROM CADASTROPFJ C (NOLOCK) "
    "JOIN emprastreamento E (NOLOCK) ON E.CdEmpRastrea = C.CdPFJ "
    "JOIN PJ (NOLOCK) ON PJ.cdpfj = C.CdPFJ");
// Goes between kSelectEmpresasRastreamento and kPorNomeFantasia. A NULL name becomes an empty text
// and a name of spaces is trimmed to one, so the same test drops both.
inline const QString kComNomeFantasia =
    QStringLiteral(" WHERE LTRIM(RTRIM(ISNULL(PJ.dsnomefantasia, ''))) <> ''");
inline const QString kPorNomeFantasia = QStringLiteral(" ORDER BY PJ.dsnomefantasia");
// The code is read in upper case, as kSelectVeiculo reads it, so a vehicle saved with b1 still
// matches a level stored as B1. The shown text keeps the stored case, and CONCAT takes a NULL
// description as empty, leaving ' - B1'.
inline const QString kSelectNiveis = QStringLiteral(
    "SELECT UPPER(nrNivelSeg) AS nrNivelSeg, CONCAT(dsNivelSeg, ' - ', nrNivelSeg) AS dsNivel "
    "FROM NivelSeg (NOLOCK) WHERE cdEmpRastrea = :empresa ORDER BY nrNivelSeg");

// The owner by document, and whether a person or firm is a customer.
inline const QString kCadastroPorDocumento =
    QStringLiteral("SELECT CdPFJ, dsNome FROM CADASTROPFJ (NOLOCK) WHERE NRCGCCPF = :documento");
// COUNT answers one row even when nothing matches, so test the number and not the presence of a
// row; 0 means no customer has that document.
inline const QString kClientePorDocumento = QStringLiteral(
    "SELECT COUNT(*) FROM CLIENTE CL (NOLOCK) JOIN CADASTROPFJ C (NOLOCK) "
    "ON C.CdPFJ = CL.cdCli WHERE C.NRCGCCPF = :documento");
inline const QString kClientePorCodigo =
    QStringLiteral("SELECT COUNT(*) FROM CLIENTE (NOLOCK) WHERE CDCLI = :codigo");

}  // namespace kdv::registers::sql
