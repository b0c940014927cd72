#include "registers/GravacaoPF.h"

#include <QStringList>

#include "platform/data/DataSet.h"

namespace kdv::registers {

namespace {

// The columns the insert names, in its order; the update sets the same ones but the key.
QStringList colunas(ColunasPF quais) {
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

void PreparaGravacaoPF(data::DataSet& pf, ColunasPF quais) {
    const QStringList c = colunas(quais);
    pf.updateStatements().setInsertSql(
        QStringLiteral("INSERT INTO PF (%1) VALUES (:%2)")
            .arg(c.join(QStringLiteral(", ")), c.join(QStringLiteral(", :"))));
    QStringList sets;
    for (const QString& coluna : c.mid(1))
        sets << coluna + QStringLiteral(" = :") + coluna;
    pf.updateStatements().setModifySql(kLogKorvid + QStringLiteral(";\nUPDATE PF SET ") +
                                       sets.join(QStringLiteral(", ")) +
                                       QStringLiteral(" WHERE CdPFJ = :OLD_CdPFJ"));
}

}  // namespace kdv::registers
