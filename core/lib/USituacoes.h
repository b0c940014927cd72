#pragma once
// Portuguese names of the status codes of monitorings, trips, background checks and
// non-conformities.

#include <QString>

namespace kdv {

QString DescSituacaoMonitoracao(int situacao);
QString DescSituacaoViagem(int situacao);
QString DescSituacaoPesquisa(int situacao);
QString DescSituacaoNConf(int situacao);

}  // namespace kdv
