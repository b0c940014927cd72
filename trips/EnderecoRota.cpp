/*
 * Builds the address of the route page for a trip. MontaUrlRota reads the base address and the
 * operator's login in one query, has JsonLoginRota write the login as JSON, enciphers that text
 * into a token and leaves the joining to EnderecoRota. JsonLoginRota and EnderecoRota work on
 * their arguments alone, without the database or the session.
 */
#include "trips/EnderecoRota.h"

#include "core/lib/UCript.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetError.h"
#include "trips/uViagem.h"

namespace kdv::trips {

namespace {

// Backslashes go first; done second, the step would double those just added before the quotes. The
// text a"b comes out as "a\"b", outer quotes included.
QString valorJson(QString texto) {
    texto.replace(u'\\', QStringLiteral("\\\\"));
    texto.replace(u'"', QStringLiteral("\\\""));
    return u'"' + texto + u'"';
}

}  // namespace

QString JsonLoginRota(const LoginRota& login) {
    const std::pair<const char*, QString> membros[] = {{"Login", login.login},
                                                       {"Senha", login.senha},
                                                       {"Dominio", QStringLiteral("0")},
                                                       {"CdOp", login.cdOp},
                                                       {"CdPas", QStringLiteral("0")}};
    QStringList partes;
    for (const auto& [nome, valor] : membros)
        partes << u'"' + QLatin1String(nome) + QStringLiteral("\": ") + valorJson(valor);
    return QStringLiteral("{ ") + partes.join(QStringLiteral(", ")) + QStringLiteral(" }");
}

QString EnderecoRota(const QString& base, const TViagem& v, const QString& token) {
    QString url = base + QStringLiteral("?cdCli=") + QString::number(v.CodigoCli) +
                  QStringLiteral("&cdMonit=") + QString::number(v.Monitoracao);
    // Trimming serves the test only; a plate that is not blank goes in as the trip holds it.
    if (!v.NrPlacveic.trimmed().isEmpty())
        url += QStringLiteral("&nrPlaca=") + v.NrPlacveic;
    return url + QStringLiteral("&cdViag=") + QString::number(v.CodigoViagem) +
           QStringLiteral("&cripto=") + token;
}

QString MontaUrlRota(const TViagem& viagem) {
    const QString cdOp = CodigoUsuario().toString();
    data::DataSet q(data::ConnectionFamily::Bde, QStringLiteral("db"));
    if (!SelectSQL(q,
                   QStringLiteral("SELECT p.dsUrlConstrutorRota, o.dsnomeacesso, o.dssenha FROM "
                                  "Param p, op o WHERE o.cdop = :CDOP"),
                   {{QStringLiteral("CDOP"), cdOp.toInt()}}))
        throw data::Abort();
    // An operator without a row gives empty texts, not an error. Fields are read by position, so
    // the order of the select list matters here.
    LoginRota login{q.isEmpty() ? QString() : q.field(1)->asString(),
                    q.isEmpty() ? QString() : q.field(2)->asString(), cdOp};
    const QString base = q.isEmpty() ? QString() : q.field(0)->asString();
    QString token;
    CriptoTexto(QStringLiteral("C"), JsonLoginRota(login), ChaveCriptoTexto(), token);
    return EnderecoRota(base, viagem, token);
}

}  // namespace kdv::trips
