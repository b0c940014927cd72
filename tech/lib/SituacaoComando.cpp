/*
 * Copies the state columns of a command record to a monitoring: a fixed table pairs each column
 * with its setter and polarity, and one loop over that table skips NULL columns and calls the
 * setters for the rest.
 */
#include "tech/lib/SituacaoComando.h"

#include "core/lib/USitMonitoracao.h"

namespace kdv::tech {

namespace {

using Ajuste = bool (*)(int cdMonit, int cdOp, bool ligado, const QDateTime& dtOper, bool gravaHist,
                        const QString& flSuporteConf);

struct ColunaSituacao {
    const char* coluna;
    Ajuste ajusta;
    bool ligadoQuandoZero;
};

// In the order they are applied. flSitDesengate says whether uncoupling is allowed, so its 0
// switches the monitoring's uncoupling ban on.
constexpr ColunaSituacao kSituacoes[] = {
    {"flSitBloqueio", &lib::AjustaSitBloqueio, false},
    {"flSitBau", &lib::AjustaSitBau, false},
    {"flSitDesengate", &lib::AjustaSitDesengate, true},
    {"flSitSireneLed", &lib::AjustaSitSireneLed, false},
    {"flAlerta", &lib::AjustaSitAlerta, false},
};

}  // namespace

bool AplicaSituacoesComando(const data::DataSet& comando, int cdMonit, int cdOp) {
    const data::Field* suporte = comando.findField(QStringLiteral("flSuporteConf"));
    const QString flSuporteConf =
        suporte && !suporte->isNull() ? suporte->value().toString().trimmed() : QString();
    bool nenhuma = true;
    for (const ColunaSituacao& s : kSituacoes) {
        const data::Field& campo = comando.fieldByName(QLatin1String(s.coluna));
        if (campo.isNull())
            continue;
        nenhuma = false;
        const bool zero = campo.asInteger() == 0;
        // Comparing the two flags gives the polarity. A 1 in flSitBau gives false == false, so on;
        // a 0 in flSitDesengate gives true == true, so on as well, and a 1 there switches it off.
        s.ajusta(cdMonit, cdOp, zero == s.ligadoQuandoZero, QDateTime::currentDateTime(), true,
                 flSuporteConf);
    }
    return nenhuma;
}

}  // namespace kdv::tech
