/*
 * Keeps a table of named SQL statements and connects datasets to them. An entry holds a SELECT
 * and, when its rows can be saved, the table, the key columns and the columns written. liga looks
 * up an entry, links the dataset to the connection and derives INSERT, UPDATE and DELETE from
 * those lists, so a column becomes savable by being listed rather than by more code. abreAlvoAcao
 * adds a step for the one statement whose list of codes is placed in the text, after
 * listaDeCodigos has checked it.
 */
#include "maps/targets/UDmAlvo.h"

#include <QRegularExpression>
#include <climits>
#include <stdexcept>

#include "core/lib/UMascara.h"
#include "platform/data/DataSet.h"
#include "platform/data/ProviderLink.h"
#include "platform/data/UpdateStatements.h"

namespace kdv::maps {

namespace {

// The list of action codes replaces this mark; it is only ever a checked list of numbers.
const QString kMarcaLista = QStringLiteral("#CDACAOALVOSTR#");

}  // namespace

// Gives an SQL expression, not a name, so the statement using it must also join CIDADE and ESTADO.
// A target POSTO SUL in Santos reads "POSTO SUL (SANTOS/SP)". The CASE is needed because CONCAT
// treats null as empty text: a target without a city would otherwise end in " (/)".
QString TDmAlvo::nomeExibido() {
    return QStringLiteral(
        "CASE WHEN CIDADE.CDCID IS NULL THEN ALVO.DSNOMEALVO ELSE CONCAT(ALVO.DSNOMEALVO, ' (', "
        "CIDADE.DSNOMECID, '/', ESTADO.DSSIGLAUF, ')') END");
}

TDmAlvo::TDmAlvo(QObject* owner) : QObject(owner), Conn(QStringLiteral("db")) {
    setObjectName(QStringLiteral("DmAlvo"));
    // Makes an entry for reading: with no table, keys or written columns, liga stops before it
    // builds any write statement.
    const auto so = [](const QString& sql) { return Provedor{sql, {}, {}, {}}; };
    // CDALVO is the key but is not among the written columns, so the generated INSERT does not
    // supply it and the UPDATE uses it just to find the row. A null FLPOLIGONO is read as 0.
    provedores_.insert(
        QStringLiteral("dspAlvo"),
        {QStringLiteral("SELECT CDALVO, DSNOMEALVO, VLLATCENTRO, VLLONGCENTRO, VLRAIO, VLLATIE, "
                        "VLLONGIE, VLLATSD, VLLONGSD, DTINCL, DTALTER, CDPFJ, CDAPOIO, CDREF, "
                        "CDCID, CDTPALVO, CDOP, FLTPALVO, FLPERMITEINSTRUCAO, "
                        "ISNULL(FLPOLIGONO, 0) AS FLPOLIGONO FROM ALVO (NOLOCK) "
                        "WHERE CDALVO = :CDALVO"),
         QStringLiteral("ALVO"),
         {QStringLiteral("CDALVO")},
         {QStringLiteral("DSNOMEALVO"), QStringLiteral("VLLATCENTRO"),
          QStringLiteral("VLLONGCENTRO"), QStringLiteral("VLRAIO"), QStringLiteral("VLLATIE"),
          QStringLiteral("VLLONGIE"), QStringLiteral("VLLATSD"), QStringLiteral("VLLONGSD"),
          QStringLiteral("DTINCL"), QStringLiteral("DTALTER"), QStringLiteral("CDPFJ"),
          QStringLiteral("CDAPOIO"), QStringLiteral("CDREF"), QStringLiteral("CDCID"),
          QStringLiteral("CDTPALVO"), QStringLiteral("CDOP"), QStringLiteral("FLTPALVO"),
          QStringLiteral("FLPERMITEINSTRUCAO"), QStringLiteral("FLPOLIGONO")}});
    // The joins drop support points that have no matching city or state. ORDER BY 2 sorts by the
    // second column, the composed name, so a column inserted before it would change the order of
    // the list.
    provedores_.insert(
        QStringLiteral("DspApoio"),
        so(QStringLiteral(
            "SELECT PONTOAPOIO.CDAPOIO, CONCAT(RTRIM(LTRIM(PONTOAPOIO.DSFANTASIA)), ' (', "
            "CIDADE.DSNOMECID, '/', ESTADO.DSSIGLAUF, ')') AS DSNOME, "
            "PONTOAPOIO.VLLAT, PONTOAPOIO.VLLONG FROM PONTOAPOIO (NOLOCK), "
            "CIDADE (NOLOCK), ESTADO (NOLOCK) WHERE PONTOAPOIO.CDCID = CIDADE.CDCID "
            "AND CIDADE.CDUF = ESTADO.CDUF ORDER BY 2")));
    provedores_.insert(
        QStringLiteral("dspRef"),
        so(QStringLiteral("SELECT PONTOREF.CDREF, CONCAT(RTRIM(LTRIM(PONTOREF.DSNOME)), ' (', "
                          "RTRIM(LTRIM(TIPOPTOREF.DSTIPOREF)), ')') AS DSNOME, PONTOREF.VLLAT, "
                          "PONTOREF.VLLONG FROM PONTOREF (NOLOCK), TIPOPTOREF (NOLOCK) "
                          "WHERE PONTOREF.CDTIPOREF = TIPOPTOREF.CDTIPOREF ORDER BY 2")));
    provedores_.insert(
        QStringLiteral("dspCidade"),
        so(QStringLiteral(
            "SELECT CIDADE.CDCID, CIDADE.VLLAT, CIDADE.VLLONG, CONCAT(CIDADE.DSNOMECID, "
            "'/', ESTADO.DSSIGLAUF) AS DSNOME FROM CIDADE (NOLOCK), ESTADO (NOLOCK) "
            "WHERE CIDADE.CDUF = ESTADO.CDUF ORDER BY CIDADE.DSNOMECID")));
    // Reads a single record by its code, unlike the neighbouring lists, so CDPFJ must be set
    // before opening.
    provedores_.insert(QStringLiteral("dspPFJ"),
                       so(QStringLiteral("SELECT CDPFJ, DSNOME, VLLAT, VLLONG FROM CADASTROPFJ "
                                         "(NOLOCK) WHERE CDPFJ = :CDPFJ")));
    provedores_.insert(QStringLiteral("dspTpAlvo"),
                       so(QStringLiteral("SELECT * FROM TIPOALVO (NOLOCK) ORDER BY DSTPALVO")));
    // The mark inside IN is not a parameter: it must be replaced before the statement is run,
    // which abreAlvoAcao does. DSTPALVO comes from the join for display and is left out of the
    // written columns, since ALVOACAO is the table being saved.
    provedores_.insert(
        QStringLiteral("dspAlvoAcao"),
        {QStringLiteral("SELECT ALVOACAO.*, TIPOALVO.DSTPALVO FROM ALVOACAO (NOLOCK) "
                        "LEFT JOIN TIPOALVO (NOLOCK) ON TIPOALVO.CDTPALVO = ALVOACAO.CDTPALVO "
                        "WHERE ALVOACAO.CDACAOALVO IN (") +
             kMarcaLista + QStringLiteral(")"),
         QStringLiteral("ALVOACAO"),
         {QStringLiteral("CDACAOALVO")},
         {QStringLiteral("CDTPALVO"),        QStringLiteral("FLTIPORELAC"),
          QStringLiteral("CDGERRISCOCLI"),   QStringLiteral("CDVIAG"),
          QStringLiteral("NRPLACAVEIC"),     QStringLiteral("CDCLI"),
          QStringLiteral("FLTPENTSAI"),      QStringLiteral("DSHISTMONIT"),
          QStringLiteral("CDCOMANDO"),       QStringLiteral("CDMACRO"),
          QStringLiteral("DSMACRO"),         QStringLiteral("CDTPNCONF"),
          QStringLiteral("CDTPNCONFENVIAR"), QStringLiteral("FLCONDICAE"),
          QStringLiteral("FLCONDICHORA"),    QStringLiteral("VLHORAINI"),
          QStringLiteral("VLHORAFIM"),       QStringLiteral("FLTIPOPARADA"),
          QStringLiteral("VLTEMPOMIN"),      QStringLiteral("VLTEMPOMAX"),
          QStringLiteral("FLSENTIDO"),       QStringLiteral("DSNAOGERARALERTAS"),
          QStringLiteral("DSGERARALERTAS"),  QStringLiteral("FLEXECUTAPERM"),
          QStringLiteral("DTINCL"),          QStringLiteral("DTALTER")}});
    // The value -1 switches the condition off and brings all actions; another value brings the
    // action with that code.
    provedores_.insert(
        QStringLiteral("dspConAlvoAcao"),
        so(QStringLiteral("SELECT ALVOACAO.*, TIPOALVO.DSTPALVO FROM ALVOACAO (NOLOCK) "
                          "LEFT JOIN TIPOALVO (NOLOCK) ON TIPOALVO.CDTPALVO = ALVOACAO.CDTPALVO "
                          "WHERE (:CDACAOALVO = -1 OR ALVOACAO.CDACAOALVO = :CDACAOALVO) "
                          "ORDER BY TIPOALVO.DSTPALVO")));
    // Commands whose description is null or blank are left out, as they would appear as empty
    // lines in a list.
    provedores_.insert(QStringLiteral("dspCMD"),
                       so(QStringLiteral("SELECT RTRIM(LTRIM(DSCMD)) AS DSCMD, CDCOMANDO FROM CMD "
                                         "(NOLOCK) WHERE RTRIM(LTRIM(ISNULL(DSCMD, ''))) <> '' "
                                         "ORDER BY 1")));
    provedores_.insert(
        QStringLiteral("dspMacro"),
        so(QStringLiteral("SELECT CDMACRO, DSMACRO, FLTIPOMACRO, FLAVISAFALTAMONIT, "
                          "FLAVISAFALTAVIAG, FLAVISAEMAIL, CDOP, DTINCL, DTALTER FROM MACRO "
                          "(NOLOCK) ORDER BY DSMACRO")));
    // This entry takes the classes below 100 and dspNconfs takes 100 to 200, both ends included,
    // so no class appears in both lists.
    provedores_.insert(QStringLiteral("dspTpNConf"),
                       so(QStringLiteral("SELECT * FROM TIPONCONF (NOLOCK) WHERE CDCLASSENCONF "
                                         "< 100 ORDER BY DSTIPONCONF")));
    // The class is put before the description, padded to three digits: class 105 gives "105 - "
    // followed by the text. Sorting by column 2 therefore follows the class number first.
    provedores_.insert(
        QStringLiteral("dspNconfs"),
        so(QStringLiteral("SELECT CDTPNCONF, CONCAT(RIGHT(CONCAT('000', CDCLASSENCONF), 3), ' - ', "
                          "RTRIM(LTRIM(DSTIPONCONF))) AS DSTIPONCONF FROM TIPONCONF "
                          "(NOLOCK) WHERE CDCLASSENCONF BETWEEN 100 AND 200 ORDER BY 2")));
    // As in dspConAlvoAcao, -1 stands for no restriction; the action search passes it when no
    // customer is chosen.
    provedores_.insert(
        QStringLiteral("dspGerRiscoCli"),
        so(QStringLiteral("SELECT CDGERRISCOCLI, DSNOMEREGRA FROM GERRISCOCLI (NOLOCK) "
                          "WHERE (:CDCLI = -1 OR CDCLI = :CDCLI) ORDER BY DSNOMEREGRA")));
    // A customer is listed when it has a CLIENTE row with FLSITUACAO equal to 1; a record found
    // just in CADASTROPFJ does not appear.
    provedores_.insert(
        QStringLiteral("dspCliente"),
        so(QStringLiteral("SELECT CADASTROPFJ.DSNOME, CADASTROPFJ.CDPFJ, CADASTROPFJ.NRCGCCPF "
                          "FROM CADASTROPFJ (NOLOCK), CLIENTE (NOLOCK) WHERE CLIENTE.CDCLI = "
                          "CADASTROPFJ.CDPFJ AND CLIENTE.FLSITUACAO = 1 ORDER BY "
                          "CADASTROPFJ.DSNOME")));
    // A link is identified by target and customer together. Both are keys and written columns,
    // unlike CDALVO in dspAlvo, because a new link has to supply them itself. The displayed name
    // and type come from the joins and are not saved.
    provedores_.insert(
        QStringLiteral("dspAlvoCli"),
        {QStringLiteral("SELECT ALVOCLIENTE.CDALVO, ALVOCLIENTE.CDCLI, ALVOCLIENTE.DTINCL, "
                        "ALVOCLIENTE.DTALTER, ALVOCLIENTE.CDOP, ") +
             nomeExibido() +
             QStringLiteral(" AS DSNOMEALVO, TIPOALVO.DSTPALVO FROM ALVOCLIENTE (NOLOCK) "
                            "INNER JOIN ALVO (NOLOCK) ON ALVO.CDALVO = ALVOCLIENTE.CDALVO "
                            "LEFT JOIN TIPOALVO (NOLOCK) ON TIPOALVO.CDTPALVO = ALVO.CDTPALVO "
                            "LEFT JOIN CIDADE (NOLOCK) ON CIDADE.CDCID = ALVO.CDCID "
                            "LEFT JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = CIDADE.CDUF "
                            "WHERE (:CDCLI = -1 OR ALVOCLIENTE.CDCLI = :CDCLI) "
                            "ORDER BY ALVO.DSNOMEALVO"),
         QStringLiteral("ALVOCLIENTE"),
         {QStringLiteral("CDALVO"), QStringLiteral("CDCLI")},
         {QStringLiteral("CDALVO"), QStringLiteral("CDCLI"), QStringLiteral("DTINCL"),
          QStringLiteral("DTALTER"), QStringLiteral("CDOP")}});
    // As it stands this selects targets with a negative code. setSqlProvedor can put another
    // statement under the same name, which should keep the aliases DSNOMEALVO and DSTPALVO for
    // those who read them.
    provedores_.insert(
        QStringLiteral("dspAlvoCliCad"),
        so(QStringLiteral("SELECT ALVO.CDALVO, ") + nomeExibido() +
           QStringLiteral(" AS DSNOMEALVO, TIPOALVO.DSTPALVO FROM ALVO (NOLOCK) "
                          "LEFT JOIN TIPOALVO (NOLOCK) ON TIPOALVO.CDTPALVO = ALVO.CDTPALVO "
                          "LEFT JOIN CIDADE (NOLOCK) ON CIDADE.CDCID = ALVO.CDCID "
                          "LEFT JOIN ESTADO (NOLOCK) ON ESTADO.CDUF = CIDADE.CDUF "
                          "WHERE ALVO.CDALVO < 0")));
    provedores_.insert(QStringLiteral("dspConsulta"), so(QString()));
}

// The pointer leads into the table held by this object, so it must not be kept beyond the object's
// life. An unknown name gives nullptr.
const Provedor* TDmAlvo::provedor(const QString& nome) const {
    const auto it = provedores_.constFind(nome);
    return it == provedores_.cend() ? nullptr : &it.value();
}

// Replaces the SELECT and leaves table, keys and written columns as they were, so for a savable
// entry the new statement must still return those columns. liga reads the text when it is called,
// so the change has to come before it.
void TDmAlvo::setSqlProvedor(const QString& nome, const QString& sql) {
    const auto it = provedores_.find(nome);
    if (it == provedores_.end())
        throw std::invalid_argument("provedor desconhecido: " + nome.toStdString());
    it->sql = sql;
}

void TDmAlvo::liga(data::DataSet& cds, const QString& nomeProvedor) const {
    const Provedor* p = provedor(nomeProvedor);
    if (!p)
        throw std::invalid_argument("provedor desconhecido: " + nomeProvedor.toStdString());
    data::linkToProvider(cds, Conn, p->sql, p->tabela, p->chaves);
    auto& upd = cds.updateStatements();
    // An entry for reading ends here, linked but without generated write statements.
    if (p->tabela.isEmpty() || p->gravados.isEmpty())
        return;
    // Only the table's own columns are written; the key alone selects the row.
    QStringList onde;
    // The OLD_ parameters carry the key as it was read, so a row is still found when its key was
    // edited. For dspAlvoCli this gives "CDALVO = :OLD_CDALVO AND CDCLI = :OLD_CDCLI".
    for (const QString& chave : p->chaves)
        onde << chave + QStringLiteral(" = :OLD_") + chave;
    QStringList sets;
    QStringList valores;
    // Names and values are built from the same list in the same order, which keeps the columns and
    // parameters of the INSERT aligned.
    for (const QString& campo : p->gravados) {
        valores << QLatin1Char(':') + campo;
        sets << campo + QStringLiteral(" = :") + campo;
    }
    upd.setInsertSql(QStringLiteral("INSERT INTO ") + p->tabela + QStringLiteral(" (") +
                     p->gravados.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                     valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // All the listed columns are set, whichever of them changed, so the dataset must hold a
    // current value for each one. No other column takes part in the WHERE, so a change made
    // meanwhile by someone else is not detected by it.
    upd.setModifySql(QStringLiteral("UPDATE ") + p->tabela + QStringLiteral(" SET ") +
                     sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                     onde.join(QStringLiteral(" AND ")));
    upd.setDeleteSql(QStringLiteral("DELETE FROM ") + p->tabela + QStringLiteral(" WHERE ") +
                     onde.join(QStringLiteral(" AND ")));
}

// Counts digits after dropping punctuation, so an already formatted number gives the same result.
// Eleven digits take the CPF mask, for example 12345678901 becomes 123.456.789-01, and fourteen
// take the CNPJ mask. Check digits are not verified.
QString TDmAlvo::formataCPFCNPJ(const QString& nrCGCCPF) {
    QString digitos;
    for (const QChar c : nrCGCCPF)
        if (c.isDigit())
            digitos += c;
    if (digitos.size() == 11)
        return FormataMascara(QStringLiteral("999.999.999-99"), digitos);
    if (digitos.size() == 14)
        return FormataMascara(QStringLiteral("99.999.999/9999-99"), digitos);
    // Another length returns the text as received, punctuation included, rather than the bare
    // digits.
    return nrCGCCPF;
}

// Accepts the list as a whole or not at all: one bad part gives nullopt. " 7, 012" becomes "7,12",
// while "7,,12" and a trailing comma are refused. Empty text is refused too, because splitting it
// yields one empty part.
std::optional<QString> TDmAlvo::listaDeCodigos(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^\\s*(-?\\d{1,10})\\s*$"));
    QStringList codigos;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        const auto m = numero.match(parte);
        if (!m.hasMatch())
            return std::nullopt;
        bool ok = false;
        const qlonglong n = m.captured(1).toLongLong(&ok);
        // Ten digits can exceed a 32-bit integer: 2147483648 passes the pattern but is refused
        // here.
        if (!ok || n < INT_MIN || n > INT_MAX)
            return std::nullopt;
        // The code is written again from the number, so the result holds nothing but digits, minus
        // signs and commas. abreAlvoAcao relies on this when it puts the list into the SQL text.
        codigos << QString::number(n);
    }
    return codigos.join(QLatin1Char(','));
}

void TDmAlvo::abreAlvoAcao(data::DataSet& cds, const QString& cdAcaoAlvoStr) const {
    // The list is checked before the dataset is touched, so an invalid one throws and leaves the
    // dataset as it was.
    const auto lista = listaDeCodigos(cdAcaoAlvoStr);
    if (!lista)
        throw std::invalid_argument("lista de códigos de ação inválida");
    // liga comes first because it links the statement that still has the mark and sets up the
    // write statements; setSql then replaces the SELECT.
    liga(cds, QStringLiteral("dspAlvoAcao"));
    // Works on a copy, so the stored statement keeps its mark for the next call. The list "12,15"
    // turns the condition into IN (12,15), which a single bound parameter could not express.
    QString sql = provedor(QStringLiteral("dspAlvoAcao"))->sql;
    cds.setSql(sql.replace(kMarcaLista, *lista));
    cds.open();
}

}  // namespace kdv::maps
