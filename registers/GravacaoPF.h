#pragma once
// The writers of a person's CADASTROPFJ and PF rows, which the person register and the vehicle
// register's owner page share: every update of the row writes its status-log row (log_korvid) in
// the same batch, from the stored row and the new values.

#include <QString>

namespace kdv::data {
class DataSet;
}

namespace kdv::registers {

// The person register writes the nickname; the owner page leaves it as stored.
enum class ColunasPF { ComApelido, SemApelido };

// The person register writes the person's CADASTROPFJ row without the transport licence; the
// vehicle register's owner page writes it with it (NRRNTRC, dtValidadeRNTRC).
enum class ColunasCadastro { SemRNTRC, ComRNTRC };

// The insert and the update (keyed by the old CdPFJ) of a CADASTROPFJ row on the data set.
void PreparaGravacaoCadastro(data::DataSet& cadastro, ColunasCadastro colunas);

// The PF row of the person ":CDPFJ".
QString SelectPF();

// The insert and update statements of PF on the data set. The update is one batch: first the
// status-log row, then the update of every column but the key, keyed by the old CdPFJ.
void PreparaGravacaoPF(data::DataSet& pf, ColunasPF colunas);

}  // namespace kdv::registers
