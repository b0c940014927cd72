/*
 * Answers a named database procedure from a list of candidates held in memory. Each call logs the
 * Endereco parameter and returns one result set with a row per candidate, whatever the address
 * was; without candidates the set has its columns but no rows. The log and the candidates sit in a
 * state shared by the object and the procedure's handler.
 */
#pragma once
// The geocoding procedure (CLRRetornaEndereco) scripted for the life of the object: it records
// the address texts it is given and answers the candidates set, with its fourteen columns.

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "tests/support/ScriptedProcedure.h"

namespace kdv::test {

class ScriptedGeocoder {
public:
    struct Candidate {
        QString address;  // dsEnderecoCompleto
        QVariant latitude;
        QVariant longitude;
    };

    explicit ScriptedGeocoder(QList<Candidate> candidates = {})
        : state_(std::make_shared<State>(State{std::move(candidates), {}})),
          procedure_(
              QStringLiteral("CLRRetornaEndereco"), {QStringLiteral("Endereco")},
              [state = state_](db::ProcedureContext&, QList<db::ProcParam>& params) {
                  state->texts << db::procParam(params, QStringLiteral("Endereco")).toString();
                  db::ResultSet rs;
                  for (const char* c :
                       {"dsEnderecoCompleto", "dsRua", "nrRua", "dsBairro", "dsCidade",
                        "dsSubRegiao", "dsRegiao", "dsEstado", "dsSiglaEstado", "dsPais",
                        "dsSiglaPais", "dsCep", "vlLatitude", "vlLongitude"})
                      rs.columns.append(db::Column{QString::fromLatin1(c), {}, QMetaType::QString});
                  for (const Candidate& c : state->candidates) {
                      // Columns without a scripted value hold an empty string, not null; 0, 12 and
                      // 13 are the positions of the address, latitude and longitude in the column
                      // list above.
                      QVariantList row(14, QString());
                      row[0] = c.address;
                      row[12] = c.latitude;
                      row[13] = c.longitude;
                      rs.rows.append(row);
                  }
                  db::ProcResult r;
                  r.resultSets << rs;
                  return r;
              }) {}

    // The address texts received, in order.
    QStringList texts() const { return state_->texts; }

private:
    struct State {
        QList<Candidate> candidates;
        QStringList texts;
    };
    // Must be declared before procedure_: members are initialised in this order, and the handler
    // copies this pointer.
    std::shared_ptr<State> state_;
    ScriptedProcedure procedure_;
};

}  // namespace kdv::test
