/*
 * Gives the data sets of a person's two tables their insert and update statements. A column list,
 * chosen by the calling register, goes through preparaGravacao, which derives both statements from
 * it, so a column added to a list is written by both. PF differs from CADASTROPFJ in that its
 * update carries the log insert in front.
 */
#include "registers/GravacaoPF.h"

#include <QStringList>

#include "platform/data/ComandosNomeados.h"
#include "platform/data/DataSet.h"

namespace kdv::registers {

namespace {

// The columns the insert names, in its order; the update sets the same ones but the key.
QStringList colunas(ColunasPF quais) {
    // CdPFJ must stay first, because the update takes the first column as the key and does not set
    // it.
    QStringList c{
        QStringLiteral("CdPFJ"),     QStringLiteral("flSexo"),     QStringLiteral("cdEstCivil"),
        QStringLiteral("dsConjuje"), QStringLiteral("nrIdent"),    QStringLiteral("cdOrgaEmisRG"),
        QStringLiteral("DtExped"),   QStringLiteral("CdPaisNac"),  QStringLiteral("DtNasc"),
        QStringLiteral("CdCid"),     QStringLiteral("CdProfis"),   QStringLiteral("dsPai"),
        QStringLiteral("dsMae"),     QStringLiteral("DtIncl"),     QStringLiteral("flSitPF"),
        QStringLiteral("DtAlter"),   QStringLiteral("dtUltPesq"),  QStringLiteral("vlDiasExpir"),
        QStringLiteral("CdOp"),      QStringLiteral("flSitResid"), QStringLiteral("nrAnoResid"),
        QStringLiteral("nrMesResid")};
    if (quais == ColunasPF::ComApelido)
        c << QStringLiteral("dsApelido");
    return c;
}

QStringList colunasCadastro(ColunasCadastro quais) {
    QStringList c{
        QStringLiteral("CdPFJ"),  QStringLiteral("flTipoPessoa"), QStringLiteral("nrCGCCPF"),
        QStringLiteral("dsNome"), QStringLiteral("CdCid"),        QStringLiteral("dsRua"),
        QStringLiteral("nrRua"),  QStringLiteral("dsComplRua"),   QStringLiteral("dsBairro"),
        QStringLiteral("nrCEP"),  QStringLiteral("nrFone1"),      QStringLiteral("nrFone2"),
        QStringLiteral("nrFax"),  QStringLiteral("dsemail"),      QStringLiteral("dsObs"),
        QStringLiteral("DtIncl"), QStringLiteral("CdOp"),         QStringLiteral("DtAlter")};
    // The licence number and its validity go in on either side of the area codes: ComRNTRC gives
    // 23 columns, SemRNTRC 21.
    if (quais == ColunasCadastro::ComRNTRC)
        c << QStringLiteral("nrRNTRC");
    c << QStringLiteral("nrddd1") << QStringLiteral("nrddd2") << QStringLiteral("nrdddfax");
    if (quais == ColunasCadastro::ComRNTRC)
        c << QStringLiteral("dtValidadeRNTRC");
    return c;
}

// Insert of every column; update of all but the first (the key), keyed by its old value.
void preparaGravacao(data::DataSet& ds, const QString& tabela, const QStringList& c,
                     const QString& antesDoUpdate = QString()) {
    const QList<data::ColunaNomeada> colunas = data::namedColumns(c);
    ds.updateStatements().setInsertSql(data::insertNamed(tabela, colunas));
    // Only the update receives the prefix, so inserting a row writes no log entry.
    ds.updateStatements().setModifySql(antesDoUpdate + data::modifyNamed(tabela, colunas));
}

// The research situation, research date and operator before (the stored row) and after.
const QString kLogKorvid = QStringLiteral(
    "INSERT INTO log_korvid (cdpfj, flsitpf, flsitpfant, cdveic, flsitveic, flsitveicant, "
    "dtultpesq, dtultpesqant, dtalter, cdopant, cdopalter) "
    "SELECT P.CdPFJ, :flSitPF, P.flSitPF, NULL, NULL, NULL, :dtUltPesq, P.dtUltPesq, "
    "GETDATE(), P.CdOp, :CdOp FROM PF P WHERE P.CdPFJ = :OLD_CdPFJ");

}  // namespace

QString SelectPF() {
    return QStringLiteral("SELECT * FROM PF (NOLOCK) WHERE CdPFJ = :CDPFJ");
}

void PreparaGravacaoCadastro(data::DataSet& cadastro, ColunasCadastro quais) {
    preparaGravacao(cadastro, QStringLiteral("CADASTROPFJ"), colunasCadastro(quais));
}

void PreparaGravacaoPF(data::DataSet& pf, ColunasPF quais) {
    // The log has to run before the update, since it reads the previous values from the stored
    // row. With flSitPF stored as 1 and changed to 2, it records 2 as the new value and 1 as the
    // former; run afterwards, it would record 2 for both.
    preparaGravacao(pf, QStringLiteral("PF"), colunas(quais), kLogKorvid + QStringLiteral(";\n"));
}

}  // namespace kdv::registers
