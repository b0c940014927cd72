#pragma once
// Portuguese names of the status codes of monitorings, trips, background checks,
// non-conformities and tracker maintenance.

#include <QString>

namespace kdv {

QString DescSituacaoMonitoracao(int situacao);
QString DescSituacaoViagem(int situacao);
QString DescSituacaoPesquisa(int situacao);
QString DescSituacaoNConf(int situacao);
// The maintenance situation of a vehicle's tracker (VEICULO.flSitManut, NULL read as 9); an
// unknown code has no text.
QString DescSituacaoManutencao(int situacao);

}  // namespace kdv
