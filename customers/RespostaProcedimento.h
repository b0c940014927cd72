#pragma once
// How the customer window reads the answer of a procedure that writes: rows of cdErro (0 done)
// and dsErro (the text to show).

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/data/DataSet.h"

namespace kdv::customers {

struct RespostaProcedimento {
    enum class Tipo { SemLinha, Sucesso, Recusa, Varias };
    Tipo tipo = Tipo::SemLinha;
    int cdErro = 0;
    QString texto;  // the one row's dsErro, or every row's, one per line
};

// The rows of an open data set, read from the first.
RespostaProcedimento leResposta(data::DataSet& ds);

// Shows it: no row, falha (caption "Atenção", warning); one row with cdErro 0, its text with
// tituloSucesso and the information icon; another code, its text as a warning ("Atenção");
// several rows, all their texts ("Atenção"). Answers whether it was a success.
bool mostraResposta(const RespostaProcedimento& r, const QString& falha,
                    const QString& tituloSucesso);

}  // namespace kdv::customers
