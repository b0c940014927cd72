#pragma once
// The two text dumps of a record that an audit row carries, built from the record's fields
// while its old and new values are still at hand.

#include <QList>
#include <QString>
#include <QVariant>

namespace kdv::lib {

enum class OperacaoLog { Inclusao = 1, Alteracao = 2, Exclusao = 3 };

// One field of the record, as its data set holds it while the change is pending.
struct CampoLog {
    enum class Tipo { Comum, Booleano, BinarioOuMemo };
    QString nome;
    Tipo tipo = Tipo::Comum;
    QVariant antigo;  // value before the edit; a null QVariant is a null value
    QVariant atual;
    QString textoAntigo;  // the field's text form of each value ("True"/"False" for Booleans)
    QString textoAtual;
};

struct DumpsLog {
    QString primeiro;
    QString segundo;
};

// A column holding a secret (a password, "dsSenha..."): the dumps carry its name, never its
// value.
bool campoSecreto(const QString& nome);

// Dumps of a window on a query: a null value reads "=null".
DumpsLog dumpsDeQuery(const QList<CampoLog>& campos, OperacaoLog operacao);
// Dumps of a window on a client data set: a null value reads "= NULL".
DumpsLog dumpsDeClientDataSet(const QList<CampoLog>& campos, OperacaoLog operacao);

}  // namespace kdv::lib
