/*
 * Writes the audit values into the row about to be posted, choosing by the data set's state
 * between the insert columns and the change column.
 */
#include "core/forms/Carimbos.h"

#include <QDateTime>

#include "core/lib/USQL.h"
#include "platform/base/Clock.h"

namespace kdv::forms {

namespace {

void poeCampo(data::DataSet& ds, const char* campo, const QVariant& valor) {
    // A null name or a column the data set lacks is skipped silently.
    if (campo)
        if (data::Field* f = ds.findField(QLatin1String(campo)))
            f->setValue(valor);
}

}  // namespace

void Carimba(data::DataSet& ds, const Carimbos& c, int operador) {
    const QDateTime agora = c.horaServidor ? DataHoraServidor() : base::Clock::current().now();
    const bool inserindo = ds.state() == data::DataSetState::Insert;
    if (inserindo) {
        poeCampo(ds, c.inclusao, agora);
        poeCampo(ds, c.operadorInclusao, operador);
    } else {
        poeCampo(ds, c.operadorAlteracao, operador);
    }
    // Unless alteracaoSoEmEdicao is set, an insert gets the same instant in alteracao as in
    // inclusao.
    if (!c.alteracaoSoEmEdicao || !inserindo)
        poeCampo(ds, c.alteracao, agora);
    poeCampo(ds, c.operador, operador);
}

}  // namespace kdv::forms
