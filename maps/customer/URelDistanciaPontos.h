#pragma once
// The report of a customer's route points spaced by at least a distance ("Distância Entre
// Pontos"): customer and route in the header, one line per point with its distance.

#include <QList>
#include <QVariantList>

#include "platform/report/Relatorio.h"

class TfrmRelDistanciaPontos {
public:
    // The rows of sp_ListaPontosIntervaloDistancia: cdrota, dsrota, dsfantasia, vldist.
    TfrmRelDistanciaPontos(const QString& cliente, const QString& rota,
                           const QList<QVariantList>& pontos);

    const kdv::report::Relatorio& relatorio() const { return relatorio_; }
    // The maximized preview, modal; the report is freed by its owner when it returns.
    void Visualiza();

private:
    kdv::report::Relatorio relatorio_;
};
