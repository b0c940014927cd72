/*
 * Writes audit, access and map-usage rows, each with its own way of failing. The audit row goes
 * through ExecuteSQL, which logs and shows a database error and answers false. The access row
 * swallows standard exceptions, and the map-usage call lets them reach its caller. The first two
 * run on the "db" connection and the last on the general ADO one.
 */
#include "core/lib/ULogOperacao.h"

#include "core/lib/UConexoes.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace kdv::lib {

namespace {

// Nulls that carry a type, so a NULL parameter is still bound as an integer or as a text.
const QVariant kNuloInt = QVariant(QMetaType(QMetaType::Int));
const QVariant kNuloTexto = QVariant(QMetaType(QMetaType::QString));

}  // namespace

bool GravaLogOperacao(const QString& nomeTela, const QString& dump1, const QString& dump2,
                      const QString& usuarioWindows, const QString& ipEstacao,
                      const QString& operacao, int cdOp) {
    // ExecuteSQL puts text parameters in capitals, so the screen name, both dumps and the user are
    // stored with a-z turned to A-Z.
    data::DataSet q(data::ConnectionFamily::Bde, conexaoDb().name());
    // No column list: the values fill log_tarv's columns in the table's own order.
    return ExecuteSQL(q,
                      QStringLiteral("INSERT INTO log_tarv VALUES (:NOMETELA, :DUMP1, :DUMP2, "
                                     ":CDOP, GETDATE(), :OPERACAO, :IP, :USUARIO)"),
                      db::Params{{QStringLiteral("NOMETELA"), nomeTela},
                                 {QStringLiteral("DUMP1"), dump1},
                                 {QStringLiteral("DUMP2"), dump2},
                                 {QStringLiteral("CDOP"), cdOp},
                                 {QStringLiteral("OPERACAO"), operacao},
                                 {QStringLiteral("IP"), ipEstacao},
                                 {QStringLiteral("USUARIO"), usuarioWindows}});
}

void GravaLogAcessoOp(const QString& nomeExecutavel, int cdOp, int tipoAcesso) {
    try {
        // The last four characters are dropped as the extension: "Modulo.exe" is stored as
        // "Modulo". The time is the workstation's, unlike the audit row, which takes the server's
        // GETDATE(), so the two can differ.
        conexaoDb().execute(
            QStringLiteral("INSERT INTO LogAcessoOp (dsModulo, cdOp, flTipoAcesso, dtAcesso) "
                           "VALUES (:dsModulo, :cdOp, :flTipoAcesso, :dtAcesso)"),
            db::Params{{QStringLiteral("dsModulo"), nomeExecutavel.left(nomeExecutavel.size() - 4)},
                       {QStringLiteral("cdOp"), cdOp},
                       {QStringLiteral("flTipoAcesso"), tipoAcesso},
                       {QStringLiteral("dtAcesso"), QDateTime::currentDateTime()}});
    } catch (const std::exception&) {
        // The access log never stops the module.
    }
}

int GravaLogUtilizacaoMapa(int acao, int qualMapa, int idAbertura, int cdOp, const QString& modulo,
                           const QString& tela) {
    // Arguments are passed by name, so their order here is free. A negative operator or opening
    // identifier and an empty module or screen go as NULL, but an identifier of 0 is sent as 0.
    const db::ExecResult r = conexaoAdoGeral().execute(
        QStringLiteral("EXEC MapsSPGerarLogUtilizacao @acao = :acao, @qualMapa = :qualMapa, "
                       "@cdOp = :cdOp, @modulo = :modulo, @tela = :tela, @idAbertura = "
                       ":idAbertura"),
        db::Params{
            {QStringLiteral("acao"), acao == 1 ? QStringLiteral("A") : QStringLiteral("F")},
            {QStringLiteral("qualMapa"),
             qualMapa == 0 ? kNuloInt : QVariant(qualMapa == 1 ? 1 : 2)},
            {QStringLiteral("cdOp"), cdOp < 0 ? kNuloInt : QVariant(cdOp)},
            {QStringLiteral("modulo"), modulo.isEmpty() ? kNuloTexto : QVariant(modulo)},
            {QStringLiteral("tela"), tela.isEmpty() ? kNuloTexto : QVariant(tela)},
            {QStringLiteral("idAbertura"), idAbertura < 0 ? kNuloInt : QVariant(idAbertura)}});
    // The identifier is the first column of the first result set that has rows.
    for (const db::ResultSet& rs : r.resultSets)
        if (!rs.rows.isEmpty())
            return rs.rows.first().value(0).toInt();
    return 0;
}

}  // namespace kdv::lib
