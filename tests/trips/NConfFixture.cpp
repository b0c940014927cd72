/*
 * Seeds what closing alerts and recording non-conformities read, on top of the rows the alert
 * fixture has already put in the same database. The constructor runs after the base one, because
 * two of its inserts copy keys from rule rows expected to be there. Tests then add
 * non-conformities with nconf, which writes a pair of rows, one in NConf and one in MonitNConf.
 * The two readers query the database afresh at each call, so they show what the window under test
 * has written since.
 */
#include "tests/trips/NConfFixture.h"

namespace kdv::test {

NConfFixture::NConfFixture() {
    viagemDaMonitoracao(11, {{"flSituacao", 1}, {"cdVeic", 31}, {"cdMot1", 1}});
    db.exec(
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade) VALUES "
        "(3, 'DESVIO', 0, 2)");
    db.exec(
        "INSERT INTO COMBOFIXA (dsChave, cdCodigo, dsDesc) VALUES ('NCONFCLASSE', 101, "
        "'PROCEDIMENTO'), ('NCONFCLASSE', 102, 'QUALIDADE'), ('NCONFCLASSE', 106, 'INTERNA'), "
        "('NCONFCLASSE', 109, 'Eventos GP')");
    db.exec(
        "INSERT INTO TipoNConf (cdTpNConf, dstiponconf, cdClasseNConf, vlPrioridade, dsPadrao) "
        "VALUES (160, 'CARGA AVARIADA', 102, 4, 'Carga avariada no destino'), (161, 'ATRASO NA "
        "ENTREGA', 102, 3, NULL), (170, 'FALHA DE PROCEDIMENTO', 101, 2, NULL), (180, 'EVENTO "
        "GP', 109, 2, NULL), (190, 'INTERNA', 106, 1, NULL)");
    // The rule's key is looked up by customer and type instead of being written here. An INSERT
    // ... SELECT that finds no rule adds no row and raises no error, so a change to the base
    // fixture's rules would surface later, in the tests.
    db.exec(
        "INSERT INTO CliNConfAnulaAlerta (cdCliGeraNConfAlerta, cdtpnconf) SELECT "
        "cdCliGeraNConfAlerta, 160 FROM CliGeraNConfAlerta WHERE cdCli = 101 AND cdTpNConf = 5");
    db.exec(
        "INSERT INTO JustificaNConfAlerta (cdJustificaNConfAlerta, dsJustificaNConfAlerta) "
        "VALUES (3, 'ALARME FALSO')");
    // No customer filter here, unlike the insert above: each rule of type 5 gets justification 3.
    db.exec(
        "INSERT INTO CliGeraNConfAlertaJust (cdCliGeraNConfAlerta, cdJustificaNConfAlerta) "
        "SELECT cdCliGeraNConfAlerta, 3 FROM CliGeraNConfAlerta WHERE cdTpNConf = 5");
    db.exec(
        "INSERT INTO OP (CDOP, CDGRUPO, DSNOMEACESSO, DSNOMEOP, FLATIVO) VALUES (9, 1, 'NOVE', "
        "'OPERADOR NOVE', 1)");
    db.exec(
        "INSERT INTO Operacao (cdOperacao, DSNomeEmp, DSEmailRemetente) VALUES (1, 'KDV', "
        "'nc@kdv.com.br')");
    db.exec(
        "UPDATE Cliente SET dsEmailNConf = 'cliente@um.com.br', flEnviaNConfViag = '1', "
        "cdOperacao = 1 WHERE cdCli = 101");
    db.exec("INSERT INTO Contador (nmCampo, vlContador) VALUES ('cdEmail', 1)");
}

void NConfFixture::nconf(int cdNConf, int tipo, const QDateTime& data, const QVariantHash& colunas,
                         const QDateTime& inclusao) const {
    // A default QDateTime is invalid, which is how an omitted inclusion date is told from a given
    // one.
    const QDateTime incl = inclusao.isValid() ? inclusao : data;
    QVariantHash c{{"cdNConf", cdNConf},
                   {"cdTpNConf", tipo},
                   {"dtnconf", data},
                   {"dtIncl", incl},
                   {"flSituacao", 0},
                   {"cdOpIncl", 7},
                   {"mmNConf", QStringLiteral("NC %1").arg(cdNConf)}};
    // insert replaces an equal key, so the caller's columns win over the defaults above. Keys
    // compare by case: "flsituacao" would not replace "flSituacao" but add the column a second
    // time.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        c.insert(it.key(), it.value());
    // The code is chosen by the test, so the row goes in with its identity value given.
    insereComIdentidade(QStringLiteral("NConf"), c);
    // This row takes data as its inclusion date and 0 as its situation, whatever inclusao and
    // colunas say; those reach NConf alone.
    db.exec(
        "INSERT INTO MonitNConf (cdMonit, cdViag, cdNConf, cdTpNConf, dtIncl, flSituacao) VALUES "
        "(900, 11, :n, :t, :d, 0)",
        {{"n", cdNConf}, {"t", tipo}, {"d", data}});
}

int NConfFixture::emails() const {
    return db.value("SELECT COUNT(*) FROM EnvioEmail").toInt();
}

// Situation is read from NConf, not from MonitNConf, and the ordering lets a test compare the
// whole list.
QList<int> NConfFixture::baixados() const {
    QList<int> r;
    for (const QVariantList& l : db.rows("SELECT cdNConf FROM NConf WHERE flSituacao = 10 ORDER "
                                         "BY cdNConf"))
        r << l.value(0).toInt();
    return r;
}

}  // namespace kdv::test
