/*
 * Updates one vehicle-state flag on a MONITORACAO row and, if asked, adds a timed note to the
 * monitoring's history. Five setters differ only in the constant record they pass to ajusta, which
 * names the column, an optional time column, the note texts and how the statement runs for on and
 * for off. The UPDATE goes first and the note follows only when it succeeded.
 * AjustaBloqueioVeiculo builds its own statement and turns exceptions into a log entry and false.
 */
#include "core/lib/USitMonitoracao.h"

#include "core/lib/UConexoes.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/ULogIntegracao.h"
#include "core/lib/USQL.h"
#include "platform/data/DataSet.h"

namespace kdv::lib {

namespace {

// Direta executes on the connection and lets an exception through; the other two go through
// ExecuteSQL, which reports failure as false, and differ in the overload called.
enum class Execucao { SemMostrar, Mostrando, Direta };
// DaOperacao stores the caller's operation time and DoServidor the database clock's; switching off
// stores NULL in either case.
enum class DataFlag { Nenhuma, DaOperacao, DoServidor };

// How one flag is kept on the monitoring.
struct SitMonitoracao {
    const char* coluna;
    const char* colunaData;  // nullptr when the flag has no time column
    DataFlag data;
    const char* notaLigado;
    const char* notaDesligado;
    Execucao ligado;
    Execucao desligado;
};

const SitMonitoracao kBloqueio{"FLBLOQUEADO",
                               "dtbloqueio",
                               DataFlag::DaOperacao,
                               "Veículo Bloqueado as ",
                               "Veículo Desbloqueado as ",
                               Execucao::SemMostrar,
                               Execucao::SemMostrar};
const SitMonitoracao kDesengate{"flProibeDesEngate",       nullptr,
                                DataFlag::Nenhuma,         "Proibido desengate as ",
                                "Permitido desengate as ", Execucao::SemMostrar,
                                Execucao::SemMostrar};
const SitMonitoracao kBau{"flTravaBau",         nullptr,
                          DataFlag::Nenhuma,    "Baú Travado as ",
                          "Baú Destravado as ", Execucao::SemMostrar,
                          Execucao::SemMostrar};
// Switching on stamps the database clock, while the note still carries the caller's dtOper, so the
// two times can differ.
const SitMonitoracao kSireneLed{"flSireneLed",       "dtSireneLed",          DataFlag::DoServidor,
                                "Sirene Ligada as ", "Sirene Desligada as ", Execucao::Direta,
                                Execucao::Direta};
// On and off run differently: a failed switch-on answers false, a failed switch-off throws.
const SitMonitoracao kAlerta{"flAlerta",
                             nullptr,
                             DataFlag::Nenhuma,
                             "Pisca Alerta Ligado as ",
                             "Pisca Alerta Desligado as ",
                             Execucao::Mostrando,
                             Execucao::Direta};

// Null values that still carry their type, int here and date-time below, for binding as
// parameters.
const QVariant kNuloInt = QVariant(QMetaType(QMetaType::Int));
const QVariant kNuloData = QVariant(QMetaType(QMetaType::QDateTime));

QDateTime aoSegundo(const QDateTime& dt) {
    QDateTime s = dt;
    s.setTime(QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    return s;
}

bool executa(Execucao modo, const QString& sql, const db::Params& params) {
    // The statement's result is not looked at, so true here means that it raised no error, even if
    // no row matched.
    if (modo == Execucao::Direta) {
        conexaoDb().execute(sql, params);
        return true;
    }
    data::DataSet q(data::ConnectionFamily::Bde, conexaoDb().name());
    return modo == Execucao::Mostrando ? ExecuteSQL(q, sql, params)
                                       : ExecuteSQL(q, sql, false, params);
}

// Appends the time straight to the text, which is why the note constants end in a blank.
void gravaNota(int cdMonit, int cdOp, const QDateTime& dtOper, const QString& nota) {
    GravaHistoricoViag(cdMonit, cdOp, dtOper, -1, -1, 0,
                       nota + dtOper.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

// Builds the UPDATE from the record, runs it in the mode set for this direction and then writes
// the note. Column names are pasted into the text because a parameter cannot stand for a name, so
// they must stay constants; the values are bound.
bool ajusta(const SitMonitoracao& s, int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper,
            bool gravaHist, const QString& flSuporteConf) {
    // Only the exact text "1" selects the support values; an empty text or " 1" counts as no
    // support.
    const bool suporte = flSuporteConf == QLatin1String("1");
    const QVariant valor = ligado ? QVariant(suporte ? 2 : 1) : (suporte ? QVariant(0) : kNuloInt);
    QString sql = QStringLiteral("UPDATE MONITORACAO SET ") + QLatin1String(s.coluna) +
                  QStringLiteral(" = :VALOR");
    db::Params params{{QStringLiteral("VALOR"), valor}, {QStringLiteral("CDMONIT"), cdMonit}};
    if (s.colunaData) {
        sql += QStringLiteral(", ") + QLatin1String(s.colunaData);
        // GETDATE() needs no parameter, so DATA is bound only in the other branch, where the text
        // holds its placeholder.
        if (ligado && s.data == DataFlag::DoServidor) {
            sql += QStringLiteral(" = GETDATE()");
        } else {
            sql += QStringLiteral(" = :DATA");
            params.set(QStringLiteral("DATA"), ligado ? QVariant(aoSegundo(dtOper)) : kNuloData);
        }
    }
    sql += QStringLiteral(" WHERE CDMONIT = :CDMONIT");
    // Returning here keeps a note from recording a change that was not stored.
    if (!executa(ligado ? s.ligado : s.desligado, sql, params))
        return false;
    if (gravaHist)
        gravaNota(cdMonit, cdOp, dtOper,
                  QString::fromUtf8(ligado ? s.notaLigado : s.notaDesligado));
    return true;
}

}  // namespace

bool AjustaSitBloqueio(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                       const QString& flSuporteConf) {
    return ajusta(kBloqueio, cdMonit, cdOp, ligado, dtOper, gravaHist, flSuporteConf);
}

bool AjustaSitDesengate(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                        const QString& flSuporteConf) {
    return ajusta(kDesengate, cdMonit, cdOp, ligado, dtOper, gravaHist, flSuporteConf);
}

bool AjustaSitBau(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                  const QString& flSuporteConf) {
    return ajusta(kBau, cdMonit, cdOp, ligado, dtOper, gravaHist, flSuporteConf);
}

bool AjustaSitSireneLed(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                        const QString& flSuporteConf) {
    return ajusta(kSireneLed, cdMonit, cdOp, ligado, dtOper, gravaHist, flSuporteConf);
}

bool AjustaSitAlerta(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                     const QString& flSuporteConf) {
    return ajusta(kAlerta, cdMonit, cdOp, ligado, dtOper, gravaHist, flSuporteConf);
}

// Touches the same columns as AjustaSitBloqueio but has no support values. The try block spans the
// note as well, so false can also mean the update ran and writing the note then threw.
bool AjustaBloqueioVeiculo(int pnumCdMonit, int pnumOp, const QDateTime& pdtOper,
                           bool pbolBloqueiaVeic, bool pbolGravaHist) {
    try {
        if (!executa(
                Execucao::SemMostrar,
                QStringLiteral("UPDATE MONITORACAO SET FLBLOQUEADO = :VALOR, dtbloqueio = "
                               ":DATA WHERE CDMONIT = :CDMONIT"),
                db::Params{{QStringLiteral("VALOR"), pbolBloqueiaVeic ? QVariant(1) : kNuloInt},
                           {QStringLiteral("DATA"),
                            pbolBloqueiaVeic ? QVariant(aoSegundo(pdtOper)) : kNuloData},
                           {QStringLiteral("CDMONIT"), pnumCdMonit}}))
            return false;
        if (pbolGravaHist)
            gravaNota(pnumCdMonit, pnumOp, pdtOper,
                      pbolBloqueiaVeic ? QStringLiteral("Veículo Bloqueado as ")
                                       : QStringLiteral("Veículo Desbloqueado as "));
        return true;
    } catch (const std::exception& e) {
        auto flag = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
        InsereLogIntegracao(
            0, QStringLiteral("AjustaBloqueioVeiculo"), QString(),
            QStringLiteral("Erro ocorrido ao UPDATE na tabela MONITORACAO. Exceção => ") +
                mensagemErro(e) + QStringLiteral(". Parametros: pnumCdMonit => ") +
                QString::number(pnumCdMonit) + QStringLiteral(" pnumOp => ") +
                QString::number(pnumOp) + QStringLiteral(" pdtOper => ") + textoDataHora(pdtOper) +
                QStringLiteral(" pbolBloqueiaVeic => ") + flag(pbolBloqueiaVeic) +
                QStringLiteral(" pbolGravaHist => ") + flag(pbolGravaHist),
            kAcaoDesenvolvimentoCdLog);
        return false;
    }
}

}  // namespace kdv::lib
