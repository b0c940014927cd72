#pragma once
// The person register's statements: the person with its city's area code, its licence, photo
// and validated names, and their writing. Shared by the window and its benchmark.

#include <QString>

namespace kdv::registers::sql {

// The natural person with that CPF; a row whose type was never set counts as one.
inline const QString kLocalizaCPF = QStringLiteral(
    "SELECT CDPFJ FROM CADASTROPFJ (NOLOCK) WHERE NRCGCCPF = :cpf "
    "AND (FLTIPOPESSOA = 'F' OR FLTIPOPESSOA IS NULL OR FLTIPOPESSOA = '')");

// The person with its city's area code.
inline const QString kSelectPessoa = QStringLiteral(
    "SELECT CAD.*, CID.NRDDD FROM CADASTROPFJ CAD (NOLOCK) "
    "LEFT JOIN CIDADE CID (NOLOCK) ON CID.CDCID = CAD.CDCID");
inline const QString kWherePessoa = QStringLiteral(" WHERE CAD.CDPFJ = :CDPFJ");

// The cities as "name/UF", with their area code.
inline const QString kSelectCidades = QStringLiteral(
    "SELECT C.cdCid, CONCAT(C.DSNOMECID, '/', E.dsSiglaUF) AS DSCIDADE, C.NRDDD "
    "FROM CIDADE C (NOLOCK) LEFT JOIN estado E (NOLOCK) ON E.cdUF = C.CDUF "
    "ORDER BY C.DSNOMECID, E.dsSiglaUF");

// The licence number is read as text (up to 18 digits).
inline const QString kSelectMotorista = QStringLiteral(
    "SELECT CdMot, CdUFCNH, dsObs, CONVERT(VARCHAR(18), nrCNH) AS nrCNH, dsCatCNH, dtEmisCNH, "
    "dtVctoCNH, nrRegisCNH, CdOp, flSitMot, DtIncl, DtAlter, DtUltPesq, nrINSS, dtVctoMOOP, "
    "dtVctoASO, dtVctoRec, dtVctoPsi, nrMOPP, cdEntidadeMOPP FROM MOTORISTA (NOLOCK) "
    "WHERE CdMot = :CDMOT");
inline const QString kInsertMotorista = QStringLiteral(
    "INSERT INTO MOTORISTA (CdMot, CdUFCNH, dsObs, nrCNH, dsCatCNH, dtEmisCNH, dtVctoCNH, "
    "nrRegisCNH, CdOp, flSitMot, DtIncl, DtAlter, DtUltPesq, nrINSS, dtVctoMOOP, dtVctoASO, "
    "dtVctoRec, dtVctoPsi, nrMOPP, cdEntidadeMOPP) VALUES (:CdMot, :CdUFCNH, :dsObs, :nrCNH, "
    ":dsCatCNH, :dtEmisCNH, :dtVctoCNH, :nrRegisCNH, :CdOp, :flSitMot, :DtIncl, :DtAlter, "
    ":DtUltPesq, :nrINSS, :dtVctoMOOP, :dtVctoASO, :dtVctoRec, :dtVctoPsi, :nrMOPP, "
    ":cdEntidadeMOPP)");
inline const QString kUpdateMotorista = QStringLiteral(
    "UPDATE MOTORISTA SET CdUFCNH = :CdUFCNH, dsObs = :dsObs, nrCNH = :nrCNH, "
    "dsCatCNH = :dsCatCNH, dtEmisCNH = :dtEmisCNH, dtVctoCNH = :dtVctoCNH, "
    "nrRegisCNH = :nrRegisCNH, CdOp = :CdOp, flSitMot = :flSitMot, DtIncl = :DtIncl, "
    "DtAlter = :DtAlter, DtUltPesq = :DtUltPesq, nrINSS = :nrINSS, dtVctoMOOP = :dtVctoMOOP, "
    "dtVctoASO = :dtVctoASO, dtVctoRec = :dtVctoRec, dtVctoPsi = :dtVctoPsi, nrMOPP = :nrMOPP, "
    "cdEntidadeMOPP = :cdEntidadeMOPP WHERE CdMot = :OLD_CdMot");

inline const QString kSelectFoto =
    QStringLiteral("SELECT * FROM FotoPF (NOLOCK) WHERE CdPFJ = :CDPFJ");
inline const QString kInsertFoto = QStringLiteral(
    "INSERT INTO FotoPF (CdPFJ, CdOp, blFoto, blRG, blCPF, blCNH, dtIncl) "
    "VALUES (:CdPFJ, :CdOp, :blFoto, :blRG, :blCPF, :blCNH, :dtIncl)");
inline const QString kUpdateFoto = QStringLiteral(
    "UPDATE FotoPF SET CdOp = :CdOp, blFoto = :blFoto, blRG = :blRG, blCPF = :blCPF, "
    "blCNH = :blCNH, dtAlter = :dtAlter WHERE CdPFJ = :OLD_CdPFJ");

// The validated names: the latest revenue name, the bureau's mother's name and their dates.
inline const QString kSelectConsulta = QStringLiteral(
    "SELECT (SELECT TOP 1 H.DSNOMERF FROM HISTCONSULTACPFRECFED H (NOLOCK) "
    "WHERE H.CDPFJ = S.CDPFJ ORDER BY H.cdHistConsultaRF DESC) AS NOMERF, "
    "S.DTULTPESQRECFED AS DTCONSULTAFR, C.DSNOMEMAECDL AS NOMEMAECDL, "
    "C.DTCONSULTA AS DTCONSULTACDL "
    "FROM CADASTROSTATUSPESQ S (NOLOCK) LEFT JOIN HISTCONSULTACDL C (NOLOCK) "
    "ON C.CDPFJ = S.CDPFJ WHERE S.CDPFJ = :CDPFJ "
    "ORDER BY DTCONSULTAFR DESC, DTCONSULTACDL DESC");

}  // namespace kdv::registers::sql
