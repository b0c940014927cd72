/*
 * Extends the trip fixture with a running monitoring and its vehicle, and offers helpers that add
 * trips and alerts to it and read back columns and notes. Monitoring 900 is created in the
 * constructor, and the later inserts and reads refer to it.
 */
#include "tests/trips/CicloFixture.h"

namespace kdv::test {

CicloFixture::CicloFixture() {
    // The cities must already exist from the base fixture; an update of a missing row would change
    // nothing and raise no error.
    db.exec("UPDATE CIDADE SET vlLat = -22, vlLong = -47 WHERE cdCid = 1");
    db.exec("UPDATE CIDADE SET vlLat = -24, vlLong = -46 WHERE cdCid = 2");
    db.exec(
        "INSERT INTO MONITORACAO (cdMonit, flSituacao, cdCli, cdEmpRastrea, cdEndRastr, "
        "nrPlacaVeic, DTINIMONIT, DTFIMMONIT) VALUES (900, 1, 101, 211, '777', 'AAA1111', "
        ":ini, :fim)",
        {{"ini", kMonitIni}, {"fim", kMonitFim}});
    db.exec("INSERT INTO VEICULO (cdVeic, nrPlaca, nrFrota) VALUES (31, 'AAA1111', 'F-31')");
}

void CicloFixture::viagemDaMonitoracao(int cdViag, const QVariantHash& colunas) const {
    QVariantHash c{{"cdMonitViag", kMonit},
                   {"nrPlacaCavalo", "AAA1111"},
                   {"nrCPFMot1", kCpf1},
                   {"cdCidOrig", 1},
                   {"CdCidDest", 2},
                   {"CdTransp", 50},
                   {"cdEmpRastrea", 211},
                   {"dtIncl", QDateTime(QDate(2024, 5, 9), QTime(12, 0))},
                   {"dtPrevIni", QDateTime(QDate(2024, 5, 10), QTime(8, 0))},
                   {"dtPrevFim", QDateTime(QDate(2024, 5, 12), QTime(8, 0))}};
    // Keys are compared by case: "CdCidDest" replaces the default, while "cdCidDest" would add a
    // second entry for the same column.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        c.insert(it.key(), it.value());
    viagem(cdViag, c);
    // The link takes the monitoring from the merged columns, so a trip moved to another monitoring
    // is linked to that one.
    db.exec("INSERT INTO ViagMonit (cdMonit, cdViag) VALUES (:m, :v)",
            {{"m", c.value("cdMonitViag")}, {"v", cdViag}});
}

// Writes the same situation to the alert and its link, NULL when none is given.
void CicloFixture::alerta(int cdNConf, int cdViag, int tipo, const QVariant& situacao) const {
    insereComIdentidade(QStringLiteral("NConf"),
                        {{"cdNConf", cdNConf}, {"cdTpNConf", tipo}, {"flSituacao", situacao}});
    db.exec(
        "INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, flSituacao) VALUES (900, :v, :n, :s)",
        {{"v", cdViag}, {"n", cdNConf}, {"s", situacao}});
}

// The column name goes into the SQL text, as a name cannot be bound; the trip is bound.
QVariant CicloFixture::campoViagem(int cdViag, const QString& coluna) const {
    return db.value(QStringLiteral("SELECT %1 FROM VIAGEM WHERE cdViag = :v").arg(coluna),
                    {{"v", cdViag}});
}

QVariant CicloFixture::campoMonitoracao(const QString& coluna) const {
    return db.value(QStringLiteral("SELECT %1 FROM MONITORACAO WHERE cdMonit = 900").arg(coluna));
}

QStringList CicloFixture::notas() const {
    QStringList textos;
    for (const QVariantList& r :
         db.rows("SELECT dsDesc FROM MONITCHECKPOINT WHERE cdMonit = 900 ORDER BY cdCheckPoint"))
        textos << r.value(0).toString();
    return textos;
}

}  // namespace kdv::test
