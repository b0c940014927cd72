/*
 * Turns numeric status codes into the Portuguese names shown for them. Each function hands its own
 * code table and fallback text to nameOf, so the same code can mean different things: 2 is
 * SUSPENSA for a monitoring and CONCLUÍDA for a trip.
 */
#include "core/lib/USituacoes.h"

#include <initializer_list>
#include <utility>

namespace kdv {

namespace {

using Names = std::initializer_list<std::pair<int, const char16_t*>>;

// Scans the table in order and returns the first match, or the fallback for a code not listed. The
// table is a temporary of the caller's expression, so it must not be kept beyond the call.
QString nameOf(int code, Names names, const char16_t* other) {
    for (const auto& [c, name] : names)
        if (c == code)
            return QString::fromUtf16(name);
    return QString::fromUtf16(other);
}

}  // namespace

QString DescSituacaoMonitoracao(int situacao) {
    return nameOf(situacao,
                  {{1, u"EM ANDAMENTO"}, {2, u"SUSPENSA"}, {3, u"CANCELADA"}, {4, u"ENCERRADA"}},
                  u"INDEFINIDA");
}

QString DescSituacaoViagem(int situacao) {
    return nameOf(situacao,
                  {{0, u"NOVA"}, {1, u"EM ANDAMENTO"}, {2, u"CONCLUÍDA"}, {3, u"CANCELADA"}},
                  u"NAO IDENTIFICADO");
}

// Unlisted codes, such as 0 or 7, read as waiting for the check, not as unknown.
QString DescSituacaoPesquisa(int situacao) {
    return nameOf(situacao,
                  {{1, u"EM PESQUISA"},
                   {2, u"INDICADO"},
                   {3, u"NAO INDICADO"},
                   {4, u"CANCELADO"},
                   {5, u"AGUARDANDO CONTATO"},
                   {6, u"CADASTRO EXPIRADO"},
                   {13, u"EM ANÁLISE"}},
                  u"AGUARDANDO PESQUISA");
}

QString DescSituacaoNConf(int situacao) {
    return nameOf(situacao,
                  {{0, u"NOVO"},
                   {3, u"PRAZO EXPIRADO"},
                   {6, u"EM ANDAMENTO"},
                   {7, u"AGENDAMENTO"},
                   {10, u"BAIXADO"},
                   {11, u"ENVIADO"}},
                  u"NAO IDENTIFICADO");
}

QString DescSituacaoManutencao(int situacao) {
    return nameOf(situacao,
                  {{0, u"MANUTENÇÃO PENDENTE"},
                   {1, u"EM DIA"},
                   {2, u"EM MANUTENÇÃO"},
                   {9, u"SEM INFORMAÇÃO"}},
                  u"");
}

}  // namespace kdv
